#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEntryGroups.h"

#include <cstdlib>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const char* experimentOf(const IRTimelineEntry_s* entry, bool allKinds) {
  switch (entry->entryKind) {
    case IR_ACTION_ENTRY:
      return entry->actionDef != nullptr ? entry->actionDef->experiment : nullptr;
    case IR_INCLUDE_ENTRY:
      return entry->includeFile != nullptr && entry->includeFile->hasExperiment != 0 ? entry->includeFile->experiment
                                                                                      : nullptr;
    case IR_COMMENT_ENTRY:
      return entry->commentDef != nullptr ? entry->commentDef->experiment : nullptr;
    case IR_OBSERVATION_ENTRY:
      return allKinds && entry->observationDef != nullptr ? entry->observationDef->experiment : nullptr;
    case IR_ACTIVITY_ENTRY:
      return allKinds && entry->activityDef != nullptr ? entry->activityDef->experiment : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

bool MHPeriodsConfigured() {
  if (CRPlanningPeriodsDefined() == 0) {
    MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Planning periods not defined in CFG file");
    return false;
  }
  if (CROrbitNumberingDefined() == 0) {
    MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Orbit numbering not defined in CFG file");
    return false;
  }
  return true;
}

std::string MHPeriodDateText(double date) {
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, text, date);
  return text;
}

bool MHIsModellingEntry(const IRTimelineEntry_s* entry) {
  if (entry->entryKind != IR_ACTION_ENTRY || entry->actionDef == nullptr || entry->actionDef->hasActionCall == 0)
    return false;
  const DRActionCall_t* call = entry->actionDef->actionCall;
  const DRAction_s* action =
      call->action != nullptr ? call->action : DRGetActionL(entry->actionDef->experiment, call->label);
  return action != nullptr &&
         (action->actionType == DR_ACTION_MODELLING || action->actionType == DR_ACTION_MODELLING_BLOCKING);
}

void MHRefreshRelativeRange() {
  if (IRGetListsResolvedToEvent() == 0) return;
  IRHasRelativeTimeRange = 0;
  IRUseRelativeTimeRange = 0;
  EHResolveToRelHeader(1);
}

bool MHEntryTime(const IRTimelineEntry_s* entry, double reference, double* time) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    if (entry->eventEntry == nullptr || entry->eventEntry->hasExecutionTime == 0) return false;
    *time = reference + entry->eventEntry->executionTime;
    return true;
  }
  if (entry->timeEntry == nullptr) return false;
  *time = reference + entry->timeEntry->time;
  return true;
}

std::vector<MHExpEntryList_t> MHGroupEntries(double start, double end, const char* filter, bool allKinds) {
  std::vector<MHExpEntryList_t> lists;
  const double reference = IRGetTimelineRefDate();
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    double t = 0;
    if (!MHEntryTime(entry, reference, &t) || t < start || t > end) continue;
    const char* experiment = experimentOf(entry, allKinds);
    if (experiment == nullptr) continue;
    if (filter != nullptr && !YRKCompareLabels(experiment, filter)) continue;
    if (CRCheckIfNotExpanded(experiment) != 0) continue;
    MHExpEntryList_t* list = nullptr;
    for (MHExpEntryList_t& candidate : lists)
      if (list == nullptr && YRKCompareLabels(candidate.label, experiment)) list = &candidate;
    if (list == nullptr) {
      lists.emplace_back();
      list = &lists.back();
      YRKSafeStrCopy(list->label, sizeof list->label, experiment);
    }
    list->entries.push_back(entry);
  }
  std::vector<const MHExpEntryList_t*> order;
  for (const MHExpEntryList_t& list : lists) order.push_back(&list);
  if (!order.empty()) std::qsort(order.data(), order.size(), sizeof order[0], MHCompareExpEntryList);
  std::vector<MHExpEntryList_t> sorted;
  for (const MHExpEntryList_t* list : order) sorted.push_back(*list);
  return sorted;
}

std::vector<IRTimelineEntry_s*> MHEntriesIn(const MHExpEntryList_t& group, double start, double end) {
  std::vector<IRTimelineEntry_s*> selected;
  const double reference = IRGetTimelineRefDate();
  for (IRTimelineEntry_s* entry : group.entries) {
    double t = 0;
    if (MHEntryTime(entry, reference, &t) && t >= start && t <= end) selected.push_back(entry);
  }
  return selected;
}

int MHCompareExpEntryList(const void* a, const void* b) {
  const MHExpEntryList_t* first = *static_cast<const MHExpEntryList_t* const*>(a);
  const MHExpEntryList_t* second = *static_cast<const MHExpEntryList_t* const*>(b);
  return YRKStrCmpLabels(first->label, second->label);
}

void MHIncludeList::add(bool hasExperiment, const char* experiment, const char* fileName, bool hasTime, double time) {
  IRInclude_t include{};
  if (hasExperiment) {
    labels_.emplace_back(experiment);
    include.hasExperiment = 1;
    include.experiment = &labels_.back()[0];
  }
  YRKSafeStrCopy(include.fileName, sizeof include.fileName, fileName);
  include.hasOffset = hasTime ? 1 : 0;
  include.offset = time;
  records_.push_back(include);
}

IRInclude_t** MHIncludeList::pointers() {
  pointers_.clear();
  for (IRInclude_t& record : records_) pointers_.push_back(&record);
  return pointers_.data();
}

void MHIncludeList::addNotExpanded(int count, IRInclude_t* const* includes) {
  for (int i = 0; i < count; ++i) {
    const IRInclude_t* include = includes[i];
    if (include->hasExperiment != 0 && include->experiment != nullptr &&
        CRCheckIfNotExpanded(include->experiment) != 0)
      add(true, include->experiment, include->fileName, include->hasOffset != 0, include->offset);
  }
}
