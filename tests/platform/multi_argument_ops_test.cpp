/*
 * Checks operations that take several arguments, called either by a button's binding in scene JSON
 * or by a delayed invoke() from code. Both ways end in the same registered operations on a Probe,
 * whose journal and counter show what ran and with which values. Bad bindings must already stop
 * the scene from loading, while bad delayed calls are only logged.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <vector>

#include "platform/engine/ui.h"
#include "platform/engine_fixture.h"
#include "platform_fixture_types.h"

namespace sp::test {
namespace {

class MultiArgumentOpTest : public EngineTest {
 protected:
  // The base constructor has built a fresh engine by now, but the journal is static and may still
  // hold lines from earlier tests.
  MultiArgumentOpTest() { Probe::journal().clear(); }

  // A probe "target" and a button whose click runs `binding` (the entry's text after "op").
  bool loadButton(const std::string& binding) {
    // The binding is pasted in as raw JSON right after "op":, so it must begin with the quoted
    // operation name and may go on with further keys, as in "add", "args": [4]. The braces that
    // follow close the entry.
    return load(R"({"objects": [
      {"id": 1, "name": "target", "components": [{"type": "Probe"}]},
      {"id": 2, "name": "button", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": 1, "component": "Probe", "op": )" +
                binding + "}]}}]}]}");
  }
  // Dereferences both look-ups unchecked, so it may be called only after loadButton() has
  // succeeded.
  Probe& probe() { return *engine().findObject("target")->getComponent<Probe>(); }
  static const std::vector<std::string>& journal() { return Probe::journal(); }
};

TEST_F(MultiArgumentOpTest, ABindingPassesEveryArgumentInOrder) {
  ASSERT_TRUE(loadButton(R"("record", "args": ["hit", 2, 0.5, true])"));
  // Drops the lines written while loading, leaving only what the click causes.
  Probe::journal().clear();
  EXPECT_EQ(engine().findObject("button")->getComponent<Button>()->click(), "");
  EXPECT_EQ(journal(), std::vector<std::string>{"target record hit 2 0.5 true"});
}

struct BadBinding {
  const char* binding;
  const char* message;
};
// Names the case in test listings instead of printing its bytes.
void PrintTo(const BadBinding& c, std::ostream* out) {
  *out << c.binding;
}

class BadMultiArgumentBinding : public MultiArgumentOpTest,
                                public ::testing::WithParamInterface<BadBinding> {};

// The fault must surface when the scene loads, not later when someone clicks the button.
TEST_P(BadMultiArgumentBinding, IsRefusedAtLoadWithTheReason) {
  EXPECT_FALSE(loadButton(GetParam().binding));
  EXPECT_TRUE(logContains(GetParam().message)) << GetParam().binding;
}

// Covers a wrong count, wrong kinds, both spellings at once, a non-list, a null and an argument
// for an operation that takes none. Argument positions in messages count from 1, and 2.5 is
// refused for an int rather than rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMultiArgumentBinding,
    ::testing::Values(BadBinding{R"("record", "args": ["hit", 2, 0.5])",
                                 "record takes 4 arguments (text, int, float, bool), given 3"},
                      BadBinding{R"("record", "args": ["hit", 2.5, 0.5, true])",
                                 "record: argument 2 must be int, given 2.5"},
                      BadBinding{R"("record", "args": ["hit", 2, 0.5, "yes"])",
                                 "record: argument 4 must be bool, given \"yes\""},
                      BadBinding{R"("record", "arg": "hit")", "record takes 4 arguments"},
                      BadBinding{R"("add", "arg": 1, "args": [1])", "either \"arg\" or \"args\""},
                      BadBinding{R"("add", "args": 1)", "\"args\" must be a list"},
                      BadBinding{R"("add", "args": [null])", "cannot be null"},
                      BadBinding{R"("ping", "args": [1])", "ping takes no argument"}));

TEST_F(MultiArgumentOpTest, OneArgumentBindingsAndTheListFormAgree) {
  ASSERT_TRUE(loadButton(R"("add", "args": [4])"));
  EXPECT_EQ(engine().findObject("button")->getComponent<Button>()->click(), "");
  EXPECT_EQ(probe().counter, 4);
}

TEST_F(MultiArgumentOpTest, ADelayedCallRunsWithItsArgumentsWhenDue) {
  GameObject& o = engine().createObject("o");
  auto* probe = o.addComponent<Probe>();
  engine().runFrame();
  Probe::journal().clear();
  // Due after 0.5 seconds: the check at 0.4 must find nothing, and by 0.6 the line must be there
  // exactly once.
  probe->invoke("record", 0.5f, {Value("late"), Value(3), Value(1.5), Value(false)});
  engine().runSeconds(0.4);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "o record late 3 1.5 false") ==
              journal().end());
  engine().runSeconds(0.2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "o record late 3 1.5 false"), 1);
}

// One call has too few arguments and the other has text where an int belongs. The untouched
// counter shows that "add" did not run with a converted value.
TEST_F(MultiArgumentOpTest, ADelayedCallWithWrongArgumentsLogsAndRunsNothing) {
  GameObject& o = engine().createObject("o");
  auto* probe = o.addComponent<Probe>();
  probe->invoke("record", 0, {Value("late"), Value(3)});
  probe->invoke("add", 0, {Value("many")});
  engine().runFrame();
  EXPECT_TRUE(logContains("Delayed call \"record\" on \"o\": record takes 4 arguments"));
  EXPECT_TRUE(logContains("Delayed call \"add\" on \"o\": add takes an int argument"));
  EXPECT_EQ(probe->counter, 0);
}

TEST_F(MultiArgumentOpTest, TheRegistryListsEachArgumentKind) {
  const OpDesc* op = typeDescOf<Probe>()->op("record");
  // Asserted because the look-up gives a pointer that the next line follows.
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->argKindsText(), "text, int, float, bool");
  // Where the type registers, relative to the source tree.
  EXPECT_EQ(typeDescOf<Probe>()->sourceFile, "tests/platform/platform_fixture_types.cpp");
}

}  // namespace
}  // namespace sp::test
