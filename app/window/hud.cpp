/*
 * Shows the state of a running mission over the 3D view, drawn with ImGui and read afresh each
 * frame. Hud::draw first runs the watch methods, which compare the game with the values remembered
 * from the frame before and so notice lost health or a newly opened fail panel. The draw methods
 * then turn that memory into bars, markers and a fading flash, so the watchers must come first.
 * The crosshair is placed by projecting a world point through the matrix passed to draw, which
 * gameCameraViewProjection can build.
 */
#include "app/window/hud.h"

#include <fmt/format.h>
#include <imgui.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

#include "combat/enemy_soldier.h"
#include "mission/chain_break.h"
#include "mission/destination_point.h"
#include "mission/game_play_manager.h"
#include "mission/timer.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/packages/hit_bar.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/shooter_ai.h"
#include "platform/packages/shooter_input.h"
#include "platform/physics/joint.h"
#include "platform/store/key_value_store.h"
#include "state/game_constants.h"

namespace sp::window {
namespace {

// Positions and sizes below are written for this screen size and multiplied by scale_. A 1920x1080
// screen gives 1.5, and so does 2560x1080, because the smaller of the two ratios is taken.
constexpr glm::vec2 kReference{1280, 720};
constexpr double kFlashSeconds = 0.45, kMarkerSeconds = 0.25;
constexpr float kNear = 0.1f, kFar = 1500.0f;
constexpr float kCrosshairReach = 30;  // where the crosshair sits along a shot that hits nothing

ImVec2 im(glm::vec2 v) {
  return {v.x, v.y};
}

void text(ImDrawList* draw, glm::vec2 at, float size, ImU32 colour, const std::string& words) {
  draw->AddText(ImGui::GetFont(), size, im(at), colour, words.c_str());
}

// The wrap width of 0 turns wrapping off, so this is the size of the words as one line, which
// callers need to centre or right-align them.
glm::vec2 textSize(float size, const std::string& words) {
  const ImVec2 measured = ImGui::GetFont()->CalcTextSizeA(size, 1e6f, 0, words.c_str());
  return {measured.x, measured.y};
}

// The floor keeps text readable in small windows: it takes over below a scale of about 0.68, where
// 22 * scale drops under 15. Callers that want smaller text multiply the result, so their floor is
// lower, for example 12 for the health percentage.
float fontSize(float scale) {
  return std::max(15.0f, 22.0f * scale);
}

// A null pointer counts as not shown, so callers can pass the result of a handle's get() directly.
bool shows(const GameObject* object) {
  return object && !object->destroyed() && object->activeInHierarchy();
}

const GamePlayManager* missionOf(const Engine& engine) {
  return engine.findObjectOfType<GamePlayManager>();
}

const RiderController* riderOf(const GamePlayManager& game) {
  const GameObject* player = game.player.get();
  return player ? player->getComponent<RiderController>() : nullptr;
}

}  // namespace

// None gives an empty text, which drawFailCause takes as nothing to draw.
const char* failCauseText(FailCause cause) {
  switch (cause) {
    case FailCause::Time:
      return "Time ran out";
    case FailCause::Chase:
      return "The gangster got away";
    case FailCause::Chain:
      return "The chain broke";
    case FailCause::Death:
      return "You were shot down";
    case FailCause::Water:
      return "You fell into the water";
    case FailCause::None:
      break;
  }
  return "";
}

glm::mat4 gameCameraViewProjection(const Engine& engine, glm::vec2 screen) {
  const Camera* camera = nullptr;
  // The loop has no early exit: each enabled camera replaces the one before, so the last one wins.
  for (const Camera* live : engine.findObjectsOfType<Camera>())
    if (live->isActiveAndEnabled()) camera = live;
  // The zero matrix makes clip.w 0 for every point, which projectToScreen turns down, so callers
  // need no separate test for a missing camera.
  if (!camera) return glm::mat4(0.0f);  // nothing projects without a camera
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  const Transform& t = camera->transform();
  // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and grows
  // without bound towards 180, so the angle is kept well inside both ends.
  const float fov = std::clamp(camera->fieldOfView, 1.0f, 170.0f);
  // The scene's frame is left-handed: x right, y up, z ahead.
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, kNear, kFar) *
         glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, glm::vec3 world,
                                         glm::vec2 screen) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  // With a perspective matrix w is the distance ahead of the camera. At zero or below, the
  // division would fail or mirror a point from behind onto the screen.
  if (clip.w <= 0.05f) return std::nullopt;
  const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  // Normalised coordinates run from -1 to 1 with y up, while screen y grows downwards, hence 1 -
  // y. On a 1280x720 screen, (0.5, 0.5) lands at (960, 180).
  return glm::vec2((ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y);
}

