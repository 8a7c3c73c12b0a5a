#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;

// The background-music object: the first one created survives every later scene load, and any
// copy that a scene brings along again is removed at once. The music is its audio source.
class BgSoundController : public Component {
 public:
  static BgSoundController* Instance() { return instance.get(); }

  void onCreated() override;
  static void describe(TypeBuilder<BgSoundController>& t);

 private:
  static Handle<BgSoundController> instance;
};

}  // namespace sp
