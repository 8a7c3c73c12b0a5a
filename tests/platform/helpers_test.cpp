/*
 * Checks two small helpers without an engine: integer arithmetic that stops at the limits of int,
 * and a log that drops repeats of a problem it has already reported.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/engine/log.h"
#include "platform/engine/saturating.h"

namespace sp {
namespace {

TEST(Saturating, StopsAtTheEndsOfIntInsteadOfOverflowing) {
  struct Case {
    int a, b, sum, difference;
  };
  // In the last row, -5 minus INT_MAX would be -2147483652, below INT_MIN, so the result stops at
  // INT_MIN, while the sum fits and stays exact.
  const Case cases[] = {{2, 3, 5, -1},
                        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
                        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
                        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
                        {INT_MAX, INT_MIN, -1, INT_MAX},
                        {-5, INT_MAX, INT_MAX - 5, INT_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(ProblemLog, LogsEachDistinctProblemOnceUntilCleared) {
  setLogEcho(false);
  clearLog();
  ProblemLog problems;
  for (int i = 0; i < 3; ++i) {
    problems.error("\"{}\" has no {}", "Guard", "gun");
    problems.errorText("\"Guard\" has no animator");
  }
  ProblemLog other;  // another component reports its own problems
  other.error("\"{}\" has no {}", "Guard", "gun");
  problems.clear();
  // The return value tells whether a line was logged: true after clear(), false for the repeat.
  EXPECT_TRUE(problems.errorText("\"Guard\" has no animator"));
  EXPECT_FALSE(problems.errorText("\"Guard\" has no animator"));
  std::vector<std::string> texts;
  for (const auto& line : logLines()) {
    EXPECT_EQ(line.level, LogLevel::Error);
    texts.push_back(line.text);
  }
  // Three rounds leave two lines, other adds its own, and clear() lets one through again. The
  // earlier lines stay, because clear() forgets problems but does not empty the log.
  EXPECT_EQ(texts, (std::vector<std::string>{"\"Guard\" has no gun", "\"Guard\" has no animator",
                                             "\"Guard\" has no gun", "\"Guard\" has no animator"}));
}

}  // namespace
}  // namespace sp