void Hud::draw(Engine& engine, const glm::mat4& viewProjection, glm::vec2 screen) {
  scale_ = std::min(screen.x / kReference.x, screen.y / kReference.y);
  // Cleared before the watchers run, so a hit flag holds for exactly the frame that noticed the
  // hit.
  playerHit_ = targetHit_ = false;
  const GamePlayManager* game = missionOf(engine);
  if (!game) {
    // Outside a mission the remembered health is dropped, so the first values of the next mission
    // are not compared with the last ones of this mission and taken for a hit.
    lastHealth_.reset();
    health_.reset();
    targetHealth_.clear();
    failShown_ = false;
    cause_ = FailCause::None;
    return;
  }
  const double now = engine.time().realTime;
  watchHealth(engine, *game, now);
  watchTargets(engine, now);
  watchFailure(engine, *game);
  drawFlash(screen, now);
  // The flash and the fail cause are handled above this test, so they can still appear when the
  // mission is over or its canvas is hidden.
  if (shows(game->mainCanvas.get()) && !game->missionOver()) {
    drawHealth(screen);
    drawCoins(engine, screen);
    drawCompass(engine, *game, screen);
    drawCrosshair(*game, viewProjection, screen, now);
  }
}

// Compares the rider's health with the last value seen. The first value has nothing to be compared
// with and only sets the baseline, and healing never counts as a hit.
void Hud::watchHealth(const Engine&, const GamePlayManager& game, double now) {
  const RiderController* rider = riderOf(game);
  if (!rider) {
    health_.reset();
    return;
  }
  const int current = rider->currentHealth;
  if (lastHealth_ && current < *lastHealth_) {
    playerHit_ = true;
    flashStart_ = now;
  }
  lastHealth_ = current;
  // The lower bound of 1 keeps the division valid when maxHealth is zero or negative.
  const float most = static_cast<float>(std::max(1, rider->maxHealth));
  health_ = std::clamp(static_cast<float>(current) / most, 0.0f, 1.0f);
}

// A target hit shows as health lost by a soldier, a gunman or a practice target.
void Hud::watchTargets(const Engine& engine, double now) {
  // A new map is filled from the targets found now and then replaces the old one. Targets that are
  // gone drop out, and one seen for the first time has no earlier value, so it cannot register a
  // hit.
  std::map<unsigned long long, float> health;
  auto watch = [&](unsigned long long serial, float value) {
    health[serial] = value;
    if (auto before = targetHealth_.find(serial); before != targetHealth_.end())
      if (value < before->second) targetHit_ = true;
  };
  // Soldiers and practice targets are tracked by the serial and value of their health bar's
  // slider, and are skipped without one. Gunmen are tracked by their own serial and health number.
  for (const EnemySoldier* soldier : engine.findObjectsOfType<EnemySoldier>())
    if (const Slider* bar = soldier->enemyHealthbar.get()) watch(bar->serial(), bar->value());
  for (const HitBar* target : engine.findObjectsOfType<HitBar>())
    if (const Slider* bar = target->bar.get()) watch(bar->serial(), bar->value());
  for (const ShooterAI* gunman : engine.findObjectsOfType<ShooterAI>())
    watch(gunman->serial(), static_cast<float>(gunman->currentHealth));
  targetHealth_ = std::move(health);
  if (targetHit_) markerStart_ = now;
}

// The cause is worked out only on the frame in which the panel goes from hidden to shown. It then
// stays fixed while the panel is open, even if the timer or the rider changes, and returns to None
// when the panel closes.
void Hud::watchFailure(const Engine& engine, const GamePlayManager& game) {
  const bool shown = shows(game.levelFailPanel.get());
  if (shown && !failShown_) {
    const Timer* timer = game.time.get();
    const Slider* chase = game.chaseSlider.get();
    const RiderController* rider = riderOf(game);
    bool chainBroke = false;
    for (const Joint* joint : engine.findObjectsOfType<Joint>(true))
      chainBroke =
          chainBroke || (joint->broken() && joint->gameObject().getComponent<ChainBreak>());
    // Several conditions can hold at once and the first match wins, so the order matters: with
    // timeLeft at 1 and a dead rider, the cause is Time.
    if (timer && timer->timeLeft <= 1)
      cause_ = FailCause::Time;
    else if (game.chaseTimer && chase && chase->value() <= chase->minValue())
      cause_ = FailCause::Chase;
    else if (chainBroke)
      cause_ = FailCause::Chain;
    else if (rider && rider->isDead())
      cause_ = FailCause::Death;
    else
      cause_ = FailCause::Water;  // the one other way a mission fails: a water hazard
  }
  if (!shown) cause_ = FailCause::None;
  failShown_ = shown;
  if (shown) drawFailCause(glm::vec2(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y));
}

