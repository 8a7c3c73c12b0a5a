/*
 * Halts a vehicle when something blocks its sensing volume and lets it drive on some time after
 * the way clears. Trigger entries lead to stopMove, exits schedule resumeMove, and driveOn undoes
 * the halt. The state is isStopped, which other vehicles read through counts, and otherObj, the
 * last object recorded, which resumeMove checks before moving.
 */
#include "world/traffic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"
#include "platform/packages/constant_motion.h"
#include "platform/packages/path_follower.h"
#include "platform/physics/collider.h"

namespace sp {
namespace {
constexpr const char* kTrafficTag = "traffic";
// Seconds to wait after a walker leaves; a vehicle leaving gives the shorter wait below.
constexpr float kAfterPlayer = 5.0f;
constexpr float kAfterVehicle = 3.0f;

bool isWalker(const GameObject& other) {
  return other.compareTag("Player") || other.compareTag("robot");
}
}  // namespace

Traffic* Traffic::vehicleOf(GameObject& other) {
  auto* vehicle = other.getComponent<Traffic>();
  if (!vehicle)
    report_.error(*this, "otherObj",
                  "\"" + other.name() + "\" is tagged \"traffic\" but has no Traffic component");
  return vehicle;
}

// The player, a scripted mover, or a vehicle that is halted (`halted`) or moving (`!halted`).
bool Traffic::counts(GameObject& other, bool halted) {
  if (isWalker(other)) return true;
  if (!other.compareTag(kTrafficTag)) return false;
  const Traffic* vehicle = vehicleOf(other);
  // One comparison serves both directions: entries ask for halted vehicles, exits for moving ones.
  // A vehicle tagged as traffic without the component does not count.
  return vehicle && vehicle->isStopped == halted;
}

// Contacts reported because this vehicle's body touches someone else's volume are not entries
// into its own sensing volume.
void Traffic::onTriggerEnter(Collider& other) {
  if (other.isTrigger || !gameObject().compareTag(kTrafficTag)) return;
  GameObject& entering = other.gameObject();
  if (!counts(entering, true)) return;
  // A vehicle already halted only notes the newcomer, so its mover is not paused a second time.
  if (isStopped)
    otherObj = Handle<GameObject>(&entering);
  else
    stopMove(entering);
}

// Whoever leaves is recorded; a halted vehicle leaving frees nothing.
void Traffic::onTriggerExit(Collider& other) {
  if (other.isTrigger) return;
  GameObject& leaving = other.gameObject();
  if (!counts(leaving, false)) return;
  otherObj = Handle<GameObject>(&leaving);
  // The exit is not checked against isStopped here; resumeMove does that when the delay is over
  // and does nothing for a vehicle that is driving.
  invoke("resumeMove", isWalker(leaving) ? kAfterPlayer : kAfterVehicle);
}

void Traffic::resumeMove() {
  if (!gameObject().compareTag(kTrafficTag) || !isStopped) return;
  GameObject* recorded = otherObj.get();
  // Judged by the state at this moment, not at the exit. If the player leaves and a halted vehicle
  // enters during the 5 s, otherObj is now that vehicle, so this one stays halted.
  if (recorded && counts(*recorded, false)) driveOn();
}

void Traffic::stopMove(GameObject& other) {
  if (auto* mover = getComponent<PathFollower>())
    mover->pause(0);
  else
    report_.error(*this, "path follower", "is missing on the vehicle");
  otherObj = Handle<GameObject>(&other);
  // Set even without a path follower, so other vehicles see this one as halted. The constant
  // motion is switched together with the flag, here and in driveOn.
  isStopped = true;
  setConstantMotionEnabled(gameObject(), false);
}

void Traffic::driveOn() {
  if (auto* mover = getComponent<PathFollower>())
    mover->resume();
  else
    report_.error(*this, "path follower", "is missing on the vehicle");
  isStopped = false;
  setConstantMotionEnabled(gameObject(), true);
}

void Traffic::describe(TypeBuilder<Traffic>& t) {
  t.field("isStopped", &Traffic::isStopped);
  t.field("otherObj", &Traffic::otherObj);
  t.op("resumeMove", &Traffic::resumeMove);
  t.schedules({"resumeMove"});
  t.validate([](const Traffic& self, std::vector<std::string>& problems) {
    const GameObject& vehicle = self.gameObject();
    // Objects without the tag are not checked, since onTriggerEnter and resumeMove ignore them
    // too.
    if (!vehicle.compareTag(kTrafficTag)) return;
    if (!vehicle.getComponent<PathFollower>())
      problems.emplace_back("no path follower on the vehicle: it would never drive");
    const auto colliders = vehicle.getComponents<Collider>();
    // none_of is true for an empty list, so a vehicle with no colliders at all is reported as
    // well.
    if (std::none_of(colliders.begin(), colliders.end(),
                     [](const Collider* c) { return c->isTrigger; }))
      problems.emplace_back("no trigger volume on the vehicle: it would never halt");
  });
}

namespace {
const AutoRegister<Traffic> trafficType("Traffic");
}  // namespace

}  // namespace sp
