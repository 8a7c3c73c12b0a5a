#include "state/loading.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "state/ad_startup.h"

namespace sp {

void Loading::onStart() {
  // The main menu follows the start-up: built ahead while it runs.
  engine().prepareScene("MainMenu");
  startRoutine(waitForReport());
}

Routine Loading::waitForReport() {
  co_await WaitRealSeconds{startWaitLimit};
  // A report does not cancel this routine; it wakes at the limit and ends here.
  if (reported_) co_return;
  logError("Loading: no word from the ad manager after {} s; going on without the app-open ad",
           startWaitLimit);
  // Must come before gaveUpWaiting_ is set, or ignoredAsLate() would reject this very call and the
  // main menu would never be scheduled.
  StartWithoutOpenAd();
  gaveUpWaiting_ = true;
}

bool Loading::ignoredAsLate() const {
  if (!gaveUpWaiting_) return false;
  logInfo("Loading: the ad manager's late report changes nothing; the main menu is on its way");
  return true;
}

void Loading::StartOpenAd() {
  if (ignoredAsLate()) return;
  reported_ = true;
  invoke("ShowOpenAd", kOpenAdDelay);
  invoke("ChangeScene", kChangeSceneDelay);
}

void Loading::StartWithoutOpenAd() {
  if (ignoredAsLate()) return;
  reported_ = true;
  withoutOpenAd_ = true;
  invoke("ChangeScene", kChangeSceneDelay);
}

void Loading::ShowOpenAd() {
  // Told both ways (a consent error beside a primary start that succeeds), the app-open ad is
  // left out, whichever word came first.
  if (withoutOpenAd_) {
    logInfo("Loading: start-up goes on without the app-open ad");
    return;
  }
  showAppOpenAd();
}

void Loading::ChangeScene() {
  engine().loadScene("MainMenu");
}

void Loading::describe(TypeBuilder<Loading>& t) {
  t.field("startWaitLimit", &Loading::startWaitLimit)
      .op("StartOpenAd", &Loading::StartOpenAd)
      .op("StartWithoutOpenAd", &Loading::StartWithoutOpenAd)
      .op("ShowOpenAd", &Loading::ShowOpenAd)
      .op("ChangeScene", &Loading::ChangeScene)
      .schedules({"ShowOpenAd", "ChangeScene"});
}

namespace {
const AutoRegister<Loading> loadingType("Loading");
}

}  // namespace sp
