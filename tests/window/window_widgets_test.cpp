// The window's widget layer and input on a headless ImGui context: where widgets land, which
// ones show, and that presses reach the game only through the window input.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/replay/input_recorder.h"
#include "app/window/widget_layer.h"
#include "app/window/window_input.h"
#include "mission/game_play_manager.h"
#include "mission/timer.h"
#include "platform/engine/audio.h"
#include "platform/packages/rider_controller.h"
#include "platform/packages/virtual_input.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

// The pixel positions worked out in the tests rest on this 16:9 size.
constexpr glm::vec2 kScreen{1280, 720};

// Input takes three steps here: WindowInput collects the events, a drawn frame turns pointers into
// presses on widgets, and feed() hands the result to the game through the recorder. Until feed()
// runs the game has seen nothing, so tests check it only afterwards.
class WindowWidgetsTest : public EngineTest {
 protected:
  WindowWidgetsTest() {
    // ImGui keeps one current context; the destructor ends this one so that the next test starts
    // with fresh widget state.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {kScreen.x, kScreen.y};
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels builds the font atlas. No renderer backend does it here, and
    // NewFrame() asserts on an atlas that is not built; the pixels themselves go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~WindowWidgetsTest() override { ImGui::DestroyContext(); }

  // One drawn frame with the pointer at `pointer` (off the screen when none).
  void frame(std::optional<glm::vec2> pointer = std::nullopt, bool down = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer ? ImVec2(pointer->x, pointer->y) : ImVec2(-1e6f, -1e6f);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    widgets.draw(engine(), input, kScreen);
    ImGui::Render();
  }
  // Presses the pointer on the widget of that name and lets go, then feeds the game.
  void click(const std::string& name) {
    // centreOf() knows widgets from the last drawn frame, so a test calls frame() after loading or
    // changing the scene. When the widget is missing, ASSERT_TRUE fails the test but leaves only
    // this helper; the caller goes on.
    const auto centre = widgets.centreOf(name);
    ASSERT_TRUE(centre) << name << " is not drawn";
    // ImGui counts a click when the button goes down and comes up over the same widget, which
    // takes two frames.
    frame(*centre, true);
    frame(*centre, false);
    input.feed(door);
  }
  bool playing(const std::string& sound) {
    GameObject* object = engine().findObject(sound);
    return object && object->getComponent<AudioSource>()->isPlaying();
  }
  // The layout goes straight before "onClick" in the JSON, so it must be either empty or end with
  // a comma.
  static std::string button(const std::string& name, const std::string& layout,
                            const std::string& sound) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button", "fields": {)" + layout +
           R"("onClick": [{"target": ")" + sound +
           R"(", "component": "AudioSource", "op": "Play"}]}}]})";
  }

  window::WidgetLayer widgets;
  window::WindowInput input;
  replay::InputRecorder door{engine()};
};

// Two silent sources serve as witnesses: a button's binding plays one of them, so playing() tells
// which button was pressed. The text is a piece of a JSON list, without brackets of its own.
const char* kSounds = R"({"name": "SoundA", "components": [{"type": "AudioSource"}]},
                         {"name": "SoundB", "components": [{"type": "AudioSource"}]})";

TEST_F(WindowWidgetsTest, PlacedButtonSitsAtItsAnchorAndItsClickRunsItsBinding) {
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + R"(, {"name": "Canvas",
    "children": [)" +
                   button("Ok", R"("anchor": "bottom-right", "position": [-20, -20],
    "size": [200, 50], )",
                          "SoundA") +
                   "]}]}"));
  frame();
  // The offset applies to the anchored corner: right edge 1280 - 20 = 1260, bottom edge 720 - 20 =
  // 700. Half the size of 200 by 50 then leads back to the centre, (1160, 675).
  EXPECT_EQ(widgets.centreOf("Ok"), glm::vec2(1280 - 20 - 100, 720 - 20 - 25));
  click("Ok");
  EXPECT_TRUE(playing("SoundA"));
  EXPECT_TRUE(logContains("Window: pressed \"Ok\""));
}

