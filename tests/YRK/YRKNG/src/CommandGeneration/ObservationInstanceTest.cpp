// Observation instances: pointing-snippet times and text, roles, resource
// profiles from the timeline or the definition, computed parameters and the
// values written back into the core's entry.
#include <memory>

#include "CommandGenerationFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

namespace {

using yrkng::ObservationDefinition;
using yrkng::ObservationInstance;
using yrkng::ProfileDefinition;

DRComputedParam_t computed(const char* target, bool chained, int chainOp, int op, const char* first,
                           const char* second, double literal = 0) {
  DRComputedParam_t parameter{};
  std::snprintf(parameter.result, sizeof parameter.result, "%s", target);
  parameter.resultIsOperator = chained ? 1 : 0;
  parameter.resultOperator = chainOp;
  parameter.operatorCode = op;
  std::snprintf(parameter.operand1, sizeof parameter.operand1, "%s", first);
  std::snprintf(parameter.operand2, sizeof parameter.operand2, "%s", second);
  parameter.operand2IsReal = second[0] == '\0' ? 1 : 0;
  parameter.operand2Value = literal;
  return parameter;
}

std::string points(int count, DRProfileValue_t** values) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char point[64];
    std::snprintf(point, sizeof point, "%s%g:%g", i > 0 ? "," : "", values[i]->timeOffset, values[i]->value);
    text += point;
  }
  return text;
}

class ObservationInstanceTest : public CommandGenerationFixture {
 protected:
  // The first observation of the timeline (body of OBS_START/OBS_END lines) as an instance.
  std::unique_ptr<ObservationInstance> observation(const std::string& body) {
    readTimeline(body);
    for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i)
      if (IRGetTimelineEntry(i)->entryKind == IR_OBSERVATION_ENTRY)
        return std::unique_ptr<ObservationInstance>(dynamic_cast<ObservationInstance*>(
            yrkng::TimelineEntryFactory::createTimelineInstance(IRGetTimelineEntry(i))));
    return nullptr;
  }
  static ProfileDefinition profile(std::vector<yrkng::ProfilePair> pairs, bool averages = false) {
    ProfileDefinition definition;
    definition.pairs = std::move(pairs);
    definition.average = averages;
    return definition;
  }
};

TEST_F(ObservationInstanceTest, SnippetTimesAndTextFollowTheDefinition) {
  ObservationDefinition* definition = install(define("IMAGE", {}));
  yrkng::ObsPTRSnippet centred("DEFAULT", yrkng::ObsPTRSnippet::PTR_TEXT, "<block ref=\"OBS\"/>");
  centred.setPtrStartTimeDelta({yrkng::ObsPTRSnippet::CENTER, -30});
  centred.setPtrEndTimeDelta({static_cast<yrkng::ObsPTRSnippet::DeltaReference>(7), 10});
  definition->addObsPTRSnippet(centred);
  auto image = observation("01:00:00 CAM OBS_START IMAGE\n01:10:00 CAM OBS_END IMAGE\n");
  ASSERT_NE(image, nullptr);
  const double start = IRGetTimelineRefDate() + 3600;
  EXPECT_DOUBLE_EQ(image->getDuration(), 600);
  EXPECT_DOUBLE_EQ(image->getStartTime(), start + 270);
  // A reference code outside 0 to 2 gives the end itself.
  EXPECT_DOUBLE_EQ(image->getEndTime(), start + 600);
  EXPECT_DOUBLE_EQ(image->getTime({yrkng::ObsPTRSnippet::END, -5}, true), start + 595);
  EXPECT_DOUBLE_EQ(image->getTime({yrkng::ObsPTRSnippet::START, 5}, false), start + 5);
  EXPECT_EQ(image->getPTRText(), "<block ref=\"OBS\"/>");

  // An observation naming a snippet the definition lacks uses its own times.
  auto other = observation("01:00:00 CAM OBS_START IMAGE(PTR_SNIPPET_ID=NONE)\n01:10:00 CAM OBS_END IMAGE\n");
  ASSERT_EQ(other->getPTRSnippetId(), "NONE");
  EXPECT_DOUBLE_EQ(other->getStartTime(), start);
  EXPECT_DOUBLE_EQ(other->getEndTime(), start + 600);
  EXPECT_EQ(other->getPTRText(), "");
  image->setObservationPrime(false);
  EXPECT_FALSE(image->getIsPrime());
  EXPECT_TRUE(image->getIsRider());
  image->setObservationPrime(true);
  EXPECT_TRUE(image->getIsPrime());
  EXPECT_FALSE(image->getIsRider());
}

