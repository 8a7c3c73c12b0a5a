#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/replay/input_recorder.h"
#include "platform/engine/hold_control.h"
#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "platform/packages/virtual_input.h"

namespace sp::replay {
namespace {

// Two panels whose buttons share one path (one presses "Fire", the other lets go of it), a hold
// control, a slider and a hidden button.
constexpr const char* kScene = R"({"objects": [
  {"name": "Presser", "components": [{"type": "OnScreenButton", "fields": {"buttonName": "Fire"}}]},
  {"name": "Panel", "children": [{"name": "Ok", "components": [{"type": "Button", "fields":
    {"onClick": [{"target": "Presser", "component": "OnScreenButton", "op": "pointerDown"}]}}]}]},
  {"name": "Panel", "children": [{"name": "Ok", "components": [{"type": "Button", "fields":
    {"onClick": [{"target": "Presser", "component": "OnScreenButton", "op": "pointerUp"}]}}]}]},
  {"name": "Canvas", "children": [
    {"name": "Lift", "components": [{"type": "HoldControl"}]},
    {"name": "Lever", "components": [{"type": "Slider"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}
  ]}
]})";

class ReplayInput : public test::EngineTest {
 protected:
  GameObject& find(const std::string& path, int occurrence = 0) {
    GameObject* object = findByPath(engine(), path, occurrence);
    EXPECT_TRUE(object) << path;
    return *object;
  }
};

TEST_F(ReplayInput, WhatTheRecorderKeepsFeedsAFreshGameTheSameWay) {
  ASSERT_TRUE(load(kScene));
  InputRecorder input(engine());
  input.setAxis("Vertical", 0.5f);  // before recording: fed, not kept
  input.startRecording();
  input.setAxis("Vertical", 0.5f);  // no change: not kept
  input.setAxis("Vertical", 1);
  input.pressButton("RT");
  input.pressButton("RT");      // already held
  input.releaseButton("Jump");  // never held
  input.tapKey("escape");
  input.pressPointer(0);
  input.pressPointer(7);  // no such button
  input.setDeviceAxis("Mouse X", 2.5f);
  input.setTouches({{1, {10, 20}, {1, 0}}});
  engine().runFrame();
  EXPECT_EQ(input.click(find("Panel/Ok", 1)), "");
  EXPECT_EQ(input.click(find("Panel/Ok", 0)), "");
  EXPECT_NE(input.click(*engine().findObject("Hidden", true)), "");  // hidden: refused, not kept
  EXPECT_EQ(input.hold(find("Canvas/Lift")), "");
  EXPECT_EQ(input.slide(find("Canvas/Lever"), 0.75f), "");
  engine().runFrame();
  EXPECT_EQ(input.letGo(find("Canvas/Lift")), "");
  input.releaseButton("RT");

  const std::vector<InputEvent> events = input.events();
  std::vector<std::string> kinds;
  for (const InputEvent& e : events) kinds.push_back(kindText(e.kind));
  EXPECT_EQ(kinds, (std::vector<std::string>{"axis", "press", "key-tap", "pointer-down",
                                             "device-axis", "touches", "click", "click", "hold",
                                             "slide", "let-go", "release"}));
  EXPECT_EQ(events[6].occurrence, 1);
  EXPECT_EQ(events[6].frame, 1);
  EXPECT_EQ(events[10].frame, 2);

  // A second game from the same scene, fed the kept inputs, ends up where the first one did.
  ASSERT_TRUE(load(kScene, "Again"));
  VirtualInput::of(engine()).setAxis("Vertical", 0.5f);
  for (const InputEvent& e : events) EXPECT_EQ(applyInput(engine(), e), "") << kindText(e.kind);
  const VirtualInput& virtualInput = VirtualInput::of(engine());
  EXPECT_EQ(virtualInput.axis("Vertical"), 1.0f);
  EXPECT_FALSE(virtualInput.button("RT"));
  // The second panel's button let go of "Fire" before the first one pressed it: each click
  // reached the button it was recorded on.
  EXPECT_TRUE(virtualInput.button("Fire"));
  EXPECT_TRUE(engine().input().keyDown("escape"));
  EXPECT_TRUE(engine().input().pointer(0));
  EXPECT_EQ(engine().input().axis("Mouse X"), 2.5f);
  ASSERT_EQ(engine().input().touches().size(), 1u);
  EXPECT_EQ(engine().input().touches()[0].position, glm::vec2(10, 20));
  EXPECT_FALSE(find("Canvas/Lift").getComponent<HoldControl>()->held());
  EXPECT_EQ(find("Canvas/Lever").getComponent<Slider>()->value(), 0.75f);

  // Widgets that are gone are named in the refusal.
  InputEvent gone = events[6];
  gone.occurrence = 5;
  EXPECT_NE(applyInput(engine(), gone).find("\"Panel/Ok\""), std::string::npos);
}

}  // namespace
}  // namespace sp::replay