TEST_F(WindowWidgetsTest, ADialogTakesThePointerFromWhatIsBeneathAndHiddenPanelsShowNothing) {
  // Play and Yes get this same rectangle, so a press there must go to the dialog's button alone.
  const std::string centred = R"("anchor": "center", "size": [200, 60], )";
  // Rate lies between the dialog's button and its caption: under the dialog's backdrop.
  ASSERT_TRUE(load(
      std::string(R"({"objects": [)") + kSounds + R"(,
    {"name": "Menu", "children": [)" +
      button("Play", centred, "SoundA") + "," +
      button("Rate", R"("anchor": "center", "position": [0, 60], "size": [200, 40], )", "SoundA") +
      R"(]},
    {"name": "Canvas", "children": [{"name": "Dialog", "children": [)" +
      button("Yes", centred, "SoundB") + R"(, {"name": "Caption", "components": [
      {"type": "Text", "fields": {"text": "Sure?", "anchor": "center", "position": [0, 120],
       "size": [300, 30]}}]}]}]}]})"));
  frame();
  // Rate covers y 400 to 440, clear of Yes (330 to 390) and Caption (465 to 495). Nothing of the
  // dialog but its backdrop can stop this press.
  click("Rate");
  EXPECT_FALSE(playing("SoundA"));
  click("Yes");
  EXPECT_TRUE(playing("SoundB"));
  EXPECT_FALSE(playing("SoundA"));

  engine().findObject("Dialog")->setActive(false);
  frame();
  EXPECT_FALSE(widgets.centreOf("Yes"));
  click("Play");
  EXPECT_TRUE(playing("SoundA"));
}

TEST_F(WindowWidgetsTest, WidgetsWithoutLayoutStackDownTheirCanvasColumn) {
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + R"(, {"name": "Canvas",
    "children": [)" +
                   button("First", "", "SoundA") + "," + button("Second", "", "SoundB") + "]}]}"));
  frame();
  const auto first = widgets.centreOf("First"), second = widgets.centreOf("Second");
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(first->x, second->x);
  EXPECT_LT(first->y, second->y);
  click("Second");
  EXPECT_TRUE(playing("SoundB"));
}

TEST_F(WindowWidgetsTest, NoWordShownComesFromAnObjectName) {
  // Stacked and placed widgets, a gauge, a picture, a panel and a button with only a label.
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + R"(, {"name": "LoadingCanvas",
    "children": [{"name": "Lookout", "children": [
      {"name": "LoadSlider", "components": [{"type": "Slider", "fields": {"anchor": "top"}}]},
      {"name": "Spinner", "components": [{"type": "Image", "fields": {"fillAmount": 0.5}}]},
      {"name": "Lock2", "components": [{"type": "Image"}]},
      {"name": "PauseRestartButton", "components": [{"type": "Button"}]},
      {"name": "HelpButton", "components": [{"type": "Button", "fields": {"anchor": "top-left",
        "label": "Help", "icon": "play"}}]},
      {"name": "Caption", "components": [{"type": "Text", "fields": {"text": "Hold on"}}]}
    ]}]}]})"));
  frame();
  // Help comes from a label and Hold on from a text. The other widgets have neither, and neither
  // their names nor the icon's name may stand in.
  EXPECT_EQ(widgets.wordsShown(), (std::vector<std::string>{"Help", "Hold on"}));
  EXPECT_TRUE(widgets.centreOf("PauseRestartButton"));  // still drawn and pressable
}

