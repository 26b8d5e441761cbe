#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/DataLatencyModel.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"
#include "tests/YRK/YRKNG/support/ExecutorDoubles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::readText;
using qent_test::splitLines;
using Lines = std::vector<std::string>;

std::string itlDate(double date) {
  char text[112];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, text, date);
  return text;
}

// Columns that grow by one each time they are written.
class CountingColumns : public yrkng::IWritableObject {
public:
  int writeDataRow(std::stringstream& s) override {
    s << "v" << ++rows;
    return 1;
  }
  int writeRowHeader(std::stringstream& s) override {
    s << "H" << rows;
    return 1;
  }
  int writeRowLegend(std::stringstream& s) override {
    s << "legend";
    return 1;
  }
  int writeRowUnits(std::stringstream& s) override {
    s << "[u]";
    return 1;
  }
  int rows = 0;
};

TEST(ObjectWriter, HeaderFirstOrAboveTheDataAndOneLastLine) {
  qent_test::TempDir dir;
  ManualClock clock;
  CountingColumns first, second;
  yrkng::ObjectWriter atStart(false), atEnd(true);
  for (auto* writer : {&atStart, &atEnd}) {
    writer->setTimeKeeper(&clock);
    writer->addWritableObject(writer == &atStart ? &first : &second);
  }
  atStart.initialiseWriter(dir.path().string(), "start.out");
  atEnd.initialiseWriter(dir.path().string(), "end.out");
  atStart.writeEntry();
  atEnd.writeEntry();
  clock.advance();
  atStart.finaliseWriter();
  atEnd.finaliseWriter();
  EXPECT_EQ(splitLines(readText(dir / "start.out")),
            (Lines{"Time,H0", ",legend", ",[u]", itlDate(1000.0) + ",v1", itlDate(1001.0) + ",v2"}));
  // Written last, the header names what the columns had become.
  EXPECT_EQ(splitLines(readText(dir / "end.out")),
            (Lines{"Time,H2", ",legend", ",[u]", itlDate(1000.0) + ",v1", itlDate(1001.0) + ",v2"}));
}

TEST(ObjectWriter, AFileThatCannotBeCreatedLeavesTheWriterClosed) {
  CountingColumns columns;
  yrkng::ObjectWriter writer(true);
  writer.addWritableObject(&columns);
  writer.initialiseWriter("/nonexistent/directory", "report.out");
  EXPECT_FALSE(writer.isOpen());
  writer.writeEntry();
  writer.finaliseWriter();
  EXPECT_EQ(columns.rows, 0);
  EXPECT_EQ(writer.getFilePath(), "/nonexistent/directory/report.out");
}

TEST(DataLatencyPeriod, CountsAddedDownlinkedAndOverwrittenData) {
  ManualClock clock;
  yrkng::DataLatencyPeriod period(1000.0, &clock);
  std::stringstream untouched;
  period.writeDataRow(untouched);
  EXPECT_EQ(untouched.str(), ",-,-,0,0,0");
  clock.date = 86400.0;
  period.addData(8.0);
  std::stringstream waiting;
  period.writeDataRow(waiting);
  EXPECT_EQ(waiting.str(), ",+,+,100,0,0");
  clock.date = 86400.0 * 2.5;
  period.downlinkData(2.0);
  clock.date = 86400.0 * 4.2;
  period.downlinkData(4.0);
  period.overwriteData(5.0);  // more than remains: nothing remains
  EXPECT_EQ(period.getRemainingData(), 0.0);
  std::stringstream row;
  EXPECT_EQ(period.writeDataRow(row), 5);
  EXPECT_EQ(row.str(), ",1,3,0,62.5,75");
  EXPECT_DOUBLE_EQ(period.getTimeFirstDataDownlinked(), 86400.0 * 2.5);
}

TEST(DataLatencyModel, OnePeriodPerEndOfPassForEveryRegisteredStore) {
  qent_test::TempDir dir;
  ManualClock clock;
  clock.step = 3600.0;
  clock.date = 0.0;
  TestCyclicStore store(1000.0, clock);
  TestCyclicStore quiet(1000.0, clock);
  yrkng::DataLatencyModel model;
  model.setTimeKeeper(&clock);
  model.addDataStore(&store);
  model.addDataStore(&quiet);
  model.triggerNewLatencyPeriod();  // not enabled yet: no period
  std::vector<yrkng::DataLatencyPeriod*> periods;
  ASSERT_TRUE(model.getLatencyPeriods(&store, periods));
  EXPECT_TRUE(periods.empty());
  EXPECT_FALSE(model.getLatencyPeriods(nullptr, periods));
  model.setEnabled(true);
  model.initialiseWriter(dir.path().string(), "cyclic_ds_latency.out");
  model.triggerNewLatencyPeriod();
  store.step(36.0, 0.0);  // 10 kB/s for an hour
  clock.date = 86400.0 * 2;
  store.step(0.0, 9.0);
  model.triggerNewLatencyPeriod();
  clock.advance();
  store.step(36.0, 0.0);
  model.finaliseWriter();
  EXPECT_EQ(splitLines(readText(dir / "cyclic_ds_latency.out")),
            (Lines{",DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST,DS_TEST",
                   "Start Time Of Period,first data downlinked (days),last data downlinked (days),% remaining,"
                   "% overwritten,% downlinked,first data downlinked (days),last data downlinked (days),"
                   "% remaining,% overwritten,% downlinked",
                   itlDate(0.0) + ",2,2,75,0,25,-,-,0,0,0", itlDate(86400.0 * 2) + ",+,+,100,0,0,-,-,0,0,0"}));
}

TEST(DataLatencyModel, WithoutEndOfPassOnlyTheHeaderLinesAreWritten) {
  qent_test::TempDir dir;
  yrkng::DataLatencyModel model;
  model.setEnabled(true);
  model.initialiseWriter(dir.path().string(), "cyclic_ds_latency.out");
  model.finaliseWriter();
  EXPECT_EQ(readText(dir / "cyclic_ds_latency.out"), "\nStart Time Of Period\n");
  // No store at all: each end of pass still makes a line.
  yrkng::DataLatencyModel bare;
  bare.setEnabled(true);
  bare.initialiseWriter(dir.path().string(), "bare.out");
  bare.triggerNewLatencyPeriod();
  bare.triggerNewLatencyPeriod();
  bare.finaliseWriter();
  EXPECT_EQ(readText(dir / "bare.out"), "\nStart Time Of Period\n\n\n");
}

TEST(YRKNGTimeKeeper, ReadsTheExecutorAtEachCall) {
  qent_test::resetExecutorDoubles();
  yrkng::YRKNGTimeKeeper keeper;
  // The data of a step are written over the interval that follows it, not
  // over the one since the previous step.
  TEDeltaTime = 4.0;
  TEBookingTime = 10.0;
  TECurrentDateTime = 123.0;
  EXPECT_EQ(keeper.getTimestepDuration(), 10.0);
  EXPECT_EQ(keeper.getCurrentDateTime(), 123.0);
  TECurrentDateTime = 127.0;
  EXPECT_EQ(keeper.getCurrentDateTime(), 127.0);
}

}  // namespace
