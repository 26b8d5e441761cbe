#pragma once

#include <functional>
#include <string>
#include <vector>

// Stand-ins for the timeline executor's globals and functions used by the
// next-generation core (and the output writer's directory and reporting
// interval): the tests set the dates and tables and read back what the core
// reported and called.
namespace qent_test {

struct ExecutorMessage {
  int severity;
  std::string text;  // the format filled with its arguments
};

// Messages reported through TEReportErrorString(2) since the last reset.
std::vector<ExecutorMessage>& executorMessages();

// What the core asked of the rest of the executor since the last reset.
struct ExecutorCalls {
  // "TEUpdateDataValues 2 0", "TECheckTotalResources 1", "TEUpdateProfiles",
  // "TECheckConstraints", in order.
  std::vector<std::string> calls;
  // "OBJECT TYPE GROUP severity: text" with " [END]" when the conflict ends.
  std::vector<std::string> conflicts;
  // Run inside TEUpdateDataValues, as the executor's own update would.
  std::function<void(int kind)> onUpdateDataValues;
  std::string outputDirectory = ".";
  bool outputDirectoryCreated = true;  // false: the output writer has no directory
  int reportingInterval = 100;  // the output writer's, in steps
};
ExecutorCalls& executorCalls();

// Clears the messages and calls, sets the dates and step length back to 0,
// empties the tables and sets the unit factors back to their defaults.
void resetExecutorDoubles();

}  // namespace qent_test
