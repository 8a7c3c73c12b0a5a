#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace sp::test {

// A component with one field of each kind the scripts read and write.
class ScriptProbe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Handle<GameObject> panel;
  Handle<Text> caption;
  Handle<Slider> bar;
  Handle<ScriptProbe> partner;
  std::vector<Handle<GameObject>> items;
  int updates = 0;

  void onUpdate() override { ++updates; }
  void onApplicationQuit() override { engine().store().setInt("quit-" + label, count); }
  void bump() { ++count; }
  void add(int amount) { count += amount; }
  void say(std::string text);
  void setUp(const std::string& text, int more, bool raised) {
    label = text;
    count += more;
    flag = raised;
  }
  void quitGame() { engine().quit(); }
  void loadOther() { engine().loadSceneNow("ScriptOther"); }
  void save() { engine().store().save(); }
  void open(std::string address) { engine().app().openUrl(address); }
  void shoot();
  static void describe(TypeBuilder<ScriptProbe>& t);
};

// A static class with initial values that a restart brings back.
struct ScriptState {
  static int level;
  static std::string title;
  static void nextLevel() { ++level; }
  static void reset() {
    level = 1;
    title = "start";
  }
};

}  // namespace sp::test
