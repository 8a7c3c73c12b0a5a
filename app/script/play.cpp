// The commands of scenario scripts that play like the autopilot: through the player's controls.
#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "app/autopilot/engine_player_io.h"
#include "app/autopilot/steering.h"
#include "app/script/runner.h"
#include "app/script/words.h"
#include "platform/engine/engine.h"

namespace sp::script {
namespace {

constexpr double kDefaultGotoLimit = 60;
constexpr float kArrivalRadius = 1.5f;

}  // namespace

// Steers towards the named object one frame at a time. The target's position is read again on
// every pass, so an object that moves is followed and one that disappears ends the command with a
// failure. Arguments are checked before running(), so a usage mistake is reported as such even
// after the game has quit; running() must hold before *engine_ is used.
ScriptRunner::Outcome ScriptRunner::goTo(const Words& words) {
  constexpr const char* kUsage = "usage: goto OBJECT [within SECONDS]";
  if (words.size() != 2 && words.size() != 4) return failed(kUsage);
  std::string name;
  if (auto error = parseName(words[1], name); !error.empty()) return failed(error);
  double limit = kDefaultGotoLimit;
  if (words.size() == 4) {
    if (words[2] != "within") return failed(kUsage);
    if (auto error = parseSeconds(words[3], limit); !error.empty()) return failed(error);
  }
  if (!running()) return failed(kQuitMessage);

  autopilot::EngineControls controls(*engine_);
  autopilot::EngineView view(*engine_);
  autopilot::Pilot pilot(controls, view);
  const long long limitFrames = framesFor(limit, engine_->time().frameTime);
  for (long long frame = 0;; ++frame) {
    const auto target = view.position(name);
    if (!target) {
      pilot.release();
      return failed(fmt::format("no visible object named \"{}\" to go to", name));
    }
    if (!view.riderPosition()) {
      pilot.release();
      return failed("there is no rider in play to steer");
    }
    // Arrival is tested before the limit, so the position reached by the last allowed frame still
    // counts. With limitFrames at 3, frames run for frame 0, 1 and 2, and the pass with frame 3
    // makes one more arrival test before the loop breaks.
    if (pilot.steerTo(*target, kArrivalRadius)) return done();
    if (frame >= limitFrames) break;
    if (!running()) return failed(fmt::format("the application quit on the way to \"{}\"", name));
    engine_->runFrame();
  }
  pilot.release();
  const auto rider = view.riderPosition();
  const auto target = view.position(name);
  // The shortfall is measured to the edge of the arrival radius: a rider 5.0 m from the target is
  // reported as 3.5 m short. It reads 0.0 when either position is unavailable.
  return failed(
      fmt::format("the rider did not reach \"{}\" within {} s ({:.1f} m short)", name, limit,
                  rider && target ? glm::length(*target - *rider) - kArrivalRadius : 0.0f));
}

ScriptRunner::Outcome ScriptRunner::hold(const Words& words) {
  if (words.size() != 3) return failed("usage: hold BUTTON SECONDS");
  std::string button;
  if (auto error = parseName(words[1], button); !error.empty()) return failed(error);
  double seconds = 0;
  if (auto error = parseSeconds(words[2], seconds); !error.empty()) return failed(error);
  if (!running()) return failed(kQuitMessage);
  autopilot::EngineControls controls(*engine_);
  controls.pressButton(button);
  // A quit during the hold ends runFrames early but leaves engine_ in place, so the release below
  // still has an engine to act on and the command still counts as done.
  runFrames(framesFor(seconds, engine_->time().frameTime));
  controls.releaseButton(button);
  return done();
}

}  // namespace sp::script
