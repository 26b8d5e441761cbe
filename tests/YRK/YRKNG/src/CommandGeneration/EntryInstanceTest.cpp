// Timeline entry instances: times against the timeline window, event
// references, parameters from definitions and values written back.
#include "CommandGenerationFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/PluginApi/ObsValueImpl.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "tests/YRK/support/InputRecords.h"

namespace {

using yrkng::TimelineEntryInstance;

// Every test starts with two CAM entries: entry 0 at an absolute time, and entry 1 five minutes
// after the event DL_ON, which has no absolute time yet.
class EntryInstanceTest : public CommandGenerationFixture {
 protected:
  // The timeline runs from 00:30:00 to 20:00:00 of its reference day.
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    readTimeline("00:40:00 CAM SCIENCE\nDL_ON(COUNT=1) 00:05:00 CAM IDLE\n");
    // The reference date is taken after the timeline has been read, because it belongs to that
    // timeline. Tests add seconds to it: 1800 is 00:30:00 and 72000 is 20:00:00.
    reference = IRGetTimelineRefDate();
  }
  double reference = 0;
};

TEST_F(EntryInstanceTest, ExecutionTimesStayInsideTheTimelineWindow) {
  // The factory's result is held in a unique_ptr, so the test deletes the instance while the
  // timeline entry stays in the reader.
  std::unique_ptr<TimelineEntryInstance> plain(
      yrkng::TimelineEntryFactory::createTimelineInstance(IRGetTimelineEntry(0)));
  ASSERT_NE(plain, nullptr);
  EXPECT_DOUBLE_EQ(plain->getExecutionTime(), reference + 2400);
  EXPECT_EQ(plain->getYrkEventState(), "");
  // Both ends of the window are allowed: 1800 and 72000 are accepted, and one second beyond either
  // end is refused.
  const struct {
    double time;
    bool accepted;
    const char* message;
  } cases[] = {
      {reference + 1800, true, nullptr},
      {reference + 72000, true, nullptr},
      {reference + 1799, false, "Cannot set execution time: 1-January-2031_00:29:59 before timeline start: "
                                "1-January-2031_00:30:00"},
      {reference + 72001, false, "Cannot set execution time: 1-January-2031_20:00:01 after timeline end: "
                                 "1-January-2031_20:00:00"},
  };
  for (const auto& c : cases) {
    // The buffer is emptied for each case because the whole message list is compared, not just
    // searched.
    IRResetErrorBuffer();
    // A refused time must leave the old one in place. The rows build on each other: both refused
    // rows are checked against the 72000 set by the second row.
    const double before = plain->getExecutionTime();
    EXPECT_EQ(plain->setExecutionTime(c.time), c.accepted) << c.time - reference;
    EXPECT_DOUBLE_EQ(plain->getExecutionTime(), c.accepted ? c.time : before);
    if (c.message != nullptr) {
      EXPECT_EQ(readerMessages(), std::vector<std::string>{c.message});
    }
  }
  // The entry still relative to an event cannot be moved; it names its event.
  std::unique_ptr<TimelineEntryInstance> relative(
      yrkng::TimelineEntryFactory::createTimelineInstance(IRGetTimelineEntry(1)));
  IRResetErrorBuffer();
  // One hour after the reference lies inside the window, so only the link to the event can cause
  // this refusal.
  EXPECT_FALSE(relative->setExecutionTime(reference + 3600));
  EXPECT_EQ(readerMessages(), std::vector<std::string>{"Cannot set execution time for event entry"});
  EXPECT_EQ(relative->getYrkEventState(), "DL_ON");
  EXPECT_EQ(relative->getEventCount(), 1);
  // The call returns nothing to check, so the refusal for a plain mode entry shows only in the
  // reader's messages.
  plain->setObservationPrime(true);
  EXPECT_TRUE(readerSaid("Timeline entry is not an observation entry. Not possible to set observation as prime."));
}

TEST_F(EntryInstanceTest, PluginValuesAreWrittenBackByTheValueType) {
  struct Case {
    int valueType;
    const char* value;
    yrkng::YRKValueOutputFormat_e format;
    const char* text;
  };
  // The output format matters only for unsigned values: 255 becomes "0xff" in hex and 8 becomes
  // "010" in octal, while -12, booleans and enumerations ignore it. The long string is cut after
  // 39 characters. Value type 12 is not handled and must give an empty text.
  const Case cases[] = {
      {DR_VALUE_BOOL, "true", yrkng::YRK_VALUE_HEX, "1"},
      {DR_VALUE_ENUM, "7", yrkng::YRK_VALUE_HEX, "7"},
      {DR_VALUE_UINT, "255", yrkng::YRK_VALUE_HEX, "0xff"},
      {DR_VALUE_UINT, "8", yrkng::YRK_VALUE_OCTAL, "010"},
      {DR_VALUE_UINT, "255", yrkng::YRK_VALUE_DECIMAL, "255"},
      {DR_VALUE_INT, "-12", yrkng::YRK_VALUE_HEX, "-12"},
      {DR_VALUE_REAL, "2.5", yrkng::YRK_VALUE_HEX, "2.500000"},
      // Reals the six-decimal form would change keep every digit.
      {DR_VALUE_REAL, "1.5e-07", yrkng::YRK_VALUE_DECIMAL, "1.5e-07"},
      {DR_VALUE_REAL, "0.1234567", yrkng::YRK_VALUE_DECIMAL, "0.1234567"},
      {DR_VALUE_TIME, "90", yrkng::YRK_VALUE_HEX, "90.000000"},
      {DR_VALUE_STRING, "a text longer than the forty characters of a value text", yrkng::YRK_VALUE_HEX,
       "a text longer than the forty characters"},
      {12, "ignored", yrkng::YRK_VALUE_HEX, ""},
  };
  for (const Case& c : cases) {
    // A new source for each case keeps the output format of one row from reaching the next.
    yrkng::ObsValueImpl source;
    source.setString(c.value);
    source.modifyValueOutputFormat(c.format);
    DRParamValue_t value{};
    value.valueType = c.valueType;
    // The old text is there to be overwritten; otherwise the row expecting an empty text would
    // pass even if nothing had been written.
    std::snprintf(value.text, sizeof value.text, "old");
    TimelineEntryInstance::setParamValue(&value, &source);
    EXPECT_STREQ(value.text, c.text) << c.valueType << " " << c.value;
  }
  // An unsigned value is also stored as a number, not only as text.
  DRParamValue_t unsignedValue{};
  unsignedValue.valueType = DR_VALUE_UINT;
  yrkng::ObsValueImpl source;
  source.setString("4096");
  TimelineEntryInstance::setParamValue(&unsignedValue, &source);
  EXPECT_EQ(unsignedValue.uintValue, 4096u);
}

