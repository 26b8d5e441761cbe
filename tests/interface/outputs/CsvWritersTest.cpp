// The per-step CSV files: the shared writer, simulation data, solar arrays,
// antenna, power and mass-memory files, each read back with the tests' own
// CSV reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ios>
#include <stdexcept>
#include <utility>
#include <vector>

#include "attitude/config/csvfile.h"
#include "interface/outputs/MgaCSVSubscriber.h"
#include "interface/outputs/PowerCSVSubscriber.h"
#include "interface/outputs/PowerCsvWriter.h"
#include "interface/outputs/PtrPowerSubscriber.h"
#include "interface/outputs/SSMMFilesCSVSubscriber.h"
#include "interface/outputs/SimDataCSVSubscriber.h"
#include "interface/outputs/SolarArraysCSVSubscriber.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/interface/support/OutputDoubles.h"
#include "tests/interface/support/OutputSession.h"
#include "tests/support/CsvReader.h"

namespace {

using qent_test::CsvRow;
using qent_test::kMarch2031;
using qent_test::readCsv;
using qent_test::readCsvData;
using qent_test::readText;
using qent_test::stepAt;

// Gives the text expected of a number cell: 12 significant digits, trailing zeros dropped, to
// match the precision of 12 that the tests hand to the writers. The longest result, with sign,
// point and a three-digit exponent, takes about 20 characters, so the buffer of 64 never cuts it.
std::string g12(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.12g", value);
  return text;
}

TEST(CsvFile, CellsNumbersAndRows) {
  qent_test::TempDir dir;
  const std::string path = dir / "plain.csv";
  // Values where 12 digits make a difference: 0.1 + 0.2 is 0.30000000000000004 as a double but
  // must come out as 0.3, and 123456789012345 has 15 digits, so it turns into 1.23456789012e+14.
  // The others cover a negative zero, small and huge exponents and a plain fraction.
  const double numbers[] = {12.346, -0.0, 1e-05, 123456789012345.0, 0.1 + 0.2, -2.5, 1e300};
  {
    csvfile file(path, ",", 12);
    file.writeLine("# a header line, kept as it is \"quoted\"");
    // One cell for each reason to quote (comma, double quote, line feed), next to a plain and an
    // empty one. The last integer does not fit in 32 bits, so a narrowing overload would show up
    // in the comparison.
    file << "plain"
         << "with,comma"
         << "with \"quote\""
         << "two\nlines"
         << "" << 7 << std::int64_t(-5000000000);
    file.endrow();
    for (double number : numbers) file << number;
    file.endrow();
    EXPECT_TRUE(file.close());
  }
  const std::string text = readText(path);
  EXPECT_EQ(text.substr(0, text.find('\n')), "# a header line, kept as it is \"quoted\"");
  // The header line is cut off before parsing because writeLine puts its quotes out unescaped,
  // which a CSV parser would take for cell quoting. The row that follows holds a line feed inside
  // a cell, so the rest has to be parsed as a whole rather than split into lines.
  const auto rows = qent_test::parseCsv(text.substr(text.find('\n') + 1));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (CsvRow{"plain", "with,comma", "with \"quote\"", "two\nlines", "", "7", "-5000000000"}));
  ASSERT_EQ(rows[1].size(), std::size(numbers));
  for (std::size_t i = 0; i < rows[1].size(); ++i) EXPECT_EQ(rows[1][i], g12(numbers[i])) << i;
  // The loop above compares with g12, which goes through the C library as well; this pins the sign
  // of the negative zero to a literal text.
  EXPECT_EQ(rows[1][1], "-0");
}

