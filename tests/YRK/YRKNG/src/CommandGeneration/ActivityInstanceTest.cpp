// Activity instances: bound to their definitions, expanded once at their time
// with their parameter values, through the experiment plugin when the
// definition names a timeline function.
#include <memory>

#include "CommandGenerationFixture.h"
#include "ExperimentPluginDouble.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRKNG/src/CommandGeneration/ActionInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "tests/YRK/support/InputRecords.h"

namespace {

using yrkng::ActivityInstance;
using yrkng::TimelineEntryInstance;

class ActivityInstanceTest : public CommandGenerationFixture {
 protected:
  // WARMUP of CAM (900 s): SCIENCE 600 s after its start, TAKE_IMG with the
  // activity's LEVEL as exposure 60 s after, IDLE 60 s before its end.
  // Parameters LEVEL=1 and GAIN=7.
  void defineWarmup(const std::string& plugin = "") {
    // Written back, TAKE_IMG is checked as a call outside CAM's modes.
    DRGetActionL("CAM", "TAKE_IMG")->globalAction = 1;
    auto* warmup = new yrkng::ActivityDefinition("WARMUP");
    warmup->setTimelinePlugin(plugin);
    warmup->setExperiment("CAM");
    std::vector<IRTimelineEntry_s*> entries = {modeEntry("SCIENCE", 600), takeImage(60, "LEVEL"),
                                                 modeEntry("IDLE", -60, true)};
    auto** list = static_cast<IRTimelineEntry_s**>(IR_ALLOCATE(sizeof(IRTimelineEntry_s*) * entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) list[i] = entries[i];
    warmup->setTimelineEntries(static_cast<int>(entries.size()), list);
    auto** calls = static_cast<DRParameterCall_t**>(IR_ALLOCATE(sizeof(DRParameterCall_t*) * 2));
    calls[0] = yrk_test::parameterCall("LEVEL", "1", nullptr);
    calls[1] = yrk_test::parameterCall("GAIN", "7", nullptr);
    warmup->setParameters(calls, 2);
    warmup->setUserDefinedMinDuration(900);
    ASSERT_TRUE(extension()->addActivityEntry(warmup));
  }
  static IRTimelineEntry_s* takeImage(double time, const char* exposure) {
    IRTimelineEntry_s* entry = modeEntry("SCIENCE", time);
    IRActionDef_t* action = entry->actionDef;
    action->hasMode = 0;
    IRFreeSafeMemory(reinterpret_cast<void**>(&action->mode));
    action->hasActionCall = 1;
    action->actionCall = IRCreateNewActionCall();
    std::snprintf(action->actionCall->label, sizeof action->actionCall->label, "TAKE_IMG");
    IRAppend(action->actionCall->parameter, action->actionCall->nrOfParameters,
             yrk_test::parameterCall("EXPOSURE", exposure, nullptr));
    return entry;
  }
  static std::vector<std::string> parametersOf(TimelineEntryInstance* instance) {
    std::vector<std::string> parameters;
    for (int i = 0; i < *instance->getNrOfInstanceParameters(); ++i) {
      const DRParameterCall_t* call = (*instance->getInstanceParameters())[i];
      parameters.push_back(std::string(call->label) + "=" + call->value->text);
    }
    return parameters;
  }
  qent_test::ExperimentPluginDouble plugins;
};

TEST_F(ActivityInstanceTest, AnActivityExpandsOnceAtItsTimeWithItsParameters) {
  defineWarmup();
  readTimeline("01:00:00 CAM ACTIVITY WARMUP(LEVEL=3)\n");
  ASSERT_EQ(IRGetNrOfTimelineEntries(), 1) << allLines();
  // Below level 2 activities stay as they are.
  expand(1);
  EXPECT_EQ(expanded(), std::vector<std::string>{"3600 2 WARMUP"});
  expand(2);
  const std::vector<std::string> once = {"3600 2 WARMUP", "3660 3 TAKE_IMG", "4200 0 UNKNOWN", "4440 0 UNKNOWN"};
  EXPECT_EQ(expanded(), once) << joined(readerMessages());
  auto* activity = dynamic_cast<ActivityInstance*>(extension()->getInstances(yrkng::ACTIVITY_INSTANCE).at(0));
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->getActivityDefinition()->isExpanded, 1);
  EXPECT_DOUBLE_EQ(activity->getDuration(), 900);
  EXPECT_EQ(activity->getExperimentLabel(), "CAM");
  // The timeline's value wins; the definition adds what the timeline left out.
  EXPECT_EQ(parametersOf(activity), (std::vector<std::string>{"LEVEL=3", "GAIN=7"}));
  EXPECT_EQ(activity->getParameter("LEVEL"), nullptr);
  // The action took the activity's value for the parameter it names.
  TimelineEntryInstance* image = extension()->getInstances(yrkng::ACTION_INSTANCE).at(0);
  EXPECT_EQ(parametersOf(image), std::vector<std::string>{"EXPOSURE=3"});
  // Its typed value follows: a plugin reads 3, not what the placeholder held.
  ASSERT_NE(image->getParameter("EXPOSURE"), nullptr) << joined(readerMessages());
  EXPECT_DOUBLE_EQ(image->getParameter("EXPOSURE")->getDouble(0), 3);
  EXPECT_TRUE(readerMessages().empty()) << joined(readerMessages());
  // The core's timeline now holds the expanded activity: expanding it again adds nothing.
  expand(2);
  EXPECT_EQ(expanded(), once);
}

TEST_F(ActivityInstanceTest, TheDefinitionsTimelineFunctionRunsBeforeTheEntriesAreAdded) {
  defineWarmup("warm");
  extension()->setExperimentPlugin(&plugins);
  size_t seen = 0;
  plugins.onTimeline = [&seen](TimelineEntryInstance*, yrkng::ITimeline* timeline) {
    seen = timeline->getInstances().size();
    return true;
  };
  readTimeline("01:00:00 CAM ACTIVITY WARMUP\n");
  expand(3);
  EXPECT_EQ(plugins.calls, std::vector<std::string>{"CAM warm WARMUP"});
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(expanded().size(), 4u);

  // A refusal stops the run before anything is added; the activity stays unexpanded.
  plugins.onTimeline = [](TimelineEntryInstance*, yrkng::ITimeline*) { return false; };
  readTimeline("01:00:00 CAM ACTIVITY WARMUP\n");
  std::unique_ptr<TimelineEntryInstance> activity(
      yrkng::TimelineEntryFactory::createTimelineInstance(IRGetTimelineEntries()[0]));
  yrkng::Timeline timeline;
  EXPECT_THROW(activity->expand(&timeline, 2), yrkng::abort_simulation);
  EXPECT_EQ(timeline.size(), 0u);
  EXPECT_EQ(dynamic_cast<ActivityInstance*>(activity.get())->getActivityDefinition()->isExpanded, 0);
}

TEST_F(ActivityInstanceTest, ExpandingOneInstanceTwiceAddsItsEntriesOnce) {
  defineWarmup();
  std::unique_ptr<TimelineEntryInstance> activity(
      yrkng::TimelineEntryFactory::createTimelineInstance(yrkng::ACTIVITY_INSTANCE, "CAM", "WARMUP"));
  ASSERT_NE(activity, nullptr) << joined(readerMessages());
  EXPECT_EQ(parametersOf(activity.get()), (std::vector<std::string>{"LEVEL=1", "GAIN=7"}));
  yrkng::Timeline timeline;
  activity->expand(&timeline, 2);
  activity->expand(&timeline, 2);
  EXPECT_EQ(timeline.size(), 3u);
  // A copy shares the definition and carries the expanded mark.
  std::unique_ptr<yrkng::ITimelineInstance> copy(activity->clone());
  auto* copied = dynamic_cast<ActivityInstance*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getDefinition(), activity->getDefinition());
  EXPECT_NE(copied->getTimelineInstance(), activity->getTimelineInstance());
  copied->expand(&timeline, 2);
  EXPECT_EQ(timeline.size(), 3u);
}

