#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"

#include <cstring>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/IRCrossCheckerExt.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"

namespace yrkng {

namespace {
const char* const RESERVED_PARAMETERS[] = {"PRIME", "RIDER", "PTR_SNIPPET_ID"};
const char* const COMPUTED_COUNT_ERROR =
    "Error during parsing of ComputeParameters: expected 4 items per computed parameter\n";
const size_t ITEMS_PER_COMPUTED_PARAMETER = 4;

// One item of a computed-parameter group: an operand (a number or a
// parameter name) and whether it names an operator.
void fillOperand(const std::string& item, char* text, size_t size, int& isNumber, double& value) {
  YRKSafeStrCopy(text, size, item.c_str());
  isNumber = YRKCheckIfReal(item.c_str(), &value) != 0 ? 1 : 0;
}
}  // namespace

ObservationDefinitionFile::ObservationDefinitionFile(const std::string& name, const std::string& base)
    : GenericDefFile(name, base),
      deltaReferences{"START", "CENTER", "END"},
      deltaReferenceMap{{"START", ObsPTRSnippet::START}, {"CENTER", ObsPTRSnippet::CENTER}, {"END", ObsPTRSnippet::END}} {
  typedef ObservationDefinitionFile O;
  addKeyword<O, &O::processObservationName>("ObservationName:", this);
  addKeyword<O, &O::processStartDeltaKeyword>("StartDelta:", this);
  addKeyword<O, &O::processEndDeltaKeyword>("EndDelta:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processTimelineStartKeyword>("TimelineStart:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processTimelineEndKeyword>("TimelineEnd:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processJSONTimelineStartKeyword>("JSONTimelineStart:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processJSONTimelineEndKeyword>("JSONTimelineEnd:", this);
  addKeyword<GenericDefFile, &GenericDefFile::processParametersKeyword>("Parameters:", this);
  addKeyword<O, &O::processParentSegment>("ParentSegment:", this);
  addKeyword<O, &O::processVersionKeyword>("Version:", this);
  addKeyword<O, &O::processDataRateEnvelopeKeyword>("DataRateEnvelope:", this);
  addKeyword<O, &O::processPowerEnvelopeKeyword>("PowerEnvelope:", this);
  addKeyword<O, &O::processDataVolumeEnvelopeKeyword>("DataVolumeEnvelope:", this);
  addKeyword<O, &O::processExperimentKeyword>("Experiment:", this);
  addKeyword<O, &O::processWriteObsInPTRCommentsKeyword>("WriteObsInPTRComments:", this);
  addKeyword<O, &O::processOpportunitiesKeyword>("Opportunities:", this);
  addKeyword<O, &O::processConstraintsKeyword>("Constraints:", this);
  addKeyword<O, &O::processEventStartLabelKeyword>("EventStartLabel:", this);
  addKeyword<O, &O::processEventEndLabelKeyword>("EventEndLabel:", this);
  addKeyword<O, &O::processPTR_StartKeyword>("PTR_Start:", this);
  addKeyword<O, &O::processPTR_EndKeyword>("PTR_End:", this);
  addKeyword<O, &O::processPTR_List_StartKeyword>("PTR_List_Start:", this);
  addKeyword<O, &O::processPTR_List_EndKeyword>("PTR_List_End:", this);
  addKeyword<O, &O::processPTR_StartTimeDeltaKeyword>("PTR_StartTimeDelta:", this);
  addKeyword<O, &O::processPTR_EndTimeDeltaKeyword>("PTR_EndTimeDelta:", this);
  addKeyword<O, &O::processPTR_Include_FileKeyword>("PTR_Include_File:", this);
  addKeyword<O, &O::processPluginTimelineKeyword>("PluginTimeline:", this);
  addKeyword<O, &O::processPluginPTRKeyword>("PluginPTR:", this);
  addKeyword<O, &O::processMinDurationKeyword>("MinimumDuration:", this);
  addKeyword<O, &O::processMaxDurationKeyword>("MaximumDuration:", this);
  addKeyword<O, &O::processComputedParamsKeyword>("ComputedParameters:", this);
}

ObservationDefinitionFile::~ObservationDefinitionFile() = default;

bool ObservationDefinitionFile::endOfFile(bool processed) {
  if (pending) closeObservation();
  return processed && IRGetErrorSeverity() < YRK_SEVERITY_ERROR;
}

bool ObservationDefinitionFile::checkHasObservation(const std::string& keywordName) {
  if (pending) return true;
  reportError("No observation defined for keyword " + keywordName);
  return false;
}

void ObservationDefinitionFile::closeObservation() {
  std::unique_ptr<ObservationDefinition> observation = std::move(pending);
  const std::string label = observation->getLabel();
  const std::string experiment = observation->getExperiment();
  if (!InputReaderExt::Instance()->addObservationEntry(observation.get())) {
    // The first definition of a label stays in force.
    IRSetTraceStackLineNumber(lineNumber);
    IRReportError(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY,
                  ("Observation " + label + " already defined for experiment " + experiment + ", definition ignored")
                      .c_str());
    return;
  }
  observation.release()->finaliseObservation();
}

void ObservationDefinitionFile::processObservationName() {
  const std::string label = getSanitizedLine(stream);
  if (pending) closeObservation();
  pending.reset(new ObservationDefinition(label));
  pending->setObsDefFileName(getFullFileName());
}

void ObservationDefinitionFile::processTextKeyword(const char* keyword,
                                                   void (ObservationDefinition::*setter)(const std::string&)) {
  const std::string text = getSanitizedLine(stream);
  if (!checkHasObservation(std::string(keyword) + ":")) return;
  if (text.empty()) {
    reportError(std::string("No text found after ") + keyword + " keyword");
    return;
  }
  (pending.get()->*setter)(text);
}

void ObservationDefinitionFile::processExperimentKeyword() {
  processTextKeyword("Experiment", &ObservationDefinition::setExperiment);
}

void ObservationDefinitionFile::processVersionKeyword() {
  processTextKeyword("Version", &ObservationDefinition::setVersion);
}

void ObservationDefinitionFile::processParentSegment() {
  processTextKeyword("ParentSegment", &ObservationDefinition::setParentSegment);
}

void ObservationDefinitionFile::processEventStartLabelKeyword() {
  const std::string text = getSanitizedLine(stream);
  if (checkHasObservation("EventStartLabel:")) pending->setEventStartAffix(text);
}

void ObservationDefinitionFile::processEventEndLabelKeyword() {
  const std::string text = getSanitizedLine(stream);
  if (checkHasObservation("EventEndLabel:")) pending->setEventEndAffix(text);
}

void ObservationDefinitionFile::processWriteObsInPTRCommentsKeyword() {
  const std::string text = TimelineUtils::toUpper(getSanitizedLine(stream));
  if (!checkHasObservation("WriteObsInPTRComments")) return;
  if (text == "TRUE" || text == "FALSE") {
    pending->setWriteObsInPTRComments(text == "TRUE");
    return;
  }
  reportError("No boolean found after WriteObsInPTRComments keyword, TRUE or FALSE expected");
}

void ObservationDefinitionFile::processOpportunitiesKeyword() {}

void ObservationDefinitionFile::processConstraintsKeyword() {}

void ObservationDefinitionFile::processParametersKeyword() {
  if (!checkHasObservation("Parameters:")) return;
  if (pending->getNrOfParameters() != 0) {
    reportError("Observation " + pending->getLabel() + " already has parameters");
    return;
  }
  GenericDefFile::processParametersKeyword();
  for (int i = 0; i < nrOfParameterCalls; ++i) {
    for (const char* reserved : RESERVED_PARAMETERS) {
      if (YRKCompareLabels(parameterCalls[i]->label, reserved) == 0) continue;
      reportError("Parameter " + std::string(parameterCalls[i]->label) + " of observation " + pending->getLabel() +
                  " is a reserved keyword ( 'PRIME', 'RIDER', 'PTR_SNIPPET_ID' )");
      return;
    }
  }
  pending->setParameters(parameterCalls, nrOfParameterCalls);
  parameterCalls = nullptr;
  nrOfParameterCalls = 0;
}

void ObservationDefinitionFile::processComputedParamsKeyword() {
  if (!checkHasObservation("ComputedParameters:")) return;
  std::string text;
  std::string line;
  if (readLine(line)) {
    for (bool continued = false;;) {
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line = TimelineUtils::trim(line.substr(0, hash), BLANKS);
      if (line.empty()) {
        if (!continued) break;
      } else if (line.back() == '\\') {
        line.pop_back();
        text += line + " ";
        continued = true;
      } else {
        text += line;
        break;
      }
      if (!readBlockLine(line)) break;
    }
  }
  addComputedParameters(text);
}

bool ObservationDefinitionFile::addComputedParameters(const std::string& text) {
  std::vector<std::string> items;
  TimelineUtils::splitString(text, items, BLANKS);
  if (items.empty()) {
    reportError(std::string(COMPUTED_COUNT_ERROR) + "Found 0 items");
    return false;
  }
  for (size_t group = 0; group + ITEMS_PER_COMPUTED_PARAMETER <= items.size(); group += ITEMS_PER_COMPUTED_PARAMETER) {
    for (size_t i = group; i < group + ITEMS_PER_COMPUTED_PARAMETER; ++i)
      if (!checkLength("Computed parameter item", items[i])) return false;
    DRComputedParam_t record;
    std::memset(&record, 0, sizeof record);
    YRKSafeStrCopy(record.result, sizeof record.result, items[group].c_str());
    record.resultIsOperator = DRCheckEnumeration(items[group].c_str(), DR_ENUM_OPERATOR, &record.resultOperator) != 0;
    // An operator that is none would leave the computation undefined.
    if (DRCheckEnumeration(items[group + 1].c_str(), DR_ENUM_OPERATOR, &record.operatorCode) == 0) {
      reportError("Invalid operator " + items[group + 1] + " in computed parameter " + items[group] +
                  " of observation " + pending->getLabel());
      return false;
    }
    fillOperand(items[group + 2], record.operand1, sizeof record.operand1, record.operand1IsReal, record.operand1Value);
    fillOperand(items[group + 3], record.operand2, sizeof record.operand2, record.operand2IsReal, record.operand2Value);
    pending->addComputedParameter(record);
  }
  const size_t remaining = items.size() % ITEMS_PER_COMPUTED_PARAMETER;
  if (remaining == 0) return true;
  reportError(std::string(COMPUTED_COUNT_ERROR) + "Found " + std::to_string(remaining) + " remaining items");
  return false;
}

void ObservationDefinitionFile::processTimelineBlock(const char* keyword, bool json) {
  if (!checkHasObservation(keyword)) return;
  if (pending->getNrOfTimelineEntries() > 0) {
    reportError("Observation " + pending->getLabel() + " already has a timeline");
    return;
  }
  IRCrossCheckerExt* checker = IRCrossCheckerExt::Instance();
  IRCompareWithObservation = 1;
  checker->setObservation(pending.get());
  if (json) {
    GenericDefFile::processJSONTimelineStartKeyword();
  } else {
    GenericDefFile::processTimelineStartKeyword();
  }
  IRCompareWithObservation = 0;
  checker->setObservation(nullptr);
}

void ObservationDefinitionFile::processTimelineStartKeyword() { processTimelineBlock("TimelineStart:", false); }

void ObservationDefinitionFile::processJSONTimelineStartKeyword() { processTimelineBlock("JSONTimelineStart:", true); }

void ObservationDefinitionFile::saveTimelineEntries() {
  if (pending) pending->setTimelineEntries(IRNrOfTimelineEntries, IRTimelineEntry);
  GenericDefFile::saveTimelineEntries();
}

void ObservationDefinitionFile::processPluginFunction(const char* keyword, bool timeline) {
  const std::string function = getSanitizedLine(stream);
  if (!checkHasObservation(keyword)) return;
  const std::string experiment = pending->getExperiment();
  InputReaderExt* extension = InputReaderExt::Instance();
  const bool registered = timeline ? extension->isExpTimelinePluginRegistered(experiment, function)
                                   : extension->isExpPTRPluginRegistered(experiment, function);
  if (!registered) {
    reportError(function + " not registered in " + experiment + " plugin");
    return;
  }
  if (timeline) {
    extension->addExpTimelinePlugin(experiment, function);
    pending->setTimelinePlugin(function);
  } else {
    extension->addExpPTRPlugin(experiment, function);
    pending->setPTRPlugin(function);
  }
}

void ObservationDefinitionFile::processPluginTimelineKeyword() { processPluginFunction("PluginTimeline:", true); }

void ObservationDefinitionFile::processPluginPTRKeyword() { processPluginFunction("PluginPTR:", false); }

}  // namespace yrkng
