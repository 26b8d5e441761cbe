#pragma once

#include <string>
#include <vector>

// Stand-ins for the timeline executor's globals and message functions used by
// the next-generation core: the tests set the dates and read back what the
// core reported.
namespace qent_test {

struct ExecutorMessage {
  int severity;
  std::string text;  // the format filled with its arguments
};

// Messages reported through TEReportErrorString(2) since the last reset.
std::vector<ExecutorMessage>& executorMessages();
// Clears the messages and sets the dates and step length back to 0.
void resetExecutorDoubles();

}  // namespace qent_test
