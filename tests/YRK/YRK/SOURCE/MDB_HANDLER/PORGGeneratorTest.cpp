#include "PlanningPeriodFixture.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"

namespace {

// CP 1 (1 January 2030) of two twelve-hour orbits; the camera acts in both.
class PORGGeneratorTest : public PlanningPeriodFixture {
 protected:
  void configure(const std::string& extra) {
    PlanningPeriodFixture::configure("Planning_periods: 2030-001T00:00:00Z 001.00:00:00 1\n"
                                     "File_template: ORB_ITL \"ORB_[XX]_[ccc]_[nnnnn].itl\"\n"
                                     "File_template: ORB_POR \"ORB_[XX]_[ccc]_[nnnnn].por\"\n" +
                                         extra,
                                     2);
    readCameraDay();
  }
  void generate(int firstNumber) {
    MHGeneratePORG(out().c_str(), 1, 1, 0, 0, firstNumber, 0, '-', '-', nullptr);
  }
};

std::vector<std::string> actionsOf(const std::vector<std::string>& timeline) {
  std::vector<std::string> found;
  for (const std::string& line : timeline) found.push_back(line.substr(line.find(' ') + 1));
  return found;
}

TEST_F(PORGGeneratorTest, OneFilePerOrbitNumberedOnFromTheFirstNumber) {
  configure("");
  generate(99999);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  // 99999 is followed by 1.
  ASSERT_TRUE(exists("ORB_CA_001_99999.por"));
  ASSERT_TRUE(exists("ORB_CA_002_00001.por"));
  ASSERT_LE(readTimeline("ORB_CA_001_99999.por"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(actionsOf(describeTimeline()),
            (std::vector<std::string>{"CAM * TAKE(EXPOSURE=2[sec] ENG FILTER GAIN=3 RAW)"}));
  ASSERT_LE(readTimeline("ORB_CA_002_00001.por"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(actionsOf(describeTimeline()), (std::vector<std::string>{"CAM * POINT(ANGLE=4 RAW)"}));
}

TEST_F(PORGGeneratorTest, AnActivityRunningAtTheOrbitEndKeepsWhatFollowsIt) {
  configure("Setting: ORBIT_KEEP_ACTIVITY ON\nGenerate_format: PORG CAM ITL\n");
  write("in.itl",
        "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
        "11:00:00 CAM * TAKE (EXPOSURE=2 [sec] POWER_PROFILE = 00:00:00 5 [Watts])\n"
        "12:30:00 CAM * POINT (ANGLE=4)\n"
        "13:00:00 CAM * POINT (ANGLE=5)\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  generate(1);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  ASSERT_LE(readTimeline("ORB_CA_001_00001.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(actionsOf(describeTimeline()),
            (std::vector<std::string>{"CAM * TAKE(EXPOSURE=2[sec] ENG FILTER GAIN) P=0.000:5.000",
                                      "CAM * POINT(ANGLE=4 RAW)"}));
  ASSERT_LE(readTimeline("ORB_CA_002_00002.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(actionsOf(describeTimeline()), (std::vector<std::string>{"CAM * POINT(ANGLE=5 RAW)"}));
  // The second orbit's file starts after the entries carried into the first.
  EXPECT_EQ(IRGetTimelineRefDate() + IRGetTimelineStartTime(), dateOf("01-Jan-2030_12:30:00"));
}

TEST_F(PORGGeneratorTest, MessagesNameOneCPOrTheRange) {
  configure("");
  MDBHandlerGeneratePORG(out().c_str(), 2, 3, 0, 0, 1, 0, '-', '-', nullptr, 0);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Could not determine orbits for CPs 2-3",
                                                      "   Info: Orbits should be defined in the EVF file",
                                                      "   Info: For CP with start date 02-Jan-2030_00:00:00 end date "
                                                      "04-Jan-2030_00:00:00"}));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
  logger.clear();
  MDBHandlerGeneratePORG(out().c_str(), 1, 1, 0, 0, 1, 0, '-', '-', "MM", 1);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: No timeline entries were found for CP 1",
                                                      "   Info: Filtering for specific experiment MM",
                                                      "   Info: For CP with start date 01-Jan-2030_00:00:00 end date "
                                                      "02-Jan-2030_00:00:00"}));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
}

}  // namespace
