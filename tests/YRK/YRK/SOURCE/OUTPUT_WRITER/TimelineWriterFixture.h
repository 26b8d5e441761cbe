#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

// Timelines read by the engine's input reader with the instruments of the
// timeline fixtures (a camera CAM and a mass memory MM), written back by a
// timeline writer and read again.
class TimelineWriterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigReaderSetDefaults();
    InputReaderCleanup();
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
    YRKUnitUtilsInitialise();
    CRSetting[MTL_CMD_IS_GLOBAL].value.boolValue = 1;
    CRSetting[SEQUENCE_IS_GLOBAL].value.boolValue = 1;
    DescriptionReaderSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
    DescriptionReaderSetFileName("instruments.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
    logger.clear();
  }
  void TearDown() override {
    InputReaderCleanup();
    DescriptionReaderCleanup();
    ConfigReaderCleanup();
    ConfigReaderSetDefaults();
    YRKUnitUtilsCleanup();
    IRTimelineNameSet = IRBaseDirectorySet = 0;
    InputReaderSetInputType(1, 1, 0);
  }
  void write(const std::string& name, const std::string& text) { qent_test::writeText(dir / name, text); }
  std::string read(const std::string& name) const { return qent_test::readText(dir / name); }
  std::vector<std::string> lines(const std::string& name) const { return qent_test::splitLines(read(name)); }
  // Reads a timeline of the test directory as the experiment facade does.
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
  // Reads a pointing file of the test directory.
  int readPointing(const std::string& name) {
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 1);
    InputReaderSetPointingName(name.c_str());
    InputReaderSetBaseDir(dir.path().string().c_str());
    logger.clear();
    return InputReaderInitialise();
  }
  // Writes a file of the test directory with the writer given.
  template <typename Writer>
  void writeWith(const std::string& name, Writer writer) {
    FILE* file = std::fopen((dir / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    writer(file, name.c_str());
    std::fclose(file);
  }

  qent_test::TempDir dir;
  yrk_test::LoggerCapture logger;
};

// The value of a date text of the engine.
double dateOf(const char* text);
// The lines of a file from the first one holding `from` on (none when no line does).
std::vector<std::string> linesFrom(const std::vector<std::string>& all, const std::string& from);
// The fixed generation time the writer tests give their files.
inline double generationDate() { return dateOf("01-Jan-2030_00:00:00"); }

// An entry as one line: its absolute time in seconds past J2000 (or the event
// reference "LABEL+delta"), then "<exp> <mode|*> <action>(<parameters>)" with
// each parameter "name=text[unit] RAW|ENG", then the power and data-rate
// profiles as "P=time:value,..." and "D=...".
std::string describeTimelineEntry(const IRTimelineEntry_s* entry, double referenceDate);
std::vector<std::string> describeTimeline();
