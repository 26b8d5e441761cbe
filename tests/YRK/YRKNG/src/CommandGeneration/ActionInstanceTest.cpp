// Action instances: the parameter values handed to plugins, the entry given
// back with the changed values, copies and creation by labels.
#include <cstring>
#include <memory>

#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRKNG/src/CommandGeneration/ActionInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace {

using yrkng::ActionInstance;
using yrkng::TimelineEntryFactory;
using yrkng::YRKValue;
using yrkng::YRKValueImpl;

std::unique_ptr<ActionInstance> fromLabels(const char* experiment, const char* action) {
  return std::unique_ptr<ActionInstance>(dynamic_cast<ActionInstance*>(
      TimelineEntryFactory::createTimelineInstance(yrkng::ACTION_INSTANCE, experiment, action)));
}

// The calls of an entry's action as "LABEL=text" items.
std::vector<std::string> callsOf(const IRTimelineEntry_s* entry) {
  std::vector<std::string> calls;
  const DRActionCall_t* call = entry->actionDef->actionCall;
  for (int i = 0; i < call->nrOfParameters; ++i)
    calls.push_back(std::string(call->parameter[i]->label) + "=" + call->parameter[i]->value->text);
  return calls;
}

class ActionInstanceTest : public CommandGenerationFixture {
 protected:
  void SetUp() override {
    CommandGenerationFixture::SetUp();
    // The timeline may call TAKE_IMG outside CAM's modes (the description is
    // read again for every test).
    DRGetActionL("CAM", "TAKE_IMG")->globalAction = 1;
    readTimeline("01:00:00 CAM SCIENCE TAKE_IMG(EXPOSURE=5 [sec])\n");
    ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
    IRResetErrorBuffer();
  }
  std::unique_ptr<ActionInstance> fromTimeline() {
    return std::unique_ptr<ActionInstance>(
        dynamic_cast<ActionInstance*>(TimelineEntryFactory::createTimelineInstance(IRGetTimelineEntries()[0])));
  }
  // The description's parameter call of TAKE_IMG for that parameter.
  static DRParameterCall_t* described(const char* name) {
    DRAction_s* action = DRGetActionL("CAM", "TAKE_IMG");
    for (int i = 0; i < action->nrOfParameters; ++i)
      if (std::strcmp(action->parameter[i]->label, name) == 0) return action->parameter[i];
    return nullptr;
  }
};

TEST_F(ActionInstanceTest, TheTimelineEntryBecomesAnActionInstanceNamedAfterItsCall) {
  auto action = fromTimeline();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->getInstanceType(), yrkng::ACTION_INSTANCE);
  EXPECT_EQ(action->getInstanceLabel(), "TAKE_IMG");
  EXPECT_EQ(action->getExperimentLabel(), "CAM");
  EXPECT_DOUBLE_EQ(action->getDuration(), 10);
  EXPECT_DOUBLE_EQ(action->getExecutionTime() - IRGetTimelineRefDate(), 3600);
  // Its own definition carries the labels only.
  ASSERT_NE(action->getDefinition(), nullptr);
  EXPECT_EQ(action->getDefinition()->getLabel(), "TAKE_IMG");
  EXPECT_EQ(action->getDefinition()->getExperiment(), "CAM");
  EXPECT_EQ(action->getDefinition()->getNrOfParameters(), 0);
  EXPECT_EQ(*action->getNrOfInstanceParameters(), 1);
  EXPECT_TRUE(action->isParamInITL(action->getTimelineInstance(), "exposure"));
  EXPECT_FALSE(action->isParamInITL(action->getTimelineInstance(), "FILTER"));
  EXPECT_EQ(action->getParamInITL(action->getTimelineInstance(), "FILTER"), nullptr);
}

TEST_F(ActionInstanceTest, PluginValuesComeFromTheTimelineThenTheDescription) {
  auto action = fromTimeline();
  YRKValue* exposure = action->getParameter("EXPOSURE");
  ASSERT_NE(exposure, nullptr);
  EXPECT_EQ(exposure->getType(), yrkng::DT_DOUBLE);
  EXPECT_DOUBLE_EQ(exposure->getDouble(0), 5);
  EXPECT_FALSE(static_cast<YRKValueImpl*>(exposure)->isUpdated());
  // The same value whatever the letter case; a change is not reset by asking again.
  exposure->setDouble(6, 0);
  EXPECT_EQ(action->getParameter("exposure"), exposure);
  EXPECT_TRUE(static_cast<YRKValueImpl*>(exposure)->isUpdated());
  // Left out of the timeline: the description's default (raw enumeration 0).
  YRKValue* filter = action->getParameter("FILTER");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->getType(), yrkng::DT_UINT);
  EXPECT_EQ(filter->getUInt(0), 0u);
  EXPECT_EQ(action->getParameter("GAIN"), nullptr);
  EXPECT_EQ(action->getParameter(nullptr), nullptr);
}

