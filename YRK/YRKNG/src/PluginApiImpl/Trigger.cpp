#include "YRK/YRKNG/src/PluginApiImpl/Trigger.h"

#include <iostream>
#include <stdexcept>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"
#include "platform/StandardStreams.h"

namespace yrkng {

namespace {

constexpr const char* kDelayStillActive = "Timeline Execution error, previous Trigger delay still active";

void stopExecutor() { TEExecutionState = TE_STATE_STOPPED; }

}  // namespace

Trigger::Trigger(const std::string& library, IPlugin* pluginObject, PluginTriggerFunction_t pluginFunction,
                 unsigned triggerNumber, const char* experimentLabel, const char* elementLabel)
    : plugin(pluginObject), function(pluginFunction), number(triggerNumber), libraryName(library) {
  YRKSafeStrCopy(experiment, sizeof experiment, experimentLabel != nullptr ? experimentLabel : "");
  YRKSafeStrCopy(element, sizeof element, elementLabel != nullptr ? elementLabel : "");
}

bool Trigger::countAllows() {
  if (eventCount == -1) return true;
  const int current = eventState != nullptr ? eventState->count : -1;
  if (delay <= 0.0) return eventCount == current;
  if (!delayPending) savedCount = current;
  return eventCount == savedCount;
}

bool Trigger::checkCondition() { return countAllows(); }

bool Trigger::passDelay(void* data) {
  if (delay <= 0.0) return true;
  if (delayExpired) {
    delayExpired = false;
    delayPending = false;
    return true;
  }
  if (delayPending) {
    if (cycleActive) return false;
    // A second occurrence inside the delay: the run cannot go on. The message
    // also reaches the executor's messages so that the log says why it stopped.
    qent::standardError() << kDelayStillActive << std::endl;
    TEReportError(YRK_SEVERITY_ERROR, kDelayStillActive);
    stopExecutor();
    return false;
  }
  if (cycleActive) return true;
  remainingDelay = delay;
  delayStart = TECurrentDateTime;
  savedData = data;
  delayPending = true;
  delayExpired = false;
  return false;
}

void Trigger::trigger(void* data) {
  if (!countAllows() || !passDelay(data)) return;
  if (cycle > 0.0 && !cycleActive) {
    cycleActive = true;
    savedData = data;
    lastCycleTime = TECurrentDateTime;
  }
  fire(data);
}

void Trigger::stopAfter(const char* lead, const std::exception& error) {
  TEReportError(YRK_SEVERITY_INFO, (std::string(lead) + error.what()).c_str());
  TEReportError(YRK_SEVERITY_ERROR, ("Simulation aborted during the execution of " + libraryName + " for experiment " +
                                     experiment)
                                        .c_str());
  stopExecutor();
}

void Trigger::fire(void* data) {
  for (YRKInput* input : inputs) {
    try {
      input->update(data);
    } catch (const std::exception& error) {
      TEReportErrorString(YRK_SEVERITY_FATAL, "Caught exception during input parameter update: %s", error.what());
      stopExecutor();
      return;
    }
  }
  for (YRKOutput* output : outputs) output->disableProfile();
  try {
    (plugin->*function)(number);
  } catch (const abort_simulation& error) {
    stopAfter("", error);
    return;
  } catch (const std::exception& error) {
    stopAfter("Exception caught during trigger execution of ", error);
    return;
  }
  for (YRKOutput* output : outputs) {
    output->updatePointers(data);
    if (output->isUpdated()) output->update();
  }
  for (YRKOutputItem* item : outputItems)
    if (item->isUpdated()) item->update(data);
}

void Trigger::processPost() {
  const double now = TECurrentDateTime;
  if (delayPending) {
    remainingDelay -= now - delayStart;
    if (remainingDelay <= 0.0) {
      remainingDelay = 0.0;
      delayExpired = true;
      trigger(savedData);
    } else {
      delayStart = now;
    }
  }
  if (cycleActive && now >= lastCycleTime + cycle) {
    trigger(savedData);
    lastCycleTime = now;
  }
  bool changed = false;
  for (YRKOutput* output : outputs)
    if (output->profileInProgress() && output->processProfile(now)) changed = true;
  if (changed) {
    const int id = TEGetExperimentID(experiment);
    if (id >= 0) TEExperiment[id]->changes.resourcesChanged = 1;
  }
}

void Trigger::resetParams() {
  for (YRKInput* input : inputs) input->reset();
  for (YRKOutput* output : outputs) output->reset();
  for (YRKOutputItem* item : outputItems) item->reset();
}

void Trigger::reset() {
  cycleActive = false;
  lastCycleTime = 0.0;
  savedData = nullptr;
  remainingDelay = 0.0;
  delayStart = 0.0;
  delayExpired = false;
  delayPending = false;
  for (YRKOutput* output : outputs) output->disableProfile();
  resetParams();
}

void Trigger::deactivateConstraint(YRKValue* value) {
  YRKOutputItem* item = dynamic_cast<YRKOutputItem*>(value);
  if (item == nullptr)
    throw std::runtime_error("deactivateConstraintForcing called with an invalid constraint pointer");
  item->deactivateConstraint();
}

}  // namespace yrkng
