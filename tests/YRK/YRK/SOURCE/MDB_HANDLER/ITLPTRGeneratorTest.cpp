#include "PlanningPeriodFixture.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"

namespace {

// A planning period of one day (MTP 1 on 1 January 2030) made of two orbits
// of twelve hours, the camera's timeline and a pointing file around it.
class ITLPTRGeneratorTest : public PlanningPeriodFixture {
 protected:
  void SetUp() override {
    PlanningPeriodFixture::SetUp();
    configure("Planning_periods: 2030-001T00:00:00Z 001.00:00:00 1\n"
              "File_template: MTP_EXP_ITL \"ITL_[XX]_[yyy].itl\"\n"
              "File_template: MTP_PL_ITL \"ITL_PL_[yyy].itl\"\n"
              "File_template: MTP_PL_PTR \"PTR_PL_[yyy].ptr\"\n",
              3);
    write("in.itl",
          "Version: 1\nRef_date: 01-Jan-2030\nStart_time: -1_00:00:00\nEnd_time: 2_00:00:00\n"
          "Init_mode: CAM STANDBY\n"
          "-23:00:00 CAM * TAKE (EXPOSURE=5 [sec])\n"
          "00:00:00 CAM SCIENCE TAKE (EXPOSURE=2 [sec] GAIN=3 [RAW])\n"
          "05:00:00 cam STANDBY\n"
          "23:59:59 CAM * POINT (ANGLE=4)\n"
          "1_00:00:00 CAM * POINT (ANGLE=5)\n");
    write("in.ptr",
          "Ref_date: 01-Jan-2030\nStart_time: -1_00:00:00\nEnd_time: 2_00:00:00\n"
          "-01:00:00 SOC INERT(OBJECT=MARS)\n"
          "10:00:00 SOC NADIR\n"
          "1_05:00:00 SOC INERT(OBJECT=JUPITER)\n");
  }
  int readBoth() {
    InputReaderCleanup();
    InputReaderSetInputType(1, 0, 1);
    InputReaderSetTimelineName("in.itl");
    InputReaderSetPointingName("in.ptr");
    InputReaderSetBaseDir(dir.path().string().c_str());
    logger.clear();
    return InputReaderInitialise();
  }
};

TEST_F(ITLPTRGeneratorTest, FilesOfThePeriodReadBackAsItsTimeline) {
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  IRTimelineEntry_s** entries = IRGetTimelineEntries();
  const int nrOfEntries = IRGetNrOfTimelineEntries();
  IRTimelineEntry_s** requests = IRGetPointingRequests();
  const int nrOfRequests = IRGetNrOfPointingRequests();
  const double start = IRGetTimelineStartTime();
  MHGenerateITLPTR(out().c_str(), 1, nullptr);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  // The reader's lists are back as they were.
  EXPECT_EQ(IRGetTimelineEntries(), entries);
  EXPECT_EQ(IRGetNrOfTimelineEntries(), nrOfEntries);
  EXPECT_EQ(IRGetPointingRequests(), requests);
  EXPECT_EQ(IRGetNrOfPointingRequests(), nrOfRequests);
  EXPECT_EQ(IRGetTimelineStartTime(), start);
  EXPECT_EQ(IRGetNrOfInitModes(), 1);

  // Entries of the period, both window ends included, the labels that differ
  // in case in one file.
  ASSERT_LE(readTimeline("ITL_PL_001.itl"), YRK_SEVERITY_WARNING) << logger.text();
  const double day = dateOf("01-Jan-2030_00:00:00");
  const auto at = [day](double seconds, const char* entry) {
    char text[160];
    std::snprintf(text, sizeof text, "%.3f %s", day + seconds, entry);
    return std::string(text);
  };
  EXPECT_EQ(describeTimeline(), (std::vector<std::string>{
                                    at(0, "CAM SCIENCE TAKE(EXPOSURE=2[sec] ENG FILTER GAIN=3 RAW)"),
                                    at(18000, "cam STANDBY"),
                                    at(86399, "CAM * POINT(ANGLE=4 RAW)"),
                                }));
  EXPECT_TRUE(exists("ITL_CA_001.itl"));
  EXPECT_NE(read("ITL_CA_001.itl").find("# Orbit number:     0002"), std::string::npos);

  // The request in force at the start is carried to it; the one running at
  // the end is closed there.
  InputReaderCleanup();
  InputReaderSetInputType(0, 0, 1);
  InputReaderSetPointingName("PTR_PL_001.ptr");
  ASSERT_LE(InputReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text() << read("PTR_PL_001.ptr");
  ASSERT_EQ(IRGetNrOfPointingRequests(), 2) << read("PTR_PL_001.ptr");
  const double reference = IRGetPointingRefDate();
  EXPECT_EQ(reference + IRGetPointingRequest(0)->timeEntry->time, day);
  EXPECT_EQ(IRGetPointingRequest(0)->pointingDef->request.mode, PTR_MODE_INERT);
  const IRPointingDef_t* nadir = IRGetPointingRequest(1)->pointingDef;
  EXPECT_EQ(reference + IRGetPointingRequest(1)->timeEntry->time, day + 36000);
  EXPECT_EQ(nadir->request.mode, PTR_MODE_NADIR);
  // Closed at the end of the period by the copy marked as its end.
  EXPECT_EQ(nadir->durationGiven, 1);
  EXPECT_NEAR(nadir->request.endTime, day + 86400, 0.001);
}

TEST_F(ITLPTRGeneratorTest, AnExperimentFilterWritesOnlyItsFiles) {
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  MHGenerateITLPTR(out().c_str(), 1, "cam");
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  EXPECT_TRUE(exists("ITL_CA_001.itl"));
  EXPECT_FALSE(exists("ITL_PL_001.itl"));
  EXPECT_FALSE(exists("PTR_PL_001.ptr"));
}

TEST_F(ITLPTRGeneratorTest, RunsThatCannotBeDone) {
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  struct Case {
    int mtp;
    const char* filter;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {3, nullptr,
       {"MDBHandler: Error: Could not determine orbits for MTP 3", "   Info: Orbits should be defined in the EVF file",
        "   Info: For MTP with start date 03-Jan-2030_00:00:00 end date 04-Jan-2030_00:00:00"}},
      {1, "MM",
       {"MDBHandler: Error: No timeline entries were found for MTP 1",
        "   Info: Filtering for specific experiment MM",
        "   Info: For MTP with start date 01-Jan-2030_00:00:00 end date 02-Jan-2030_00:00:00"}},
  };
  for (const Case& c : cases) {
    logger.clear();
    MHGenerateITLPTR(out().c_str(), c.mtp, c.filter);
    EXPECT_EQ(logger.lines(), c.lines) << c.mtp;
  }
  // Without the PTR template the experiment files are written all the same.
  CRFileTemplate[3].defined = 0;
  logger.clear();
  MHGenerateITLPTR(out().c_str(), 1, nullptr);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: File template MTP_PL_PTR not defined in CFG file"}));
  EXPECT_TRUE(exists("ITL_PL_001.itl"));
  EXPECT_EQ(IRGetNrOfPointingRequests(), 3);
}

TEST_F(ITLPTRGeneratorTest, AFileCutByAFullDiskIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  std::snprintf(CRFileTemplate[0].text, sizeof CRFileTemplate[0].text, "full");
  logger.clear();
  MHGenerateITLPTR("/dev", 1, "CAM");
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "YRKOutputFile: Error: Cannot write the file \"/dev/full\": No space left on device",
                "MDBHandler: Error: Could not write output file /dev/full: No space left on device"}));
}

