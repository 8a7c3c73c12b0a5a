/*
 * Walks the object along the children of `path`: each update checks that `num` names a child, then
 * either steps toward that child or, within minDistance of it, picks the next. Steps follow the
 * object's own forward direction and turning is separate, so it can travel in curves and not
 * straight at the point. `check` gates the turning: a turn sets it and the delayed move1() clears
 * it.
 */
#include "combat/my_way_point.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {
namespace {

// Normalised interpolation along the shorter way between two rotations.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negative are the same rotation, so a negative dot product means the other
  // sign is the nearer one.
  if (glm::dot(from, to) < 0) to = -to;
  // A blend of two different unit quaternions is shorter than 1 (about 0.71 halfway when their dot
  // is 0), hence the normalising.
  return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void MyWayPoint::onStart() {
  const GameObject* route = path.get();
  const int count = route ? static_cast<int>(route->children().size()) : 0;
  // Five children give 4 in reverse and 0 otherwise, whatever `num` held before.
  num = reverse && count > 0 ? count - 1 : 0;
}

void MyWayPoint::onUpdate() {
  const GameObject* route = path.get();
  if (!route) {
    problems_.errorText(fmt::format("MyWayPoint on \"{}\": no path", gameObject().name()));
    return;
  }
  const auto& points = route->children();
  const int count = static_cast<int>(points.size());
  if (num < 0 || num >= count) {
    problems_.errorText(
        fmt::format("MyWayPoint on \"{}\": point {} is not among the {} points of \"{}\"",
                    gameObject().name(), num, count, route->name()));
    return;
  }
  problems_.clear();
  const glm::vec3 point = points[static_cast<std::size_t>(num)]->transform().position();
  const float distance = glm::distance(transform().position(), point);
  if (!go) return;
  if (distance > minDistance) {
    moveToward(point);
    return;
  }
  num = nextPoint(count);
}

void MyWayPoint::moveToward(const glm::vec3& point) {
  logInfo("insideMove ");
  invoke("move1", 0.2f);
  const float dt = engine().deltaTime();
  if (!check) {
    const glm::vec3 direction = point - transform().position();
    if (glm::length(direction) > 1e-6f) {
      const glm::quat aim = lookRotation(direction, transform().up());
      // At dt 0.02 and rotateSpeed 3 this covers 6% of the remaining turn; the clamp stops a long
      // frame from turning past the aim.
      const float fraction = std::clamp(dt * rotateSpeed, 0.0f, 1.0f);
      transform().setRotation(nlerp(transform().rotation(), aim, fraction));
    }
    check = true;
  }
  transform().translate(transform().forward() * (speed * dt));
}

// Needs a pointCount of at least 1, which onUpdate() has ensured by its check of `num`. With 5
// points, forward goes from 4 to 0 and reverse from 0 to 4.
int MyWayPoint::nextPoint(int pointCount) {
  if (rand) {
    int range = static_cast<int>(waypoints.size());
    if (range == 0 || range > pointCount) {
      logError(
          "MyWayPoint on \"{}\": {} waypoints for a path of {} points; choosing among the "
          "path's points",
          gameObject().name(), range, pointCount);
      range = pointCount;
    }
    return engine().randomRange(0, range);
  }
  if (reverse) return num == 0 ? pointCount - 1 : num - 1;
  return num + 1 == pointCount ? 0 : num + 1;
}

void MyWayPoint::move1() {
  check = false;
}

void MyWayPoint::describe(TypeBuilder<MyWayPoint>& t) {
  t.field("path", &MyWayPoint::path);
  t.field("waypoints", &MyWayPoint::waypoints);
  t.field("num", &MyWayPoint::num);
  t.field("check", &MyWayPoint::check);
  t.field("minDistance", &MyWayPoint::minDistance);
  t.field("speed", &MyWayPoint::speed);
  t.field("rotateSpeed", &MyWayPoint::rotateSpeed);
  t.field("rand", &MyWayPoint::rand);
  t.field("go", &MyWayPoint::go);
  t.field("reverse", &MyWayPoint::reverse);
  t.op("move1", &MyWayPoint::move1);
  t.schedules({"move1"});
}

namespace {
const AutoRegister<MyWayPoint> reg("MyWayPoint");
}  // namespace

}  // namespace sp
