// The commands of scenario scripts that drive the game (the checks are in expect.cpp).
#include <fmt/format.h>

#include <cmath>

#include "app/script/compare.h"
#include "app/script/operand.h"
#include "app/script/parser.h"
#include "app/script/paths.h"
#include "app/script/runner.h"
#include "app/script/words.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace sp::script {
namespace {

constexpr double kDefaultUntilLimit = 60;
constexpr std::int64_t kMaxFrames = 1'000'000'000;
}  // namespace

// Accepts 0 up to kMaxSeconds inclusive. The upper bound keeps the number that framesFor derives
// within reason: at a frame time of 0.02 s, 1e7 s is 5e8 frames. On an error `out` may already
// hold the refused number.
std::string parseSeconds(const std::string& word, double& out) {
  constexpr double kMaxSeconds = 1e7;
  Value value;
  if (auto error = parseValue(word, value); !error.empty()) return error;
  if (!value.toNumber(out)) return fmt::format("{} is not a number of seconds", word);
  if (out < 0) return "seconds cannot be negative";
  if (out > kMaxSeconds) return fmt::format("{} seconds is too long", word);
  return {};
}

// Rounds to the nearest frame, not up: at 0.03 s a frame, 0.05 s is 1.67 and gives 2 frames, while
// 0.01 s gives none. The frame time must not be zero.
long long framesFor(double seconds, double frameTime) {
  return std::llround(seconds / frameTime);
}

// Quotes are taken off first, so that a quoted empty name is refused as well.
std::string parseName(const std::string& word, std::string& out) {
  if (auto error = unquote(word, out); !error.empty()) return error;
  if (out.empty()) return "a name cannot be empty";
  return {};
}

// The three-word `clock` form moves only the wall clock and runs no frames; the two-word form runs
// the game for the given time.
ScriptRunner::Outcome ScriptRunner::advance(const Words& words) {
  if (words.size() == 3 && words[1] == "clock") return advanceClock(words[2]);
  if (words.size() != 2) return failed("usage: advance SECONDS or advance clock HOURS");
  if (!running()) return failed(kQuitMessage);
  double seconds = 0;
  if (auto error = parseSeconds(words[1], seconds); !error.empty()) return failed(error);
  runFrames(framesFor(seconds, engine_->time().frameTime));
  return done();
}

ScriptRunner::Outcome ScriptRunner::advanceClock(const std::string& word) {
  constexpr double kMaxHours = 1e6;
  Value value;
  double hours = 0;
  if (auto error = parseValue(word, value); !error.empty()) return failed(error);
  if (!value.toNumber(hours)) return failed(fmt::format("{} is not a number of hours", word));
  // The bound holds in both directions, since negative hours turn the clock back. A million hours
  // is 3.6e18 nanoseconds, which still fits a signed 64-bit count.
  if (std::abs(hours) > kMaxHours)
    return failed(fmt::format("{} hours is too far (at most {} either way)", word, kMaxHours));
  if (!running()) return failed(kQuitMessage);
  engine_->wallClock().advance(std::chrono::duration_cast<WallClock::Duration>(
      std::chrono::duration<double, std::ratio<3600>>(hours)));
  return done();
}

ScriptRunner::Outcome ScriptRunner::frames(const Words& words) {
  if (words.size() != 2) return failed("usage: frames N");
  if (!running()) return failed(kQuitMessage);
  Value value;
  if (auto error = parseValue(words[1], value); !error.empty()) return failed(error);
  // Only a value held as an integer passes; a number held as a double is refused, not rounded.
  const auto* count = value.as<std::int64_t>();
  if (!count || *count < 0 || *count > kMaxFrames)
    return failed(fmt::format("{} is not a number of frames (0 to {})", words[1], kMaxFrames));
  runFrames(*count);
  return done();
}

