// Observation definitions: event labels, checks of computed parameters and
// profiles, and the minimum duration calculated from the content.
#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"
#include "tests/YRK/support/InputRecords.h"

namespace {

using yrkng::ObservationDefinition;

// Builds a computed parameter for the checks. An empty operand stands for a number, whose value
// stays 0 from the zero initialisation; other text is taken as a parameter name. With chained set,
// target is no parameter to look up, and resultOperator stays 0.
DRComputedParam_t computed(const char* target, bool chained, int op, const char* first, const char* second) {
  DRComputedParam_t parameter{};
  std::snprintf(parameter.result, sizeof parameter.result, "%s", target);
  parameter.resultIsOperator = chained ? 1 : 0;
  parameter.operatorCode = op;
  std::snprintf(parameter.operand1, sizeof parameter.operand1, "%s", first);
  std::snprintf(parameter.operand2, sizeof parameter.operand2, "%s", second);
  parameter.operand1IsReal = first[0] == '\0' ? 1 : 0;
  parameter.operand2IsReal = second[0] == '\0' ? 1 : 0;
  return parameter;
}

class ObservationDefinitionTest : public CommandGenerationFixture {};

TEST_F(ObservationDefinitionTest, EventLabelsAreCutToTheEventLabelLimit) {
  // The mnemonic of an experiment without sequence naming is "XX": the event
  // name is "XX_" and the label, and the affixes add three characters.
  const struct {
    size_t labelLength;
    bool whole;
  } cases[] = {{33, true}, {34, false}};
  // With 33 characters the label comes to 3 + 33 + 3 = 39, which still fits; 34 would make 40, so
  // one character is cut. Both cases therefore expect the same three strings, and only the result
  // and the message tell them apart.
  for (const auto& c : cases) {
    IRResetErrorBuffer();
    extension()->setAllowEventDefGeneration(true);
    std::unique_ptr<ObservationDefinition> definition(define(std::string(c.labelLength, 'L'), {}));
    EXPECT_EQ(definition->finaliseObservation(), c.whole);
    EXPECT_EQ(definition->getEventName(), "XX_" + std::string(33, 'L'));
    EXPECT_EQ(definition->getEventStartLabel(), "XX_" + std::string(33, 'L') + "_SO");
    EXPECT_EQ(definition->getEventEndLabel(), "XX_" + std::string(33, 'L') + "_EO");
    EXPECT_EQ(readerSaid("exceeds event label limit, event name truncated"), !c.whole) << joined(readerMessages());
  }
  // Without event definitions no label is made, and the checks still run.
  extension()->setAllowEventDefGeneration(false);
  std::unique_ptr<ObservationDefinition> plain(define(std::string(40, 'L'), {}));
  // Both operands are numbers, so the missing target is the only thing to report.
  plain->addComputedParameter(computed("MISSING", false, yrkng::CG_OP_ADD, "", ""));
  // The 40 characters no longer matter, and an unknown computed parameter is reported without
  // making the call fail.
  EXPECT_TRUE(plain->finaliseObservation());
  EXPECT_EQ(plain->getEventStartLabel(), "");
  EXPECT_TRUE(readerSaid("Computed parameter MISSING does not exist in observation"));
}

// Each definition breaks one rule: the first starts with an operator, the second uses the unknown
// W, and the third has the unknown target Q. Profile values are checked the same way: Y exists and
// passes, while RATE stands in two pairs but gives one message per profile.
TEST_F(ObservationDefinitionTest, ComputedParametersAndProfilesMustNameParameters) {
  std::unique_ptr<ObservationDefinition> definition(define("SCAN", {}, {{"X", "1"}, {"Y", "3"}, {"Z", "0"}}));
  definition->addComputedParameter(computed("Z", true, yrkng::CG_OP_ADD, "X", ""));
  definition->addComputedParameter(computed("Z", false, yrkng::CG_OP_DIV, "X", "W"));
  definition->addComputedParameter(computed("Q", false, yrkng::CG_OP_MUL, "", "Y"));
  yrkng::ProfileDefinition power;
  power.pairs = {{0, "Y", false, false, 1}, {10, "RATE", false, false, 1}, {20, "RATE", false, true, 1}};
  definition->addPowerProfileDefinition(power);
  definition->addDataVolumeProfileDefinition(power);
  EXPECT_TRUE(definition->finaliseObservation());
  EXPECT_EQ(readerMessages(),
            (std::vector<std::string>{"Observation SCAN: First item of the first computed parameter may not be an operator",
                                      "Parameter W (used in computed parameter) does not exist in observation SCAN",
                                      "Computed parameter Q does not exist in observation SCAN",
                                      "Power Profile parameter RATE does not exist in observation SCAN",
                                      "Data Volume Profile parameter RATE does not exist in observation SCAN"}));
  // The target of a computed parameter is marked as computed.
  EXPECT_EQ(definition->getParameter("Z")->cachedComputed, 1);
  // X is used only as an operand, so it must not be marked.
  EXPECT_EQ(definition->getParameter("X")->cachedComputed, 0);
}

TEST_F(ObservationDefinitionTest, TheMinimumDurationCountsBothEndsAndActivities) {
  auto* activity = new yrkng::ActivityDefinition("WARMUP");
  activity->setExperiment("CAM");
  activity->setUserDefinedMinDuration(50);
  // The activity has to be known before an observation that uses it is installed, because its
  // minimum of 50 enters the calculation.
  ASSERT_TRUE(extension()->addActivityEntry(activity));
  IRTimelineEntry_s* activityEntry = modeEntry("IDLE", 100);
  activityEntry->entryKind = IR_ACTIVITY_ENTRY;
  activityEntry->activityDef = yrk_test::zeroed<IRActivityDef_t>();
  std::snprintf(activityEntry->activityDef->experiment, IR_LABEL_SIZE, "CAM");
  std::snprintf(activityEntry->activityDef->activity, IR_LABEL_SIZE, "WARMUP");

  ObservationDefinition* scan =
      install(define("SCAN", {modeEntry("IDLE", 300), modeEntry("SCIENCE", -120, true), activityEntry}));
  // The latest need from the start and the longest need before the end add up: 300 + 120 = 420.
  // The activity needs 100 + 50 = 150 from the start, which is less than 300.
  EXPECT_DOUBLE_EQ(scan->getMinimumDuration(), 420);
  EXPECT_DOUBLE_EQ(install(define("AT_START", {modeEntry("IDLE", 0)}))->getMinimumDuration(), 0);

  // An activity adds its own minimum to its start.
  IRTimelineEntry_s* late = modeEntry("IDLE", 120);
  late->entryKind = IR_ACTIVITY_ENTRY;
  late->activityDef = yrk_test::zeroed<IRActivityDef_t>();
  std::snprintf(late->activityDef->experiment, IR_LABEL_SIZE, "CAM");
  std::snprintf(late->activityDef->activity, IR_LABEL_SIZE, "WARMUP");
  // Here the activity decides: 120 + 50 = 170 is later than the plain action at 100.
  EXPECT_DOUBLE_EQ(install(define("LATE", {late, modeEntry("IDLE", 100)}))->getMinimumDuration(), 170);

  // A user's minimum below the content is raised, with a warning; above it stays.
  IRResetErrorBuffer();
  scan->setUserDefinedMinDuration(200);
  scan->calculateMinDuration();
  EXPECT_DOUBLE_EQ(scan->getMinimumDuration(), 420);
  EXPECT_TRUE(readerSaid("Observation label SCAN has an estimated miniumum duration (calculated from content) "
                         "greater than user specified"));
  scan->setUserDefinedMinDuration(600);
  scan->calculateMinDuration();
  EXPECT_DOUBLE_EQ(scan->getMinimumDuration(), 600);
  // Without one, the calculated minimum never decreases.
  scan->resetUserDefinedMinDuration();
  scan->setMinimumDuration(900);
  scan->calculateMinDuration();
  EXPECT_DOUBLE_EQ(scan->getMinimumDuration(), 900);
}

TEST_F(ObservationDefinitionTest, ActionsBeyondTheGivenDeltasAreWarnedOnce) {
  ObservationDefinition* early = define("EARLY", {modeEntry("IDLE", -90), modeEntry("IDLE", -100),
                                                  modeEntry("SCIENCE", 40, true), modeEntry("SCIENCE", 50, true)});
  // The deltas are set before install, because the entries are compared with them there.
  early->setDeltaStart(-60);
  early->setDeltaEnd(30);
  install(early);
  // Two entries exceed each delta, and the delta widens to the farthest: -90 and -100 give -100,
  // and 40 and 50 give 50. Each side is still reported once.
  EXPECT_DOUBLE_EQ(early->getDeltaStart(), -100);
  EXPECT_DOUBLE_EQ(early->getDeltaEnd(), 50);
  const std::vector<std::string> expected{
      "Observation EARLY of Experiment CAM  has a timeline action that exceeds the user defined delta start time",
      "Observation EARLY of Experiment CAM  has a timeline action that exceeds the user defined delta end time"};
  EXPECT_EQ(readerMessages(), expected);
  // Without deltas given nothing is said.
  IRResetErrorBuffer();
  install(define("QUIET", {modeEntry("IDLE", -90), modeEntry("SCIENCE", 40, true)}));
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
}

// A definition file whose reading adds SCAN to CAM, and reports a warning
// when its name says so.
class DefinitionFileDouble : public yrkng::IDefinitionFile {
 public:
  explicit DefinitionFileDouble(std::string file) : name(std::move(file)) {}
  bool process() override {
    // SCAN is added whatever the name, so the test finds it even after broken.def has failed.
    yrkng::ObservationDefinition* scan = CommandGenerationFixture::define("SCAN", {CommandGenerationFixture::modeEntry("IDLE", 90)});
    EXPECT_TRUE(yrkng::InputReaderExt::Instance()->addObservationEntry(scan));
    // For warned.def process still returns true, so the false result expected from the
    // initialisation can come only from this warning.
    if (name == "warned.def") IRReportErrorString(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "%s", "a doubtful line");
    return name != "broken.def";
  }
  void finaliseProcessing() override { ++finalised; }
  // Static, because the extension receives the object and the test keeps no pointer to ask
  // afterwards.
  static int finalised;
  std::string name;
};
int DefinitionFileDouble::finalised = 0;

// A null result stands for a definition file that could not be opened.
yrkng::IDefinitionFile* openDouble(const std::string& name, const std::string& directory) {
  EXPECT_EQ(directory, "defs");
  return name == "absent.def" ? nullptr : new DefinitionFileDouble(name);
}

// The extension's reader of definition files while it lives, the library's one afterwards.
struct OpenerInPlace {
  explicit OpenerInPlace(yrkng::DefinitionFileOpener opener) { yrkng::InputReaderExt::setDefinitionFileOpener(opener); }
  ~OpenerInPlace() { yrkng::InputReaderExt::setDefinitionFileOpener(yrkng::GenericDefFile::open); }
  OpenerInPlace(const OpenerInPlace&) = delete;
  OpenerInPlace& operator=(const OpenerInPlace&) = delete;
};

TEST_F(ObservationDefinitionTest, InitialisationReadsTheDefinitionFileAfterTheOperationsCentre) {
  OpenerInPlace doubles(openDouble);
  DefinitionFileDouble::finalised = 0;
  const struct {
    const char* file;
    bool result;
  } cases[] = {{"obs.def", true}, {"warned.def", false}, {"broken.def", false}, {"absent.def", false}};
  for (const auto& c : cases) {
    extension()->reset();
    IRResetErrorBuffer();
    extension()->baseDirectory = "defs";
    extension()->defFileName = c.file;
    EXPECT_EQ(extension()->InputReaderExtInitialise(), c.result) << c.file;
    ASSERT_GE(extension()->getNrOfExperiments(), 1u);
    // The operations centre takes the first place in every case, even when the definition file is
    // absent.
    EXPECT_EQ(extension()->getExperiment(0ul)->getExperimentLabel(), CRGetSOCLabel());
    // Without a file nothing defines CAM, so there is no observation to look at.
    if (std::string(c.file) == "absent.def") continue;
    // The file's definitions follow, with their minimum durations.
    yrkng::ExperimentDefinition* cam = extension()->getExperiment("CAM");
    ASSERT_NE(cam, nullptr);
    EXPECT_DOUBLE_EQ(cam->getObservationDefinition("SCAN")->getMinimumDuration(), 90);
  }
  // The three files that opened are each finalised once, including broken.def, whose process
  // failed.
  EXPECT_EQ(DefinitionFileDouble::finalised, 3);
  // Replaces the double for the rest of the test. Both guards restore the library's opener, so the
  // order of their destruction does not matter.
  OpenerInPlace none(nullptr);
  extension()->reset();
  EXPECT_FALSE(extension()->InputReaderExtInitialise());
  EXPECT_TRUE(readerSaid("No reader for observation definition file"));
}

}  // namespace