TEST_F(ActionInstanceTest, DescriptionValuesDefaultsAndTypesGiveTheRemainingValues) {
  // Each case changes the description of TAKE_IMG for a while.
  DRParameterCall_t* exposureCall = described("EXPOSURE");
  DRParameter_s* exposure = DRGetParameterL("CAM", "EXPOSURE", nullptr);
  ASSERT_NE(exposureCall, nullptr);
  ASSERT_NE(exposure, nullptr);
  DRParamValue_t own{};
  own.valueType = DR_VALUE_REAL;
  own.realValue = 42;
  std::snprintf(own.text, sizeof own.text, "42");
  DRParamValue_t reference{};
  reference.valueType = DR_VALUE_PARAMETER;
  std::snprintf(reference.text, sizeof reference.text, "FILTER");
  struct Case {
    const char* name;
    DRParamValue_t* value;  // the description's own value, or none
    bool withDefault;
    int rawType;
    bool given;
    yrkng::DataType_t type;
    double number;
  };
  const Case cases[] = {
      {"default", nullptr, true, DR_RAW_NONE, true, yrkng::DT_DOUBLE, 1},
      {"description value", &own, true, DR_RAW_NONE, true, yrkng::DT_DOUBLE, 42},
      {"engineering type", nullptr, false, DR_RAW_NONE, true, yrkng::DT_DOUBLE, 0},
      {"raw type first", nullptr, false, DR_RAW_INT, true, yrkng::DT_INT, 0},
      {"names a parameter", &reference, true, DR_RAW_NONE, false, yrkng::DT_BOOL, 0},
  };
  const int keptDefault = exposure->hasDefault;
  const int keptRaw = exposure->rawType;
  for (const Case& c : cases) {
    exposureCall->hasValue = c.value != nullptr ? 1 : 0;
    exposureCall->value = c.value;
    exposure->hasDefault = c.withDefault ? keptDefault : 0;
    exposure->rawType = c.rawType;
    auto action = fromLabels("CAM", "TAKE_IMG");
    ASSERT_NE(action, nullptr) << c.name;
    YRKValue* value = action->getParameter("Exposure");
    exposureCall->hasValue = 0;
    exposureCall->value = nullptr;
    exposure->hasDefault = keptDefault;
    exposure->rawType = keptRaw;
    ASSERT_EQ(value != nullptr, c.given) << c.name;
    if (value == nullptr) continue;
    EXPECT_EQ(value->getType(), c.type) << c.name;
    EXPECT_DOUBLE_EQ(c.type == yrkng::DT_INT ? value->getInt(0) : value->getDouble(0), c.number) << c.name;
  }
}

TEST_F(ActionInstanceTest, ChangedValuesAreWrittenIntoACopyOfTheEntry) {
  auto action = fromTimeline();
  action->getParameter("EXPOSURE")->setDouble(7.5, 0);
  action->getParameter("FILTER")->setUInt(2, 0);
  // Asked for but left unchanged: not written.
  ASSERT_NE(action->getParameter("Filter"), nullptr);
  std::unique_ptr<IRTimelineEntry_s, void (*)(IRTimelineEntry_s*)> updated(action->getUpdatedInstance(),
                                                                           IRFreeTimelineEntry);
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ(callsOf(updated.get()), (std::vector<std::string>{"EXPOSURE=7.500000", "FILTER=2"}));
  const DRParamValue_t* filter = updated->actionDef->actionCall->parameter[1]->value;
  EXPECT_EQ(filter->uintValue, 2u);
  EXPECT_EQ(filter->calibType, DR_CALIB_RAW);
  // The cross-check accepted the values it was given.
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  // The instance's own entry and its values stay as they were.
  EXPECT_EQ(callsOf(action->getTimelineInstance()), (std::vector<std::string>{"EXPOSURE=5"}));
  EXPECT_TRUE(static_cast<YRKValueImpl*>(action->getParameter("EXPOSURE"))->isUpdated());
  EXPECT_NE(updated.get(), action->getTimelineInstance());
}

