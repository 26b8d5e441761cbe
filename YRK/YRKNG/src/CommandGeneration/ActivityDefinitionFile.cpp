#include "YRK/YRKNG/src/CommandGeneration/ActivityDefinitionFile.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"

namespace yrkng {

ActivityDefinitionFile::ActivityDefinitionFile(const std::string& name, const std::string& base)
    : GenericDefFile(name, base) {
  addKeyword<ActivityDefinitionFile, &ActivityDefinitionFile::processActivityNameKeyword>("ActivityName:", this);
  addKeyword<ActivityDefinitionFile, &ActivityDefinitionFile::processExperimentKeyword>("Experiment:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processParametersKeyword>("Parameters:", this);
  addKeyword<ActivityDefinitionFile, &ActivityDefinitionFile::processPluginTimelineKeyword>("PluginEntry:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processTimelineEndKeyword>("TimelineEnd:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processTimelineStartKeyword>("TimelineStart:", this);
}

ActivityDefinitionFile::~ActivityDefinitionFile() = default;

bool ActivityDefinitionFile::endOfFile(bool processed) {
  if (activity) completeActivity("No experiment defined for Activity: " + activity->getLabel() + "\n");
  return processed && IRGetErrorSeverity() < YRK_SEVERITY_ERROR;
}

void ActivityDefinitionFile::completeActivity(const std::string& missing) {
  std::unique_ptr<ActivityDefinition> completed = std::move(activity);
  if (completed->getExperiment().empty()) {
    reportError(missing);
    return;
  }
  const std::string label = completed->getLabel();
  const std::string experiment = completed->getExperiment();
  if (InputReaderExt::Instance()->addActivityEntry(completed.get())) {
    completed.release();
    return;
  }
  // The first definition of a label stays in force.
  IRSetTraceStackLineNumber(lineNumber);
  IRReportError(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY,
                ("Activity " + label + " already defined for experiment " + experiment + ", definition ignored").c_str());
}

bool ActivityDefinitionFile::hasActivity(const std::string& message) {
  if (activity) return true;
  reportError(message);
  return false;
}

void ActivityDefinitionFile::processActivityNameKeyword() {
  const std::string name = getSanitizedLine(stream);
  if (activity)
    completeActivity("Cannot complete activity:" + activity->getLabel() + "No experiment defined for activity");
  activity.reset(new ActivityDefinition(name));
}

void ActivityDefinitionFile::processExperimentKeyword() {
  const std::string experiment = getSanitizedLine(stream);
  if (!hasActivity("No activity defined for keyword Experiment:")) return;
  if (experiment.empty()) {
    reportError("No text found after Experiment keyword");
    return;
  }
  activity->setExperiment(experiment);
}

void ActivityDefinitionFile::processParametersKeyword() {
  if (!hasActivity("No activity defined for Parameters:")) return;
  if (activity->getNrOfParameters() != 0) {
    reportError("Activity " + activity->getLabel() + " already has parameters");
    return;
  }
  GenericDefFile::processParametersKeyword();
  activity->setParameters(parameterCalls, nrOfParameterCalls);
  parameterCalls = nullptr;
  nrOfParameterCalls = 0;
}

void ActivityDefinitionFile::processTimelineStartKeyword() {
  if (!hasActivity("No activity defined for TimelineStart:")) return;
  if (activity->getNrOfTimelineEntries() != 0) {
    IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                  ("Activity " + activity->getLabel() + " already has a timeline").c_str());
    return;
  }
  IRCrossCheckerExt* checker = IRCrossCheckerExt::Instance();
  IRCompareWithActivity = 1;
  checker->setActivity(activity.get());
  GenericDefFile::processTimelineStartKeyword();
  IRCompareWithActivity = 0;
  checker->setActivity(nullptr);
}

void ActivityDefinitionFile::saveTimelineEntries() {
  if (activity) activity->setTimelineEntries(IRNrOfTimelineEntries, IRTimelineEntry);
  GenericDefFile::saveTimelineEntries();
}

void ActivityDefinitionFile::processPluginTimelineKeyword() {
  const std::string function = getSanitizedLine(stream);
  if (!hasActivity("No activity defined for keyword PluginTimeline:")) return;
  const std::string experiment = activity->getExperiment();
  InputReaderExt* extension = InputReaderExt::Instance();
  if (!extension->isExpTimelinePluginRegistered(experiment, function)) {
    reportError(function + " not registered in " + experiment + " plugin");
    return;
  }
  extension->addExpTimelinePlugin(experiment, function);
  activity->setTimelinePlugin(function);
}

}  // namespace yrkng
