// Resource profiles recorded by executing a copy of the loaded timeline.
#include <cmath>
#include <map>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Every pass of the main loop advances the executor's clock by this amount, and kProgressSteps
// counts such passes between two progress reports.
const double MHDeltaTime = 1.0;
const int kProgressSteps = 3600;
const double kSameTime = 0.1;
const int kGenerateStateRemove = 8;
const int kEventHandlerFailed = 2;

// The range test relies on the order of the action type enumerators: a type placed between the two
// bounds becomes special as well. A null action, such as a failed lookup, counts as ordinary.
bool isSpecial(const DRAction_s* action) {
  return action != nullptr && action->actionType >= DR_ACTION_INTERNAL &&
         action->actionType <= DR_ACTION_MODELLING_BLOCKING;
}

const DRAction_s* describedAction(const IRActionDef_t* def) {
  if (def->hasActionCall == 0 || def->actionCall == nullptr) return nullptr;
  return DRGetActionL(def->experiment, def->actionCall->label);
}

// Returns false for an event entry that has no execution time yet, and then leaves *time as it
// was. A time entry without its record also returns false, but sets *time to 0.0, so callers must
// test the result before using the time.
bool timeOf(const IRTimelineEntry_s* entry, double* time) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    if (entry->eventEntry == nullptr || entry->eventEntry->hasExecutionTime == 0) return false;
    *time = entry->eventEntry->executionTime;
    return true;
  }
  *time = entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0;
  return entry->timeEntry != nullptr;
}

// The percentage of the timeline covered. A timeline whose start equals its
// end is covered as soon as it runs: 100, not a division by zero.
int progress(double current, double start, double end) {
  // Written as a negation so that an end before the start also gives 100. Otherwise the result is
  // rounded to the nearest whole: start 0, end 7200 and current 1801 give 25.01, plus 0.5, cut to
  // 25.
  if (!(end > start)) return 100;
  return static_cast<int>((current - start) * 100.0 / (end - start) + 0.5);
}

void releaseProfile(int* count, DRProfileValue_t*** points) { IRFreeProfileValues(count, points); }

// The loaded action's profile becomes the copy's (moved), or one point taken
// from the partner's first point at offset 0, or stays.
void takeProfile(int* count, DRProfileValue_t*** points, int* copyCount, DRProfileValue_t*** copyPoints,
                 const int* partnerCount, DRProfileValue_t** const* partnerPoints) {
  // Moving hands the array over without copying it. Count and pointer of the copy are then cleared
  // so that the array has one owner; otherwise the later cleanup of the copied entries would still
  // reach points that the loaded action now holds.
  if (*copyCount > 0) {
    releaseProfile(count, points);
    *count = *copyCount;
    *points = *copyPoints;
    *copyCount = 0;
    *copyPoints = nullptr;
  } else if (partnerCount != nullptr && *partnerCount > 0) {
    releaseProfile(count, points);
    const DRProfileValue_t* first = (*partnerPoints)[0];
    // The loaded profile has been released before this test, so a first point at a nonzero offset
    // puts nothing in its place.
    if (first->timeOffset == 0) {
      *points = static_cast<DRProfileValue_t**>(IRAllocateMemory(sizeof(DRProfileValue_t*), __FILE__, __LINE__));
      // The point is duplicated rather than moved, because the partner still needs its own profile
      // when its turn comes in writeBack.
      DRProfileValue_t* point = static_cast<DRProfileValue_t*>(IRAllocateMemory(sizeof(DRProfileValue_t), __FILE__, __LINE__));
      if (*points == nullptr || point == nullptr) return;
      *point = *first;
      (*points)[0] = point;
      *count = 1;
    }
  }
}

// Module profiles of the loaded action that the copy did not record go.
void keepRecordedModules(int* count, IRModuleProfile_t*** profiles, int copyCount, IRModuleProfile_t** copies) {
  // Compacts the array in place. kept never exceeds m, so no unread slot is overwritten: with A,
  // B, C loaded and A, C recorded, B is freed, C moves to slot 1 and the count becomes 2. Kept
  // profiles retain their loaded values, and modules found just in the copy are not added. With no
  // recorded modules the list ends up empty.
  int kept = 0;
  for (int m = 0; m < *count; ++m) {
    IRModuleProfile_t* profile = (*profiles)[m];
    bool recorded = false;
    for (int c = 0; c < copyCount && !recorded; ++c) recorded = YRKCompareLabels(copies[c]->label, profile->label);
    if (recorded) {
      (*profiles)[kept++] = profile;
    } else {
      releaseProfile(&profile->nrOfValues, &profile->value);
      IRFreeMemory(profile);
    }
  }
  *count = kept;
}

