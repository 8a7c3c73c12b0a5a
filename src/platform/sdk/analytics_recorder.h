#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace sp {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { FailedShow, RewardReceived };
enum class AdType { RewardedVideo };

const char* toText(ProgressionStatus status);  // "start", "complete", "fail"
const char* toText(AdAction action);           // "failedShow", "rewardReceived"
const char* toText(AdType type);               // "rewardedVideo"
std::optional<ProgressionStatus> progressionStatusFromText(std::string_view text);

struct AnalyticsRecord {
  enum class Kind { Design, Progression, Ad, EndOfPlay };

  Kind kind = Kind::Design;
  std::uint64_t sequence = 0;  // 1, 2, ... in the order made, within the session
  std::string timestamp;       // UTC, ISO 8601 with milliseconds
  // Design
  std::string eventId;
  // Progression
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression01;
  std::string progression02;
  int score = 0;
  // Ad
  AdAction adAction = AdAction::FailedShow;
  AdType adType = AdType::RewardedVideo;
  std::string adSdkName;
  std::string adPlacement;
};

// The analytics SDK, reached through engine.system<AnalyticsRecorder>(). Every record is kept in
// memory (for tests and scripts) and written, one JSON object a line, to the outbox file in the
// data folder: once the recorder has been initialised, at each save of the key-value store and
// when the application quits. Records made before initialisation wait and are written once it
// starts. The outbox holds at most outboxLimit() records (settings.json, analytics.outboxLimit);
// past that the oldest are dropped. A line reads, for example:
//   {"session":"…","seq":3,"time":"2026-05-01T10:00:00.000Z","kind":"design","eventId":"A:b:1"}
// with "progression" (status, progression01, progression02, score), "ad" (action, adType,
// adSdkName, placement) and "endOfPlay" records beside "design".
class AnalyticsRecorder : public EngineSystem {
 public:
  static constexpr const char* kOutboxFile = "analytics_outbox.jsonl";
  static constexpr std::size_t kDefaultOutboxLimit = 10000;
  // The most settings.json may ask for: every record is also held in memory.
  static constexpr std::int64_t kMaxOutboxLimit = 1'000'000;

  explicit AnalyticsRecorder(Engine& engine);

  void initialize();
  bool initialized() const { return initialized_; }

  // An identifier of one to five colon-separated, non-empty fields; anything else is refused
  // with an error line and not recorded.
  void designEvent(const std::string& eventId);
  void progressionEvent(ProgressionStatus status, const std::string& progression01,
                        const std::string& progression02, int score);
  void adEvent(AdAction action, AdType type, const std::string& sdkName,
               const std::string& placement);
  void endOfPlay();

  // Records of this session, oldest first (at most outboxLimit() of them; clearRecords() forgets
  // them here without keeping them from the outbox).
  const std::deque<AnalyticsRecord>& records() const { return records_; }
  bool hasDesignEvent(std::string_view eventId) const;
  bool hasProgression(ProgressionStatus status, std::string_view progression01,
                      std::string_view progression02, int score) const;
  void clearRecords();

  const std::string& sessionId() const { return sessionId_; }
  std::filesystem::path outboxFile() const;
  std::size_t outboxLimit() const { return limit_; }
  // At least 1; takes effect at once for the records held and at the next write for the outbox.
  void setOutboxLimit(std::size_t limit);
  // Writes the records not yet in the outbox (nothing before initialisation). On a write failure
  // logs an error and keeps them for the next flush.
  void flush();

  static bool validDesignId(std::string_view eventId);

  void applicationQuit() override { flush(); }

 private:
  // Stamps the record and keeps it for reading and for the outbox.
  void add(AnalyticsRecord record);
  void trimHeld();
  std::string toJsonLine(const AnalyticsRecord& record) const;
  // The number of oldest lines removed, or nothing when the file could not be rewritten.
  std::optional<std::size_t> rewriteKeepingNewest(std::size_t keep);

  Engine& engine_;
  std::string sessionId_;
  std::size_t limit_ = kDefaultOutboxLimit;
  bool initialized_ = false;
  std::uint64_t nextSequence_ = 1;
  std::deque<AnalyticsRecord> records_;     // what tests and scripts read
  std::deque<AnalyticsRecord> pending_;     // not yet in the outbox
  std::size_t droppedPending_ = 0;          // dropped before they reached the outbox
  std::optional<std::size_t> outboxLines_;  // counted on the first write
};

}  // namespace sp
