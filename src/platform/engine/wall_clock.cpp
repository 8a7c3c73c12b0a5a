/*
 * Produces the clock's reading in one of two modes: a set time plus the real time elapsed since,
 * or the system clock plus an offset. Sums are bounded before they are made, which keeps readings
 * between kEarliest and kLatest.
 */
#include "platform/engine/wall_clock.h"

#include <date/date.h>

#include <algorithm>

#include "platform/engine/time.h"

namespace sp {

const WallClock::TimePoint WallClock::kEarliest{date::sys_days{date::year{1} / 1 / 1}};
const WallClock::TimePoint WallClock::kLatest{date::sys_days{date::year{9999} / 12 / 31} +
                                              std::chrono::hours{24} - Duration{1}};

namespace {

// from + by, stopped at the ends of the clock's range (never overflowing).
WallClock::TimePoint moved(WallClock::TimePoint from, WallClock::Duration by) {
  from = std::clamp(from, WallClock::kEarliest, WallClock::kLatest);
  // Compares with the room left instead of adding first: one hour before kLatest, a move of three
  // hours returns kLatest and the sum is never formed.
  if (by > WallClock::kLatest - from) return WallClock::kLatest;
  if (by < WallClock::kEarliest - from) return WallClock::kEarliest;
  return from + by;
}

WallClock::Duration clampedOffset(WallClock::Duration offset) {
  // Small enough that a reading of the system clock plus the offset cannot overflow.
  const WallClock::Duration span = WallClock::kLatest - WallClock::kEarliest;
  return std::clamp(offset, -span, span);
}

}  // namespace

WallClock::Duration WallClock::sinceSet() const {
  const double span = std::chrono::duration<double>(kLatest - kEarliest).count();
  // Bounded as a double before it becomes ticks: a real time below the one noted by set() counts
  // as zero, and a huge one cannot overflow the conversion.
  const double seconds = std::clamp(time_.realTime - setAtRealTime_, 0.0, span);
  return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

WallClock::TimePoint WallClock::now() const {
  if (set_) return moved(setTo_, sinceSet());
  return moved(std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now()), offset_);
}

void WallClock::set(TimePoint utc) {
  set_ = true;
  setTo_ = std::clamp(utc, kEarliest, kLatest);
  setAtRealTime_ = time_.realTime;
}

void WallClock::advance(Duration by) {
  if (set_) {
    // The real-time anchor stays put, so elapsed time is kept: set to 12:00:00, then advanced by
    // an hour ten seconds later, the clock reads 13:00:10.
    setTo_ = moved(setTo_, by);
  } else {
    offset_ = clampedOffset(offset_ + clampedOffset(by));
  }
}

WallClock::Setting WallClock::setting() const {
  return {set_, set_ ? now() : TimePoint{}, offset_};
}

// The offset comes back in both modes. set() anchors the saved reading to the current real time,
// so the clock continues from that reading.
void WallClock::restore(const Setting& setting) {
  offset_ = clampedOffset(setting.offset);
  if (setting.set)
    set(setting.reading);
  else
    set_ = false;
}

}  // namespace sp
