#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ICommandingPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/IExperimentPlugins.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/ResourceBaselineReader.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/Core/YRKNGExtLoggers.h"
#include "YRK/YRKNG/src/Events/YRKNGEventsChecker.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriters.h"

namespace yrkng {

namespace {
int resolveEventBasedObsHook() { return InputReaderExt::Instance()->resolveEventBasedObs() ? 1 : 0; }
void storeEventBasedObsHook(void* start, void* end) {
  InputReaderExt::Instance()->storeEventBasedObs(static_cast<IRTimelineEntry_s*>(start),
                                                 static_cast<IRTimelineEntry_s*>(end));
}
void storeTimeBasedObsHook(void* start, void* end) {
  InputReaderExt::Instance()->storeTimeBasedObs(static_cast<IRTimelineEntry_s*>(start),
                                                static_cast<IRTimelineEntry_s*>(end));
}
int checkEventsHook() { return YRKNGEventsChecker::checkAndReportOnEvents() ? 1 : 0; }
}  // namespace

DefinitionFileOpener InputReaderExt::definitionFileOpener = GenericDefFile::open;

InputReaderExt::InputReaderExt() {
  yrkngResolveEventBasedObs = resolveEventBasedObsHook;
  yrkngStoreEventBasedObs = storeEventBasedObsHook;
  yrkngStoreTimeBasedObs = storeTimeBasedObsHook;
  yrkngCheckEvents = checkEventsHook;
  yrkngLogMsg = YRKNGExtLoggers::logMessages;
  yrkngCrossCheckObservation = YRKNG_CrossCheckObservation;
  yrkngCrossCheckActivity = YRKNG_CrossCheckActivity;
  yrkngCheckActivityParameter = YRKNG_CheckActivityParameter;
  yrkngCheckObservationParameter = YRKNG_CheckObservationParameter;
  yrkngGetActivityParameter = YRKNG_GetActivityParameter;
  yrkngWriteBaselineFile = ResourceBaselineGenerator::writeBaselineFile;
  installEventHooks();
  // The next-generation report writers run at the output writer's four
  // moments; the registry keeps one change writer however often the
  // extension is created again.
  OutputWriters::registerWriters();
  OutputWriters::installHooks();
  // Dates written from here on follow the configuration's Julian-date setting.
  YRKSetOutputFullJulian(CRGetYRKBooleanSetting(WRITE_FULL_JULIAN));
}

InputReaderExt::~InputReaderExt() {
  defFile.reset();
  clearDefinitions();
  workTimeline.clear();
  expandedTimeline.clear();
}

void InputReaderExt::clearDefinitions() {
  for (ExperimentDefinition* experiment : experiments) delete experiment;
  experiments.clear();
  operationsCentre = nullptr;
}

ExperimentDefinition* InputReaderExt::addOperationsCentreExperiment() {
  experiments.push_back(new ExperimentDefinition());
  operationsCentre = experiments.back();
  return experiments.back();
}

bool InputReaderExt::InputReaderExtInitialise() {
  addOperationsCentreExperiment();
  defFile.reset();
  if (definitionFileOpener == nullptr) {
    IRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "No reader for observation definition file %s",
                        defFileName.c_str());
    return false;
  }
  defFile.reset(definitionFileOpener(defFileName, baseDirectory));
  if (!defFile) return false;
  const bool processed = defFile->process();
  defFile->finaliseProcessing();
  computeMinimumDurations();
  return processed && IRGetErrorSeverity() < YRK_SEVERITY_WARNING;
}

void InputReaderExt::reset() {
  defFile.reset();
  baseDirectory.clear();
  defFileName.clear();
  expansionLevel = 0;
  allowEventGeneration = false;
  allowEventDefGeneration = false;
  clearDefinitions();
  resetInstances();
}

void InputReaderExt::resetInstances() {
  resourcesGenerated = false;
  ResourceBaselineReader::Instance()->reset();
  eventBasedObs.clear();
  timeBasedObs.clear();
  workTimeline.clear();
  expandedTimeline.clear();
}

ExperimentDefinition* InputReaderExt::experimentFor(const std::string& label) {
  if (ExperimentDefinition* found = getExperiment(label.c_str())) return found;
  experiments.push_back(new ExperimentDefinition(label));
  return experiments.back();
}

bool InputReaderExt::addObservationEntry(ObservationDefinition* definition) {
  return definition != nullptr && experimentFor(definition->getExperiment())->addObservationDefinition(definition);
}

bool InputReaderExt::addActivityEntry(ActivityDefinition* definition) {
  return definition != nullptr && experimentFor(definition->getExperiment())->addActivityDefinition(definition);
}

ExperimentDefinition* InputReaderExt::getExperiment(const char* label) {
  if (label == nullptr) return nullptr;
  for (ExperimentDefinition* experiment : experiments)
    if (experiment->getExperimentLabel() == label) return experiment;
  return nullptr;
}

ExperimentDefinition* InputReaderExt::getExperiment(unsigned long index) {
  return index < experiments.size() ? experiments[index] : nullptr;
}

void InputReaderExt::computeMinimumDurations() {
  for (ExperimentDefinition* experiment : experiments) experiment->computeMinimumDurations();
}

