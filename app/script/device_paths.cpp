/*
 * Turns the words of a device path into a Path, and that Path into a Place whose closures read and
 * write the engine's Input. parseDevicePath tests the head already read into out.text and, for an
 * axis, a key or a finger, takes one more word into out.segments. resolveDevicePlace later picks
 * the closures by path.head and trusts the segments that parsing left. Errors travel as texts,
 * with an empty one meaning success. The closures hold the Input by reference, so a Place must not
 * outlive its engine.
 */
#include "app/script/device_paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "app/script/compare.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"

namespace sp::script {
namespace {

constexpr const char* kDeviceAxis = "input.device.axis";
constexpr const char* kKey = "input.key";
constexpr const char* kPointer = "input.pointer";
constexpr const char* kPointerPosition = "input.pointer.position";
constexpr const char* kTouch = "input.touch";
constexpr const char* kTouches = "input.touches";
constexpr int kFingers = 10;

// The word after a path's head: a finger's number for input.touch, else a quoted name.
std::string readArgument(const std::vector<std::string>& words, std::size_t& pos, Path& out) {
  if (out.head != kTouch) return readPathName(words, pos, out);
  std::string usage =
      fmt::format("{} needs a finger: {} 0 to {} {}", out.head, out.head, out.head, kFingers - 1);
  // A comparison in the finger's place means the number was left out, as in `input.touch == [5,
  // 5]`, so the usage is shown instead of taking `==` as an argument.
  if (pos >= words.size() || parseCompareOp(words[pos])) return usage;
  int id = -1;
  const std::string& word = words[pos];
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), id);
  // The end must be the end of the word, or `3x` would pass as finger 3. `10` parses in full but
  // is refused by the range, which stops at kFingers - 1.
  if (failure != std::errc() || end != word.data() + word.size() || id < 0 || id >= kFingers)
    return usage;
  out.text += " " + words[pos++];
  out.segments = {word};
  return {};
}

const Touch* findTouch(const Input& input, int id) {
  const auto& touches = input.touches();
  const auto found =
      std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
  return found == touches.end() ? nullptr : &*found;
}

// Edits a copy of the touch list and hands the whole list back through setTouches. An empty value
// lifts the finger; lifting one that is not down leaves the list's contents as they were.
std::string writeTouch(Input& input, int id, const Value& v) {
  std::vector<Touch> touches = input.touches();
  const auto found =
      std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
  if (v.empty()) {
    if (found != touches.end()) touches.erase(found);
    input.setTouches(std::move(touches));
    return {};
  }
  glm::vec2 position(0.0f);
  // Converted before anything is changed, so a value that is no vector leaves the touches alone.
  if (auto error = FieldTraits<glm::vec2>::fromValue(v, position); !error.empty()) return error;
  if (found == touches.end()) {
    touches.push_back({id, position, {0, 0}});
  } else {
    // The movement must be taken before the position is overwritten: from [10, 20] to [15, 20] it
    // is [5, 0], and in the other order it would come out as zero.
    found->deltaPosition = position - found->position;
    found->position = position;
  }
  input.setTouches(std::move(touches));
  return {};
}

// Positions are handed to scripts with a third coordinate of 0, so (3, 4) reads as [3, 4, 0].
Value positionValue(glm::vec2 position) {
  return Value(glm::vec3(position, 0.0f));
}

}  // namespace

std::string readPathName(const std::vector<std::string>& words, std::size_t& pos, Path& out) {
  std::string usage = fmt::format("{} needs a name: {} \"NAME\"", out.head, out.head);
  if (pos >= words.size() || parseCompareOp(words[pos])) return usage;
  std::string name;
  if (auto error = unquote(words[pos], name); !error.empty()) return error;
  if (name.empty()) return usage;
  // pos and out change only once the name has passed every check. The text keeps the word as
  // written, for messages, while the segment holds the unquoted name.
  out.text += " " + words[pos++];
  out.segments = {name};
  return {};
}

bool parseDevicePath(const std::vector<std::string>& words, std::size_t& pos, Path& out,
                     std::string& error) {
  // A reference to out.text and not a copy: head has to be taken from it before readArgument
  // appends the argument to that same string.
  const std::string& word = out.text;
  const bool named = word == kDeviceAxis || word == kKey || word == kTouch;
  // Nothing has been written to out or error yet, so parseInputPath can go on to try its own
  // words.
  if (!named && word != kPointer && word != kPointerPosition && word != kTouches) return false;
  out.kind = Path::Kind::Input;
  out.head = word;
  error = named ? readArgument(words, pos, out) : std::string();
  return true;
}

std::string resolveDevicePlace(Engine& engine, const Path& path, Place& out, bool& handled) {
  Input& input = engine.input();
  handled = true;
  if (path.head == kDeviceAxis) {
    // Copied into the closures by value, because they may run after the path is gone.
    const std::string name = path.segments.at(0);
    out.read = [&input, name] { return Value(input.axis(name)); };
    out.write = [&input, name](const Value& v) -> std::string {
      float value = 0;
      if (auto e = FieldTraits<float>::fromValue(v, value); !e.empty()) return e;
      input.setAxis(name, value);
      return {};
    };
  } else if (path.head == kKey) {
    const std::string name = path.segments.at(0);
    out.read = [&input, name] { return Value(input.key(name)); };
    out.write = [&input, name](const Value& v) -> std::string {
      bool held = false;
      if (auto e = FieldTraits<bool>::fromValue(v, held); !e.empty()) return e;
      held ? input.pressKey(name) : input.releaseKey(name);
      return {};
    };
  } else if (path.head == kPointer) {
    out.read = [&input] { return Value(input.pointer(0)); };
    out.write = [&input](const Value& v) -> std::string {
      bool held = false;
      if (auto e = FieldTraits<bool>::fromValue(v, held); !e.empty()) return e;
      held ? input.pressPointer(0) : input.releasePointer(0);
      return {};
    };
  } else if (path.head == kPointerPosition) {
    out.read = [&input] { return positionValue(input.pointerPosition()); };
    out.write = [&input](const Value& v) -> std::string {
      glm::vec2 position(0.0f);
      if (auto e = FieldTraits<glm::vec2>::fromValue(v, position); !e.empty()) return e;
      input.setPointerPosition(position);
      return {};
    };
  } else if (path.head == kTouch) {
    // readArgument let through only numbers from 0 to 9, so for a path it parsed this conversion
    // cannot throw.
    const int id = std::stoi(path.segments.at(0));
    out.read = [&input, id] {
      const Touch* touch = findTouch(input, id);
      return touch ? positionValue(touch->position) : Value();
    };
    out.write = [&input, id](const Value& v) { return writeTouch(input, id, v); };
  } else if (path.head == kTouches) {
    // Only a reader is set; out.write stays as the caller passed it, which is what makes the count
    // read only.
    out.read = [&input] { return Value(static_cast<int>(input.touches().size())); };
  } else {
    handled = false;
  }
  return {};
}

}  // namespace sp::script
