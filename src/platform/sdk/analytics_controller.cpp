/*
 * Keeps a single analytics object alive across scene loads: a new controller looks for another
 * live one, then either destroys its own game object or marks it to be kept.
 */
#include "platform/sdk/analytics_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

void AnalyticsController::onCreated() {
  for (AnalyticsController* other : engine().findObjectsOfType<AnalyticsController>(true)) {
    // The search can return this controller itself, and one already destroyed must not block its
    // successor.
    if (other == this || other->destroyed()) continue;
    logInfo("Analytics controller: one exists already; the new one removes itself");
    engine().destroy(gameObject());
    return;
  }
  engine().keepAcrossLoads(gameObject());
}

void AnalyticsController::describe(TypeBuilder<AnalyticsController>& /*t*/) {}

namespace {
const AutoRegister<AnalyticsController> analyticsControllerType("AnalyticsController");
}

}  // namespace sp
