/*
 * Connects the bot's two interfaces to a running engine. Stick and button calls go to the engine's
 * virtual input, taps go to the widget itself, and questions about the scene are answered mostly
 * from an index of objects. Position, riding state and camera heading all start from the same
 * lookup of the active motor, so they agree on who the player is. What is absent comes back as an
 * empty value, false or a default heading, not as a failure.
 */
#include "app/autopilot/engine_player_io.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/kind_of.h"
#include "platform/engine/ui.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/rider_motor.h"
#include "platform/packages/shooter_ai.h"
#include "platform/packages/virtual_input.h"

namespace sp::autopilot {
namespace {

constexpr const char* kPlayerTag = "Player";

// Walks the engine's whole object list, since the controls hold no index; when several live,
// active objects share the name, the first one wins.
const GameObject* visibleNamed(const Engine& engine, std::string_view name) {
  for (const auto& object : engine.objects())
    if (!object->destroyed() && object->activeInHierarchy() && object->name() == name)
      return object.get();
  return nullptr;
}

// The component as a gunman, as GameObject::getComponents<ShooterAI> would list it.
const ShooterAI* liveShooter(const Component& component) {
  // The kind check has to come before the cast, which tests nothing itself.
  return !component.destroyed() && isKindOf<ShooterAI>(component)
             ? static_cast<const ShooterAI*>(&component)
             : nullptr;
}

}  // namespace

void EngineControls::setAxis(const std::string& name, float value) {
  VirtualInput::of(engine_).setAxis(name, value);
}

void EngineControls::pressButton(const std::string& name) {
  VirtualInput::of(engine_).pressButton(name);
}

void EngineControls::releaseButton(const std::string& name) {
  VirtualInput::of(engine_).releaseButton(name);
}

// An empty result means the tap went through, which is how MissionBot's tap reads it; the early
// returns give a reason instead.
std::string EngineControls::click(const std::string& widget) {
  const GameObject* seen = visibleNamed(engine_, widget);
  if (!seen) return fmt::format("no on-screen button \"{}\" is showing", widget);
  // A click may replace the scene the button lives in; keep it alive until the click is over.
  const auto object = std::const_pointer_cast<GameObject>(seen->shared_from_this());
  Button* button = object->getComponent<Button>();
  if (!button) return fmt::format("\"{}\" is not a button", widget);
  // The button gets its own hold, as holding the object does not cover a component taken off it
  // during the click.
  const auto keepButton = button->shared_from_this();
  return button->click();
}

// The rider the stick moves: the active player object that has a motor.
const RiderMotor* EngineView::activeMotor() const {
  const RiderMotor* found = nullptr;
  index_.eachTagged(kPlayerTag, [&found](const GameObject& object) {
    if (auto* motor = object.getComponent<RiderMotor>(); motor && motor->isActiveAndEnabled())
      found = motor;
    // False ends the walk, so the first tagged object with an enabled motor is taken.
    return !found;
  });
  return found;
}

std::optional<glm::vec3> EngineView::riderPosition() const {
  const RiderMotor* motor = activeMotor();
  if (!motor) return std::nullopt;
  return motor->gameObject().transform().position();
}

// Also false when no motor is active or when its object has no RiderController.
bool EngineView::riding() const {
  const RiderMotor* motor = activeMotor();
  const auto* rider = motor ? motor->getComponent<RiderController>() : nullptr;
  return rider && rider->mounted();
}

glm::vec3 EngineView::cameraHeading() const {
  const RiderMotor* motor = activeMotor();
  const GameObject* camera = motor ? motor->camera.get() : nullptr;
  if (!camera) return {0, 0, 1};
  glm::vec3 forward = camera->transform().forward();
  forward.y = 0;
  // Flattening (0, -0.6, 0.8) gives (0, 0, 1) after normalizing. A camera looking straight down
  // leaves almost no length to divide by, so +z stands in.
  if (glm::length(forward) < 1e-3f) return {0, 0, 1};
  return glm::normalize(forward);
}

bool EngineView::shows(std::string_view name) const {
  return index_.named(name) != nullptr;
}

std::optional<glm::vec3> EngineView::position(std::string_view name) const {
  const GameObject* object = index_.named(name);
  if (!object) return std::nullopt;
  return object->transform().position();
}

void EngineView::addTagged(std::string_view tag, std::vector<SeenObject>& seen) const {
  index_.eachTagged(tag, [&seen](const GameObject& object) {
    seen.push_back({object.name(), object.transform().position()});
    return true;
  });
}

std::vector<SeenObject> EngineView::tagged(std::string_view tag) const {
  std::vector<SeenObject> seen;
  addTagged(tag, seen);
  return seen;
}

// Joins two sources: objects with a soldier tag, taken without a death check, and gun carriers,
// which are. Nothing removes duplicates, so an object found both ways is listed twice.
std::vector<SeenObject> EngineView::hostiles() const {
  std::vector<SeenObject> seen;
  seen.reserve(16);
  for (const char* tag : {"Enemy", "EnemyCrouch", "EnemyPosChanger"}) addTagged(tag, seen);
  const auto carriesGun = [](const GameObject& object) {
    return object.getComponent<ShooterAI>() != nullptr;
  };
  // An object may hold several gunmen; it gets one entry for each that is not dead.
  for (const GameObject* object : index_.carrying("ShooterAI", carriesGun))
    for (const auto& component : object->components())
      if (const auto* gunman = liveShooter(*component); gunman && !gunman->isDead())
        seen.push_back({object->name(), object->transform().position()});
  return seen;
}

// A label with no text gives an empty string, which differs from none, the answer when no such
// label is found.
std::optional<std::string> EngineView::text(std::string_view name) const {
  const GameObject* object = index_.named(name);
  const Text* label = object ? object->getComponent<Text>() : nullptr;
  if (!label) return std::nullopt;
  return label->text;
}

double EngineView::gameTime() const {
  return engine_.time().gameTime;
}

}  // namespace sp::autopilot
