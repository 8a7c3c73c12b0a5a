#include <algorithm>
#include <vector>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_overlap.h"

namespace sp {
namespace {

bool hears(const Component& c, std::uint32_t moment) {
  return (c.moments() & moment) != 0 && c.isActiveAndEnabled();
}

bool anyListener(const GameObject& object, std::uint32_t moment) {
  if (!object.activeInHierarchy() || object.destroyed()) return false;
  for (const auto& c : object.components())
    if (hears(*c, moment)) return true;
  return false;
}

// The components that hear about a collider's contacts: those of its object and, when the collider
// moves with a rigid body on another object, those of the body's object.
void listenersOf(Collider& collider, RigidBody* body, std::uint32_t moment,
                 std::vector<Handle<Component>>& out) {
  auto addFrom = [&out, moment](GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& c : object.components())
      if (hears(*c, moment)) out.emplace_back(c);
  };
  addFrom(collider.gameObject());
  if (body && &body->gameObject() != &collider.gameObject()) addFrom(body->gameObject());
}

std::uint32_t momentBit(int moment) {
  switch (moment) {
    case 0:
      return kMomentTriggerEnter;
    case 1:
      return kMomentTriggerStay;
    default:
      return kMomentTriggerExit;
  }
}

}  // namespace

RigidBody* PhysicsWorld::Impl::bodyOf(const Collider& c) const {
  if (const ColliderRec* rec = findCollider(&c))
    return rec->ownerBody ? rec->ownerBody->rigidBody : nullptr;
  return c.attachedRigidBody();
}

bool PhysicsWorld::Impl::heard(const Pair& pair, std::uint32_t moment) const {
  auto side = [&](const Handle<Component>& h) {
    auto* c = static_cast<Collider*>(h.get());
    if (!c) return false;
    if (anyListener(c->gameObject(), moment)) return true;
    const RigidBody* body = bodyOf(*c);
    return body && anyListener(body->gameObject(), moment);
  };
  return side(pair.volume) || side(pair.other);
}

void PhysicsWorld::Impl::overlapsOf(ColliderRec& volume, std::vector<ColliderRec*>& found) {
  found.clear();
  auto* ghost = static_cast<btPairCachingGhostObject*>(volume.object.get());
  const btTransform& pose = ghost->getWorldTransform();
  const GameObject* own = &volume.collider->gameObject();
  auto consider = [&](ColliderRec* other, const btTransform& otherPose) {
    if (other->volume || &other->collider->gameObject() == own) return;
    if (!shapesOverlap(*volume.shape, pose, *other->shape, otherPose)) return;
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
  };
  for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
    const btCollisionObject* object = ghost->getOverlappingObject(i);
    if (object->getUserIndex() == kObjectIsBody) {
      auto* body = static_cast<BodyRec*>(object->getUserPointer());
      if (body == volume.ownerBody) continue;
      const btTransform& bodyPose = object->getWorldTransform();
      for (ColliderRec* part : body->parts) consider(part, bodyPose * part->childPose);
    } else if (object->getUserIndex() == kObjectIsCollider) {
      consider(static_cast<ColliderRec*>(object->getUserPointer()), object->getWorldTransform());
    }
  }
}

void PhysicsWorld::reportTriggers() {
  Impl& w = *impl_;
  for (auto& [key, pair] : w.pairs) pair.seen = pair.fresh = false;
  std::vector<Impl::Event> events;
  std::vector<Impl::ColliderRec*> found;
  for (Impl::ColliderRec* rec : w.volumes) {
    if (!rec->object) continue;
    w.overlapsOf(*rec, found);
    for (Impl::ColliderRec* other : found) {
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
  // Overlaps come in the broadphase's order; enters go out in a fixed one.
  std::sort(events.begin(), events.end(),
            [](const Impl::Event& a, const Impl::Event& b) { return a.key < b.key; });
  std::vector<Impl::Event> exits, stays;
  for (auto it = w.pairs.begin(); it != w.pairs.end();) {
    if (!it->second.seen && !it->second.forced) {
      exits.push_back({Contact::Exit, it->first, it->second.volume, it->second.other});
      it = w.pairs.erase(it);
      continue;
    }
    if (!it->second.fresh && w.heard(it->second, kMomentTriggerStay))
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
  const std::uint32_t bit = momentBit(static_cast<int>(moment));
  std::vector<Handle<Component>> volumeSide, otherSide;
  listenersOf(*volume, impl_->bodyOf(*volume), bit, volumeSide);
  listenersOf(*other, impl_->bodyOf(*other), bit, otherSide);
  if (volumeSide.empty() && otherSide.empty()) return;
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
