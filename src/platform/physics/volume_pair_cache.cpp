#include "platform/physics/volume_pair_cache.h"

#include <algorithm>
#include <utility>

namespace sp {

btBroadphasePair* VolumePairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  if (!isVolume(a) && !isVolume(b)) return btHashedOverlappingPairCache::addOverlappingPair(a, b);
  // The hashed cache applies the group and mask filter itself; volume pairs bypass it, so the
  // filter has to be asked here.
  if (!needsBroadphaseCollision(a, b)) return nullptr;
  std::vector<btBroadphaseProxy*>& ofA = partners_[a];
  // The same pair may be reported again while it lasts. A second entry would survive one removal
  // and upset the pair count.
  if (std::find(ofA.begin(), ofA.end(), b) != ofA.end()) return nullptr;
  ofA.push_back(b);
  partners_[b].push_back(a);
  if (m_ghostPairCallback) m_ghostPairCallback->addOverlappingPair(a, b);
  // Volume pairs have no broadphase pair record; the broadphase does not use the result.
  return nullptr;
}

void* VolumePairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                             btDispatcher* dispatcher) {
  if (!isVolume(a) && !isVolume(b))
    return btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  auto it = partners_.find(a);
  if (it == partners_.end()) return nullptr;
  std::vector<btBroadphaseProxy*>& ofA = it->second;
  auto at = std::find(ofA.begin(), ofA.end(), b);
  if (at == ofA.end()) return nullptr;
  *at = ofA.back();
  ofA.pop_back();
  // The other end must go too, or b's list would keep a pointer to a after that proxy is
  // destroyed.
  unlink(b, a);
  if (m_ghostPairCallback) m_ghostPairCallback->removeOverlappingPair(a, b, dispatcher);
  return nullptr;
}

void VolumePairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                            btDispatcher* dispatcher) {
  if (auto it = partners_.find(proxy); it != partners_.end()) {
    // The list is moved out before its entry is erased, so the loop walks a local copy while
    // unlink and the callback run.
    const std::vector<btBroadphaseProxy*> partners = std::move(it->second);
    partners_.erase(it);
    for (btBroadphaseProxy* partner : partners) {
      unlink(partner, proxy);
      if (m_ghostPairCallback)
        m_ghostPairCallback->removeOverlappingPair(proxy, partner, dispatcher);
    }
  }
  // A volume has no solid pairs: no need to look for any.
  if (!isVolume(proxy))
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

void VolumePairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Volume pairs never get a collision algorithm, so only solid pairs have anything to clean.
  if (!isVolume(proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

// Call this after the proxy's leaf holds its new bounds, since those are what gets compared. The
// casts need proxies made by the dynamic-tree broadphase.
void VolumePairCache::dropParted(btDbvtProxy* proxy, btDispatcher* dispatcher) {
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return;
  std::vector<btBroadphaseProxy*>& partners = it->second;
  for (std::size_t i = 0; i < partners.size();) {
    auto* partner = static_cast<btDbvtProxy*>(partners[i]);
    if (Intersect(proxy->leaf->volume, partner->leaf->volume)) {
      ++i;
      continue;
    }
    // The last partner fills the gap and i stays put so that it is tested next: with A parted, [A,
    // B, C] becomes [C, B] and C comes up at index 0.
    partners[i] = partners.back();
    partners.pop_back();
    unlink(partner, proxy);
    if (m_ghostPairCallback) m_ghostPairCallback->removeOverlappingPair(proxy, partner, dispatcher);
  }
}

// A volume paired with two solids gives lists of 2, 1 and 1 entries: 4 ends, so 2 pairs.
std::size_t VolumePairCache::volumePairCount() const {
  std::size_t ends = 0;
  for (const auto& [proxy, partners] : partners_) ends += partners.size();
  return ends / 2;  // each pair is listed at both its ends
}

// Null when the proxy has no entry; the list can also be empty, because an entry stays after its
// last pair parts. Adding or removing pairs changes the list behind the pointer.
const std::vector<btBroadphaseProxy*>* VolumePairCache::volumePartners(
    btBroadphaseProxy* proxy) const {
  auto it = partners_.find(proxy);
  return it == partners_.end() ? nullptr : &it->second;
}

void VolumePairCache::unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
  auto it = partners_.find(from);
  if (it == partners_.end()) return;
  std::vector<btBroadphaseProxy*>& list = it->second;
  if (auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
    *at = list.back();
    list.pop_back();
  }
}

namespace {

// Tree bounds grow by this much when a volume moves out of them, as the broadphase's own do.
constexpr btScalar kVolumeMargin = 0.05f;
// A volume that moved out of its tree bounds gets room for this many more moves like its last one
// ahead of it (a sensing volume carried by a car leaves bounds a few centimetres wide every frame).
// Only volume pairs depend on the tree bounds, and the trigger pass tests every pair's shapes.
constexpr btScalar kVolumeLookAhead = 8.0f;
// A longer move is a jump, and says nothing about the next one.
constexpr btScalar kMaxLookAhead = 1.0f;

// Room ahead of bounds that moved by `shift`, capped per axis.
btVector3 lookAhead(const btVector3& shift) {
  btVector3 ahead = shift * kVolumeLookAhead;
  for (int i = 0; i < 3; ++i) ahead[i] = btClamped(ahead[i], -kMaxLookAhead, kMaxLookAhead);
  return ahead;
}
// Balancing splits the volumes down to groups this small (pairing them up is quadratic).
constexpr int kSplitDownTo = 8;

}  // namespace

void VolumeAwareBroadphase::pairWith(btDbvt& tree, btDbvtProxy* proxy) {
  if (!tree.m_root) return;
  // Volumes come in bursts, as a scene loads: the tree is balanced again once they are in.
  if (&tree == &volumes_ && volumesToBalance_) {
    volumes_.optimizeTopDown(kSplitDownTo);
    volumesToBalance_ = false;
  }
  const btDbvtVolume bounds = proxy->leaf->volume;
  // Most of what a moving proxy meets it met before: those are told apart from its own list,
  // without a look-up per meeting.
  const std::vector<btBroadphaseProxy*>* known = cache_.volumePartners(proxy);
  stack_.clear();
  stack_.push_back(tree.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (!Intersect(node->volume, bounds)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
      continue;
    }
    // The lower id first, as the broadphase's own pairs are.
    auto* other = static_cast<btBroadphaseProxy*>(node->data);
    if (known && std::find(known->begin(), known->end(), other) != known->end()) continue;
    if (other->m_uniqueId < proxy->m_uniqueId)
      cache_.addOverlappingPair(other, proxy);
    else
      cache_.addOverlappingPair(proxy, other);
    if (!known) known = cache_.volumePartners(proxy);
  }
}

btBroadphaseProxy* VolumeAwareBroadphase::createProxy(const btVector3& low, const btVector3& high,
                                                      int shapeType, void* user, int group,
                                                      int mask, btDispatcher* dispatcher) {
  if (cache_.isVolumeGroup(group)) {
    auto* proxy = new btDbvtProxy(low, high, user, group, mask);
    proxy->m_uniqueId = ++m_gid;  // ids as if it were one of the broadphase's own
    proxy->stage = STAGECOUNT;
    proxy->leaf = volumes_.insert(btDbvtVolume::FromMM(low, high), proxy);
    volumesToBalance_ = true;
    pairWith(m_sets[1], proxy);
    pairWith(m_sets[0], proxy);
    return proxy;
  }
  btBroadphaseProxy* proxy =
      btDbvtBroadphase::createProxy(low, high, shapeType, user, group, mask, dispatcher);
  pairWith(volumes_, static_cast<btDbvtProxy*>(proxy));
  return proxy;
}

void VolumeAwareBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (cache_.isVolume(proxy)) {
    auto* dbvtProxy = static_cast<btDbvtProxy*>(proxy);
    volumes_.remove(dbvtProxy->leaf);
    cache_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    m_needcleanup = true;  // as when the broadphase lets go of a proxy of its own
    delete dbvtProxy;
    return;
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void VolumeAwareBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& low,
                                    const btVector3& high, btDispatcher* dispatcher) {
  auto* dbvtProxy = static_cast<btDbvtProxy*>(proxy);
  if (cache_.isVolume(proxy)) {
    const btVector3 shift = low - proxy->m_aabbMin;
    proxy->m_aabbMin = low;
    proxy->m_aabbMax = high;
    btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    if (dbvtProxy->leaf->volume.Contain(bounds)) return;
    bounds.Expand(btVector3(kVolumeMargin, kVolumeMargin, kVolumeMargin));
    bounds.SignedExpand(lookAhead(shift));
    volumes_.update(dbvtProxy->leaf, bounds);
    cache_.dropParted(dbvtProxy, dispatcher);
    pairWith(m_sets[1], dbvtProxy);
    pairWith(m_sets[0], dbvtProxy);
    return;
  }
  const btVector3 lowBefore = dbvtProxy->leaf->volume.Mins();
  const btVector3 highBefore = dbvtProxy->leaf->volume.Maxs();
  btDbvtBroadphase::setAabb(proxy, low, high, dispatcher);
  // Pairs can part, and come, only where a tree bound changed.
  const btDbvtVolume& now = dbvtProxy->leaf->volume;
  if (now.Mins() == lowBefore && now.Maxs() == highBefore) return;
  cache_.dropParted(dbvtProxy, dispatcher);
  pairWith(volumes_, dbvtProxy);
}

}  // namespace sp
