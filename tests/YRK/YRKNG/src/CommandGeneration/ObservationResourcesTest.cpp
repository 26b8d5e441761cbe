// Observation resources: envelopes built from an observation's profiles, and
// one experiment's pending, active and finished observations answering the
// summed power, data rate and data volume step by step.
#include <memory>

#include "CommandGenerationFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRKNG/src/CommandGeneration/CGExecutorInterface.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationResources.h"

namespace {

using yrkng::ExperimentResources;
using yrkng::ObservationResources;
using yrkng::ResourceEnvelope;

typedef std::vector<std::pair<double, double>> Pairs;

Pairs pairsOf(const ResourceEnvelope* envelope) {
  Pairs pairs;
  for (size_t i = 0; envelope != nullptr && i < envelope->size(); ++i)
    pairs.emplace_back(envelope->getTime(i), envelope->getValue(i));
  return pairs;
}

void addPoints(DRProfileValue_t**& list, int& count, const Pairs& points) {
  for (const auto& point : points) IRAppend(list, count, IRCreateDataVolumeProfileValue(point.first, point.second));
}

ResourceEnvelope* envelope(const Pairs& pairs, int flow = -1) {
  auto* made = new ResourceEnvelope();
  for (const auto& pair : pairs) made->addValuePair(pair.first, pair.second);
  made->setDataFlowIndex(flow);
  return made;
}

ObservationResources* consumer(const char* label, double start, double end) {
  auto* made = new ObservationResources(label);
  made->setExperimentLabel("CAM");
  made->setStartTime(start);
  made->setEndTime(end);
  return made;
}

class ObservationResourcesTest : public CommandGenerationFixture {
 protected:
  // SCAN of CAM at 100 s for 60 s: power 10 W then 30 W from 20 s, and data
  // volumes of 100 at 0 s, 1 at 50 s and 3 at 50.0005 s.
  std::unique_ptr<yrkng::ObservationInstance> scan(bool averaged) {
    readTimeline("");
    IRTimelineEntry_s* entry = observationEntry("CAM", "SCAN", 100);
    IRObservationDef_s* observation = entry->observationDef;
    addPoints(observation->powerProfile, observation->nrOfPowerValues, {{0, 10}, {20, 30}});
    addPoints(observation->dataVolumeProfile, observation->nrOfDataVolumeValues, {{0, 100}, {50, 1}, {50.0005, 3}});
    observation->isAverageVolume = averaged ? 1 : 0;
    IRFlowProfile_t* flow = IRCreateDataFlowProfile("NO_SUCH_FLOW");
    addPoints(flow->value, flow->nrOfValues, {{0, 5}});
    IRAppend(observation->flowDataRateProfile, observation->nrOfFlowDataRateProfiles, flow);
    std::unique_ptr<yrkng::ObservationInstance> instance(new yrkng::ObservationInstance(entry));
    IRFreeTimelineEntry(entry);
    instance->init();
    return instance;
  }
};

TEST_F(ObservationResourcesTest, AnObservationsProfilesBecomeItsEnvelopes) {
  auto averaged = scan(true);
  ObservationResources resources(averaged.get());
  EXPECT_EQ(resources.getLabel(), "SCAN");
  EXPECT_EQ(resources.getExperimentLabel(), "CAM");
  EXPECT_EQ(resources.getModuleLabel(), "UNDEFINED");
  EXPECT_FALSE(resources.getHasModule());
  EXPECT_DOUBLE_EQ(resources.getStartTime() - IRGetTimelineRefDate(), 100);
  EXPECT_DOUBLE_EQ(resources.getEndTime() - resources.getStartTime(), 60);
  EXPECT_EQ(pairsOf(resources.getPowerEnvelope()), (Pairs{{0, 10}, {20, 30}}));
  // Averaged volumes are rates over their intervals (bits from bytes); the
  // volume followed 0.5 ms later is dropped, the last runs to the end.
  const Pairs rates = pairsOf(resources.getDataRateEnvelope());
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0], (std::pair<double, double>{0, 16}));
  EXPECT_DOUBLE_EQ(rates[1].first, 50.0005);
  EXPECT_DOUBLE_EQ(rates[1].second, 3 * 8 / 9.9995);
  EXPECT_EQ(resources.getDataVolumeEnvelope(), nullptr);
  // The profile of a flow the description lacks is left out.
  EXPECT_EQ(resources.getDataFlowIndex("NO_SUCH_FLOW"), -1);
  double value = -1;
  EXPECT_FALSE(resources.getDataRateResource(&value, 0));
  EXPECT_DOUBLE_EQ(value, -1);

  auto plain = scan(false);
  ObservationResources volumes(plain.get());
  EXPECT_EQ(pairsOf(volumes.getDataVolumeEnvelope()), (Pairs{{0, 100}, {50, 1}, {50.0005, 3}}));
  EXPECT_EQ(volumes.getDataRateEnvelope(), nullptr);
}

