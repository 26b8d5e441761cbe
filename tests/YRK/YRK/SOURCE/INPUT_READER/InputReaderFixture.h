#pragma once

#include <gtest/gtest.h>

#include <string>

#include "InputReaderDoubles.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

// The value of a date or time text of any syntax.
inline double timeValue(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

// Timelines written into a temporary directory and read the way the experiment
// facade reads them, with every published line captured.
class InputReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ir_test::resetDoubles();
    ConfigReaderSetDefaults();
    InputReaderCleanup();
    IRInitialiseRecords();
    InputReaderSetBaseDir(dir.path().string().c_str());
  }
  void TearDown() override {
    InputReaderCleanup();
    IRInitialiseRecords();
    ConfigReaderCleanup();
    CRITLHasNoHeader = CRPTRStricktVOXAInput = CRSkipIncludeFileParser = CRKeepEventOrdering = 0;
    CRResolveRepeatActions = 0;
    IRTimelineNameSet = IRPointingNameSet = IRBaseDirectorySet = 0;
    IRDoNotExpandExps = 0;
    IRPTRInITLDefined = 0;
    InputReaderSetInputType(1, 1, 0);
    yrkngParseXmlTimeline = nullptr;
    yrkngParseJsonTimeline = nullptr;
    yrkngReadResourceBaseline = nullptr;
    yrkngLogMsg = nullptr;
  }
  void write(const std::string& name, const std::string& text) { qent_test::writeText(dir / name, text); }
  // The facade's sequence: cleanup, an empty read, then the timeline added.
  int readTimeline(const std::string& name) {
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 0);
    InputReaderInitialise();
    InputReaderSetTimelineName(name.c_str());
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetBaseDir(dir.path().string().c_str());
    logger.clear();
    return InputReaderReadFiles();
  }
  int readText(const std::string& text) {
    write("main.itl", text);
    return readTimeline("main.itl");
  }
  bool logged(const std::string& text) const { return logger.contains(text); }
  std::string allLines() const {
    std::string all;
    for (const std::string& line : logger.lines()) all += line + "\n";
    return all;
  }
  // The published lines from the first one holding `text` on, `count` of
  // them, leaving out the base-directory lines.
  std::vector<std::string> linesFrom(const std::string& text, size_t count) const {
    std::vector<std::string> found;
    for (const std::string& line : logger.lines()) {
      if (found.empty() && line.find(text) == std::string::npos) continue;
      if (line.rfind("   (Base directory: ", 0) == 0) continue;
      if (found.size() == count) break;
      found.push_back(line);
    }
    return found;
  }
  const std::vector<ir_test::Statement>& statements() const { return ir_test::doubles().statements; }

  qent_test::TempDir dir;
  yrk_test::LoggerCapture logger;
};

// A complete timeline header.
inline std::string header(const char* refDate = "01-Jan-2030", const char* start = "00:00:00",
                          const char* end = "1_00:00:00") {
  return std::string("Version: 1\nRef_date: ") + refDate + "\nStart_time: " + start + "\nEnd_time: " + end + "\n";
}
