// The checks of scenario scripts: expect PATH OP VALUE, log lines and analytics records.
#include <fmt/format.h>

#include "app/script_compare.h"
#include "app/script_parser.h"
#include "app/script_paths.h"
#include "app/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace sp::script {
namespace {

constexpr const char* kUsage =
    "usage: expect PATH OP VALUE, expect [no] log \"TEXT\", expect [no] analytics \"ID\", "
    "expect [no] progression STATUS NAME1 NAME2 SCORE";
// Limits how many recorded events a failed progression check lists.
constexpr std::size_t kProgressionsShown = 5;

std::string describeProgression(const AnalyticsEvent& e) {
  return fmt::format("{} {} {} {}", e.status, e.name1, e.name2, e.score);
}

}  // namespace

// Joins the events of ended games with those of the current one, oldest first. Nothing is counted
// twice, because endGame() moves a game's events to earlierAnalytics_ and then drops the engine.
// The result is empty only when a current engine has no recorder, which callers report differently
// from a missing event.
std::optional<std::vector<AnalyticsEvent>> ScriptRunner::analytics() {
  if (!engine_) return earlierAnalytics_;
  auto current = recordedAnalytics(*engine_);
  if (!current) return std::nullopt;
  std::vector<AnalyticsEvent> all = earlierAnalytics_;
  all.insert(all.end(), current->begin(), current->end());
  return all;
}

// Handles the log, analytics and progression forms by keyword, and treats anything else as a path
// comparison. In `expect no log "x"`, "no" moves pos from 1 to 2, and expectLog receives 3, the
// index of the text.
ScriptRunner::Outcome ScriptRunner::expect(const Words& words) {
  std::size_t pos = 1;
  const bool negated = pos < words.size() && words[pos] == "no";
  if (negated) ++pos;
  if (pos >= words.size()) return failed(kUsage);
  if (words[pos] == "log") return expectLog(words, pos + 1, negated);
  if (words[pos] == "analytics") return expectAnalytics(words, pos + 1, negated);
  if (words[pos] == "progression") return expectProgression(words, pos + 1, negated);
  if (negated) return failed("expect no works with log, analytics and progression");

  Path path;
  // parsePath moves pos past the path, so the checks below look at what follows it.
  if (auto error = parsePath(words, pos, path); !error.empty()) return failed(error);
  CompareOp op = CompareOp::Equal;
  Value expected(true);
  // `expect store.KEY exists` is short for `expect store.KEY exists == true`.
  if (!(path.kind == Path::Kind::StoreExists && pos == words.size())) {
    // Exactly an operator and a value must remain: with pos at 2 after the path, the line must
    // have four words.
    if (pos + 2 != words.size()) return failed(kUsage);
    const auto parsed = parseCompareOp(words[pos]);
    if (!parsed) return failed(fmt::format("{} is not a comparison (== != < <= > >=)", words[pos]));
    op = *parsed;
    if (auto error = parseValue(words[pos + 1], expected); !error.empty()) return failed(error);
  }
  // Asks for an engine, not for running(), so the state of a game that has quit can still be
  // checked until endGame() destroys it. Mistakes in the line itself have been reported by this
  // point.
  if (!engine_) return failed("the game is not running");
  Place place;
  if (auto error = resolvePlace(*engine_, path, place); !error.empty()) return failed(error);
  const Value found = place.read();
  bool holds = false;
  if (auto error = compareValues(found, op, expected, holds); !error.empty()) return failed(error);
  if (holds) return passed();
  return failed(fmt::format("expected {}, found {}", describeExpectation(op, expected),
                            describeValue(found)));
}

// Looks for the text anywhere within a line, over the whole kept log and not just the lines since
// the last command. An event logged early in the run therefore satisfies a later check, and makes
// a later `no log` fail.
ScriptRunner::Outcome ScriptRunner::expectLog(const Words& words, std::size_t pos, bool negated) {
  if (pos + 1 != words.size()) return failed(kUsage);
  std::string text;
  if (auto error = unquote(words[pos], text); !error.empty()) return failed(error);
  const LogLine* match = nullptr;
  for (const auto& line : logLines())
    if (line.text.find(text) != std::string::npos) {
      // The first match is enough, and its full line is quoted when no match was wanted.
      match = &line;
      break;
    }
  if (!negated && !match)
    return failed(fmt::format("expected a log line containing \"{}\", found none", text));
  if (negated && match)
    return failed(
        fmt::format("expected no log line containing \"{}\", found \"{}\"", text, match->text));
  return passed();
}

// Unlike the log check, this needs the whole identifier to match, and it considers design events
// alone.
ScriptRunner::Outcome ScriptRunner::expectAnalytics(const Words& words, std::size_t pos,
                                                    bool negated) {
  if (pos + 1 != words.size()) return failed(kUsage);
  std::string identifier;
  if (auto error = unquote(words[pos], identifier); !error.empty()) return failed(error);
  const auto records = analytics();
  if (!records) return failed("analytics recorder not available");
  bool found = false;
  for (const auto& e : *records)
    if (e.kind == AnalyticsEvent::Kind::Design && e.identifier == identifier) found = true;
  // One test covers both failures: an event found although "no" was given, and none found although
  // one was wanted.
  if (found == negated)
    return failed(fmt::format("expected {} design event \"{}\", found {}", negated ? "no" : "a",
                              identifier, found ? "one" : "none"));
  return passed();
}

// Expects four words from pos on: status, two names and an integer score. An event matches when
// all four are equal.
ScriptRunner::Outcome ScriptRunner::expectProgression(const Words& words, std::size_t pos,
                                                      bool negated) {
  if (pos + 4 != words.size()) return failed(kUsage);
  AnalyticsEvent wanted;
  wanted.kind = AnalyticsEvent::Kind::Progression;
  // The pointers let one loop fill the three text fields from consecutive words, leaving the score
  // at pos + 3.
  std::string* texts[] = {&wanted.status, &wanted.name1, &wanted.name2};
  for (std::size_t i = 0; i < 3; ++i)
    if (auto error = unquote(words[pos + i], *texts[i]); !error.empty()) return failed(error);
  Value score;
  if (auto error = parseValue(words[pos + 3], score); !error.empty()) return failed(error);
  const auto* scoreNumber = score.as<std::int64_t>();
  if (!scoreNumber) return failed(fmt::format("{} is not an integer score", words[pos + 3]));
  wanted.score = *scoreNumber;

  const auto records = analytics();
  if (!records) return failed("analytics recorder not available");
  std::vector<std::string> seen;
  bool found = false;
  for (const auto& e : *records) {
    if (e.kind != AnalyticsEvent::Kind::Progression) continue;
    // Progression events are collected whether they match or not, so that a failure can show what
    // was recorded instead.
    seen.push_back(describeProgression(e));
    if (e.status == wanted.status && e.name1 == wanted.name1 && e.name2 == wanted.name2 &&
        e.score == wanted.score)
      found = true;
  }
  if (found == negated) {
    std::string foundText = found ? "one" : "none";
    if (!found && !seen.empty()) {
      // Keeps the latest events: with eight seen, from is 3 and the entries at indexes 3 to 7 are
      // listed.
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

}  // namespace sp::script