// A file that cannot be created and a device that takes no byte: one
// message naming the file with the system's reason, nothing thrown, and the
// rows after the failure are dropped.
TEST(CsvFile, FailuresAreReportedOnceWithTheSystemsReason) {
  qent_test::TempDir dir;
#if defined(_WIN32)
  // Windows has no full device: a previous file the writer may not replace.
  qent_test::writeReadOnly(dir / "read-only.csv", "kept\n");
  const std::pair<std::string, std::string> refused = {dir / "read-only.csv", "Access denied."};
#else
  const std::pair<std::string, std::string> refused = {"/dev/full", "No space left on device"};
#endif
  // The two cases fail at different moments: the first cannot be opened because its folder does
  // not exist, while on systems other than Windows the second opens normally and refuses the bytes
  // written to it.
  const std::pair<std::string, std::string> cases[] = {{dir / "missing/x.csv", "No such file or directory"}, refused};
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    std::vector<std::string> reports;
    // The callback refers to the list of reports, which is declared first and so is destroyed
    // after the file, even if the file were to report from its destructor.
    csvfile file(path, ",", 12, [&](const std::string& text) { reports.push_back(text); });
    for (int row = 0; row < 3; ++row) {
      file << "x" << 1.5;
      file.endrow();
    }
    // The state is asked before close(), so the failure has to be known once rows have been
    // written and not merely when the file is closed. Three rows and a close() still have to leave
    // a single report.
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(file.close());
    EXPECT_EQ(reports, std::vector<std::string>{"Cannot write the file \"" + path + "\": " + reason});
  }
  // The writer must not create the missing parent folder to make the path work.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SimulationDataFile, HeaderAndOneRowPerStep) {
  qent_test::TempDir dir;
  const std::string path = dir / "sim.csv";
  // The two powers differ so that the columns can be told apart: the available power of 1000.5 is
  // expected in column 9 and the panels' power of 812.25 in column 10. The step keeps a pointer to
  // this object, which therefore has to outlive the calls that use it.
  powerValues_t power;
  power.solarPanelsPower = 812.25;
  power.solarPanelsAvailablePower = 1000.5;
  qent_test::writeText(path, "the previous run\n");
  {
    sims::SimDataCSVSubscriber writer(path);
    // The previous run's file stays until this one has ended.
    EXPECT_EQ(readText(path), "the previous run\n");
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 20));
    auto step = stepAt(kMarch2031);
    step.solarFluxAtSpc = 1361.5;
    step.powerValues = &power;
    auto& a = step.attitudeData;
    a.isSaRotFixed = true;
    a.saFixRotAngle = 0.5;
    a.saOptRotAngle = -0.25;
    a.saRotAngle = 1e-7;
    a.saSunOptAngle = 0.125;
    a.saSunAngle = 1.0;
    // The scalar part is last in this array but first in the file: 0.9 is expected under qs, then
    // 0.1, -0.2 and 0.3 under qx, qy and qz.
    a.quaternion = {0.1, -0.2, 0.3, 0.9};
    writer.onSimulationTimestep(step);
    // A step with nothing filled in but its time: both power columns have to fall back to -1, and
    // the quaternion is written from its default values.
    auto bare = stepAt(kMarch2031 + 10.0);
    writer.onSimulationTimestep(bare);
    writer.onSimulationEnd(AbsTime(kMarch2031 + 20));
  }
  const auto rows = readCsv(path);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            (CsvRow{"time", "solarFluxAtSpc", "isSArotFixed[bool]", "isSAOptRotValid[bool]", "saFixRotAngle[deg]",
                    "saOptRotAngle[deg]", "saRotAngle[deg]", "saSunOptAngle[deg]", "saSunAngle[deg]",
                    "solarPanelsGeneratedPower[w]", "yrkAvailablePower[w]", "qs", "qx", "qy", "qz"}));
  const CsvRow& row = rows[1];
  ASSERT_EQ(row.size(), 15u);
  EXPECT_EQ(row[0], "2031-03-01T10:00:00");
  EXPECT_EQ(row[1], "1361.5");
  EXPECT_EQ(row[2], "TRUE");
  EXPECT_EQ(row[3], "FALSE");
  // Shortest texts that read back to the same doubles.
  const double degrees = 57.29577951308232;
  const double expected[] = {0.5 * degrees, -0.25 * degrees, 1e-7 * degrees, 0.125 * degrees, 1.0 * degrees};
  // Compared for exact equality, which holds only if the writer keeps full double precision. Half
  // a radian is 28.64788975654116 degrees; cut to 12 digits it would read back as a different
  // number.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::stod(row[4 + i]), expected[i]) << i;
  EXPECT_EQ(row[9], "1000.5");
  EXPECT_EQ(row[10], "812.25");
  EXPECT_EQ(row[11], "0.9");
  EXPECT_EQ(row[12], "0.1");
  EXPECT_EQ(row[13], "-0.2");
  EXPECT_EQ(row[14], "0.3 ");  // the data rows end with a blank before the line feed
  EXPECT_EQ(rows[2][0], "2031-03-01T10:00:10");
  EXPECT_EQ(rows[2][9], "-1");  // no power values
  EXPECT_EQ(rows[2][10], "-1");
  EXPECT_EQ(rows[2][11], "0");
}

