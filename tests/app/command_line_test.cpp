// The command line as a user meets it: the program run as a process, with its arguments, its
// environment and the state of its folders, judged by its exit status and the words it prints.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_relay.h"
#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"
#include "state/game_constants.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;     // the exit status; -1 when the program did not exit by itself
  std::string output;  // standard output and standard error together
};

using Environment = std::map<std::string, std::optional<std::string>>;  // nullopt: unset

// Runs `command` (the first word is the program) with the test's environment changed by
// `changes`, collecting everything it prints.
Ran runProgram(const std::vector<std::string>& command, const Environment& changes) {
  // The copy is a map so that a change replaces or removes an entry instead of adding a second one
  // with the same name. The test's own environment is never modified.
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    // The split is at the first equals sign, so a value may hold more of them: "A=b=c" gives the
    // name "A" and the value "b=c".
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value)
      env[name] = *value;
    else
      env.erase(name);
  }
  // All the strings must be in place before any pointer to them is taken below. A push_back that
  // grew the vector would move them and leave envp pointing at freed memory.
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  // execve learns the length of both arrays only from the null pointer that ends them.
  argv.push_back(nullptr);
  for (const auto& text : envText) envp.push_back(const_cast<char*>(text.c_str()));
  envp.push_back(nullptr);

  std::array<int, 2> pipeEnds{};
  // With no pipe the caller gets the default result, status -1 and no output, which matches no
  // status expected here.
  if (pipe(pipeEnds.data()) != 0) return {};
  const pid_t child = fork();
  // Everything the child needs was built before the fork, so up to execve it only makes plain
  // system calls and allocates nothing.
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // execve does not search PATH, so the first word of a command has to be a path to the program.
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit ends the child without flushing the output buffers it
    // inherited from the test or running its exit handlers; 127 is the shell's status for a
    // command not found.
    _exit(127);
  }
  // The parent has to give up its own write end, or the read loop would never see the end of the
  // output.
  close(pipeEnds[1]);
  Ran ran;
  std::array<char, 4096> buffer{};
  // The output is drained before the wait. A program that fills the pipe blocks until somebody
  // reads, so waiting first could hang both processes.
  for (ssize_t got; (got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
    ran.output.append(buffer.data(), static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int wait = 0;
  waitpid(child, &wait, 0);
  // A program killed by a signal has no exit status, so -1 stays and the comparison in the test
  // fails.
  if (WIFEXITED(wait)) ran.status = WEXITSTATUS(wait);
  return ran;
}

// Replaces any content the file had. Binary mode writes the bytes as given, and the temporary
// stream closes the file before the function returns.
void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Folders and files in the states the cases need, in a temporary folder of their own.
class CommandLineTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share this folder. A test that changes something
  // works in a subfolder of its own, such as "read-only" or "in-use".
  static void SetUpTestSuite() {
    // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
    // modifiable string.
    std::string pattern = (fs::temp_directory_path() / "sp-command-line-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // mkdtemp makes a folder only its owner can enter. Others need read and search permission here
    // because the read-only test may run the program as another user.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(root_ / "empty");
    // A full copy of the assets with one scene spoiled: Boot still loads, and the failure comes
    // only when MainMenu is reached.
    fs::copy(fs::path(SP_SOURCE_DIR) / "assets", root_ / "broken", fs::copy_options::recursive);
    writeFile(root_ / "broken" / "scenes" / "MainMenu.json", "{\"objects\": [");
    writeFile(root_ / "a-file", "not a folder");
    writeFile(root_ / "nothing.sps", "# checks nothing\nadvance 1\n");
    writeFile(root_ / "cut.replay",
              R"({"replay":1,"source":"headless","seed":7,"frameTime":0.016666666666666666,)"
              R"("offline":false,"ads":[],"firstScene":"Boot","clock":"2026-03-01T10:00:00Z",)"
              R"("store":{},"consent":null})"
              "\n"
              R"({"frame":1,"input":"press","na)");
  }
  // Permissions are given back first, since entries cannot be deleted from a folder that lacks
  // write permission. Errors go into a code that is ignored, so cleaning up cannot throw.
  static void TearDownTestSuite() {
    std::error_code ignored;
    // A case that stopped half-way may have left a folder that cannot be written.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  // An empty name gives the shared folder itself, with a separator at its end.
  static std::string path(const std::string& name) { return (root_ / name).string(); }

  // Static because it is filled before the first fixture object exists.
  static fs::path root_;
};

fs::path CommandLineTest::root_;

struct Case {
  std::vector<std::string> arguments;  // after the program's name; "@name" is a fixture path
  Environment environment;
  int status;
  std::vector<std::string> words;  // each must be in what it printed
};

// Runs each row as its own process. The checks are EXPECT, not ASSERT, so one failing row does not
// hide the results of those after it.
TEST_F(CommandLineTest, EachCaseEndsWithItsStatusAndSaysWhy) {
  // The "@" form is expanded in arguments only. Values in the environment column need the full
  // path, hence this string and the direct call of path().
  const std::string broken = path("broken");
  const std::vector<Case> cases = {
      // usage: the option parser's refusals are all status 2
      {{"--bogus"}, {}, 2, {"--bogus"}},
      {{"--help"}, {}, 0, {"Exit status: 0 success", "1 the run ran and failed", "2 bad usage"}},
      {{"campaign", "--help"}, {}, 0, {"--no-save", "--mount"}},
      {{"--version"}, {}, 0, {"1.0.0"}},
      {{"campaign", "--mount", "4"}, {}, 2, {"--mount", "4"}},
      {{"campaign", "--mount", "0"}, {}, 2, {"--mount"}},
      {{"campaign", "--seed", "-1"}, {}, 2, {"--seed", "-1"}},
      {{"--seed", "-1"}, {}, 2, {"--seed"}},
      {{"--seconds", "-5"}, {}, 2, {"--seconds", "-5"}},
      {{"campaign", "--missions", "5-3"}, {}, 2, {"--missions 5-3", "must not be after"}},
      {{"campaign", "--missions", "13"}, {}, 2, {"--missions 13", "1 to 12"}},
      // the campaign's outputs and folders
      {{"campaign", "--missions", "1", "--report", "/nonexistent/dir/r.jsonl"},
       {},
       2,
       {"/nonexistent/dir/r.jsonl", "cannot be written"}},
      {{"campaign", "--missions", "1", "--report", "@"}, {}, 2, {"is a folder"}},
      {{"campaign", "--missions", "1", "--data-dir", "@a-file"},
       {},
       2,
       {"is a file, not a folder"}},
      // the game's own errors reach the user, and the closing line names the cause
      {{"campaign", "--missions", "1"},
       {{"SP_ASSETS", path("empty")}},
       1,
       {"game error: scenes/Boot.json: cannot be opened", "campaign failed", "\"Boot\""}},
      {{"campaign", "--missions", "1"},
       {{"SP_ASSETS", broken}},
       1,
       {"game error: scenes/MainMenu.json: not valid JSON",
        "campaign failed: mission 1 did not start",
        "the first of 2 game errors: scenes/MainMenu.json"}},
      {{"--seconds", "12", "--data-dir", "@data-headless"},
       {{"SP_ASSETS", broken}},
       1,
       {"The run failed: the scene \"MainMenu\" could not be loaded"}},
      // check
      {{"check", "--assets", "@empty"}, {}, 1, {"no scenes/ or templates/", "1 problem"}},
      {{"check", "--assets", "@missing"}, {}, 1, {"no such folder"}},
      {{"check", "--assets", broken, "MainMenu"}, {}, 1, {"1 file in", "not valid JSON"}},
      // scripts and replays
      {{"script", "@nothing.sps"}, {}, 1, {"no expectation"}},
      {{"script", "@"}, {}, 2, {"is a folder, not a script"}},
      {{"script", "@absent.sps"}, {}, 2, {"no such file"}},
      {{"replay", "@cut.replay"}, {}, 2, {"the file is cut short at line 2"}},
      {{"replay", "@"}, {}, 2, {"is a folder, not a replay file"}},
      {{"replay", "@cut.replay", "--window"},
       {{"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt}},
       2,
       {"replay --window: "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command = {SP_GAME_PROGRAM};
    std::string shown;
    for (const std::string& argument : c.arguments) {
      // "@a-file" becomes the path of that fixture, and "@" alone becomes the shared folder, which
      // is how the "is a folder" rows are made.
      command.push_back(argument.starts_with("@") ? path(argument.substr(1)) : argument);
      // Failure messages show the arguments as the table writes them, so the row is easy to find.
      shown += " " + argument;
    }
    const Ran ran = runProgram(command, c.environment);
    EXPECT_EQ(ran.status, c.status) << shown << "\n" << ran.output;
    for (const std::string& word : c.words)
      EXPECT_NE(ran.output.find(word), std::string::npos)
          << shown << ": \"" << word << "\" not in\n"
          << ran.output;
  }
}

// The table's matching row checks only the prefix "replay --window: ", whatever reason follows.
// This test wants the exact reason, which takes a build that has the window client.
TEST_F(CommandLineTest, ReplayWindowWithoutADisplayFailsAtOnceNamingIt) {
  if (!SP_WINDOW_BUILT) GTEST_SKIP() << "a build without the window client";
  // SDL_VIDEODRIVER is removed as well, because it can select a driver that needs no display. The
  // replay is the cut one, yet the message expected is about the display.
  const Ran ran = runProgram({SP_GAME_PROGRAM, "replay", path("cut.replay"), "--window"},
                             {{"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.output.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos)
      << ran.output;
  const Ran help = runProgram({SP_GAME_PROGRAM, "play", "--help"}, {});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: saddle-patrol play"), std::string::npos) << help.output;
}

// A data folder the player cannot write. Root writes anywhere whatever the modes say, so as root
// the program runs as the unprivileged user "nobody" (setpriv), for whom the modes hold.
TEST_F(CommandLineTest, AReadOnlyDataFolderKeepsItsProgressAndTheCampaignNeedsNoSave) {
  // Stays empty for an ordinary user, so the command then begins with the game program itself.
  std::vector<std::string> prefix;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
    // Supplementary groups are dropped too, or root's groups could still grant access. setpriv
    // replaces itself with the program, so the status seen is the program's own.
    prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  const fs::path data = root_ / "read-only";
  {
    // The inner block destroys the store before the program runs; while it lived, the program
    // would find the folder in use. The two keys set here are the "2 keys" the headless run
    // reports.
    KeyValueStore store(data);
    store.setInt("unlockedLevels", 3);
    store.setInt("currency", 1234);
    ASSERT_TRUE(store.save());
  }
  // The file becomes 0444 and the folder 0555: anyone can read the progress, but nobody bound by
  // the modes can change the file or create another beside it.
  fs::permissions(data / KeyValueStore::kFileName,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const auto run = [&](std::vector<std::string> arguments) {
    std::vector<std::string> command = prefix;
    command.push_back(SP_GAME_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command, {});
  };

  // Without --no-save the campaign refuses to start, and its message has to name the option that
  // gets past the refusal.
  const Ran refused = run({"campaign", "--missions", "3", "--data-dir", data.string()});
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("cannot be written"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("--no-save"), std::string::npos) << refused.output;

  // The saved progress is read: mission 3 is open at once, with no missions played to unlock it.
  const Ran played = run({"campaign", "--missions", "3", "--data-dir", data.string(), "--no-save"});
  EXPECT_EQ(played.status, 0) << played.output;
  // Two spaces stand before the 3 in the printed line, so the search text must keep both.
  EXPECT_NE(played.output.find("mission  3: won"), std::string::npos) << played.output;
  EXPECT_EQ(played.output.find("to unlock"), std::string::npos) << played.output;
  EXPECT_NE(played.output.find("will not be saved"), std::string::npos) << played.output;

  // Unlike the campaign, the plain headless run is not refused: it warns, carries on and ends with
  // 0.
  const Ran headless = run({"--seconds", "1", "--data-dir", data.string()});
  EXPECT_EQ(headless.status, 0) << headless.output;
  EXPECT_NE(headless.output.find("opened with 2 keys"), std::string::npos) << headless.output;
  std::size_t said = 0;
  // Counts the occurrences. Stepping one past each hit keeps find from returning the same place
  // forever.
  for (std::size_t at = 0;
       (at = headless.output.find("will not be saved", at)) != std::string::npos; ++at)
    ++said;
  EXPECT_EQ(said, 1u) << "said once\n" << headless.output;
  // Write permission returns before the store opens the folder again in this process.
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_EQ(KeyValueStore(data).getInt("currency"), 1234) << "the file is as it was";
}

// A second game on a folder another running game holds says so and stops with the bad-input
// status, whichever command started it; the folder's progress is left as it was.
TEST_F(CommandLineTest, ASecondGameOnAFolderInUseSaysSoAndStops) {
  const fs::path data = root_ / "in-use";
  fs::create_directories(data);
  {
    // This store has to outlive the loop, as it is what holds the folder. The block then ends and
    // lets go, so the last check can open the folder itself.
    KeyValueStore first(data);
    first.setInt(GameConstants::unlockedLevels, 4);
    ASSERT_TRUE(first.save());
    // Shows that this store is the holder; otherwise the refusals below would prove nothing.
    ASSERT_FALSE(first.inUseElsewhere());
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{SP_GAME_PROGRAM, "--seconds", "1", "--data-dir", data.string()},
          std::vector<std::string>{SP_GAME_PROGRAM, "campaign", "--missions", "1", "--data-dir",
                                   data.string()}}) {
      const Ran second = runProgram(command, {});
      EXPECT_EQ(second.status, 2) << second.output;
      EXPECT_NE(second.output.find("in use by another running game"), std::string::npos)
          << second.output;
    }
  }
  EXPECT_EQ(KeyValueStore(data).getInt(GameConstants::unlockedLevels), 4);
}

// Two distinct texts are logged, one of them three times. Each is printed when first seen, and the
// repeat count appears only at finish().
TEST(ErrorRelay, PrintsEachDistinctErrorOnceAndCountsTheRepeats) {
  setLogEcho(false);
  std::ostringstream out;
  {
    ErrorRelay relay(out);
    logError("Scene \"X\" not loaded");
    logInfo("an information line is not relayed");
    logError("Scene \"X\" not loaded");
    logError("another fault");
    logError("Scene \"X\" not loaded");
    // The count is of distinct errors: four error lines were logged by now, but only two different
    // texts.
    EXPECT_EQ(relay.cause(), "the first of 2 game errors: Scene \"X\" not loaded");
    relay.finish();
  }
  // The relay is destroyed by now, so this line must not reach the stream. The exact comparison
  // below would show it, as it would the information line.
  logError("after the relay");
  EXPECT_EQ(out.str(),
            "game error: Scene \"X\" not loaded\n"
            "game error: another fault\n"
            "game error, 3 times: Scene \"X\" not loaded\n");
  setLogEcho(true);
}

}  // namespace
}  // namespace sp
