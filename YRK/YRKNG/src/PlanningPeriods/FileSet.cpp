#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"

#include <cstdlib>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRKNG/src/PlanningPeriods/GenerationServices.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"

namespace yrkng {

bool UserFilter::setFilterType(const std::string& keyword) {
  if (keyword == "EXPERIMENT") {
    filterType = EXPERIMENT;
  } else if (keyword == "OBSERVATION") {
    filterType = REQUEST_TYPE;
    requestType = IR_OBSERVATION_ENTRY;
  } else if (keyword == "ACTIVITY") {
    filterType = REQUEST_TYPE;
    requestType = IR_ACTIVITY_ENTRY;
  } else if (keyword == "SEQUENCE") {
    filterType = REQUEST_TYPE;
    requestType = IR_ACTION_ENTRY;
  } else if (keyword == "MODELLING") {
    filterType = MODELLING;
  } else {
    return false;
  }
  return true;
}

bool UserFilter::setIdentifier(const std::string& text) {
  if (filterType == EXPERIMENT) identifier = text;
  return true;
}

bool UserFilter::isSequenceFilter() const { return filterType == REQUEST_TYPE && requestType == IR_ACTION_ENTRY; }

FileSet::FileSet(const std::string& fileSetName) : name(fileSetName) {}

FileSet::~FileSet() { resetRuntimeData(); }

void FileSet::setFileTemplate(const FileTemplate_s& newTemplate) {
  fileTemplate = newTemplate;
  hasFileTemplate = true;
}

void FileSet::setSegmentationFileSet(const std::string& fileSetName) {
  segmentationFileSet = fileSetName;
  segmentationHasFileSet = true;
  segmentationHasPeriod = false;
}

void FileSet::setSegmentationPeriod(const std::string& definitionName) {
  segmentationPeriod = definitionName;
  segmentationHasPeriod = true;
  segmentationHasFileSet = false;
}

void FileSet::setSegmentationTemplate(const FileTemplate_s& segmentTemplate) {
  segmentationTemplate = segmentTemplate;
  hasSegmentationTemplate = true;
}

bool FileSet::setGenerateProfileType(const std::string& type) {
  if (type != "PIOR" && type != "PORG") return false;
  generateProfileType = type;
  hasGenerateProfileType = true;
  return true;
}

std::string FileSet::availableGenProfileTypes() { return std::string("PIOR") + "|PORG"; }

bool FileSet::resolveFileSet() {
  PlanningPeriods* registry = PlanningPeriods::Instance();
  int errors = 0;
  std::string firstError;
  const auto fail = [&](const std::string& problem) {
    if (errors++ == 0) firstError = "Error while resolving FileSet " + name + ": " + problem;
  };
  const auto checkWriter = [&](const FileTemplate_s& checked) {
    if (registry->getWriter(checked.writerType) == nullptr) fail("Could not find writer type " + checked.writerType);
  };
  if (hasFileTemplate) {
    bool parametersOk = true;
    for (const TemplateParameter& parameter : fileTemplate.parameters)
      parametersOk = parameter.checkParamter(fileTemplate.templateString) && parametersOk;
    if (!parametersOk) fail("template");
    checkWriter(fileTemplate);
  }
  if (hasSegmentationTemplate) {
    for (const TemplateParameter& parameter : segmentationTemplate.parameters)
      if (!parameter.checkParamter(segmentationTemplate.templateString)) fail("segmentation template");
    checkWriter(segmentationTemplate);
  }
  if (segmentationHasFileSet) {
    const FileSet* segmentation = registry->getFileSet(segmentationFileSet);
    if (segmentation == nullptr) {
      fail("segmentation fileset " + segmentationFileSet + " doesnt exist");
    } else {
      // Segmentation file sets are generated inside their parent's generation:
      // a chain that comes back here would never end.
      for (int step = 0; segmentation != nullptr && step <= registry->getNrOfFileSets(); ++step) {
        if (segmentation == this) {
          fail("segmentation fileset " + segmentationFileSet + " leads back to this fileset");
          break;
        }
        segmentation = segmentation->segmentationHasFileSet ? registry->getFileSet(segmentation->segmentationFileSet)
                                                            : nullptr;
      }
    }
  }
  if (segmentationHasPeriod && registry->getPlanningPeriodDef(segmentationPeriod) == nullptr)
    fail("segmentation period " + segmentationPeriod + " doesnt exist");
  if ((hasSegmentationTemplate || segmentationHasFileSet) && hasFileTemplate && fileTemplate.writerType != "ITL")
    fail("Cannot use output type " + fileTemplate.writerType + " for top level file with segmentation");
  if (registry->getPlanningPeriodDef(timeSpan) == nullptr) fail("timespan period " + timeSpan + " doesnt exist");
  if (errors == 0) return true;
  CRSetExplicitLineNumber(lineNumber);
  if (errors == 1) {
    CRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, firstError.c_str());
  } else {
    CRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "Multiple errors: First error: %s",
                        firstError.c_str());
  }
  return false;
}

