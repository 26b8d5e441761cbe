#include "tests/YRK/YRKNG/support/ExecutorDoubles.h"

#include <cstdio>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

double TECurrentDateTime = 0.0;
double TECurrentTime = 0.0;
double TEDeltaTime = 0.0;
double TEBookingTime = 0.0;
int TENrOfExperiments = 0;
TEExperiment_t** TEExperiment = nullptr;
int TENrOfPIDs = 0;
TEPID_t** TEPID = nullptr;
int TENrOfDataTransferRequests = 0;
TEDataTransferRequest_t** TEDataTransferRequest = nullptr;
int TENrOfVirtualChannelCommands = 0;
TEVirtualChannelCommand_t** TEVirtualChannelCommandsList = nullptr;
double TEBitsPerMegaByte = 8388608.0;
double TEBytesPerMegaByte = 1048576.0;
const char* const OW_ENGINE_VERSION = "2.4.6_test";

namespace qent_test {

std::vector<ExecutorMessage>& executorMessages() {
  static std::vector<ExecutorMessage> messages;
  return messages;
}

ExecutorCalls& executorCalls() {
  static ExecutorCalls calls;
  return calls;
}

void resetExecutorDoubles() {
  executorMessages().clear();
  executorCalls() = ExecutorCalls();
  TECurrentDateTime = TECurrentTime = TEDeltaTime = TEBookingTime = 0.0;
  TENrOfExperiments = TENrOfPIDs = TENrOfDataTransferRequests = TENrOfVirtualChannelCommands = 0;
  TEExperiment = nullptr;
  TEPID = nullptr;
  TEDataTransferRequest = nullptr;
  TEVirtualChannelCommandsList = nullptr;
  TEBitsPerMegaByte = 8388608.0;
  TEBytesPerMegaByte = 1048576.0;
}

}  // namespace qent_test

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

void TEReportErrorString(int severity, const char* format, const char* text) {
  char buffer[1280];
  std::snprintf(buffer, sizeof buffer, format, text);
  qent_test::executorMessages().push_back({severity, buffer});
}

void TEReportErrorString2(int severity, const char* format, const char* first, const char* second) {
  char buffer[1280];
  std::snprintf(buffer, sizeof buffer, format, first, second);
  qent_test::executorMessages().push_back({severity, buffer});
}

void TEReportConflict(const char* object, const char* type, const char* description, const char* group, int severity,
                      int recovered) {
  qent_test::executorCalls().conflicts.push_back(std::string(object) + " " + type + " " + group + " " +
                                                 std::to_string(severity) + ": " + description +
                                                 (recovered != 0 ? " [END]" : ""));
}

void TEUpdateDataValues(int kind, YRKBool_t immediate) {
  qent_test::ExecutorCalls& calls = qent_test::executorCalls();
  calls.calls.push_back("TEUpdateDataValues " + std::to_string(kind) + " " + std::to_string(immediate));
  if (calls.onUpdateDataValues) calls.onUpdateDataValues(kind);
}

void TECheckTotalResources(YRKBool_t checkBuses) {
  qent_test::executorCalls().calls.push_back("TECheckTotalResources " + std::to_string(checkBuses));
}

void TEUpdateProfiles() { qent_test::executorCalls().calls.push_back("TEUpdateProfiles"); }

int TECheckConstraints() {
  qent_test::executorCalls().calls.push_back("TECheckConstraints");
  return 0;
}

const char* OutputWriterDirectoryName() {
  const qent_test::ExecutorCalls& calls = qent_test::executorCalls();
  return calls.outputDirectoryCreated ? calls.outputDirectory.c_str() : nullptr;
}

int OWGetReportingInterval() { return qent_test::executorCalls().reportingInterval; }