TEST_F(ActionInstanceTest, ParameterValuesMadeForTheCallCopyOrFollowTheDescription) {
  auto action = fromLabels("CAM", "TAKE_IMG");
  DRParamValue_t source{};
  source.valueType = DR_VALUE_REAL;
  std::snprintf(source.text, sizeof source.text, "3");
  std::snprintf(source.unit, sizeof source.unit, "stale");
  source.hasLongText = 1;
  source.longText = IR_COPY_TEXT("a long text of the default value");
  DRParamValue_t* copy = action->createParamValueFromDefault(&source);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->text, "3");
  EXPECT_STREQ(copy->unit, "");
  ASSERT_NE(copy->longText, source.longText);
  EXPECT_STREQ(copy->longText, "a long text of the default value");
  IRFreeMemory(copy->longText);
  IRFreeMemory(copy);
  IRFreeMemory(source.longText);

  DRParameter_s* exposure = DRGetParameterL("CAM", "EXPOSURE", nullptr);
  DRParamValue_t* engineering = action->createParamValue(exposure);
  EXPECT_EQ(engineering->calibType, DR_CALIB_ENG);
  EXPECT_EQ(engineering->valueType, DR_VALUE_REAL);
  EXPECT_EQ(engineering->radix, DR_RADIX_NONE);
  EXPECT_EQ(engineering->hasUnit, 1);
  EXPECT_STREQ(engineering->unit, "sec");
  DRParamValue_t* raw = action->createParamValue(DRGetParameterL("CAM", "FILTER", nullptr));
  EXPECT_EQ(raw->calibType, DR_CALIB_RAW);
  EXPECT_EQ(raw->valueType, DR_VALUE_ENUM);
  EXPECT_EQ(raw->hasUnit, 0);
  IRFreeMemory(engineering);
  IRFreeMemory(raw);
}

TEST_F(ActionInstanceTest, ACloneStartsWithoutTheValuesHandedOut) {
  auto action = fromTimeline();
  YRKValue* exposure = action->getParameter("EXPOSURE");
  exposure->setDouble(9, 0);
  std::unique_ptr<ActionInstance> copy(dynamic_cast<ActionInstance*>(action->clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->getTimelineInstance(), action->getTimelineInstance());
  EXPECT_NE(copy->getDefinition(), action->getDefinition());
  EXPECT_EQ(copy->getDefinition()->getLabel(), "TAKE_IMG");
  YRKValue* copied = copy->getParameter("EXPOSURE");
  ASSERT_NE(copied, exposure);
  EXPECT_DOUBLE_EQ(copied->getDouble(0), 5);
  std::unique_ptr<IRTimelineEntry_s, void (*)(IRTimelineEntry_s*)> updated(copy->getUpdatedInstance(),
                                                                           IRFreeTimelineEntry);
  EXPECT_EQ(callsOf(updated.get()), (std::vector<std::string>{"EXPOSURE=5"}));
}

TEST_F(ActionInstanceTest, CreationByLabelsBuildsAnItlActionOrReportsTheUnknownOne) {
  auto action = fromLabels("CAM", "TAKE_IMG");
  ASSERT_NE(action, nullptr);
  const IRTimelineEntry_s* entry = action->getTimelineInstance();
  EXPECT_EQ(entry->entryKind, IR_ACTION_ENTRY);
  EXPECT_EQ(entry->timeKind, IR_TIME_ENTRY);
  ASSERT_NE(entry->timeEntry, nullptr);
  EXPECT_DOUBLE_EQ(entry->timeEntry->time, 0);
  const IRActionDef_t* definition = action->getActionDefinition();
  EXPECT_STREQ(definition->experiment, "CAM");
  EXPECT_EQ(definition->hasMode, 0);
  EXPECT_EQ(definition->hasActionCall, 1);
  EXPECT_EQ(definition->source, IR_ACTION_FROM_ITL);
  EXPECT_EQ(definition->actionCall->action, DRGetActionL("CAM", "TAKE_IMG"));
  EXPECT_EQ(definition->actionCall->nrOfParameters, 0);
  EXPECT_DOUBLE_EQ(action->getDuration(), 10);

  EXPECT_EQ(fromLabels("CAM", "NO_SUCH_ACTION"), nullptr);
  EXPECT_EQ(readerMessages(),
            std::vector<std::string>{"Error creating new action, action could not be found : NO_SUCH_ACTION"});
}

TEST_F(ActionInstanceTest, AnExpandedTimelineWritesItsActionsBackWithoutNewMessages) {
  // IMAGING is called in SCIENCE; the check of the entry written back passes no mode.
  readTimeline("01:00:00 CAM SCIENCE IMAGING\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  IRResetErrorBuffer();
  expand(1);
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1);
  EXPECT_STREQ(IRGetTimelineEntries()[0]->actionDef->mode, "SCIENCE");
  EXPECT_STREQ(IRGetTimelineEntries()[0]->actionDef->actionCall->label, "IMAGING");
}

}  // namespace
