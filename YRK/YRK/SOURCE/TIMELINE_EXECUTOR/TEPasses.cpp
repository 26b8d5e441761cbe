#include <cmath>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Downlink passes from the start-of-pass to the end-of-pass event. The record
// at index TENrOfPasses is the pass in progress; the resource computation
// books each downlink experiment's capacity in it.

namespace {

bool isDownlinkExperiment(const TEExperiment_t* experiment) {
  const int kind = experiment->description->dataflow;
  return kind == DR_DATAFLOW_FROM || kind == DR_DATAFLOW_FROM_DS || kind == DR_DATAFLOW_FROM_FTS;
}

int countDownlinkExperiments() {
  int count = 0;
  for (int e = 0; e < TENrOfExperiments; ++e)
    if (isDownlinkExperiment(TEExperiment[e])) ++count;
  return count;
}

void resetEntries(TEPass_t* pass) {
  int entry = 0;
  for (int e = 0; e < TENrOfExperiments && entry < pass->nrOfExperiments; ++e) {
    if (!isDownlinkExperiment(TEExperiment[e])) continue;
    pass->experiments[entry] = TEPassExperiment_t{e, 0.0, 0.0, 0.0};
    ++entry;
  }
}

// The first file of any store whose downlink has started and not ended.
const TEFile_t* fileBeingDownlinked() {
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s)
      for (const TEFile_t* file = TEExperiment[e]->dataStores[s]->filesHead; file != nullptr; file = file->next)
        if (std::fabs(file->downlinkStartTime) > 1e-6 && std::fabs(file->downlinkEndTime) <= 1e-6) return file;
  return nullptr;
}

void formatNow(char* date) { YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, TECurrentDateTime); }

}  // namespace

void TEStartOfPass() {
  char date[88];
  formatNow(date);
  if (TEPassOngoing != 0) {
    TEReportErrorFormat(YRK_SEVERITY_WARNING, "Discard on-going pass. Start of Pass detected before End of Pass at %s.",
                        date);
    TEPass_t* pass = &TEPasses[TENrOfPasses];
    pass->startTime = TECurrentDateTime;
    pass->endTime = 0.0;
    resetEntries(pass);
    return;
  }
  const int count = countDownlinkExperiments();
  TEPassExperiment_t* entries = nullptr;
  if (count > 0) {
    entries = static_cast<TEPassExperiment_t*>(TE_ALLOCATE(sizeof(TEPassExperiment_t) * count));
    if (entries == nullptr) return;
  }
  int nrOfPasses = TENrOfPasses;
  if (!TE_APPEND(TEPasses, nrOfPasses, (TEPass_t{TECurrentDateTime, 0.0, entries, count}))) {
    TEFreeMemory(entries);
    return;
  }
  resetEntries(&TEPasses[TENrOfPasses]);
  TEFileDownlinkWasResumed = 0;
  if (TEExecutionState == TE_STATE_EXECUTING) {
    TEReportErrorFormat(YRK_SEVERITY_DEBUG, "Start of pass at %s.", date);
    if (const TEFile_t* file = fileBeingDownlinked()) {
      TEReportErrorFormat(YRK_SEVERITY_DEBUG, "File downlink resumed: %s at %s.", file->name, date);
      TEFileDownlinkWasResumed = 1;
    }
  }
  TEPassOngoing = 1;
}

void TEEndOfPass() {
  if (TEPassOngoing == 0) {
    char date[88];
    formatNow(date);
    TEReportErrorFormat(YRK_SEVERITY_WARNING, "Discarding on-going pass. End of Pass found before Start of Pass at %s.",
                        date);
    return;
  }
  TEClosePass();
  TEPassOngoing = 0;
}

void TEClosePass() {
  if (TEExecutionState == TE_STATE_EXECUTING) {
    char date[88];
    formatNow(date);
    TEReportErrorFormat(YRK_SEVERITY_DEBUG, "End of pass at %s.", date);
    if (const TEFile_t* file = fileBeingDownlinked())
      TEReportErrorFormat(YRK_SEVERITY_DEBUG, "File downlink paused: %s at %s.", file->name, date);
  }
  TEPasses[TENrOfPasses].endTime = TECurrentDateTime;
  ++TENrOfPasses;
  TEFileDownlinkWasResumed = 0;
}

void TECompletePasses() {
  if (TEPassOngoing == 0) return;
  TEClosePass();
  TEPassOngoing = 0;
}
