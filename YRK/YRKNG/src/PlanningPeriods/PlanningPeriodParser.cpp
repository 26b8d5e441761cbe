#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodParser.h"

#include <cstring>
#include <memory>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRKNG/src/PlanningPeriods/FileSet.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriodDef.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "text/xmldepth/XmlNestingDepth.h"

namespace yrkng {

namespace {

// The XML timeline parsers' settings: closing tags checked, texts trimmed and
// condensed, namespace prefixes kept in names.
constexpr int kParseFlags = rapidxml_ns::parse_validate_closing_tags | rapidxml_ns::parse_trim_whitespace |
                            rapidxml_ns::parse_normalize_whitespace | rapidxml_ns::parse_no_namespace;

const char* const kParseError = "PlanningPeriodDef parse error: ";

// Every element, each attribute or child named once (case ignored).
const SubDefTable kRootAttributes = {{"xmlns", SUB_OPTIONAL},
                                     {"xmlns:xs", SUB_OPTIONAL},
                                     {"xmlns:xsi", SUB_OPTIONAL},
                                     {"xsi:schemaLocation", SUB_OPTIONAL},
                                     {"xsi:noNamespaceSchemaLocation", SUB_OPTIONAL}};
const SubDefTable kRootChildren = {
    {"planningPeriod", SUB_MULTIPLE}, {"templateAttribute", SUB_MULTIPLE}, {"fileSet", SUB_MULTIPLE}};
const SubDefTable kNameAttribute = {{"name", SUB_MANDATORY}};
const SubDefTable kPeriodChildren = {{"time", SUB_OPTIONAL}, {"child", SUB_OPTIONAL}, {"event", SUB_OPTIONAL}};
const SubDefTable kTimeChildren = {{"duration", SUB_MANDATORY}, {"startTime", SUB_MANDATORY}};
const SubDefTable kChildChildren = {{"frequency", SUB_OPTIONAL}, {"mapping", SUB_OPTIONAL}};
const SubDefTable kMappingAttributes = {{"file", SUB_MANDATORY}};
const SubDefTable kMappingChildren = {{"validityStartTime", SUB_OPTIONAL}, {"validityEndTime", SUB_OPTIONAL}};
const SubDefTable kEventAttributes = {{"id", SUB_MANDATORY}};
const SubDefTable kAttributeAttributes = {
    {"name", SUB_MANDATORY}, {"type", SUB_MANDATORY}, {"increment", SUB_OPTIONAL}};

}  // namespace

const XmlNode* findExactChild(const XmlNode* node, const char* name) {
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
    if (child->type() == rapidxml_ns::node_element && std::strcmp(child->name(), name) == 0) return child;
  return nullptr;
}

const XmlAttribute* findExactAttribute(const XmlNode* node, const char* name) {
  for (const XmlAttribute* attribute = node->first_attribute(); attribute != nullptr;
       attribute = attribute->next_attribute())
    if (std::strcmp(attribute->name(), name) == 0) return attribute;
  return nullptr;
}

void PlanningPeriodParser::reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine,
                                         int line) const {
  if (withLine) {
    CRSetExplicitLineNumber(line);
    CRReportError(severity, YRK_TRACE_HIERARCHY, text.c_str());
  } else {
    CRReportError(severity, YRK_TRACE_NONE, text.c_str());
  }
}

void PlanningPeriodParser::reportErrorAt(const XmlNode* element, const std::string& text) const {
  reportError(text, true, traceLine(element, true));
}

void PlanningPeriodParser::reportErrorAt(const XmlAttribute* attribute, const std::string& text) const {
  reportError(text, true, traceLine(attribute, true));
}