// Each dialog takes the pointer from everything drawn before it, the one shown last lying on top,
// whatever the order of the scene: a top-level dialog over a menu, a message inside a dialog, and
// a dialog opened over another.
TEST_F(WindowWidgetsTest, EachDialogBlocksThePointerAndTheLastShownLiesOnTop) {
  const std::string spot = R"("anchor": "center", "size": [200, 60], )";
  // LaterYes and Claim share one rectangle, Later comes first in the scene and starts inactive,
  // and Message is nested in Calendar. Drawing in scene order alone would put Calendar over Later.
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + R"(,
    {"name": "Later", "active": false, "children": [)" +
                   button("LaterYes", spot, "SoundB") + R"(, {"name": "Sure", "components": [
      {"type": "Text", "fields": {"text": "Sure?", "anchor": "center", "position": [0, -80]}}]}]},
    {"name": "Menu", "children": [)" +
                   button("Play", R"("anchor": "top", "size": [200, 60], )", "SoundA") + R"(]},
    {"name": "Calendar", "children": [)" +
                   button("Claim", spot, "SoundA") + R"(, {"name": "Days", "components": [
      {"type": "Text", "fields": {"text": "Day 1", "anchor": "center", "position": [0, -80]}}]},
      {"name": "Message", "active": false, "children": [{"name": "Prize", "components": [
        {"type": "Text", "fields": {"text": "You got 100 coins!", "anchor": "center"}}]},)" +
                   button("MessageOk", R"("anchor": "center", "position": [0, 30],
      "size": [200, 60], )",
                          "SoundB") +
                   R"(]}]}]})"));
  frame();
  EXPECT_TRUE(widgets.dialogShown());
  click("Play");  // under the calendar's dimmed screen
  EXPECT_FALSE(playing("SoundA"));

  engine().findObject("Message", true)->setActive(true);
  frame();
  click("Claim");  // under the message
  EXPECT_FALSE(playing("SoundA"));
  click("MessageOk");
  EXPECT_TRUE(playing("SoundB"));
  // Stopped so that a playing SoundB after the next click can come only from LaterYes.
  engine().findObject("SoundB")->getComponent<AudioSource>()->stop();

  // Shown after the calendar, first in the scene: still on top, in the very spot of Claim.
  engine().findObject("Message")->setActive(false);
  engine().findObject("Later", true)->setActive(true);
  frame();
  click("LaterYes");
  EXPECT_TRUE(playing("SoundB"));
  EXPECT_FALSE(playing("SoundA"));
  EXPECT_EQ(widgets.backButton(), std::nullopt);  // neither dialog has a way back
}

TEST_F(WindowWidgetsTest, TheHealthBarFollowsTheRidersHealthAndAHitIsSignalledOnce) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "MainCanvas"},
    {"name": "Rider", "tag": "Player", "components": [{"type": "RiderController"}]},
    {"name": "Controller", "components": [{"type": "GamePlayManager", "fields": {
      "player": "Rider", "mainCanvas": "MainCanvas"}}]}]})"));
  engine().runFrame();
  frame();
  ASSERT_TRUE(widgets.hud().healthShown());
  EXPECT_FLOAT_EQ(*widgets.hud().healthShown(), 1.0f);
  EXPECT_FALSE(widgets.hud().playerHitThisFrame());
  RiderController* rider = engine().findObject("Rider")->getComponent<RiderController>();
  // 35 of 100 health points leave 0.65. No engine frame runs between the hit and the drawing, so
  // the bar reads the rider's health at the moment it is drawn.
  rider->onHit(35);
  frame();
  EXPECT_FLOAT_EQ(*widgets.hud().healthShown(), 0.65f);
  EXPECT_TRUE(widgets.hud().playerHitThisFrame());
  // The signal lasts for one drawn frame: this one finds no further loss.
  frame();
  EXPECT_FALSE(widgets.hud().playerHitThisFrame());
  rider->onHit(500);
  frame();
  EXPECT_FLOAT_EQ(*widgets.hud().healthShown(), 0.0f);
}

// A health bar over a head is drawn where the game's camera sees its object, and not at all behind
// the camera.
TEST_F(WindowWidgetsTest, AWorldBarFollowsItsObjectOnTheScreen) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
    {"name": "Guard", "position": [0, 0, 10], "children": [{"name": "Bar", "components": [
      {"type": "Slider", "fields": {"anchor": "world", "position": [0, -10], "size": [80, 10],
       "maxValue": 100, "value": 40}}]}]}]})"));
  frame();
  const auto ahead = widgets.centreOf("Bar");
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, 640, 0.01f);
  EXPECT_NEAR(ahead->y, 350, 0.01f);  // the screen's middle, 10 pixels up
  engine().findObject("Guard")->transform().setPosition({5, 0, 10});
  frame();
  // tan(half the vertical view) = 1 / sqrt(3); 5 / 10 of the half width at 16:9
  EXPECT_NEAR(widgets.centreOf("Bar")->x, 640 + 0.5f * 640 * std::sqrt(3.0f) / (16.0f / 9), 0.5f);
  engine().findObject("Guard")->transform().setPosition({0, 0, -10});
  frame();
  // Behind the camera the bar still has a centre, but one far left of the screen, where nothing
  // shows. Plain projection would put it back in the middle.
  EXPECT_LT(widgets.centreOf("Bar")->x, -1000);
}

