#include <algorithm>
#include <vector>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace sp {
namespace {

// The components that hear about a collider's contacts: those of its object and, when the collider
// moves with a rigid body on another object, those of the body's object.
std::vector<Handle<Component>> listenersOf(Collider& collider, RigidBody* body) {
  std::vector<Handle<Component>> out;
  auto addFrom = [&out](GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& c : object.components())
      if (c->isActiveAndEnabled()) out.emplace_back(c.get());
  };
  addFrom(collider.gameObject());
  if (body && &body->gameObject() != &collider.gameObject()) addFrom(body->gameObject());
  return out;
}

}  // namespace

void PhysicsWorld::reportTriggers() {
  Impl& w = *impl_;
  for (auto& [key, pair] : w.pairs) pair.seen = pair.fresh = false;
  std::vector<Impl::Event> events;
  for (auto& rec : w.colliders) {
    if (!rec->volume || !rec->object) continue;
    for (Impl::ColliderRec* other : w.overlapsOf(*rec)) {
      const Impl::PairKey key{rec->serial, other->serial};
      auto [it, inserted] = w.pairs.try_emplace(key);
      it->second.seen = true;
      if (inserted) {
        it->second.fresh = true;
        it->second.volume = Handle<Component>(rec->collider);
        it->second.other = Handle<Component>(other->collider);
        events.push_back({Contact::Enter, key, it->second.volume, it->second.other});
      }
    }
  }
  std::vector<Impl::Event> exits, stays;
  for (auto it = w.pairs.begin(); it != w.pairs.end();) {
    if (!it->second.seen && !it->second.forced) {
      exits.push_back({Contact::Exit, it->first, it->second.volume, it->second.other});
      it = w.pairs.erase(it);
      continue;
    }
    if (!it->second.fresh)
      stays.push_back({Contact::Stay, it->first, it->second.volume, it->second.other});
    ++it;
  }
  // Leaves first, so that a volume starts afresh before anything new comes in.
  for (const auto& e : exits) deliver(e.volume, e.other, e.moment);
  for (const auto& e : events)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
  for (const auto& e : stays)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
}

void PhysicsWorld::deliver(const Handle<Component>& volumeHandle,
                           const Handle<Component>& otherHandle, Contact moment) {
  auto* volume = dynamic_cast<Collider*>(volumeHandle.get());
  auto* other = dynamic_cast<Collider*>(otherHandle.get());
  if (!volume || !other) return;
  auto call = [moment](Component& c, Collider& with) {
    switch (moment) {
      case Contact::Enter:
        c.onTriggerEnter(with);
        break;
      case Contact::Stay:
        c.onTriggerStay(with);
        break;
      case Contact::Exit:
        c.onTriggerExit(with);
        break;
    }
  };
  const auto volumeSide = listenersOf(*volume, volume->attachedRigidBody());
  const auto otherSide = listenersOf(*other, other->attachedRigidBody());
  auto listening = [](const Handle<Component>& h) {
    Component* c = h.get();
    return c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy() ? c : nullptr;
  };
  for (const auto& h : volumeSide)
    if (Component* c = listening(h); c && otherHandle.get()) call(*c, *other);
  for (const auto& h : otherSide)
    if (Component* c = listening(h); c && volumeHandle.get()) call(*c, *volume);
}

// ---- scripts

namespace {

Collider* volumeOn(GameObject& object) {
  for (Collider* c : object.getComponents<Collider>())
    if (c->isActiveAndEnabled() && c->isTrigger) return c;
  return nullptr;
}

Collider* colliderOn(GameObject& object) {
  Collider* any = nullptr;
  for (Collider* c : object.getComponents<Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!c->isTrigger) return c;
    if (!any) any = c;
  }
  return any;
}

}  // namespace

bool PhysicsWorld::simulateTriggerEnter(GameObject& volumeObject, GameObject& otherObject) {
  Collider* volume = volumeOn(volumeObject);
  Collider* other = colliderOn(otherObject);
  if (!volume || !other || volume == other) {
    logError("Trigger enter of \"{}\" into \"{}\": {}", otherObject.name(), volumeObject.name(),
             !volume ? "no active trigger volume there" : "no active collider on the other");
    return false;
  }
  const Impl::PairKey key{volume->serial(), other->serial()};
  auto [it, inserted] = impl_->pairs.try_emplace(key);
  it->second.forced = true;
  if (!inserted) return true;
  it->second.volume = Handle<Component>(volume);
  it->second.other = Handle<Component>(other);
  // A callback may deactivate either side, which removes the pair: deliver from copies.
  const Handle<Component> v = it->second.volume, o = it->second.other;
  deliver(v, o, Contact::Enter);
  return true;
}

bool PhysicsWorld::simulateTriggerExit(GameObject& volumeObject, GameObject& otherObject) {
  Collider* volume = volumeOn(volumeObject);
  Collider* other = colliderOn(otherObject);
  if (!volume || !other) {
    logError("Trigger exit of \"{}\" from \"{}\": {}", otherObject.name(), volumeObject.name(),
             !volume ? "no active trigger volume there" : "no active collider on the other");
    return false;
  }
  auto it = impl_->pairs.find({volume->serial(), other->serial()});
  if (it == impl_->pairs.end()) return false;
  const Handle<Component> v = it->second.volume, o = it->second.other;
  impl_->pairs.erase(it);
  deliver(v, o, Contact::Exit);
  return true;
}

bool PhysicsWorld::inContact(const Collider& volume, const Collider& other) const {
  return impl_->pairs.count({volume.serial(), other.serial()}) > 0;
}

}  // namespace sp
