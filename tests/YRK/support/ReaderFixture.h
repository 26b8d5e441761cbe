#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

// The value of a date or time text of any syntax.
inline double timeOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

namespace yrk_test {

// A path as the engine's file layer names it once it has looked it up in a
// list of directories: with '/' for every separator (a Linux path as it is).
inline std::string slashed(const std::string& path) { return std::filesystem::path(path).generic_string(); }

// What the tests of a file reader share: a temporary directory for the files
// they write and every line the reader publishes.
class ReaderFixture : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) { qent_test::writeText(dir / name, text); }
  bool logged(const std::string& text) const { return logger.contains(text); }
  std::string allLines() const { return logger.text(); }

  qent_test::TempDir dir;
  LoggerCapture logger;
};

}  // namespace yrk_test
