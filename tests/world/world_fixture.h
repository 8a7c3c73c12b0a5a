#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine_fixture.h"
#include "state/game_constants.h"

namespace sp::test {

// A fresh engine and game state; objects are built in code by each test.
class WorldTest : public EngineTest {
 protected:
  void runGameSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    engine().runFrames(frames);
  }

  // How many error lines mention `text`.
  static int errorsWith(const std::string& text) {
    const auto& lines = logLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
      return l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
    }));
  }

  std::vector<Handle<GameObject>> makeObjects(const std::string& prefix, int count) {
    std::vector<Handle<GameObject>> made;
    for (int i = 0; i < count; ++i)
      made.emplace_back(&engine().createObject(prefix + std::to_string(i)));
    return made;
  }

  // Which of the objects are active, as a text of 0s and 1s ("100").
  static std::string litPattern(const std::vector<Handle<GameObject>>& objects) {
    std::string pattern;
    for (const auto& o : objects) pattern += o.get() && o->activeSelf() ? '1' : '0';
    return pattern;
  }
};

}  // namespace sp::test
