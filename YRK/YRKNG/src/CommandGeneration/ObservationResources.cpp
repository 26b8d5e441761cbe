/*
 * Turns an observation into resource envelopes and, per experiment, sums what the running
 * observations use at the executor's current date. An observation moves one way, from the inactive
 * to the active to the finished list, as TECurrentDateTime passes its start and end. The sums read
 * only the active list, so they depend on sortLists having run after the last addConsumer, and on
 * updateInactiveList and then updateActiveList having run for the current date. Envelope times
 * count from the observation's start, so each lookup subtracts startTime.
 */
#include "YRK/YRKNG/src/CommandGeneration/ObservationResources.h"

#include <algorithm>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/CGExecutorInterface.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"

namespace yrkng {

namespace {
// An averaged volume spread over an interval this short or shorter is dropped.
const double SHORTEST_INTERVAL = 0.001;
// Bits per byte: averaged volumes become rates.
const double BITS = 8.0;
}  // namespace

ObservationResources::ObservationResources(const char* value) : label(value != nullptr ? value : "") {}

// Copies the labels and window, then builds one envelope per profile. The experiment label has to
// be set before the flow loops, because getDataFlowIndex looks the flow up in that experiment's
// description.
ObservationResources::ObservationResources(ObservationInstance* instance) : label(instance->getInstanceLabel()) {
  experimentLabel = instance->getExperimentLabel();
  if (instance->getHasModule()) setModuleLabel(instance->getModuleName().c_str());
  startTime = instance->getExecutionTime();
  const double duration = instance->getDuration();
  endTime = startTime + duration;
  if (instance->getNrOfDataRateValues() > 0)
    addDataRateEnvelope(plainEnvelope(instance->getNrOfDataRateValues(), instance->getDataRateValues()));
  if (instance->getNrOfPowerValues() > 0)
    addPowerEnvelope(plainEnvelope(instance->getNrOfPowerValues(), instance->getPowerValues()));
  if (instance->getNrOfDataVolumes() > 0) {
    // Averaged volumes are stored as a data rate, so such an observation gets no data-volume
    // envelope from these values and answers data-rate queries instead.
    if (instance->getDVUseAverageValues()) {
      addDataRateEnvelope(averagedEnvelope(instance->getNrOfDataVolumes(), instance->getDataVolumeValues(), duration));
    } else {
      addDataVolumeEnvelope(plainEnvelope(instance->getNrOfDataVolumes(), instance->getDataVolumeValues()));
    }
  }
  for (int i = 0; i < instance->getNrOfFlowDataRates(); ++i) {
    const IRFlowProfile_t* profile = instance->getFlowDataRateList()[i];
    const int flow = getDataFlowIndex(profile->label);
    // A flow that the experiment's description does not define is skipped before its envelope is
    // allocated, so nothing has to be freed here.
    if (flow < 0) continue;
    ResourceEnvelope* envelope = plainEnvelope(profile->nrOfValues, profile->value);
    envelope->setDataFlowIndex(flow);
    addDataRateEnvelope(envelope);
  }
  for (int i = 0; i < instance->getNrOfFlowDataVolumes(); ++i) {
    const IRFlowProfile_t* profile = instance->getFlowDataVolumeList()[i];
    const int flow = getDataFlowIndex(profile->label);
    if (flow < 0) continue;
    // The same split as for the observation's own volumes, but decided for each flow profile by
    // its own flag.
    const bool averaged = profile->isAverage != 0;
    ResourceEnvelope* envelope = averaged ? averagedEnvelope(profile->nrOfValues, profile->value, duration)
                                          : plainEnvelope(profile->nrOfValues, profile->value);
    envelope->setDataFlowIndex(flow);
    if (averaged) {
      addDataRateEnvelope(envelope);
    } else {
      addDataVolumeEnvelope(envelope);
    }
  }
}

ObservationResources::~ObservationResources() {
  for (auto* list : {&dataRateEnvelopes, &powerEnvelopes, &dataVolumeEnvelopes})
    for (ResourceEnvelope* envelope : *list) delete envelope;
}

// Copies the pairs unchanged. A count of 0 gives an empty envelope, not null, and the caller takes
// ownership.
ResourceEnvelope* ObservationResources::plainEnvelope(int count, DRProfileValue_t** values) {
  auto* envelope = new ResourceEnvelope();
  for (int i = 0; i < count; ++i) envelope->addValuePair(values[i]->timeOffset, values[i]->value);
  return envelope;
}

// Each volume is multiplied by 8 and divided by the time to the next pair, or to the end of the
// observation for the last one. With a duration of 30 and the pairs (0, 100) and (10, 50), the
// rates are 100 * 8 / 10 = 80 from 0 and 50 * 8 / 20 = 20 from 10.
ResourceEnvelope* ObservationResources::averagedEnvelope(int count, DRProfileValue_t** values, double duration) {
  auto* envelope = new ResourceEnvelope();
  for (int i = 0; i < count; ++i) {
    const double until = i + 1 < count ? values[i + 1]->timeOffset : duration;
    const double interval = until - values[i]->timeOffset;
    // The test also keeps out zero and negative intervals, for instance two pairs at the same time
    // or a last pair at or after the duration, so there is no division by zero.
    if (interval > SHORTEST_INTERVAL) envelope->addValuePair(values[i]->timeOffset, values[i]->value * BITS / interval);
  }
  return envelope;
}

ResourceEnvelope* ObservationResources::ownEnvelope(const std::vector<ResourceEnvelope*>& list) {
  for (ResourceEnvelope* envelope : list)
    if (envelope->getDataFlowIndex() < 0) return envelope;
  return nullptr;
}

// The first match wins: a later envelope with the same flow index is not reached.
const ResourceEnvelope* ObservationResources::flowEnvelope(const std::vector<ResourceEnvelope*>& list,
                                                           int flowIndex) {
  for (const ResourceEnvelope* envelope : list)
    if (envelope->getDataFlowIndex() == flowIndex) return envelope;
  return nullptr;
}

void ObservationResources::setModuleLabel(const char* module) {
  // A null name is stored as an empty label, yet the observation still counts as having a module.
  moduleLabel = module != nullptr ? module : "";
  hasModule = true;
}

bool ObservationResources::getDataRateResource(double* value, int flowIndex) const {
  const ResourceEnvelope* envelope = flowEnvelope(dataRateEnvelopes, flowIndex);
  if (atEndTime || envelope == nullptr) return false;
  *value = envelope->getEnvelopeValue(TECurrentDateTime - startTime);
  return true;
}

bool ObservationResources::getPowerResource(double* value) const {
  const ResourceEnvelope* envelope = getPowerEnvelope();
  if (atEndTime || envelope == nullptr) return false;
  *value = envelope->getEnvelopeValue(TECurrentDateTime - startTime);
  return true;
}

// Unlike power and data rate, this ignores atEndTime, so a volume can still be answered in the
// step that falls exactly on the end. TEDeltaTime is passed along because the envelope also
// reports what was triggered, not just a value at one instant.
bool ObservationResources::getDataVolumeResource(double* value, int flowIndex, YRKBool_t* triggered,
                                                 double* triggeredValue) const {
  const ResourceEnvelope* envelope = flowEnvelope(dataVolumeEnvelopes, flowIndex);
  if (envelope == nullptr) return false;
  *value = envelope->getTriggeredEnvelopeValue(TECurrentDateTime - startTime, TEDeltaTime, triggered, triggeredValue);
  return true;
}

int ObservationResources::getDataFlowIndex(const char* flow) const {
  const DRExperiment_t* experiment = DRGetExperimentL(experimentLabel.c_str());
  if (experiment == nullptr || flow == nullptr) return -1;
  for (int i = 0; i < experiment->nrOfDataflowDefs; ++i)
    if (YRKCompareLabels(experiment->dataflowDef[i]->label, flow)) return i;
  return -1;
}

// Takes ownership through consumers; the other lists only point to the same objects. The new entry
// goes to the back of the inactive list, so sortLists has to run before the next update.
bool ExperimentResources::addConsumer(ObservationResources* consumer) {
  consumers.push_back(consumer);
  inactiveList.push_back(consumer);
  return true;
}

bool ExperimentResources::compareStartTimes(const ObservationResources* a, const ObservationResources* b) {
  return a->getStartTime() < b->getStartTime();
}

bool ExperimentResources::compareEndTimes(const ObservationResources* a, const ObservationResources* b) {
  return a->getEndTime() < b->getEndTime();
}

void ExperimentResources::sortLists() { std::stable_sort(inactiveList.begin(), inactiveList.end(), compareStartTimes); }

// Stops at the first observation that has not started, which is why the list must be sorted by
// start. A start equal to the current date counts as started.
void ExperimentResources::updateInactiveList() {
  size_t started = 0;
  while (started < inactiveList.size() && !(TECurrentDateTime < inactiveList[started]->getStartTime())) {
    activeList.push_back(inactiveList[started]);
    ++started;
  }
  if (started == 0) return;
  inactiveList.erase(inactiveList.begin(), inactiveList.begin() + static_cast<long>(started));
  // The new arrivals were appended in start order; updateActiveList looks only at the front and
  // needs the earliest end there.
  std::stable_sort(activeList.begin(), activeList.end(), compareEndTimes);
}

// Should run after updateInactiveList: an observation whose whole window lies in the past then
// passes through the active list to the finished one in the same step, and is not summed.
void ExperimentResources::updateActiveList() {
  while (!activeList.empty()) {
    ObservationResources* next = activeList.front();
    if (TECurrentDateTime < next->getEndTime()) return;
    if (next->getEndTime() < TECurrentDateTime) {
      next->setAtEndTime(false);
      finishedList.push_back(next);
      activeList.erase(activeList.begin());
      continue;
    }
    // Ending exactly now: still active this step, without power or data rate.
    for (ObservationResources* ending : activeList) {
      // The list is sorted by end, so those ending now stand together at the front. If the current
      // date is 100 and the ends are 100, 100 and 120, the first two are marked and the third
      // stops the loop.
      if (ending->getEndTime() != TECurrentDateTime) break;
      ending->setAtEndTime(true);
    }
    // The front entry stays in the list, so going round again would never end.
    return;
  }
}

void ExperimentResources::resetResources() {
  // Only consumers is deleted from; the other three lists hold the same pointers and are just
  // cleared, since deleting through them would free an observation twice.
  for (ObservationResources* consumer : consumers) delete consumer;
  consumers.clear();
  activeList.clear();
  inactiveList.clear();
  finishedList.clear();
}

// Adds to the sum without resetting it, so the caller supplies the starting value. A false result
// means the sum was left as it was, which differs from a true result with a total of 0.
bool ExperimentResources::getPowerProfileValue(double* sum) const {
  bool answered = false;
  for (const ObservationResources* observation : activeList) {
    double value = 0.0;
    if (!observation->getPowerResource(&value)) continue;
    *sum += value;
    answered = true;
  }
  return answered;
}

bool ExperimentResources::getDataRateProfileValue(double* sum, int flowIndex) const {
  bool answered = false;
  for (const ObservationResources* observation : activeList) {
    double value = 0.0;
    if (!observation->getDataRateResource(&value, flowIndex)) continue;
    *sum += value;
    answered = true;
  }
  return answered;
}

// The trigger flag is only ever raised here, never lowered, so the caller has to clear it and
// triggeredSum beforehand. Several observations triggering in one step add up their amounts.
bool ExperimentResources::getDataVolumeProfileValue(double* sum, int flowIndex, YRKBool_t* triggered,
                                                    double* triggeredSum) const {
  bool answered = false;
  for (const ObservationResources* observation : activeList) {
    double value = 0.0;
    YRKBool_t hit = 0;
    double amount = 0.0;
    if (!observation->getDataVolumeResource(&value, flowIndex, &hit, &amount)) continue;
    *sum += value;
    if (hit != 0) {
      *triggered = 1;
      *triggeredSum += amount;
    }
    answered = true;
  }
  return answered;
}

}  // namespace yrkng
