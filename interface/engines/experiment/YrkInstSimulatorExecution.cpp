// The facade's execution: the start, one step per simulation time in the
// engine's fixed order, the environment fed in, the power values and event
// changes handed back, the conflicts logged, and the end.
#include <cmath>
#include <cstdlib>
#include <exception>

#include <fmt/core.h>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ResourceBaselineReader.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/Core/PowerModelMgr.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriterProxy.h"
#include "YRK/YRKNG/src/PluginApi/PluginTypes.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"
#include "interface/engines/experiment/YrkInstSimulator.h"

template <typename Part>
int YrkInstSimulator::guarded(const char* where, Part part) {
  const ReaderMessagesFlush flush{this};
  try {
    return part();
  } catch (const yrkng::abort_simulation&) {
    logFatal("YRKNG will now exit gracefully !");
    cleanupChain();
  } catch (const std::exception& e) {
    // A plugin's failure (a negative data rate, its own exception) ends the
    // run through the facade, never through the host's process.
    logError(fmt::format("YRK {} error: {}", where, e.what()));
  } catch (...) {
    logError(fmt::format("YRK {} error: unknown exception", where));
  }
  return -1;
}

int YrkInstSimulator::setExecEnvData(environmentData_t environment) {
  TESunDirAvailable = environment.sunDirAvailable ? 1 : 0;
  for (int i = 0; i < 3; ++i) TESunDirection[i] = environment.sunDirection[i];
  TESunRadius = environment.sunAngSize;
  TESatInEclipse = environment.satInEclipse ? 1 : 0;
  yrkng::PowerModelMgr::Instance()->setSolarPanelSSA(environment.saSunAngleValid, environment.saSunAngle,
                                                     environment.solarFluxAtSpc);
  return 0;
}

int YrkInstSimulator::initTimelineExecution(double outputStep, double step, AbsTime start, AbsTime end) {
  return guarded("initialisation", [&]() {
    yrkng::ResourceBaselineReader::Instance();
    yrkng::InputReaderExt::Instance();
    if (writeOutputs) OWSetReportingInterval(static_cast<int>(outputStep / step + 0.5));
    TESurpressConflicts = 0;
    TESkipExecOnAdvance = 1;
    TECurrentDateTime = start.getSeconds();
    if (eventsLoaded) EHCurrentDateTime = start.getSeconds();
    if (configLoaded) CRCurrentDateTime = start.getSeconds();
    TEStopAtDateTime = end.getSeconds();
    TEStopTimeDefined = 1;
    // Steps come every `step` seconds: each books its state up to the next.
    TEStepLength = step;
    ConfigReaderReset();
    TESunDirAvailable = 0;
    TEProcessDualPass = 0;
    CRUseExe2ForProfiles = 0;
    conflictsReported = 0;
    TimelineExecutorInitialise();
    if (TEExecutionState == TE_STATE_STOPPED) {
      cleanupChain();
      return -1;
    }
    writeOutputs = !outputDir.empty();
    if (writeOutputs) {
      OutputWriterSetOutputDir(outputDir.c_str());
      CRExecDirectoryDefined = 1;
      OWSetTimeType(0);
      OWSetLabelPolicy(1, 0);
      OutputWriterInitialise();
    }
    core.setGenerateOutputFiles(writeOutputs);
    if (!jsonItlPath.empty()) yrkng::JsonTimelineWriterProxy::Instance()->setJSONUseEDFData(true);
    core.initialiseSimulation();
    yrkng::PluginApiImpl::Instance()->notifySimulationStart();
    return 0;
  });
}

int YrkInstSimulator::executeFirstStep() {
  TimelineExecutorTimeStepPreReset();
  ConfigReaderTimeStep();
  TimelineExecutorTimeStep();
  core.simulationTimeStep();
  // The next step's pre-reset empties the list: what this step raised is
  // logged now or never.
  conflictsReported = checkForConflicts(0);
  yrkng::YRKValue shell;
  shell.setString("YRKNGShell");
  yrkng::PluginApiImpl::Instance()->triggerSignal(yrkng::TT_EXTERNAL, shell);
  if (writeOutputs) OutputWriterTimeStep();
  updatePowerValues();
  if (TEExecutionState == TE_STATE_STOPPED) return -1;
  TimelineExecutorTimeStepResetChanges();
  return 0;
}

int YrkInstSimulator::executeStepAt(double time) {
  TECurrentDateTime = time;
  TimelineExecutorTimeStepPreReset();
  if (eventsLoaded) {
    EHCurrentDateTime = time;
    EventHandlerTimeStep();
    if (computeStateChangedEvents) updateStateChangedEvents();
  }
  if (configLoaded) {
    CRCurrentDateTime = time;
    ConfigReaderTimeStep();
  }
  TimelineExecutorTimeStep();
  core.simulationTimeStep();
  conflictsReported = checkForConflicts(0);
  if (writeOutputs) OutputWriterTimeStep();
  updatePowerValues();
  if (TEExecutionState == TE_STATE_STOPPED) return -1;
  TimelineExecutorTimeStepResetChanges();
  return 0;
}

int YrkInstSimulator::executeTimelineTimeStep(double time) {
  return guarded("execution", [&]() {
    if (TEExecutionState == TE_STATE_INITIALISED && executeFirstStep() < 0) return -1;
    // An event handler that failed during the run can step no further: the
    // run cannot go on as if nothing happened.
    if (eventsLoaded && EHExecutionState == EH_STATE_ERROR) return -1;
    while (TEExecutionState == TE_STATE_EXECUTING && time - timeTolerance > TECurrentDateTime) {
      if (executeStepAt(time) < 0) return -1;
      if (eventsLoaded && EHExecutionState == EH_STATE_ERROR) return -1;
    }
    return 0;
  });
}

