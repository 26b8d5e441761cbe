// The file-set elements of the planning-period definition file.
#include <memory>

#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodParser.h"

namespace yrkng {

namespace {

const SubDefTable kFileSetAttributes = {{"name", SUB_MANDATORY}, {"generateProfiles", SUB_OPTIONAL}};
const SubDefTable kFileSetChildren = {{"template", SUB_OPTIONAL},
                                      {"timespan", SUB_MANDATORY},
                                      {"segmentation", SUB_OPTIONAL},
                                      {"filter", SUB_OPTIONAL}};
const SubDefTable kSegmentationAttributes = {{"planningPeriod", SUB_OPTIONAL},
                                             {"fileSet", SUB_OPTIONAL},
                                             {"inSubdirectory", SUB_OPTIONAL},
                                             {"folderNrOfDigits", SUB_OPTIONAL},
                                             {"hasLeadingSlash", SUB_OPTIONAL}};
const SubDefTable kSegmentationChildren = {{"template", SUB_OPTIONAL}};
const SubDefTable kTemplateAttributes = {{"format", SUB_OPTIONAL}};
const SubDefTable kTemplateChildren = {{"fileName", SUB_MANDATORY}};
const SubDefTable kFileNameAttributes = {{"template", SUB_MANDATORY}};
const SubDefTable kFileNameChildren = {{"parameter", SUB_MULTIPLE}};
const SubDefTable kParameterAttributes = {{"position", SUB_MANDATORY},      {"nrOfDigits", SUB_MANDATORY},
                                          {"usePlanningPeriod", SUB_OPTIONAL}, {"useAttribute", SUB_OPTIONAL},
                                          {"useExpName", SUB_OPTIONAL},        {"useExpLongName", SUB_OPTIONAL}};
const SubDefTable kFilterAttributes = {{"type", SUB_MANDATORY}, {"id", SUB_OPTIONAL}, {"include", SUB_OPTIONAL}};

const char* const kDefaultWriter = "ITL";

}  // namespace

FileSet* PlanningPeriodParser::parseFileSet(const XmlNode* element) {
  if (!checkNode(element, kFileSetAttributes, kFileSetChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return nullptr;
  std::string name;
  if (!parseString(findAttribute(element, "name"), name)) return nullptr;
  auto fileSet = std::make_unique<FileSet>(name);
  if (const XmlAttribute* profiles = findAttribute(element, "generateProfiles")) {
    std::string type;
    if (!parseString(profiles, type)) return nullptr;
    if (!fileSet->setGenerateProfileType(type)) {
      reportErrorAt(profiles, "Invalid value for generateProfiles: " + type +
                                  ".  Available values are: " + FileSet::availableGenProfileTypes());
      return nullptr;
    }
  }
  std::string timeSpan;
  if (!parseString(findChild(element, "timespan"), timeSpan)) return nullptr;
  fileSet->setTimeSpan(timeSpan);
  if (const XmlNode* templateNode = findChild(element, "template")) {
    FileTemplate_s fileTemplate;
    if (!parseTemplate(templateNode, fileTemplate)) return nullptr;
    fileSet->setFileTemplate(fileTemplate);
  }
  if (const XmlNode* segmentation = findExactChild(element, "segmentation")) {
    if (!parseSegmentation(segmentation, *fileSet)) return nullptr;
  }
  if (const XmlNode* filterNode = findExactChild(element, "filter")) {
    UserFilter filter;
    if (!parseUserFilter(filterNode, filter)) return nullptr;
    fileSet->addPredefinedFilter(filter);
    // Sequences are action entries: modelling actions are not sequences.
    if (filter.isSequenceFilter()) {
      UserFilter modelling;
      modelling.setFilterType("MODELLING");
      modelling.include = 0;
      fileSet->addPredefinedFilter(modelling);
    }
  }
  fileSet->setLineNumber(traceLine(element, true));
  return fileSet.release();
}

bool PlanningPeriodParser::parseSegmentation(const XmlNode* element, FileSet& fileSet) {
  if (!checkNode(element, kSegmentationAttributes, kSegmentationChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN))
    return false;
  const XmlNode* templateNode = findChild(element, "template");
  const XmlAttribute* period = findAttribute(element, "planningPeriod");
  const XmlAttribute* segmentFileSet = findAttribute(element, "fileSet");
  if (templateNode != nullptr && segmentFileSet != nullptr) {
    reportErrorAt(element, "Segmentation parse error: Segmentation Template and FileSet are mutually exclusive");
    return false;
  }
  if (period != nullptr && segmentFileSet != nullptr) {
    reportErrorAt(element, "Segmentation parse error: Segmentation by Planning Period and FileSet are mutually exclusive");
    return false;
  }
  if (templateNode != nullptr) {
    FileTemplate_s segmentTemplate;
    if (!parseTemplate(templateNode, segmentTemplate)) return false;
    fileSet.setSegmentationTemplate(segmentTemplate);
  }
  std::string text;
  if (period != nullptr) {
    if (!parseString(period, text)) return false;
    fileSet.setSegmentationPeriod(text);
  }
  if (segmentFileSet != nullptr) {
    if (!parseString(segmentFileSet, text)) return false;
    fileSet.setSegmentationFileSet(text);
  }
  const auto readFlag = [this, element](const char* name, bool byDefault, bool& value) {
    const XmlAttribute* attribute = findAttribute(element, name);
    value = byDefault;
    return attribute == nullptr || parseBoolean(attribute, value, true);
  };
  bool inSubDirectory = false;
  if (!readFlag("inSubdirectory", false, inSubDirectory)) return false;
  fileSet.setSegmentInSubDirectory(inSubDirectory);
  int digits = -1;
  const XmlAttribute* digitsAttribute = findAttribute(element, "folderNrOfDigits");
  if (digitsAttribute != nullptr && !parseInteger(digitsAttribute, digits, true)) return false;
  fileSet.setHasFolderNrOfDigits(digitsAttribute != nullptr);
  fileSet.setFolderNrOfDigits(digits);
  bool leadingSlash = true;
  if (!readFlag("hasLeadingSlash", true, leadingSlash)) return false;
  fileSet.setHasLeadingSlash(leadingSlash);
  return true;
}

bool PlanningPeriodParser::parseTemplate(const XmlNode* element, FileTemplate_s& fileTemplate) {
  if (!checkNode(element, kTemplateAttributes, kTemplateChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  fileTemplate.writerType = kDefaultWriter;
  const XmlAttribute* format = findAttribute(element, "format");
  if (format != nullptr && !parseString(format, fileTemplate.writerType)) return false;
  const XmlNode* fileName = findChild(element, "fileName");
  if (!checkNode(fileName, kFileNameAttributes, kFileNameChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN) ||
      !parseString(findAttribute(fileName, "template"), fileTemplate.templateString))
    return false;
  bool ok = true;
  for (const XmlNode* child = fileName->first_node(); child != nullptr; child = child->next_sibling())
    if (child->type() == rapidxml_ns::node_element) ok = parseParameter(child, fileTemplate) && ok;
  return ok;
}

bool PlanningPeriodParser::parseParameter(const XmlNode* element, FileTemplate_s& fileTemplate) {
  if (!checkNode(element, kParameterAttributes, {}, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  const XmlAttribute* period = findAttribute(element, "usePlanningPeriod");
  const XmlAttribute* attribute = findAttribute(element, "useAttribute");
  const bool expName = findAttribute(element, "useExpName") != nullptr;
  const bool expLongName = findAttribute(element, "useExpLongName") != nullptr;
  const char* conflict = nullptr;
  if (period != nullptr && attribute != nullptr) {
    conflict = "usePlanningPeriod and useAttribute are mutually exclusive";
  } else if (period != nullptr && (expName || expLongName)) {
    conflict = "usePlanningPeriod and useExpName or useExpLongName are mutually exclusive";
  } else if (attribute != nullptr && (expName || expLongName)) {
    conflict = "useExpName or useExpLongName and useAttribute are mutually exclusive";
  }
  if (conflict != nullptr) {
    reportErrorAt(element, std::string("Template Parameter parse error: ") + conflict);
    return false;
  }
  TemplateParameter parameter;
  if (period != nullptr) {
    if (!parseString(period, parameter.name)) return false;
    parameter.type = TemplateParameter::PLANNING_PERIOD;
  } else if (attribute != nullptr) {
    if (!parseString(attribute, parameter.name)) return false;
    parameter.type = TemplateParameter::ATTRIBUTE;
  } else if (expLongName) {
    parameter.type = TemplateParameter::EXPERIMENT_NAME;
  } else if (expName) {
    parameter.type = TemplateParameter::EXPERIMENT_MNEMONIC;
  }
  if (!parseInteger(findAttribute(element, "nrOfDigits"), parameter.nrOfDigits, true) ||
      !parseString(findAttribute(element, "position"), parameter.position))
    return false;
  fileTemplate.parameters.push_back(parameter);
  return true;
}

bool PlanningPeriodParser::parseUserFilter(const XmlNode* element, UserFilter& filter) {
  if (!checkNode(element, kFilterAttributes, {}, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  const XmlAttribute* type = findExactAttribute(element, "type");
  // A "type" spelt in other letters passes the structure check but would
  // leave the filter without a type: refuse it.
  if (type == nullptr) {
    reportErrorAt(element, "Parsing Filter Error: the filter type must be given by the attribute \"type\"");
    return false;
  }
  std::string keyword;
  if (!parseString(type, keyword)) return false;
  if (!filter.setFilterType(keyword)) {
    reportErrorAt(type, "Parsing Filter Error: filterType does not exist");
    return false;
  }
  std::string identifier;
  if (const XmlAttribute* id = findExactAttribute(element, "id")) {
    if (!parseString(id, identifier)) return false;
    filter.setIdentifier(identifier);
  }
  filter.include = 1;
  if (const XmlAttribute* include = findExactAttribute(element, "include")) {
    bool value = true;
    if (!parseBoolean(include, value, true)) return false;
    filter.include = value ? 1 : 0;
  }
  return true;
}

}  // namespace yrkng
