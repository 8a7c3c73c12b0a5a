#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace sp {

struct Time;

// The device's date and time in UTC. It follows the system clock until it is set; from then on it
// runs on with the engine's real time, so a headless run sees a steady, repeatable clock. Either
// way it can be moved forward or back, as a player changing the device's clock would.
class WallClock {
 public:
  // Ticks of 100 ns, the precision of stored date-time texts.
  using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;

  explicit WallClock(const Time& time) : time_(time) {}

  // Readings stay within years 1 to 9999, the range date-time texts can hold.
  static const TimePoint kEarliest;
  static const TimePoint kLatest;

  TimePoint now() const;
  void set(TimePoint utc);    // held within the range above
  void advance(Duration by);  // forward or back; stops at the ends of the range
  bool isSet() const { return set_; }

  // What a script or test made of the clock, to carry into the next process: the device's clock
  // outlives the game.
  struct Setting {
    bool set = false;
    TimePoint reading{};  // the clock's reading when it was taken (when set)
    Duration offset{0};   // moves made while following the system clock
  };
  Setting setting() const;
  void restore(const Setting& setting);

 private:
  Duration sinceSet() const;

  const Time& time_;
  bool set_ = false;
  TimePoint setTo_{};
  double setAtRealTime_ = 0;
  Duration offset_{0};  // moves made while following the system clock
};

}  // namespace sp
