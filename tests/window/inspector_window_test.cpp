// The inspector's window on a headless ImGui context: F1, picking with a click in the view, and
// which events it keeps from the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/inspector/picking.h"
#include "app/window/inspector.h"
#include "platform/engine/camera.h"
#include "platform/physics/collider.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class InspectorWindowTest : public EngineTest {
 protected:
  InspectorWindowTest() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1280, 720};
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    GameObject& eye = engine().createObject("Eye");
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<Camera>();
    GameObject& crate = engine().createObject("Crate");
    crate.addComponent<BoxCollider>()->size = glm::vec3(2);
    engine().runFrame();
  }
  ~InspectorWindowTest() override { ImGui::DestroyContext(); }

  void frame() {
    ImGui::NewFrame();
    inspector.draw(engine());
    ImGui::Render();
  }
  static SDL_Event key(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    return event;
  }
  static SDL_Event button(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }

  window::Inspector inspector;
};

TEST_F(InspectorWindowTest, F1OpensItAndAClickInTheViewSelectsWhatThePointerIsOn) {
  // Closed, the click is the game's.
  EXPECT_FALSE(inspector.handle(button(true, 640, 360), engine(), false));
  EXPECT_EQ(inspector.selected(), nullptr);

  EXPECT_TRUE(inspector.handle(key(SDLK_F1), engine(), false));
  EXPECT_TRUE(inspector.isOpen());
  frame();
  // The click and its release stay with the inspector.
  EXPECT_TRUE(inspector.handle(button(true, 640, 360), engine(), false));
  EXPECT_TRUE(inspector.handle(button(false, 640, 360), engine(), false));
  ASSERT_NE(inspector.selected(), nullptr);
  EXPECT_EQ(inspector.selected()->name(), "Crate");
  frame();

  // Clicks on the game's own widgets stay the game's; one on empty ground selects nothing.
  EXPECT_FALSE(inspector.handle(button(true, 640, 360), engine(), true));
  EXPECT_TRUE(inspector.handle(button(true, 100, 700), engine(), false));
  EXPECT_EQ(inspector.selected()->name(), "Crate");
  // With nothing to undo, Esc is the game's back key as ever.
  EXPECT_FALSE(inspector.handle(key(SDLK_ESCAPE), engine(), false));

  EXPECT_TRUE(inspector.handle(key(SDLK_F1), engine(), false));
  EXPECT_FALSE(inspector.isOpen());
}

TEST_F(InspectorWindowTest, ItsOwnWindowKeepsThePointerFromTheGameAndFromPicking) {
  // A wall to the right that the pointer's ray at the right edge would meet.
  GameObject& wall = engine().createObject("Wall");
  wall.transform().setPosition({20, 0, 10});
  wall.addComponent<BoxCollider>()->size = glm::vec3(20);
  engine().runFrame();
  inspector.handle(key(SDLK_F1), engine(), false);
  frame();
  // The window stands along the right edge of the screen.
  EXPECT_TRUE(inspector.handle(button(true, 1270, 360), engine(), false));
  EXPECT_EQ(inspector.selected(), nullptr);
  // It was the window: the pointer is on the wall.
  EXPECT_EQ(inspector::pickObject(engine(), {1270, 360}, {1280, 720}), &wall);
  EXPECT_TRUE(inspector.runsFrame());
}

TEST_F(InspectorWindowTest, APauseHoldsTheFramesButForOneStepAndEndsWithTheInspector) {
  inspector.handle(key(SDLK_F1), engine(), false);
  inspector.setPaused(true);
  EXPECT_FALSE(inspector.runsFrame());
  inspector.stepOneFrame();
  EXPECT_TRUE(inspector.runsFrame());
  EXPECT_FALSE(inspector.runsFrame());
  inspector.handle(key(SDLK_F1), engine(), false);
  EXPECT_TRUE(inspector.runsFrame());
  EXPECT_TRUE(inspector.runsFrame());
}

}  // namespace
}  // namespace sp::test
