/*
 * Swaps a mine for its explosion object when something tagged "Player" enters its trigger, then
 * has the mine destroyed after a delay.
 */
#include "mission/mine_script.h"

#include "mission/game_play_manager.h"
#include "mission/scene_refs.h"
#include "platform/engine/engine.h"
#include "platform/engine/registration.h"
#include "platform/physics/collider.h"

namespace sp {

void MineScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  GameObject* blast = need(explotion, *this, "explotion");
  // Detached first: a blast that is a child of the mine would stay hidden with it and later be
  // destroyed with it.
  if (blast) blast->setParent(nullptr, true);
  gameObject().setActive(false);
  if (blast) blast->setActive(true);
  engine().destroy(gameObject(), kRemoveDelay);
}

void MineScript::describe(TypeBuilder<MineScript>& t) {
  t.field("gpm", &MineScript::gpm);
  t.field("explotion", &MineScript::explotion);
  t.field("damage", &MineScript::damage);
}

namespace {
const AutoRegister<MineScript> mineType("MineScript");
}  // namespace

}  // namespace sp
