#pragma once

#include "app/autopilot/player_io.h"
#include "app/autopilot/scene_index.h"

namespace sp {
class Engine;
class RiderMotor;
}  // namespace sp

namespace sp::autopilot {

// The player's controls on a running game: the virtual input and the on-screen buttons' clicks.
class EngineControls : public PlayerControls {
 public:
  explicit EngineControls(Engine& engine) : engine_(engine) {}
  void setAxis(const std::string& name, float value) override;
  void pressButton(const std::string& name) override;
  void releaseButton(const std::string& name) override;
  std::string click(const std::string& widget) override;

 private:
  Engine& engine_;
};

// A running game as the player sees it: only active objects, read and never changed.
class EngineView : public PlayerView {
 public:
  explicit EngineView(const Engine& engine) : engine_(engine), index_(engine) {}
  std::optional<glm::vec3> riderPosition() const override;
  bool riding() const override;
  glm::vec3 cameraHeading() const override;
  bool shows(std::string_view name) const override;
  std::optional<glm::vec3> position(std::string_view name) const override;
  std::vector<SeenObject> tagged(std::string_view tag) const override;
  std::vector<SeenObject> hostiles() const override;
  std::optional<std::string> text(std::string_view name) const override;
  double gameTime() const override;

 private:
  const RiderMotor* activeMotor() const;
  // Appends what `tagged` lists.
  void addTagged(std::string_view tag, std::vector<SeenObject>& seen) const;

  const Engine& engine_;
  mutable SceneIndex index_;  // what is on screen this frame; seeing changes nothing
};

}  // namespace sp::autopilot
