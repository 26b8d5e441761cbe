#include <algorithm>
#include <cstdio>

#include <rapidxml_ns/rapidxml_ns.hpp>

#include "PlanningPeriodFixture.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRKNG/src/OutputWriters/WritersManager.h"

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

// The first orbit ends at 11:59:59.999. The image taken at 12:30 (10 s) is
// carried by the one before and carries the pointing after it, which ends
// sooner: the file ends when the image ends.
TEST_F(PORGGeneratorTest, AFileCarryingActivitiesEndsWithTheLatestOfThem) {
  configure("Setting: ORBIT_KEEP_ACTIVITY ON\nGenerate_format: PORG CAM ITL\n");
  write("in.itl",
        "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
        "11:00:00 CAM * TAKE (EXPOSURE=2 [sec] POWER_PROFILE = 00:00:00 5 [Watts])\n"
        "12:30:00 CAM * TAKE (EXPOSURE=3 [sec] POWER_PROFILE = 00:00:00 5 [Watts])\n"
        "12:30:05 CAM * POINT (ANGLE=4)\n");
  ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
  generate(1);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  ASSERT_LE(readTimeline("ORB_CA_001_00001.itl"), YRK_SEVERITY_WARNING) << logger.text();
  EXPECT_EQ(describeTimeline().size(), 3u);
  EXPECT_EQ(IRGetTimelineRefDate() + IRGetTimelineEndTime(), dateOf("01-Jan-2030_12:30:10"));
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

// Three experiments of the test's own description: the camera CAM lists the
// active state label of the observation event OBS among its output events,
// the mass memory MM (no actions) both of the event's POR labels in lower
// case, the radiometer RAD none.
const char* const kOutputEventsDescription =
    "Nr_of_experiments: 3\n"
    "Experiment: CAM \"Camera\"\n"
    "  Output_events: OBS_START\n"
    "  Nr_of_actions: 3\n"
    "  Action: TAKE \"Take one image\"\n"
    "    Action_type: SEQUENCE\n"
    "  Action: MODEL \"Modelled activity\"\n"
    "    Action_type: MODELLING\n"
    "  Action: HOLD \"Modelled blocking activity\"\n"
    "    Action_type: MODELLING_BLOCKING\n"
    "Experiment: MM \"Mass memory\"\n"
    "  Output_events: obse obss\n"
    "Experiment: RAD \"Radiometer\"\n"
    "  Nr_of_actions: 1\n"
    "  Action: SCAN \"One scan\"\n"
    "    Action_type: SEQUENCE\n";

// The day's timeline: the camera images in both orbits and runs modelling
// actions, the radiometer scans in the first orbit only.
const char* const kOutputEventsTimeline =
    "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
    "01:00:00 CAM * TAKE\n"
    "03:00:00 RAD * SCAN\n"
    "05:00:00 CAM * MODEL\n"
    "13:00:00 CAM * TAKE\n"
    "14:00:00 CAM * HOLD\n";

// The text of an element's child, trimmed; empty when there is none.
std::string childText(const rapidxml_ns::xml_node<char>* node, const char* name) {
  const rapidxml_ns::xml_node<char>* child = node != nullptr ? node->first_node(name) : nullptr;
  std::string text = child != nullptr ? child->value() : "";
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Every occurrence element of an XML timeline file as rapidxml_ns reads it:
// the file's name with the list's count, then "<element> <name> <time>".
std::vector<std::string> occurrencesOf(const std::string& name, std::string text) {
  rapidxml_ns::xml_document<char> document;
  try {
    document.parse<0>(&text[0]);
  } catch (const rapidxml_ns::parse_error& error) {
    return {name + ": " + error.what()};
  }
  const rapidxml_ns::xml_node<char>* root = document.first_node("planningData");
  const rapidxml_ns::xml_node<char>* requests = root != nullptr ? root->first_node("commandRequests") : nullptr;
  const rapidxml_ns::xml_node<char>* list = requests != nullptr ? requests->first_node("occurrenceList") : nullptr;
  const rapidxml_ns::xml_attribute<char>* count = list != nullptr ? list->first_attribute("count") : nullptr;
  if (count == nullptr) return {name + ": no occurrence list with a count"};
  std::vector<std::string> lines = {name + " count=" + count->value()};
  for (const rapidxml_ns::xml_node<char>* occurrence = list->first_node(); occurrence != nullptr;
       occurrence = occurrence->next_sibling()) {
    if (occurrence->type() != rapidxml_ns::node_element) continue;
    const rapidxml_ns::xml_attribute<char>* label = occurrence->first_attribute("name");
    lines.push_back(std::string("  ") + occurrence->name() + " " + (label != nullptr ? label->value() : "?") + " " +
                    childText(occurrence->first_node("executionTime"), "actionTime"));
  }
  return lines;
}

// CP 1 of two twelve-hour orbits over the description and timeline above,
// every experiment in XML, with the real XML timeline writer and the event
// OBS (state labels OBS_START and OBS_END, POR labels OBSS and OBSE) as the
// input event occurrences: an initial value, the start at 02:00 and the end at
// 12:00, the first instant of the second orbit. The event file's reference
// date is 01:00, an hour after the timeline's.
class PORGOutputEventsTest : public PlanningPeriodFixture {
 protected:
  void SetUp() override {
    PlanningPeriodFixture::SetUp();
    DescriptionReaderCleanup();
    write("porg.edf", kOutputEventsDescription);
    DescriptionReaderSetBaseDir(dir.path().string().c_str());
    DescriptionReaderSetFileName("porg.edf");
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << logger.text();
    std::snprintf(definition.label, sizeof definition.label, "OBS");
    std::snprintf(definition.stateLabel1, sizeof definition.stateLabel1, "OBS_START");
    std::snprintf(definition.stateLabel2, sizeof definition.stateLabel2, "OBS_END");
    std::snprintf(definition.activePORLabel, sizeof definition.activePORLabel, "OBSS");
    std::snprintf(definition.inactivePORLabel, sizeof definition.inactivePORLabel, "OBSE");
    item.eventDef = &definition;
    const struct {
      int isTimed;
      double time;
      int state;
    } occurrenceTable[kNrOfOccurrences] = {{0, 0, 1}, {1, 3600, 1}, {1, 39600, 0}};
    for (int i = 0; i < kNrOfOccurrences; ++i) {
      occurrences[i].stateItem = &item;
      occurrences[i].isTimed = occurrenceTable[i].isTimed;
      occurrences[i].time = occurrenceTable[i].time;
      occurrences[i].state = occurrenceTable[i].state;
      occurrenceList[i] = &occurrences[i];
    }
    yrkng::WritersManager::registerXMLTimeline();
  }
  void TearDown() override {
    yrkng::WritersManager::deregisterXMLTimeline();
    EHInputEventList = nullptr;
    EHNrOfInputEvents = 0;
    EHEventRefDate = 0;
    PlanningPeriodFixture::TearDown();
  }
  // The configuration, the timeline `itl` and then the event occurrences;
  // the mass memory's files in `memoryFormat`.
  void load(const std::string& extra, const char* itl, const std::string& memoryFormat = "XML") {
    configure("Planning_periods: 2030-001T00:00:00Z 001.00:00:00 1\n"
              "Sequence_name_def: MM AMM\nSequence_name_def: RAD ARA\n"
              "File_template: ORB_XML \"ORB_[XX]_[ccc]_[nnnnn].xml\"\n"
              "File_template: ORB_POR \"ORB_[XX]_[ccc]_[nnnnn].por\"\n"
              "File_template: ORB_ITL \"ORB_[XX]_[ccc]_[nnnnn].itl\"\n"
              "Generate_format: PORG CAM XML\nGenerate_format: PORG MM " +
                  memoryFormat + "\nGenerate_format: PORG RAD XML\n" + extra,
              2);
    write("in.itl", itl);
    ASSERT_LE(readTimeline("in.itl"), YRK_SEVERITY_WARNING) << logger.text();
    EHInputEventList = occurrenceList;
    EHNrOfInputEvents = kNrOfOccurrences;
    EHEventRefDate = dateOf("01-Jan-2030_01:00:00");
  }
  // Leaves the test directory empty for the next run of a table.
  void emptyFolder() {
    for (const std::string& name : qent_test::folderNames(out())) std::filesystem::remove(dir / name);
  }
  // The occurrences of the XML files of the test directory, file by file in
  // the order of their names.
  std::vector<std::string> xmlFiles() const {
    std::vector<std::string> lines;
    for (const std::string& name : qent_test::folderNames(out()))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
        for (const std::string& line : occurrencesOf(name, read(name))) lines.push_back(line);
    return lines;
  }

  static const int kNrOfOccurrences = 3;
  EHEventDef_t definition{};
  EHStateItem_t item{};
  EHEventItem_t occurrences[kNrOfOccurrences]{};
  EHEventItem_t* occurrenceList[kNrOfOccurrences];
};

// What each experiment's files hold, worked out by hand. The camera lists
// OBS_START: the start at 02:00 (the event file's 01:00 plus 3600 s) joins its
// first orbit, the end does not (an inactive occurrence is known by its
// inactive labels only). The mass memory lists both POR labels: it gets the
// start in the first orbit and the end, at the second orbit's first instant,
// in the second, though it has nothing else in either. The initial value has
// no time and goes nowhere; the modelling actions are left out; the
// radiometer has nothing in the second orbit, so no file.
const char* const kCameraFirstOrbit[] = {"count=2", "  sequence TAKE 2030-001T01:00:00Z",
                                         "  event OBSS 2030-001T02:00:00Z"};
const char* const kCameraSecondOrbit[] = {"count=1", "  sequence TAKE 2030-001T13:00:00Z"};
const char* const kMemoryFirstOrbit[] = {"count=1", "  event OBSS 2030-001T02:00:00Z"};
const char* const kMemorySecondOrbit[] = {"count=1", "  event OBSE 2030-001T12:00:00Z"};
const char* const kRadiometerFirstOrbit[] = {"count=1", "  sequence SCAN 2030-001T03:00:00Z"};
// The whole range in one file per experiment (the entries before the events).
const char* const kCameraPeriod[] = {"count=3", "  sequence TAKE 2030-001T01:00:00Z",
                                     "  sequence TAKE 2030-001T13:00:00Z", "  event OBSS 2030-001T02:00:00Z"};
const char* const kMemoryPeriod[] = {"count=2", "  event OBSS 2030-001T02:00:00Z",
                                     "  event OBSE 2030-001T12:00:00Z"};

struct ExpectedFile {
  const char* name;
  std::vector<std::string> lines;
};

template <size_t N>
ExpectedFile file(const char* name, const char* const (&lines)[N]) {
  return {name, std::vector<std::string>(lines, lines + N)};
}

// The files of a run as `xmlFiles` lists them.
std::vector<std::string> listing(std::vector<ExpectedFile> files) {
  std::sort(files.begin(), files.end(),
            [](const ExpectedFile& a, const ExpectedFile& b) { return std::string(a.name) < b.name; });
  std::vector<std::string> lines;
  for (const ExpectedFile& f : files) {
    const std::string head = f.lines.front();
    lines.push_back(std::string(f.name) + " " + head);
    lines.insert(lines.end(), f.lines.begin() + 1, f.lines.end());
  }
  return lines;
}

// The files of a plain run: experiment by experiment, orbit by orbit.
std::vector<ExpectedFile> experimentMajorFiles() {
  return {file("ORB_CA_001_00001.xml", kCameraFirstOrbit), file("ORB_CA_002_00002.xml", kCameraSecondOrbit),
          file("ORB_MM_001_00003.xml", kMemoryFirstOrbit), file("ORB_MM_002_00004.xml", kMemorySecondOrbit),
          file("ORB_RA_001_00005.xml", kRadiometerFirstOrbit)};
}

TEST_F(PORGOutputEventsTest, EveryExperimentListingAnOutputEventGetsItsOccurrences) {
  load("", kOutputEventsTimeline);
  MHGeneratePORG(out().c_str(), 1, 1, 0, 0, 1, 0, '-', '-', nullptr);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
  EXPECT_EQ(xmlFiles(), listing(experimentMajorFiles()));
}

// Output events are written into XML files only: a mass memory of POR or ITL
// files, with nothing but output events in either orbit, gets no file, but
// each of its two files is named all the same and takes its running number.
TEST_F(PORGOutputEventsTest, OutputEventsAloneMakeNoPOROrITLFile) {
  for (const std::string format : {"POR", "ITL"}) {
    SCOPED_TRACE(format);
    emptyFolder();
    load("", kOutputEventsTimeline, format);
    MHGeneratePORG(out().c_str(), 1, 1, 0, 0, 1, 0, '-', '-', nullptr);
    EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
    EXPECT_EQ(qent_test::folderNames(out()),
              (std::vector<std::string>{"ORB_CA_001_00001.xml", "ORB_CA_002_00002.xml", "ORB_RA_001_00005.xml",
                                        "in.itl", "yrk.cfg"}));
    EXPECT_EQ(xmlFiles(), listing({file("ORB_CA_001_00001.xml", kCameraFirstOrbit),
                                   file("ORB_CA_002_00002.xml", kCameraSecondOrbit),
                                   file("ORB_RA_001_00005.xml", kRadiometerFirstOrbit)}));
  }
}

// The order of the files, and so their running numbers, and the per-period
// mode, which takes effect in a POR-lite run only (`porl` or [m] -1) and then
// wins over SEQ_NR_INC_PER_EXP. A POR-lite run names its files by ORB_XML2.
TEST_F(PORGOutputEventsTest, FileOrderAndThePerPeriodMode) {
  const std::vector<ExpectedFile> orbitMajor = {
      file("ORB_CA_001_00001.xml", kCameraFirstOrbit), file("ORB_MM_001_00002.xml", kMemoryFirstOrbit),
      file("ORB_RA_001_00003.xml", kRadiometerFirstOrbit), file("ORB_CA_002_00004.xml", kCameraSecondOrbit),
      file("ORB_MM_002_00005.xml", kMemorySecondOrbit)};
  const std::vector<ExpectedFile> perPeriod = {file("PRL_CA_001_002_00001.xml", kCameraPeriod),
                                               file("PRL_MM_001_002_00002.xml", kMemoryPeriod),
                                               file("PRL_RA_001_002_00003.xml", kRadiometerFirstOrbit)};
  // Without the per-period setting a POR-lite run still goes orbit by orbit.
  const std::vector<ExpectedFile> porLiteOrbitMajor = {
      file("PRL_CA_001_002_00001.xml", kCameraFirstOrbit), file("PRL_MM_001_002_00002.xml", kMemoryFirstOrbit),
      file("PRL_RA_001_002_00003.xml", kRadiometerFirstOrbit), file("PRL_CA_001_002_00004.xml", kCameraSecondOrbit),
      file("PRL_MM_001_002_00005.xml", kMemorySecondOrbit)};
  const std::string perPeriodOn = "Setting: POR_LITE_PER_PERIOD ON\n";
  const std::string orbitMajorOn = "Setting: SEQ_NR_INC_PER_EXP ON\n";
  const struct {
    std::string settings;
    int mm;
    int porl;
    std::vector<ExpectedFile> files;
  } cases[] = {
      {orbitMajorOn, 0, 0, orbitMajor},
      {perPeriodOn, 0, 0, experimentMajorFiles()},
      {perPeriodOn, 0, 1, perPeriod},
      {perPeriodOn + orbitMajorOn, -1, 0, perPeriod},
      {orbitMajorOn, 0, 1, porLiteOrbitMajor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings + "mm " + std::to_string(c.mm) + " porl " + std::to_string(c.porl));
    emptyFolder();
    load(c.settings + "File_template: ORB_XML2 \"PRL_[XX]_[aaa]_[bbb]_[nnnnn].xml\"\n", kOutputEventsTimeline);
    MHGeneratePORG(out().c_str(), 1, 1, c.mm, c.porl, 1, 0, '-', '-', nullptr);
    EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << logger.text();
    EXPECT_EQ(xmlFiles(), listing(c.files));
  }
}

// Modelling actions are left out before the experiments' lists are made: an
// experiment whose only entries in the range are modelling ones has no list,
// and a range with nothing else has no entries at all.
TEST_F(PORGOutputEventsTest, ModellingActionsMakeNoList) {
  load("", "Version: 1\nRef_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
           "05:00:00 CAM * MODEL\n14:00:00 CAM * HOLD\n");
  EHNrOfInputEvents = 0;
  MHGeneratePORG(out().c_str(), 1, 1, 0, 0, 1, 0, '-', '-', nullptr);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: No timeline entries were found for CP 1",
                                                      "   Info: For CP with start date 01-Jan-2030_00:00:00 end date "
                                                      "02-Jan-2030_00:00:00"}));
  EXPECT_EQ(xmlFiles(), std::vector<std::string>{});
}

}  // namespace
