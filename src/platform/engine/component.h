#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/call_site.h"
#include "platform/engine/handle.h"
#include "platform/engine/value.h"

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
  // Trigger moments: the physics calls only the components that override them.
  kMomentTriggerEnter = 1u << 4,
  kMomentTriggerStay = 1u << 5,
  kMomentTriggerExit = 1u << 6,
};

// A piece of behaviour attached to a scene object. The engine calls its moments; everything else
// reaches it through the registry by field and operation name.
//
// One frame (Engine::runFrame), in this order:
//   1. a scene load asked for since the last frame replaces the scene; background loads advance
//   2. onStart of every component that became live and has not started (execution order, then
//      creation order); a component made live during this pass starts in the same pass
//   3. physics steps for the scaled time that has built up (0.02 s each, at most 50 a frame): in
//      each, onFixedUpdate of every component, then the simulation, then onTriggerEnter / Stay /
//      Exit and onJointBreak
//   4. onUpdate
//   5. delayed destructions that are due, then delayed calls that are due (by due time, then by
//      the order they were scheduled), then waiting routines whose wait is over
//   6. onAnimatorIK, then onLateUpdate
//   7. destruction of everything destroyed during the frame; then the input's one-frame changes
//      (keys down or up) end
// Per-frame moments (update, fixed update, late, IK) run in execution order, then creation
// order, and only for components that are live: enabled, on an object active in the hierarchy.
//
// One component's life:
//   onCreated   once, the first time its object is active in the hierarchy (for a scene or a
//               template: after every object of the file exists and has its fields, in file
//               order)
//   onEnabled   each time it becomes live, right after onCreated the first time
//   onStart     once, in the start pass (2) of the next frame that runs it while live, before
//               its first onUpdate; a component that is never live never starts
//   ...the per-frame moments...
//   onDisabled  each time it stops being live (disabled, object deactivated, destroyed)
//   onDestroyed once at the end of the frame it was destroyed in, or during the load that
//               replaces its scene (only if it was created)
//   onApplicationQuit  on Engine::quit, for every live component, before the store saves
//
// What a moment may do, and when it is seen:
//   - setActive / setEnabled / addComponent: onCreated, onEnabled and onDisabled run at once,
//     inside the call; onStart follows in the next start pass (the same frame when done during
//     step 2, else the next frame), so the first onUpdate comes after it. Deactivating stops the
//     object's waiting routines.
//   - destroy (object or component): finders no longer see it at once, but the rest of this
//     frame's moments still reach it (a destroyed component's delayed calls do not); onDisabled
//     and onDestroyed run in step 7. A destroy with a delay counts scaled game time.
//   - loadScene, and loadSceneNow from inside a frame: the scene is replaced at step 1 of the next
//     frame; the rest of this frame runs on the old scene. loadSceneNow outside a frame replaces
//     it at once.
//   - instantiate: the template's objects exist and have had onCreated / onEnabled when it
//     returns; they start in the next start pass.
//   - invoke(op, 0) from onUpdate or earlier runs in step 5 of the same frame; from later moments
//     it runs in the next frame.
//
// At time scale 0 no scaled time builds up: no physics step runs (no onFixedUpdate, no trigger
// or joint moments), and delayed calls, delayed destructions and scaled waits stall. Everything
// else still runs every frame: loads, onStart, onUpdate, onAnimatorIK, onLateUpdate, real-time
// and next-frame waits, destruction, and the moments that setActive and friends run at once.
// deltaTime reads 0.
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
  // Destroyed and taken out of the scene with its object: references to it read empty.
  bool discarded() const { return discarded_; }
  std::uint64_t serial() const { return serial_; }
  // The moments (see Moment) its type overrides.
  std::uint32_t moments() const { return moments_; }
  // Grows whenever a component that hears trigger stays becomes live or stops being live, so that
  // what caches who listens can tell when to look again.
  static std::uint64_t stayListenerChanges() {
    return stayListenerChanges_.load(std::memory_order_relaxed);
  }

  // Runs the named operation of this component after `delay` seconds of game time, with `args`
  // checked against the operation's argument kinds when it runs. A name the type does not have
  // is reported at once, with the place of the call.
  void invoke(std::string_view op, float delay, std::vector<Value> args = {}, CallSite caller = {});
  // Starts a waiting routine owned by this component; it runs at once until its first wait.
  void startRoutine(Routine routine);

  template <class T>
  T* getComponent() const;

 protected:
  // A component with nothing to do each frame until something wakes it may rest: its per-frame
  // moments are skipped, just as if it returned from them at once, without being visited.
  void setResting(bool resting);

 private:
  friend class Engine;
  friend class GameObject;
  friend class MomentLists;
  friend class SceneBuilder;

  void setLive(bool live) {
    live_ = live;
    if (moments_ & kMomentTriggerStay) stayListenerChanges_.fetch_add(1, std::memory_order_relaxed);
  }

  static inline std::atomic<std::uint64_t> stayListenerChanges_{0};
  GameObject* object_ = nullptr;
  const TypeDesc* type_ = nullptr;
  std::uint64_t serial_ = 0;  // creation order, the tie-break between equal execution orders
  std::uint32_t moments_ = 0;
  bool enabled_ = true;
  bool live_ = false;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // on the engine's list of starts to come, once however often enabled
  bool enabledNotified_ = false;
  bool destroyed_ = false;
  bool discarded_ = false;
  bool resting_ = false;
  bool listed_ = false;         // on the per-frame lists
  std::uint32_t listType_ = 0;  // where on them (see MomentLists)
  std::uint32_t listSlot_ = 0;
};

}  // namespace sp