// A run that ends before its end (a failure, an abort) leaves the previous
// file byte for byte.
TEST(SimulationDataFile, ARunThatDoesNotEndKeepsThePreviousFile) {
  qent_test::TempDir dir;
  const std::string path = dir / "sim.csv";
  qent_test::writeText(path, "the previous run\n");
  {
    sims::SimDataCSVSubscriber writer(path);
    // The run starts and writes a step, but onSimulationEnd is never called, so the writer is
    // destroyed with its rows unfinished and has to discard them.
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 10));
    writer.onSimulationTimestep(stepAt(kMarch2031));
  }
  EXPECT_EQ(readText(path), "the previous run\n");
  // The folder must hold the old file alone: whatever the writer used for its unfinished rows has
  // to be gone too.
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"sim.csv"});
}

TEST(SolarArrayFile, HeaderAndRoundedAngles) {
  qent_test::TempDir dir;
  const std::string path = dir / "sa.csv";
  {
    sims::SolarArraysCSVSubscriber writer(path, "9.3 / 2.7", 12, ",");
    // Angles are converted to degrees and rounded up to three decimals. 0.0005 rad is 0.02865
    // degrees, which gives 0.029 for +Y, while -0.02865 goes up to -0.028 for -Y. The third angle,
    // -0.0004 degrees, goes up to a zero that keeps its sign, "-0", and its negation to 0.001.
    const double radians[] = {0.0005, 1.0004 / 57.29577951308232, -0.0004 / 57.29577951308232, M_PI / 3};
    for (int i = 0; i < 4; ++i) {
      auto step = stepAt(kMarch2031 + 60.0 * i);
      step.attitudeData.saRotAngle = radians[i];
      writer.onSimulationTimestep(step);
    }
    auto outside = stepAt(-1.6e9);  // before 1950: no date
    writer.onSimulationTimestep(outside);
    writer.onSimulationEnd(AbsTime(kMarch2031 + 240.0));
  }
  const auto text = qent_test::splitLines(readText(path));
  // 31 header lines and one row per step: the step without a date still gets its row, with an
  // empty first cell.
  ASSERT_EQ(text.size(), 31u + 5u);
  EXPECT_EQ(text[0], "# Solar Arrays rotation angles");
  EXPECT_EQ(text[1].rfind("# Generation date: ", 0), 0u);
  // The generation date comes from the clock, so only its length can be checked: 19 characters, as
  // in 2031-03-01T10:00:00.
  EXPECT_EQ(text[1].size(), std::string("# Generation date: ").size() + 19);
  EXPECT_EQ(text[2], "# HIX/QENT version: 9.3 / 2.7");
  EXPECT_EQ(text[4], "# Solar Array +Y Rotation Range (+Y s/c side view) ");  // trailing blank kept
  EXPECT_EQ(text[30], "# Date, Solar Array +Y Rotation (deg), Solar Array -Y Rotation (deg)");
  const auto rows = readCsvData(path);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (CsvRow{"2031-03-01T10:00:00", "0.029", "-0.028"}));
  // The -Y angle is rounded from the negated angle, not negated after rounding.
  EXPECT_EQ(rows[1], (CsvRow{"2031-03-01T10:01:00", "1.001", "-1"}));
  EXPECT_EQ(rows[2], (CsvRow{"2031-03-01T10:02:00", "-0", "0.001"}));
  EXPECT_EQ(rows[3], (CsvRow{"2031-03-01T10:03:00", "60", "-60"}));
  EXPECT_EQ(rows[4], (CsvRow{"", "0", "-0"}));
}