TEST_F(ActivityInstanceTest, CreationByLabelsNeedsTheActivityOfThatExperiment) {
  defineWarmup();
  const std::pair<const char*, const char*> unknown[] = {{"CAM", "COOLDOWN"}, {"SSMM", "WARMUP"}};
  for (const auto& labels : unknown) {
    IRResetErrorBuffer();
    EXPECT_EQ(yrkng::TimelineEntryFactory::createTimelineInstance(yrkng::ACTIVITY_INSTANCE, labels.first,
                                                                  labels.second),
              nullptr);
    EXPECT_EQ(readerMessages(), std::vector<std::string>{std::string("Could not find activity ") + labels.second +
                                                         " in experiment " + labels.first});
  }
  std::unique_ptr<TimelineEntryInstance> activity(
      yrkng::TimelineEntryFactory::createTimelineInstance(yrkng::ACTIVITY_INSTANCE, "CAM", "WARMUP"));
  const IRTimelineEntry_s* entry = activity->getTimelineInstance();
  EXPECT_EQ(entry->entryKind, IR_ACTIVITY_ENTRY);
  EXPECT_EQ(entry->timeKind, IR_TIME_ENTRY);
  EXPECT_STREQ(entry->activityDef->activity, "WARMUP");
  EXPECT_STREQ(entry->activityDef->experiment, "CAM");
  EXPECT_EQ(activity->getInstanceLabel(), "WARMUP");
}

}  // namespace
