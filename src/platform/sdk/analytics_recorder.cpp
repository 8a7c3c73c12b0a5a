/*
 * Buffers analytics records in memory and appends them as JSON lines to a local outbox file. Each
 * event method fills a record and hands it to add(), which numbers and stamps it, then puts one
 * copy in records_ for queries and one in pending_ for the file. flush() moves pending_ to the
 * outbox; it runs from initialize(), from the store's save listener and at application quit, and
 * writes nothing until initialize() has been called. One limit bounds both queues and the file,
 * and records lost from pending_ or from the file are counted and logged.
 */
#include "platform/sdk/analytics_recorder.h"

#include <date/date.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <vector>

#include "platform/engine/log.h"
#include "platform/settings/build_settings.h"
#include "platform/store/data_files.h"

namespace sp {
namespace {

constexpr std::size_t kMaxDesignFields = 5;

// Two 64-bit draws, each padded to 16 hex digits, give 32 characters whatever the values drawn.
std::string newSessionId() {
  std::random_device device;
  std::uniform_int_distribution<std::uint64_t> draw;
  return fmt::format("{:016x}{:016x}", draw(device), draw(device));
}

std::string utcNow() {
  using namespace std::chrono;
  // Flooring to milliseconds is what makes %T print exactly three decimals; the clock's own
  // precision differs between platforms.
  return date::format("%FT%TZ", date::floor<milliseconds>(system_clock::now()));
}

// A missing file fails at the first getline and counts as 0; a last line without its line end
// still counts as one.
std::size_t countLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// The number of the first line that is not a record, or 0 when all are. A last line without its
// line end is a write that was cut off and is passed over (the next write starts a new line).
std::size_t firstDamagedLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // The end of file is reached here only when the line had no line end. After a complete last
    // line the next getline reads nothing and ends the loop instead.
    if (in.eof()) break;
    const auto record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return number;
  }
  return 0;
}

// Moves a damaged outbox to a name of its own beside it, so that nothing in it is lost and new
// records start a clean file.
void setAside(const std::filesystem::path& file, std::size_t line) {
  const auto stamp = date::format(
      "%Y%m%dT%H%M%SZ", std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  std::filesystem::path backup = file.string() + ".unreadable-" + stamp;
  std::error_code ec;
  // A backup made within the same second already holds this name, so "-2" is tried, then "-3" and
  // so on, to keep the earlier one.
  for (int n = 2; std::filesystem::exists(backup, ec) && n <= 1000; ++n)
    backup = file.string() + ".unreadable-" + stamp + "-" + std::to_string(n);
  std::filesystem::rename(file, backup, ec);
  if (ec)
    logError(
        "Analytics: the outbox {} is damaged (line {} is not a record) and could not be set "
        "aside: {}; new records are added to it",
        file.string(), line, ec.message());
  else
    logError(
        "Analytics: the outbox {} is damaged (line {} is not a record); set aside as {}, "
        "new records start a new outbox",
        file.string(), line, backup.string());
}

}  // namespace

const char* toText(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached only by a value outside the enum, since each named status returns above.
  return "?";
}

const char* toText(AdAction action) {
  switch (action) {
    case AdAction::FailedShow:
      return "failedShow";
    case AdAction::RewardReceived:
      return "rewardReceived";
  }
  return "?";
}

const char* toText(AdType type) {
  switch (type) {
    case AdType::RewardedVideo:
      return "rewardedVideo";
  }
  return "?";
}

// Compares against toText(), so both directions share one spelling; the match is exact and
// case-sensitive, and other text gives nothing.
std::optional<ProgressionStatus> progressionStatusFromText(std::string_view text) {
  for (auto status :
       {ProgressionStatus::Start, ProgressionStatus::Complete, ProgressionStatus::Fail})
    if (text == toText(status)) return status;
  return std::nullopt;
}

// The session id is drawn once here, so records made before initialize() carry the same id as
// later ones. The save listener is also live from here on, and flush() itself holds back writing
// until the start.
AnalyticsRecorder::AnalyticsRecorder(Engine& engine) : engine_(engine), sessionId_(newSessionId()) {
  limit_ = static_cast<std::size_t>(
      intSetting("analytics", "outboxLimit", kDefaultOutboxLimit, 1, kMaxOutboxLimit));
  // The store is freed after the engine's systems and never saves on its own, so the listener
  // cannot outlive this recorder.
  engine_.store().addSaveListener([this] { flush(); });
}

