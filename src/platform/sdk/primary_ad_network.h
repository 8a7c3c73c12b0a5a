#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/sdk/ad_record.h"
#include "platform/sdk/ad_simulation.h"

namespace sp {

// The simulated primary ad network: start, ad requests, full-screen ads (interstitial, rewarded,
// app-open), banner views and the ad inspector, reached as engine.system<PrimaryAdNetwork>().
// Starts, loads and closes complete later, at a frame boundary, after the real-time delays of the
// run's AdSimulation; every step is kept in record().

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* toText(AdPosition position);

struct AdSize {
  enum class Kind { Standard, Smart, MediumRectangle };
  Kind kind = Kind::Standard;
  int width = 320;  // 0: the full width of the screen
  int height = 50;

  static AdSize Banner() { return {Kind::Standard, 320, 50}; }
  static AdSize SmartBanner() { return {Kind::Smart, 0, 50}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  bool operator==(const AdSize&) const = default;
};

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
enum class AppState { Foreground, Background };
const char* toText(AppState state);

struct PrimaryAdRequest {
  std::vector<std::string> keywords;
};

class PrimaryAdRequestBuilder {
 public:
  PrimaryAdRequestBuilder& AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  PrimaryAdRequest Build() const { return request_; }

 private:
  PrimaryAdRequest request_;
};

struct PrimaryRequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

struct PrimaryInitializationStatus {
  std::string description;
};

struct PrimaryAdError {
  std::string message;
};

struct PrimaryReward {
  std::string type = "reward";
  double amount = 1;
};

namespace detail {
struct PrimaryCore;
}

// A loaded full-screen ad. It can be shown once, until it expires; a shown ad closes by itself
// after the run's show length and then raises OnAdFullScreenContentClosed.
class PrimaryFullScreenAd : public std::enable_shared_from_this<PrimaryFullScreenAd> {
 public:
  PrimaryFullScreenAd(std::weak_ptr<detail::PrimaryCore> core, AdFormat format, std::string unit,
                      std::string responseInfo);
  virtual ~PrimaryFullScreenAd() = default;

  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const PrimaryAdError&)> OnAdFullScreenContentFailed;

  bool CanShowAd() const;
  void Destroy();
  const std::string& GetResponseInfo() const { return responseInfo_; }
  const std::string& unit() const { return unit_; }
  AdFormat format() const { return format_; }
  bool showing() const { return state_ == State::Showing; }

 protected:
  void show(std::function<void(PrimaryReward)> onReward);

 private:
  enum class State { Loaded, Showing, Spent, Destroyed };
  friend class PrimaryAdNetwork;
  void fail(const std::string& message);
  void close(bool completed, const std::function<void(PrimaryReward)>& onReward);
  void closeEarly();  // the player closes it before its end

  std::weak_ptr<detail::PrimaryCore> core_;
  AdFormat format_;
  std::string unit_;
  std::string responseInfo_;
  double loadedAt_ = 0;
  State state_ = State::Loaded;
  bool closed_ = false;
};

class PrimaryInterstitialAd : public PrimaryFullScreenAd {
 public:
  using PrimaryFullScreenAd::PrimaryFullScreenAd;
  void Show() { show({}); }
};

class PrimaryRewardedAd : public PrimaryFullScreenAd {
 public:
  using PrimaryFullScreenAd::PrimaryFullScreenAd;
  // onReward runs when the video has played to its end, just before it closes.
  void Show(std::function<void(PrimaryReward)> onReward) { show(std::move(onReward)); }
};

class PrimaryAppOpenAd : public PrimaryFullScreenAd {
 public:
  using PrimaryFullScreenAd::PrimaryFullScreenAd;
  void Show() { show({}); }
};

// A banner view: loads, then stays visible where it was placed until hidden or destroyed; it
// reloads itself now and then and reports each load.
class PrimaryBannerView : public std::enable_shared_from_this<PrimaryBannerView> {
 public:
  PrimaryBannerView(std::weak_ptr<detail::PrimaryCore> core, std::string unit, AdSize size,
                    AdPosition position);

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const PrimaryAdError&)> OnBannerAdLoadFailed;

  void LoadAd(const PrimaryAdRequest& request);
  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  void Destroy();

  const std::string& unit() const { return unit_; }
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // What the player sees: a loaded view that is neither hidden nor destroyed.
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

 private:
  AdFormat format() const;
  void finishLoad(bool refresh);
  void scheduleRefresh();

  std::weak_ptr<detail::PrimaryCore> core_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool refreshing_ = false;
};

class PrimaryAdNetwork : public EngineSystem {
 public:
  // The network's own test ad units (settings.json, section "primaryAdNetwork").
  struct TestUnits {
    std::string interstitial;
    std::string banner;
    std::string rewarded;
    std::string appOpen;
  };
  static const TestUnits& testUnits();

  explicit PrimaryAdNetwork(Engine& engine);
  ~PrimaryAdNetwork() override;

  // ---- options and start
  void SetPauseAppWhileFullScreen(bool pause);
  void SetRaiseAdEventsOnMainThread(bool raise);
  void SetRequestConfiguration(const PrimaryRequestConfiguration& configuration);
  // The completion receives a status, or none when the start failed.
  void Initialize(std::function<void(std::optional<PrimaryInitializationStatus>)> completion);
  // Runs the action at the next frame update, on the main thread.
  void RunOnMainThread(std::function<void()> action);

  // ---- ads; each callback receives an ad or an error
  using InterstitialLoaded =
      std::function<void(std::shared_ptr<PrimaryInterstitialAd>, std::optional<PrimaryAdError>)>;
  using RewardedLoaded =
      std::function<void(std::shared_ptr<PrimaryRewardedAd>, std::optional<PrimaryAdError>)>;
  using AppOpenLoaded =
      std::function<void(std::shared_ptr<PrimaryAppOpenAd>, std::optional<PrimaryAdError>)>;
  void LoadInterstitialAd(const std::string& unit, const PrimaryAdRequest& request,
                          InterstitialLoaded done);
  void LoadRewardedAd(const std::string& unit, const PrimaryAdRequest& request,
                      RewardedLoaded done);
  void LoadAppOpenAd(const std::string& unit, ScreenOrientation orientation,
                     const PrimaryAdRequest& request, AppOpenLoaded done);
  std::shared_ptr<PrimaryBannerView> CreateBannerView(const std::string& unit, AdSize size,
                                                      AdPosition position);

  // ---- tools
  void OpenAdInspector(std::function<void(std::optional<PrimaryAdError>)> closed);

  // ---- what was asked and what the player saw
  const AdRecord& record() const;
  int starts() const;  // Initialize calls
  bool started() const;
  bool pauseAppWhileFullScreen() const;
  bool raiseEventsOnMainThread() const;
  const PrimaryRequestConfiguration& requestConfiguration() const;
  // Banner views not destroyed, in the order they were created.
  std::vector<std::shared_ptr<PrimaryBannerView>> bannerViews() const;
  bool mediumRectangleVisible() const;
  // The player closes the full-screen ad showing now before its end: it closes as skipped, with
  // no reward. False when none is showing.
  bool closeShowingAd();

 private:
  std::shared_ptr<detail::PrimaryCore> core_;
};

}  // namespace sp
