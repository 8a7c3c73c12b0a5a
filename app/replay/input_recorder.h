#pragma once

#include <string>
#include <vector>

#include "app/replay/input_event.h"

namespace sp::replay {

// The door through which a player's input reaches the game: a window, the autopilot or a test
// feeds every input through it between frames, and it hands the input on to the virtual input,
// the device input or the widget. Once recording, it also keeps each input that changed
// something, numbered by the frames run before it, for a replay file.
class InputRecorder {
 public:
  explicit InputRecorder(Engine& engine) : engine_(engine) {}

  void startRecording() { recording_ = true; }
  bool recording() const { return recording_; }
  const std::vector<InputEvent>& events() const { return events_; }

  // The virtual input: named axes and buttons.
  void setAxis(const std::string& name, float value);
  void pressButton(const std::string& name);
  void releaseButton(const std::string& name);

  // The device: keys, pointer buttons, its own axes ("Mouse X") and the fingers on the screen.
  void pressKey(const std::string& key);
  void releaseKey(const std::string& key);
  void tapKey(const std::string& key);
  void pressPointer(int button);
  void releasePointer(int button);
  void setDeviceAxis(const std::string& name, float value);
  void setTouches(const std::vector<Touch>& touches);

  // On-screen widgets. Each returns why the widget did not take the input, empty when it did.
  std::string click(GameObject& button);
  // Taps the first visible on-screen button of that name, as the autopilot names them.
  std::string clickNamed(const std::string& name);
  std::string hold(GameObject& control);
  std::string letGo(GameObject& control);
  std::string slide(GameObject& slider, float value);

  // The full-screen ad's close or skip button; returns why nothing closed (no ad showing).
  std::string closeAd();

 private:
  // Feeds the input and keeps it when recording; returns the widget's refusal, if any.
  std::string feed(InputEvent event);
  std::string feedWidget(InputKind kind, GameObject& widget, float value = 0);

  Engine& engine_;
  bool recording_ = false;
  std::vector<InputEvent> events_;
};

}  // namespace sp::replay
