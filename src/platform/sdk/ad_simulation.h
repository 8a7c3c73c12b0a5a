#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sp {

class Engine;

// The ad formats the simulated networks serve (the secondary network only the full-screen two).
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MediumRectangle };
inline constexpr std::size_t kAdFormatCount = 5;
const char* toText(AdFormat format);  // "interstitial", "rewarded", "app-open", "banner", "mrec"
std::optional<AdFormat> adFormatFromText(std::string_view text);

// What can go wrong with one network's ads, per format.
struct AdNetworkFaults {
  std::array<bool, kAdFormatCount> noFill{};     // loads of the format fail
  std::array<bool, kAdFormatCount> showFails{};  // shows of the format fail to open
  std::array<std::optional<double>, kAdFormatCount> loadSeconds{};  // slow loads (real time)
  bool videoSkipped = false;  // the player closes full-screen videos before their end

  bool operator==(const AdNetworkFaults&) const = default;
};

// How the simulated ad networks behave in this run. By default they start, fill every request and
// let every video play to its end; scripts and tests switch failures on, and the networks read
// these settings each time they are asked for something, so a change holds for the next requests.
struct AdSimulation {
  bool consentError = false;        // gathering consent reports an error
  bool primaryInitFails = false;    // every start of the primary network fails
  int primaryInitFailures = 0;      // the next N starts of the primary network fail
  bool primaryNoFill = false;       // every load from the primary network fails
  bool secondaryOff = false;        // the secondary network never reports its initialisation
  bool secondaryInitFails = false;  // the secondary network reports a failed initialisation
  bool videoSkipped = false;        // the player closes videos of both networks before their end
  AdNetworkFaults primary;
  AdNetworkFaults secondary;

  double latency = 0.05;  // real seconds before consent, a load or the secondary start completes
  double primaryStartSeconds = 0.1;  // real seconds the primary network takes to start
  std::optional<double> slowLoads;   // real seconds every load takes, when set
  double showSeconds = 5;            // real seconds a full-screen ad stays up
  double expirySeconds = 3600;       // real seconds a loaded full-screen ad stays showable
  double bannerRefreshSeconds = 60;  // real seconds between a banner view's reloads

  // The settings as the primary network reads them for one format.
  bool primaryFails(AdFormat format) const {
    return primaryNoFill || primary.noFill[static_cast<std::size_t>(format)];
  }
  bool skipped(const AdNetworkFaults& network) const {
    return videoSkipped || network.videoSkipped;
  }
  double loadSeconds(const AdNetworkFaults& network, AdFormat format) const {
    if (const auto& own = network.loadSeconds[static_cast<std::size_t>(format)]) return *own;
    return slowLoads ? *slowLoads : latency;
  }

  void reset() { *this = AdSimulation{}; }
  bool operator==(const AdSimulation&) const = default;
};

// The ad simulation of one engine's run (defaults for every new engine).
AdSimulation& adSimulation(Engine& engine);

}  // namespace sp