TEST(AntennaFile, AnglesOrNaN) {
  qent_test::TempDir dir;
  const std::string path = dir / "mga.csv";
  {
    sims::MgaCSVSubscriber writer(path, "v", 12, ",");
    auto step = stepAt(kMarch2031);
    step.attitudeData.mgaDataValid = true;
    // Rounding goes up at the third decimal here too: 45.0001 becomes 45.001, whereas -120.25
    // needs no rounding and stays as it is.
    step.attitudeData.mgaStatus[0].dishOrientation = 45.0001;
    step.attitudeData.mgaStatus[0].boomRotation = -120.25;
    step.attitudeData.mgaStatus[0].isStowed = true;
    step.attitudeData.mgaStatus[1].dishOrientation = 7;  // another pointing case: not this file's
    writer.onSimulationTimestep(step);
    // This step does not set mgaDataValid, so all three value columns, the stowed flag included,
    // are expected as NaN; the row itself is not skipped.
    writer.onSimulationTimestep(stepAt(kMarch2031 + 1));
    writer.onSimulationEnd(AbsTime(kMarch2031 + 1));
  }
  const auto text = qent_test::splitLines(readText(path));
  ASSERT_EQ(text.size(), 38u + 2u);
  EXPECT_EQ(text[0], "# Medium Gain Antenna Elevation and Azimuth angles");
  EXPECT_EQ(text[3], "# HIX MGA Pointing Case: COMBINED");
  EXPECT_EQ(text[14], "#  \\   Az=0deg <----------o'_`._____.'__.                      \\");
  EXPECT_EQ(text[37], "# Date, Elevation (deg), Azimuth (deg), isStowed(flag)");
  const auto rows = readCsvData(path);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (CsvRow{"2031-03-01T10:00:00", "45.001", "-120.25", "1"}));
  EXPECT_EQ(rows[1], (CsvRow{"2031-03-01T10:00:01", "NaN", "NaN", "NaN"}));
}

TEST(AngleFiles, AFileThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  qent_test::TempDir dir;
  std::vector<std::string> reports;
  const auto report = [&](const std::string& text) { reports.push_back(text); };
  sims::SolarArraysCSVSubscriber solarArrays(dir / "no/sa.csv", "v", 12, ",", report);
  sims::MgaCSVSubscriber antenna(dir / "no/mga.csv", "v", 12, ",", report);
  // The two writers have different types, so the casts are needed for the braced list to have one
  // element type. Each gets a step and an end after its failure, and neither call may throw or add
  // a second report.
  for (sims::ISimulationSubscriber* writer : {static_cast<sims::ISimulationSubscriber*>(&solarArrays),
                                              static_cast<sims::ISimulationSubscriber*>(&antenna)}) {
    writer->onSimulationTimestep(stepAt(kMarch2031));
    writer->onSimulationEnd(AbsTime(kMarch2031));
  }
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"" + (dir / "no/sa.csv") + "\": No such file or directory",
                         "Cannot write the file \"" + (dir / "no/mga.csv") + "\": No such file or directory"}));
}

