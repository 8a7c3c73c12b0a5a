// A playtest sweep on a local Dask cluster (tools/playtest): the same campaigns with 8 workers
// and with 1, timed by the sweep itself from the first task handed out to the last result
// written (the cluster's start-up is left out). Needs the system's Python with Dask's
// distributed, pandas and matplotlib (scripts/setup playtest); skipped without them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kCampaigns = 48;

std::filesystem::path sourceDir() {
  return std::filesystem::path(SP_SOURCE_DIR);
}

// The game beside this benchmark in the build tree.
std::filesystem::path gameProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" /
         "saddle-patrol";
}

// Runs a program with its arguments as a list; its exit status, or -1.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The seconds the sweep spent on its campaigns; negative when it did not run them all.
double sweepSeconds(int workers, const std::filesystem::path& out) {
  std::filesystem::remove_all(out);
  const int status =
      run({kPython, (sourceDir() / "tools" / "playtest").string(), "--runs",
           std::to_string(kCampaigns), "--workers", std::to_string(workers), "--skill", "expert",
           "--binary", gameProgram().string(), "--out", out.string()});
  if (status != 0) return -1;
  std::ifstream file(out / "sweep.json");
  const auto figures = nlohmann::json::parse(file, nullptr, false);
  if (figures.is_discarded() || figures.value("ran", 0) != kCampaigns) return -1;
  return figures.value("seconds", -1.0);
}

void Goal_S1_SweepScaling(benchmark::State& state) {
  if (run({kPython, "-c", "import distributed, pandas, matplotlib"}) != 0) {
    state.SkipWithError("the system's Python lacks distributed, pandas or matplotlib");
    return;
  }
  const auto work = std::filesystem::temp_directory_path() / "sp-bench-playtest";
  double one = 0, eight = 0;
  for (auto _ : state) {
    one = sweepSeconds(1, work / "one");
    eight = sweepSeconds(8, work / "eight");
    if (one <= 0 || eight <= 0) {
      state.SkipWithError("a sweep did not play all its campaigns");
      break;
    }
  }
  std::filesystem::remove_all(work);
  state.counters["seconds_1_worker"] = one;
  state.counters["seconds_8_workers"] = eight;
  state.counters["ratio"] = eight > 0 ? one / eight : 0;
  state.counters["goal"] = 6;
  state.counters["higher_is_better"] = 1;
}
BENCHMARK(Goal_S1_SweepScaling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
