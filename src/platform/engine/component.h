#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"

namespace sp {

class Engine;
class GameObject;
class Transform;
class Collider;
class Routine;
struct TypeDesc;

// Per-frame moments; a type is put on a moment's list only when it overrides that moment.
enum Moment : std::uint32_t {
  kMomentUpdate = 1u << 0,
  kMomentFixedUpdate = 1u << 1,
  kMomentLateUpdate = 1u << 2,
  kMomentAnimatorIK = 1u << 3,
};

// A piece of behaviour attached to a scene object. The engine calls its moments; everything else
// reaches it through the registry by field and operation name.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  // Moments, called by the engine (and by the physics for trigger and joint moments).
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onAnimatorIK() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onJointBreak(float /*force*/) {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}
  virtual void onApplicationQuit() {}

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const TypeDesc& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool destroyed() const { return destroyed_; }
  std::uint64_t serial() const { return serial_; }

  // Runs the named operation of this component after `delay` seconds of game time.
  void invoke(std::string_view op, float delay);
  // Starts a waiting routine owned by this component; it runs at once until its first wait.
  void startRoutine(Routine routine);

  template <class T>
  T* getComponent() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;

  GameObject* object_ = nullptr;
  const TypeDesc* type_ = nullptr;
  std::uint64_t serial_ = 0;  // creation order, the tie-break between equal execution orders
  std::uint32_t moments_ = 0;
  bool enabled_ = true;
  bool live_ = false;
  bool created_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;
  bool destroyed_ = false;
  bool listed_ = false;  // on the per-frame lists
};

}  // namespace sp
