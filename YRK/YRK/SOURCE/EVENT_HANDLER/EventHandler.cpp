// The driver: loading the definitions, reading the input event file with the
// initial states, the per-step update and the cleanups.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Takes the event handler through its life cycle: loading definitions and events, updating states
// at each step, writing the output file and cleaning up. The stages share EHExecutionState, which
// is tested between them so that a later stage does not build on a failed one. Loading events
// requires the undefined state and ends in the initialised one, so EventHandlerCleanup or
// EventHandlerEventsCleanup has to run before the next load.
bool failed() { return EHExecutionState == EH_STATE_ERROR; }

// The handler's millisecond settings in the time utilities while it reads or writes.
class Resolution {
 public:
  Resolution() { YRKSetTimeResolution(EHInputAllowMilliSecs, EHOutputAllowMilliSecs); }
  // Goes back to 0, 0 and not to the previous settings, so these objects must not be nested.
  ~Resolution() { YRKSetTimeResolution(0, 0); }
  Resolution(const Resolution&) = delete;
  Resolution& operator=(const Resolution&) = delete;
};

void freeEventLists() {
  for (int i = 0; i < EHNrOfInputEvents; ++i) EHFreeEventItem(EHInputEventList[i]);
  EHFreeElements(EHInputEventList, EHNrOfInputEvents);
  EHFreeOutputEvents();
}

void loadDefinitions() {
  EHInitialiseComputeEvents();
  EHInitialiseEventDefs();
  if (failed()) return;
  if (yrkngGenerateExternalEventDefs != nullptr) yrkngGenerateExternalEventDefs();
  if (failed()) return;
  // The state list is rebuilt after the hook, so that it is made from the complete set of
  // definitions.
  EHFreeStateList();
  EHCleanupStateList();
  EHInitStateList();
}

void readEventFile() {
  if (!EHAnySourceFromFiles()) return;
  EHResetErrorBuffer();
  char directory[EH_DIRECTORY_SIZE];
  if (!EHEventFileDirectory(directory)) return;
  EHSetInBaseDirectory(directory);
  EHInitialiseSyntaxData();
  EHFileReaderProcessFile(EventHandlerGetInFileName(0), 0);
  EHCompleteSyntaxData();
  EHJudgeErrorBuffer();
}

// From the read of the event file to the first output occurrences.
void loadEvents() {
  {
    // The inner block ends the millisecond settings before the hooks and the state computation
    // run.
    Resolution resolution;
    readEventFile();
  }
  if (failed()) return;
  if (yrkngGenerateExternalEvents != nullptr) {
    yrkngGenerateExternalEvents();
    // Completes the events that the hook added, which the pass in readEventFile could not have
    // seen.
    EHCompleteSyntaxData();
  }
  if (failed()) return;
  EHCorrectRelatedEvents();
  if (EHInitTimeType == 1) EHCurrentDateTime = EHEventRefDate + EHEventStartTime;
  EHProcessInitValues();
  if (failed()) return;
  EHComputeEventStates(1);
  if (failed()) return;
  if (yrkngCheckEvents != nullptr) yrkngCheckEvents();
  EHInitOutputEvents();
  if (failed()) return;
  EHSetOutputEvents();
  if (!failed()) EHExecutionState = EH_STATE_INITIALISED;
}

bool undefinedAtInit() {
  if (EHExecutionState == EH_STATE_UNDEFINED) return true;
  EH_DIRECT_ERROR("Execution state not undefined at init");
  return false;
}

void writeOutputFile() {
  if (failed()) return;
  // The end time is relative to the reference date: a current date of 7002.5 and a reference of
  // 7000 give 2.5.
  EHOutputEndTime = EHCurrentDateTime - EHOutputRefDate;
  Resolution resolution;
  EHWriteEventFile();
}

}  // namespace

void EventHandlerInitDefinitions() {
  EHResetErrorBuffer();
  loadDefinitions();
}

void EventHandlerInitEvents() {
  EHResetErrorBuffer();
  if (!undefinedAtInit()) return;
  EHResetLoadedFiles();
  freeEventLists();
  // The state list survives from an earlier run here, so its items are reset.
  // EventHandlerInitialise rebuilds the list instead.
  EventHandlerResetStates();
  loadEvents();
}

void EventHandlerInitialise() {
  EHResetErrorBuffer();
  if (!undefinedAtInit()) return;
  loadDefinitions();
  if (failed()) return;
  EHResetLoadedFiles();
  freeEventLists();
  loadEvents();
}

void EventHandlerTimeStep() {
  EHClearDirectErrors();
  EHResetEventStates();
  if (!failed()) EHComputeEventStates(0);
  if (!failed()) EHSetOutputEvents();
}

void EventHandlerCleanup() {
  EHClearDirectErrors();
  // Writing comes first, while the event lists still exist and the error state can still suppress
  // the file.
  writeOutputFile();
  EHResetPTREvents();
  freeEventLists();
  EHFreeStateList();
  EHCleanupStateList();
  EHCleanupEventDefs();
  EHResetErrorBuffer();
  EHResetLoadedFiles();
  EHExecutionState = EH_STATE_UNDEFINED;
}

void EventHandlerEventsCleanup() {
  writeOutputFile();
  freeEventLists();
  EHResetErrorBuffer();
  EHResetLoadedFiles();
  // Definitions and the state list are kept, so EventHandlerInitEvents can follow directly.
  EventHandlerResetStates();
  EHExecutionState = EH_STATE_UNDEFINED;
}

void EventHandlerDefinitionsCleanup() {
  EHFreeStateList();
  EHCleanupStateList();
  EHCleanupEventDefs();
}

void EventHandlerResetStates() { EHResetStateItems(); }

void EventHandlerReset() { EHResetStateList(); }

double EventHandlerGetNextDate(double current, double step, double defaultNext) {
  return EHGetNextEventDate(current, step, defaultNext);
}

void EventHandlerWriteEventFile() { EHWriteEventFile(); }
