#include "tests/YRK/YRKNG/src/PlanningPeriods/GenerationDoubles.h"

#include <algorithm>
#include <cstdio>

#include "YRK/YRKNG/src/PlanningPeriods/GenerationServices.h"

namespace pp_test {

IRTimelineEntry_s* TestTimeline::add(double time, const std::string& experiment, int kind, bool isModelling) {
  times_.push_back(IRTimeEntry_t{});
  times_.back().time = time;
  records_.push_back(IRTimelineEntry_s{});
  IRTimelineEntry_s* entry = &records_.back();
  entry->timeKind = IR_TIME_ENTRY;
  entry->timeEntry = &times_.back();
  entry->entryKind = kind;
  if (kind == IR_OBSERVATION_ENTRY) {
    observations_.push_back(IRObservationDef_t{});
    std::snprintf(observations_.back().experiment, IR_LABEL_SIZE, "%s", experiment.c_str());
    entry->observationDef = &observations_.back();
  } else {
    actions_.push_back(IRActionDef_t{});
    std::snprintf(actions_.back().experiment, IR_LABEL_SIZE, "%s", experiment.c_str());
    entry->actionDef = &actions_.back();
  }
  if (isModelling) modelling.insert(entry);
  entries.push_back(entry);
  return entry;
}

void TestTimeline::clear() {
  entries.clear();
  modelling.clear();
  records_.clear();
  times_.clear();
  actions_.clear();
  observations_.clear();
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

namespace yrkng {

namespace {

template <typename Keep>
int narrow(std::vector<IRTimelineEntry_s*>& entries, Keep keep) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](IRTimelineEntry_s* entry) { return !keep(entry); }),
                entries.end());
  return static_cast<int>(entries.size());
}

}  // namespace

FilteredTimeline::FilteredTimeline() : timelineEntries(pp_test::testTimeline().entries) {}
FilteredTimeline::FilteredTimeline(const FilteredTimeline& other) = default;
FilteredTimeline& FilteredTimeline::operator=(const FilteredTimeline& other) = default;
FilteredTimeline::~FilteredTimeline() = default;

int FilteredTimeline::addTimeFilter(double lower, double upper) {
  return narrow(timelineEntries, [=](const IRTimelineEntry_s* entry) {
    const double time = entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0;
    return lower <= time && time <= upper;
  });
}

int FilteredTimeline::addExperimentFilter(const std::string& experiment, bool keep) {
  return narrow(timelineEntries, [&](const IRTimelineEntry_s* entry) {
    const std::string own = pp_test::experimentOf(entry);
    return !own.empty() && (own == experiment) == keep;
  });
}

int FilteredTimeline::addRequestTypeFilter(int entryKind, bool keep) {
  return narrow(timelineEntries, [=](const IRTimelineEntry_s* entry) { return (entry->entryKind == entryKind) == keep; });
}

int FilteredTimeline::addModellingFilter(bool keep) {
  return narrow(timelineEntries, [=](const IRTimelineEntry_s* entry) {
    return (pp_test::testTimeline().modelling.count(entry) != 0) == keep;
  });
}

int FilteredTimeline::getNrOfTimelineEntries() const { return static_cast<int>(timelineEntries.size()); }

IRTimelineEntry_s** FilteredTimeline::getTimelineEntryVector() { return timelineEntries.data(); }

}  // namespace yrkng

int MHReportFeedback(int kind, int value, const char* text, int* answer) {
  pp_test::FeedbackDouble& state = pp_test::feedback();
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
