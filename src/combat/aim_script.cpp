/*
 * Looks up the forearm bone once at start and aims it afresh in each late update. With no bone or
 * no Target it reports the problem and leaves the pose alone; if both are missing, the bone is
 * named.
 */
#include "combat/aim_script.h"

#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

void AimScript::onStart() {
  Animator* animator = getComponent<Animator>();
  anim = Handle<Animator>(animator);
  if (animator) chest = Handle<GameObject>(animator->boneTransform(HumanBone::RightLowerArm));
}

void AimScript::onLateUpdate() {
  GameObject* bone = chest.get();
  GameObject* aim = Target.get();
  if (!bone || !aim) {
    problems_.error("AimScript on \"{}\": {}; the arm is left as animated", gameObject().name(),
                    bone ? "no Target" : "no animator with a right lower arm");
    return;
  }
  Transform& arm = bone->transform();
  arm.lookAt(aim->transform().position());
  // Multiplying on the right turns by Offset in the bone's frame; lookAt has just set the rotation
  // afresh, so offsets do not pile up.
  arm.setRotation(arm.rotation() * quatFromEuler(Offset));
}

void AimScript::describe(TypeBuilder<AimScript>& t) {
  t.field("Target", &AimScript::Target);
  t.field("Offset", &AimScript::Offset);
}

namespace {
const AutoRegister<AimScript> reg("AimScript");
}  // namespace

}  // namespace sp
