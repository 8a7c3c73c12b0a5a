// The `ads` command of scenario scripts and the `ads.` paths that read what the simulated ad
// networks were asked and what the player saw.
#include "app/script/ads.h"

#include <fmt/format.h>

#include <charconv>

#include "app/ad_faults.h"
#include "app/script/runner.h"
#include "platform/engine/engine.h"
#include "platform/sdk/consent_controller.h"
#include "platform/sdk/primary_ad_network.h"
#include "platform/sdk/secondary_ad_network.h"

namespace sp::script {
namespace {

constexpr const char* kAdPaths =
    "ads.NETWORK.KIND.COUNT (COUNT: loads, loaded, load-failures, shows, show-failures, closes, "
    "skips, rewards), ads.primary.starts, ads.primary.started, ads.primary.mrec.visible, "
    "ads.primary.banners, ads.primary.banner.N.unit|position|size|visible, "
    "ads.secondary.initialized, ads.secondary.consent, ads.consent.status, ads.consent.gathers";

struct StepName {
  std::string_view name;
  AdStep step;
};
// Maps the COUNT word of a path to the step it reads. countPlace searches this table, so a word
// missing here is reported as not a count; a new word must also go into kAdPaths, whose list is
// written by hand.
constexpr StepName kSteps[] = {
    {"loads", AdStep::LoadRequested},
    {"loaded", AdStep::Loaded},
    {"load-failures", AdStep::LoadFailed},
    {"shows", AdStep::Shown},
    {"show-failures", AdStep::ShowFailed},
    {"closes", AdStep::Closed},
    {"skips", AdStep::Skipped},
    {"rewards", AdStep::Rewarded},
};

// Empty parts are kept: "primary..x" gives three parts with an empty one in the middle, and an
// empty text gives one empty part, so the result has at least one part and parts[0] can be read.
std::vector<std::string> splitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// Sets only the reader. Place::write stays unset, which is how the `set` command knows to refuse
// the path.
template <class Read>
void readOnly(Place& out, Read read) {
  out.read = std::move(read);
}

// The caller must have checked that there are at least three parts, since parts[2] is read before
// the count is tested. The words are checked now but the banner is looked up at each read, so a
// path to a banner that does not exist yet resolves, and reads as empty until it does.
std::string bannerPlace(Engine& engine, const std::vector<std::string>& parts, Place& out) {
  std::size_t index = 0;
  const std::string& n = parts[2];
  // The unsigned parse refuses "-1", and comparing `end` refuses a number with text after it, such
  // as "1x".
  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
  if (ec != std::errc() || end != n.data() + n.size() || parts.size() != 4)
    return fmt::format(
        "ads.primary.banner.N.WHAT: N is a number, WHAT unit, position, size or "
        "visible");
  const std::string& what = parts[3];
  if (what != "unit" && what != "position" && what != "size" && what != "visible")
    return fmt::format("a banner has unit, position, size and visible, not {}", what);
  readOnly(out, [&engine, index, what]() -> Value {
    // N counts only the views that are not medium rectangles: with a rectangle, then a smart
    // banner, banner 0 is the smart one. When an earlier view goes, the later ones move down by
    // one.
    std::vector<std::shared_ptr<PrimaryBannerView>> banners;
    for (const auto& view : engine.system<PrimaryAdNetwork>().bannerViews())
      if (view->size().kind != AdSize::Kind::MediumRectangle) banners.push_back(view);
    if (index >= banners.size()) return Value();
    const PrimaryBannerView& view = *banners[index];
    if (what == "unit") return Value(view.unit());
    if (what == "position") return Value(std::string(toText(view.position())));
    if (what == "visible") return Value(view.visible());
    // `what` was checked before the reader was made, so only size is left here.
    return Value(std::string(view.size().kind == AdSize::Kind::Smart ? "smart" : "320x50"));
  });
  return {};
}

// Has three outcomes: an error text, success with a reader set, or an empty text with no reader,
// which tells resolveAdPlace that the path is none of these and may be a count.
std::string primaryPlace(Engine& engine, const std::vector<std::string>& parts, Place& out) {
  auto& network = engine.system<PrimaryAdNetwork>();
  if (parts.size() == 2 && parts[1] == "starts") {
    readOnly(out, [&network] { return Value(static_cast<std::int64_t>(network.starts())); });
    return {};
  }
  if (parts.size() == 2 && parts[1] == "started") {
    readOnly(out, [&network] { return Value(network.started()); });
    return {};
  }
  if (parts.size() == 3 && parts[1] == "mrec" && parts[2] == "visible") {
    readOnly(out, [&network] { return Value(network.mediumRectangleVisible()); });
    return {};
  }
  if (parts.size() == 2 && parts[1] == "banners") {
    readOnly(out, [&network] {
      std::int64_t count = 0;
      for (const auto& view : network.bannerViews())
        if (view->size().kind != AdSize::Kind::MediumRectangle) ++count;
      return Value(count);
    });
    return {};
  }
  if (parts.size() >= 3 && parts[1] == "banner") return bannerPlace(engine, parts, out);
  return "";
}

// The reader holds a reference to the record, so the count is the one at the moment of reading,
// and the record must outlive the place.
std::string countPlace(const AdRecord& record, const std::vector<std::string>& parts, Place& out) {
  if (parts.size() != 3) return fmt::format("ads.{} is not a path ({})", parts[0], kAdPaths);
  const auto format = adFormatFromText(parts[1]);
  if (!format)
    return fmt::format(
        "{} is not an ad kind (interstitial, rewarded, app-open, "
        "banner, mrec)",
        parts[1]);
  for (const auto& [name, step] : kSteps)
    if (parts[2] == name) {
      readOnly(out, [&record, format = *format, step = step] {
        return Value(static_cast<std::int64_t>(record.count(format, step)));
      });
      return {};
    }
  return fmt::format("{} is not a count ({})", parts[2], kAdPaths);
}

std::string consentPlace(Engine& engine, const std::vector<std::string>& parts, Place& out) {
  if (parts.size() != 2 || (parts[1] != "status" && parts[1] != "gathers"))
    return fmt::format("ads.consent has status and gathers ({})", kAdPaths);
  const bool status = parts[1] == "status";
  // The controller is looked up at each read, so one that appears or goes after the path was
  // resolved is noticed; without one the value is empty.
  readOnly(out, [&engine, status]() -> Value {
    const auto* controller = engine.findObjectOfType<ConsentController>(true);
    if (!controller) return Value();
    if (status) return Value(std::string(toText(controller->status())));
    return Value(static_cast<std::int64_t>(controller->gatherRequests()));
  });
  return {};
}

}  // namespace

std::string resolveAdPlace(Engine& engine, const std::string& what, Place& out) {
  // Clears a reader left from an earlier use of `out`; the test of out.read below would otherwise
  // take it for a match.
  out = Place{};
  const auto parts = splitDots(what);
  if (parts.size() < 2) return fmt::format("ads.{} is not a path ({})", what, kAdPaths);
  if (parts[0] == "primary") {
    // "primary.starts" sets the reader and returns here with an empty error;
    // "primary.rewarded.shows" leaves both empty and goes on to countPlace.
    if (auto error = primaryPlace(engine, parts, out); !error.empty() || out.read) return error;
    return countPlace(engine.system<PrimaryAdNetwork>().record(), parts, out);
  }
  if (parts[0] == "secondary") {
    auto& network = engine.system<SecondaryAdNetwork>();
    if (parts.size() == 2 && parts[1] == "initialized") {
      readOnly(out, [&network] { return Value(network.IsInitialized()); });
      return {};
    }
    if (parts.size() == 2 && parts[1] == "consent") {
      readOnly(out, [&network]() -> Value {
        const auto consent = network.metaDataValue("gdpr", "consent");
        return consent ? Value(*consent) : Value();
      });
      return {};
    }
    return countPlace(network.record(), parts, out);
  }
  if (parts[0] == "consent") return consentPlace(engine, parts, out);
  return fmt::format("ads.{} is not a path ({})", what, kAdPaths);
}

ScriptRunner::Outcome ScriptRunner::ads(const Words& words) {
  const Words rest(words.begin() + 1, words.end());
  // The script's settings carry over to a restart; the running game's copy also keeps what the
  // networks have used up (a number of failed starts), so both take the same change.
  if (auto error = applyAdFault(rest, ads_); !error.empty()) return failed(error);
  if (engine_) applyAdFault(rest, adSimulation(*engine_));
  return done();
}

}  // namespace sp::script
