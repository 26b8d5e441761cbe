#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "InputReaderDoubles.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "tests/YRK/support/LoggerCapture.h"
#include "tests/YRK/support/ReaderDoubles.h"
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

// printf into a string (at most 255 characters).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Profile points as "time:value" separated by commas.
std::string describePoints(int count, DRProfileValue_t** values);
// A parameter call as a timeline writes it: name=value[unit] RAW|ENG FIXED.
std::string describeCall(const DRParameterCall_t* call);
// An entry as one line: its time ("600", "START+60", "AOS_2+-30"), then by
// kind "<exp> <mode|*> [<action>(<parameters>)]", "PTR <exp|-> <mode> START|END",
// "INCLUDE <file>", "<exp> COMMENT \"text\"...", "<exp> OBS_START|OBS_END <obs>",
// "<exp> ACTIVITY <activity>(<parameters>)".
std::string describeEntry(const IRTimelineEntry_s* entry);
std::vector<std::string> describeEntries(IRTimelineEntry_s** list, int count);
// What a call gave its action definition: "R=<count>/<separation>", "P=" and
// "D=" for the action's power and data-rate points (time:value), "MP(m)=",
// "MD(m)=", "F(flow)=", "PID(n)=" for the owned profiles, "OBS=" for identifiers.
std::string describeDefinition(const IRActionDef_t* definition);
// Every initial-state record, one line each ("mode CAM STANDBY", "memory CAM 5 0",
// ...), in the order of the lists.
std::vector<std::string> describeInitialStates();

// A fixed-column line: each text at its position (from 0), blanks between.
std::string columns(std::initializer_list<std::pair<int, std::string>> fields);
// The two header lines of a POR file with an absolute range.
std::string porHeader(int version, const std::string& start, const std::string& end, int requests);
// One POR request H1 to S2 for an operation executed at an absolute date (none
// for an S1 event), announcing `parameters` records; `s1` replaces the S1 line.
std::string porRequest(const std::string& name, const std::string& date, int parameters = 0,
                       const std::string& s1 = "S1");

// Timelines written into a temporary directory and read the way the experiment
// facade reads them, with every published line captured. Cross-checking is on:
// a test that needs the descriptions reads the fixture description (two
// experiments: CAM, and the mass memory MM with two stores).
class InputReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void write(const std::string& name, const std::string& text) { qent_test::writeText(dir / name, text); }
  // Reads tests/fixtures/YRK/itl/instruments.edf, or the named description of
  // the test directory, which may hold faults that the description reader
  // reports (then cleared from the captured lines); the units are those of
  // the fixture directory.
  void describe();
  void describe(const std::string& description, bool faultsAllowed = false);
  // Timelines of experiments without description: nothing is cross-checked.
  void crossCheckingOff() { IRSetCrossChecking(0); }
  // The facade's sequence: cleanup, an empty read, then the timeline added.
  int readTimeline(const std::string& name);
  int readText(const std::string& text) {
    write("main.itl", text);
    return readTimeline("main.itl");
  }
  // A top-level pointing file "main.ptr" read alone.
  int readPointing(const std::string& text) {
    write("main.ptr", text);
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 1);
    InputReaderSetPointingName("main.ptr");
    logger.clear();
    return InputReaderInitialise();
  }
  bool logged(const std::string& text) const { return logger.contains(text); }
  std::string allLines() const { return logger.text(); }
  // The published lines from the first one holding `text` on, `count` of
  // them, leaving out the base-directory lines.
  std::vector<std::string> linesFrom(const std::string& text, size_t count) const;
  // The published Error, Warning and Info lines without traces.
  std::vector<std::string> findings() const;
  // Each published Error with the place of its file trace: "<text> @<file>:<line>".
  std::vector<std::string> placedErrors() const;
  std::vector<std::string> entries() const { return describeEntries(IRGetTimelineEntries(), IRGetNrOfTimelineEntries()); }
  std::vector<std::string> pointing() const {
    return describeEntries(IRGetPointingRequests(), IRGetNrOfPointingRequests());
  }

  qent_test::TempDir dir;
  yrk_test::LoggerCapture logger;

 private:
  void describeFrom(const std::string& baseDir, const std::string& file, bool faultsAllowed);
};

// A complete timeline header.
inline std::string header(const char* refDate = "01-Jan-2030", const char* start = "00:00:00",
                          const char* end = "1_00:00:00") {
  return std::string("Version: 1\nRef_date: ") + refDate + "\nStart_time: " + start + "\nEnd_time: " + end + "\n";
}

const std::string kError = "InputReader: Error: ";
const std::string kWarning = "InputReader: Warning: ";
const std::string kInfo = "   Info: ";
