#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "interface/reporting/MessageInstance.h"

// The messages of the simulation loop's steps. A message that comes back at
// the next step, and at the one after, is one message: a kernel whose
// coverage ends mid-period, or a broken clock, would otherwise log the same
// errors at every step (a day at 1 s gave 170,000 records and hundreds of
// megabytes of log). Such a message is reported at the first step of its run
// of consecutive steps; the later steps of the run only count it, and when
// the run ends it is reported once more with the steps it hit, the first and
// the last. A message is the same when its module, level and text are, the
// numbers in the text aside (the step's time, a toolkit epoch). Messages that
// come back after a step without them (an eclipse starting again) start a run
// of their own and are reported again; the first step of a run reports every
// message it has. Only the runs of the last step are kept.
class RepeatedStepMessages {
public:
  // A run of steps of one message, over more than one step.
  struct Repeat {
    MessageInstance first;  // as it was reported
    double firstStep = 0.0;  // seconds of the first and the last step
    double lastStep = 0.0;
    std::int64_t steps = 0;
  };

  // Messages reported from now on belong to the step at these seconds.
  void beginStep(double seconds);
  // The step is over: the runs it did not continue have ended.
  std::vector<Repeat> endStep();
  // The loop is over: every run has ended.
  std::vector<Repeat> endSteps();
  bool inStep() const { return inStep_; }

  // Inside a step: true when the message continues a run of earlier steps,
  // and is only counted; false when it is to be reported.
  bool isRepeat(const MessageInstance& record, const std::string& moduleText, const std::string& levelText);

  // The text with every number (a word that begins with a digit) written as
  // "#"; words that begin with a letter or "_" (J2000, CAM1) stay.
  static std::string withoutNumbers(const std::string& text);

private:
  struct Run {
    Repeat repeat;
    std::int64_t order = 0;  // of its first report
    std::int64_t firstIndex = 0;
    std::int64_t lastIndex = 0;
  };
  // The runs that ended before the current step, in the order of their first reports.
  std::vector<Repeat> takeEnded(bool all);

  bool inStep_ = false;
  double step_ = 0.0;
  std::int64_t index_ = 0;
  std::int64_t reported_ = 0;
  std::unordered_map<std::string, Run> runs_;
};
