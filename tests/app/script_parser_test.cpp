/*
 * Checks the parts of the script language that need no running scene: splitting a line into words,
 * reading literals and paths, comparing values and describing them in messages. The parsing
 * functions and compareValues return an error text, empty on success, and hand their result back
 * through a reference. The tests therefore look at the returned text first and then at the result.
 * Most of them walk a table of cases, and the word lists given to parsePath have the form that
 * splitWords produces.
 */
#include <gmock/gmock.h>

#include "app/script/compare.h"
#include "app/script/parser.h"

namespace sp::script {
namespace {

using ::testing::ElementsAre;

// Quotes and backslashes stay in the words, so a later step can still tell the text "true" from
// the flag true. A quoted part does not end a word by itself: "Level 2 Panel".active is one word
// because no space follows the closing quote. Brackets hold a vector together in the same way,
// with its inner spaces kept as written.
TEST(ScriptWords, SplitAtSpacesOutsideQuotes) {
  std::vector<std::string> words;
  ASSERT_EQ(splitWords("  set  object \"Level 2 Panel\".active\ttrue ", words), "");
  EXPECT_THAT(words, ElementsAre("set", "object", "\"Level 2 Panel\".active", "true"));
  // The same vector is used again without being cleared. The exact match below holds only if
  // splitWords drops the words of the call before, and that must also work after a call that
  // failed.
  ASSERT_EQ(splitWords(R"(expect log "say \"hi\" now")", words), "");
  EXPECT_THAT(words, ElementsAre("expect", "log", R"("say \"hi\" now")"));
  EXPECT_EQ(splitWords("expect log \"open", words), "a quote is not closed");
  ASSERT_EQ(splitWords("set object \"Rider1\".position [0, 0,  10] ", words), "");
  EXPECT_THAT(words, ElementsAre("set", "object", "\"Rider1\".position", "[0, 0,  10]"));
  ASSERT_EQ(splitWords("expect log \"a [b\"", words), "");  // brackets in a text are text
  EXPECT_THAT(words, ElementsAre("expect", "log", "\"a [b\""));
  EXPECT_EQ(splitWords("set x [1, 2", words), "a bracket is not closed");
}

TEST(ScriptValues, ParseEveryLiteralAndRefuseTheRest) {
  struct Case {
    const char* word;
    Value value;
  };
  // The form of a number picks its type: 0 and -12 are integers, while 2.5 and 1e3 are decimals,
  // even though 1e3 is a whole number. A vector of two numbers gets 0 as its third, so [3, 4]
  // becomes (3, 4, 0).
  const Case good[] = {
      {"0", Value(0)},
      {"-12", Value(-12)},
      {"+7", Value(7)},
      {"2.5", Value(2.5)},
      {"-0.25", Value(-0.25)},
      {".5", Value(0.5)},
      {"1e3", Value(1000.0)},
      {"true", Value(true)},
      {"false", Value(false)},
      {"\"\"", Value("")},
      {"\"0 / 2\"", Value("0 / 2")},
      {R"("a\"b")", Value("a\"b")},
      {"[1, 0, 2.5]", Value(glm::vec3(1, 0, 2.5f))},
      {"[-1,+2,.5]", Value(glm::vec3(-1, 2, 0.5f))},
      {"[3, 4]", Value(glm::vec3(3, 4, 0))},
  };
  for (const auto& c : good) {
    Value parsed;
    EXPECT_EQ(parseValue(c.word, parsed), "") << c.word;
    EXPECT_EQ(parsed.describe(), c.value.describe()) << c.word;
    // The description alone could be the same for an integer and a decimal of equal value, so the
    // index of the stored alternative is compared too.
    EXPECT_EQ(parsed.data.index(), c.value.data.index()) << c.word;
  }
  // Some of these look like numbers but do not fit: 99999999999999999999 is beyond a 64-bit
  // integer, whose largest value is about 9.2e18, 1e999 is beyond a double, and 1e39 is beyond the
  // float parts of a vector, which end near 3.4e38. Vectors take two or three plain numbers, so
  // one, four, an empty place or a nested bracket is refused.
  for (const char* bad : {"yes",
                          "1.2.3",
                          "inf",
                          "nan",
                          "--1",
                          "\"open",
                          "\"a\"b",
                          "TRUE",
                          "3x",
                          "99999999999999999999",
                          "1e999",
                          "[]",
                          "[1]",
                          "[1, 2, 3, 4]",
                          "[1, , 2]",
                          "[1, true, 2]",
                          "[1, \"2\", 3]",
                          "[1e39, 0, 0]",
                          "[1, 2",
                          "[[1, 2], 3]",
                          "none"}) {
    Value parsed;
    EXPECT_NE(parseValue(bad, parsed), "") << bad;
  }
}

TEST(ScriptPaths, ParseEachForm) {
  struct Case {
    std::vector<std::string> words;
    Path::Kind kind;
    // The type or static class for a member path, the object's name for an object path and the key
    // for a store path. It is empty for fixed paths such as time.scale.
    std::string head;
    // Set only by the # form of a member path. Text#Title gives the head "Text" and the object
    // name "Title", while an object path keeps its name in head.
    std::optional<std::string> objectName;
    std::vector<std::string> segments;
    // How many words belong to the path. The caller goes on reading from there, at an operator or
    // a value.
    std::size_t consumed;
    std::optional<std::string> parameter = {};
  };
  // Quotes change the meaning in two places. A dot inside them does not split, so Text#"Level
  // 2.Title".text names one object, and store."saves" is an ordinary key while store.saves exists
  // asks about the saves themselves.
  const Case cases[] = {
      {{"GameConstants.activeLevel"}, Path::Kind::Member, "GameConstants", {}, {"activeLevel"}, 1},
      {{"GamePlayManager.enemyCounter.text", "=="},
       Path::Kind::Member,
       "GamePlayManager",
       {},
       {"enemyCounter", "text"},
       1},
      {{"Text#Title.text"}, Path::Kind::Member, "Text", "Title", {"text"}, 1},
      {{"Text#\"Level 2.Title\".text"}, Path::Kind::Member, "Text", "Level 2.Title", {"text"}, 1},
      {{"object", "\"Main Panel\".active"}, Path::Kind::Object, "Main Panel", {}, {"active"}, 2},
      {{"store.currency"}, Path::Kind::Store, "currency", {}, {}, 1},
      {{"store.currency", "exists"}, Path::Kind::StoreExists, "currency", {}, {}, 2},
      {{"store.\"odd key\""}, Path::Kind::Store, "odd key", {}, {}, 1},
      {{"time.scale"}, Path::Kind::TimeScale, "", {}, {}, 1},
      {{"time.game"}, Path::Kind::TimeGame, "", {}, {}, 1},
      {{"audio.paused"}, Path::Kind::AudioPaused, "", {}, {}, 1},
      {{"scene", "=="}, Path::Kind::Scene, "", {}, {}, 1},
      {{"object", "\"Mine 1\"", "exists", "=="}, Path::Kind::ObjectExists, "Mine 1", {}, {}, 3},
      {{"object", "\"Rider1\".position"}, Path::Kind::Object, "Rider1", {}, {"position"}, 2},
      {{"store.saves", "exists"}, Path::Kind::StoreSaves, "", {}, {}, 1},
      {{"store.\"saves\""}, Path::Kind::Store, "saves", {}, {}, 1},
      {{"app.openedUrl"}, Path::Kind::OpenedUrl, "", {}, {}, 1},
      {{"Animator#Guard.bool", "\"isDead\"", "=="},
       Path::Kind::Member,
       "Animator",
       "Guard",
       {"bool"},
       2,
       "isDead"},
      {{"object", "Guard.trigger", "\"is Shoot\""},
       Path::Kind::Object,
       "Guard",
       {},
       {"trigger"},
       3,
       "is Shoot"},
      // only a quoted word after .bool is its parameter; a field of that name reads as before
      {{"Animator.bool", "true"}, Path::Kind::Member, "Animator", {}, {"bool"}, 1},
      {{"Probe.label", "\"x\""}, Path::Kind::Member, "Probe", {}, {"label"}, 1},
  };
  for (const auto& c : cases) {
    Path path;
    // parsePath starts at pos and moves it past the words it used. For object, "Mine 1", exists,
    // == it ends at 3, which leaves the operator for the caller.
    std::size_t pos = 0;
    ASSERT_EQ(parsePath(c.words, pos, path), "") << c.words[0];
    EXPECT_EQ(path.kind, c.kind) << c.words[0];
    EXPECT_EQ(path.head, c.head) << c.words[0];
    EXPECT_EQ(path.objectName, c.objectName) << c.words[0];
    EXPECT_EQ(path.segments, c.segments) << c.words[0];
    EXPECT_EQ(pos, c.consumed) << c.words[0];
    EXPECT_EQ(path.parameter, c.parameter) << c.words[0];
  }
}

// A member path needs a head and at least one segment, with no empty part between the dots. An
// object path needs a segment or the word exists after the name, and a quoted parameter must not
// be empty.
TEST(ScriptPaths, RefuseMalformedOnes) {
  const std::vector<std::vector<std::string>> bad = {{"GameConstants"},
                                                     {"GameConstants."},
                                                     {"Text#.text"},
                                                     {"Text#a#b.text"},
                                                     {"a..b"},
                                                     {"store."},
                                                     {"object"},
                                                     {"object", "\"Panel\""},
                                                     {"\"quoted\".x"},
                                                     {"time"},
                                                     {"time.now"},
                                                     {"audio.volume"},
                                                     {"Text.\"open"},
                                                     {"app.url"},
                                                     {"app"},
                                                     {"Animator.bool", "\"\""},
                                                     {}};
  for (const auto& words : bad) {
    Path path;
    std::size_t pos = 0;
    // The last case has no words, so words[0] may be read only after the check for an empty list.
    EXPECT_NE(parsePath(words, pos, path), "") << (words.empty() ? "(none)" : words[0]);
  }
}

TEST(ScriptCompare, NumbersTextsAndFlags) {
  struct Case {
    Value found;
    const char* op;
    Value expected;
    bool holds;
  };
  // Decimals are equal within a small tolerance, and the ordering operators follow it:
  // 2.1000000000000014 counts as 2.1, so > fails and >= holds. Two integers are compared exactly,
  // since 9007199254740993 is 2^53 + 1 and would become 2^53 as a double. For vectors the
  // tolerance grows with size: near 3 a difference of 0.0009 passes and 0.002 does not, yet at a
  // million 0.5 still passes.
  const Case cases[] = {
      {Value(500), "==", Value(500), true},
      {Value(500), "!=", Value(500), false},
      {Value(499), "<", Value(500), true},
      {Value(500), "<", Value(500), false},
      {Value(500), "<=", Value(500), true},
      {Value(501), ">", Value(500), true},
      {Value(500), ">=", Value(501), false},
      {Value(0.3f), "==", Value(0.3), true},  // a float field read back as a decimal
      {Value(2.1000000000000014), "==", Value(2.1), true},
      {Value(2.1000000000000014), ">", Value(2.1), false},
      {Value(2.1000000000000014), ">=", Value(2.1), true},
      {Value(2.11), ">", Value(2.1), true},
      {Value(2), "==", Value(2.0), true},
      {Value(2), "==", Value(2.5), false},
      {Value(std::int64_t{9007199254740993}), "==", Value(std::int64_t{9007199254740992}), false},
      {Value("0 / 2"), "==", Value("0 / 2"), true},
      {Value("0 / 2"), "==", Value("0 / 2 "), false},
      {Value("a"), "!=", Value("b"), true},
      {Value(true), "==", Value(true), true},
      {Value(true), "!=", Value(false), true},
      {Value(5), "==", Value("5"), false},
      {Value(true), "==", Value(1), false},
      {Value(glm::vec3(1, 2, 3)), "==", Value(glm::vec3(1, 2, 3.0009f)), true},
      {Value(glm::vec3(1, 2, 3)), "==", Value(glm::vec3(1, 2, 3.002f)), false},
      {Value(glm::vec3(1e6f, 0, 0)), "==", Value(glm::vec3(1e6f + 0.5f, 0, 0)), true},  // relative
      {Value(glm::vec3(1e6f, 0, 0)), "==", Value(glm::vec3(1e6f + 2, 0, 0)), false},
      {Value(glm::vec3(1, 2, 3)), "!=", Value(glm::vec3(1, 2.1f, 3)), true},
      {Value(glm::vec3(0, 270, 0)), "==", Value(glm::vec3(0, -90, 0)), false},  // as coordinates
      {Value(glm::vec3(1, 2, 3)), "==", Value(1), false},
      {Value(), "==", Value(), true},  // a reference to nothing is none
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the wanted answer, so a comparison that returns no error but never
    // writes its result fails the test.
    bool holds = !c.holds;
    const auto op = parseCompareOp(c.op);
    ASSERT_TRUE(op);
    EXPECT_EQ(compareValues(c.found, *op, c.expected, holds), "")
        << c.found.describe() << " " << c.op << " " << c.expected.describe();
    EXPECT_EQ(holds, c.holds) << c.found.describe() << " " << c.op << " " << c.expected.describe();
  }
}

// Without VectorMeaning::EulerAngles, 270 and -90 differ as coordinates; with it they are the same
// turn. One rotation also has a second set of angles: 180 - 10, 20 + 180 and 30 + 180 give 170,
// 200, 210. At a pitch of 90, yaw and roll turn about the same axis, so 45 and 45 cancel out.
TEST(ScriptCompare, EulerAnglesCompareAsTheRotationsTheyMake) {
  struct Case {
    glm::vec3 found;
    glm::vec3 expected;
    bool same;
  };
  const Case cases[] = {
      {{0, 270, 0}, {0, -90, 0}, true},      {{359.9995f, 0, 0}, {0, 0, 0}, true},
      {{170, 200, 210}, {10, 20, 30}, true},  // the other angles of the same turn
      {{90, 0, 0}, {90, 45, 45}, true},       // pitched straight up, yaw and roll trade off
      {{0, 90, 0}, {0, 90.01f, 0}, false},   {{10, 20, 30}, {30, 20, 10}, false},
  };
  for (const auto& c : cases) {
    bool holds = !c.same;
    EXPECT_EQ(compareValues(Value(c.found), CompareOp::Equal, Value(c.expected), holds,
                            VectorMeaning::EulerAngles),
              "");
    EXPECT_EQ(holds, c.same) << describeValue(Value(c.found)) << " vs "
                             << describeValue(Value(c.expected));
  }
}

// Ordering works on numbers only, so texts, flags, vectors and none give an error instead of
// false. Values of different types may be tested with ==, which is simply false, but != between 5
// and "5" is an error, so a mistyped check cannot pass by accident.
TEST(ScriptCompare, RefusesWhatCannotBeOrdered) {
  bool holds = false;
  EXPECT_NE(compareValues(Value("a"), CompareOp::Less, Value("b"), holds), "");
  EXPECT_NE(compareValues(Value(true), CompareOp::Greater, Value(false), holds), "");
  EXPECT_NE(compareValues(Value(5), CompareOp::NotEqual, Value("5"), holds), "");
  EXPECT_NE(compareValues(Value(), CompareOp::LessOrEqual, Value(1), holds), "");
  EXPECT_NE(compareValues(Value(glm::vec3(1)), CompareOp::Less, Value(glm::vec3(2)), holds), "");
  EXPECT_NE(compareValues(Value(), CompareOp::Greater, Value(), holds), "");
  EXPECT_FALSE(parseCompareOp("="));
  EXPECT_FALSE(parseCompareOp("=>"));
}

// A float 0.3 is really about 0.30000001, and the messages drop such digits. In an expectation the
// == is left out, so a failure reads "expected 500" but "expected >= 1.5".
TEST(ScriptCompare, MessagesShowDecimalsAsShortAsTheyAre) {
  EXPECT_EQ(describeValue(Value(0.3f)), "0.3");
  EXPECT_EQ(describeValue(Value(2.1000000000000014)), "2.1");
  EXPECT_EQ(describeValue(Value("0 / 2")), "\"0 / 2\"");
  EXPECT_EQ(describeValue(Value(glm::vec3(0, 0.3f, -10))), "[0, 0.3, -10]");
  EXPECT_EQ(describeValue(Value()), "none");
  EXPECT_EQ(describeExpectation(CompareOp::Equal, Value(500)), "500");
  EXPECT_EQ(describeExpectation(CompareOp::GreaterOrEqual, Value(1.5)), ">= 1.5");
}

}  // namespace
}  // namespace sp::script
