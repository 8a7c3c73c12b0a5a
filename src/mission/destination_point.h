#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace sp {

template <class T>
class TypeBuilder;
class GamePlayManager;

// A waypoint, goal or hold zone of a mission, told apart by its object's tag: "Action" and
// "Barrel" hand on to the next point, "Finish" completes the mission, "Metal" completes it after
// the player has stayed inside for 5 seconds.
class DestinationPoint : public Component {
 public:
  static constexpr float kHoldSeconds = 5.0f;
  static constexpr float kFirstStageDelay = 1.2f;
  static constexpr float kCompleteDelay = 1.5f;

  Handle<GamePlayManager> gpm;
  Handle<GameObject> nextDestination;
  float timer = 0;
  bool oneTimeCheck = false;

  void Complete();

  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  static void describe(TypeBuilder<DestinationPoint>& t);

 private:
  void reachWaypoint(GamePlayManager& controller);
  void hideArrows(GamePlayManager& controller);
  void hideTraffic(GamePlayManager& controller);
  void showObjective(GamePlayManager& controller, const char* text);
};

}  // namespace sp