// Tests the condition, runs one frame and tests again until it holds or the limit is used up. The
// whole line is parsed before the first frame, so a usage error costs no game time. Path and
// operand are resolved anew for each test, because a frame may destroy or create the objects they
// lead to; a failure to resolve or compare is therefore not final, only the reason kept for the
// last message.
ScriptRunner::Outcome ScriptRunner::until(const Words& words) {
  constexpr const char* kUsage = "usage: until PATH OP VALUE [within SECONDS]";
  std::size_t pos = 1;
  Path path;
  if (auto error = parsePath(words, pos, path); !error.empty()) return failed(error);
  if (pos + 2 > words.size()) return failed(kUsage);
  const auto op = parseCompareOp(words[pos]);
  if (!op) return failed(fmt::format("{} is not a comparison (== != < <= > >=)", words[pos]));
  ++pos;
  Operand operand;
  if (auto error = parseOperand(words, pos, operand); !error.empty()) return failed(error);
  double limit = kDefaultUntilLimit;
  // parseOperand has moved pos past the value, so what is left can only be `within` and one word.
  if (pos < words.size()) {
    if (words[pos] != "within" || pos + 2 != words.size()) return failed(kUsage);
    if (auto error = parseSeconds(words[pos + 1], limit); !error.empty()) return failed(error);
  }
  if (!running()) return failed(kQuitMessage);

  const long long limitFrames = framesFor(limit, engine_->time().frameTime);
  const std::string within = fmt::format("within {} s", describeValue(Value(limit)));
  std::string why;
  // The test comes before the frame: a condition that holds already runs no frame, and a limit of
  // 50 frames allows 51 tests. With `within 0` the condition is tested once.
  for (long long frame = 0;; ++frame) {
    std::string error;
    Place place;
    Value expected;
    error = resolvePlace(*engine_, path, place);
    if (error.empty()) error = resolveOperand(*engine_, operand, expected);
    if (!error.empty()) {
      why = fmt::format("{} ({})", error, within);
    } else {
      const Value found = place.read();
      bool holds = false;
      if (error = compareValues(found, *op, expected, holds, place.vectors); !error.empty())
        why = fmt::format("{} ({})", error, within);
      else if (holds)
        return done();
      else
        why = fmt::format("expected {} {}, found {}", describeExpectation(*op, expected), within,
                          describeValue(found));
    }
    if (frame >= limitFrames) break;
    // Asked only after the test, so a condition met in the very frame that quits the game still
    // succeeds.
    if (!running()) return failed("the application quit while waiting; " + why);
    engine_->runFrame();
  }
  return failed(why);
}

ScriptRunner::Outcome ScriptRunner::scene(const Words& words) {
  if (words.size() != 2) return failed("usage: scene NAME");
  std::string name;
  if (auto error = parseName(words[1], name); !error.empty()) return failed(error);
  if (!isSceneName(name))
    return failed(fmt::format("\"{}\" is not a scene name (no folders, no leading dot)", name));
  if (!running()) return failed(kQuitMessage);
  if (auto error = loadScene(name); !error.empty()) return failed(error);
  return done();
}

// The write comes last, after the line is parsed and both the place and the value are resolved, so
// a failure in any earlier step leaves the place unwritten.
ScriptRunner::Outcome ScriptRunner::set(const Words& words) {
  std::size_t pos = 1;
  Path path;
  if (auto error = parsePath(words, pos, path); !error.empty()) return failed(error);
  if (pos >= words.size()) return failed("usage: set PATH VALUE");
  Operand operand;
  if (auto error = parseOperand(words, pos, operand); !error.empty()) return failed(error);
  if (pos != words.size()) return failed("usage: set PATH VALUE");
  if (!running()) return failed(kQuitMessage);
  Place place;
  if (auto error = resolvePlace(*engine_, path, place); !error.empty()) return failed(error);
  Value value;
  if (auto error = resolveOperand(*engine_, operand, value); !error.empty()) return failed(error);
  // Read-only paths, such as the `ads.` ones, have a reader but no writer.
  if (!place.write) return failed(fmt::format("{} cannot be written", path.text));
  if (auto error = place.write(value); !error.empty())
    return failed(fmt::format("{}: {}", path.text, error));
  return done();
}

// The words after the path are plain values read by parseValue, where `set` takes an operand that
// is resolved in the running game.
ScriptRunner::Outcome ScriptRunner::call(const Words& words) {
  std::size_t pos = 1;
  Path path;
  if (auto error = parsePath(words, pos, path); !error.empty()) return failed(error);
  std::vector<Value> args;
  for (; pos < words.size(); ++pos) {
    Value arg;
    if (auto error = parseValue(words[pos], arg); !error.empty()) return failed(error);
    args.push_back(std::move(arg));
  }
  if (!running()) return failed(kQuitMessage);
  OpTarget target;
  std::string op;
  if (auto error = resolveOpTarget(*engine_, path, target, op); !error.empty())
    return failed(error);
  // The operation may replace the scene it lives in; keep it alive until it returns.
  const auto keepObject =
      target.component ? target.component->gameObject().shared_from_this() : nullptr;
  const auto keepComponent = target.component ? target.component->shared_from_this() : nullptr;
  // A target without a component has no instance to act on, so the operation gets a null self.
  void* self = target.component ? static_cast<void*>(target.component) : nullptr;
  if (auto error = callOp(*target.type, self, op, args); !error.empty()) return failed(error);
  return done();
}

