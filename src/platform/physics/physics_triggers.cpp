/*
 * Once per step this finds the colliders that overlap each trigger volume, keeps one pair for each
 * overlap, and turns changes in those pairs into enter, stay and exit calls. reportTriggers drives
 * it: needsTest skips volumes around which nothing changed, overlapsOf collects what is inside,
 * and addPair and erasePair keep the pair map and its reverse index in step. Events are gathered
 * and sorted before deliver runs the first callback, because callbacks may add or remove pairs.
 * Scripts can also start and end a pair by hand, and such a forced pair outlasts the overlap
 * tests.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_overlap.h"

namespace sp {
namespace {

// The moments are a bit mask, so one test tells whether the component wants this moment; a
// disabled component never hears it.
bool hears(const Component& c, std::uint32_t moment) {
  return (c.moments() & moment) != 0 && c.isActiveAndEnabled();
}

// Answers only whether somebody listens, stopping at the first one, so it is cheaper than building
// the list in listenersOf. The two must apply the same conditions, or stays would be dropped for
// listeners that deliver would have called.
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
  // Without the comparison of objects, a body on the collider's own object would add its
  // components a second time, and each would be called twice.
  if (body && &body->gameObject() != &collider.gameObject()) addFrom(body->gameObject());
}

// Takes a Contact as a number: 0 gives the enter bit, 1 the stay bit, and whatever else counts as
// exit. A further kind of contact would need its own case here.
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

// A registered collider answers from its record. One without a record, such as a collider that
// removeCollider has just forgotten, falls back to the component's own lookup, so its exit still
// reaches the body's object.
RigidBody* PhysicsWorld::Impl::bodyOf(const Collider& c) const {
  if (const ColliderRec* rec = findCollider(&c))
    return rec->ownerBody ? rec->ownerBody->rigidBody : nullptr;
  return c.attachedRigidBody();
}

// Asks both sides of the pair, each with its collider's object and then the object of its rigid
// body. Where a side has no record, the collider comes from the handle instead, and a handle that
// yields nothing counts as nobody listening.
bool PhysicsWorld::Impl::heard(const Pair& pair, std::uint32_t moment) const {
  auto side = [&](const ColliderRec* rec, const Handle<Component>& handle) {
    const Collider* c = rec ? rec->collider : static_cast<Collider*>(handle.get());
    if (!c) return false;
    if (anyListener(c->gameObject(), moment)) return true;
    const RigidBody* body =
        rec ? (rec->ownerBody ? rec->ownerBody->rigidBody : nullptr) : c->attachedRigidBody();
    return body && &body->gameObject() != &c->gameObject() &&
           anyListener(body->gameObject(), moment);
  };
  return side(pair.volumeRec, pair.volume) || side(pair.otherRec, pair.other);
}

// Caches the answer of heard in the pair, tagged with two global change counters. As long as
// neither counter has moved since the last look, the listeners are walked only once for each pair,
// however many steps it lasts.
bool PhysicsWorld::Impl::staysHeard(Pair& pair) const {
  const std::uint64_t live = Component::stayListenerChanges();
  const std::uint64_t hierarchy = Transform::hierarchyChanges();
  if (pair.heardAtLive != live || pair.heardAtHierarchy != hierarchy) {
    pair.staysHeard = heard(pair, kMomentTriggerStay);
    pair.heardAtLive = live;
    pair.heardAtHierarchy = hierarchy;
  }
  return pair.staysHeard;
}

// Returns the member list of pairs due a stay at this step. The pointers lead into the pair map
// and hold only until a pair is erased, so the caller must copy what it needs before running
// callbacks.
const std::vector<std::pair<PhysicsWorld::Impl::PairKey, PhysicsWorld::Impl::Pair*>>&
PhysicsWorld::Impl::staysToDeliver(std::uint64_t step) {
  const std::uint64_t live = Component::stayListenerChanges();
  const std::uint64_t hierarchy = Transform::hierarchyChanges();
  // The same pairs and the same listeners as at the last step: the same stays.
  if (staysAt.version == pairsVersion && staysAt.live == live && staysAt.hierarchy == hierarchy &&
      staysAt.step + 1 == step && !staysAt.skippedFresh) {
    staysAt.step = step;
  } else {
    stays.clear();
    bool skippedFresh = false;
    for (auto& [key, pair] : pairs) {
      if (pair.enteredAt == step)
        skippedFresh = true;  // its stays start at the next step
      else if (staysHeard(pair))
        stays.emplace_back(key, &pair);
    }
    // Remembers what the list was built from. A pair entered at step 7 is left out of that step's
    // list and sets skippedFresh, which forces a rebuild at step 8; without the flag the unchanged
    // counters would let the old list pass, and the new pair would get no stays.
    staysAt = {pairsVersion, live, hierarchy, step, skippedFresh};
  }
  return stays;
}

// Fills found with the colliders that overlap the volume, each once. Candidates come from
// needsTest, which must have run just before; those that have not moved are answered from
// volume.inside, and only the rest go through the exact shape test.
void PhysicsWorld::Impl::overlapsOf(ColliderRec& volume, const Retest& retest,
                                    std::vector<ColliderRec*>& found) {
  found.clear();
  auto* ghost = static_cast<btPairCachingGhostObject*>(volume.object.get());
  const btTransform& pose = ghost->getWorldTransform();
  const GameObject* own = &volume.collider->gameObject();
  auto add = [&found](ColliderRec* other) {
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
  };
  auto consider = [&](ColliderRec* other, const btTransform& otherPose) {
    // Another volume, or a collider on the volume's own object, is refused before the costly test.
    if (other->volume || &other->collider->gameObject() == own) return;
    if (shapesOverlap(*volume.shape, pose, *other->shape, otherPose)) add(other);
  };
  // A candidate that stood still since the last test, beside a volume that did too, overlaps
  // exactly as it did then.
  auto unchanged = [&](const btCollisionObject* object, std::uint64_t movedAt) {
    // Needs both conditions: a candidate new to the list has no earlier answer to reuse, even if
    // it has stood still for long. With retest.all set, the volume itself changed and no old
    // answer holds.
    return !retest.all && movedAt <= retest.since &&
           std::find(retest.before.begin(), retest.before.end(), object) != retest.before.end();
  };
  auto wasInside = [&volume](ColliderRec* other) {
    return std::find(volume.inside.begin(), volume.inside.end(), other) != volume.inside.end();
  };
  for (const btCollisionObject* object : volume.candidates) {
    if (object->getUserIndex() == kObjectIsBody) {
      auto* body = static_cast<BodyRec*>(object->getUserPointer());
      // The volume rides on this body, so the body's other parts move with it and do not count as
      // entering.
      if (body == volume.ownerBody) continue;
      if (unchanged(object, body->movedAt)) {
        for (ColliderRec* part : body->parts)
          if (wasInside(part)) add(part);
        continue;
      }
      const btTransform& bodyPose = object->getWorldTransform();
      // A part's pose is stored relative to its body, so the product of the two is its pose in the
      // world.
      for (ColliderRec* part : body->parts) consider(part, bodyPose * part->childPose);
    } else if (object->getUserIndex() == kObjectIsCollider) {
      auto* other = static_cast<ColliderRec*>(object->getUserPointer());
      if (!unchanged(object, other->movedAt))
        consider(other, object->getWorldTransform());
      else if (wasInside(other))
        add(other);
    }
  }
}

// Tells whether the volume must be tested again, and if so fills retest with what overlapsOf needs
// to reuse old answers. The candidate list is compared place by place, so a mere change of order
// also leads to a test.
bool PhysicsWorld::Impl::needsTest(ColliderRec& volume, Retest& retest) {
  auto* ghost = static_cast<btPairCachingGhostObject*>(volume.object.get());
  const int count = ghost->getNumOverlappingObjects();
  bool changed = volume.retest || volume.movedAt > volume.testedAt ||
                 static_cast<std::size_t>(count) != volume.candidates.size();
  for (int i = 0; i < count && !changed; ++i) {
    const btCollisionObject* object = ghost->getOverlappingObject(i);
    if (object != volume.candidates[static_cast<std::size_t>(i)]) {
      changed = true;
    } else if (object->getUserIndex() == kObjectIsBody) {
      changed = static_cast<const BodyRec*>(object->getUserPointer())->movedAt > volume.testedAt;
    } else if (object->getUserIndex() == kObjectIsCollider) {
      changed =
          static_cast<const ColliderRec*>(object->getUserPointer())->movedAt > volume.testedAt;
    }
  }
  if (!changed) return false;
  // These three must be taken before the lines below overwrite testedAt, candidates and the retest
  // flag. For example, with testedAt at 40 and one candidate moved at 41, all is false and since
  // is 40: that candidate is tested, while the others moved at 40 or earlier keep their answers.
  retest.all = volume.retest || volume.movedAt > volume.testedAt;
  retest.since = volume.testedAt;
  retest.before.assign(volume.candidates.begin(), volume.candidates.end());
  volume.candidates.clear();
  for (int i = 0; i < count; ++i) volume.candidates.push_back(ghost->getOverlappingObject(i));
  volume.retest = false;
  // The motion counter serves as the clock here: whatever moves later gets a higher movedAt and so
  // shows up as changed.
  volume.testedAt = motion;
  return true;
}

// Returns null when the key already has a pair, which tells the caller not to send a second enter.
// The handles and enteredAt are left for the caller to fill in.
PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::addPair(const PairKey& key, ColliderRec* volume,
                                                      ColliderRec* other) {
  auto [it, inserted] = pairs.try_emplace(key);
  if (!inserted) return nullptr;
  ++pairsVersion;
  it->second.volumeRec = volume;
  it->second.otherRec = other;
  // The other side's record lists the serials of the volumes that hold it, so dropPairsOf can find
  // these pairs without walking the map. A pair whose other side has no record can't be listed and
  // is only counted.
  if (other)
    other->asOther.push_back(key.first);
  else
    ++unindexedPairs;
  return &it->second;
}

// Undoes the bookkeeping of addPair and then erases the pair, so the iterator and references to
// the pair are dead afterwards. The order of asOther is not kept, as the last entry fills the gap.
void PhysicsWorld::Impl::erasePair(std::map<PairKey, Pair>::iterator it) {
  if (ColliderRec* other = it->second.otherRec) {
    auto& list = other->asOther;
    if (auto at = std::find(list.begin(), list.end(), it->first.first); at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
  } else {
    --unindexedPairs;
  }
  ++pairsVersion;
  pairs.erase(it);
}

// Removes each pair the collider takes part in, on either side. Given a list, it appends an exit
// for each; given null, the pairs vanish silently. The pairs are collected first, since erasePair
// changes both the map and the asOther list being walked.
void PhysicsWorld::Impl::dropPairsOf(const Collider& collider, std::vector<Event>* exits) {
  std::vector<std::map<PairKey, Pair>::iterator> doomed;
  const std::uint64_t serial = collider.serial();
  // Keys sort by the volume's serial first, so the pairs with this collider as the volume lie side
  // by side: for serial 5 the walk starts at {5, 0} and ends at the first key whose volume is not
  // 5.
  for (auto it = pairs.lower_bound({serial, 0}); it != pairs.end() && it->first.first == serial;
       ++it)
    doomed.push_back(it);
  if (const ColliderRec* rec = findCollider(&collider))
    for (std::uint64_t volume : rec->asOther)
      if (auto it = pairs.find({volume, serial}); it != pairs.end()) doomed.push_back(it);
  // Pairs without a record for the other side are in no index, so they need a walk through the
  // whole map, which is skipped while there are none.
  if (unindexedPairs > 0)
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
      if (!it->second.otherRec && it->first.second == serial) doomed.push_back(it);
  // In key order, each once (a pair of a collider with itself shows up twice).
  std::sort(doomed.begin(), doomed.end(),
            [](const auto& a, const auto& b) { return a->first < b->first; });
  // Dropping neighbours that are equal relies on the sort above. A pair left in twice would be
  // erased twice, the second time through a dead iterator.
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  for (auto it : doomed) {
    Pair& pair = it->second;
    if (pair.otherRec && pair.otherRec->collider == &collider && pair.volumeRec) {
      // The volume may outlive this collider, so its inside list must not keep a pointer to the
      // record, and the old answers there no longer hold.
      std::erase(pair.volumeRec->inside, pair.otherRec);
      retest(*pair.volumeRec);
    }
    // Must come before erasePair, as the key and the handles are copied out of the pair.
    if (exits) exits->push_back({Contact::Exit, it->first, pair.volume, pair.other});
    erasePair(it);
  }
}

// Runs once at the end of each physics step, in two halves: first it settles the pairs and
// collects events, then it delivers them. No callback runs in the first half, so records and
// iterators stay good there.
void PhysicsWorld::reportTriggers() {
  Impl& w = *impl_;
  const std::uint64_t step = ++w.steps;
  // The event lists reuse the last step's room (taken out, so that a callback cannot meet them).
  std::vector<Impl::Event> enters = std::move(w.eventRoom[0]), exits = std::move(w.eventRoom[1]);
  enters.clear();
  exits.clear();
  auto leave = [&](Impl::ColliderRec& volume, Impl::ColliderRec& other) {
    auto it = w.pairs.find({volume.serial, other.serial});
    // A forced pair stays even when the shapes part; it ends through simulateTriggerExit or when
    // one of its colliders is dropped.
    if (it == w.pairs.end() || it->second.forced) return;
    exits.push_back({Contact::Exit, it->first, it->second.volume, it->second.other});
    w.erasePair(it);
  };
  // Volumes that stopped being volumes: what was inside leaves.
  for (Impl::ColliderRec* rec : std::exchange(w.lostVolumes, {})) {
    rec->lost = false;
    if (rec->volume && rec->object) continue;  // a volume again, tested below
    // The inside list is emptied as it is read, so a record that becomes a volume again later
    // starts with nothing inside.
    for (Impl::ColliderRec* other : std::exchange(rec->inside, {})) leave(*rec, *other);
  }
  std::vector<Impl::ColliderRec*>& found = w.found;
  Impl::Retest& retest = w.retestScratch;
  // Overlaps change only when something moved, came or went (each of which counts as motion).
  const bool anyMotion = w.motion != w.motionAtLastTest;
  // Noted before the tests, so that motion caused by the callbacks further down still counts as
  // new at the next step.
  w.motionAtLastTest = w.motion;
  const std::size_t toTest = anyMotion ? w.volumes.size() : 0;
  for (std::size_t i = 0; i < toTest; ++i) {
    Impl::ColliderRec* rec = w.volumes[i];
    // For a volume that needs no test, the inside list and its pairs stand as they are.
    if (!w.needsTest(*rec, retest)) continue;
    w.overlapsOf(*rec, retest, found);
    for (Impl::ColliderRec* other : found) {
      // Whatever was inside already has its pair.
      if (std::find(rec->inside.begin(), rec->inside.end(), other) != rec->inside.end()) continue;
      const Impl::PairKey key{rec->serial, other->serial};
      Impl::Pair* added = w.addPair(key, rec, other);
      // The pair can exist although the collider was not inside, for instance after
      // simulateTriggerEnter. No second enter goes out, yet the collider still joins the inside
      // list below.
      if (!added) continue;
      Impl::Pair& pair = *added;
      pair.volume = Handle<Component>(rec->collider);
      pair.other = Handle<Component>(other->collider);
      pair.enteredAt = step;
      enters.push_back({Contact::Enter, key, pair.volume, pair.other});
    }
    for (Impl::ColliderRec* other : rec->inside)
      if (std::find(found.begin(), found.end(), other) == found.end()) leave(*rec, *other);
    // Copied rather than moved, since found is scratch room shared by the volumes and is read
    // again by the next one.
    rec->inside = found;
  }
  // Overlaps come in the broadphase's order; the moments go out in a fixed one.
  auto byKey = [](const Impl::Event& a, const Impl::Event& b) { return a.key < b.key; };
  std::sort(enters.begin(), enters.end(), byKey);
  std::sort(exits.begin(), exits.end(), byKey);
  std::vector<Impl::Event> stays = std::move(w.eventRoom[2]);
  stays.clear();
  // Asked for after the pairs are settled but before callbacks, and copied into events, because a
  // callback that erases a pair would leave the list with dead pointers.
  for (const auto& [key, pair] : w.staysToDeliver(step))
    stays.push_back({Contact::Stay, key, pair->volume, pair->other});
  // Leaves first, so that a volume starts afresh before anything new comes in.
  for (const auto& e : exits) deliver(e.volume, e.other, e.moment);
  // An earlier callback may have removed the pair, for example by disabling a collider, and the
  // exit for it has then gone out already. Exits get no such check, as their pairs are erased
  // before delivery.
  for (const auto& e : enters)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
  for (const auto& e : stays)
    if (w.pairs.count(e.key)) deliver(e.volume, e.other, e.moment);
  // Emptied, so that no handle outlives the step.
  for (auto* list : {&enters, &exits, &stays}) list->clear();
  // Clearing keeps the capacity, so handing the lists back saves the next step from allocating
  // afresh.
  w.eventRoom[0] = std::move(enters);
  w.eventRoom[1] = std::move(exits);
  w.eventRoom[2] = std::move(stays);
}

// Calls the listeners on the volume's side with the other collider, then those on the other side
// with the volume. Both lists are fixed before the first call, so a component added by a callback
// doesn't hear this moment.
void PhysicsWorld::deliver(const Handle<Component>& volumeHandle,
                           const Handle<Component>& otherHandle, Contact moment) {
  auto* volume = dynamic_cast<Collider*>(volumeHandle.get());
  auto* other = dynamic_cast<Collider*>(otherHandle.get());
  // A side that is gone, or isn't a collider, ends the delivery, as there would be nothing to pass
  // to the callbacks.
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
  // Checked again right before each call, because an earlier callback may have destroyed or
  // disabled the component or its object.
  auto listening = [](const Handle<Component>& h) {
    Component* c = h.get();
    return c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy() ? c : nullptr;
  };
  // The handle is asked again for each listener, since the plain pointer to the other collider is
  // good only while the handle still yields it.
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

// Prefers the first active solid collider and falls back to the first active trigger if there is
// no solid one.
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

// Enters the pair at once, whether or not the shapes overlap, and marks it forced. If the pair
// already exists it is only marked, no callback runs, and the result is still true.
bool PhysicsWorld::simulateTriggerEnter(GameObject& volumeObject, GameObject& otherObject) {
  Collider* volume = volumeOn(volumeObject);
  Collider* other = colliderOn(otherObject);
  if (!volume || !other || volume == other) {
    logError("Trigger enter of \"{}\" into \"{}\": {}", otherObject.name(), volumeObject.name(),
             !volume ? "no active trigger volume there" : "no active collider on the other");
    return false;
  }
  const Impl::PairKey key{volume->serial(), other->serial()};
  if (auto it = impl_->pairs.find(key); it != impl_->pairs.end()) {
    it->second.forced = true;
    return true;
  }
  // The key was just found to be free, so addPair can't return null here. Either record may be
  // null, and the pair then rests on its handles alone.
  Impl::Pair& pair = *impl_->addPair(key, impl_->findCollider(volume), impl_->findCollider(other));
  pair.forced = true;
  pair.volume = Handle<Component>(volume);
  pair.other = Handle<Component>(other);
  // This is the number of the latest step, so between steps the first stay comes with the next
  // one.
  pair.enteredAt = impl_->steps;
  // A callback may deactivate either side, which removes the pair: deliver from copies.
  const Handle<Component> v = pair.volume, o = pair.other;
  deliver(v, o, Contact::Enter);
  return true;
}

// Ends a pair at once, forced or not, and returns false when there was none to end.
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
  if (Impl::ColliderRec* rec = it->second.volumeRec) {
    // Should it still overlap, the next step enters it afresh.
    std::erase(rec->inside, it->second.otherRec);
    impl_->retest(*rec);
  }
  impl_->erasePair(it);
  // Sent after the pair is erased, so inContact already answers false inside the callback.
  deliver(v, o, Contact::Exit);
  return true;
}

// The order of the arguments matters: the volume comes first in the key, so swapping them asks
// about a different pair.
bool PhysicsWorld::inContact(const Collider& volume, const Collider& other) const {
  return impl_->pairs.count({volume.serial(), other.serial()}) > 0;
}

}  // namespace sp