void AnalyticsRecorder::initialize() {
  if (initialized_) return;
  // Set before flush(), which would otherwise leave the waiting records unwritten.
  initialized_ = true;
  logInfo("Analytics started, session {}", sessionId_);
  flush();
}

// Takes one field off the front per pass. "A:b:1" passes after three rounds; "A::b" fails in the
// second on an empty field, "A:" fails on the empty rest after the colon, and a sixth field fails
// the count.
bool AnalyticsRecorder::validDesignId(std::string_view eventId) {
  std::size_t fields = 0;
  while (true) {
    const auto colon = eventId.find(':');
    if (eventId.substr(0, colon).empty() || ++fields > kMaxDesignFields) return false;
    if (colon == std::string_view::npos) return true;
    eventId.remove_prefix(colon + 1);
  }
}

void AnalyticsRecorder::designEvent(const std::string& eventId) {
  if (!validDesignId(eventId)) {
    logError(
        "Analytics: design event \"{}\" refused: it needs one to {} colon-separated fields, none "
        "empty",
        eventId, kMaxDesignFields);
    return;
  }
  AnalyticsRecord record;
  record.eventId = eventId;
  add(std::move(record));
}

void AnalyticsRecorder::progressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, int score) {
  AnalyticsRecord record;
  record.kind = AnalyticsRecord::Kind::Progression;
  record.status = status;
  record.progression01 = progression01;
  record.progression02 = progression02;
  record.score = score;
  add(std::move(record));
}

void AnalyticsRecorder::adEvent(AdAction action, AdType type, const std::string& sdkName,
                                const std::string& placement) {
  AnalyticsRecord record;
  record.kind = AnalyticsRecord::Kind::Ad;
  record.adAction = action;
  record.adType = type;
  record.adSdkName = sdkName;
  record.adPlacement = placement;
  add(std::move(record));
}

void AnalyticsRecorder::endOfPlay() {
  AnalyticsRecord record;
  record.kind = AnalyticsRecord::Kind::EndOfPlay;
  add(std::move(record));
}

void AnalyticsRecorder::add(AnalyticsRecord record) {
  // The number is used up even if the record is later dropped, so a gap in "seq" marks lost
  // records. A refused design event never gets here and leaves no gap.
  record.sequence = nextSequence_++;
  record.timestamp = utcNow();
  records_.push_back(record);
  pending_.push_back(std::move(record));
  trimHeld();
}

// Only losses from pending_ are counted, because those records never reached the file; records_ is
// just a view for readers. With a limit of 3 and 5 pending, the 2 oldest go and droppedPending_
// grows by 2.
void AnalyticsRecorder::trimHeld() {
  while (records_.size() > limit_) records_.pop_front();
  while (pending_.size() > limit_) {
    pending_.pop_front();
    ++droppedPending_;
  }
}

bool AnalyticsRecorder::hasDesignEvent(std::string_view eventId) const {
  // Looks only at the records still held, so an event that was trimmed or cleared is no longer
  // found.
  return std::any_of(records_.begin(), records_.end(), [&](const AnalyticsRecord& r) {
    return r.kind == AnalyticsRecord::Kind::Design && r.eventId == eventId;
  });
}

bool AnalyticsRecorder::hasProgression(ProgressionStatus status, std::string_view progression01,
                                       std::string_view progression02, int score) const {
  return std::any_of(records_.begin(), records_.end(), [&](const AnalyticsRecord& r) {
    return r.kind == AnalyticsRecord::Kind::Progression && r.status == status &&
           r.progression01 == progression01 && r.progression02 == progression02 && r.score == score;
  });
}

void AnalyticsRecorder::clearRecords() {
  records_.clear();
}

std::filesystem::path AnalyticsRecorder::outboxFile() const {
  return engine_.dataDir() / kOutboxFile;
}

void AnalyticsRecorder::setOutboxLimit(std::size_t limit) {
  limit_ = std::max<std::size_t>(limit, 1);
  trimHeld();
}