TEST_F(ObservationInstanceTest, TimelineProfilesAreOnlyTurnedFromTheEnd) {
  ObservationDefinition* definition = install(define("IMAGE", {}));
  definition->addPowerProfileDefinition(profile({{0, "99", false, true, 1}}));
  auto image = observation("01:00:00 CAM OBS_START IMAGE(POWER_PROFILE=00:00:00 5 END -00:00:30 7 END 0)\n"
                           "01:10:00 CAM OBS_END IMAGE\n");
  EXPECT_EQ(points(image->getNrOfPowerValues(), image->getPowerValues()), "0:5,570:7,600:0");
}

TEST_F(ObservationInstanceTest, DefinitionProfilesFillWhatTheTimelineLeavesOut) {
  ObservationDefinition* definition = install(define("IMAGE", {}, {{"LEVEL", "2.5"}}));
  definition->addPowerProfileDefinition(profile({{0, "10", false, true, 1}, {-60, "LEVEL", true, false, 1000}}));
  definition->addDataVolumeProfileDefinition(
      profile({{0, "1", false, true, 1}, {100, "2", false, true, 1}, {200, "3", false, true, 1}}));
  auto image = observation("01:00:00 CAM OBS_START IMAGE\n01:10:00 CAM OBS_END IMAGE\n");
  EXPECT_EQ(points(image->getNrOfPowerValues(), image->getPowerValues()), "0:10,540:2500");
  EXPECT_EQ(points(image->getNrOfDataVolumes(), image->getDataVolumeValues()), "0:1,100:2,200:3");
  EXPECT_FALSE(image->getDVUseAverageValues());
  // CAM declares no data flows: no flow profiles.
  EXPECT_EQ(image->getNrOfFlowDataRates(), 0);
  EXPECT_EQ(image->getNrOfFlowDataVolumes(), 0);
  image->resetObsInstanceProfiles();
  EXPECT_EQ(image->getNrOfPowerValues(), 0);
  EXPECT_EQ(image->getPowerValues(), nullptr);

  // An averaged volume definition gives way to the timeline's data rates.
  ObservationDefinition* averaged = install(define("RATED", {}));
  averaged->addDataVolumeProfileDefinition(profile({{0, "8", false, true, 1}}, true));
  auto rated = observation("01:00:00 CAM OBS_START RATED(DATA_RATE_PROFILE=00:00:00 3)\n01:10:00 CAM OBS_END RATED\n");
  EXPECT_EQ(points(rated->getNrOfDataRateValues(), rated->getDataRateValues()), "0:3");
  EXPECT_EQ(rated->getNrOfDataVolumes(), 0);
  auto plain = observation("01:00:00 CAM OBS_START RATED\n01:10:00 CAM OBS_END RATED\n");
  EXPECT_EQ(points(plain->getNrOfDataVolumes(), plain->getDataVolumeValues()), "0:8");
  EXPECT_TRUE(plain->getDVUseAverageValues());
}

