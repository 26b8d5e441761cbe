#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "interface/reporting/MessageInstance.h"

// The messages of the simulation loop's steps. A message that comes back at
// the next step, and at the one after, is one message: a kernel whose
// coverage ends mid-period, or a broken clock, would otherwise log the same
// errors at every step (a day at 1 s gives up to 170,000 records and hundreds of
// megabytes of log). Such a message is reported at the first step of its run
// of consecutive steps; the later steps of the run only count it, and when
// the run ends it is reported once more with the steps it hit, the first and
// the last. A message is the same when its module, level and text are, the
// step's date and time in the text aside (written as a date, a time of day or
// a toolkit epoch): any other difference, such as a store's number or the
// size of its overflow, is a message of its own. Messages that come back
// after a step without them (an eclipse starting again) start a run of their
// own and are reported again; the first step of a run reports every message
// it has. Only the runs of the last step are kept.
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

  // The text with every date and time written as "#": "2031-03-01T12:00:01",
  // "2031-060T12:00:01Z", "1-March-2031_06:00:01", "01-Mar-2031", "2031 MAR 01
  // 12:01:10.185", "12:00:01", "0_06:00:01", "001.06:00:01" and an epoch, a
  // number before the name of a time scale ("9.8340487018538E+08 TDB").
  // Other numbers stay, and a word that starts with a letter (CAM1) is a name.
  static std::string withoutStepTimes(const std::string& text);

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
