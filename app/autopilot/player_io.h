#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The autopilot's whole reach into the game: the player's controls to act with and a read-only
// view of what a player sees to decide from. The bot is built on these two interfaces alone, so
// it cannot write game state or call game operations.
namespace sp::autopilot {

// What a player's hands can do: move the stick, hold the virtual buttons (shoot, mount), and tap
// the on-screen buttons.
class PlayerControls {
 public:
  virtual ~PlayerControls() = default;
  virtual void setAxis(const std::string& name, float value) = 0;
  virtual void pressButton(const std::string& name) = 0;
  virtual void releaseButton(const std::string& name) = 0;
  // Taps the visible on-screen button of that name; an error when there is none or it refuses.
  virtual std::string click(const std::string& widget) = 0;
};

struct SeenObject {
  std::string name;
  glm::vec3 position{0.0f};
};

// What a player can see on the screen.
class PlayerView {
 public:
  virtual ~PlayerView() = default;
  // The rider the player plays (or the horse under it); none while no rider is in play.
  virtual std::optional<glm::vec3> riderPosition() const = 0;
  // Whether the rider sits on the horse.
  virtual bool riding() const = 0;
  // Where the camera looks, flat on the ground: the stick's "up".
  virtual glm::vec3 cameraHeading() const = 0;
  // Whether an object of that name is on screen.
  virtual bool shows(std::string_view name) const = 0;
  // The position of the visible object of that name.
  virtual std::optional<glm::vec3> position(std::string_view name) const = 0;
  // The visible objects carrying `tag`.
  virtual std::vector<SeenObject> tagged(std::string_view tag) const = 0;
  // The armed figures in sight that still stand: soldiers and gunmen.
  virtual std::vector<SeenObject> hostiles() const = 0;
  // The text shown by the visible label of that name.
  virtual std::optional<std::string> text(std::string_view name) const = 0;
  virtual double gameTime() const = 0;
};

}  // namespace sp::autopilot
