/*
 * Turns the object to its target anew in each update; while the handle yields no object, the last
 * rotation stays.
 */
#include "cameras/my_look_at.h"

#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"

namespace sp {

void MyLookAt::onUpdate() {
  if (GameObject* goal = target.get()) transform().lookAt(goal->transform());
}

void MyLookAt::describe(TypeBuilder<MyLookAt>& t) {
  t.field("target", &MyLookAt::target);
}

namespace {
const AutoRegister<MyLookAt> lookAtType("MyLookAt");
}  // namespace

}  // namespace sp
