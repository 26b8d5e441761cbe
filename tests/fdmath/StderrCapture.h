#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fdmath_test {

// Runs the action with standard error captured and returns what it wrote.
// An exception leaving the action is swallowed after the capture ends, so the
// trace of a failure can be compared whole.
inline std::string stderrOf(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  try {
    action();
  } catch (...) {
  }
  return testing::internal::GetCapturedStderr();
}

// Silences the trace of failures that a test only expects by type.
class QuietTrace : public testing::Test {
protected:
  void SetUp() override { testing::internal::CaptureStderr(); }
  void TearDown() override { testing::internal::GetCapturedStderr(); }
};

inline const std::string kBanner =
    "\n========================================================================\n\n";

}  // namespace fdmath_test
