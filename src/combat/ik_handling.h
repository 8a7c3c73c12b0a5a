#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Animator;

// Pulls the character's right hand onto `IKTarget` in the animator's inverse-kinematics pass,
// by `IKWeight` (0 = as animated, 1 = on the target). Only the position is driven.
class IKHandling : public Component {
 public:
  float IKWeight = 1;
  Handle<GameObject> IKTarget;

  void onStart() override;
  void onAnimatorIK() override;
  static void describe(TypeBuilder<IKHandling>& t);

 private:
  Handle<Animator> anim;
  ProblemLog problems_;
};

}  // namespace sp