// Makes the loaded action's mode equal to the copy's: dropped, created or overwritten. If both
// lack a mode, or either entry has no action call, nothing changes.
void takeMode(IRActionDef_t* loaded, const IRActionDef_t* copy) {
  if (loaded->hasActionCall == 0 || copy->hasActionCall == 0) return;
  if (loaded->hasMode != 0 && copy->hasMode == 0) {
    IRFreeMemory(loaded->mode);
    loaded->mode = nullptr;
    loaded->hasMode = 0;
  } else if (loaded->hasMode == 0 && copy->hasMode != 0) {
    loaded->mode = static_cast<char*>(IRAllocateMemory(IR_LABEL_SIZE, __FILE__, __LINE__));
    // hasMode is raised after the text is in place, so a failed allocation leaves the action
    // consistently without a mode.
    if (loaded->mode == nullptr) return;
    YRKSafeStrCopy(loaded->mode, IR_LABEL_SIZE, copy->mode);
    loaded->hasMode = 1;
  } else if (loaded->hasMode != 0 && !YRKCompareLabels(loaded->mode, copy->mode)) {
    YRKSafeStrCopy(loaded->mode, IR_LABEL_SIZE, copy->mode);
  }
}

// Lends the global timeline and request lists to one generation run. The constructor remembers the
// loaded lists, run() replaces them with copies, and the destructor puts them back, so each early
// return in run() restores the loaded state without code of its own.
class Generation {
 public:
  explicit Generation(int option)
      : option_(option),
        savedCount_(IRNrOfTimelineEntries),
        saved_(IRTimelineEntry),
        savedRequestCount_(IRNrOfPointingRequests),
        savedRequests_(IRPointingRequest),
        savedPTRCount_(IRNrOfPTRRequests),
        savedPTR_(IRPTRRequest) {}

  // The entries freed here are those in the global list, so run() must have been called first: it
  // detaches the loaded list, and without that the loaded entries themselves would be freed.
  // Freeing also has to precede the restoring of the pointers, or the copies could no longer be
  // reached.
  ~Generation() {
    for (int i = 0; i < IRNrOfTimelineEntries; ++i) IRCleanupEntry(IRTimelineEntry[i]);
    IRFreeMemory(IRTimelineEntry);
    IRNrOfTimelineEntries = savedCount_;
    IRTimelineEntry = saved_;
    IRNrOfPointingRequests = savedRequestCount_;
    IRPointingRequest = savedRequests_;
    IRNrOfPTRRequests = savedPTRCount_;
    IRPTRRequest = savedPTR_;
  }