TEST_F(ObservationInstanceTest, ComputedParametersUpdateTheirTargets) {
  struct Case {
    const char* x;
    const char* y;
    std::vector<DRComputedParam_t> steps;
    const char* result;
  };
  const std::vector<Case> cases = {
      {"1", "0", {computed("R", false, 0, yrkng::CG_OP_DIV, "X", "Y")}, "0"},
      {"1", "3", {computed("R", false, 0, yrkng::CG_OP_DIV, "X", "Y")}, "0.333333"},
      {"2", "10", {computed("R", false, 0, yrkng::CG_OP_POW, "X", "Y")}, "1024"},
      // R = X + Y, then R := R - (X * 2).
      {"4", "6",
       {computed("R", false, 0, yrkng::CG_OP_ADD, "X", "Y"),
        computed("", true, yrkng::CG_OP_SUB, yrkng::CG_OP_MUL, "X", "", 2)},
       "2"},
      {"4", "6", {computed("R", false, 0, yrkng::CG_OP_CONCAT, "X", "Y")}, "0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string label = "CALC" + std::to_string(n++);
    ObservationDefinition* definition = install(define(label, {}, {{"X", c.x}, {"Y", c.y}, {"R", "-1"}}));
    for (const DRComputedParam_t& step : c.steps) definition->addComputedParameter(step);
    auto instance = observation("01:00:00 CAM OBS_START " + label + "\n01:10:00 CAM OBS_END " + label + "\n");
    const DRParameterCall_t* target = instance->getInstanceParameter("R");
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->value->text, c.result) << label;
    EXPECT_EQ(target->cachedComputed, 1);
    EXPECT_STREQ(instance->getParameter("R")->getString(), c.result);
  }
}

TEST_F(ObservationInstanceTest, PluginChangesFlowBackIntoTheCoreEntry) {
  install(define("IMAGE", {}, {{"GAIN", "1"}}));
  auto image = observation("01:00:00 CAM OBS_START IMAGE(GAIN=4)\n01:10:00 CAM OBS_END IMAGE\n");
  ASSERT_NE(image->getParameter("GAIN"), nullptr);
  EXPECT_STREQ(image->getParameter("GAIN")->getString(), "4");
  EXPECT_EQ(image->getParameter("NONE"), nullptr);
  EXPECT_EQ(image->getParameter(nullptr), nullptr);
  image->getParameter("GAIN")->setString("9");
  IRTimelineEntry_s* updated = image->getUpdatedInstance();
  ASSERT_NE(updated, nullptr);
  EXPECT_NE(updated, image->getTimelineInstance());
  EXPECT_STREQ(updated->observationDef->parameter[0]->value->text, "9");
  // The instance's own record is left as it was.
  EXPECT_STREQ(image->getObsInstanceDefinition()->parameter[0]->value->text, "4");
  IRFreeTimelineEntry(updated);

  // A copy rebuilds its own values.
  std::unique_ptr<yrkng::ITimelineInstance> copy(image->clone());
  EXPECT_NE(copy->getParameter("GAIN"), image->getParameter("GAIN"));
  EXPECT_STREQ(copy->getParameter("GAIN")->getString(), "4");
}

TEST_F(ObservationInstanceTest, EndRelativeChildrenReferToTheEndEventWhenEventsAreGenerated) {
  ObservationDefinition* definition = install(define("IMAGE", {}));
  definition->setEventEndLabel("XX_IMAGE_EO");
  auto image = observation("01:00:00 CAM OBS_START IMAGE\n01:10:00 CAM OBS_END IMAGE\n");
  IRTimeEntry_t timeEntry{};
  timeEntry.time = -60;
  image->modifyEndTaggedEntry(&timeEntry);
  // Without event generation the delta counts from the start: 600 - 60.
  EXPECT_DOUBLE_EQ(timeEntry.deltaTime, 540);
  extension()->setAllowEventGeneration(true);
  extension()->setAllowEventDefGeneration(true);
  image->modifyEndTaggedEntry(&timeEntry);
  EXPECT_STREQ(timeEntry.eventLabel, "XX_IMAGE_EO");
  EXPECT_DOUBLE_EQ(timeEntry.deltaTime, -60);
}

}  // namespace
