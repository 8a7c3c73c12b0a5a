#pragma once

namespace sp {

class GameObject;

// Stops physics from turning the object, when it carries a rigid body.
void freezeRotation(GameObject& object);

}  // namespace sp