void Hud::drawHealth(glm::vec2) const {
  if (!health_) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const glm::vec2 at = glm::vec2(20, 112) * scale_, size = glm::vec2(240, 22) * scale_;
  const float fill = *health_;
  // Green above half, amber above a quarter, red from there down. A rider with 30 of 120 health
  // has a fill of exactly 0.25 and gets red.
  const ImU32 colour = fill > 0.5f    ? IM_COL32(70, 190, 90, 255)
                       : fill > 0.25f ? IM_COL32(230, 180, 40, 255)
                                      : IM_COL32(220, 50, 40, 255);
  draw->AddRectFilled(im(at), im(at + size), IM_COL32(20, 20, 20, 190), 4 * scale_);
  draw->AddRectFilled(im(at), im(at + glm::vec2(size.x * fill, size.y)), colour, 4 * scale_);
  draw->AddRect(im(at), im(at + size), IM_COL32(255, 255, 255, 200), 4 * scale_, 0, 2);
  const std::string percent = fmt::format("{:.0f}", fill * 100);
  const float font = fontSize(scale_) * 0.8f;
  const glm::vec2 measured = textSize(font, percent);
  text(draw, at + (size - measured) * 0.5f, font, IM_COL32(255, 255, 255, 255), percent);
}

void Hud::drawCoins(Engine& engine, glm::vec2 screen) const {
  const long long coins = engine.store().getInt(GameConstants::currency, 0);
  const std::string label = fmt::format("{}", coins);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float font = fontSize(scale_);
  const glm::vec2 measured = textSize(font, label);
  const float radius = font * 0.45f;
  // The right edge of the number is fixed and the text starts its own width to the left, so a
  // longer number grows towards the middle of the screen.
  const glm::vec2 right(screen.x - 30 * scale_, 62 * scale_);
  const glm::vec2 at = right - glm::vec2(measured.x, 0);
  // The plate reaches left past the coin: its diameter, the gap of 8 between coin and number, and
  // a margin of 10.
  draw->AddRectFilled(im(at - glm::vec2(radius * 2 + 18 * scale_, 4 * scale_)),
                      im(right + glm::vec2(8 * scale_, measured.y + 4 * scale_)),
                      IM_COL32(20, 24, 34, 170), 6 * scale_);
  const glm::vec2 coin = at - glm::vec2(radius + 8 * scale_, -measured.y / 2);
  draw->AddCircleFilled(im(coin), radius, IM_COL32(240, 196, 50, 255), 20);
  draw->AddCircle(im(coin), radius * 0.65f, IM_COL32(190, 140, 20, 255), 20, 2);
  text(draw, at, font, IM_COL32(255, 230, 140, 255), label);
}