TEST_F(ITLPTRGeneratorTest, OrbitHeadersListThePointingOfTheirOrbit) {
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  CRSetting[MTP_ITL_PTR_SUMMARY].value.boolValue = 1;
  MHGenerateITLPTR(out().c_str(), 1, "CAM");
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  const std::vector<std::string> header = linesFrom(lines("ITL_CA_001.itl"), "# Orbit number:     0001");
  ASSERT_GE(header.size(), 10u) << read("ITL_CA_001.itl");
  EXPECT_EQ(std::vector<std::string>(header.begin() + 5, header.begin() + 8),
            (std::vector<std::string>{"# 000_10:00:00                  ZSOC     NADIR_START", "",
                                      "000_00:00:00                  CAM      SCIENCE  TAKE ( \\        # Take one image"}))
      << read("ITL_CA_001.itl");
  ASSERT_LE(readTimeline("ITL_CA_001.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 3);
}

// A POR orbit header lists its orbit's pointing in the operations-centre form
// (a request without block form as a comment); the summaries of both
// writers leave the PTR writer's file type as the caller set it.
TEST_F(ITLPTRGeneratorTest, PORAndITLSummariesKeepThePTRFileType) {
  ASSERT_LE(readBoth(), YRK_SEVERITY_WARNING) << logger.text();
  OWSetPOROrbitHeader(1);
  OWSetPORPTRSummary(1);
  FILE* file = std::fopen((dir / "out.por").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  OWWritePORFile(file, "out.por");
  std::fclose(file);
  OWSetPOROrbitHeader(0);
  OWSetPORPTRSummary(0);
  const std::vector<std::string> header = linesFrom(lines("out.por"), "C Orbit number:     0001");
  ASSERT_GE(header.size(), 7u) << read("out.por");
  // The NADIR request, opened without its END in the orbit, has no block form.
  EXPECT_EQ(header[5], "C 000_10:00:00                  ZSOC     NADIR_START") << read("out.por");
  // A PTR file written afterwards is still in the engine's form.
  CRSetting[MTP_ITL_PTR_SUMMARY].value.boolValue = 1;
  MHGenerateITLPTR(out().c_str(), 1, nullptr);
  const std::string ptr = read("PTR_PL_001.ptr");
  EXPECT_EQ(ptr.find("*** Request could not be written"), std::string::npos) << ptr;
  EXPECT_NE(ptr.find("\n001_00:00:00                  ZSOC     NADIR_END\n"), std::string::npos) << ptr;
}

}  // namespace
