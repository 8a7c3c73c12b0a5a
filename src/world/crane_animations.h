#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace sp {

template <class T>
class TypeBuilder;
class Slider;

// A construction machine prop of four kinds (cutter, hammer, excavator, truck basket), picked by
// the selected mount. While no hold control has been released it keeps each joint of the picked
// machine inside its angle range; it also switches the drill's animation.
class CraneAnimations : public Component {
 public:
  Handle<GameObject> cutterMainBody, cutterHand, cutterTool;
  Handle<GameObject> hammerMainBody, hammerHand, hammerTool;
  Handle<GameObject> excavatorMainBody, excavatorHand, excavatorTool, excavatorScoop;
  Handle<GameObject> truckBasket;
  Handle<GameObject> drill;
  float bodyTurnFactor = 5, handTurnFactor = 5, toolTurnFactor = 5, scoopTurnFactor = 5,
        basketTurnFactor = 5;
  // On-screen sliders that set the turn inputs; an unset one leaves its input at 0.
  Handle<Slider> bodySlider, handSlider, toolSlider, scoopSlider, basketSlider;

  // Bound to the sliders' value changes: takes the turn inputs from them.
  void turnMove();
  void playDrill(bool val);
  void playCytter(bool val);

  void onUpdate() override;
  static void describe(TypeBuilder<CraneAnimations>& t);

  struct Joint;
  // Every joint of every machine, in the order they are held.
  static std::span<const Joint> joints();

 private:
  void hold(const Joint& joint);

  // The last hold of a joint: the rotation it started from, its turn, and where it left the
  // joint. A hold depends on nothing else, so the same start and turn lead to the same place.
  struct HeldJoint {
    bool known = false;
    glm::quat before{1, 0, 0, 0};
    float turn = 0;
    glm::vec3 angles{0.0f};
    glm::quat after{1, 0, 0, 0};
  };
  std::vector<HeldJoint> held_;  // by joint, in the order of joints()

  // Turn inputs, from the sliders.
  float bodyRotationVal = 0, handRotationVal = 0, toolRotationVal = 0, scoopRotationVal = 0,
        basketRotationVal = 0;
  ProblemLog report_;
};

}  // namespace sp
