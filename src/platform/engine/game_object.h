#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/kind_of.h"
#include "platform/engine/transform.h"

namespace sp {

class Engine;

// A node of the scene tree: name, tag, active flag, transform, children and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  // A new object in the objects' own pool, where objects made one after the other sit side by
  // side, each slot starting on a cache line.
  static std::shared_ptr<GameObject> make(Engine& engine, std::string name);
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; by default the world pose is kept. nullptr makes it a root object.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  bool isDescendantOf(const GameObject& ancestor) const;

  Engine& engine() const { return *engine_; }
  bool destroyed() const { return destroyed_; }
  // Destroyed and taken out of the scene: references to it read empty, and the engine frees it
  // within a few frames.
  bool discarded() const { return discarded_; }
  std::uint64_t serial() const { return serial_; }
  // The id the object had in the scene or template file it was built from (0 when none).
  std::int64_t fileId() const { return fileId_; }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object first, then its descendants depth-first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors, nearest first.
  template <class T>
  T* getComponentInParent() const;
  Component* getComponent(const TypeDesc& type) const;

  // Creates a component of a registered type; on an active object its created and enabled
  // moments run at once.
  template <class T>
  T* addComponent();
  Component* addComponent(const TypeDesc& type);

 private:
  friend class Engine;
  friend class SceneBuilder;

  void appendComponent(std::shared_ptr<Component> component, const TypeDesc& type);

  // The transform first: its hot fields then share cache lines with the shared counts that every
  // handle reads (see GameObject::make).
  Transform transform_;
  std::vector<GameObject*> children_;
  GameObject* parent_ = nullptr;
  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object joins the scene
  bool destroyed_ = false;
  bool survivesLoads_ = false;
  bool inScene_ = false;
  bool discarded_ = false;
  bool joining_ = false;  // among the objects whose hierarchy flags are being settled
  std::uint64_t serial_ = 0;
  std::int64_t fileId_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed() && isKindOf<T>(*c)) return asKind<T>(c.get());
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (!c->destroyed() && isKindOf<T>(*c)) found.push_back(asKind<T>(c.get()));
  return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (GameObject* child : children_)
    if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : getComponents<T>()) found.push_back(own);
  for (GameObject* child : children_)
    for (T* t : child->getComponentsInChildren<T>(includeInactive)) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* found = o->getComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace sp
