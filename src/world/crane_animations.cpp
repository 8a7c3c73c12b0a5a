/*
 * Turns the joints of the selected machine by the slider inputs and pins each one inside its angle
 * range. A static table describes the joints through pointers to members, so one method, hold,
 * serves them all, and describe and its validation walk the same table. Values run from turnMove,
 * which copies the sliders into the inputs, to onUpdate, which picks the rows of the active
 * machine, and on to hold, which turns, reads back, clamps and writes the angles. held_ stores the
 * last result of each joint by its position in the table.
 */
#include "world/crane_animations.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registration.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {

// One joint of one machine: which object turns about which of its own axes, by which factor
// and input, within which range, and where its other two angles are held.
struct CraneAnimations::Joint {
  enum class Axis { X, Y, Z };
  int machine;
  const char* field;
  Handle<GameObject> CraneAnimations::*object;
  float CraneAnimations::*factor;
  float CraneAnimations::*input;
  Axis axis;
  float low, high;
  glm::vec3 fixedAngles;  // the angle on `axis` is replaced by the clamped one
};

namespace {

using Axis = CraneAnimations::Joint::Axis;

glm::vec3 unitAxis(Axis axis) {
  switch (axis) {
    case Axis::X:
      return {1, 0, 0};
    case Axis::Y:
      return {0, 1, 0};
    case Axis::Z:
      break;
  }
  return {0, 0, 1};
}

// Matches the component order of glm::vec3, so the result can index a set of angles directly.
int indexOf(Axis axis) {
  return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2;
}

// How far apart two angles are around the circle.
float circleDistance(float a, float b) {
  // The remainder lies in 0 to 360; above 180 the other way round is shorter. 350 and 2 differ by
  // 348, which gives 12, and 270 and -90 give 0.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// std::fmod keeps the sign of its first argument, so a negative remainder is lifted by a full
// turn: -90 becomes 270.
float wrap(float degrees) {
  const float w = std::fmod(degrees, 360.0f);
  return w < 0 ? w + 360.0f : w;
}

// The joint's local angle about `axis`. Every rotation has two sets of Euler angles, and the one
// read back folds X past 90 degrees into a turned-over Y and Z; take the set whose other two
// angles lie nearer the ones the joint is held at.
float angleAbout(const glm::quat& local, Axis axis, const glm::vec3& fixed) {
  // Example for a joint held at {0, 0, 0} and turned to 100 about X: it may read back as {80, 180,
  // 180}. The other set is then {100, 0, 0}, which is 0 away from the hold against 360, so the
  // result is 100 and not 80.
  const glm::vec3 read = eulerFromQuat(local);
  const glm::vec3 other{wrap(180.0f - read.x), wrap(read.y + 180.0f), wrap(read.z + 180.0f)};
  const int own = indexOf(axis);
  auto offHold = [&](const glm::vec3& angles) {
    float off = 0;
    // The joint's own axis is left out because it is the one meant to move; counting it would
    // favour the wrong set after a large turn.
    for (int i = 0; i < 3; ++i)
      if (i != own) off += circleDistance(angles[i], fixed[i]);
    return off;
  };
  return (offHold(other) < offHold(read) ? other : read)[own];
}

// An angle outside [low, high] goes to the bound nearer to it around the circle.
float clampAngle(float degrees, float low, float high) {
  if (degrees >= low && degrees <= high) return degrees;
  // With the range 2 to 100, 350 is 12 from the low bound and 110 from the high one, so it becomes
  // 2. A tie goes to the low bound.
  return circleDistance(degrees, low) <= circleDistance(degrees, high) ? low : high;
}

}  // namespace

std::span<const CraneAnimations::Joint> CraneAnimations::joints() {
  using C = CraneAnimations;
  // The first value of a row is compared with GameConstants::activeCharacter. The field name
  // serves registration, validation and error reports alike, so it has to name the member that the
  // row points to.
  static const Joint table[] = {
      {1,
       "cutterMainBody",
       &C::cutterMainBody,
       &C::bodyTurnFactor,
       &C::bodyRotationVal,
       Axis::Z,
       2,
       100,
       {}},
      {1,
       "cutterHand",
       &C::cutterHand,
       &C::handTurnFactor,
       &C::handRotationVal,
       Axis::X,
       50,
       120,
       {}},
      {1,
       "cutterTool",
       &C::cutterTool,
       &C::toolTurnFactor,
       &C::toolRotationVal,
       Axis::X,
       60,
       160,
       {}},
      {2,
       "hammerMainBody",
       &C::hammerMainBody,
       &C::bodyTurnFactor,
       &C::bodyRotationVal,
       Axis::Z,
       2,
       100,
       {}},
      {2,
       "hammerHand",
       &C::hammerHand,
       &C::handTurnFactor,
       &C::handRotationVal,
       Axis::Y,
       5,
       45,
       {}},
      {2,
       "hammerTool",
       &C::hammerTool,
       &C::toolTurnFactor,
       &C::toolRotationVal,
       Axis::Y,
       2,
       45,
       {}},
      {3,
       "excavatorMainBody",
       &C::excavatorMainBody,
       &C::bodyTurnFactor,
       &C::bodyRotationVal,
       Axis::Z,
       2,
       130,
       {}},
      {3,
       "excavatorHand",
       &C::excavatorHand,
       &C::handTurnFactor,
       &C::handRotationVal,
       Axis::X,
       2,
       65,
       {}},
      {3,
       "excavatorTool",
       &C::excavatorTool,
       &C::toolTurnFactor,
       &C::toolRotationVal,
       Axis::X,
       2,
       60,
       {}},
      {3,
       "excavatorScoop",
       &C::excavatorScoop,
       &C::scoopTurnFactor,
       &C::scoopRotationVal,
       Axis::X,
       2,
       90,
       {}},
      {4,
       "truckBasket",
       &C::truckBasket,
       &C::basketTurnFactor,
       &C::basketRotationVal,
       Axis::Z,
       50,
       100,
       {0, -90, 0}},
  };
  return table;
}

void CraneAnimations::onUpdate() {
  // Once this flag is set the joints are neither turned nor clamped. Otherwise only rows of the
  // active machine are held, and a number without rows moves nothing.
  if (GameConstants::entryCheck) return;
  for (const Joint& joint : joints())
    if (joint.machine == GameConstants::activeCharacter) hold(joint);
}

// The inputs keep their values until the next call, so a slider left away from 0 goes on turning
// its joint every frame.
void CraneAnimations::turnMove() {
  auto valueOf = [](const Handle<Slider>& slider) {
    const Slider* live = slider.get();
    return live ? live->value() : 0.0f;
  };
  bodyRotationVal = valueOf(bodySlider);
  handRotationVal = valueOf(handSlider);
  toolRotationVal = valueOf(toolSlider);
  scoopRotationVal = valueOf(scoopSlider);
  basketRotationVal = valueOf(basketSlider);
}

void CraneAnimations::hold(const Joint& joint) {
  GameObject* object = (this->*joint.object).get();
  if (!object) {
    report_.error(*this, joint.field, "is not set in the scene");
    return;
  }
  Transform& t = object->transform();
  // ->* binds tighter than *, so this is factor times input, added on each frame: a factor of 5
  // and a slider at 0.5 give 2.5 degrees.
  const float turn = this->*joint.factor * this->*joint.input;
  // Sized on the first hold, with every entry marked unknown so that each joint is worked out once
  // before anything is reused.
  if (held_.size() != joints().size()) held_.assign(joints().size(), HeldJoint{});
  // The index is the joint's distance from the start of the table, so `joint` must refer to an
  // element of joints() itself and not to a copy.
  HeldJoint& held = held_[static_cast<std::size_t>(&joint - joints().data())];
  const glm::quat before = t.localRotation();
  // Same start and same turn give the stored result. A joint pushed against its bound starts and
  // ends at the same rotation, so nothing is written; if something else put it back to the old
  // start, the stored angles are applied again.
  if (held.known && held.before == before && held.turn == turn) {
    // A joint at rest is held where it already is, frame after frame.
    if (held.after != before) t.setLocalEulerAngles(held.angles);
    return;
  }
  // The turn comes first and the clamp second, so an overshoot never outlasts this call: a body at
  // 99 turned by 2.5 reaches 101.5 and is written back as 100.
  t.rotate(unitAxis(joint.axis), turn, true);
  // Starting from the fixed angles resets the other two axes on each new hold, so drift about them
  // cannot build up.
  glm::vec3 angles = joint.fixedAngles;
  angles[indexOf(joint.axis)] = clampAngle(
      angleAbout(t.localRotation(), joint.axis, joint.fixedAngles), joint.low, joint.high);
  t.setLocalEulerAngles(angles);
  // `after` is read back from the transform rather than computed, so the comparison on the next
  // frame is against the rotation actually stored there.
  held = {true, before, turn, angles, t.localRotation()};
}

void CraneAnimations::playDrill(bool val) {
  if (GameObject* driller = drill.get()) {
    if (auto* animator = driller->getComponent<Animator>())
      animator->setBool("isTrue", val);
    else
      report_.error(*this, "drill", "has no animator");
  } else {
    report_.error(*this, "drill", "is not set in the scene");
  }
  // Set even when the drill or its animator is missing, so code that reads the flag follows the
  // request and not the animation.
  GameConstants::drillerCheck = val;
}

void CraneAnimations::playCytter(bool) {}

void CraneAnimations::describe(TypeBuilder<CraneAnimations>& t) {
  // Registering from the table keeps the field names the same as those in the error reports; a new
  // row is registered, validated and held without further code here.
  for (const Joint& joint : joints()) t.field(joint.field, joint.object);
  t.field("drill", &CraneAnimations::drill);
  t.field("bodyTurnFactor", &CraneAnimations::bodyTurnFactor);
  t.field("handTurnFactor", &CraneAnimations::handTurnFactor);
  t.field("toolTurnFactor", &CraneAnimations::toolTurnFactor);
  t.field("scoopTurnFactor", &CraneAnimations::scoopTurnFactor);
  t.field("basketTurnFactor", &CraneAnimations::basketTurnFactor);
  t.field("bodySlider", &CraneAnimations::bodySlider);
  t.field("handSlider", &CraneAnimations::handSlider);
  t.field("toolSlider", &CraneAnimations::toolSlider);
  t.field("scoopSlider", &CraneAnimations::scoopSlider);
  t.field("basketSlider", &CraneAnimations::basketSlider);
  t.op("turnMove", &CraneAnimations::turnMove);
  t.op("playDrill", &CraneAnimations::playDrill);
  t.op("playCytter", &CraneAnimations::playCytter);
  t.validate([](const CraneAnimations& self, std::vector<std::string>& problems) {
    for (const Joint& joint : joints()) requireSet(self.*joint.object, joint.field, problems);
    requireSet(self.drill, "drill", problems);
  });
}

namespace {
const AutoRegister<CraneAnimations> craneType("CraneAnimations");
}  // namespace

}  // namespace sp
