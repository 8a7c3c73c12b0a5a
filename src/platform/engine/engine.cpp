/*
 * Runs a scene frame by frame: it advances the clocks, applies a pending load, then goes through
 * starts, physics, updates, delayed calls, waiting routines, late moments and destruction in a
 * fixed order. Activation changes funnel into componentEnabledChanged, which turns them into
 * created, enabled and disabled moments and queues first starts. Destroying only marks;
 * runDestruction later runs the closing moments, unlinks the objects and leaves them to be freed a
 * few per frame, so raw pointers used within a frame stay valid. g_current names the engine whose
 * clocks the routines read.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/asset_watch.h"
#include "platform/engine/log.h"
#include "platform/engine/prepared_scene.h"
#include "platform/store/data_dir.h"
#include "platform/store/key_value_store.h"

namespace sp {
namespace {

Engine* g_current = nullptr;
// Clocks are sums of many small steps and can land a hair short of a due time; comparisons allow
// this much so nothing slips by a frame.
constexpr double kTimeEpsilon = 1e-7;
constexpr int kMaxPhysicsStepsPerFrame = 50;
// The time a frame gives to building a scene ahead of its load.
constexpr double kPreparationBudgetSeconds = 0.1e-3;
// How many objects taken out of the scene a frame frees, and how many freed ones the list keeps
// at its front before it drops them.
constexpr std::size_t kObjectsFreedPerFrame = 32;
constexpr std::size_t kFreeListCompactionAt = 1024;

// Under the address sanitizer a destroyed object is freed at the end of its frame, so that a stale
// pointer to it is caught in the frame that follows rather than some frames later.
constexpr bool freeAtOnce() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// An SP_ASSETS that is set but empty counts as not set.
std::filesystem::path defaultAssetsDir() {
  if (const char* env = std::getenv("SP_ASSETS"); env && *env) return env;
  return std::filesystem::path(SP_SOURCE_DIR) / "assets";
}

// Execution order of the type first, then creation (scene-file) order.
bool byOrder(const Component* a, const Component* b) {
  const int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->serial() < b->serial();
}

}  // namespace

// A started routine and its owner. ownerRaw is only compared, so it may outlast the component; an
// empty handle marks a finished entry that resumeRoutines sweeps out.
struct Engine::RunningRoutine {
  Handle<Component> owner;
  const Component* ownerRaw;
  Routine::Handle handle;
  bool stopped = false;
};

struct Engine::PendingDestroy {
  Handle<GameObject> object;
  double due;
};

// ---- waiting routines read the clocks of the current engine when they suspend

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  kind = Kind::Game;
  until = Engine::current()->time().gameTime + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  kind = Kind::Real;
  until = Engine::current()->time().realTime + w.seconds;
  return {};
}
// Records the current frame, and resumeRoutines asks for a later one: a wait begun in onUpdate of
// frame 7 is passed over in that frame's routine step and ends in frame 8.
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  kind = Kind::Frame;
  frame = Engine::current()->time().frameCount;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitLoad w) {
  kind = Kind::Load;
  load = w.load;
  return {};
}

// ---- construction

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), previous_(g_current), random_(config_.seed) {
  // The newest engine becomes the current one; previous_ keeps the one before it, for the
  // destructor to put back.
  g_current = this;
  assetsDir_ = config_.assetsDir.empty() ? defaultAssetsDir() : config_.assetsDir;
  dataDir_ = config_.dataDir.empty() ? resolveDataDir(std::nullopt) : config_.dataDir;
  sceneFiles_ =
      config_.assetDocuments ? config_.assetDocuments : std::make_shared<AssetDocumentCache>();
  time_.frameTime = config_.frameTime;
  app_.setInternetReachable(config_.internetReachable);
}

// Takes everything down without calling the components' own closing moments. Routines go while
// their owners still exist, since a suspended routine may hold references to them, and the systems
// hear of each component before either side is freed.
Engine::~Engine() {
  prepared_.reset();
  laidOut_.clear();
  freeDiscarded(0);
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  delayed_.clear();
  for (const auto& object : objects_)
    for (const auto& component : object->components())
      for (auto& [type, system] : systems_) system->componentRemoved(*component);
  momentLists_.clear();
  pendingStart_.clear();
  // Parent and child links are raw pointers, so all are cut before the first object is freed.
  for (const auto& object : objects_) {
    object->children_.clear();
    object->parent_ = nullptr;
    object->transform_.refreshParent();
  }
  objects_.clear();
  componentsToRemove_.clear();
  systems_.clear();
  store_.reset();
  // An engine destroyed while another is current leaves that one in place.
  if (g_current == this) g_current = previous_;
}

Engine* Engine::current() {
  return g_current;
}

void Engine::setTimeScale(float scale) {
  // A negative scale becomes 0, so game time can stand still but not run backwards.
  time_.timeScale = std::max(0.0f, scale);
}

// The store is opened at its first use, read-only when the configuration does not save progress.
KeyValueStore& Engine::store() {
  if (!store_)
    store_ = std::make_unique<KeyValueStore>(dataDir_, config_.saveProgress
                                                           ? KeyValueStore::Access::ReadWrite
                                                           : KeyValueStore::Access::ReadOnly);
  return *store_;
}

int Engine::randomRange(int min, int maxExclusive) {
  // The upper bound is left out: (0, 3) gives 0, 1 or 2. An empty or reversed range returns min
  // and draws nothing from the generator.
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
  return pick(random_);
}

float Engine::randomRange(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> pick(min, max);
  return pick(random_);
}

// ---- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto object = GameObject::make(*this, std::move(name));
  GameObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    ref.transform_.refreshParent();
  }
  // A new object has no components yet: only its hierarchy flag needs settling.
  ref.activeInHierarchy_ = ref.activeSelf_ && (!parent || parent->activeInHierarchy_);
  adopt(std::move(object));
  return ref;
}

void Engine::adopt(std::shared_ptr<GameObject> object) {
  object->inScene_ = true;
  objects_.push_back(std::move(object));
}

// Moves the built objects into the scene and returns them in the same order. No moment runs here;
// activateNewObjects does that once the objects are all in place.
std::vector<GameObject*> Engine::adoptBuilt(SceneBuilder& builder) {
  std::vector<std::shared_ptr<GameObject>> built = builder.takeObjects();
  std::vector<GameObject*> objects;
  objects.reserve(built.size());
  objects_.reserve(objects_.size() + built.size());
  for (auto& object : built) {
    objects.push_back(object.get());
    adopt(std::move(object));
  }
  return objects;
}

void Engine::activateNewObjects(std::span<GameObject* const> objects) {
  ++visibilityChanges_;
  // Hierarchy flags first, so that created moments see the new objects as they will be. Each
  // object is settled once, from its nearest settled ancestor (objects already in the scene are):
  // the new ones are marked as joining until they are settled.
  std::size_t components = 0;
  for (GameObject* object : objects) {
    object->joining_ = true;
    components += object->components_.size();
  }
  std::vector<GameObject*> chain;
  for (GameObject* object : objects) {
    // Climbs to the nearest settled ancestor, then settles from the top down. If a child is listed
    // before its new parent, the chain is child, parent, and the reverse walk gives the parent its
    // flag first; the parent's own turn then finds nothing to do.
    for (GameObject* o = object; o && o->joining_; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      GameObject* o = *it;
      o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
      o->joining_ = false;
    }
    chain.clear();
  }
  // Every enabled component of an active object waits for its first-frame step.
  pendingStart_.reserve(pendingStart_.size() + components);
  for (GameObject* object : objects) {
    if (object->destroyed_ || !object->activeInHierarchy_) continue;
    // Goes by index and reads the size each time, because onCreated or onEnabled may add
    // components to this very object and move the list.
    for (std::size_t i = 0; i < object->components_.size(); ++i)
      componentEnabledChanged(*object->components_[i]);
  }
}

// Brings one component in line with its flags and its object's: it compares what should be live
// with what is and runs only the moments for the difference, so calling it again without a change
// does nothing.
void Engine::componentEnabledChanged(Component& c) {
  GameObject& object = c.gameObject();
  if (c.destroyed_ || object.destroyed_) return;
  const bool objectActive = object.inScene_ && object.activeInHierarchy_;
  if (objectActive && !c.created_) {
    // Set before the call, so that an activation change made inside onCreated does not create the
    // component a second time.
    c.created_ = true;
    c.onCreated();
  }
  // Worked out afresh after onCreated, which may have disabled the component, deactivated its
  // object or destroyed either.
  const bool shouldBeLive = c.enabled_ && object.inScene_ && object.activeInHierarchy_ &&
                            !c.destroyed_ && !object.destroyed_;
  if (shouldBeLive && !c.live_) {
    setLive(c, true);
    if (!c.started_ && !c.startQueued_) {
      // Switching a component off and on before its start must not queue it twice; the flag stays
      // up until runStarts takes the entry off the list.
      c.startQueued_ = true;
      pendingStart_.emplace_back(&c);
    }
    c.onEnabled();
  } else if (!shouldBeLive && c.live_) {
    setLive(c, false);
    c.onDisabled();
  }
}

void Engine::setLive(Component& c, bool live) {
  c.setLive(live);
  momentLists_.refresh(c);
}

void Engine::restingChanged(Component& c) {
  momentLists_.refresh(c);
}

// Applies a change of an object's own flag or its parent's to everything below it. Moments wait
// until the subtree's flags agree, so none of them sees a half-changed hierarchy.
void Engine::objectActivationChanged(GameObject& object) {
  ++visibilityChanges_;
  // Settle the hierarchy flags of the whole subtree first, then run the moments, parents first.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    const bool parentActive = !o->parent_ || o->parent_->activeInHierarchy_;
    const bool now = o->activeSelf_ && parentActive && !o->destroyed_;
    // A descendant whose flag stays the same hides nothing new below it, so its branch is skipped:
    // a child switched off by itself stays off when its parent comes on.
    if (now == o->activeInHierarchy_ && o != &object) continue;
    if (now != o->activeInHierarchy_) changed.push_back(o);
    o->activeInHierarchy_ = now;
    // Pushed in reverse so that the stack hands them back in child order.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* o : changed) {
    if (o->activeInHierarchy_) {
      for (std::size_t i = 0; i < o->components_.size(); ++i)
        componentEnabledChanged(*o->components_[i]);
    } else {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        componentEnabledChanged(c);
        // Deactivating the object stops its components' routines for good; they do not go on when
        // it becomes active again.
        stopRoutinesOf(c);
      }
      for (auto& [type, system] : systems_) system->objectDeactivated(*o);
    }
  }
}

void Engine::destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    // Held by handle, since the object may be gone by the due time; runDelayedCalls marks it then.
    pendingDestroy_.push_back({Handle<GameObject>(&object), time_.gameTime + delay});
    return;
  }
  markDestroyed(object);
}

// Marks the object and everything under it, which hides them from the finders at once. The moments
// and the unlinking are left to runDestruction.
void Engine::markDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  ++visibilityChanges_;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (GameObject* child : o->children_)
      if (!child->destroyed_) stack.push_back(child);
  }
  destructionPending_ = true;
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  // Tells handles that something has ended, so that a cached answer such as CachedComponent's is
  // checked again instead of returned unseen.
  Lifetimes::ended();
  componentsToRemove_.push_back(component.shared_from_this());
  destructionPending_ = true;
}

void Engine::keepAcrossLoads(GameObject& object) {
  // The mark goes on the topmost parent, so keeping a child keeps the whole tree it hangs in.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->survivesLoads_ = true;
}

GameObject* Engine::findObject(std::string_view name, bool includeInactive) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_) && o->name_ == name)
      return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
  return found;
}

// Lists matches in scene order, then in the order they were attached. A type without an isInstance
// test finds nothing.
std::vector<Component*> Engine::findComponents(const TypeDesc& type, bool includeInactive) const {
  std::vector<Component*> found;
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    for (const auto& c : o->components_)
      if (!c->destroyed_ && type.isInstance && type.isInstance(*c)) found.push_back(c.get());
  }
  return found;
}

// ---- frame loop

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runSeconds(double realSeconds) {
  // Rounds to the nearest whole frame: 0.055 seconds at 0.02 a frame is 2.75, so 3 frames run.
  const long long frames = std::llround(realSeconds / time_.frameTime);
  for (long long i = 0; i < frames; ++i) runFrame();
}

void Engine::runFrame() {
  Engine* previous = g_current;
  // Moments and routines of this frame must read this engine's clocks even when another engine was
  // current before.
  g_current = this;
  time_.frameCount += 1;
  const double scaled = time_.frameTime * time_.timeScale;
  time_.unscaledDeltaTime = static_cast<float>(time_.frameTime);
  time_.deltaTime = static_cast<float>(scaled);
  time_.gameTime += scaled;
  time_.realTime += time_.frameTime;
  fixedAccumulator_ += scaled;

  applyPendingLoad();
  inFrame_ = true;
  // By index, so the loop still holds if a callback adds a system to the list.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->frameStart();
  runStarts();
  runPhysics();
  momentLists_.run<&Component::onUpdate>(kMomentUpdate);
  runDelayedCalls();
  resumeRoutines();
  momentLists_.run<&Component::onAnimatorIK>(kMomentAnimatorIK);
  momentLists_.run<&Component::onLateUpdate>(kMomentLateUpdate);
  inFrame_ = false;
  runDestruction();
  input_.endFrame();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->frameEnd();
  // Looks at store_ itself, because store() would open the store in a game that has not used it.
  if (store_) store_->reportFinishedSaves();
  // Nothing is freed before the frame ends: a load run by a moment leaves the objects of the
  // scene being activated whole.
  freeDiscarded(freeAtOnce() ? 0 : kObjectsFreedPerFrame);
  if (prepared_) prepareMore(*prepared_, kPreparationBudgetSeconds);
  g_current = previous ? previous : this;
}

void Engine::runStarts() {
  // Components enabled during a start get their start in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<Component*> ready;
    ready.reserve(pendingStart_.size());
    std::vector<Handle<Component>> waiting;
    for (auto& handle : pendingStart_) {
      Component* c = handle.get();
      if (!c) continue;
      // Entries about to leave the list drop their flag, so a component disabled again before its
      // turn can be queued anew. One that is not live keeps both its place and its flag.
      if (c->started_ || c->destroyed_ || c->live_) c->startQueued_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (c->live_)
        ready.push_back(c);
      else
        waiting.push_back(handle);
    }
    // Put back before any onStart runs: components enabled during a start are appended here and
    // found by the next pass.
    pendingStart_ = std::move(waiting);
    if (ready.empty()) break;
    std::stable_sort(ready.begin(), ready.end(), byOrder);
    for (Component* c : ready) {
      // An earlier onStart of this batch may have switched this component off; it then starts
      // after it is next enabled.
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      momentLists_.add(*c);
      c->onStart();
    }
    bool more = false;
    // Entries whose component is not live stay for a later frame and do not keep the loop going.
    for (auto& handle : pendingStart_)
      if (Component* c = handle.get(); c && c->live_ && !c->started_) more = true;
    if (!more) break;
  }
}

// Spends the built-up scaled time in fixed steps and carries the rest over. With steps of 0.02 and
// frames of 0.0167 seconds, the first frame runs none; the second has 0.0333, runs one and keeps
// 0.0133.
void Engine::runPhysics() {
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
    fixedAccumulator_ -= Time::kFixedStep;
    ++steps;
    // Moments inside a step read the step's length as deltaTime; the frame's own value is put back
    // after the loop.
    time_.deltaTime = Time::kFixedStep;
    momentLists_.run<&Component::onFixedUpdate>(kMomentFixedUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i)
      systems_[i].second->physicsStep(Time::kFixedStep);
  }
  // Time beyond the limit is dropped, not owed: a frame of 3 scaled seconds would need 150 steps,
  // runs 50 and forgets the other 100, so one slow frame does not burden the next ones.
  if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = 0;
  time_.deltaTime = frameDelta;
}

void Engine::invoke(Component& component, std::string_view op, float delay, std::vector<Value> args,
                    CallSite caller) {
  if (component.destroyed_) return;
  // The name is looked up now, while the place of the call is known; the arguments are checked
  // when the call runs.
  const OpDesc* desc = component.type().op(op);
  if (!desc) {
    logError("Delayed call \"{}\" on {} of \"{}\": no such operation (scheduled at {}:{})", op,
             component.type().name, component.gameObject().name(), sourceFileName(caller.file),
             caller.line);
    return;
  }
  // A negative delay counts as 0. The serial keeps calls with equal due times in the order they
  // were scheduled.
  delayed_.schedule(
      {Handle<Component>(component.weak_from_this()), &component, desc, std::move(args)},
      time_.gameTime + std::max(0.0f, delay), nextSerial());
}

int Engine::pendingInvokes(const Component& component, std::string_view op) const {
  return delayed_.pending(component, op);
}

void Engine::runDelayedCalls() {
  const double now = time_.gameTime + kTimeEpsilon;
  // Destructions are marked ahead of the calls, so a call due in the same frame no longer finds
  // those objects by name or tag.
  for (auto& pending : pendingDestroy_)
    if (pending.due <= now)
      if (GameObject* o = pending.object.get()) markDestroyed(*o);
  std::erase_if(pendingDestroy_,
                [now](const PendingDestroy& p) { return p.due <= now || !p.object; });

  // A target still held is there for the whole call: nothing frees a component mid-frame.
  delayed_.fireDue(now, [](Component& target, const DelayedCall& call) {
    // The handle still holds a component destroyed earlier in this frame, so the flag has to be
    // asked as well.
    if (target.destroyed_) return;
    if (auto error = checkArgs(*call.op, call.args); !error.empty()) {
      logError("Delayed call \"{}\" on \"{}\": {}", call.op->name, target.gameObject().name(),
               error);
      return;
    }
    call.op->call(&target, call.args);
  });
}

void Engine::startRoutine(Component& owner, Routine routine) {
  // From here this function owns the coroutine: each way out destroys it or leaves it in
  // routines_.
  Routine::Handle handle = routine.release();
  if (!handle) return;
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    logError("Routine not started: \"{}\" is inactive", owner.gameObject().name());
    handle.destroy();
    return;
  }
  // Listed before its first step, so that a deactivation caused by that step can mark it stopped.
  routines_.push_back({Handle<Component>(&owner), &owner, handle});
  // An index, not a reference: the first step may start further routines, and the growing vector
  // would move its entries.
  const std::size_t index = routines_.size() - 1;
  handle.resume();
  // A routine stopped from within itself is destroyed here, once it has handed control back. Its
  // emptied entry stays until the sweep, because resumeRoutines may be walking the list by index.
  if (handle.done() || routines_[index].stopped) {
    handle.destroy();
    routines_[index].handle = {};
  }
}

int Engine::runningRoutines(const Component& owner) const {
  int count = 0;
  for (const auto& r : routines_)
    if (r.ownerRaw == &owner && r.handle && !r.stopped && r.owner) ++count;
  return count;
}

// Only marks them, since one may be the routine running right now, and a coroutine must not be
// destroyed while it runs.
void Engine::stopRoutinesOf(const Component& component) {
  for (auto& r : routines_)
    if (r.ownerRaw == &component) r.stopped = true;
}

void Engine::resumeRoutines() {
  // The count is taken once: routines started during this pass have already had their first step
  // and are looked at again next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Routine::Handle handle = routines_[i].handle;
    if (!handle) continue;
    Component* owner = routines_[i].owner.get();
    if (routines_[i].stopped || !owner || owner->destroyed_ ||
        !owner->gameObject().activeInHierarchy()) {
      handle.destroy();
      routines_[i].handle = {};
      continue;
    }
    const auto& promise = handle.promise();
    bool ready = false;
    switch (promise.kind) {
      case Routine::promise_type::Kind::None:
        ready = true;
        break;
      case Routine::promise_type::Kind::Game:
        // Game waits stall at time scale 0 because gameTime does; real waits below go by realTime
        // and continue.
        ready = time_.gameTime + kTimeEpsilon >= promise.until;
        break;
      case Routine::promise_type::Kind::Real:
        ready = time_.realTime + kTimeEpsilon >= promise.until;
        break;
      case Routine::promise_type::Kind::Frame:
        ready = time_.frameCount > promise.frame;
        break;
      case Routine::promise_type::Kind::Load:
        // A finished load is let go at once, so it is looked up, never read through.
        ready = std::none_of(backgroundLoads_.begin(), backgroundLoads_.end(),
                             [&promise](const auto& op) { return op.get() == promise.load; });
        break;
    }
    if (!ready) continue;
    handle.resume();
    if (handle.done() || routines_[i].stopped) {
      handle.destroy();
      routines_[i].handle = {};
    }
  }
  // Swept only after the loop, as removing entries earlier would shift the indexes in use.
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

// Runs the closing moments of one component: onDisabled only if it was live, onDestroyed only if
// it was ever created. The systems hear of it last, after the component's own code is done.
void Engine::removeComponent(Component& c) {
  if (c.live_) {
    setLive(c, false);
    c.onDisabled();
  }
  stopRoutinesOf(c);
  if (c.created_) c.onDestroyed();
  for (auto& [type, system] : systems_) system->componentRemoved(c);
}

void Engine::runDestruction() {
  if (!destructionPending_) return;
  // Cleared before the moments run, so that a destroy made by one of them raises it again and
  // earns another round.
  destructionPending_ = false;
  // Moments first (they may look at the scene), then unlink and discard; the objects are freed
  // over the frames that follow. Nothing is freed before the frame ends (a load run by the
  // moments below only discards), so the doomed objects stay valid throughout.
  std::vector<GameObject*> doomed;
  doomed.reserve(objects_.size());
  for (const auto& object : objects_)
    if (object->destroyed_) doomed.push_back(object.get());
  for (GameObject* object : doomed) {
    // The flag is still up unless the object was inactive before, so systems get one notice of
    // deactivation, not two.
    if (object->activeInHierarchy_) {
      object->activeInHierarchy_ = false;
      for (auto& [type, system] : systems_) system->objectDeactivated(*object);
    }
    for (const auto& c : object->components_) {
      // Components destroyed on their own were already counted in destroy(); this counts those
      // that end with their object.
      if (!c->destroyed_) Lifetimes::ended();
      c->destroyed_ = true;
      removeComponent(*c);
    }
    // Doubles as the mark of this round: the steps below tell by it which objects to unlink and
    // discard, and leave alone those that the moments have only just destroyed.
    object->inScene_ = false;  // done with in this round
  }
  // Moved aside so that components destroyed by the moments below gather in a fresh list for the
  // next round. The shared pointers keep these ones alive until the function returns.
  std::vector<std::shared_ptr<Component>> loose = std::move(componentsToRemove_);
  componentsToRemove_.clear();
  for (const auto& c : loose)
    if (c->gameObject().inScene_) removeComponent(*c);

  momentLists_.removeDestroyed();
  for (const auto& c : loose) std::erase(c->gameObject().components_, c);
  for (GameObject* object : doomed) {
    // A parent doomed by the moments above keeps its list until its own turn comes.
    if (object->parent_ && object->parent_->inScene_)
      std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
    object->transform().parentChanged();
    object->children_.clear();
  }
  // Only this round's objects go; those the moments above destroyed have their moments next.
  std::size_t kept = 0;
  bool discarded = false;
  // Closes the gaps in place and keeps the scene order. With A, B, C and B doomed, A stays, B is
  // moved out, C moves to index 1, and the list is cut to 2.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]->inScene_) {
      discard(std::move(objects_[i]));
      discarded = true;
    } else if (kept++ != i) {
      objects_[kept - 1] = std::move(objects_[i]);
    }
  }
  objects_.resize(kept);
  // References that found these objects alive look again, and find them discarded.
  if (discarded) Lifetimes::ended();
  if (destructionPending_) runDestruction();
}

// Marks the object and its components as discarded, so references read empty although the memory
// remains until freeDiscarded reaches it.
void Engine::discard(std::shared_ptr<GameObject> object) {
  object->discarded_ = true;
  for (const auto& c : object->components_) c->discarded_ = true;
  toFree_.push_back(std::move(object));
}

void Engine::freeDiscarded(std::size_t count) {
  // Zero means all that is left. With 32 a frame, 100 discarded objects go over four frames as 32,
  // 32, 32 and 4; toFreeAt_ remembers the place between calls.
  const std::size_t end = count == 0 ? toFree_.size() : std::min(toFree_.size(), toFreeAt_ + count);
  for (; toFreeAt_ < end; ++toFreeAt_) toFree_[toFreeAt_].reset();
  if (toFreeAt_ == toFree_.size()) {
    toFree_.clear();
    toFreeAt_ = 0;
  } else if (toFreeAt_ >= kFreeListCompactionAt && toFreeAt_ * 2 >= toFree_.size()) {
    // Dropping the freed front shifts the rest, so it waits until at least 1024 entries and half
    // the list are freed: with 3000 entries and 32 a frame, that is at 1504, leaving 1496.
    toFree_.erase(toFree_.begin(), toFree_.begin() + static_cast<std::ptrdiff_t>(toFreeAt_));
    toFreeAt_ = 0;
  }
}

void Engine::quit() {
  if (quit_) return;
  quit_ = true;
  Engine* previous = g_current;
  g_current = this;
  app_.runQuittingHandlers();
  // Collected as handles before any is called, since one component's quit moment may add or remove
  // others while the rest still wait for theirs.
  std::vector<Handle<Component>> live;
  for (const auto& object : objects_)
    for (const auto& c : object->components_)
      if (c->live_) live.emplace_back(c.get());
  for (auto& handle : live)
    if (Component* c = handle.get()) c->onApplicationQuit();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->applicationQuit();
  // Nothing the game saved is lost at quit: the saves still on their way are waited for.
  store().save();
  store().flush();
  g_current = previous;
}

}  // namespace sp
