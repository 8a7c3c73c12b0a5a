/*
 * Two delayed calls keep booking each other: goBack sets the animator flag of that name,
 * goBackAgain clears it, and each asks for the other `time` seconds later. With the default of 4
 * the flag is first set at 4 s, cleared at 8 s and set again at 12 s. Trigger contact raises
 * "goUp" apart from that cycle.
 */
#include "mission/animation_set.h"

#include "mission/scene_refs.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/physics/collider.h"

namespace sp {

void AnimationSet::onStart() {
  invoke("goBack", time);
}

void AnimationSet::goBack() {
  setFlag("goBack", true);
  invoke("goBackAgain", time);
}

void AnimationSet::goBackAgain() {
  setFlag("goBack", false);
  invoke("goBack", time);
}

void AnimationSet::onTriggerEnter(Collider& other) {
  logInfo("AnimationSet \"{}\": entered by {}", gameObject().name(), other.gameObject().name());
  // Nothing here clears "goUp", so a second contact just sets it again.
  if (gameObject().compareTag("pole") && other.gameObject().compareTag("Player"))
    setFlag("goUp", true);
}

void AnimationSet::setFlag(const char* name, bool value) {
  if (Animator* anim = need(animator, *this, "animator")) anim->setBool(name, value);
}

void AnimationSet::describe(TypeBuilder<AnimationSet>& t) {
  t.field("animator", &AnimationSet::animator);
  t.field("time", &AnimationSet::time);
  t.op("goBack", &AnimationSet::goBack);
  t.op("goBackAgain", &AnimationSet::goBackAgain);
  t.schedules({"goBack", "goBackAgain"});
}

namespace {
const AutoRegister<AnimationSet> animationSetType("AnimationSet");
}  // namespace

}  // namespace sp
