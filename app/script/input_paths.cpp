/*
 * Reads and resolves every input path of the scripts, trying the device's paths first and then the
 * named axes and buttons of VirtualInput and the on-screen joystick. Parsing fills a Path, and
 * resolving turns it into a Place with a reader and a writer. The writers convert the value first
 * and change the input only when that succeeds.
 */
#include "app/script/input_paths.h"

#include <fmt/format.h>

#include "app/script/device_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"
#include "platform/packages/virtual_input.h"

namespace sp::script {
namespace {

constexpr const char* kAxis = "input.axis";
constexpr const char* kButton = "input.button";
constexpr const char* kHorizontal = "input.joystick.horizontal";
constexpr const char* kVertical = "input.joystick.vertical";

// Joystick paths carry no name, so they make sense only with exactly one active joystick. None or
// several, say 2, give an error and leave `out` unset.
std::string findJoystick(Engine& engine, Joystick*& out) {
  std::vector<Joystick*> active = engine.findObjectsOfType<Joystick>();
  if (active.size() == 1) {
    out = active.front();
    return {};
  }
  if (active.empty()) return "there is no active joystick in the scene";
  return fmt::format("there are {} active joysticks in the scene", active.size());
}

}  // namespace

bool parseInputPath(const std::vector<std::string>& words, std::size_t& pos, Path& out,
                    std::string& error) {
  // True means that the word was a device path, even if its argument was wrong; the reason is then
  // in `error`.
  if (parseDevicePath(words, pos, out, error)) return true;
  const std::string& word = out.text;
  if (word == kHorizontal || word == kVertical) {
    out.kind = Path::Kind::Input;
    out.head = word;
    // No argument follows, so nothing else would remove a text the caller's string may still hold.
    error.clear();
    return true;
  }
  if (word != kAxis && word != kButton) return false;
  out.kind = Path::Kind::Input;
  out.head = word;
  error = readPathName(words, pos, out);
  return true;
}

std::string resolveInputPlace(Engine& engine, const Path& path, Place& out) {
  bool device = false;
  // The flag decides and not the error, since an empty error is also what a path of another kind
  // gives.
  if (auto error = resolveDevicePlace(engine, path, out, device); device) return error;
  VirtualInput& input = VirtualInput::of(engine);
  if (path.head == kAxis || path.head == kButton) {
    const std::string name = path.segments.at(0);
    if (path.head == kAxis) {
      out.read = [&input, name] { return Value(input.axis(name)); };
      out.write = [&input, name](const Value& v) -> std::string {
        float value = 0;
        if (auto e = FieldTraits<float>::fromValue(v, value); !e.empty()) return e;
        input.setAxis(name, value);
        return {};
      };
    } else {
      out.read = [&input, name] { return Value(input.button(name)); };
      out.write = [&input, name](const Value& v) -> std::string {
        bool held = false;
        if (auto e = FieldTraits<bool>::fromValue(v, held); !e.empty()) return e;
        if (held)
          input.pressButton(name);
        else
          input.releaseButton(name);
        return {};
      };
    }
    return {};
  }
  Joystick* joystick = nullptr;
  if (auto error = findJoystick(engine, joystick); !error.empty()) return error;
  const bool horizontal = path.head == kHorizontal;
  // A handle and not the bare pointer, because the joystick may be destroyed before the closures
  // run. Reading then gives an empty value and writing an error.
  Handle<Joystick> handle(joystick);
  out.read = [handle, horizontal]() -> Value {
    Joystick* stick = handle.get();
    if (!stick) return Value();
    return Value(horizontal ? stick->input().x : stick->input().y);
  };
  out.write = [handle, horizontal](const Value& v) -> std::string {
    Joystick* stick = handle.get();
    if (!stick) return "the joystick is gone";
    float value = 0;
    if (auto e = FieldTraits<float>::fromValue(v, value); !e.empty()) return e;
    // Both axes are set together, so the current pair is read and one half replaced: writing 0.5
    // to horizontal at (0, 1) gives (0.5, 1).
    glm::vec2 axes = stick->input();
    (horizontal ? axes.x : axes.y) = value;
    stick->setInput(axes);
    return {};
  };
  return {};
}

}  // namespace sp::script