TEST_F(EntryInstanceTest, RawAndEngineeringTypesMapToValueTypes) {
  // Each pair is a raw type and its expected value type. Zero and the unlisted raw type 10 both
  // map to 0.
  const std::pair<int, int> raw[] = {{0, 0}, {DR_RAW_BOOL, 1}, {DR_RAW_ENUM, 2}, {DR_RAW_UINT, 3}, {DR_RAW_INT, 4},
                                     {DR_RAW_REAL, 5}, {DR_RAW_OCTET, 6}, {DR_RAW_STRING, 7}, {DR_RAW_DATE, 9},
                                     {DR_RAW_TIME, 10}, {10, 0}};
  for (const auto& r : raw) EXPECT_EQ(yrkng::rawType2ValueType(r.first), r.second) << r.first;
  // Engineering types have a table of their own: text maps to 8, whereas a raw string maps to 7.
  // The unlisted type 5 gives 0.
  const std::pair<int, int> eng[] = {{0, 0}, {DR_ENG_UINT, 3}, {DR_ENG_INT, 4}, {DR_ENG_REAL, 5}, {DR_ENG_TEXT, 8},
                                     {5, 0}};
  for (const auto& e : eng) EXPECT_EQ(yrkng::engType2ValueType(e.first), e.second) << e.first;
}

TEST_F(EntryInstanceTest, TimelineParametersWinOverDefaultsAndChildrenTakeTheirParentsValues) {
  // The child names its parent's parameter EXPOSURE as its value.
  IRTimelineEntry_s* child = observationEntry("CAM", "CHILD", 30);
  // IRAppend takes the array together with its counter, so the added parameter is counted in the
  // child's call.
  IRAppend(child->observationDef->parameter, child->observationDef->nrOfParameters,
           yrk_test::parameterCall("GAIN", "EXPOSURE", nullptr));
  install(define("PARENT", {child}, {{"EXPOSURE", "10"}, {"FILTER", "RED"}}));
  // This default of 1 must lose to the value in the parent's call; it would show below if the
  // nested call's parameter were ignored.
  install(define("CHILD", {}, {{"GAIN", "1"}}));
  // The cross-check would refuse "filter" (names are exact): without it the
  // statement reaches the expansion, whose own handling is shown here.
  yrkngCrossCheckObservation = nullptr;
  // EXPOSURE=25 differs from the default of 10, so the result tells which of the two was used.
  readTimeline("01:00:00 CAM OBS_START PARENT(EXPOSURE=25 filter=BLUE)\n01:10:00 CAM OBS_END PARENT\n");
  extension()->expansionLevel = 1;
  extension()->expand();
  // The parent comes first and its nested observation second; the indexes below rely on this
  // order.
  const auto observations = extension()->getInstances(yrkng::OBSERVATION_INSTANCE);
  ASSERT_EQ(observations.size(), 2u) << joined(readerMessages());
  auto* parent = dynamic_cast<yrkng::ObservationInstance*>(observations[0]);
  // EXPOSURE kept its timeline value; FILTER differs in case only from
  // "filter" and is added as the definition's default.
  std::vector<std::string> parameters;
  // Both getters return pointers to the entry's own count and array, hence the extra dereference.
  for (int i = 0; i < *parent->getNrOfInstanceParameters(); ++i) {
    const DRParameterCall_t* call = (*parent->getInstanceParameters())[i];
    parameters.push_back(std::string(call->label) + "=" + call->value->text);
  }
  // Timeline parameters keep their order and missing defaults follow. The default EXPOSURE=10 is
  // not added because that exact name is already present.
  EXPECT_EQ(parameters, (std::vector<std::string>{"EXPOSURE=25", "filter=BLUE", "FILTER=RED"}));
  auto* nested = dynamic_cast<yrkng::ObservationInstance*>(observations[1]);
  EXPECT_DOUBLE_EQ(nested->getExecutionTime() - parent->getExecutionTime(), 30);
  // GAIN names EXPOSURE, which the timeline set to 25, so the child gets 25 rather than its own
  // default 1 or the parent's default 10. This lookup ignores case, unlike the exact match used
  // when defaults are added.
  EXPECT_STREQ(nested->getInstanceParameter("gain")->value->text, "25");
}

}  // namespace
