// One executed step: the lines every open report receives, in a fixed order.
#include <string>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWChangeLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWColumns.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWConflicts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWResourceLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

namespace {

int OWReportingInterval = 100;
bool OWFirstTimeStep = true;
int OWPowerCounter = 0;
int OWDataRateCounter = 0;
int OWBusTrafficCounter = 0;

bool due(int counter) { return counter % OWReportingInterval == 0; }

// The three profile reports of a kind (average, peak, low).
void profileLines(const int (&files)[3], const char* time, void (*print)(FILE*, const char*, OWResFileType_t)) {
  for (int type = 0; type < 3; ++type)
    if (FILE* file = OWGetOutputFile(files[type])) print(file, time, static_cast<OWResFileType_t>(type));
}

void powerLines(const char* time) {
  if (!due(OWPowerCounter)) return;
  profileLines({OW_POWER_AVG, OW_POWER_PEAK, OW_POWER_LOW}, time, OWPrintPowerData);
  if (FILE* file = OWGetOutputFile(OW_RESOURCES_REPORT)) OWPrintResourcesReport(file, time);
}

void dataRateLines(const char* time) {
  if (!due(OWDataRateCounter)) return;
  profileLines({OW_DATA_RATE_AVG, OW_DATA_RATE_PEAK, OW_DATA_RATE_LOW}, time, OWPrintDataRateData);
  if (FILE* file = OWGetOutputFile(OW_DATA_FLOWS)) OWPrintDataFlows(file, time);
}

// The action lines of a report, then the step's conflict markers beside them.
int actionLines(int report, const std::string& time, bool timelineForm) {
  FILE* file = OWGetOutputFile(report);
  if (file == nullptr) return 0;
  const int written = OWWriteActionLines(file, time, timelineForm);
  if (TENrOfConflicts > 0) OWWriteConflicts(file, written <= 0, time, false, OW_MTL_ALL, 0);
  return written;
}

}  // namespace

void OWSetReportingInterval(int steps) { OWReportingInterval = steps > 0 ? steps : 1; }
int OWGetReportingInterval() { return OWReportingInterval; }

void OWStartSteps() {
  OWFirstTimeStep = true;
  OWPowerCounter = OWDataRateCounter = OWBusTrafficCounter = 0;
}

void OutputWriterTimeStep() {
  const std::string time = OWStepTimeText(TECurrentTime);
  OWWriteChangeReports(time);
  powerLines(time.c_str());
  dataRateLines(time.c_str());
  OWReportConflicts(0);
  OWWriteModeTables(time, OWFirstTimeStep);
  const int actions = actionLines(OW_ACTIONS, time, false);
  OWWriteStateParamTable(time, OWFirstTimeStep);
  const int timelineActions = actionLines(OW_TIMELINE, time, true);
  OWSetWrittenActions(actions, timelineActions);
  if (FILE* file = OWGetOutputFile(OW_MTL_RESOURCES)) {
    OWReportClosedMTLPeriod();
    if (TENrOfConflicts > 0) OWWriteConflicts(file, false, time, true, OW_MTL_ALL, 0);
  }
  if (FILE* file = OWGetOutputFile(OW_BUS_TRAFFIC); file != nullptr && due(OWBusTrafficCounter))
    OWPrintBusTraffic(file, time.c_str());
  if (FILE* file = OWGetOutputFile(OW_DS_TRANSFERS)) OWPrintTransfers(file, time.c_str());
  if (FILE* file = OWGetOutputFile(OW_DS_FILLRATE)) OWPrintFillRates(file);
  ++OWPowerCounter;
  ++OWDataRateCounter;
  ++OWBusTrafficCounter;
  OWFirstTimeStep = false;
  if (yrkngOutputWritersTimeStep != nullptr) yrkngOutputWritersTimeStep();
}
