#pragma once

#include <functional>

namespace sp {

// What the ad facade asks of the ad manager. The ad manager implements it and, from its own
// source file, tells the facade how to find the live one:
//   const bool hooked = (setAdServiceLookup([]() -> AdService* { return AdCalls::instance.get();
//   }),
//                        true);
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void showInterstitial() = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual void showBigBanner() = 0;
  virtual void hideBigBanner() = 0;
  virtual void RemoveBanner() = 0;
  // Shows a rewarded video: Success once the reward is earned, Fail at once when none can be
  // shown. An ad manager without rewarded videos runs neither.
  virtual void ShowRewardedAd(std::function<void()> /*Success*/, std::function<void()> /*Fail*/) {}
};

// The lookup returns the ad manager that exists now, or nullptr (it may be called at any time,
// so it should read a weak handle rather than keep a pointer).
void setAdServiceLookup(std::function<AdService*()> lookup);
// The live ad manager, or nullptr when there is none (or no lookup).
AdService* findAdService();

}  // namespace sp
