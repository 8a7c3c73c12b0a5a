// Starts the game on one data folder with a script that saves in a loop (it writes a numbered
// set of values and restarts the game, which saves at quit), kills it with SIGKILL at a random
// moment, then reopens the folder and checks that the values are those of the last save that
// finished or of the one under way: never older (lost), never a mixture or unreadable (corrupt),
// and nothing moved aside.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// The values of save number n; every key changes at every save, so a save that landed in part
// shows as a mixture.
constexpr const char* kKeys[] = {"killTestA", "killTestB", "killTestC"};
int valueOf(int key, long long n) {
  switch (key) {
    case 0:
      return static_cast<int>(n);
    case 1:
      return static_cast<int>(n * 7919 % 1000003);
    default:
      return static_cast<int>(-n);
  }
}

// Signals that the store opened: each game the script starts opens it once, at the script's first
// write, so the k-th line tells that k - 1 saves had finished. A save is committed by the store's
// writer thread after save() returns; the game's quit waits for it to land and the store is closed
// before the next game opens it, so a save counted here is on the disk, not merely handed over.
constexpr const char* kOpenedLine = "opened with";

std::string saveLoop(long long first, long long count) {
  std::string script = "# written by kill-test\n";
  for (long long n = first; n < first + count; ++n) {
    for (int key = 0; key < 3; ++key)
      script += fmt::format("set store.{} {}\n", kKeys[key], valueOf(key, n));
    script += "restart\n";
  }
  return script;
}

struct Verdict {
  std::optional<long long> saveNumber;  // whose values the store holds, if consistent
  std::string problem;                  // what is wrong, empty when nothing
};

Verdict inspect(const fs::path& dataDir) {
  for (const auto& entry : fs::directory_iterator(dataDir))
    if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
      return {std::nullopt, "moved aside: " + entry.path().string()};
  sp::clearLog();
  sp::KeyValueStore store(dataDir);
  for (const auto& line : sp::logLines())
    if (line.level == sp::LogLevel::Error) return {std::nullopt, line.text};
  if (!store.hasKey(kKeys[0])) {
    for (const char* key : kKeys)
      if (store.hasKey(key)) return {std::nullopt, fmt::format("only some keys: {}", key)};
    return {0, {}};
  }
  const long long n = store.getInt(kKeys[0]);
  for (int key = 0; key < 3; ++key)
    if (store.getInt(kKeys[key], -1) != valueOf(key, n))
      return {std::nullopt, fmt::format("{} = {} beside {} = {}", kKeys[key],
                                        store.getInt(kKeys[key], -1), kKeys[0], n)};
  return {n, {}};
}

struct Child {
  pid_t pid = -1;
  int output = -1;  // read end of its stdout
};

Child startGame(const fs::path& program, const fs::path& script, const fs::path& dataDir,
                const fs::path& assets) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    setenv("SP_ASSETS", assets.c_str(), 1);
    const std::string programText = program.string();
    const std::string scriptText = script.string();
    const std::string dirText = dataDir.string();
    execl(programText.c_str(), programText.c_str(), "script", scriptText.c_str(), "--data-dir",
          dirText.c_str(), "--log", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  return {pid, pipeEnds[0]};
}

