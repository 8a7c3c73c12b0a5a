// The checks of scenario scripts: expect PATH OP VALUE, log lines and analytics records.
#include <fmt/format.h>

#include "app/script/compare.h"
#include "app/script/operand.h"
#include "app/script/parser.h"
#include "app/script/paths.h"
#include "app/script/runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp::script {
namespace {

constexpr const char* kUsage =
    "usage: expect PATH OP VALUE, expect [no] [error] log \"TEXT\", expect [no] analytics "
    "\"ID\", expect [no] progression STATUS NAME1 NAME2 SCORE, expect [error] log count \"TEXT\" "
    "OP N, expect analytics count \"ID\" OP N, expect progression count STATUS NAME1 NAME2 SCORE "
    "OP N, expect scene NAME refused [\"TEXT\"]";
// How many of the latest progression events a failure message lists at most.
constexpr std::size_t kProgressionsShown = 5;

std::string describeProgression(const AnalyticsEvent& e) {
  return fmt::format("{} {} {} {}", e.status, e.name1, e.name2, e.score);
}

// A count check: `count` followed, after what is counted, by OP N.
struct CountCheck {
  // While this is false the check is a plain one, and op and expected are not used.
  bool counting = false;
  CompareOp op = CompareOp::Equal;
  std::int64_t expected = 0;
};

// Reads the `count` word at words[pos] when there is one; pos moves past it.
std::string readCountWord(const std::vector<std::string>& words, std::size_t& pos, bool negated,
                          CountCheck& out) {
  out.counting = pos < words.size() && words[pos] == "count";
  if (!out.counting) return {};
  // `no` together with a count would be ambiguous, so the script has to state the number it means.
  if (negated) return "expect no cannot count: write expect ... count ... == 0";
  ++pos;
  return {};
}

// Reads the OP N that ends a count check at words[pos].
std::string readCountTail(const std::vector<std::string>& words, std::size_t pos, CountCheck& out) {
  // OP and N must be the last two words. In `expect log count "saved" == 2` pos is 4 here and
  // there are 6 words, so the line is accepted; one word more or less gives the usage.
  if (pos + 2 != words.size()) return kUsage;
  const auto op = parseCompareOp(words[pos]);
  if (!op) return fmt::format("{} is not a comparison (== != < <= > >=)", words[pos]);
  out.op = *op;
  Value number;
  if (auto error = parseValue(words[pos + 1], number); !error.empty()) return error;
  // Only a value held as an integer counts, so a text or true is refused here. The pointer leads
  // into `number` and is valid only as long as that is.
  const auto* count = number.as<std::int64_t>();
  if (!count) return fmt::format("{} is not a count", words[pos + 1]);
  out.expected = *count;
  return {};
}

// Every error line written since `mark`, an index into the kept log lines.
std::vector<std::string> errorsSince(std::size_t mark) {
  std::vector<std::string> errors;
  const auto& lines = logLines();
  // If the log has become shorter than the mark, the mark no longer points to anything useful, and
  // the whole kept log is searched instead.
  for (std::size_t i = mark <= lines.size() ? mark : 0; i < lines.size(); ++i)
    if (lines[i].level == LogLevel::Error) errors.push_back(lines[i].text);
  return errors;
}

}  // namespace

// Joins the records kept in earlierAnalytics_ with those of the running engine, earlier ones
// first. Without an engine the earlier ones are the whole answer, so analytics checks still work
// when no game is running.
std::optional<std::vector<AnalyticsEvent>> ScriptRunner::analytics() {
  if (!engine_) return earlierAnalytics_;
  auto current = recordedAnalytics(*engine_);
  if (!current) return std::nullopt;
  std::vector<AnalyticsEvent> all = earlierAnalytics_;
  all.insert(all.end(), current->begin(), current->end());
  return all;
}