void Hud::drawCompass(const Engine& engine, const GamePlayManager& game, glm::vec2 screen) const {
  const GameObject* player = game.player.get();
  const GameObject* camera = game.mainCam.get();
  if (!player || !camera) return;
  const glm::vec3 from = player->transform().position();
  const DestinationPoint* nearest = nullptr;
  float best = 0;
  for (const DestinationPoint* point : engine.findObjectsOfType<DestinationPoint>()) {
    // This distance includes height and is the one shown in metres, whereas the arrow below uses
    // only the horizontal direction.
    const float d = glm::distance(point->transform().position(), from);
    if (!nearest || d < best) nearest = point, best = d;
  }
  if (!nearest) return;
  glm::vec3 toward = nearest->transform().position() - from;
  glm::vec3 facing = camera->transform().forward();
  toward.y = facing.y = 0;
  // Normalising a vector of no length would give invalid numbers. That happens when the player is
  // directly above, below or on the destination, or the camera looks straight up or down.
  if (glm::length(toward) < 1e-3f || glm::length(facing) < 1e-3f) return;
  toward = glm::normalize(toward);
  facing = glm::normalize(facing);
  // Turning from the camera's heading to the destination's, clockwise seen from above.
  const float angle = std::atan2(facing.x * toward.z - facing.z * toward.x,
                                 facing.x * toward.x + facing.z * toward.z);
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float radius = 30 * scale_;
  const glm::vec2 centre(screen.x / 2, 190 * scale_);
  draw->AddCircleFilled(im(centre), radius, IM_COL32(20, 24, 34, 170), 32);
  draw->AddCircle(im(centre), radius, IM_COL32(255, 255, 255, 180), 32, 2);
  // Screen y grows downwards, so an angle of 0 gives (0, -1), an arrow pointing up. With the
  // camera facing +z and the destination towards +x, the angle is -90 degrees and the arrow points
  // right, to (1, 0).
  const glm::vec2 ahead(-std::sin(angle), -std::cos(angle));
  const glm::vec2 side(ahead.y, -ahead.x);
  const glm::vec2 tip = centre + ahead * radius * 0.85f;
  draw->AddTriangleFilled(im(tip), im(centre - ahead * radius * 0.4f + side * radius * 0.45f),
                          im(centre - ahead * radius * 0.4f - side * radius * 0.45f),
                          IM_COL32(255, 210, 60, 255));
  const std::string metres = fmt::format("{:.0f} m", best);
  const float font = fontSize(scale_) * 0.75f;
  text(draw, centre + glm::vec2(-textSize(font, metres).x / 2, radius + 4 * scale_), font,
       IM_COL32(255, 255, 255, 230), metres);
}

void Hud::drawCrosshair(const GamePlayManager& game, const glm::mat4& viewProjection,
                        glm::vec2 screen, double now) const {
  const GameObject* player = game.player.get();
  if (!player) return;
  const ShooterInput* shooter = player->getComponent<ShooterInput>();
  if (!shooter) return;
  // Shots are taken to start from the aim object; without one, the player's own position and
  // heading stand in.
  const GameObject* aim = shooter->aim.get() ? shooter->aim.get() : player;
  const Transform& from = aim->transform();
  // The crosshair sits at a fixed distance with no test for what lies in between: a range of 100
  // gives 30, a range of 12 gives 12.
  const float reach = std::min(shooter->range, kCrosshairReach);
  const auto at = projectToScreen(viewProjection, from.position() + from.forward() * reach, screen);
  if (!at) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float gap = 5 * scale_, arm = 12 * scale_;
  const ImU32 colour = IM_COL32(255, 255, 255, 230);
  for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
    draw->AddLine(im(*at + d * gap), im(*at + d * (gap + arm)), colour, 2.5f * scale_);
  draw->AddCircleFilled(im(*at), 2 * scale_, colour, 8);
  // The marker adds four diagonal strokes around the crosshair for a quarter of a second after
  // watchTargets last noticed a hit.
  if (now - markerStart_ < kMarkerSeconds) {
    const ImU32 red = IM_COL32(255, 70, 50, 255);
    for (glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
      draw->AddLine(im(*at + d * gap), im(*at + d * (gap + arm * 0.8f)), red, 3 * scale_);
  }
}

void Hud::drawFlash(glm::vec2 screen, double now) const {
  const double since = now - flashStart_;
  if (since < 0 || since >= kFlashSeconds) return;
  // The opacity falls in a straight line from 110 to 0: halfway through, at 0.225 seconds, it is
  // 55.
  const auto alpha = static_cast<int>(110 * (1 - since / kFlashSeconds));
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  draw->AddRectFilled({0, 0}, im(screen), IM_COL32(200, 0, 0, alpha));
}

// Beneath the fail panel's title, in the panel's own backdrop.
void Hud::drawFailCause(glm::vec2 screen) const {
  const std::string why = failCauseText(cause_);
  if (why.empty()) return;
  const float font = fontSize(scale_);
  const glm::vec2 measured = textSize(font, why);
  const glm::vec2 at(screen.x / 2 - measured.x / 2, screen.y / 2 - 114 * scale_);
  // The foreground list is drawn over ImGui's windows, unlike the background list that the other
  // parts of the display use.
  text(ImGui::GetForegroundDrawList(), at, font, IM_COL32(255, 150, 120, 255), why);
}

}  // namespace sp::window
