#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/ExecutorRecords.h"
#include "tests/YRK/support/ReaderFixture.h"
#include "tests/support/TextFiles.h"

namespace ow_test {

// A run of the output writer over the executor records of ExecutorRecords,
// writing the selected reports into the test directory with the file headers
// off, so that the files hold only what the run wrote. Settings changed
// through `setting` get their earlier values back after the test.
class ReportRunFixture : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    OWClearMessages();
    CRGetYRKBooleanSetting(WRITE_FILES_HEADERS);  // installs the defaults first
    setting(WRITE_FILES_HEADERS, 0);
    setting(OUTFILES_IN_SUBDIR, 0);
    setting(OUTPUT_CSV_FORMAT, 0);
    IRTimelineRefDate = timeOf("16-December-2026_06:00:00");
    OWSetTimeType(1);
    OutputWriterSetOutputDir(dir.path().string().c_str());
  }
  void TearDown() override {
    OutputWriterCleanup();
    for (const auto& [id, value] : saved) CRSetting[id].value.boolValue = value;
  }
  void setting(int id, int value) {
    saved.emplace(id, CRSetting[id].value.boolValue);
    CRSetting[id].value.boolValue = value;
  }
  static void select(std::initializer_list<int> reports) {
    for (int& written : CRWriteOutputFile) written = 0;
    for (int id : reports) CRWriteOutputFile[id] = 1;
  }
  std::string file(const std::string& name) { return qent_test::readText(dir / name); }

  std::map<int, int> saved;
  ExecutorRecords run;
};

}  // namespace ow_test
