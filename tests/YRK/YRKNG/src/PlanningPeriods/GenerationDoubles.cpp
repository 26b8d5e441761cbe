/*
 * Builds timeline entries and links them into the input reader's list, and defines the two global
 * handler functions for feedback and profiles. Those log their arguments in one shared
 * FeedbackDouble and answer with the values a test has set there. Both shared objects are created
 * on first use and live for the rest of the run, so their contents stay until clear() or reset().
 */
#include "tests/YRK/YRKNG/src/PlanningPeriods/GenerationDoubles.h"

#include <cstdio>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/PlanningPeriods/GenerationServices.h"
#include "tests/YRK/support/InputRecords.h"

namespace pp_test {

// A modelling entry needs a kind other than IR_OBSERVATION_ENTRY, since the call is attached to
// the action record, which observations lack.
IRTimelineEntry_s* TestTimeline::add(double time, const std::string& experiment, int kind, bool isModelling) {
  auto* entry = yrk_test::zeroed<IRTimelineEntry_s>();
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time);
  entry->entryKind = kind;
  if (kind == IR_OBSERVATION_ENTRY) {
    entry->observationDef = IRCreateNewObsDefinition();
    std::snprintf(entry->observationDef->experiment, IR_LABEL_SIZE, "%s", experiment.c_str());
  } else {
    entry->actionDef = yrk_test::zeroed<IRActionDef_t>();
    std::snprintf(entry->actionDef->experiment, IR_LABEL_SIZE, "%s", experiment.c_str());
  }
  if (isModelling) {
    // A call of an action described as modelling.
    static DRAction_s modelled = [] {
      DRAction_s action{};
      std::snprintf(action.label, sizeof action.label, "MODEL");
      action.actionType = DR_ACTION_MODELLING;
      return action;
    }();
    entry->actionDef->hasActionCall = 1;
    entry->actionDef->actionCall = IRCreateNewActionCall();
    std::snprintf(entry->actionDef->actionCall->label, DR_LABEL_SIZE, "MODEL");
    // The entry keeps only a pointer, so the action is static and outlives it.
    entry->actionDef->actionCall->action = &modelled;
  }
  IRAddExistingTimelineEntry(entry);
  entries.push_back(entry);
  return entry;
}

void TestTimeline::clear() {
  // The vector holds bare pointers to records that the next call frees.
  entries.clear();
  IRFreeRecords();
}

TestTimeline& testTimeline() {
  static TestTimeline timeline;
  return timeline;
}

std::string experimentOf(const IRTimelineEntry_s* entry) {
  if (entry->actionDef != nullptr) return entry->actionDef->experiment;
  if (entry->observationDef != nullptr) return entry->observationDef->experiment;
  return "";
}

std::vector<int> FeedbackDouble::kinds() const {
  std::vector<int> result;
  for (const FeedbackCall& call : calls) result.push_back(call.kind);
  return result;
}

FeedbackDouble& feedback() {
  static FeedbackDouble state;
  return state;
}

}  // namespace pp_test

int MHReportFeedback(int kind, int value, const char* text, int* answer) {
  pp_test::FeedbackDouble& state = pp_test::feedback();
  // Recorded before the answer is overwritten, so presetAnswer is the caller's default.
  state.calls.push_back({kind, value, text != nullptr ? text : "<null>", answer != nullptr ? *answer : -1});
  if (kind == MH_FEEDBACK_FILE_EXISTS) {
    if (answer != nullptr) *answer = state.overwriteAnswer;
    return state.overwriteResult;
  }
  return 1;
}

int MHGenerateProfiles(int option) {
  pp_test::feedback().profileOptions.push_back(option);
  return pp_test::feedback().profileResult;
}
