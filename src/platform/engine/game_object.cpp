/*
 * Holds what a scene object knows about itself and tells the engine when a change affects the
 * scene. Setters write their fields first and notify afterwards, and just for objects already in
 * the scene, so a builder can shape an object without setting off any moments. Parent and child
 * links are bare pointers that must be changed on both sides together, while components are owned
 * through shared pointers.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/component_pool.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp {

// The transform is declared first and so is built first, from a reference to an object whose other
// members do not exist yet.
GameObject::GameObject(Engine& engine, std::string name)
    : transform_(*this), engine_(&engine), name_(std::move(name)), serial_(engine.nextSerial()) {}

// Line-aligned slots from a stateless allocator: a slot's first line holds the shared counts, the
// weak self-reference and the transform's world values.
std::shared_ptr<GameObject> GameObject::make(Engine& engine, std::string name) {
  constexpr std::size_t kCacheLine = 64;
  return std::allocate_shared<GameObject>(PoolAllocator<GameObject, kCacheLine>(), engine,
                                          std::move(name));
}

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  // An object not yet in the scene is seen with its labels when it arrives.
  if (inScene_) engine_->labelChanged();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  if (inScene_) engine_->labelChanged();
}

// Changes the object's own flag; activeInHierarchy_, which also depends on the ancestors, is left
// to the engine.
void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (inScene_ && !destroyed_) engine_->objectActivationChanged(*this);
}

// The walk starts at the parent, so an object is not its own descendant; setParent tests that case
// apart.
bool GameObject::isDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // A loop in the tree would make upward walks such as isDescendantOf run forever.
  if (parent == this || (parent && parent->isDescendantOf(*this))) {
    logError("Cannot make \"{}\" a child of its own descendant \"{}\"", name_, parent->name());
    return;
  }
  // Read before the links change: afterwards they would be worked out under the new parent.
  const glm::vec3 position = transform_.position();
  const glm::quat rotation = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.parentChanged();
  if (keepWorldPose) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    // World scale 6 under a parent of scale 2 needs local scale 3. On an axis where the parent's
    // scale is 0 no local value can restore it, so the world value is used undivided.
    const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    glm::vec3 local = scale;
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] != 0.0f) local[i] = scale[i] / parentScale[i];
    transform_.setLocalScale(local);
  }
  // The hierarchy state may change with the new parent.
  if (inScene_ && !destroyed_) engine_->objectActivationChanged(*this);
}

// Gives the first live match in the order components were added; a type without an isInstance test
// matches nothing.
Component* GameObject::getComponent(const TypeDesc& type) const {
  for (const auto& c : components_)
    if (!c->destroyed() && type.isInstance && type.isInstance(*c)) return c.get();
  return nullptr;
}

// Runs no moments. The component keeps the address of the type, so the description must outlive
// it.
void GameObject::appendComponent(std::shared_ptr<Component> component, const TypeDesc& type) {
  component->object_ = this;
  component->type_ = &type;
  component->moments_ = type.moments;
  component->serial_ = engine_->nextSerial();
  components_.push_back(std::move(component));
}

Component* GameObject::addComponent(const TypeDesc& type) {
  if (type.isStatic || !type.create) {
    logError("{} is not a component type", type.name);
    return nullptr;
  }
  appendComponent(type.create(), type);
  // Taken before the engine is told, because moments may add more components and change what is
  // last in the list.
  Component* added = components_.back().get();
  if (inScene_ && activeInHierarchy_) engine_->componentEnabledChanged(*added);
  return added;
}

}  // namespace sp
