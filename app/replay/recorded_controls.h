#pragma once

#include <string>

#include "app/autopilot/player_io.h"
#include "app/replay/input_recorder.h"

namespace sp::replay {

// The autopilot's controls fed through an input recorder, so that a campaign can be replayed.
class RecordedControls : public autopilot::PlayerControls {
 public:
  explicit RecordedControls(InputRecorder& input) : input_(input) {}
  void setAxis(const std::string& name, float value) override { input_.setAxis(name, value); }
  void pressButton(const std::string& name) override { input_.pressButton(name); }
  void releaseButton(const std::string& name) override { input_.releaseButton(name); }
  std::string click(const std::string& widget) override { return input_.clickNamed(widget); }

 private:
  InputRecorder& input_;
};

}  // namespace sp::replay