TEST_F(ObservationResourcesTest, AnExperimentSumsItsActiveObservationsStepByStep) {
  ExperimentResources experiment("CAM");
  // LATE is added first but starts last; B's flow 1 rate only answers for flow 1.
  ObservationResources* late = consumer("LATE", 300, 400);
  ObservationResources* a = consumer("A", 100, 160);
  a->addPowerEnvelope(envelope({{0, 10}}));
  a->addDataVolumeEnvelope(envelope({{60, 5}}));
  ObservationResources* b = consumer("B", 130, 200);
  b->addPowerEnvelope(envelope({{0, 4}}));
  b->addDataRateEnvelope(envelope({{0, 3}}, 1));
  for (ObservationResources* observation : {late, a, b}) EXPECT_TRUE(experiment.addConsumer(observation));
  experiment.sortLists();
  TEDeltaTime = 10;
  struct Step {
    double time;
    const char* power;  // "-" when no active observation answers
    const char* flowRate;
    const char* volume;  // value/triggered sum
    size_t active;
  };
  const Step steps[] = {
      {90, "-", "-", "-", 0},       {100, "10", "-", "0/0", 1}, {130, "14", "3", "0/0", 2},
      // A ends now: no power from it, but its last volume still counts.
      {160, "4", "3", "5/5", 2},    {170, "4", "3", "-", 1},    {200, "-", "-", "-", 1},
      {210, "-", "-", "-", 0},      {300, "-", "-", "-", 1},
  };
  for (const Step& step : steps) {
    TECurrentDateTime = step.time;
    experiment.updateActiveList();
    experiment.updateInactiveList();
    double power = 0;
    double rate = 0;
    double volume = 0;
    double triggeredVolume = 0;
    YRKBool_t triggered = 0;
    const bool powered = experiment.getPowerProfileValue(&power);
    const bool rated = experiment.getDataRateProfileValue(&rate, 1);
    const bool measured = experiment.getDataVolumeProfileValue(&volume, -1, &triggered, &triggeredVolume);
    EXPECT_EQ(powered ? std::to_string(static_cast<int>(power)) : "-", step.power) << step.time;
    EXPECT_EQ(rated ? std::to_string(static_cast<int>(rate)) : "-", step.flowRate) << step.time;
    EXPECT_EQ(measured ? std::to_string(static_cast<int>(volume)) + "/" +
                             std::to_string(static_cast<int>(triggered != 0 ? triggeredVolume : 0))
                       : "-",
              step.volume)
        << step.time;
    EXPECT_EQ(experiment.getActiveResourcesList().size(), step.active) << step.time;
  }
  // Without a data rate of its own, B gives none for the experiment.
  double rate = 0;
  TECurrentDateTime = 150;
  EXPECT_FALSE(b->getDataRateResource(&rate, -1));
  EXPECT_EQ(experiment.getResourcesList().size(), 3u);
  experiment.resetResources();
  EXPECT_TRUE(experiment.getResourcesList().empty());
  EXPECT_TRUE(experiment.getActiveResourcesList().empty());
}

TEST_F(ObservationResourcesTest, ObservationsStartingTogetherKeepTheirOrder) {
  ExperimentResources experiment("CAM");
  ObservationResources* first = consumer("FIRST", 100, 300);
  ObservationResources* second = consumer("SECOND", 100, 200);
  ObservationResources* earlier = consumer("EARLIER", 50, 300);
  for (ObservationResources* observation : {first, second, earlier}) experiment.addConsumer(observation);
  experiment.sortLists();
  TECurrentDateTime = 100;
  experiment.updateActiveList();
  experiment.updateInactiveList();
  // Active ones are ordered by their ends, equal ends in start order.
  std::vector<std::string> labels;
  for (const ObservationResources* observation : experiment.getActiveResourcesList())
    labels.push_back(observation->getLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"SECOND", "EARLIER", "FIRST"}));
  EXPECT_TRUE(ExperimentResources::compareStartTimes(earlier, first));
  EXPECT_FALSE(ExperimentResources::compareStartTimes(second, first));
  EXPECT_TRUE(ExperimentResources::compareEndTimes(second, first));
}

}  // namespace