// Must yield exactly one line: the dump is unindented and JSON escapes line breaks inside strings.
// Counting, checking and trimming the outbox all treat a line as a record.
std::string AnalyticsRecorder::toJsonLine(const AnalyticsRecord& r) const {
  nlohmann::json j{{"session", sessionId_}, {"seq", r.sequence}, {"time", r.timestamp}};
  switch (r.kind) {
    case AnalyticsRecord::Kind::Design:
      j["kind"] = "design";
      j["eventId"] = r.eventId;
      break;
    case AnalyticsRecord::Kind::Progression:
      j["kind"] = "progression";
      j["status"] = toText(r.status);
      j["progression01"] = r.progression01;
      j["progression02"] = r.progression02;
      j["score"] = r.score;
      break;
    case AnalyticsRecord::Kind::Ad:
      j["kind"] = "ad";
      j["action"] = toText(r.adAction);
      j["adType"] = toText(r.adType);
      j["adSdkName"] = r.adSdkName;
      j["placement"] = r.adPlacement;
      break;
    case AnalyticsRecord::Kind::EndOfPlay:
      j["kind"] = "endOfPlay";
      break;
  }
  // Texts from scene files may hold invalid UTF-8; it is replaced rather than refused.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsRecorder::flush() {
  // Taken and reset together, so each loss is reported once, even when nothing can be written yet.
  std::size_t dropped = std::exchange(droppedPending_, 0);
  // The second condition covers an outbox left over the limit with nothing pending, after
  // setOutboxLimit() lowered it or an earlier rewrite failed.
  if (initialized_ && (!pending_.empty() || (outboxLines_ && *outboxLines_ > limit_))) {
    const auto file = outboxFile();
    std::string problem;
    bool written = true;
    if (!outboxLines_) {  // the first write of the session looks the outbox over first
      std::error_code ec;
      if (std::filesystem::is_symlink(file, ec)) {
        problem = file.string() + " is a symbolic link; it is not followed";
        written = false;
      }
      written = written && makePrivateFolders(file.parent_path(), problem);
      if (written) {
        if (const std::size_t damaged = firstDamagedLine(file); damaged > 0)
          setAside(file, damaged);
        // Having a count also marks the look-over as done. If the link or folder check fails it
        // stays unset, and the next flush checks again.
        outboxLines_ = countLines(file);
      }
    }
    if (written) {
      // One open and one write at a save (the new records never glued onto a line an earlier
      // write left unfinished), not a look at the folder and the file each time.
      std::string text;
      for (const auto& record : pending_) text += toJsonLine(record) + '\n';
      written = appendDataLines(file, text, problem);
    }
    if (!written) {
      logError("Analytics: {}", problem);
      logError("Analytics: cannot write the outbox {}; {} records kept for the next try",
               file.string(), pending_.size());
    } else {
      *outboxLines_ += pending_.size();
      // Cleared only after a successful write and after its size was added to the line count. With
      // 9998 lines, 5 pending and a limit of 10000, the count becomes 10003 and the rewrite
      // removes 3.
      pending_.clear();
      if (*outboxLines_ > limit_)
        if (const auto removed = rewriteKeepingNewest(limit_)) dropped += *removed;
    }
  }
  if (dropped > 0)
    logError("Analytics outbox over its limit of {} records: dropped the {} oldest", limit_,
             dropped);
}

// Builds the shortened outbox in a temporary file and renames it over the old one, so a failed
// write leaves the old outbox in place. On failure outboxLines_ keeps its value above the limit,
// which makes the next flush try again.
std::optional<std::size_t> AnalyticsRecorder::rewriteKeepingNewest(std::size_t keep) {
  const auto file = outboxFile();
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  }
  // The comparison guards the unsigned subtraction, which would wrap to a huge number when there
  // are fewer lines than keep.
  const std::size_t skip = lines.size() > keep ? lines.size() - keep : 0;
  auto temp = file;
  temp += ".tmp";
  {
    std::string text;
    for (std::size_t i = skip; i < lines.size(); ++i) text += lines[i] + '\n';
    std::string problem;
    if (!writeDataFile(temp, text, /*append=*/false, problem)) {
      logError("Analytics: cannot rewrite the outbox {}: {}", file.string(), problem);
      return std::nullopt;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    logError("Analytics: cannot replace the outbox {}: {}", file.string(), ec.message());
    return std::nullopt;
  }
  // Reset from the lines actually read, which corrects the running count if the two had drifted
  // apart.
  outboxLines_ = lines.size() - skip;
  return skip;
}

}  // namespace sp
