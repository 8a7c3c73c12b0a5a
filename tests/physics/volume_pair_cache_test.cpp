/*
 * Exercises the pair cache and its broadphase directly, without a collision world. Boxes are
 * volumes or solids, and a random sequence moves, resizes, removes and returns them. After each
 * step three records of the same overlaps are compared: the ghost object's own list, the cache's
 * index of partners and the bounds in the tree. Pairs of solids stay in the ordinary pair array,
 * which must hold no volume.
 */
#include "platform/physics/volume_pair_cache.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace sp::test {
namespace {

constexpr int kSolid = btBroadphaseProxy::DefaultFilter;
constexpr int kVolume = btBroadphaseProxy::SensorTrigger;

// Volumes and solids as boxes straight in the broadphase, the way the physics world keeps them.
class VolumePairCacheTest : public ::testing::Test {
 protected:
  // The broadphase keeps a raw pointer to the object, which stays valid when the vector of boxes
  // grows, as the object has its own allocation. A null proxy means the box is currently not in
  // the broadphase.
  struct Box {
    std::unique_ptr<btCollisionObject> object;
    btDbvtProxy* proxy = nullptr;
    bool volume = false;
  };

  VolumePairCacheTest() {
    // Bullet fills the ghosts' overlap lists through this callback; without it they would stay
    // empty.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghosts);
  }
  // Runs before the members are destroyed, so the proxies leave while the broadphase, cache and
  // dispatcher still exist.
  ~VolumePairCacheTest() override {
    for (Box& b : boxes) destroy(b);
  }

  // The returned reference holds until the next add(), which may move the vector's elements.
  Box& add(bool volume, btVector3 center, btVector3 half) {
    Box& b = boxes.emplace_back();
    b.volume = volume;
    if (volume)
      b.object = std::make_unique<btPairCachingGhostObject>();
    else
      b.object = std::make_unique<btCollisionObject>();
    attach(b, center, half);
    return b;
  }
  void attach(Box& b, btVector3 center, btVector3 half) {
    // Both sides' masks must accept the other. A volume accepts solids alone, so two volumes never
    // pair, while a solid accepts both kinds.
    b.proxy = static_cast<btDbvtProxy*>(broadphase.createProxy(
        center - half, center + half, BOX_SHAPE_PROXYTYPE, b.object.get(),
        b.volume ? kVolume : kSolid, b.volume ? kSolid : kSolid | kVolume, &dispatcher));
    b.object->setBroadphaseHandle(b.proxy);
  }
  void move(Box& b, btVector3 center, btVector3 half) {
    broadphase.setAabb(b.proxy, center - half, center + half, &dispatcher);
  }
  void destroy(Box& b) {
    if (!b.proxy) return;
    broadphase.destroyProxy(b.proxy, &dispatcher);
    b.object->setBroadphaseHandle(nullptr);
    b.proxy = nullptr;
  }

  // The cast is valid for volumes only, since add() gives solids a plain collision object.
  static std::set<const btCollisionObject*> ghostList(const Box& volume) {
    auto* ghost = static_cast<btPairCachingGhostObject*>(volume.object.get());
    std::set<const btCollisionObject*> out;
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i)
      out.insert(ghost->getOverlappingObject(i));
    return out;
  }
  // A volume without partners may have no entry at all, which reads as an empty set.
  std::set<const btCollisionObject*> indexed(const Box& volume) const {
    std::set<const btCollisionObject*> out;
    if (const auto* partners = cache.volumePartners(volume.proxy))
      for (const btBroadphaseProxy* p : *partners)
        out.insert(static_cast<const btCollisionObject*>(p->m_clientObject));
    return out;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btGhostPairCallback ghosts;
  VolumePairCache cache{kVolume};
  VolumeAwareBroadphase broadphase{cache};
  std::vector<Box> boxes;
};

// Random walks, jumps, removals and returns. Whenever two tree bounds meet, the volume's ghost
// lists the solid; the index agrees with the ghost; no pair has a volume side in the solid cache;
// and once everything is far apart, no volume pair is left.
TEST_F(VolumePairCacheTest, VolumePairsFollowTheTreeBoundsThroughMovesAndRemovals) {
  // A fixed seed repeats the same walk on every run, so a failing step can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-10, 10), nudge(-0.3f, 0.3f), size(0.2f, 3);
  std::uniform_int_distribution<int> action(0, 9);
  struct Shape {
    btVector3 center, half;
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < 24; ++i) {
    const Shape s{{place(random), 0, place(random)}, {size(random), 1, size(random)}};
    shapes.push_back(s);
    // Every third box is a volume, 8 of the 24. boxes and shapes share their indices from here on.
    add(i % 3 == 0, s.center, s.half);
  }
  for (int step = 0; step < 300; ++step) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      Box& b = boxes[i];
      Shape& s = shapes[i];
      const int what = action(random);
      if (!b.proxy) {
        // A removed box returns with a chance of one in ten per step, at the place and size it had
        // when it left.
        if (what == 0) attach(b, s.center, s.half);
        continue;
      }
      if (what <= 4) {
        s.center += btVector3(nudge(random), 0, nudge(random));
      } else if (what == 5) {
        s.center = {place(random), 0, place(random)};
      } else if (what == 6) {
        s.half = {size(random), 1, size(random)};
      } else if (what == 7 && step % 10 == 0) {
        // Removal needs a 7 on every tenth step, which keeps most boxes in play.
        destroy(b);
        continue;
      } else {
        continue;  // stands still
      }
      move(b, s.center, s.half);
    }
    broadphase.calculateOverlappingPairs(&dispatcher);

    std::set<const btCollisionObject*> live;
    for (const Box& b : boxes)
      if (b.proxy) live.insert(b.object.get());
    for (const Box& v : boxes) {
      if (!v.volume || !v.proxy) continue;
      const auto listed = ghostList(v);
      ASSERT_EQ(listed, indexed(v)) << "step " << step;
      // A box that was removed must have vanished from the lists, or they would point at something
      // no longer in the broadphase.
      for (const btCollisionObject* o : listed) ASSERT_TRUE(live.count(o)) << "step " << step;
      for (const Box& s : boxes) {
        // Uses the bounds stored in the tree, which may be wider than the box. The check goes one
        // way: a listed solid whose bounds no longer meet is not reported here.
        if (!s.volume && s.proxy && Intersect(v.proxy->leaf->volume, s.proxy->leaf->volume)) {
          ASSERT_TRUE(listed.count(s.object.get())) << "step " << step;
        }
      }
    }
    const btBroadphasePairArray& solidPairs = cache.getOverlappingPairArray();
    for (int i = 0; i < solidPairs.size(); ++i)
      ASSERT_FALSE(cache.isVolume(solidPairs[i].m_pProxy0) ||
                   cache.isVolume(solidPairs[i].m_pProxy1));
  }
  EXPECT_GT(cache.getNumOverlappingPairs(), 0);  // solids still pair with each other

  // Puts the boxes 100 apart with a reach of 1. No pair calculation follows, so the moves alone
  // must end the volume pairs.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].proxy) move(boxes[i], {static_cast<float>(i + 1) * 100, 0, 0}, {1, 1, 1});
  EXPECT_EQ(cache.volumePairCount(), 0u);
  for (const Box& v : boxes) {
    if (v.volume && v.proxy) {
      EXPECT_TRUE(ghostList(v).empty());
    }
  }
}

}  // namespace
}  // namespace sp::test
