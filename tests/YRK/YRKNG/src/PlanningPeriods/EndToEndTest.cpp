// From the definition file to the files of a file set segmented by a
// planning period into sub-directories.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "tests/YRK/YRKNG/src/PlanningPeriods/GenerationFixture.h"

namespace {

using yrkng::PlanningPeriodDef;

// One day-long MTP, orbits between OCC_END events, and CP periods of two orbits each. TOP writes
// one file per MTP and, through its segmentation, one per CP and experiment: folderNrOfDigits 2
// without a leading slash gives the folder CP01, and the two parameters give CP_01_CAM.itl inside
// it.
const char* const kDefinitions =
    "<planningPeriodDef>\n"
    "  <planningPeriod name=\"MTP\"><time><startTime>01-Jan-2031_00:00:00</startTime>"
    "<duration>1_00:00:00</duration></time></planningPeriod>\n"
    "  <planningPeriod name=\"ORBIT\"><event id=\"OCC_END\"/></planningPeriod>\n"
    "  <planningPeriod name=\"CP\"><child name=\"ORBIT\"><frequency>2</frequency></child></planningPeriod>\n"
    "  <fileSet name=\"TOP\">\n"
    "    <timespan>MTP</timespan>\n"
    "    <template><fileName template=\"MTP_[P].itl\">"
    "<parameter position=\"P\" nrOfDigits=\"3\" usePlanningPeriod=\"MTP\"/></fileName></template>\n"
    "    <segmentation planningPeriod=\"CP\" inSubdirectory=\"true\" folderNrOfDigits=\"2\" hasLeadingSlash=\"false\">\n"
    "      <template><fileName template=\"CP_[C]_[X].itl\">"
    "<parameter position=\"C\" nrOfDigits=\"2\" usePlanningPeriod=\"CP\"/>"
    "<parameter position=\"X\" nrOfDigits=\"4\" useExpLongName=\"\"/></fileName></template>\n"
    "    </segmentation>\n"
    "  </fileSet>\n"
    "</planningPeriodDef>\n";

class EndToEndTest : public pp_test::GenerationFixture {};

TEST_F(EndToEndTest, PeriodsAndSegmentedFilesFromTheDefinitionFile) {
  // Orbits end every six hours, counted from 1.
  loadEvents("00:00:00 OCC_END (COUNT = 1)\n06:00:00 OCC_END (COUNT = 2)\n"
             "12:00:00 OCC_END (COUNT = 3)\n18:00:00 OCC_END (COUNT = 4)\n");
  const double r = EHEventRefDate;
  ASSERT_TRUE(load(kDefinitions));
  // Resolution has to come before generation: CP refers to ORBIT by name as its child, and ORBIT
  // refers to an event by name, so both links must be settled before periods can be worked out.
  ASSERT_TRUE(registry().resolve());
  ASSERT_EQ(takeConfigMessages(), std::vector<std::string>{});
  registry().generatePlanningPeriods(r, r + 86400.0);
  double start = 0;
  double end = 0;
  registry().getValidTimelineRange(start, end);
  EXPECT_EQ(start, r);
  EXPECT_NEAR(end - r, 86399.999, 1e-6);  // the day's MTP ends 1 ms early; so does the last orbit

  const PlanningPeriodDef* orbit = registry().getPlanningPeriodDef("ORBIT");
  EXPECT_EQ(orbit->getFirstPeriod(), 1);
  EXPECT_EQ(orbit->getLastPeriod(), 4);
  PlanningPeriodDef::Window window;
  // Orbit 2 opens at the 06:00 event, 21600 s, and closes 1 ms before the 12:00 one, 43200 s, so
  // it shares no instant with orbit 3.
  ASSERT_TRUE(orbit->getPeriodWindow(2, window));
  EXPECT_NEAR(window.first - r, 21600.0, 1e-6);
  EXPECT_NEAR(window.second - r, 43199.999, 1e-6);
  // CP p groups orbits 2(p - 1) to 2p - 1 of the range: {1}, {2, 3}, {4}.
  const PlanningPeriodDef* cp = registry().getPlanningPeriodDef("CP");
  // A frequency of 2 gives CP 1 the orbits 0 and 1, but there is no orbit 0, so one child remains.
  // CP 3 would take orbits 4 and 5 and likewise keeps only 4.
  EXPECT_EQ(cp->getChildPeriods(1), std::vector<int>{1});
  EXPECT_EQ(cp->getChildPeriods(2), (std::vector<int>{2, 3}));
  EXPECT_EQ(cp->getChildPeriods(3), std::vector<int>{4});
  // The window of a group runs from the start of its first child to the end of its last: orbit 2
  // opens at 21600 s and orbit 3 closes at 18:00 less 1 ms.
  ASSERT_TRUE(cp->getPeriodWindow(2, window));
  EXPECT_NEAR(window.first - r, 21600.0, 1e-6);
  EXPECT_NEAR(window.second - r, 64799.999, 1e-6);
  EXPECT_EQ(registry().getPlanningPeriodDef("MTP")->getLastPeriod(), 1);

  // Timeline times count from this date, so they line up with the periods: 1000 and 2000 s fall in
  // orbit 1 and CP 1, 30000 s in orbit 2 and CP 2, 70000 and 80000 s in orbit 4 and CP 3.
  IRTimelineRefDate = r;
  pp_test::TestTimeline& timeline = pp_test::testTimeline();
  timeline.add(1000, "CAM");
  timeline.add(2000, "SSMM");
  timeline.add(30000, "CAM");
  timeline.add(70000, "CAM");
  timeline.add(80000, "SSMM");
  yrkng::FileSet* top = registry().getFileSet("TOP");
  top->setBaseDirectory(out());
  ASSERT_TRUE(top->createFileSet(1, "", nullptr));
  EXPECT_EQ(takeMdbMessages(), std::vector<std::string>{});

  // Segments follow the description's order of experiments: CAM, then SSMM.
  const std::vector<std::string> segments = {"CP01/CP_01_CAM.itl", "CP01/CP_01_SSMM.itl", "CP02/CP_02_CAM.itl",
                                             "CP03/CP_03_CAM.itl", "CP03/CP_03_SSMM.itl"};
  // Segment files are reported first and the top file last, since it includes them.
  std::vector<std::string> generated = segments;
  generated.push_back("MTP_001.itl");
  EXPECT_EQ(qent_test::splitLines(top->getGeneratedFiles()), generated);
  const std::vector<std::string> contents = {"CAM 1000\n", "SSMM 2000\n", "CAM 30000\n", "CAM 70000\n", "SSMM 80000\n"};
  for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(outFile(segments[i]), contents[i]) << segments[i];
  // The top file holds no entry of its own, only the segment files.
  EXPECT_EQ(outFile("MTP_001.itl"),
            "include CP01/CP_01_CAM.itl CAM\ninclude CP01/CP_01_SSMM.itl SSMM\ninclude CP02/CP_02_CAM.itl CAM\n"
            "include CP03/CP_03_CAM.itl CAM\ninclude CP03/CP_03_SSMM.itl SSMM\n");
  // Five segment files and the top file make six writer calls, in the order of the generated list,
  // so index 2 is CP 2 for CAM and index 5 the top file.
  ASSERT_EQ(itl.calls.size(), 6u);
  EXPECT_EQ(itl.calls[2].fileName, "CP_02_CAM.itl");
  EXPECT_NEAR(itl.calls[2].startTime, 21600.0, 1e-6);  // relative to the timeline's reference date
  EXPECT_NEAR(itl.calls[2].endTime, 64799.999, 1e-6);
  EXPECT_EQ(itl.calls[5].nrOfEntries, 0);
  EXPECT_EQ(itl.calls[5].nrOfIncludes, 5);
  EXPECT_NEAR(itl.calls[5].endTime, 86399.999, 1e-6);
  // Start, the list of files, then the plain end.
  const auto& calls = pp_test::feedback().calls;
  ASSERT_EQ(pp_test::feedback().kinds(), (std::vector<int>{3, 5, 5}));
  EXPECT_EQ(calls[1].text, top->getGeneratedFiles());
  EXPECT_EQ(calls[2].text, "<null>");
}

}  // namespace