// Whether the child is still running, without reaping it.
bool running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Reads what is there (or until EOF when `toEnd`), counting the lines that mark an open.
void readOutput(int fd, std::string& pending, long long& opens, bool toEnd) {
  char buffer[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (!toEnd && poll(&p, 1, 0) <= 0) return;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      if (pending.substr(0, newline).find(kOpenedLine) != std::string::npos) ++opens;
      pending.erase(0, newline + 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kills the game with SIGKILL while it saves and checks that no save is lost."};
  int kills = 1000;
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  int maxDelayMs = 250;
  std::string program = SP_GAME_PROGRAM;
  std::string assets = std::string(SP_SOURCE_DIR) + "/tests/assets";
  std::string keep;
  app.add_option("--kills", kills, "How many times to kill the game (default 1000)");
  app.add_option("--seed", seed, "Seed of the kill moments (default: random, printed)");
  app.add_option("--max-delay-ms", maxDelayMs, "Longest run before a kill (default 250)");
  app.add_option("--game", program, "The game program");
  app.add_option("--assets", assets, "The assets folder the game plays");
  app.add_option("--data-dir", keep, "Data folder to use and keep (default: a temporary one)");
  CLI11_PARSE(app, argc, argv);

  sp::setLogEcho(false);
  fs::path work = fs::temp_directory_path() / fmt::format("sp-kill-test-{}", getpid());
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path dataDir = keep.empty() ? work / "data" : fs::path(keep);
  fs::create_directories(dataDir);
  const fs::path script = work / "save_loop.sps";

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, maxDelayMs);
  long long state = 0;
  Verdict first = inspect(dataDir);
  if (!first.saveNumber) {
    std::cerr << "kill-test: the data folder is not usable: " << first.problem << "\n";
    return 2;
  }
  state = *first.saveNumber;
  int corrupt = 0, lost = 0, finishedEarly = 0, inFlightKept = 0;
  long long savesDone = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int kill = 1; kill <= kills; ++kill) {
    const long long batch = 20 + maxDelayMs * 8;  // more saves than fit before the kill
    std::ofstream(script) << saveLoop(state + 1, batch);
    Child child = startGame(program, script, dataDir, assets);
    if (child.pid < 0) {
      std::cerr << "kill-test: cannot start " << program << "\n";
      return 2;
    }
    std::string pending;
    long long opens = 0;
    // The kill's moment is counted from the store's first open, so that a slow start (a
    // sanitizer build, a busy machine) still leaves the kill among the saves.
    const auto startLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (opens == 0 && std::chrono::steady_clock::now() < startLimit && running(child.pid)) {
      readOutput(child.output, pending, opens, false);
      usleep(200);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    while (std::chrono::steady_clock::now() < deadline) {
      readOutput(child.output, pending, opens, false);
      usleep(200);
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    readOutput(child.output, pending, opens, true);
    close(child.output);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++finishedEarly;

    const long long finished = opens > 0 ? opens - 1 : 0;
    const Verdict verdict = inspect(dataDir);
    if (!verdict.saveNumber) {
      ++corrupt;
      std::cerr << fmt::format("kill {}: corrupt: {}\n", kill, verdict.problem);
      break;  // the folder cannot be trusted for the next round
    }
    const long long n = *verdict.saveNumber;
    if (n < state + finished) {
      ++lost;
      std::cerr << fmt::format("kill {}: lost: holds save {}, save {} had finished\n", kill, n,
                               state + finished);
    } else if (n > state + finished + (opens > 0 ? 1 : 0)) {
      ++corrupt;
      std::cerr << fmt::format("kill {}: holds save {}, only {} had begun\n", kill, n,
                               state + finished + 1);
    } else if (n == state + finished + 1) {
      ++inFlightKept;
    }
    savesDone += n - state;
    state = n;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << fmt::format(
      "kill-test: {} kills (seed {}), {} saves kept, {} kills kept the save under way, "
      "{} runs ended before the kill, {:.1f} s\n",
      kills, seed, savesDone, inFlightKept, finishedEarly, seconds);
  std::cout << fmt::format("kill-test: {} corrupt, {} lost\n", corrupt, lost);
  // A run that saves nothing, or that ends before it is killed, tests nothing: the game is not
  // saving, or not running the save loop at all.
  if (savesDone == 0) std::cerr << "kill-test: no save was kept in any run: nothing was tested\n";
  if (finishedEarly > 0)
    std::cerr << fmt::format("kill-test: {} runs ended before their kill\n", finishedEarly);
  const bool sound = corrupt == 0 && lost == 0 && savesDone > 0 && finishedEarly == 0;
  if (sound)
    fs::remove_all(keep.empty() ? work : script);
  else
    std::cerr << "kill-test: left " << dataDir << " for a look\n";
  return sound ? 0 : 1;
}
