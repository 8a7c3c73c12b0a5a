/*
 * Counts a mission down and raises the shared isLevelFail flag once one second or less is left.
 * onStart picks the start time from the active level, then each update subtracts the frame time,
 * derives the shown figures and writes the label. A routine rewrites the label every 0.2 s as
 * well, until stop is set.
 */
#include "mission/timer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/format.h"
#include "platform/engine/log.h"
#include "platform/engine/registration.h"
#include "platform/engine/ui.h"
#include "state/game_constants.h"

namespace sp {
namespace {

// Entry n - 1 belongs to mission n, so mission 4 starts from 90 s.
constexpr std::array<float, 12> kStartTimes = {80,  80,  80,  90,  120, 120,
                                               120, 180, 180, 220, 250, 280};
constexpr float kOtherStartTime = 300;
constexpr double kRefreshPeriod = 0.2;

}  // namespace

float Timer::startTimeOf(int mission) {
  if (mission < 1 || mission > static_cast<int>(kStartTimes.size())) return kOtherStartTime;
  return kStartTimes[static_cast<std::size_t>(mission - 1)];
}

void Timer::onStart() {
  startTimer(startTimeOf(GameConstants::activeLevel));
}

void Timer::startTimer(float from) {
  // Must be cleared first, because both the step and the refresh loop below end at once while it
  // is set.
  stop = false;
  timeLeft = from;
  countdownStep();
  // One refresh loop is enough; a restart keeps the running one.
  if (engine().runningRoutines(*this) == 0) startRoutine(refreshLabel());
}

void Timer::onUpdate() {
  countdownStep();
}

void Timer::countdownStep() {
  if (stop) return;
  timeLeft -= engine().deltaTime();
  minutes = std::floor(timeLeft / 60.0f);
  // The cap keeps rounding from showing 60 seconds: with 119.7 s left, minutes is 1 and seconds
  // becomes 59 instead of 59.7.
  seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
  // floor turns the smallest negative time into -1, so the countdown stops just below zero, after
  // the fail flag was raised.
  if (minutes < 0) {
    stop = true;
    minutes = 0;
    seconds = 0;
  }
  writeLabel();
  if (timeLeft <= 1) GameConstants::isLevelFail = true;
}

void Timer::writeLabel() {
  Text* label = text.get();
  if (!label) {
    problems_.error("Timer on \"{}\": text is not set in the scene", gameObject().name());
    return;
  }
  // The label changes once a second: the text is formatted again only when a shown figure moves
  // (or something else wrote the label since).
  const double roundedMinutes = std::round(static_cast<double>(minutes));
  const double roundedSeconds = std::round(static_cast<double>(seconds));
  // The written figures start as NaN, which equals nothing, so the first call gets past this test.
  if (roundedMinutes == writtenMinutes_ && roundedSeconds == writtenSeconds_ &&
      label->text == written_)
    return;
  written_ = formatCountdown(minutes, seconds);
  writtenMinutes_ = roundedMinutes;
  writtenSeconds_ = roundedSeconds;
  label->text = written_;
}

Routine Timer::refreshLabel() {
  while (!stop) {
    writeLabel();
    co_await WaitSeconds{kRefreshPeriod};
  }
}

void Timer::describe(TypeBuilder<Timer>& t) {
  t.field("timeLeft", &Timer::timeLeft);
  t.field("stop", &Timer::stop);
  t.field("text", &Timer::text);
  t.op("startTimer", &Timer::startTimer);
}

namespace {
const AutoRegister<Timer> timerType("Timer");
}  // namespace

}  // namespace sp