TEST(MassMemoryFiles, OneRowPerFileWithItsStatus) {
  qent_test::TempDir dir;
  const std::string path = dir / "ssmm.csv";
  qent_test::FakeExperimentEngine engine;
  // Times in the stores are relative to this date: a creation time of 1 is expected as D5001 and a
  // deletion time of 9 as D5009.
  engine.referenceDate = 5000.0;
  qent_test::FakePlanManager plm;
  plm.experiment = &engine;
  // Builds a file from the times that decide its status, where 0 stands for an event that has not
  // happened. Half the size counts as downlinked, and both sizes are written without their
  // fraction: 1234.9 gives 1234, and its half, 617.45, gives 617.
  const auto file = [](const char* name, double size, double closing, double start, double downlink, double deletion) {
    DataStoreFile_s f;
    f.name = name;
    f.size = size;
    f.downlinkedSize = size / 2;
    f.creationTime = 1.0;
    f.closingTime = closing;
    f.downlinkStartTime = start;
    f.downlinkTime = downlink;
    f.deletionTime = deletion;
    return f;
  };
  auto& abc = engine.addExperiment("ABC");
  abc.stores.push_back({"SSMM, main", {}, {}});
  // One file for each combination of times. "gone" has been both downlinked and deleted and is
  // expected as Downlinked, so a completed downlink takes precedence over deletion; "deleted" was
  // never downlinked and shows Deleted. The size of "big", 3e9, is beyond a signed 32-bit integer.
  abc.stores.back().files = {file("open", 1234.9, 0, 0, 0, 0),   file("closed", 10, 2, 0, 0, 0),
                             file("deleted", 10, 2, 0, 0, 9),    file("downlinking", 10, 2, 3, 0, 0),
                             file("downlinked", 10, 2, 3, 4, 0), file("gone", 10, 2, 3, 4, 9),
                             file("big", 3e9, 2, 0, 0, 0)};
  engine.addExperiment("EMPTY");  // no stores, no rows
  auto& xyz = engine.addExperiment("XYZ");
  // A file opened at the reference date itself: relative time 0.
  DataStoreFile_s atReference = file("at-reference", 1, 0, 0, 0, 0);
  atReference.creationTime = 0.0;
  xyz.stores.push_back({"S2", {}, {atReference}});
  xyz.stores.push_back({"S3", {}, {file("last", 1, 0.0000005, 0, 0, 0)}});
  {
    sims::SSMMFilesCSVSubscriber writer(path, &plm, "9 / 2", ",");
    EXPECT_FALSE(std::filesystem::exists(path));  // in place only once the run has ended
    // No step is sent first: the rows come from the stores of the plan manager alone.
    writer.onSimulationEnd(AbsTime(0.0));
  }
  const auto text = qent_test::splitLines(readText(path));
  EXPECT_EQ(text[0], "# SSMM Datastore Files");
  EXPECT_EQ(text[2], "# YRK/QENT version: 9 / 2");
  EXPECT_EQ(text[3], "# ");
  EXPECT_EQ(text[4],
            "# SSMM Experiment, Datastore name, Filename, File Status, File Size (Bytes), Downlinked Size (Bytes), "
            "Creation Date, Closing date, Downlink Start Date, Downlink Date, Delete Date");
  const auto rows = readCsvData(path);
  // Seven files of ABC and two of XYZ, in the order in which experiments, stores and files were
  // added.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (CsvRow{"ABC", "SSMM, main", "open", "Open", "1234", "617", "D5001", "", "", "", ""}));
  EXPECT_EQ(rows[1][3], "Closed");
  EXPECT_EQ(rows[1][7], "D5002");
  EXPECT_EQ(rows[2][3], "Deleted");
  EXPECT_EQ(rows[2][10], "D5009");
  EXPECT_EQ(rows[3][3], "Downlinking");
  EXPECT_EQ(rows[4][3], "Downlinked");
  EXPECT_EQ(rows[4][9], "D5004");
  EXPECT_EQ(rows[5][3], "Downlinked");
  EXPECT_EQ(rows[6][4], "3000000000");
  // A file exists only once created: its creation is dated also at the
  // reference date, where the other times of 0 mean "not yet".
  EXPECT_EQ(rows[7], (CsvRow{"XYZ", "S2", "at-reference", "Open", "1", "0", "D5000", "", "", "", ""}));
  // A closing time within 1e-6 of the reference date counts as not closed.
  EXPECT_EQ(rows[8], (CsvRow{"XYZ", "S3", "last", "Open", "1", "0", "D5001", "", "", "", ""}));
}