// Picks the check by the words after `expect`, most specific form first, and treats what is left
// as a PATH OP VALUE comparison. That last form is parsed in full before the engine is needed, so
// a mistake in the line is reported as such even when no game runs.
ScriptRunner::Outcome ScriptRunner::expect(const Words& words) {
  std::size_t pos = 1;
  const bool negated = pos < words.size() && words[pos] == "no";
  if (negated) ++pos;
  if (pos >= words.size()) return failed(kUsage);
  // `error` counts as a keyword only with `log` right after it; otherwise the word falls through
  // and is tried as a path.
  if (words[pos] == "error" && pos + 1 < words.size() && words[pos + 1] == "log")
    return expectLog(words, pos + 2, negated, true);
  if (words[pos] == "log") return expectLog(words, pos + 1, negated, false);
  if (words[pos] == "analytics") return expectAnalytics(words, pos + 1, negated);
  if (words[pos] == "progression") return expectProgression(words, pos + 1, negated);
  // Decided by the third word, so that other lines starting with `scene` still reach parsePath.
  const bool refusal =
      words[pos] == "scene" && pos + 2 < words.size() && words[pos + 2] == "refused";
  // Comes after the three checks that understand `no` and before the refusal, so `expect no scene
  // NAME refused` fails here instead of silently dropping the `no`.
  if (negated) return failed("expect no works with log, analytics and progression");
  if (refusal) return expectSceneRefused(words, pos + 1);

  Path path;
  if (auto error = parsePath(words, pos, path); !error.empty()) return failed(error);
  // These defaults are the comparison `== true`, which the short form of an exists path uses
  // without reading any further words.
  CompareOp op = CompareOp::Equal;
  Operand operand;
  operand.value = Value(true);
  // `expect store.KEY exists` is short for `expect store.KEY exists == true`, and so for objects.
  const bool exists = path.kind == Path::Kind::StoreExists || path.kind == Path::Kind::ObjectExists;
  // parsePath has moved pos past the path, so reaching the end here means that no comparison was
  // written. Other paths must have one.
  if (!(exists && pos == words.size())) {
    if (pos >= words.size()) return failed(kUsage);
    const auto parsed = parseCompareOp(words[pos]);
    if (!parsed) return failed(fmt::format("{} is not a comparison (== != < <= > >=)", words[pos]));
    op = *parsed;
    ++pos;
    if (auto error = parseOperand(words, pos, operand); !error.empty()) return failed(error);
    if (pos != words.size()) return failed(kUsage);
  }
  if (!engine_) return failed("the game is not running");
  Place place;
  if (auto error = resolvePlace(*engine_, path, place); !error.empty()) return failed(error);
  Value expected;
  if (auto error = resolveOperand(*engine_, operand, expected); !error.empty())
    return failed(error);
  // Read once, so that the failure message shows the very value that was compared.
  const Value found = place.read();
  bool holds = false;
  // Values that cannot be compared fail the step with their own message, which is different from a
  // comparison that does not hold. place.vectors makes rotations compare as rotations.
  if (auto error = compareValues(found, op, expected, holds, place.vectors); !error.empty())
    return failed(error);
  if (holds) return passed();
  return failed(fmt::format("expected {}, found {}", describeExpectation(op, expected),
                            describeValue(found)));
}

// Shared end of the count checks. With 3 found against `< 3` it fails with "expected < 3 ...,
// found 3", where `what` names the things counted.
ScriptRunner::Outcome ScriptRunner::countOutcome(std::int64_t found, CompareOp op,
                                                 std::int64_t expected, const std::string& what) {
  bool holds = false;
  // The error text is dropped because both sides are integers, which can always be compared.
  compareValues(Value(found), op, Value(expected), holds);
  if (holds) return passed();
  return failed(fmt::format("expected {} {}, found {}", describeExpectation(op, Value(expected)),
                            what, found));
}