void InputReaderExt::expand() {
  workTimeline.clear();
  expandedTimeline.clear();
  resourcesGenerated = false;
  ResourceBaselineReader::Instance()->reset();
  if (allowEventDefGeneration && allowEventGeneration) {
    for (ExperimentDefinition* experiment : experiments) experiment->resetObsEventCounters(defaultEventCount);
    modifyTimeEntries();
  }
  workTimeline.copyTimeline();
  workTimeline.expandTimeline(expansionLevel);
  workTimeline.updateTimeline();
  expandedTimeline.copyTimeline();
  generateResources();
}

void InputReaderExt::generateResources() {
  if (resourcesGenerated) return;
  ResourceBaselineReader* reader = ResourceBaselineReader::Instance();
  for (TimelineEntryInstance* instance : expandedTimeline.getInstances(OBSERVATION_INSTANCE)) {
    auto* observation = dynamic_cast<ObservationInstance*>(instance);
    if (observation == nullptr) continue;
    auto* consumer = new ObservationResources(observation);
    if (!reader->addConsumer(consumer)) delete consumer;
  }
  reader->sortLists();
  resourcesGenerated = true;
}

std::vector<TimelineEntryInstance*> InputReaderExt::getInstances(const TimelineInstanceType_e& type) const {
  return expandedTimeline.getInstances(type);
}

bool InputReaderExt::isExpTimelinePluginRegistered(const std::string& experiment, const std::string& function) const {
  return experimentPlugin != nullptr && experimentPlugin->isTimelineFunctionRegistered(experiment, function);
}

bool InputReaderExt::isExpPTRPluginRegistered(const std::string& experiment, const std::string& function) const {
  return experimentPlugin != nullptr && experimentPlugin->isPTRFunctionRegistered(experiment, function);
}

bool InputReaderExt::addExpTimelinePlugin(const std::string& experiment, const std::string& function) {
  expTimelinePlugins[experiment].insert(function);
  return true;
}

bool InputReaderExt::addExpPTRPlugin(const std::string& experiment, const std::string& function) {
  expPTRPlugins[experiment].insert(function);
  return true;
}

bool InputReaderExt::addExpLibrary(const std::string& first, const std::string& second) {
  return experimentPlugin != nullptr && experimentPlugin->loadLibrary(first, second);
}

bool InputReaderExt::addLibrary(std::string& name) {
  return commandingPlugin != nullptr && commandingPlugin->addCallbackLibrary(name);
}

bool InputReaderExt::addModificationTimelinePlugin(const std::string& function) {
  uint32_t row = 0;
  if (commandingPlugin == nullptr || !commandingPlugin->getPluginFunc(function, row)) return false;
  modificationFunctions.push_back(row);
  modificationPluginsRegistered = true;
  return true;
}

void InputReaderExt::registerEnvironment(IEnv* environment) {
  if (commandingPlugin != nullptr) commandingPlugin->registerEnvironment(environment);
}

void InputReaderExt::modifyTimeline() {
  finaliseExpLibraries();
  if (!enablePlugins || !modificationPluginsRegistered || commandingPlugin == nullptr) return;
  Timeline timeline;
  timeline.copyTimeline();
  commandingPlugin->initialiseEvents();
  for (uint32_t row : modificationFunctions) {
    if (commandingPlugin->executePluginFunc(row, 1, &timeline)) continue;
    const std::string text = "User exited the execution of '" + commandingPlugin->getFunctionName(row) +
                             "' function in " + commandingPlugin->getPluginName(row);
    IRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s", text.c_str());
    throw abort_simulation(text);
  }
  timeline.updateTimeline();
  expandedTimeline.clear();
  expandedTimeline.copyTimeline();
  EHResortRecords();
  commandingPlugin->reset();
}

void InputReaderExt::finaliseExpLibraries() {
  if (experimentPlugin != nullptr) experimentPlugin->finaliseExperimentPlugins();
}

void InputReaderExt::modifyExpTimeline(const std::string& experiment, const std::string& function,
                                       ITimeline* timeline, TimelineEntryInstance* instance) {
  if (!enablePlugins || experimentPlugin == nullptr) return;
  if (experimentPlugin->callTimelineCallbacks(experiment, function, instance, timeline)) {
    // The plugin's messages are shown now; the highest severity stays, so an
    // error reported before (or by the plugin) still fails the load.
    const int severity = IRGetErrorSeverity();
    IRPublishErrorBuffer(YRK_SEVERITY_INFO, 0);
    IRResetErrorBuffer();
    IRErrorBuffer.severity = severity;
    return;
  }
  const std::string text = "User exited the execution of '" + function + "' function for experiment: " + experiment;
  IRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s", text.c_str());
  throw abort_simulation(text);
}

std::string InputReaderExt::createExpPTR(const std::string& experiment, const std::string& function,
                                         TimelineEntryInstance* instance) {
  if (!enablePlugins || experimentPlugin == nullptr) return "";
  return experimentPlugin->callPTRCallbacks(experiment, function, instance);
}

void InputReaderExt::storeEventBasedObs(IRTimelineEntry_s* start, IRTimelineEntry_s* end) {
  eventBasedObs.push_back({start, end});
}

void InputReaderExt::storeTimeBasedObs(IRTimelineEntry_s* start, IRTimelineEntry_s* end) {
  timeBasedObs.push_back({start, end});
}

}  // namespace yrkng
