#pragma once

// Broadphase pairs split in two. Pairs of two solids go to the hashed pair cache the simulation
// walks every step (islands, narrow phase, clean-up). Pairs with a trigger volume side take part in
// none of that: they live on the volume's ghost object and in a small index per proxy here, so the
// step never visits them, and they go when a proxy goes or when the two bounds part.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace sp {

class VolumePairCache : public btHashedOverlappingPairCache {
 public:
  // Proxies in `volumeGroup` are volumes: every pair with one of them is a volume pair.
  explicit VolumePairCache(int volumeGroup) : volumeGroup_(volumeGroup) {}

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  // Drops the volume pairs of `proxy` whose broadphase bounds no longer meet. The broadphase finds
  // such a pair again as soon as either bound grows back into the other.
  void dropParted(btDbvtProxy* proxy, btDispatcher* dispatcher);

  bool isVolume(const btBroadphaseProxy* proxy) const {
    return isVolumeGroup(proxy->m_collisionFilterGroup);
  }
  bool isVolumeGroup(int group) const { return (group & volumeGroup_) != 0; }
  std::size_t volumePairCount() const;
  // The proxies `proxy` has a volume pair with, in no particular order.
  const std::vector<btBroadphaseProxy*>* volumePartners(btBroadphaseProxy* proxy) const;

 private:
  void unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner);

  int volumeGroup_;
  std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

// The dynamic-tree broadphase with trigger volumes kept out of its own trees: they sit in a tree
// of their own, so that a solid that moves (or a ray that passes through volumes) walks past solids
// alone, and the volume pairs are found here, from either side, whenever a proxy's tree bounds
// change. The pair cache hears when bounds part, so that volume pairs whose bounds parted go at
// once (the broadphase's own clean-up only sees solid pairs).
class VolumeAwareBroadphase : public btDbvtBroadphase {
 public:
  explicit VolumeAwareBroadphase(VolumePairCache& cache) : btDbvtBroadphase(&cache), cache_(cache) {
    // Bodies move mostly further than the margin of their tree bounds every frame (traffic a
    // tenth of a metre, riders about as much): the bounds of a moving proxy reach half its size
    // ahead in the way it moved, so that it is put back in the tree every few frames rather than
    // every one. Only which pairs the narrow phase looks at depends on it, not what it finds.
    setVelocityPrediction(kLookAhead);
  }
  VolumeAwareBroadphase(const VolumeAwareBroadphase&) = delete;
  VolumeAwareBroadphase& operator=(const VolumeAwareBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& low, const btVector3& high, int shapeType,
                                 void* user, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& low, const btVector3& high,
               btDispatcher* dispatcher) override;

  // The volume proxies, each with its tree bounds (the broadphase's own trees hold the solids).
  const btDbvt& volumes() const { return volumes_; }

 private:
  // Pairs `proxy` (its leaf bounds as they are now) with whatever meets them in `tree`.
  void pairWith(btDbvt& tree, btDbvtProxy* proxy);

  static constexpr btScalar kLookAhead = 0.5f;  // a share of the proxy's half size

  VolumePairCache& cache_;
  btDbvt volumes_;
  bool volumesToBalance_ = false;         // volumes came in since the tree was last balanced
  std::vector<const btDbvtNode*> stack_;  // for walking the trees, kept from walk to walk
};

}  // namespace sp
