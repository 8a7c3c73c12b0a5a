/*
 * Checks which source resolveDataDir() follows: the command line, then SADDLE_PATROL_DATA, then
 * XDG_DATA_HOME, then HOME. Each DataDirCase becomes a test of its own, which sets the variables
 * through an EnvironmentGuard and compares the resulting path. The environment belongs to the
 * whole process, so the guard's destructor has to put it back before other tests run.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace sp {
namespace {

// Sets or unsets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
 public:
  ~EnvironmentGuard() {
    for (const auto& [name, old] : saved_) {
      // An empty optional marks a variable that did not exist, which must be unset again and not
      // left as an empty string.
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void set(const std::string& name, const char* value) {
    // Saves on the first change of a name only, or a second set() would store the test's own value
    // as the old one.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // Copied at once, because a later setenv may invalidate the pointer from getenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // nullptr removes the variable, while "" leaves it set but empty. The cases use both.
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

struct DataDirCase {
  const char* name;
  std::optional<std::string> commandLine;
  const char* gameVar;
  const char* xdgVar;
  const char* expected;
};

// gtest finds this by argument lookup and prints the case name in place of raw bytes.
void PrintTo(const DataDirCase& c, std::ostream* os) {
  *os << c.name;
}

class ResolveDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(ResolveDataDirTest, FollowsPrecedence) {
  const auto& c = GetParam();
  EnvironmentGuard env;
  env.set("HOME", "/home/rider");
  env.set("SADDLE_PATROL_DATA", c.gameVar);
  env.set("XDG_DATA_HOME", c.xdgVar);
  EXPECT_EQ(resolveDataDir(c.commandLine), std::filesystem::path(c.expected));
}

// The first two sources are used as given ("/game"), while the other two get a folder added
// ("/xdg/saddle-patrol"). The lambda turns name into the test's suffix, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveDataDirTest,
    ::testing::Values(DataDirCase{"CommandLineFirst", "/cli", "/game", "/xdg", "/cli"},
                      DataDirCase{"GameVariable", std::nullopt, "/game", "/xdg", "/game"},
                      DataDirCase{"XdgDataHome", std::nullopt, nullptr, "/xdg",
                                  "/xdg/saddle-patrol"},
                      DataDirCase{"HomeFallback", std::nullopt, nullptr, nullptr,
                                  "/home/rider/.local/share/saddle-patrol"},
                      DataDirCase{"EmptyValuesCountAsUnset", "", "", "",
                                  "/home/rider/.local/share/saddle-patrol"},
                      DataDirCase{"RelativeXdgIgnored", std::nullopt, nullptr, "rel/xdg",
                                  "/home/rider/.local/share/saddle-patrol"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
