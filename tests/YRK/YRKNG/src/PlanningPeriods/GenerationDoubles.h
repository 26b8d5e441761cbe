#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// Stand-ins for what file-set generation uses of components built elsewhere:
// the filtered timeline reads the entries a test lays out here (as the real
// one reads the input reader's timeline), and the MDB handler's feedback and
// profile generation record their calls and answer as a test asks.
namespace pp_test {

// The test timeline: entries with a time (relative to the reference date),
// an experiment, a kind and a modelling mark.
class TestTimeline {
public:
  // An action (or another kind) of an experiment at a time.
  IRTimelineEntry_s* add(double time, const std::string& experiment, int kind = IR_ACTION_ENTRY, bool modelling = false);
  void clear();

  std::vector<IRTimelineEntry_s*> entries;
  std::set<const IRTimelineEntry_s*> modelling;

private:
  std::deque<IRTimelineEntry_s> records_;
  std::deque<IRTimeEntry_t> times_;
  std::deque<IRActionDef_t> actions_;
  std::deque<IRObservationDef_t> observations_;
};

TestTimeline& testTimeline();
// The experiment of an entry as the double sees it.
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
