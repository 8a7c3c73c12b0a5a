/*
 * Runs whole scripts against the test scenes and judges them by the printed output, the pass and
 * fail counts and the exit status. All tests but the last go through runText, which builds a new
 * ScriptRunner for one text, so between runs only a data folder given in the options carries
 * anything over. Within a script the commands act on one running game, so each line depends on the
 * ones before it. The last test calls runScript on real files, because the exit status comes from
 * there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/runner.h"
#include "platform/engine/log.h"
#include "script_run.h"

namespace sp::script {
namespace {

using test_run::countExpects;
using test_run::FailingLine;
using test_run::runText;
using test_run::ScriptFailure;
using test_run::ScriptRun;
using test_run::testOptions;

// Builds a path that no other call shares: the process id keeps parallel test processes apart and
// the counter keeps calls within one process apart. Whatever an earlier process with the same id
// left there is removed. The folder itself is not created, so a caller that writes files into it
// must create it first, and the caller also removes it at the end.
std::filesystem::path freshFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             fmt::format("sp-script-test-{}-{}-{}", ::getpid(), name, counter++);
  std::filesystem::remove_all(dir);
  return dir;
}

// One long script on one scene, where later numbers build on earlier lines. The count goes from 7
// by add 5 to 12, by setUp with 4 to 16, is set back to 12 and reaches 13 by the button. The
// slider given 99 reads 10, because it keeps to its range. HiddenButton is refused as hidden on a
// fresh scene, but can be pressed here once Panel has been made active.
TEST(ScriptRunner, ReadsWritesAndCallsThroughEveryKindOfPath) {
  // The times near the end follow from 60 frames a second. Three frames give 0.05 s of game time,
  // and 2 s at a scale of 0.5 add 1 s, which makes 1.05. Updates are counted per frame whatever
  // the scale is, so 3 + 120 = 123.
  const std::string script = R"(
expect scene == "ScriptTest"
expect ScriptProbe#Hub.count == 2
expect ScriptProbe#Hub.speed == 1.5
expect ScriptProbe#Hub.speed > 1
expect ScriptProbe#Hub.speed <= 1.5
expect ScriptProbe#Hub.flag == false
expect ScriptProbe#Hub.label == "hub"
expect ScriptProbe#Hub.label != "helper"
expect ScriptProbe#Hub.panel.active == false
expect ScriptProbe#Hub.panel.fill == 0.25
expect ScriptProbe#Hub.caption.text == "0 / 2"
expect ScriptProbe#Hub.caption.active == true
expect ScriptProbe#Hub.bar.value == 4
expect ScriptProbe#Hub.partner.label == "helper"
expect ScriptProbe#Hub.partner.active == true
expect ScriptProbe#Hub.items.1.text == "0 / 2"
expect ScriptProbe#Hub.items.0.active == false
expect Text.text == "0 / 2"
expect Slider.value == 4
expect Image.fill == 0.25
expect Button#LockedButton.interactable == false
expect object "Caption".text == "0 / 2"
expect object "HiddenButton".active == false
expect ScriptState.level == 1
expect ScriptState.title == "start"
expect time.scale == 1
expect time.game == 0
expect audio.paused == false
expect store.anything == 0
expect store.anything exists == false
set ScriptProbe#Hub.count 7
expect ScriptProbe#Hub.count == 7
set ScriptProbe#Hub.caption.text "1 / 2"
expect Text.text == "1 / 2"
set ScriptProbe#Hub.bar.value 99
expect Slider.value == 10
set ScriptProbe#Hub.panel.active true
expect object "Panel".active == true
set ScriptState.title "changed"
expect ScriptState.title == "changed"
call ScriptState.nextLevel
expect ScriptState.level == 2
call ScriptProbe#Hub.add 5
expect ScriptProbe#Hub.count == 12
call ScriptProbe#Hub.partner.bump
expect ScriptProbe#Helper.count == 1
call ScriptProbe#Hub.say "hello there"
expect log "probe says hello there"
call ScriptProbe#Hub.setUp "set up" 4 true
expect ScriptProbe#Hub.label == "set up"
expect ScriptProbe#Hub.count == 16
expect ScriptProbe#Hub.flag == true
set ScriptProbe#Hub.count 12
press BumpButton
expect ScriptProbe#Hub.count == 13
press "HiddenButton"
set store.currency 500
expect store.currency == 500
expect store.currency exists
set audio.paused true
expect audio.paused == true
frames 3
expect ScriptProbe#Hub.updates == 3
set time.scale 0.5
advance 2
expect time.game == 1.05
expect ScriptProbe#Hub.updates == 123
scene ScriptOther
expect scene == "ScriptOther"
expect Text.text == "other"
)";
  const ScriptRun run = runText(script);
  // Only expect lines count as passed, so the whole summary is known from the text. A set, call or
  // press that fails also breaks the match, since the failed count is then no longer 0.
  EXPECT_EQ(run.output, fmt::format("{} passed, 0 failed\n", countExpects(script)));
}

// Runs one line on a fresh ScriptTest scene and checks the form of the report: script name, line
// number, the line as written, then the reason.
TEST_P(ScriptFailure, IsReportedWithTheLineAndWhy) {
  const auto& [line, message] = GetParam();
  const ScriptRun run = runText(line);
  EXPECT_EQ(run.result.failed, 1);
  const std::string prefix = "t.sps:1: " + line + ": ";
  ASSERT_TRUE(run.output.starts_with(prefix)) << run.output;
  const std::string firstLine = run.output.substr(0, run.output.find('\n'));
  // The search starts behind the prefix, because the prefix repeats the script line. Otherwise a
  // message whose words also stand in the line itself would be found there, even if the reason
  // given were a different one.
  EXPECT_NE(firstLine.find(message, prefix.size()), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with("\n0 passed, 1 failed\n")) << run.output;
}

// Each entry is a script of its own, so the values found are those the scene starts with, such as
// a count of 2 and a speed of 1.5. The message is only a part of the reason, which leaves the rest
// of the wording free to change. A new entry must be a single line that fails by itself, since the
// test wants exactly one failure and no pass.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptFailure,
    ::testing::Values(
        // comparisons that do not hold
        FailingLine{"expect ScriptProbe#Hub.count == 3", "expected 3, found 2"},
        FailingLine{"expect ScriptProbe#Hub.count > 2", "expected > 2, found 2"},
        FailingLine{"expect ScriptProbe#Hub.speed == 1.25", "expected 1.25, found 1.5"},
        FailingLine{"expect ScriptProbe#Hub.caption.text == \"1 / 2\"",
                    "expected \"1 / 2\", found \"0 / 2\""},
        FailingLine{"expect ScriptProbe#Hub.count == \"2\"", "expected \"2\", found 2"},
        FailingLine{"expect ScriptProbe#Hub.label < \"z\"", "texts can only be compared with =="},
        FailingLine{"expect ScriptProbe#Hub.flag > false", "true and false can only be compared"},
        FailingLine{"expect ScriptProbe#Hub.partner != 1", "cannot be compared"},
        FailingLine{"expect log \"never written\"",
                    "expected a log line containing \"never written\", found none"},
        FailingLine{"expect no log \"Scene loaded: ScriptTest\"",
                    "found \"Scene loaded: ScriptTest\""},
        FailingLine{"until scene == \"Never\" within 0.5",
                    "expected \"Never\" within 0.5 s, found \"ScriptTest\""},
        FailingLine{"until ScriptProbe#Hub.count >= 3 within 1",
                    "expected >= 3 within 1 s, found 2"},
        // paths that lead nowhere
        FailingLine{"expect ScriptProbe.count == 2",
                    "there are 2 ScriptProbe components in the scene; name one with "
                    "ScriptProbe#NAME"},
        FailingLine{"expect ScriptProbe#Nobody.count == 2",
                    "there is no ScriptProbe component on objects named \"Nobody\""},
        FailingLine{"expect Animator.rightHand == 1", "there is no Animator component"},
        FailingLine{"expect Nope.x == 1", "no component type or static class is named \"Nope\""},
        FailingLine{"expect ScriptProbe#Hub.nothing == 1", "ScriptProbe has no field \"nothing\""},
        FailingLine{"expect ScriptState.nothing == 1", "ScriptState has no field \"nothing\""},
        FailingLine{"expect ScriptState#Hub.level == 1", "ScriptState is a static class"},
        FailingLine{"expect ScriptProbe#Helper.panel.active == true",
                    "ScriptProbe#Helper.panel refers to nothing"},
        FailingLine{"expect ScriptProbe#Hub.items.2.active == true",
                    "has 2 entries; there is no entry 2"},
        FailingLine{"expect ScriptProbe#Hub.panel.text == \"x\"", "object \"Panel\" has no Text"},
        FailingLine{"expect ScriptProbe#Hub.panel.label == \"x\"", "is an object"},
        FailingLine{"expect object \"Twin\".active == true", "there are 2 objects named \"Twin\""},
        FailingLine{"expect object \"Ghost\".active == true", "there is no object named \"Ghost\""},
        FailingLine{"expect time.nothing == 1", "use time.scale, time.game or audio.paused"},
        // lines that cannot be read
        FailingLine{"expect scene = \"x\"", "= is not a comparison"},
        FailingLine{"expect store.k == x", "x is not a value"},
        FailingLine{"expect \"oops == 1", "a quote is not closed"},
        FailingLine{"expect no ScriptState.level == 1", "expect no works with log"},
        FailingLine{"until scene == \"x\" after 3", "usage: until"},
        FailingLine{"jump 3", "unknown command \"jump\""},
        FailingLine{"restart now", "usage: restart"}, FailingLine{"log", "usage: log clear"},
        FailingLine{"net maybe", "usage: net on|off"},
        FailingLine{"ads primary late", "usage: ads"},
        FailingLine{"advance -1", "seconds cannot be negative"},
        FailingLine{"advance soon", "soon is not a value"},
        FailingLine{"frames 1.5", "is not a number of frames"},
        // writes, calls and presses that cannot be made
        FailingLine{"set time.game 3", "time.game cannot be written"},
        FailingLine{"set scene \"x\"", "scene cannot be written"},
        FailingLine{"set time.scale -1", "the time scale cannot be negative"},
        FailingLine{"set store.k \"text\"", "stored values are integers"},
        FailingLine{"set store.k 2.5", "stored values are integers"},
        FailingLine{"set ScriptProbe#Hub.count 1.5", "expected an integer"},
        FailingLine{"set ScriptProbe#Hub.flag 1", "expected true or false"},
        FailingLine{"set ScriptProbe#Hub.count", "usage: set PATH VALUE"},
        FailingLine{"expect input.axis == 1", "input.axis needs a name"},
        FailingLine{"set input.button \"RT\" 1", "expected true or false"},
        FailingLine{"expect input.key == true", "input.key needs a name"},
        FailingLine{"set input.device.axis \"\" 1", "input.device.axis needs a name"},
        FailingLine{"set input.touch 10 [1, 2]", "input.touch needs a finger: input.touch 0 to"},
        FailingLine{"set input.touch -1 none", "input.touch needs a finger"},
        FailingLine{"set input.touch 0 true", "expected a vector"},
        FailingLine{"set input.touches 2", "input.touches cannot be written"},
        FailingLine{"set input.pointer 1", "expected true or false"},
        FailingLine{"set input.joystick.horizontal 1", "there is no active joystick in the scene"},
        FailingLine{"call ScriptProbe#Hub.fly", "ScriptProbe has no operation \"fly\""},
        FailingLine{"call ScriptProbe#Hub.add", "add takes an int argument"},
        FailingLine{"call ScriptProbe#Hub.bump 3", "bump takes no argument"},
        FailingLine{"call ScriptProbe#Hub.setUp \"x\" 4",
                    "setUp takes 3 arguments (text, int, bool), given 2"},
        FailingLine{"call ScriptProbe#Hub.setUp \"x\" true 4",
                    "setUp: argument 2 must be int, given true"},
        FailingLine{"call ScriptProbe#Hub.panel.bump", "is an object"},
        FailingLine{"call store.currency", "has no operations"},
        FailingLine{"press Ghost", "there is no object named \"Ghost\""},
        FailingLine{"press Caption", "object \"Caption\" has no button"},
        FailingLine{"press LockedButton", "button \"LockedButton\" is not interactable"},
        FailingLine{"press HiddenButton", "button \"HiddenButton\" is hidden"},
        FailingLine{"scene Missing", "scene \"Missing\" could not be loaded: "},
        FailingLine{"scene ../scenes/ScriptOther", "is not a scene name"},
        FailingLine{"enter Ghost Hub", "there is no object named \"Ghost\""},
        FailingLine{"leave Hub", "usage: leave VOLUME OTHER"}));

TEST(ScriptRunner, NumbersLinesAsWrittenAndGoesOnAfterAFailure) {
  const ScriptRun run = runText(
      "# a comment\n\n   \nexpect ScriptProbe#Hub.count == 5\r\n"
      "expect ScriptProbe#Hub.count == 2\n");
  EXPECT_EQ(run.output,
            "t.sps:4: expect ScriptProbe#Hub.count == 5: expected 5, found 2\n"
            "1 passed, 1 failed\n");
}

// The first until stops after exactly 10 updates and not at the end of its time limit. The second
// one can never hold, as the count stays 2, so it runs its full second: 10 + 60 = 70 updates.
TEST(ScriptRunner, UntilStopsAtTheFrameTheComparisonHolds) {
  const ScriptRun run = runText(R"(
until ScriptProbe#Hub.updates >= 10
expect ScriptProbe#Hub.updates == 10
until ScriptProbe#Hub.count == 0 within 1
expect ScriptProbe#Hub.updates == 70
)");
  // These are the two expect lines. An until that holds adds nothing to the passed count, while
  // one that runs out of time counts as failed.
  EXPECT_EQ(run.result.passed, 2);
  EXPECT_EQ(run.result.failed, 1);
  EXPECT_NE(run.output.find("t.sps:4: "), std::string::npos) << run.output;
}

// The restart first lets the running game quit, and onApplicationQuit then stores the count, 2 + 1
// = 3, under "quit-hub". After that the static level is back at 1 and the scene is loaded anew, so
// count, updates and game time have their first values again. Only the store lives on, although
// the script never calls save.
TEST(ScriptRunner, RestartQuitsThenStartsAFreshProcessOnTheSameData) {
  const ScriptRun run = runText(R"(
set ScriptState.level 5
set store.currency 40
call ScriptProbe#Hub.add 1
advance 1
restart
expect ScriptState.level == 1
expect store.currency == 40
expect store."quit-hub" == 3
expect ScriptProbe#Hub.count == 2
expect ScriptProbe#Hub.updates == 0
expect time.game == 0
)");
  EXPECT_EQ(run.output, "6 passed, 0 failed\n");
}

// Static fields belong to the test process and outlive a runner, so the second run sees level 1
// only if they are reset for each run.
TEST(ScriptRunner, EveryRunStartsFromTheInitialStaticsAndAnEmptyFolderThatIsRemoved) {
  const ScriptRun first = runText("set ScriptState.level 9\nset store.currency 5\n");
  EXPECT_EQ(first.result.failed, 0);
  EXPECT_FALSE(first.dataDir.empty());
  // By now the runner inside runText has been destroyed, and its temporary data folder must have
  // gone with it. The path can still be checked because runText copied it into the result.
  EXPECT_FALSE(std::filesystem::exists(first.dataDir));
  const ScriptRun second = runText("expect ScriptState.level == 1\nexpect store.currency == 0\n");
  EXPECT_EQ(second.output, "2 passed, 0 failed\n");
}

// A folder named in the options belongs to the caller: the runner creates it when it is missing
// and leaves it in place afterwards, so the second run reads the 77 written by the first. That is
// also why the test removes it itself.
TEST(ScriptRunner, GivenDataFolderKeepsProgressBetweenRuns) {
  auto options = testOptions();
  options.dataDir = freshFolder("data");
  EXPECT_EQ(runText("set store.currency 77\n", options).result.failed, 0);
  EXPECT_TRUE(std::filesystem::exists(*options.dataDir));
  EXPECT_EQ(runText("expect store.currency == 77\n", options).output, "1 passed, 0 failed\n");
  std::filesystem::remove_all(*options.dataDir);
}

// After QuitButton the store can still be read, and the 2 there is the scene's count, written on
// quitting. Commands that need a running game fail with a hint, a second quit is accepted quietly,
// and after restart the game time starts from 0, so advance 1 gives exactly 1.
TEST(ScriptRunner, AfterTheGameQuitsOnlyChecksAndRestartRun) {
  const ScriptRun run = runText(R"(
press QuitButton
expect store."quit-hub" == 2
advance 1
press BumpButton
quit
restart
advance 1
expect time.game == 1
)");
  EXPECT_EQ(run.output,
            "t.sps:4: advance 1: the application has quit; restart starts it again\n"
            "t.sps:5: press BumpButton: the application has quit; restart starts it again\n"
            "2 passed, 2 failed\n");
}

// SwapButton loads another scene in the middle of its own click. The click still runs to its end,
// and a later call on an object of the old scene is logged as gone instead of being made.
TEST(ScriptRunner, PressThatReplacesTheSceneFinishesTheClick) {
  const ScriptRun run = runText(R"(
press SwapButton
expect scene == "ScriptOther"
expect log "Button \"SwapButton\": the target of \"bump\" is gone"
)");
  EXPECT_EQ(run.output, "2 passed, 0 failed\n");
}

// The net and ads commands change settings that the runner keeps apart from the game it restarts.
// They therefore outlast a restart, unlike statics and scene objects, and stay until another net
// or ads line changes them.
TEST(ScriptRunner, NetworkAndAdSettingsLastAcrossRestartsUntilChanged) {
  const ScriptRun run = runText(R"(
expect ScriptProbe#Hub.online == true
expect ScriptProbe#Hub.adsNoFill == false
net off
ads primary no-fill
expect ScriptProbe#Hub.online == false
expect ScriptProbe#Hub.adsNoFill == true
restart
expect ScriptProbe#Hub.online == false
expect ScriptProbe#Hub.adsNoFill == true
ads reset
net on
expect ScriptProbe#Hub.adsNoFill == false
expect ScriptProbe#Hub.online == true
)");
  EXPECT_EQ(run.output, "8 passed, 0 failed\n");
}

// The failure has no line number, since it happens before the first line is read. The script still
// runs, with an empty scene name, so its one expect passes and the summary shows one of each.
TEST(ScriptRunner, MissingFirstSceneCountsAsAFailure) {
  auto options = testOptions();
  options.firstScene = "NoSuchScene";
  const ScriptRun run = runText("expect scene == \"\"\n", options);
  EXPECT_EQ(run.result.failed, 1);
  EXPECT_TRUE(run.output.starts_with("t.sps: the first scene \"NoSuchScene\" could not be loaded"))
      << run.output;
  EXPECT_TRUE(run.output.ends_with("1 passed, 1 failed\n")) << run.output;
}

// The status is 0 when the checks held, 1 when something failed or nothing was checked, and 2 when
// the script could not be read at all.
TEST(ScriptRunner, ExitStatusIsZeroOnlyWhenNothingFailed) {
  const auto dir = freshFolder("files");
  std::filesystem::create_directories(dir);
  const auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before runScript opens the file.
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  // Shared by the calls below, so the output piles up and each search looks for a text that names
  // its own file or problem.
  std::ostringstream out;
  EXPECT_EQ(runScript(write("good.sps", "expect time.scale == 1\n"), testOptions(), out), 0);
  EXPECT_EQ(runScript(write("bad.sps", "expect time.scale == 2\n"), testOptions(), out), 1);
  EXPECT_EQ(runScript(dir / "absent.sps", testOptions(), out), 2);
  EXPECT_NE(out.str().find("absent.sps: no such file\n"), std::string::npos) << out.str();
  EXPECT_EQ(runScript(dir, testOptions(), out), 2);
  EXPECT_NE(out.str().find(": is a folder, not a script\n"), std::string::npos) << out.str();
  // A script that checks nothing proves nothing.
  EXPECT_EQ(runScript(write("empty.sps", "# nothing yet\nadvance 1\n"), testOptions(), out), 1);
  EXPECT_NE(out.str().find("empty.sps: no expectation"), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sp::script
