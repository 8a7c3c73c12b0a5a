#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class Animator;

// An animated prop whose "goBack" flag alternates every `time` seconds and which raises itself
// ("goUp") when the player reaches it.
class AnimationSet : public Component {
 public:
  Handle<Animator> animator;
  float time = 4.0f;

  void goBack();
  void goBackAgain();

  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  static void describe(TypeBuilder<AnimationSet>& t);

 private:
  void setFlag(const char* name, bool value);
};

}  // namespace sp
