/*
 * Looks the animator up once at start, then hands it the target's current position on each
 * inverse-kinematics pass, so the hand follows a target that moves.
 */
#include "combat/ik_handling.h"

#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

void IKHandling::onStart() {
  anim = Handle<Animator>(getComponent<Animator>());
}

void IKHandling::onAnimatorIK() {
  Animator* animator = anim.get();
  GameObject* goal = IKTarget.get();
  if (!animator || !goal) {
    problems_.error("IKHandling on \"{}\": {}", gameObject().name(),
                    animator ? "no IKTarget" : "no animator");
    return;
  }
  // The weight is sent again on each pass, so a change to IKWeight takes effect on the next one.
  animator->setIKPositionWeight(IKGoal::RightHand, IKWeight);
  animator->setIKPosition(IKGoal::RightHand, goal->transform().position());
}

void IKHandling::describe(TypeBuilder<IKHandling>& t) {
  t.field("IKWeight", &IKHandling::IKWeight);
  t.field("IKTarget", &IKHandling::IKTarget);
}

namespace {
const AutoRegister<IKHandling> reg("IKHandling");
}  // namespace

}  // namespace sp