// The fail panel says why the mission was lost, from what the game left behind.
TEST_F(WindowWidgetsTest, TheFailPanelNamesTheCause) {
  struct Case {
    const char* how;
    window::FailCause cause;
    const char* words;
  };
  for (const Case& c : {Case{"time", window::FailCause::Time, "Time ran out"},
                        Case{"shot", window::FailCause::Death, "You were shot down"},
                        Case{"water", window::FailCause::Water, "You fell into the water"}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "MainCanvas"},
      {"name": "FailPanel", "active": false},
      {"name": "Countdown", "components": [{"type": "Timer", "fields": {"timeLeft": 60}}]},
      {"name": "Rider", "tag": "Player", "components": [{"type": "RiderController"}]},
      {"name": "Controller", "components": [{"type": "GamePlayManager", "fields": {
        "player": "Rider", "mainCanvas": "MainCanvas", "levelFailPanel": "FailPanel",
        "time": "Countdown"}}]}]})"));
    engine().runFrame();
    frame();
    EXPECT_EQ(widgets.hud().failCause(), window::FailCause::None);
    auto& game = *engine().findObjectOfType<GamePlayManager>();
    if (std::string(c.how) == "time") {
      // Here the game must end by itself: the clock runs low and the frames that follow bring up
      // the panel without a call to GameOver().
      engine().findObjectOfType<Timer>()->timeLeft = 1.2f;
      engine().runFrames(30);
    } else {
      // The water case has no step of its own: a loss with the rider unhurt and time left on the
      // clock is taken for a fall into the water.
      if (std::string(c.how) == "shot")
        engine().findObject("Rider")->getComponent<RiderController>()->onHit(1000);
      engine().runFrame();
      game.GameOver();
    }
    ASSERT_TRUE(engine().findObject("FailPanel")->activeInHierarchy());
    frame();
    EXPECT_EQ(widgets.hud().failCause(), c.cause);
    EXPECT_STREQ(window::failCauseText(widgets.hud().failCause()), c.words);
  }
}

// Fills in just the type and the key; the zeroed rest means no modifiers and no key repeat.
SDL_Event keyEvent(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.sym = key;
  return event;
}

TEST_F(WindowWidgetsTest, KeysMoveTheStickHoldTheShootButtonAndMount) {
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + "," +
                   button("MountButton", "", "SoundA") + "]}"));
  // The two flags tell whether the widgets claim the pointer and the keyboard; both are free here.
  for (SDL_Keycode key : {SDLK_w, SDLK_d, SDLK_SPACE})
    input.handle(keyEvent(key, true), false, false);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // Mouse motion is scaled by a tenth, and y is turned round since SDL counts it downwards: 10 and
  // -20 become 1 and 2.
  motion.motion.xrel = 10;
  motion.motion.yrel = -20;
  input.handle(motion, false, false);
  input.feed(door);
  VirtualInput& virtualInput = VirtualInput::of(engine());
  // The mouse is the device's own axis, which the virtual input and the free-fly camera both read.
  EXPECT_FLOAT_EQ(engine().input().axis("Mouse X"), 1);
  EXPECT_FLOAT_EQ(virtualInput.axis("Mouse Y"), 2);
  // W and D together would give (1, 1), longer than a full push of the stick, so the pair is
  // scaled to length 1: about 0.707 each.
  EXPECT_NEAR(virtualInput.axis("Horizontal"), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(virtualInput.axis("Vertical"), std::sqrt(0.5f), 1e-5f);
  EXPECT_TRUE(virtualInput.button("RT"));

  input.handle(keyEvent(SDLK_SPACE, false), false, false);
  input.handle(keyEvent(SDLK_w, false), false, false);
  input.handle(keyEvent(SDLK_e, true), false, false);
  // D is still down, so of the stick's axes only the vertical one returns to 0. Mouse motion is
  // used up by the feed before, and without a new event its axis reads 0.
  input.feed(door);
  EXPECT_FALSE(virtualInput.button("RT"));
  EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 0);
  EXPECT_FLOAT_EQ(virtualInput.axis("Mouse X"), 0);
  EXPECT_TRUE(playing("SoundA"));
}

