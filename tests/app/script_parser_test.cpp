#include <gmock/gmock.h>

#include "app/script_compare.h"
#include "app/script_parser.h"

namespace sp::script {
namespace {

using ::testing::ElementsAre;

TEST(ScriptWords, SplitAtSpacesOutsideQuotes) {
  std::vector<std::string> words;
  ASSERT_EQ(splitWords("  set  object \"Level 2 Panel\".active\ttrue ", words), "");
  EXPECT_THAT(words, ElementsAre("set", "object", "\"Level 2 Panel\".active", "true"));
  ASSERT_EQ(splitWords(R"(expect log "say \"hi\" now")", words), "");
  EXPECT_THAT(words, ElementsAre("expect", "log", R"("say \"hi\" now")"));
  EXPECT_EQ(splitWords("expect log \"open", words), "a quote is not closed");
}

TEST(ScriptValues, ParseEveryLiteralAndRefuseTheRest) {
  struct Case {
    const char* word;
    Value value;
  };
  const Case good[] = {
      {"0", Value(0)},        {"-12", Value(-12)},           {"+7", Value(7)},
      {"2.5", Value(2.5)},    {"-0.25", Value(-0.25)},       {".5", Value(0.5)},
      {"1e3", Value(1000.0)}, {"true", Value(true)},         {"false", Value(false)},
      {"\"\"", Value("")},    {"\"0 / 2\"", Value("0 / 2")}, {R"("a\"b")", Value("a\"b")},
  };
  for (const auto& c : good) {
    Value parsed;
    EXPECT_EQ(parseValue(c.word, parsed), "") << c.word;
    EXPECT_EQ(parsed.describe(), c.value.describe()) << c.word;
    EXPECT_EQ(parsed.data.index(), c.value.data.index()) << c.word;
  }
  for (const char* bad : {"yes", "1.2.3", "inf", "nan", "--1", "\"open", "\"a\"b", "TRUE", "3x",
                          "99999999999999999999", "1e999"}) {
    Value parsed;
    EXPECT_NE(parseValue(bad, parsed), "") << bad;
  }
}

TEST(ScriptPaths, ParseEachForm) {
  struct Case {
    std::vector<std::string> words;
    Path::Kind kind;
    std::string head;
    std::optional<std::string> objectName;
    std::vector<std::string> segments;
    std::size_t consumed;
  };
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
  };
  for (const auto& c : cases) {
    Path path;
    std::size_t pos = 0;
    ASSERT_EQ(parsePath(c.words, pos, path), "") << c.words[0];
    EXPECT_EQ(path.kind, c.kind) << c.words[0];
    EXPECT_EQ(path.head, c.head) << c.words[0];
    EXPECT_EQ(path.objectName, c.objectName) << c.words[0];
    EXPECT_EQ(path.segments, c.segments) << c.words[0];
    EXPECT_EQ(pos, c.consumed) << c.words[0];
  }
}

TEST(ScriptPaths, RefuseMalformedOnes) {
  const std::vector<std::vector<std::string>> bad = {{"GameConstants"}, {"GameConstants."},
                                                     {"Text#.text"},    {"Text#a#b.text"},
                                                     {"a..b"},          {"store."},
                                                     {"object"},        {"object", "\"Panel\""},
                                                     {"\"quoted\".x"},  {"time"},
                                                     {"time.now"},      {"audio.volume"},
                                                     {"Text.\"open"},   {}};
  for (const auto& words : bad) {
    Path path;
    std::size_t pos = 0;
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
  };
  for (const auto& c : cases) {
    bool holds = !c.holds;
    const auto op = parseCompareOp(c.op);
    ASSERT_TRUE(op);
    EXPECT_EQ(compareValues(c.found, *op, c.expected, holds), "")
        << c.found.describe() << " " << c.op << " " << c.expected.describe();
    EXPECT_EQ(holds, c.holds) << c.found.describe() << " " << c.op << " " << c.expected.describe();
  }
}

TEST(ScriptCompare, RefusesWhatCannotBeOrdered) {
  bool holds = false;
  EXPECT_NE(compareValues(Value("a"), CompareOp::Less, Value("b"), holds), "");
  EXPECT_NE(compareValues(Value(true), CompareOp::Greater, Value(false), holds), "");
  EXPECT_NE(compareValues(Value(5), CompareOp::NotEqual, Value("5"), holds), "");
  EXPECT_NE(compareValues(Value(), CompareOp::LessOrEqual, Value(1), holds), "");
  EXPECT_FALSE(parseCompareOp("="));
  EXPECT_FALSE(parseCompareOp("=>"));
}

TEST(ScriptCompare, MessagesShowDecimalsAsShortAsTheyAre) {
  EXPECT_EQ(describeValue(Value(0.3f)), "0.3");
  EXPECT_EQ(describeValue(Value(2.1000000000000014)), "2.1");
  EXPECT_EQ(describeValue(Value("0 / 2")), "\"0 / 2\"");
  EXPECT_EQ(describeExpectation(CompareOp::Equal, Value(500)), "500");
  EXPECT_EQ(describeExpectation(CompareOp::GreaterOrEqual, Value(1.5)), ">= 1.5");
}

}  // namespace
}  // namespace sp::script
