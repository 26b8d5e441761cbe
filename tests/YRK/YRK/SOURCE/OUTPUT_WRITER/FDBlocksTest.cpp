// PTR files of file type 1: the pointing requests as the operations centre's
// flight-dynamics request blocks. Nothing reads that form back, so the blocks
// are compared with texts written from the format's rules.
#include "TimelineWriterFixture.h"

#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

class FDBlocksTest : public TimelineWriterFixture {
 protected:
  void TearDown() override {
    OWSetPTRFileType(0);
    OWSetPTRMTPNumber(0);
    OWResetPTRCreationDate();
    CRPTRStricktVOXAOutput = 0;
    CRPTRStricktVOXANoSlew = 0;
    IRVOXAFDStartDefined = IRVOXAFDEndDefined = 0;
    TimelineWriterFixture::TearDown();
    // The other tests of this program expect no configuration file read.
    CRConfigFileLoaded = 0;
    CRFileNameSet = 0;
    CRBaseDirectorySet = 0;
  }
  void useSettings(const std::string& settings) {
    write("fd.cfg", settings);
    ConfigReaderSetBaseDir(dir.path().string().c_str());
    ConfigReaderSetFileName("fd.cfg");
    ASSERT_LE(ConfigReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
  }
  void readRequests(const std::string& requests) {
    write("in.ptr", std::string("Ref_date: 01-Jan-2030_06:00:00\nStart_time: 00:00:00\nEnd_time: 2_00:00:00\n") +
                        requests);
    ASSERT_LE(readPointing("in.ptr"), YRK_SEVERITY_WARNING) << logger.text();
  }
  PTRRequest_t& request(int index) { return IRGetPointingRequest(index)->pointingDef->request; }
  // Writes a type-1 file; the lines from the first request on.
  std::vector<std::string> writeBlocks(const std::string& name, int expectedCommented = 0) {
    OWSetPTRFileType(1);
    OWSetPTRCreationDate(generationDate());
    writeWith(name, [&](FILE* file, const char* fileName) { EXPECT_EQ(OWWritePTRFile(file, fileName), expectedCommented); });
    return lines(name);
  }
  // Makes a request relative to a counted event, resolved at `resolved`.
  IREventEntry_t* relativeTo(int index, const char* label, int count, double delta, double resolved) {
    IRTimelineEntry_s* entry = IRGetPointingRequest(index);
    IRFreeTimeEntry(entry->timeEntry);
    entry->timeEntry = nullptr;
    entry->timeKind = IR_EVENT_ENTRY;
    entry->eventEntry = IRCreateCountedEventEntry(label, count, count, 1, 0, 0, delta, 0, 0);
    entry->eventEntry->hasExecutionTime = 1;
    entry->eventEntry->executionTime = resolved;
    return entry->eventEntry;
  }
  void rasterPoint(int index, int type, int number, double pitch, double yaw) {
    PTRRequest_t& r = request(index);
    r.mosaicType = type;
    r.mosaicPointNumber = number;
    r.pitch = pitch;
    r.yaw = yaw;
  }
};

// `count` lines from the first one holding `from`.
std::vector<std::string> between(const std::vector<std::string>& all, const std::string& from, size_t count) {
  std::vector<std::string> part = linesFrom(all, from);
  if (part.size() > count) part.resize(count);
  return part;
}

const char* const kTwoInertial =
    "00:10:00 SOC INERT(RA=10 DEC=20 DURATION=600)\n"
    "01:00:00 SOC INERT(RA=30 DEC=-5 DURATION=300)\n";

// Strict KIB output: keyword header and trailer, 'C' comments, a slew block
// between two requests, and a raster scan of three points as one MOSAIC block
// whose slew offsets come from the points' times (the START runs 60 s, the
// INTER point starts 120 s into the scan and runs 60 s, the END point starts
// at 240 s and runs 120 s: a scan of 360 s).
TEST_F(FDBlocksTest, ARasterScanIsOneMosaicBlockAfterItsSlew) {
  readRequests("00:10:00 SOC INERT(RA=10 DEC=20 DURATION=600)\n"
               "00:30:00 SOC NADIR(DURATION=60)\n"
               "00:32:00 SOC NADIR(DURATION=60)\n"
               "00:34:00 SOC NADIR(DURATION=120)\n");
  useSettings("Setting: USE_KIB_PTR_FORMAT ON\n");
  CRPTRStricktVOXAOutput = 1;
  rasterPoint(1, PH_MOSAIC_START, 1, 1, 2);
  rasterPoint(2, PH_MOSAIC_INTER, 2, 3, 4);
  rasterPoint(3, PH_MOSAIC_END, 3, -5, 6);
  const std::vector<std::string> all = writeBlocks("out.ptr");
  EXPECT_EQ(all[0], "C");
  EXPECT_EQ(linesFrom(all, "C Pointing Timeline Request Header"),
            (std::vector<std::string>{"C Pointing Timeline Request Header",
                                      "FILENAME = 'out.ptr'",
                                      "FILE_CREATION_DATE = 2030-01-01T00:00:00Z",
                                      "",
                                      "C Plan Time Window",
                                      "PLANBEGIN = 2030-01-01T06:00:00Z",
                                      "PLANEND = 2030-01-03T06:00:00Z",
                                      "",
                                      "C Reference Files",
                                      "",
                                      "C PTR List Start",
                                      "C (2 pointing requests)",
                                      "",
                                      "BEGIN",
                                      "TYPE = INERTIAL",
                                      "SCICASE = 00",
                                      "TBEGIN = 2030-01-01T06:10:00Z",
                                      "TEND = 2030-01-01T06:20:00Z",
                                      "TARGETDIR = 1.000000E+01 2.000000E+01",
                                      "BODYDIR = 0.000000E+00 9.000000E+01",
                                      "USED_ESTIMATOR = GYROLESS",
                                      "END",
                                      "",
                                      "BEGIN",
                                      "TYPE = SLEW",
                                      "TBEGIN = 2030-01-01T06:20:00Z",
                                      "TEND = 2030-01-01T06:30:00Z",
                                      "END",
                                      "",
                                      "BEGIN",
                                      "TYPE = MOSAIC",
                                      "SCICASE = 00",
                                      "TBEGIN = 2030-01-01T06:30:00Z",
                                      "TEND = 2030-01-01T06:36:00Z",
                                      "ROTY_1 = 1",
                                      "ROTX_1 = 2",
                                      "SLEW_1_START = 60",
                                      "SLEW_1_END = 120",
                                      "ROTY_2 = 3",
                                      "ROTX_2 = 4",
                                      "SLEW_2_START = 180",
                                      "SLEW_2_END = 240",
                                      "ROTY_3 = -5",
                                      "ROTX_3 = 6",
                                      "END",
                                      "",
                                      "C Pointing Timeline Request Trailer",
                                      "FILE_END"}));
  // Without slews the scan follows the request directly.
  CRPTRStricktVOXANoSlew = 1;
  EXPECT_TRUE(linesFrom(writeBlocks("noslew.ptr"), "TYPE = SLEW").empty());
}

// The check walks the scans before the file is written: a scan interrupted by
// another request, or never ended, is invalid; such a START point has no
// block form, and neither have its later points.
TEST_F(FDBlocksTest, InvalidRasterScansHaveNoBlockForm) {
  readRequests("00:30:00 SOC NADIR(DURATION=60)\n"
               "00:32:00 SOC NADIR(DURATION=60)\n"
               "00:40:00 SOC INERT(RA=10 DEC=20 DURATION=60)\n"
               "00:50:00 SOC NADIR(DURATION=60)\n"
               "00:52:00 SOC NADIR(DURATION=30)\n"
               "01:10:00 SOC NADIR(DURATION=60)\n");
  useSettings("Setting: USE_KIB_PTR_FORMAT ON\n");
  rasterPoint(0, PH_MOSAIC_START, 1, 0, 0);
  rasterPoint(1, PH_MOSAIC_INTER, 2, 0, 0);
  rasterPoint(3, PH_MOSAIC_START, 1, 0, 0);  // a valid scan: START and END
  rasterPoint(4, PH_MOSAIC_END, 2, 0, 0);
  rasterPoint(5, PH_MOSAIC_START, 1, 0, 0);  // never ended
  OWCheckRasterScans();
  const auto def = [](int i) { return IRGetPointingRequest(i)->pointingDef; };
  EXPECT_EQ(def(0)->scanDuration, -999.999);
  EXPECT_EQ(def(3)->scanDuration, 150);
  EXPECT_EQ(def(4)->slewStartOffset, 60);
  EXPECT_EQ(def(4)->slewEndOffset, 120);
  EXPECT_EQ(def(5)->scanDuration, -999.999);
  // The first scan's two points and the last scan are commented out.
  const std::vector<std::string> all = writeBlocks("out.ptr", 3);
  int mosaics = 0;
  for (const std::string& line : all) mosaics += line == "TYPE = MOSAIC" ? 1 : 0;
  EXPECT_EQ(mosaics, 1);
  // Outside the KIB format no scan is written.
  useSettings("");
  OWCheckRasterScans();
  EXPECT_EQ(def(3)->scanDuration, -999.999);
}

// Plain, non-strict output: a turned pointing axis compared with the turn
// worked out by hand (PITCH p about the second axis (1, 0, 0), YAW y about
// the third (0, 1, 0): (-sin p, sin y cos p, cos y cos p)). A request with a
// computed slew path has no block form: it stays as the commented engine
// line, which reads back as the request. Nor has a request along +Y without
// up vector (its block's second axis would be the zero vector).
TEST_F(FDBlocksTest, RequestsWithoutBlockFormStayAsCommentedEngineLines) {
  readRequests(std::string(kTwoInertial) + "02:00:00 SOC INERT(RA=40 DEC=1 DURATION=60)\n");
  request(0).pitch = 10;
  request(0).yaw = 5;
  request(1).slewPath = 3;
  PTRRequest_t& alongY = request(2);
  alongY.pointingAxis = PH_AXIS_USER;
  alongY.pointingAxisVector[1] = 1;
  const std::vector<std::string> all = writeBlocks("out.ptr", 2);
  const double p = 10 * M_PI / 180;
  const double y = 5 * M_PI / 180;
  char axis[96];
  std::snprintf(axis, sizeof axis, "AXIS = %g %g %g", -std::sin(p), std::sin(y) * std::cos(p), std::cos(y) * std::cos(p));
  EXPECT_EQ(std::string(axis), "AXIS = -0.173648 0.0858317 0.98106");
  const std::vector<std::string> block = linesFrom(all, "BEGIN");
  ASSERT_GE(block.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(block.begin(), block.begin() + 12),
            (std::vector<std::string>{"BEGIN", "TYPE = INERTIAL", "TBEG = 30-001T06:10:00Z", "TEND = 30-001T06:20:00Z",
                                      axis, "RA = 10", "DEC = 20", "END", "",
                                      "# *** Request could not be written in the",
                                      "# *** VOXA FD defined and accepted format", "#"}));
  EXPECT_EQ(linesFrom(all, "# PTR List Start")[1], "# (3 pointing requests)");
  int blocks = 0;
  for (const std::string& line : all) blocks += line == "BEGIN" ? 1 : 0;
  EXPECT_EQ(blocks, 1);
  // The commented request, uncommented, reads back as the request.
  std::string engine;
  for (size_t i = 12; i < block.size() && block[i].rfind("# ", 0) == 0; ++i) engine += block[i].substr(2) + "\n";
  EXPECT_EQ(engine.rfind("000_07:00:00", 0), 0u) << engine;
  write("back.ptr", "Ref_date: 01-Jan-2030_06:00:00\nStart_time: 00:00:00\nEnd_time: 2_00:00:00\n" + engine + "\n");
  ASSERT_LE(readPointing("back.ptr"), YRK_SEVERITY_WARNING) << logger.text() << engine;
  ASSERT_EQ(IRGetNrOfPointingRequests(), 1);
  const PTRRequest_t& back = request(0);
  EXPECT_EQ(back.slewPath, 3);
  EXPECT_EQ(back.inertialRa, 30);
  EXPECT_EQ(back.inertialDec, -5);
}

// XRB labels count across slew and request blocks; the slew carries the
// motion and estimator lines of the format.
TEST_F(FDBlocksTest, XRBBlockLabelsCountAcrossSlewsAndRequests) {
  readRequests(kTwoInertial);
  useSettings("Setting: USE_XRB_PTR_FORMAT ON\n");
  CRPTRStricktVOXAOutput = 1;
  OWSetPTRMTPNumber(5);
  const std::vector<std::string> all = writeBlocks("out_00002.ptr");
  std::vector<std::string> labels;
  for (const std::string& line : all)
    if (line.rfind("CS BLOCK_LABEL", 0) == 0) labels.push_back(line);
  EXPECT_EQ(labels, (std::vector<std::string>{"CS BLOCK_LABEL = ptr_mtp005_00002.req_0001",
                                              "CS BLOCK_LABEL = ptr_mtp005_00002.req_0002",
                                              "CS BLOCK_LABEL = ptr_mtp005_00002.req_0003"}));
  EXPECT_EQ(linesFrom(all, "VERSION = ")[0], "VERSION = 2");
  EXPECT_EQ(between(all, "TYPE = SLEW", 6),
            (std::vector<std::string>{"TYPE = SLEW", "FLAGCOMMS = FALSE", "TBEGIN = 2030-01-01T06:20:00Z", "TEND = 2030-01-01T07:00:00Z",
                                      "MOTION = 1", "USED_ESTIMATOR = GYROLESS"}));
  EXPECT_EQ(between(all, "CS ORBIT", 2),
            (std::vector<std::string>{"CS ORBIT = 0", "CS BLOCK_LABEL = ptr_mtp005_00002.req_0001"}));
}

// Outside strict output a label names a planning period only when there is
// one: without it (number 0) no "ptr_mtp000" label, nor an orbit 0, is made up.
TEST_F(FDBlocksTest, XRBLabelsNameOnlyARealPlanningPeriod) {
  readRequests(kTwoInertial);
  useSettings("Setting: USE_XRB_PTR_FORMAT ON\n");
  const auto labels = [this](int mtp) {
    OWSetPTRMTPNumber(mtp);
    std::vector<std::string> found;
    for (const std::string& line : writeBlocks("out_00002.ptr"))
      if (line.rfind("CS BLOCK_LABEL", 0) == 0 || line.rfind("CS ORBIT", 0) == 0) found.push_back(line);
    return found;
  };
  EXPECT_EQ(labels(0), std::vector<std::string>{});
  EXPECT_EQ(labels(12), (std::vector<std::string>{"CS BLOCK_LABEL = ptr_mtp012_00002.req_0001",
                                                  "CS BLOCK_LABEL = ptr_mtp012_00002.req_0002"}));
}

// A radio-science item is a block of its own after its request: OCI and OCE
// are occultation ingress and egress with the value rounded half away from
// zero; another label names the experiment.
TEST_F(FDBlocksTest, RadioScienceItemsAreBlocksOfTheirOwn) {
  readRequests("00:10:00 SOC INERT(RA=10 DEC=20 DURATION=600)\n");
  IRPointingDef_t* def = IRGetPointingRequest(0)->pointingDef;
  *IRAddRadioScienceBlock(def) = PTRRadioScience_t{30, 90, "oci", -2.5};
  *IRAddRadioScienceBlock(def) = PTRRadioScience_t{100, 160, "OCE", 2.5};
  *IRAddRadioScienceBlock(def) = PTRRadioScience_t{0, 600, "rng", 7};
  const std::vector<std::string> all = writeBlocks("out.ptr");
  EXPECT_EQ(linesFrom(all, "TYPE = RADIO_SCIENCE"),
            (std::vector<std::string>{"TYPE = RADIO_SCIENCE", "TBEG = 30-001T06:10:30Z", "TEND = 30-001T06:11:30Z",
                                      "CS EXPERIMENT = OCC", "CS T1 = -3", "CS T2 = NA", "CS OCCEDGE = INGRESS", "END", "",
                                      "BEGIN", "TYPE = RADIO_SCIENCE", "TBEG = 30-001T06:11:40Z",
                                      "TEND = 30-001T06:12:40Z", "CS EXPERIMENT = OCC", "CS T1 = NA", "CS T2 = 3",
                                      "CS OCCEDGE = EGRESS", "END", "", "BEGIN", "TYPE = RADIO_SCIENCE",
                                      "TBEG = 30-001T06:10:00Z", "TEND = 30-001T06:20:00Z", "CS EXPERIMENT = RNG",
                                      "END"}));
}

// The output window clips: a request that ends at the window start is left
// out, one that runs into the window starts at the window start, and one
// running past the window end ends there.
TEST_F(FDBlocksTest, TheOutputWindowClipsRequests) {
  readRequests("00:10:00 SOC INERT(RA=10 DEC=20 DURATION=600)\n"
               "00:25:00 SOC INERT(RA=11 DEC=21 DURATION=600)\n"
               "00:40:00 SOC INERT(RA=12 DEC=22 DURATION=600)\n");
  IRVOXAFDStartDefined = 1;
  IRVOXAFDStartTime = 20 * 60;
  IRVOXAFDEndDefined = 1;
  IRVOXAFDEndTime = 45 * 60;
  const std::vector<std::string> all = writeBlocks("out.ptr");
  EXPECT_EQ(linesFrom(all, "# PTR List Start")[1], "# (2 pointing requests)");
  EXPECT_TRUE(linesFrom(all, "RA = 10").empty());
  EXPECT_EQ(between(all, "TBEG", 2), (std::vector<std::string>{"TBEG = 30-001T06:25:00Z", "TEND = 30-001T06:35:00Z"}));
  EXPECT_EQ(between(linesFrom(all, "RA = 11"), "TBEG", 2),
            (std::vector<std::string>{"TBEG = 30-001T06:40:00Z", "TEND = 30-001T06:45:00Z"}));
  IRVOXAFDStartTime = 30 * 60;  // now the second request runs into the window
  EXPECT_EQ(between(writeBlocks("late.ptr"), "TBEG", 2),
            (std::vector<std::string>{"TBEG = 30-001T06:30:00Z", "TEND = 30-001T06:35:00Z"}));
}

// Event-relative requests are written through their events. Where one ends
// and the next starts within 0.5 s, the instant is written through the event
// that is to be resolved as written (RESOLVE ORIGINAL): the second request
// starts at the first one's event plus its delta and duration.
TEST_F(FDBlocksTest, SharedInstantsAreWrittenThroughTheOriginalEvent) {
  readRequests(kTwoInertial);
  IREventEntry_t* first = relativeTo(0, "aos", 1, 600, 600);  // runs 600 s: ends at 1200
  first->resolveMode = IR_RESOLVE_ORIGINAL;
  relativeTo(1, "LOS", 2, 10, 1200.4);
  std::vector<std::string> all = writeBlocks("near.ptr");
  EXPECT_EQ(between(all, "TBEG", 2), (std::vector<std::string>{"TBEG = AOS_0001 000.00:10:00", "TEND = AOS_0001 000.00:20:00"}));
  EXPECT_EQ(between(linesFrom(all, "RA = 10"), "TBEG", 2),
            (std::vector<std::string>{"TBEG = AOS_0001 000.00:20:00", "TEND = LOS_0002 000.00:05:10"}));
  IRGetPointingRequest(1)->eventEntry->executionTime = 1200.6;
  all = writeBlocks("apart.ptr");
  EXPECT_EQ(between(linesFrom(all, "RA = 10"), "TBEG", 1), (std::vector<std::string>{"TBEG = LOS_0002 000.00:00:10"}));
  // The first request ends through the second one's event when that one is
  // to be resolved as written.
  first->resolveMode = IR_RESOLVE_EXTERNAL;
  IRGetPointingRequest(1)->eventEntry->resolveMode = IR_RESOLVE_ORIGINAL;
  IRGetPointingRequest(1)->eventEntry->executionTime = 1200.4;
  all = writeBlocks("next.ptr");
  EXPECT_EQ(between(all, "TEND", 1), (std::vector<std::string>{"TEND = LOS_0002 000.00:00:10"}));
}

// In a summary of a type-1 file every block line is a comment, the
// radio-science lines included.
TEST_F(FDBlocksTest, ASummaryOfBlocksIsAllComments) {
  readRequests(kTwoInertial);
  *IRAddRadioScienceBlock(IRGetPointingRequest(0)->pointingDef) = PTRRadioScience_t{30, 90, "OCI", 1.4};
  OWSetPTRFileType(1);
  writeWith("summary.txt", [](FILE* file, const char*) {
    const double reference = IRGetPointingRefDate();
    EXPECT_EQ(OWWritePTRSummary(file, reference, reference + 86400), 1);
  });
  const std::vector<std::string> all = lines("summary.txt");
  ASSERT_FALSE(all.empty());
  for (const std::string& line : all) EXPECT_EQ(line.substr(0, 1), "C") << line;
  EXPECT_FALSE(linesFrom(all, "C CS T1 = 1").empty());
  EXPECT_FALSE(linesFrom(all, "C TBEG = 30-001T07:00:00Z").empty());
}

// An include entry has no place among the blocks: the header counts it as
// ignored and its engine line stays a comment.
TEST_F(FDBlocksTest, IncludeEntriesStayComments) {
  readRequests("00:10:00 SOC INERT(RA=10 DEC=20 DURATION=600)\n");
  IRTimelineEntry_s* include = IRAddPointingRequest(IR_TIME_ENTRY, IR_INCLUDE_ENTRY);
  ASSERT_NE(include, nullptr);
  include->timeEntry->time = 30 * 60;
  YRKSafeStrCopy(include->includeFile->fileName, sizeof include->includeFile->fileName, "other.ptr");
  ASSERT_EQ(IRGetNrOfPointingRequests(), 2);
  const std::vector<std::string> all = writeBlocks("out.ptr");
  EXPECT_EQ(between(all, "# PTR List Start", 6),
            (std::vector<std::string>{"# PTR List Start", "# (1 pointing requests)", "",
                                      "# Error: Pointing include files ignored", "# (1 include requests)", ""}));
  const std::vector<std::string> commented = linesFrom(all, "# 000_06:30:00");
  ASSERT_EQ(commented.size(), 1u) << read("out.ptr");
  EXPECT_EQ(commented[0], "# 000_06:30:00                  INCLUDE  \"other.ptr\"");
}

}  // namespace
