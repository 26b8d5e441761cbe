#include "tests/YRK/YRKNG/support/ExecutorDoubles.h"

#include <cstdio>

#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

double TECurrentDateTime = 0.0;
double TECurrentTime = 0.0;
double TEDeltaTime = 0.0;

namespace qent_test {

std::vector<ExecutorMessage>& executorMessages() {
  static std::vector<ExecutorMessage> messages;
  return messages;
}

void resetExecutorDoubles() {
  executorMessages().clear();
  TECurrentDateTime = TECurrentTime = TEDeltaTime = 0.0;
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
