#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/physics/nearest_ray.h"
#include "platform/physics/volume_pair_cache.h"

namespace sp::test {
namespace {

constexpr int kVolumeGroup = 64;

// A crowd of boxes and spheres, some overlapping, some moved after they were added (so that both
// of the broadphase's trees hold objects). With volumes, every third object is one, and some of
// the crowd goes and comes back moved, after the first collision pass.
class Crowd {
 public:
  explicit Crowd(unsigned seed, bool withVolumes = false)
      : world_(&dispatcher_, &broadphase_, &config_) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-20, 20), size(0.2f, 3);
    for (int i = 0; i < 300; ++i) {
      std::unique_ptr<btCollisionShape> shape;
      if (i % 3 == 0)
        shape = std::make_unique<btSphereShape>(size(random));
      else
        shape = std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      btTransform pose;
      pose.setIdentity();
      pose.setOrigin({place(random), place(random) / 4, place(random)});
      pose.setRotation(btQuaternion(btVector3(0, 1, 0), place(random)));
      object->setWorldTransform(pose);
      if (withVolumes && i % 3 == 1)
        world_.addCollisionObject(object.get(), kVolumeGroup, ~kVolumeGroup);
      else
        world_.addCollisionObject(object.get());
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(object));
    }
    for (std::size_t i = 0; i < objects_.size(); i += 4) {
      objects_[i]->getWorldTransform().getOrigin() += btVector3(0.5f, 0, 0);
      world_.updateSingleAabb(objects_[i].get());
    }
    world_.performDiscreteCollisionDetection();
    if (!withVolumes) return;
    for (std::size_t i = 0; i < objects_.size(); i += 5) {
      btCollisionObject& object = *objects_[i];
      const int group = object.getBroadphaseHandle()->m_collisionFilterGroup;
      const int mask = object.getBroadphaseHandle()->m_collisionFilterMask;
      world_.removeCollisionObject(&object);
      if (i % 2 == 0) continue;  // gone for good
      object.getWorldTransform().getOrigin() += btVector3(0, 0, place(random));
      world_.addCollisionObject(&object, group, mask);
    }
    for (std::size_t i = 1; i < objects_.size(); i += 7) {
      if (!objects_[i]->getBroadphaseHandle()) continue;
      objects_[i]->getWorldTransform().getOrigin() += btVector3(place(random) / 4, 0, 0);
      world_.updateSingleAabb(objects_[i].get());
    }
    world_.performDiscreteCollisionDetection();
  }

  btCollisionWorld& world() { return world_; }
  const VolumeAwareBroadphase& broadphase() const { return broadphase_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  VolumePairCache pairs_{kVolumeGroup};
  VolumeAwareBroadphase broadphase_{pairs_};
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// Rays from everywhere, inside and outside the crowd, short and long: the nearest-first walk
// finds the same nearest hit as the world's own ray test. With `solidsOnly` the world's test
// refuses volumes (the broadphase's own trees hold solids alone). Returns the rays that hit.
int expectSameNearestHits(Crowd& crowd, unsigned seed, bool solidsOnly) {
  std::mt19937 random(seed * 7919u);
  std::uniform_real_distribution<float> place(-30, 30), length(0.5f, 80);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const btVector3 from(place(random), place(random) / 4, place(random));
    btVector3 direction(place(random), place(random) / 8, place(random));
    if (direction.length2() < 1e-6f) continue;
    const btVector3 to = from + direction.normalized() * length(random);
    btCollisionWorld::ClosestRayResultCallback theirs(from, to), ours(from, to);
    if (solidsOnly) theirs.m_collisionFilterMask = ~kVolumeGroup;
    crowd.world().rayTest(from, to, theirs);
    castNearestRay(crowd.broadphase(), from, to, ours);
    EXPECT_EQ(ours.hasHit(), theirs.hasHit()) << "seed " << seed << " ray " << i;
    if (!theirs.hasHit() || !ours.hasHit()) continue;
    ++hits;
    EXPECT_EQ(ours.m_collisionObject, theirs.m_collisionObject) << "seed " << seed << " ray " << i;
    EXPECT_NEAR(ours.m_closestHitFraction, theirs.m_closestHitFraction, 1e-6f);
  }
  return hits;
}