bool PlanningPeriodParser::parsePlanningPeriodDefFile(const char* text) {
  if (text == nullptr || text[0] == '\0') return true;
  copy_.assign(text, std::strlen(text) + 1);
  char* buffer = &copy_[0];
  setXmlText(text, buffer);
  rapidxml_ns::xml_document<char> document;
  try {
    utils::xml::checkNestingDepth(buffer);
    document.parse<kParseFlags>(buffer);
  } catch (const rapidxml_ns::parse_error& error) {
    const char* where = error.where<char>();
    reportError(std::string(kParseError) + error.what(), true, where != nullptr ? getLineNumber(where) : 0);
    return false;
  }
  checkNode(&document, {}, {{"planningPeriodDef", SUB_MANDATORY}}, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlNode* root = findChild(&document, "planningPeriodDef");
  if (root == nullptr) return false;
  if (!checkNode(root, kRootAttributes, kRootChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;

  PlanningPeriods* registry = PlanningPeriods::Instance();
  bool ok = true;
  const auto eachChild = [root](const char* name, auto&& action) {
    for (const XmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling())
      if (child->type() == rapidxml_ns::node_element && std::strcmp(child->name(), name) == 0) action(child);
  };
  eachChild("planningPeriod", [&](const XmlNode* element) {
    std::unique_ptr<PlanningPeriodDef> definition(parsePlanningPeriod(element));
    if (!definition) {
      ok = false;
    } else if (registry->getPlanningPeriodDef(definition->getPeriodName()) != nullptr) {
      reportErrorAt(element, std::string(kParseError) + "planningPeriod with duplicate name: " +
                                 definition->getPeriodName());
      ok = false;
    } else {
      registry->addPlanningPeriodDef(definition.release());
    }
  });
  eachChild("templateAttribute", [&](const XmlNode* element) {
    templateAttribute_s attribute;
    if (!parseTemplateAttribute(element, attribute)) {
      ok = false;
    } else if (registry->getTemplateAttribute(attribute.name) != nullptr) {
      reportErrorAt(element, std::string(kParseError) + "Attribute with duplicate name: " + attribute.name);
      ok = false;
    } else {
      registry->addTemplateAttribute(attribute);
    }
  });
  eachChild("fileSet", [&](const XmlNode* element) {
    std::unique_ptr<FileSet> fileSet(parseFileSet(element));
    if (!fileSet) {
      ok = false;
    } else if (registry->getFileSet(fileSet->getName()) != nullptr) {
      reportErrorAt(element, std::string(kParseError) + "FileSet with duplicate name: " + fileSet->getName());
      ok = false;
    } else {
      registry->addFileSet(fileSet.release());
    }
  });
  return ok;
}

PlanningPeriodDef* PlanningPeriodParser::parsePlanningPeriod(const XmlNode* element) {
  if (!checkNode(element, kNameAttribute, kPeriodChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return nullptr;
  const XmlNode* time = findChild(element, "time");
  const XmlNode* child = findChild(element, "child");
  const XmlNode* event = findChild(element, "event");
  if ((time != nullptr) + (child != nullptr) + (event != nullptr) > 1) {
    reportErrorAt(element, std::string(kParseError) + "time, event and child are mutually exclusive");
    return nullptr;
  }
  std::string name;
  if (!parseString(findAttribute(element, "name"), name)) return nullptr;
  auto definition = std::make_unique<PlanningPeriodDef>(name);
  definition->setFileLocation(traceLine(element, true));
  if (time != nullptr && !parseTimeElement(time, *definition)) return nullptr;
  if (child != nullptr && !parseChildElement(child, *definition)) return nullptr;
  if (event != nullptr) {
    std::string id;
    if (!checkNode(event, kEventAttributes, {}, DATA_NONE, ATTRS_REPORT_UNKNOWN) ||
        !parseString(findAttribute(event, "id"), id))
      return nullptr;
    definition->setEventName(id);
  }
  return definition.release();
}

bool PlanningPeriodParser::parseTimeElement(const XmlNode* element, PlanningPeriodDef& definition) {
  if (!checkNode(element, {}, kTimeChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  double start = 0.0;
  if (!parseDateValue(findChild(element, "startTime"), start, true)) return false;
  definition.setStartTime(start);
  // A relative time of the core's syntaxes, else a plain number of seconds.
  const XmlNode* durationNode = findChild(element, "duration");
  double duration = 0.0;
  if (!parseTimeValue(durationNode, duration, true) && !parseRealValue(durationNode, duration, false)) return false;
  definition.setDuration(duration);
  return true;
}

bool PlanningPeriodParser::parseChildElement(const XmlNode* element, PlanningPeriodDef& definition) {
  if (!checkNode(element, kNameAttribute, kChildChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  const XmlNode* frequency = findChild(element, "frequency");
  const XmlNode* mapping = findChild(element, "mapping");
  if (frequency == nullptr && mapping == nullptr) {
    reportErrorAt(element, std::string(kParseError) + "Either frequency or mapping needs to be provided");
    return false;
  }
  std::string name;
  if (!parseString(findAttribute(element, "name"), name)) return false;
  definition.setChildDefName(name);
  if (frequency != nullptr) {
    int value = 0;
    if (!parseInteger(frequency, value, true)) return false;
    definition.setChildFrequency(value);
  }
  if (mapping == nullptr) return true;
  std::string file;
  if (!checkNode(mapping, kMappingAttributes, kMappingChildren, DATA_NONE, ATTRS_REPORT_UNKNOWN) ||
      !parseString(findAttribute(mapping, "file"), file))
    return false;
  definition.setMappingFileName(file);
  const XmlNode* validityStart = findChild(mapping, "validityStartTime");
  const XmlNode* validityEnd = findChild(mapping, "validityEndTime");
  if (validityStart != nullptr && frequency == nullptr) {
    reportErrorAt(element, std::string(kParseError) +
                               "When validity mapping provided, frequency must also be given for periods outside of "
                               "the mapping");
    return false;
  }
  double value = 0.0;
  if (validityStart != nullptr) {
    if (!parseDateValue(validityStart, value, true)) return false;
    definition.setValidityStartTime(value);
  }
  if (validityEnd != nullptr) {
    if (!parseDateValue(validityEnd, value, true)) return false;
    definition.setValidityEndTime(value);
  }
  return true;
}

bool PlanningPeriodParser::parseTemplateAttribute(const XmlNode* element, templateAttribute_s& attribute) {
  if (!checkNode(element, kAttributeAttributes, {}, DATA_NONE, ATTRS_REPORT_UNKNOWN)) return false;
  std::string type;
  const XmlAttribute* typeAttribute = findAttribute(element, "type");
  if (!parseString(findAttribute(element, "name"), attribute.name) || !parseString(typeAttribute, type)) return false;
  if (stringEquals(type, "string", false)) {
    attribute.type = templateAttribute_s::STRING;
    attribute.stringValue.clear();
  } else if (stringEquals(type, "int", false)) {
    attribute.type = templateAttribute_s::INT;
    attribute.intValue = 0;
  } else {
    reportErrorAt(typeAttribute, std::string(kParseError) + "Valid types are STRING | INT");
    return false;
  }
  const XmlAttribute* increment = findAttribute(element, "increment");
  attribute.increment = false;
  return increment == nullptr || parseBoolean(increment, attribute.increment, true);
}

}  // namespace yrkng