int FileSet::applyFilters(FilteredTimeline& timeline) const {
  int left = timeline.getNrOfTimelineEntries();
  for (const std::vector<UserFilter>* filters : {&predefinedFilters, &runtimeFilters}) {
    for (const UserFilter& filter : *filters) {
      if (filter.filterType == UserFilter::EXPERIMENT) {
        left = timeline.addExperimentFilter(filter.identifier, filter.include != 0);
      } else if (filter.filterType == UserFilter::REQUEST_TYPE) {
        left = timeline.addRequestTypeFilter(filter.requestType, filter.include != 0);
      } else if (filter.filterType == UserFilter::MODELLING) {
        left = timeline.addModellingFilter(false);
      }
    }
  }
  return left;
}

int FileSet::segmentTimelineByExperiment(const FilteredTimeline& timeline, Segments& segments) const {
  segments.clear();
  for (int i = 0; i < DRGetNrOfExperiments(); ++i) {
    const DRExperiment_t* experiment = DRGetExperiment(i);
    if (experiment == nullptr || CRCheckIfNotExpanded(experiment->label) != 0) continue;
    FilteredTimeline copy(timeline);
    if (copy.addExperimentFilter(experiment->label, true) > 0) segments.emplace_back(experiment->label, copy);
  }
  return static_cast<int>(segments.size());
}

bool FileSet::getSegmentPeriodsFromDefinition(const std::string& definitionName, double start, const double& end,
                                              int& first, int& last) const {
  const PlanningPeriodDef* definition = PlanningPeriods::Instance()->getPlanningPeriodDef(definitionName);
  char text[YRK_ERROR_TEXT_SIZE];
  if (definition == nullptr) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Cannot find period definition %s", definitionName.c_str());
  } else if (!definition->getPeriodIndex(start, first)) {
    std::snprintf(text, sizeof text,
                  "Could not determine start period index for period definition %s, period start time %f",
                  definitionName.c_str(), start);
    MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, text);
  } else if (!definition->getPeriodIndex(end, last)) {
    std::snprintf(text, sizeof text, "Could not determine end period index for period definition %s, period end time %f",
                  definitionName.c_str(), end);
    MHReportError(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, text);
  } else {
    return true;
  }
  MHReportFeedback(MH_FEEDBACK_GENERATION_END, 0, nullptr, nullptr);
  return false;
}

int FileSet::getFilteredPeriod() const {
  for (const UserFilter& filter : runtimeFilters)
    if (filter.filterType == UserFilter::PERIOD) return std::atoi(filter.identifier.c_str());
  return -1;
}

void FileSet::setParentFileSet(FileSet* parent) {
  parentFileSet = parent;
  if (parent == nullptr || parent->runtimeFilters.empty()) return;
  runtimeFilters.clear();
  for (const UserFilter& filter : parent->runtimeFilters)
    if (filter.filterType != UserFilter::PERIOD) runtimeFilters.push_back(filter);
}

void FileSet::resetRuntimeData() {
  for (int i = 0; i < nrOfIncludeFiles; ++i) {
    if (includeFiles[i]->experiment != nullptr) MHFreeMemory(includeFiles[i]->experiment);
    MHFreeMemory(includeFiles[i]);
  }
  if (includeFiles != nullptr) MHFreeMemory(includeFiles);
  includeFiles = nullptr;
  nrOfIncludeFiles = 0;
}

FileSet* FileSet::topFileSet() {
  FileSet* top = this;
  // Bounded: a parent chain is as long as the nesting of one generation.
  while (top->parentFileSet != nullptr && top->parentFileSet != this) top = top->parentFileSet;
  return top;
}

std::string FileSet::getGeneratedFiles() const {
  std::string text;
  for (const std::string& file : generatedFiles) text += file + "\n";
  return text;
}

void FileSet::addFileToReport(const std::string& fileName) { topFileSet()->generatedFiles.push_back(fileName); }

bool FileSet::addFileToInclude(const std::string& fileName, const std::string& experiment) {
  // The record holds the name and the experiment label in fixed buffers.
  if (fileName.size() >= sizeof(IRIncludeDef_t::fileName)) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Include file name too long: %s", fileName.c_str());
    return false;
  }
  if (experiment.size() >= IR_LABEL_SIZE) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Experiment name too long for an include file: %s",
                        experiment.c_str());
    return false;
  }
  includeFiles = static_cast<IRIncludeDef_t**>(
      MHReallocateMemory(includeFiles, nrOfIncludeFiles, sizeof(IRIncludeDef_t*), __FILE__, __LINE__));
  IRIncludeDef_t* record = static_cast<IRIncludeDef_t*>(MHAllocateMemory(sizeof(IRIncludeDef_t), __FILE__, __LINE__));
  *record = IRIncludeDef_t{};
  if (!experiment.empty()) {
    record->hasExperiment = 1;
    record->experiment = static_cast<char*>(MHAllocateMemory(IR_LABEL_SIZE, __FILE__, __LINE__));
    std::snprintf(record->experiment, IR_LABEL_SIZE, "%s", experiment.c_str());
  }
  std::snprintf(record->fileName, sizeof record->fileName, "%s", fileName.c_str());
  includeFiles[nrOfIncludeFiles++] = record;
  return true;
}

}  // namespace yrkng