TEST(NearestRayTest, FindsTheSameNearestHitAsTheWorldsRayTest) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Crowd crowd(seed);
    EXPECT_GT(expectSameNearestHits(crowd, seed, false), 200) << "the rays should meet the crowd";
  }
}

// With volumes in the crowd and some of it moved, removed and put back.
TEST(NearestRayTest, ARayAmongVolumesFindsWhatARayThroughThemFinds) {
  for (unsigned seed : {4u, 5u, 6u}) {
    Crowd crowd(seed, true);
    EXPECT_GT(expectSameNearestHits(crowd, seed, true), 150) << "the rays should meet the crowd";
  }
}

// Rays that start inside shapes (at their centres, and near their surfaces on either side) pass
// through them, as in the world's own ray test: boxes, spheres, capsules along each axis, and
// bodies made of one or two turned and shifted parts, far from the world's origin too.
TEST(NearestRayTest, RaysStartingInsideShapesMeetWhatTheWorldsRayTestMeets) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.3f, 2);
  auto convex = [&](int kind) -> btCollisionShape* {
    switch (kind) {
      case 0:
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size(random), size(random), 1)));
        break;
      case 1:
        shapes.push_back(std::make_unique<btSphereShape>(size(random)));
        break;
      case 2:
        shapes.push_back(std::make_unique<btCapsuleShapeX>(size(random) / 2, size(random)));
        break;
      case 3:
        shapes.push_back(std::make_unique<btCapsuleShape>(size(random) / 2, size(random)));
        break;
      default:
        shapes.push_back(std::make_unique<btCapsuleShapeZ>(size(random) / 2, size(random)));
        break;
    }
    return shapes.back().get();
  };
  auto turned = [&](const btVector3& at) {
    btTransform pose(
        btQuaternion(btVector3(unit(random), unit(random), 1).normalized(), unit(random) * 3), at);
    return pose;
  };
  std::vector<btVector3> centres;
  for (const btVector3 base : {btVector3(0, 0, 0), btVector3(300, 20, -510)}) {
    for (int i = 0; i < 60; ++i) {
      const btVector3 at = base + btVector3(unit(random) * 8, unit(random) * 2, unit(random) * 8);
      btCollisionShape* shape = nullptr;
      if (i % 3 == 2) {
        auto compound = std::make_unique<btCompoundShape>();
        for (int part = 0; part < 1 + i % 2; ++part)
          compound->addChildShape(turned(btVector3(unit(random), unit(random), 0)),
                                  convex(i + part));
        shape = compound.get();
        shapes.push_back(std::move(compound));
      } else {
        shape = convex(i % 5);
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape);
      object->setWorldTransform(turned(at));
      world.addCollisionObject(object.get());
      centres.push_back(at);
      objects.push_back(std::move(object));
    }
  }
  int hits = 0, fromInside = 0;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    for (int j = 0; j < 12; ++j) {
      const btVector3 direction = btVector3(unit(random), unit(random) / 2, unit(random));
      if (direction.length2() < 1e-4f) continue;
      // From the centre, then ever farther out along another direction.
      const btVector3 from =
          centres[i] + btVector3(unit(random), unit(random), unit(random)) * (j * 0.15f);
      const btVector3 to = from + direction.normalized() * 20;
      btCollisionWorld::ClosestRayResultCallback theirs(from, to), ours(from, to);
      world.rayTest(from, to, theirs);
      castNearestRay(broadphase, from, to, ours);
      ASSERT_EQ(ours.hasHit(), theirs.hasHit()) << "object " << i << " ray " << j;
      fromInside += j == 0;
      if (!theirs.hasHit()) continue;
      ++hits;
      EXPECT_EQ(ours.m_collisionObject, theirs.m_collisionObject) << "object " << i << " ray " << j;
      EXPECT_EQ(ours.m_closestHitFraction, theirs.m_closestHitFraction);
      if (j == 0 && i % 60 % 3 != 2) {
        EXPECT_NE(theirs.m_collisionObject, objects[i].get()) << "a ray from a centre passes out";
      }
    }
  }
  EXPECT_GT(hits, 300) << "the rays should meet the crowd";
  EXPECT_GT(fromInside, 100);
}

}  // namespace
}  // namespace sp::test