// SDL reports fingers as fractions of the window, so pixels are divided by the screen size.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, glm::vec2 pixels) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = pixels.x / kScreen.x;
  event.tfinger.y = pixels.y / kScreen.y;
  return event;
}

// One thumb steers while the other fires: every finger reaches the stick and the shoot button.
TEST_F(WindowWidgetsTest, TwoThumbsSteerAndShootAtOnce) {
  ASSERT_TRUE(load(R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Stick", "components": [{"type": "Joystick", "fields": {"anchor": "bottom-left",
      "position": [30, -30], "size": [200, 200]}}]},
    {"name": "Shoot", "components": [{"type": "OnScreenButton", "fields": {
      "anchor": "bottom-right", "position": [-40, -40], "size": [150, 150], "label": "Shoot"}}]}
    ]}]})"));
  VirtualInput& virtualInput = VirtualInput::of(engine());
  // The stick spans x 30 to 230 and y 490 to 690, so its centre is (130, 590). A finger at x 180
  // is 50 of the 100 pixels to the edge: 0.5.
  input.handle(fingerEvent(SDL_FINGERDOWN, 1, {180, 590}), false, false);  // half right
  input.handle(fingerEvent(SDL_FINGERDOWN, 2, {1165, 605}), false, false);
  // Events carry positions only; the drawing knows where the stick and the button lie and turns
  // them into input, so it must come before feed().
  frame();
  input.feed(door);
  EXPECT_NEAR(virtualInput.axis("Horizontal"), 0.5f, 1e-3f);
  EXPECT_NEAR(virtualInput.axis("Vertical"), 0, 1e-3f);
  EXPECT_TRUE(virtualInput.button("RT"));
  // Lifting one finger must free just its own widget: the stick keeps its 0.5.
  input.handle(fingerEvent(SDL_FINGERUP, 2, {1165, 605}), false, false);
  frame();
  input.feed(door);
  EXPECT_FALSE(virtualInput.button("RT"));
  EXPECT_NEAR(virtualInput.axis("Horizontal"), 0.5f, 1e-3f);
  input.handle(fingerEvent(SDL_FINGERUP, 1, {180, 590}), false, false);
  frame();
  input.feed(door);
  EXPECT_FLOAT_EQ(virtualInput.axis("Horizontal"), 0);
}

TEST_F(WindowWidgetsTest, TheRightMouseButtonHoldsTheAimButton) {
  ASSERT_TRUE(load(std::string(R"({"objects": [)") + kSounds + R"(, {"name": "AimButton",
    "components": [{"type": "HoldControl", "fields": {"anchor": "bottom-right", "label": "Aim",
      "onPointerDown": [{"target": "SoundA", "component": "AudioSource", "op": "Play"}],
      "onPointerUp": [{"target": "SoundB", "component": "AudioSource", "op": "Play"}]}}]}]})"));
  // The event is given no position and the drawn pointer is off the screen, so the right button
  // acts on AimButton wherever the mouse is.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  input.handle(press, false, false);
  frame();
  input.feed(door);
  EXPECT_TRUE(playing("SoundA"));
  EXPECT_FALSE(playing("SoundB"));
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  input.handle(release, false, false);
  frame();
  input.feed(door);
  EXPECT_TRUE(playing("SoundB"));
}

TEST_F(WindowWidgetsTest, KeysTypedIntoWidgetsAndPressesOnThemDoNotReachTheGame) {
  ASSERT_TRUE(load(R"({"objects": []})"));
  // Here the flags are set: the last one marks the key as typed into a widget, and the middle one
  // on the press below marks the pointer as taken. The same W without its flag would push the
  // stick fully up.
  input.handle(keyEvent(SDLK_w, true), false, true);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  input.handle(press, true, false);
  input.feed(door);
  EXPECT_FLOAT_EQ(VirtualInput::of(engine()).axis("Vertical"), 0);
  EXPECT_FALSE(VirtualInput::of(engine()).button("RT"));
}

}  // namespace
}  // namespace sp::test
