// The commanding interface's questions about events, state parameters,
// downlink rates and the environment.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"
#include "YRK/YRKNG/src/PluginApi/IEnv.h"
#include "YRK/YRKNG/src/PluginApi/ValueText.h"
#include "YRK/YRKNG/src/PluginApiImpl/ComGenPluginApi.h"

namespace yrkng {

namespace {

// True for an input occurrence of that item and state.
bool occurrenceOf(const EHEventItem_t* occurrence, const EHStateItem_s* item, int state) {
  return occurrence != nullptr && occurrence->stateItem == item && occurrence->state == state;
}

}  // namespace

bool ComGenPluginApi::getCountedEventTime(const char* stateLabel, int count, double& time) {
  time = 0;
  const std::string label = stateLabel != nullptr ? stateLabel : "";
  int state = 0;
  const EHStateItem_s* item = EventHandlerGetEventState(label.c_str(), "", "", &state);
  if (item == nullptr) {
    logError("The event state " + label + "is not defined");
    return false;
  }
  bool found = false;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (!occurrenceOf(occurrence, item, state) || occurrence->count != count) continue;
    time = occurrence->time + EHEventRefDate;
    found = true;
  }
  return found;
}

double* ComGenPluginApi::getEventTimes(const char* stateLabel, unsigned& count, double start, double end) {
  count = 0;
  const std::string label = stateLabel != nullptr ? stateLabel : "";
  int state = 0;
  const EHStateItem_s* item = EventHandlerGetEventState(label.c_str(), "", "", &state);
  if (item == nullptr) {
    logError("The event state " + label + " is not defined");
    return nullptr;
  }
  const double from = start - EHEventRefDate;
  const double to = end - EHEventRefDate;
  if (EHEventStartTime > from) {
    logError("The search start time " + writtenAsText(start) + " is before the event list start");
    return nullptr;
  }
  if (to > EHEventEndTime) {
    logError("The search end time " + writtenAsText(end) + " is after the event list end");
    return nullptr;
  }
  std::vector<double> times;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrenceOf(occurrence, item, state) && occurrence->time >= from && occurrence->time <= to)
      times.push_back(occurrence->time + EHEventRefDate);
  }
  if (times.empty()) return nullptr;
  auto* array = new double[times.size()];
  std::copy(times.begin(), times.end(), array);
  timeArrays.push_back(array);
  count = static_cast<unsigned>(times.size());
  return array;
}

YRKValue* ComGenPluginApi::getStateParameter(const char* experiment, const char* parameter) {
  const std::string experimentText = experiment != nullptr ? experiment : "";
  const std::string name = parameter != nullptr ? parameter : "";
  const DRExperiment_t* record = DRGetExperimentL(experimentText.c_str());
  if (record == nullptr)
    logError("Attempt to register an input parameter to an experiment that doesn't exist: " + experimentText);
  bool counted = false;
  YRKValue* result = nullptr;
  const int total = record != nullptr ? DRGetNrOfParameters(record) : 0;
  for (int i = 0; i < total; ++i) {
    const DRParameter_s* candidate = DRGetParameter(record, i);
    if (candidate == nullptr || candidate->stateParameter != 1 || YRKStrCmpLabels(candidate->label, name.c_str()) != 0)
      continue;
    counted = true;
    if (candidate->hasDefault == 0 || candidate->defaultValue == nullptr) {
      logError("State parameter " + name + " does not have a default value");
      result = nullptr;
      continue;
    }
    auto* value = new YRKValueImpl(YRKValueImpl::getDataType(candidate->defaultValue->valueType), 1);
    YRKValueImpl::setDataValue(*value, *candidate->defaultValue);
    values.push_back(value);
    result = value;
  }
  if (!counted) logError("State parameter " + name + " does not exist in experiment" + experimentText);
  return result;
}