TEST(PowerFile, RowsFollowTheTimesWritten) {
  qent_test::TempDir dir;
  const std::string path = dir / "power.csv";
  {
    sims::PowerCsvWriter writer(path, "2031-01-01T00:00:00", "9 / 2", 2, 12, ",");
    writer.setStartTime(kMarch2031);
    writer.setStartTime(kMarch2031 - 50);  // only while none is set
    const double offsets[] = {0, 1, 2, 2, 3, 4.5, 6, 7};
    // A row is due once 2 s have passed since the last row, or since the start time. The offset 2
    // gives the first row, its repeat and 3 are too early, 4.5 gives the second, 6 is only 1.5 s
    // later, and 7 gives the third. Had the second setStartTime taken effect, offset 0 would
    // already be 50 s late and produce a row.
    for (double t : offsets) writer.writeCurrentState(kMarch2031 + t, 10 * t + 0.0004, -t);
    EXPECT_TRUE(writer.close());
  }
  const auto text = qent_test::splitLines(readText(path));
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(text[0], "# Solar arrays generated power");
  EXPECT_EQ(text[1], "# Generation date: 2031-01-01T00:00:00");
  EXPECT_EQ(text[2], "# HIX/QENT version: 9 / 2");
  EXPECT_EQ(text[3], "# Resolution (sec): 2");
  EXPECT_EQ(text[4], "# Date, Power from actual PTR (W), Power from loaded CK (W)");
  // Rows follow the times written, not a fixed grid; the half second stamps up.
  const auto rows = readCsvData(path);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (CsvRow{"2031-03-01T10:00:02", "20.001", "-2"}));
  EXPECT_EQ(rows[1], (CsvRow{"2031-03-01T10:00:05", "45.001", "-4.5"}));
  EXPECT_EQ(rows[2], (CsvRow{"2031-03-01T10:00:07", "70.001", "-7"}));
}

class PowerOutputs : public ::testing::Test {
protected:
  // Reads a configuration whose output step equals its simulation step. powerConfig is pasted in
  // as JSON text, so it has to be a complete object; each test uses it to set or leave out the
  // optional keys.
  AppConfiguration& session(const std::string& powerConfig, int timeStep = 10) {
    const std::string step = std::to_string(timeStep);
    return files.read(R"({"simulationConfiguration": {"timeStep": )" + step + R"(, "outputTimeStep": )" + step +
                      R"(}, "outputFiles": {"powerFilePath": "power.csv", "powerConfig": )" + powerConfig + "}}");
  }
  // Makes arrays whose power rises with time, 100 W plus 0.5 W per second, and records the flag of
  // each request so that a test can check it. The returned function refers to the fixture and must
  // not outlive it.
  SolarArrayModelFactory factory() {
    return [this](bool keepFixedRotation) {
      fixedRotation.push_back(keepFixedRotation);
      return std::make_unique<qent_test::FakeSolarArrays>(100.0, 0.5);
    };
  }
  qent_test::OutputSession files;
  std::vector<bool> fixedRotation;
};

TEST_F(PowerOutputs, PowerCsvComparesThePointingWithTheKernels) {
  // Accepted as a multiple of the 10 s step within 0.01 s; the resolution is its whole seconds.
  AppConfiguration& config = session(R"({"powerTimeStep": 30.005, "powerOptimized": false})");
  powerValues_t power;
  power.solarPanelsAvailablePower = 812.0;
  {
    sims::PowerCSVSubscriber writer(&config, factory(), "9 / 2", &files.handler);
    EXPECT_EQ(fixedRotation, std::vector<bool>{true});  // not optimised: the arrays stay at their fixed angle
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 100));
    for (int i = 0; i <= 10; ++i) {
      auto step = stepAt(kMarch2031 + 10.0 * i);
      // The step at 60 s goes without power values. It falls on a row, so that row must show -1
      // for the pointing while the kernel column is still filled.
      if (i != 6) step.powerValues = &power;
      writer.onSimulationTimestep(step);
    }
    writer.onSimulationEnd(AbsTime(kMarch2031 + 100));
    writer.onSimulationTimestep(stepAt(kMarch2031 + 110));  // after the end: nothing
  }
  const auto text = qent_test::splitLines(readText(files.path("power.csv")));
  EXPECT_EQ(text[3], "# Resolution (sec): 30");
  const auto rows = readCsvData(files.path("power.csv"));
  // Repeats the formula of the fake arrays and the rounding up to three decimals. As the power
  // depends on time, rows 30 s apart differ by 15 W, and a value taken from the wrong step would
  // be noticed.
  const auto ck = [](double t) { return g12(std::ceil((100.0 + 0.5 * (kMarch2031 + t)) * 1000) / 1000); };
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (CsvRow{"2031-03-01T10:00:30", "812", ck(30)}));
  EXPECT_EQ(rows[1], (CsvRow{"2031-03-01T10:01:00", "-1", ck(60)}));
  EXPECT_EQ(rows[2], (CsvRow{"2031-03-01T10:01:30", "812", ck(90)}));
}

