// The end of a run: what can only be written once the executor has closed
// its bookkeeping.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWConflicts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFinalStates.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWLatencyReport.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWObservationReports.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPassesAndOverflows.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

namespace {

// The closed period and the last period; of the MTL conflicts raised while
// closing, the first goes under the closed period's line, the others under
// the last period's.
void mtlLines() {
  FILE* file = OWGetOutputFile(OW_MTL_RESOURCES);
  if (file == nullptr) return;
  const bool closed = TEReportMTLResources != 0;
  const bool last = TEReportLastResources != 0;
  const std::string time = OWStepTimeText(TECurrentTime);
  if (closed) {
    OWReportClosedMTLPeriod();
    if (TENrOfConflicts > 0) OWWriteConflicts(file, false, time, true, last ? OW_MTL_FIRST : OW_MTL_ALL, 0);
  }
  if (last) {
    OWReportMTLResources(file, TELastResourcesDefault == 0, TELastResourcesTime, TELastResourcesDefined != 0,
                         TELastResourcesValue, TELastResourcesNrOfCmds, false, 0, false, 0, TEExpLastResourcesTotal,
                         TEExpLastResourcesNrOfCmds);
    if (TENrOfConflicts > 0) OWWriteConflicts(file, false, time, true, closed ? OW_MTL_BUT_FIRST : OW_MTL_ALL, 0);
  }
}

}  // namespace

void OutputWriterFinish() {
  OWReportConflicts(0);
  mtlLines();
  if (FILE* file = OWGetOutputFile(OW_FINAL_STATES)) OWWriteFinalStates(file);
  OWWriteObservationReports();
  if (FILE* file = OWGetOutputFile(OW_DS_LATENCY)) OWWriteLatencies(file);
  if (FILE* file = OWGetOutputFile(OW_PASSES)) OWWritePasses(file);
  if (FILE* file = OWGetOutputFile(OW_OVERFLOWS)) OWWriteOverflows(file);
  if (yrkngOutputWritersFinish != nullptr) yrkngOutputWritersFinish();
}