// Searches the whole kept log for lines that contain the text, with upper and lower case told
// apart. An empty text is contained in every line.
ScriptRunner::Outcome ScriptRunner::expectLog(const Words& words, std::size_t pos, bool negated,
                                              bool errorsOnly) {
  CountCheck count;
  if (auto error = readCountWord(words, pos, negated, count); !error.empty()) return failed(error);
  // A plain check must end with its text. For a count only the text is required here, since
  // readCountTail checks the words after it.
  if (pos >= words.size() || (!count.counting && pos + 1 != words.size())) return failed(kUsage);
  std::string text;
  if (auto error = unquote(words[pos], text); !error.empty()) return failed(error);
  const char* kind = errorsOnly ? "error line" : "log line";
  const auto matches = [&](const LogLine& line) {
    return (!errorsOnly || line.level == LogLevel::Error) &&
           line.text.find(text) != std::string::npos;
  };
  if (count.counting) {
    if (auto error = readCountTail(words, pos + 1, count); !error.empty()) return failed(error);
    std::int64_t found = 0;
    for (const auto& line : logLines())
      if (matches(line)) ++found;
    return countOutcome(found, count.op, count.expected,
                        fmt::format("{}s containing \"{}\"", kind, text));
  }
  // The first match settles a plain check, and it is kept so that a failed `no` check can quote
  // the line.
  const LogLine* match = nullptr;
  for (const auto& line : logLines())
    if (matches(line)) {
      match = &line;
      break;
    }
  if (!negated && !match) {
    std::string note;
    // No error line matched, so a line found here has the text at another level. Saying so tells a
    // wrong level apart from a message that was never logged.
    if (errorsOnly)
      for (const auto& line : logLines())
        if (line.text.find(text) != std::string::npos) {
          note = fmt::format(" (an information line has it: \"{}\")", line.text);
          break;
        }
    return failed(fmt::format("expected {} {} containing \"{}\", found none{}",
                              errorsOnly ? "an" : "a", kind, text, note));
  }
  if (negated && match)
    return failed(
        fmt::format("expected no {} containing \"{}\", found \"{}\"", kind, text, match->text));
  return passed();
}

ScriptRunner::Outcome ScriptRunner::expectAnalytics(const Words& words, std::size_t pos,
                                                    bool negated) {
  CountCheck count;
  if (auto error = readCountWord(words, pos, negated, count); !error.empty()) return failed(error);
  if (pos >= words.size() || (!count.counting && pos + 1 != words.size())) return failed(kUsage);
  std::string identifier;
  if (auto error = unquote(words[pos], identifier); !error.empty()) return failed(error);
  // Read before the records are fetched, so a badly written line is reported ahead of a missing
  // recorder.
  if (count.counting)
    if (auto error = readCountTail(words, pos + 1, count); !error.empty()) return failed(error);
  const auto records = analytics();
  if (!records) return failed("analytics recorder not available");
  std::int64_t found = 0;
  for (const auto& e : *records)
    if (e.kind == AnalyticsEvent::Kind::Design && e.identifier == identifier) ++found;
  if (count.counting)
    return countOutcome(found, count.op, count.expected,
                        fmt::format("design events \"{}\"", identifier));
  // Fails when the finding and the wish disagree: 0 found without `no` is false == false and
  // fails, 2 found with `no` is true == true and fails, and 0 found with `no` passes.
  if ((found > 0) == negated)
    return failed(fmt::format("expected {} design event \"{}\", found {}", negated ? "no" : "a",
                              identifier, found > 0 ? "one" : "none"));
  return passed();
}

