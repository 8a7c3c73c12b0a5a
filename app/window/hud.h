#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <map>
#include <optional>
#include <string>

namespace sp {
class Engine;
class GamePlayManager;
}  // namespace sp

namespace sp::window {

// Why a mission was lost, as the game left it when its fail panel opened.
enum class FailCause { None, Time, Chase, Chain, Death, Water };
const char* failCauseText(FailCause cause);

// The mission's heads-up display, drawn under the widgets: the rider's health bar, the coins, a
// compass toward the active destination, the crosshair where the rider's shots go, a red flash
// when he is hit, a marker when he hits, and the cause on the fail panel. It reads the game and
// never writes it.
class Hud {
 public:
  void draw(Engine& engine, const glm::mat4& viewProjection, glm::vec2 screen);

  // True for the frame in which the rider lost health: the window's sound plays the hit then.
  bool playerHitThisFrame() const { return playerHit_; }
  // True for the frame in which one of the rider's shots took health from a target.
  bool targetHitThisFrame() const { return targetHit_; }
  // The rider's health as the bar shows it (0..1); none outside a mission.
  std::optional<float> healthShown() const { return health_; }
  FailCause failCause() const { return cause_; }

 private:
  void watchHealth(const Engine& engine, const GamePlayManager& game, double now);
  void watchTargets(const Engine& engine, double now);
  void watchFailure(const Engine& engine, const GamePlayManager& game);
  void drawHealth(glm::vec2 screen) const;
  void drawCoins(Engine& engine, glm::vec2 screen) const;
  void drawCompass(const Engine& engine, const GamePlayManager& game, glm::vec2 screen) const;
  void drawCrosshair(const GamePlayManager& game, const glm::mat4& viewProjection, glm::vec2 screen,
                     double now) const;
  void drawFlash(glm::vec2 screen, double now) const;
  void drawFailCause(glm::vec2 screen) const;

  float scale_ = 1;
  std::optional<int> lastHealth_;
  std::optional<float> health_;
  std::map<unsigned long long, float> targetHealth_;
  double flashStart_ = -10, markerStart_ = -10;
  bool playerHit_ = false, targetHit_ = false;
  bool failShown_ = false;
  FailCause cause_ = FailCause::None;
};

// What the game's camera sees: the last live camera of the scene, as the world is drawn.
glm::mat4 gameCameraViewProjection(const Engine& engine, glm::vec2 screen);

// Where a world point lands on the screen; none behind the camera.
std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, glm::vec3 world,
                                         glm::vec2 screen);

}  // namespace sp::window
