#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Animator;

// Bends the character's right forearm toward `Target` after the animation has posed it, then
// turns it further by `Offset` (Euler degrees) in the bone's own frame.
class AimScript : public Component {
 public:
  Handle<GameObject> Target;
  glm::vec3 Offset{0.0f};

  void onStart() override;
  void onLateUpdate() override;
  static void describe(TypeBuilder<AimScript>& t);

 private:
  Handle<Animator> anim;
  Handle<GameObject> chest;  // the right lower arm, whatever the name says
  ProblemLog problems_;
};

}  // namespace sp