ScriptRunner::Outcome ScriptRunner::expectProgression(const Words& words, std::size_t pos,
                                                      bool negated) {
  CountCheck count;
  if (auto error = readCountWord(words, pos, negated, count); !error.empty()) return failed(error);
  // Status, two names and a score take four words. In `expect progression complete "A" "B" 300`
  // pos is 2 and there are 6 words, so a plain check ends exactly there.
  if (pos + 4 > words.size() || (!count.counting && pos + 4 != words.size())) return failed(kUsage);
  AnalyticsEvent wanted;
  wanted.kind = AnalyticsEvent::Kind::Progression;
  // In the order of the words in the script, so that word pos + i lands in the field it stands
  // for.
  std::string* texts[] = {&wanted.status, &wanted.name1, &wanted.name2};
  for (std::size_t i = 0; i < 3; ++i)
    if (auto error = unquote(words[pos + i], *texts[i]); !error.empty()) return failed(error);
  Value score;
  if (auto error = parseValue(words[pos + 3], score); !error.empty()) return failed(error);
  const auto* scoreNumber = score.as<std::int64_t>();
  if (!scoreNumber) return failed(fmt::format("{} is not an integer score", words[pos + 3]));
  wanted.score = *scoreNumber;
  if (count.counting)
    if (auto error = readCountTail(words, pos + 4, count); !error.empty()) return failed(error);

  const auto records = analytics();
  if (!records) return failed("analytics recorder not available");
  // Holds every progression event, matching or not, for the failure message to show what was
  // recorded instead.
  std::vector<std::string> seen;
  std::int64_t found = 0;
  for (const auto& e : *records) {
    if (e.kind != AnalyticsEvent::Kind::Progression) continue;
    seen.push_back(describeProgression(e));
    if (e.status == wanted.status && e.name1 == wanted.name1 && e.name2 == wanted.name2 &&
        e.score == wanted.score)
      ++found;
  }
  if (count.counting)
    return countOutcome(found, count.op, count.expected,
                        fmt::format("progression events {}", describeProgression(wanted)));
  if ((found > 0) == negated) {
    std::string foundText = found > 0 ? "one" : "none";
    if (found == 0 && !seen.empty()) {
      // Starts at the last kProgressionsShown events: with 8 seen this is 3, and the message lists
      // the events at 3 to 7. With 5 or fewer it lists them all.
      const std::size_t from =
          seen.size() > kProgressionsShown ? seen.size() - kProgressionsShown : 0;
      foundText = "only";
      for (std::size_t i = from; i < seen.size(); ++i)
        foundText += (i == from ? " " : ", ") + seen[i];
    }
    return failed(fmt::format("expected {} progression event {}, found {}", negated ? "no" : "a",
                              describeProgression(wanted), foundText));
  }
  return passed();
}

// Really asks the engine to load the scene, so a load that succeeds fails the check with the new
// scene in place. To pass, the load must be refused, the active scene must keep its name, and an
// error line must have been logged.
ScriptRunner::Outcome ScriptRunner::expectSceneRefused(const Words& words, std::size_t pos) {
  // words[pos] is the name and words[pos + 1] `refused`; a quoted reason may follow.
  if (pos + 2 != words.size() && pos + 3 != words.size()) return failed(kUsage);
  std::string name;
  if (auto error = unquote(words[pos], name); !error.empty()) return failed(error);
  // Stays without a value when no reason is written, so any logged error will then do.
  std::optional<std::string> reason;
  if (pos + 3 == words.size()) {
    reason.emplace();
    if (auto error = unquote(words[pos + 2], *reason); !error.empty()) return failed(error);
  }
  // Checked first, so that a mistyped name is reported as a mistake in the script and does not
  // pass as a refusal.
  if (!isSceneName(name))
    return failed(fmt::format("\"{}\" is not a scene name (no folders, no leading dot)", name));
  if (!running()) return failed("the application has quit; restart starts it again");
  // The name and the log mark must both be taken before the load: the name is a copy to compare
  // with afterwards, and the mark keeps older errors from passing as the reason.
  const std::string before = engine_->activeSceneName();
  const std::size_t mark = logLines().size();
  if (engine_->loadSceneNow(name))
    return failed(fmt::format("scene \"{}\" was loaded, not refused", name));
  const std::vector<std::string> errors = errorsSince(mark);
  if (engine_->activeSceneName() != before)
    return failed(fmt::format("scene \"{}\" was refused, but the running scene \"{}\" is gone",
                              name, before));
  if (errors.empty())
    return failed(fmt::format("scene \"{}\" was refused without a reason in the error log", name));
  if (reason) {
    // Any of the new error lines may carry the reason. The message below quotes the first, which
    // exists because an empty list has already returned.
    for (const auto& line : errors)
      if (line.find(*reason) != std::string::npos) return passed();
    return failed(
        fmt::format("expected a refusal containing \"{}\", found \"{}\"", *reason, errors.front()));
  }
  return passed();
}

}  // namespace sp::script