int YrkInstSimulator::terminateTimelineExecution() {
  return guarded("termination", [&]() {
    if (TEExecutionState == TE_STATE_STOPPED) {
      cleanupChain();
      return -1;
    }
    TimelineExecutorFinish();
    // The finish raises what the period's end closes (the loss of a memory
    // still full): logged now or never.
    checkForConflicts(0);
    OutputWriterFinish();
    core.finaliseSimulation();
    writeJsonItilFile();
    TimelineExecutorCleanup();
    if (TETotalConflicts > 0) logInfo(fmt::format("{} conflicts detected during execution", TETotalConflicts));
    OutputWriterCleanup();
    yrkng::PluginApiImpl::Instance()->notifySimulationEnd();
    return 0;
  });
}

void YrkInstSimulator::updatePowerValues() {
  const yrkng::PowerModelMgr* power = yrkng::PowerModelMgr::Instance();
  powerValues.batteryDoD = power->getBatteryDoD();
  powerValues.solarPanelsPower = power->getSolarPanelsPower();
  powerValues.solarPanelsAvailablePower = power->getSolarPanelsAvailablePower();
  powerValues.solarPanelsAngle = power->getSolarPanelsAngle();
  powerValues.solarPanelsFlux = power->getSolarPanelsFlux();
  powerValues.solarPanelsArea = power->getSolarPanelsArea();
  powerValues.powerModelAvailable = power->isAvailable();
  powerValues.hasBattery = power->hasBattery();
}

void YrkInstSimulator::updateStateChangedEvents() {
  stateChangedEvents.clear();
  if (EventHandlerGetHasStateChanged() == 0) return;
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    const EHStateItem_s* item = EHEventStateList[i];
    const EHEventDef_t* definition = item->eventDef;
    if (!definition) continue;
    // Momentary events report only their switching on.
    const bool momentary = definition->isMomentary != 0;
    if (item->isMultiEvent && item->subStates) {
      for (int s = 0; s < item->nrOfInstances; ++s) {
        const EHSubState_t& sub = item->subStates[s];
        if (!sub.changed || (momentary && sub.state == EH_STATE_INACTIVE)) continue;
        stateChangedEvents.push_back(
            {definition->label, sub.countDefined ? sub.count : -1, sub.state == EH_STATE_ACTIVE});
      }
      continue;
    }
    if (!item->stateChanged || (momentary && item->currentState == EH_STATE_INACTIVE)) continue;
    if (definition->stateType == EH_STATE_TYPE_COMBINED) continue;
    stateChangedEvents.push_back(
        {definition->label, item->countDefined ? item->count : -1, item->currentState == EH_STATE_ACTIVE});
  }
}

int YrkInstSimulator::checkForConflicts(int from) {
  const int count = TENrOfConflicts;
  for (int i = from < 0 ? 0 : from; i < count; ++i) {
    const TEConflict_t& conflict = TEConflict[i];
    const std::string what = conflict.description[0] != '\0' ? conflict.description : conflict.conflict;
    const std::string text = fmt::format("Conflict for {} {} {}{}", conflict.object,
                                         conflict.recovered == 0 ? "start" : "end", what,
                                         fmt::format(", Group: {}", conflict.group));
    MessageInstance::severity_e level = MessageInstance::INFO;
    if (conflict.recovered == 0) {
      level = conflict.severity >= 1 && conflict.severity <= 5
                  ? static_cast<MessageInstance::severity_e>(conflict.severity + 1)
                  : MessageInstance::NONE;
    }
    logMsg(level, text, AbsTime(TECurrentDateTime));
  }
  return count;
}

double YrkInstSimulator::getOpsTimelineStartTime() { return IRGetTimelineRefDate() + IRGetTimelineStartTime(); }

double YrkInstSimulator::getOpsTimelineEndTime() { return IRGetTimelineRefDate() + IRGetTimelineEndTime(); }

double YrkInstSimulator::getEvtTimelineStartTime() const { return EHEventRefDate + EHEventStartTime; }

double YrkInstSimulator::getEvtTimelineEndTime() const { return EHEventRefDate + EHEventEndTime; }

bool YrkInstSimulator::getEventBasedTime(double time, std::string* label, int* count, double* delta) const {
  const EHEventItem_t* nearest = nullptr;
  double nearestDistance = 0.0;
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* event = EHInputEventList[i];
    const double distance = std::fabs(time - (EHEventRefDate + event->time));
    if (!nearest || distance < nearestDistance) {
      nearest = event;
      nearestDistance = distance;
    }
  }
  if (!nearest) return false;
  const EHEventDef_t* definition = nearest->stateItem ? nearest->stateItem->eventDef : nullptr;
  if (label) {
    *label = !definition ? std::string()
             : nearest->state == EH_STATE_ACTIVE ? std::string(definition->stateLabel1)
                                                 : std::string(definition->stateLabel2);
  }
  if (count) *count = nearest->count;
  if (delta) *delta = time - (EHEventRefDate + nearest->time);
  return true;
}

int YrkInstSimulator::simulateTimeline() {
  logInfo("INIT SIMULATION...");
  const double start = getOpsTimelineStartTime();
  const double end = getOpsTimelineEndTime();
  initTimelineExecution(outputTimeStep, timeStep, AbsTime(start), AbsTime(end));
  logInfo("SIMULATION START...");
  for (double t = start; t <= end; t += timeStep) executeTimelineTimeStep(t);
  terminateTimelineExecution();
  logInfo("SIMULATION END...");
  return 0;
}