ScriptRunner::Outcome ScriptRunner::press(const Words& words) {
  if (words.size() != 2) return failed("usage: press NAME");
  std::string name;
  if (auto error = parseName(words[1], name); !error.empty()) return failed(error);
  if (!running()) return failed(kQuitMessage);
  GameObject* object = nullptr;
  if (auto error = findNamedObject(*engine_, name, object); !error.empty()) return failed(error);
  Button* button = object->getComponent<Button>();
  if (!button) return failed(fmt::format("object \"{}\" has no button", name));
  // A click may replace the scene the button lives in; keep it alive until the click is over.
  const auto keepObject = object->shared_from_this();
  const auto keepButton = button->shared_from_this();
  if (auto error = button->click(); !error.empty()) return failed(error);
  return done();
}

ScriptRunner::Outcome ScriptRunner::key(const Words& words) {
  if (words.size() != 2) return failed("usage: key NAME");
  std::string name;
  if (auto error = parseName(words[1], name); !error.empty()) return failed(error);
  if (!running()) return failed(kQuitMessage);
  // The tap is followed by one frame, which gives the game a chance to react before the next
  // script line; unlike `press`, this command therefore uses up a frame.
  engine_->input().tapKey(name);
  engine_->runFrame();
  return done();
}

ScriptRunner::Outcome ScriptRunner::enter(const Words& words) {
  return trigger(words, TriggerChange::Enter);
}

ScriptRunner::Outcome ScriptRunner::leave(const Words& words) {
  return trigger(words, TriggerChange::Exit);
}

ScriptRunner::Outcome ScriptRunner::trigger(const Words& words, TriggerChange change) {
  // words[0] is the command as written, so one message serves both `enter` and `leave`.
  if (words.size() != 3) return failed(fmt::format("usage: {} VOLUME OTHER", words[0]));
  std::string volumeName, otherName;
  if (auto error = parseName(words[1], volumeName); !error.empty()) return failed(error);
  if (auto error = parseName(words[2], otherName); !error.empty()) return failed(error);
  if (!running()) return failed(kQuitMessage);
  GameObject* volume = nullptr;
  GameObject* other = nullptr;
  if (auto error = findNamedObject(*engine_, volumeName, volume); !error.empty())
    return failed(error);
  if (auto error = findNamedObject(*engine_, otherName, other); !error.empty())
    return failed(error);
  if (auto error = simulateTrigger(*engine_, *volume, *other, change); !error.empty())
    return failed(error);
  return done();
}

ScriptRunner::Outcome ScriptRunner::log(const Words& words) {
  if (words.size() != 2 || words[1] != "clear") return failed("usage: log clear");
  clearLog();
  return done();
}

ScriptRunner::Outcome ScriptRunner::net(const Words& words) {
  if (words.size() != 2 || (words[1] != "on" && words[1] != "off"))
    return failed("usage: net on|off");
  // Kept in the runner even when there is no engine; an existing one gets the change at once.
  reachable_ = words[1] == "on";
  if (engine_) engine_->app().setInternetReachable(reachable_);
  return done();
}

// Works after the game has quit too, as running() is not asked. The order matters: static fields
// are held outside the engine and outlive it, so they are reset once the old game has ended and
// before the new one starts with them.
ScriptRunner::Outcome ScriptRunner::restart(const Words& words) {
  if (words.size() != 1) return failed("usage: restart");
  endGame();
  Registry::instance().resetStatics();
  if (auto error = startGame(); !error.empty()) return failed(error);
  return done();
}

ScriptRunner::Outcome ScriptRunner::quit(const Words& words) {
  if (words.size() != 1) return failed("usage: quit");
  // Quitting when no game is running counts as done, not as a failure.
  if (running()) engine_->quit();
  return done();
}

}  // namespace sp::script