TEST_F(PowerOutputs, PowerCsvWithoutPowerValuesWritesMinusOne) {
  // powerTimeStep is left out here, and the steps at 10 s and 20 s are each expected to give a
  // row.
  AppConfiguration& config = session(R"({"powerOptimized": true})");
  {
    sims::PowerCSVSubscriber writer(&config, factory(), "v", &files.handler);
    EXPECT_EQ(fixedRotation, std::vector<bool>{false});
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 20));
    for (int i = 0; i <= 2; ++i) writer.onSimulationTimestep(stepAt(kMarch2031 + 10.0 * i));
    writer.onSimulationEnd(AbsTime(kMarch2031 + 20));
  }
  const auto rows = readCsvData(files.path("power.csv"));
  ASSERT_EQ(rows.size(), 2u);  // the step at the start itself writes no row
  EXPECT_EQ(rows[0][1], "-1");
  EXPECT_EQ(rows[1][0], "2031-03-01T10:00:20");
}

TEST_F(PowerOutputs, AResolutionBeyondAnIntIsCapped) {
  // 1e20 is an exact multiple of the 10 s step, so it passes as a resolution, yet converting it to
  // an int directly would be undefined behaviour; the largest int is expected instead.
  AppConfiguration& config = session(R"({"powerTimeStep": 1e20})");
  {
    sims::PowerCSVSubscriber writer(&config, factory(), "v", &files.handler);
    writer.onSimulationEnd(AbsTime(kMarch2031));
  }
  EXPECT_EQ(qent_test::splitLines(readText(files.path("power.csv")))[3], "# Resolution (sec): 2147483647");
}

// The power file on a full device: one ERROR of the power writer's module
// with the system's reason, and the steps after it write nothing.
TEST_F(PowerOutputs, AFileTheDeviceCannotHoldIsReportedOnce) {
  AppConfiguration& config = session(R"({"powerTimeStep": 10})");
#if defined(_WIN32)
  // Windows has no full device: a previous file the writer may not replace.
  qent_test::writeReadOnly(files.path("power.csv"), "kept\n");
  const std::string reason = "Access denied.";
#else
  // Writing to power.csv follows the link to the full device, while the message is expected to
  // name the link's own path.
  std::filesystem::create_symlink("/dev/full", files.path("power.csv"));
  const std::string reason = "No space left on device";
#endif
  // Empties the log, so that the comparison below sees only what the power writer reports.
  qent_test::takeLog();
  {
    sims::PowerCSVSubscriber writer(&config, factory(), "v", &files.handler);
    writer.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 100));
    for (int i = 0; i <= 10; ++i) writer.onSimulationTimestep(stepAt(kMarch2031 + 10.0 * i));
    writer.onSimulationEnd(AbsTime(kMarch2031 + 100));
  }
  EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{"ERROR Cannot write the file \"" +
                                                           files.path("power.csv") + "\": " + reason});
  const auto records = ReportHandler::getErrorJson();
  // The failure goes to the log and adds nothing to the error records.
  EXPECT_TRUE(records.empty());
}