  bool run() {
    IRNrOfTimelineEntries = 0;
    IRTimelineEntry = nullptr;
    int copied = 0;
    for (int i = 0; i < savedCount_; ++i) {
      IRTimelineEntry_s* entry = saved_[i];
      // Observation and activity entries are left out of the run and are not counted in copied, so
      // the count check further down still holds.
      if (entry->entryKind == IR_OBSERVATION_ENTRY || entry->entryKind == IR_ACTIVITY_ENTRY) continue;
      if (entry->entryKind != IR_ACTION_ENTRY && entry->entryKind != IR_COMMENT_ENTRY) {
        MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Invalid generation of resource profiles");
        MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Include files can not be kept here");
        return false;
      }
      IRTimelineEntry_s* copy = nullptr;
      if (PointingHandlerCloneEntry(entry, &copy, 1) == 0 || copy == nullptr) return false;
      // Keyed by the copy's address, not its position, so the link to the loaded entry survives a
      // reordering of the global list.
      loadedOf_[copy] = i;
      ++copied;
    }
    IRNrOfPointingRequests = 0;
    IRPointingRequest = nullptr;
    IRNrOfPTRRequests = 0;
    IRPTRRequest = nullptr;
    if (EHExecutionState == 1) {
      // The flag is saved around the resolving and put back, so the generation leaves it as it
      // found it.
      const YRKBool_t resolved = IRGetListsResolvedToEvent();
      EHResolveEvents(1, 0);
      IRSetListsResolvedToEvent(resolved);
      if (IRGetErrorSeverity() >= YRK_SEVERITY_ERROR) EHExecutionState = kEventHandlerFailed;
    }
    // Tested outside the block above, so an event handler that had already failed before this call
    // stops the run too.
    if (EHExecutionState == kEventHandlerFailed) return false;
    // Resolving may change the number of entries. The run goes on if there are as many as were
    // cloned, since the results are written back entry by entry.
    if (IRNrOfTimelineEntries != copied) {
      MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Invalid generation of resource profiles");
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "Not all timeline events resolved to");
      MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "time based entries or counted events");
      return false;
    }
    // Write-back comes after a complete execution, so a failed or cancelled run leaves the loaded
    // profiles and modes untouched.
    if (!execute()) return false;
    writeBack();
    return true;
  }

 private:
  // Processes one moment in time; the caller must already have set all the clocks in use. The
  // event and configuration sides step ahead of the executor, and the resource totals, profiles
  // and constraints are handled after it.
  void step() {
    if (EHExecutionState == 1) EventHandlerTimeStep();
    if (CRConfigFileLoaded != 0) ConfigReaderTimeStep();
    TimelineExecutorTimeStep();
    TEUpdateDataValues(2, 0);
    TECheckTotalResources(1);
    TEUpdateProfiles();
    TECheckConstraints();
  }

  bool execute() {
    const double reference = IRGetTimelineRefDate();
    const double start = IRGetTimelineStartTime();
    const double end = IRGetTimelineEndTime();
    // Start and end are offsets from the reference date, while the clocks hold absolute times,
    // hence the sums here and for the stop time.
    TECurrentDateTime = reference + start;
    if (EHExecutionState == 1) {
      EHCurrentDateTime = TECurrentDateTime;
      EHInitTimeType = 0;
      EventHandlerReset();
      if (EHExecutionState == kEventHandlerFailed) return false;
    }
    if (CRConfigFileLoaded != 0) {
      CRCurrentDateTime = TECurrentDateTime;
      ConfigReaderReset();
    }
    // These settings are made before the executor is initialised and are reset after its cleanup,
    // on the cancelled path as well.
    TEFileGenOption = option_;
    TEGenerateProfiles = 1;
    TESetErrorFile(MHGetErrorFile());
    TimelineExecutorInitialise();
    // The start time itself is processed here, before the clock is advanced; the first pass of the
    // loop below handles start + 1.
    if (TEExecutionState == 1) {
      TimelineExecutorTimeStepReset();
      step();
    }
    TEStopAtDateTime = reference + end;
    TEStopTimeDefined = 1;
    bool cancelled = false;
    // The loop does not compare times itself. It ends when the executor leaves state 2, when the
    // event handler fails, or when the feedback call asks to cancel.
    for (long n = 0; TEExecutionState == 2 && EHExecutionState != kEventHandlerFailed && !cancelled; ++n) {
      TimelineExecutorTimeStepReset();
      TECurrentDateTime += MHDeltaTime;
      if (EHExecutionState == 1) EHCurrentDateTime = TECurrentDateTime;
      if (CRConfigFileLoaded != 0) CRCurrentDateTime = TECurrentDateTime;
      step();
      // Reports after the first pass and then after every 3600 further ones; a zero answer
      // cancels. For a span of 7200 the second report comes at start + 3601 and shows 50.
      if (n % kProgressSteps == 0)
        cancelled = MHReportFeedback(MH_FEEDBACK_PROGRESS, progress(TECurrentDateTime - reference, start, end),
                                     nullptr, nullptr) == 0;
    }
    TimelineExecutorFinish();
    // Read before the cleanup, which might change the state.
    const bool stoppedByError = TEExecutionState == 4;
    TimelineExecutorCleanup();
    TEGenerateProfiles = 0;
    TEFileGenOption = 3;
    return !cancelled && !stoppedByError && EHExecutionState != kEventHandlerFailed;
  }

  // The last copy near the same time of the same experiment whose action is
  // an ordinary one; null when none.
  IRActionDef_t* partnerOf(int k, double time, const char* experiment) {
    // Breaking off at the first later time relies on the copies being in time order; entries
    // without a known time are passed over. For time 100.0 and suitable entries at 100.0, 100.05
    // and 100.2, the search stops at the third and returns the second.
    IRActionDef_t* partner = nullptr;
    for (int j = k + 1; j < IRNrOfTimelineEntries; ++j) {
      const IRTimelineEntry_s* other = IRTimelineEntry[j];
      double t = 0;
      if (other->entryKind != IR_ACTION_ENTRY || !timeOf(other, &t)) continue;
      if (std::fabs(t - time) > kSameTime) break;
      IRActionDef_t* def = other->actionDef;
      if (def->hasActionCall == 0 || !YRKCompareLabels(def->experiment, experiment)) continue;
      if (!isSpecial(describedAction(def))) partner = def;
    }
    return partner;
  }

  // Runs through the copies in ascending order. partnerOf looks only at later entries, so a
  // partner's profile has not yet been moved away when it is read here. Entries that resolving
  // added have no loaded counterpart and are skipped.
  void writeBack() {
    for (int k = 0; k < IRNrOfTimelineEntries; ++k) {
      IRTimelineEntry_s* copyEntry = IRTimelineEntry[k];
      const auto found = loadedOf_.find(copyEntry);
      if (copyEntry->entryKind != IR_ACTION_ENTRY || found == loadedOf_.end()) continue;
      IRTimelineEntry_s* loadedEntry = saved_[found->second];
      if (loadedEntry->entryKind != IR_ACTION_ENTRY || loadedEntry->actionDef->hasActionCall == 0) continue;
      IRActionDef_t* loaded = loadedEntry->actionDef;
      IRActionDef_t* copy = copyEntry->actionDef;
      double time = 0;
      IRActionDef_t* partner = nullptr;
      if (timeOf(loadedEntry, &time) && !isSpecial(describedAction(loaded)))
        partner = partnerOf(k, time, loaded->experiment);
      takeProfile(&loaded->nrOfPowerValues, &loaded->powerProfile, &copy->nrOfPowerValues, &copy->powerProfile,
                  partner != nullptr ? &partner->nrOfPowerValues : nullptr,
                  partner != nullptr ? &partner->powerProfile : nullptr);
      // Has to follow takeProfile: the remove state also discards a profile that was just taken
      // over. The data rate is handled in the same order below.
      if (CRGetFileGenState(option_, CR_PROFILE_POWER, loaded->experiment) == kGenerateStateRemove)
        releaseProfile(&loaded->nrOfPowerValues, &loaded->powerProfile);
      takeProfile(&loaded->nrOfDataRateValues, &loaded->dataRateProfile, &copy->nrOfDataRateValues,
                  &copy->dataRateProfile, partner != nullptr ? &partner->nrOfDataRateValues : nullptr,
                  partner != nullptr ? &partner->dataRateProfile : nullptr);
      if (CRGetFileGenState(option_, CR_PROFILE_DATA_RATE, loaded->experiment) == kGenerateStateRemove)
        releaseProfile(&loaded->nrOfDataRateValues, &loaded->dataRateProfile);
      keepRecordedModules(&loaded->nrOfModulePowerProfiles, &loaded->modulePowerProfile,
                          copy->nrOfModulePowerProfiles, copy->modulePowerProfile);
      keepRecordedModules(&loaded->nrOfModuleDataRateProfiles, &loaded->moduleDataRateProfile,
                          copy->nrOfModuleDataRateProfiles, copy->moduleDataRateProfile);
      takeMode(loaded, copy);
    }
  }

  int option_;
  int savedCount_;
  IRTimelineEntry_s** saved_;
  int savedRequestCount_;
  IRTimelineEntry_s** savedRequests_;
  int savedPTRCount_;
  PTRRequest_t** savedPTR_;
  // Maps each cloned entry to its index in saved_.
  std::map<const IRTimelineEntry_s*, int> loadedOf_;
};

}  // namespace

int MHGenerateProfiles(int option) {
  // An empty timeline counts as success and sends no feedback at all.
  if (IRGetNrOfTimelineEntries() == 0) return 1;
  MHReportFeedback(MH_FEEDBACK_PROGRESS_START, 0, nullptr, nullptr);
  bool succeeded = false;
  {
    // The inner block ends the object's life before the end of progress is reported, so the loaded
    // timeline is back in place when that feedback goes out. The end report is sent after failures
    // too.
    Generation generation(option);
    succeeded = generation.run();
  }
  MHReportFeedback(MH_FEEDBACK_PROGRESS_END, 0, nullptr, nullptr);
  return succeeded ? 1 : 0;
}
