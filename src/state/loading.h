#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace sp {

template <class T>
class TypeBuilder;

// The loading screen: waits for the ad manager to say that start-up may go on, then opens the
// main menu (with the app-open ad first when the primary ad network has started, unless it was
// also told to go on without it). Should no word come within startWaitLimit seconds of real
// time, it goes on as without the app-open ad.
class Loading : public Component {
 public:
  static constexpr float kOpenAdDelay = 8;
  static constexpr float kChangeSceneDelay = 10;

  float startWaitLimit = 10;

  void StartOpenAd();
  void StartWithoutOpenAd();
  void ShowOpenAd();
  void ChangeScene();

  void onStart() override;
  static void describe(TypeBuilder<Loading>& t);

 private:
  Routine waitForReport();
  bool ignoredAsLate() const;

  bool reported_ = false;       // a start operation has reached it
  bool gaveUpWaiting_ = false;  // it went on by itself; later reports change nothing
  bool withoutOpenAd_ = false;  // told to go on without the app-open ad
};

}  // namespace sp
