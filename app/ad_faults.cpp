/*
 * Turns one ad fault setting, already split into words, into changes on an AdSimulation.
 * applyAdFault picks the form by word count and first word, and passes anything about a single
 * network to networkFault, which shares the small parsers above it. They report through a returned
 * text, where empty means success. Values are parsed into locals and stored last, so a rejected
 * setting leaves the simulation as it was.
 */
#include "app/ad_faults.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

namespace sp {
namespace {

constexpr const char* kUsage =
    "usage: ads reset | consent error | primary init-fail [once|N|always] | "
    "NETWORK no-fill [KIND] | NETWORK show-fail [KIND] | NETWORK video skip | "
    "NETWORK slow KIND SECONDS | secondary off | secondary init-fail | video skip | "
    "slow SECONDS | latency SECONDS | show-length SECONDS | expiry SECONDS "
    "(NETWORK: primary or secondary; KIND: interstitial, rewarded, app-open, banner, mrec)";
constexpr double kMaxSeconds = 1e6;

// The whole word must be consumed: for "9s" from_chars reads 9 but stops at the s, and the word is
// refused. Out may already hold a value when the range test fails, so callers pass a local and
// copy it only on success.
std::string parseSeconds(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [last, ec] = std::from_chars(word.data(), end, out);
  // from_chars accepts "inf" and "nan" as doubles, hence the isfinite test; a NaN would also pass
  // both comparisons after it.
  if (ec != std::errc() || last != end || !std::isfinite(out) || out < 0 || out > kMaxSeconds)
    return fmt::format("{} is not a number of seconds (0 to {})", word, kMaxSeconds);
  return {};
}

// Out is written only on success.
std::string parseKind(const std::string& word, bool secondary, AdFormat& out) {
  const auto format = adFormatFromText(word);
  if (!format) return fmt::format("{} is not an ad kind; {}", word, kUsage);
  if (secondary && *format != AdFormat::Interstitial && *format != AdFormat::Rewarded)
    return fmt::format("the secondary network serves only interstitial and rewarded, not {}", word);
  out = *format;
  return {};
}

// `no-fill` and `show-fail` with an optional kind: every kind of the network without one.
std::string setPerKind(const std::vector<std::string>& words, bool secondary,
                       std::array<bool, kAdFormatCount>& flags) {
  // The words still include the network and the fault, so `primary show-fail` has size 2 and a
  // kind, if given, sits at index 2.
  if (words.size() == 2) {
    flags.fill(true);
    return {};
  }
  if (words.size() != 3) return kUsage;
  AdFormat format{};
  if (auto error = parseKind(words[2], secondary, format); !error.empty()) return error;
  // Other flags keep their values, so settings for two kinds add up.
  flags[static_cast<std::size_t>(format)] = true;
  return {};
}

// A bare `init-fail` means the same as `always` and sets a flag; `once` and a number set a counter
// instead, so `primary init-fail 3` stores 3.
std::string initFail(const std::vector<std::string>& words, AdSimulation& sim) {
  if (words.size() == 2 || (words.size() == 3 && words[2] == "always")) {
    sim.primaryInitFails = true;
    return {};
  }
  if (words.size() != 3) return kUsage;
  if (words[2] == "once") {
    sim.primaryInitFailures = 1;
    return {};
  }
  int count = 0;
  const char* end = words[2].data() + words[2].size();
  auto [last, ec] = std::from_chars(words[2].data(), end, count);
  // A number too large for int comes back as an error code and is refused like any other bad word;
  // 0 is accepted.
  if (ec != std::errc() || last != end || count < 0)
    return fmt::format("{} is not once, always or a number of starts", words[2]);
  sim.primaryInitFailures = count;
  return {};
}

// Needs at least two words, which applyAdFault checks before calling.
std::string networkFault(const std::vector<std::string>& words, AdSimulation& sim) {
  const bool secondary = words[0] == "secondary";
  AdNetworkFaults& faults = secondary ? sim.secondary : sim.primary;
  const std::string& what = words[1];
  if (what == "no-fill") {
    // For the primary network, `no-fill` without a kind has one flag of its own; with a kind it
    // goes to the per-kind array like the rest.
    if (!secondary && words.size() == 2) {
      sim.primaryNoFill = true;
      return {};
    }
    return setPerKind(words, secondary, faults.noFill);
  }
  if (what == "show-fail") return setPerKind(words, secondary, faults.showFails);
  if (what == "video" && words.size() == 3 && words[2] == "skip") {
    faults.videoSkipped = true;
    return {};
  }
  // Kind and seconds are both checked before the store, so `primary slow banner x` changes
  // nothing.
  if (what == "slow" && words.size() == 4) {
    AdFormat format{};
    if (auto error = parseKind(words[2], secondary, format); !error.empty()) return error;
    double seconds = 0;
    if (auto error = parseSeconds(words[3], seconds); !error.empty()) return error;
    faults.loadSeconds[static_cast<std::size_t>(format)] = seconds;
    return {};
  }
  if (!secondary && what == "init-fail") return initFail(words, sim);
  if (secondary && words.size() == 2 && what == "off") {
    sim.secondaryOff = true;
    return {};
  }
  if (secondary && words.size() == 2 && what == "init-fail") {
    sim.secondaryInitFails = true;
    return {};
  }
  return kUsage;
}

}  // namespace

std::string applyAdFault(const std::vector<std::string>& words, AdSimulation& sim) {
  if (words.empty()) return kUsage;
  const std::string& first = words[0];
  if (words.size() == 1 && first == "reset") {
    sim.reset();
    return {};
  }
  if (words.size() == 2 && first == "consent" && words[1] == "error") {
    sim.consentError = true;
    return {};
  }
  if (words.size() == 2 && first == "video" && words[1] == "skip") {
    sim.videoSkipped = true;
    return {};
  }
  if (words.size() >= 2 && (first == "primary" || first == "secondary"))
    return networkFault(words, sim);
  if (words.size() == 2) {
    double seconds = 0;
    double* target = first == "slow"          ? nullptr
                     : first == "latency"     ? &sim.latency
                     : first == "show-length" ? &sim.showSeconds
                     : first == "expiry"      ? &sim.expirySeconds
                                              : nullptr;
    // A null target stands for both `slow`, whose value goes to slowLoads below, and an unknown
    // word, so the name has to be tested as well.
    if (first != "slow" && !target) return kUsage;
    if (auto error = parseSeconds(words[1], seconds); !error.empty()) return error;
    if (target)
      *target = seconds;
    else
      sim.slowLoads = seconds;
    return {};
  }
  return kUsage;
}

// Gives one entry per option, in order. Runs of blanks count as one separator, and a blank option
// yields an empty list, which applyAdFault answers with the usage text.
std::vector<std::vector<std::string>> adFaultWords(const std::vector<std::string>& options) {
  std::vector<std::vector<std::string>> faults;
  for (const auto& option : options) {
    std::vector<std::string> words;
    std::istringstream in(option);
    for (std::string word; in >> word;) words.push_back(word);
    faults.push_back(std::move(words));
  }
  return faults;
}

}  // namespace sp
