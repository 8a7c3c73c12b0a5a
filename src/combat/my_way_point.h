#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;

// Drives its object around a closed route: forward along its own facing, steering smoothly toward
// the current point, then on to the next point in order, in reverse or at random.
class MyWayPoint : public Component {
 public:
  Handle<GameObject> path;                    // the route; its children, in order, are the points
  std::vector<Handle<GameObject>> waypoints;  // only its length counts: the random choice's range
  int num = 0;
  bool check = false;
  float minDistance = 0;
  float speed = 0;
  float rotateSpeed = 3;
  bool rand = false;
  bool go = true;
  bool reverse = false;

  void move1();

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<MyWayPoint>& t);

 private:
  void moveToward(const glm::vec3& point);
  int nextPoint(int pointCount);

  ProblemLog problems_;  // cleared once the route is sound again
};

}  // namespace sp