bool ComGenPluginApi::createEventAtTime(const char* event, bool active, double time, int count) {
  const std::string name = event != nullptr ? event : "";
  std::string label = name;
  if (const EHEventDef_t* definition = EventHandlerGetEventLabel(name.c_str())) {
    const char* own = active ? definition->stateLabel1 : definition->stateLabel2;
    label = own[0] != '\0' ? own : (active ? definition->activePORLabel : definition->inactivePORLabel);
  }
  int state = 0;
  EHStateItem_s* item = EventHandlerGetEventState(label.c_str(), "", "", &state);
  if (item == nullptr) {
    logError("Attempt to add an event state," + name + ", that could not be found in the event definition file");
    return false;
  }
  EHEventItem_t* occurrence = EHAddInputEvent(item, 0);
  if (occurrence == nullptr) return false;
  occurrence->stateItem = item;
  occurrence->state = state;
  occurrence->hasCount = count >= 0 ? 1 : 0;
  occurrence->count = count;
  occurrence->isTimed = 1;
  occurrence->time = time - EHEventRefDate;
  occurrence->countTo = 0;
  occurrence->sequence = 0;
  EHResortRecords();
  return true;
}

bool ComGenPluginApi::getDownlinkValueAtTime(const char* experiment, const char* modeOrModule, const char* state,
                                             double& value, const double& time) {
  const std::string experimentText = experiment != nullptr ? experiment : "";
  const std::string modeText = modeOrModule != nullptr ? modeOrModule : "";
  const void* record = nullptr;
  if (state != nullptr) {
    record = DRGetModuleStateL(experimentText.c_str(), modeText.c_str(), state);
    if (record == nullptr)
      logError("Could not find module state " + std::string(state) + " of module " + modeText + " in experiment " +
               experimentText);
  } else {
    record = DRGetModeL(experimentText.c_str(), modeText.c_str());
    if (record == nullptr) logError("Could not find mode " + modeText + " in experiment " + experimentText);
  }
  if (record == nullptr) return false;
  CRValue_t rate{};
  if (CRGetResourceValueAtTime(CR_RES_DOWNLINK_RATE, record, &rate, time) == 0 || rate.type != CR_VALUE_REAL)
    return false;
  value = rate.realValue;
  return true;
}

IEventInstance* ComGenPluginApi::createEventInstance(const char* event, bool active, double time) {
  return event != nullptr ? eventTimeline.createInstance(event, active, time) : nullptr;
}

std::vector<IEventInstance*> ComGenPluginApi::getAllEvents(double start, double end) {
  boundsOrTimeline(start, end);
  std::vector<IEventInstance*> kept;
  for (IEventInstance* instance : eventTimeline.getInstances()) {
    const double time = instance->getExecutionTime();
    if (time >= start && time <= end) kept.push_back(instance);
  }
  return kept;
}

IEventInstance** ComGenPluginApi::getEventInstances(const char* event, double start, double end, unsigned& count) {
  count = 0;
  if (event == nullptr) return nullptr;
  std::vector<IEventInstance*> kept;
  for (IEventInstance* instance : eventTimeline.getInstances(event)) {
    const double time = instance->getExecutionTime();
    if (time > end) break;  // ascending times: nothing later is inside
    if (time >= start) kept.push_back(instance);
  }
  if (kept.empty()) return nullptr;
  auto* array = new IEventInstance*[kept.size()];
  std::copy(kept.begin(), kept.end(), array);
  eventArrays.push_back(array);
  count = static_cast<unsigned>(kept.size());
  return array;
}

std::vector<IEventInstance*> ComGenPluginApi::findEventInstances(const std::string& event, double start, double end) {
  boundsOrTimeline(start, end);
  unsigned count = 0;
  IEventInstance** array = getEventInstances(event.c_str(), start, end, count);
  std::vector<IEventInstance*> found;
  for (unsigned i = 0; i < count; ++i)
    if (array[i] != nullptr) found.push_back(array[i]);
  return found;
}

IEventInstance* ComGenPluginApi::getCountedEventInstance(const char* event, int count) {
  if (event == nullptr) return nullptr;
  for (IEventInstance* instance : eventTimeline.getInstances(event)) {
    const YRKValue* property = instance->getProperty("count");
    if (property != nullptr && property->getUInt(0) == static_cast<unsigned>(count)) return instance;
  }
  return nullptr;
}

bool ComGenPluginApi::getEnvParam(const char* parameter, double time, double* results) {
  if (env == nullptr) return false;
  try {
    env->getValuesAt(parameter, time, results);
    return true;
  } catch (const std::exception& error) {
    logError(std::string("Error during environment parsing ") + error.what());
    return false;
  }
}

}  // namespace yrkng
