#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The test timeline, laid out in the input reader's list where the filtered
// timeline reads it, and stand-ins for the MDB handler's feedback and profile
// generation, which record their calls and answer as a test asks.
namespace pp_test {

// The test timeline: entries with a time (relative to the reference date),
// an experiment and a kind; a modelling entry calls an action described as
// modelling. The input reader owns the entries.
class TestTimeline {
public:
  // An action (or another kind) of an experiment at a time.
  IRTimelineEntry_s* add(double time, const std::string& experiment, int kind = IR_ACTION_ENTRY, bool modelling = false);
  void clear();

  std::vector<IRTimelineEntry_s*> entries;
};

TestTimeline& testTimeline();
// The experiment of an action or observation entry.
std::string experimentOf(const IRTimelineEntry_s* entry);

struct FeedbackCall {
  int kind;
  int value;
  std::string text;  // "<null>" for a null text
  int presetAnswer;  // -1 without an answer pointer
};

struct FeedbackDouble {
  std::vector<FeedbackCall> calls;
  int overwriteAnswer = 1;  // what the host answers to an overwrite question
  int overwriteResult = 1;
  std::vector<int> profileOptions;
  int profileResult = 1;
  void reset() { *this = FeedbackDouble(); }
  std::vector<int> kinds() const;
};

FeedbackDouble& feedback();

}  // namespace pp_test
