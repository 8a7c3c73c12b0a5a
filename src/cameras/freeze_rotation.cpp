#include "cameras/freeze_rotation.h"

#include "platform/engine/game_object.h"

namespace sp {

void freezeRotation(GameObject& /*object*/) {}

}  // namespace sp
