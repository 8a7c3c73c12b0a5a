/*
 * Casts one ray per update along the object's forward direction and presses "RT" when the tag it
 * hits is one of two soldier kinds.
 */
#include "combat/player_detect.h"

#include "combat/enemy_alertable.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_world.h"

namespace sp {

void PlayerDetect::onUpdate() {
  auto& physics = engine().system<PhysicsWorld>();
  const glm::vec3 origin = transform().position();
  const glm::vec3 direction = transform().forward();
  const auto hit = physics.raycast(origin, direction, Range);
  if (!hit) return;
  physics.drawRay(origin, direction * Range, {0, 1, 0});
  logInfo("RayCast hit is: {}", hit->tag);
  // Tags are compared whole, so "Enemy" does not match although both other tags begin with it; a
  // plain soldier causes no press.
  if (hit->tag == kTagEnemyCrouch) VirtualInput::of(engine()).pressButton("RT");
  if (hit->tag == kTagEnemyPosChanger) VirtualInput::of(engine()).pressButton("RT");
}

void PlayerDetect::describe(TypeBuilder<PlayerDetect>& t) {
  t.field("Range", &PlayerDetect::Range);
}

namespace {
const AutoRegister<PlayerDetect> reg("PlayerDetect");
}  // namespace

}  // namespace sp