TEST_F(PowerOutputs, EnergyPerPointingBlock) {
  AppConfiguration& config = session(R"({"powerOptimized": false})");
  qent_test::takeLog();
  // The blocks are passed by handle in the steps and are declared before the subscriber, so they
  // are still there while it works on them.
  qent_test::FakeBlock first;
  qent_test::FakeBlock second;
  powerValues_t power;
  power.solarPanelsAvailablePower = 360.0;
  sims::PtrPowerSubscriber energy(
      &config,
      [&](bool fixed) {
        fixedRotation.push_back(fixed);
        return std::make_unique<qent_test::FakeSolarArrays>(720.0, 0.0);
      },
      &files.handler);
  EXPECT_EQ(fixedRotation, std::vector<bool>{true});
  energy.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 60));
  for (int i = 0; i <= 6; ++i) {
    auto step = stepAt(kMarch2031 + 10.0 * i);
    step.powerValues = i == 4 ? nullptr : &power;
    // The handle changes at 30 s, which closes the first block and has its energy reported at that
    // moment; the second block is reported by onSimulationEnd.
    step.attitudeData.block = qent_test::FakeBlockQueries::handle(i < 3 ? first : second);
    step.attitudeData.blockType =
        i < 3 ? sims::TimelineDefinitions::BLOCK_POINTING : sims::TimelineDefinitions::BLOCK_SLEW;
    energy.onSimulationTimestep(step);
  }
  energy.onSimulationEnd(AbsTime(kMarch2031 + 60));
  // Block one: 3 steps of 10 s at 360 W (PTR) and 720 W (CK); block two: the
  // steps of 30, 40 and 50 s, one without power values (PTR 2 x 360 W x 10 s,
  // CK 3 x 720 W x 10 s); the step of 60 s, the period's end, adds nothing.
  EXPECT_EQ(
      qent_test::takeLog(),
      (std::vector<std::string>{
          "INFO TOTAL ENERGY for POINTING block from 2031-03-01T10:00:00Z to 2031-03-01T10:00:30Z",
          "INFO Attitude from actual PTR: 3.000 Wh (3.000 Wh)", "INFO Attitude from loaded CK: 6.000 Wh (6.000 Wh)",
          "WARNING The provided pointing is generating less power than the loaded attitude from the CK ",
          "ERROR Could not obtain Solar Array power at 2031-03-01T10:00:40Z",
          "INFO TOTAL ENERGY for SLEW block from 2031-03-01T10:00:30Z to 2031-03-01T10:01:00Z",
          "INFO Attitude from actual PTR: 2.000 Wh (5.000 Wh)", "INFO Attitude from loaded CK: 6.000 Wh (12.000 Wh)",
          "WARNING The provided pointing is generating less power than the loaded attitude from the CK "}));
}

TEST_F(PowerOutputs, EnergyWarningOnlyBeyondOneWattSecond) {
  AppConfiguration& config = session(R"({"powerOptimized": true})", 8);
  powerValues_t power;
  power.solarPanelsAvailablePower = 100.0;
  // Steps of 8 s and powers in eighths of a watt are exact in binary, so the limit is hit without
  // rounding: 100.125 W gives 801 Ws against 800, which is not yet beyond it, and 100.25 W gives
  // 802.
  for (const double ck : {100.125, 100.25}) {  // exactly 1 Ws over one 8 s step, then 2 Ws
    qent_test::takeLog();
    sims::PtrPowerSubscriber energy(
        &config, [ck](bool) { return std::make_unique<qent_test::FakeSolarArrays>(ck, 0.0); }, &files.handler);
    energy.onSimulationStart(AbsTime(kMarch2031), AbsTime(kMarch2031 + 8));
    // The step names no block, which is why the report below speaks of an UNDEFINED block.
    auto step = stepAt(kMarch2031);
    step.powerValues = &power;
    energy.onSimulationTimestep(step);
    energy.onSimulationEnd(AbsTime(kMarch2031 + 8));
    const auto log = qent_test::takeLog();
    // Stops the test before log[0] is read from a log that is too short.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "INFO TOTAL ENERGY for UNDEFINED block from 2031-03-01T10:00:00Z to 2031-03-01T10:00:08Z");
    // The heading and the two attitude lines make three records; the warning is the fourth.
    EXPECT_EQ(log.size(), ck > 100.125 ? 4u : 3u) << ck;
  }
}

}  // namespace
