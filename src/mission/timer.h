#pragma once

#include <limits>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"

namespace sp {

template <class T>
class TypeBuilder;
class Text;

// The mission countdown: shows minutes and seconds left and fails the mission at one second.
class Timer : public Component {
 public:
  float timeLeft = 300;
  bool stop = false;
  Handle<Text> text;

  // Seconds the countdown of a mission starts from (300 for any other number).
  static float startTimeOf(int mission);

  void startTimer(float from);
  float shownMinutes() const { return minutes; }
  float shownSeconds() const { return seconds; }

  void onStart() override;
  void onUpdate() override;
  static void describe(TypeBuilder<Timer>& t);

 private:
  void countdownStep();
  void writeLabel();
  Routine refreshLabel();

  float minutes = 0;
  float seconds = 0;
  // The last text written to the label and the rounded figures it shows.
  std::string written_;
  double writtenMinutes_ = std::numeric_limits<double>::quiet_NaN();
  double writtenSeconds_ = std::numeric_limits<double>::quiet_NaN();
  ProblemLog problems_;
};

}  // namespace sp
