#include "attitude/xml/AttitudeSchedule.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

using namespace ScheduleDefinitions;

namespace {

const char kScheduleContext[] = "When parsing the Attitude Schedule";
const char kAttitudeContext[] = "When parsing attitude block";
const char kObservationContext[] = "When parsing observation block";

struct Keyword {
  const char* text;
  int value;
};

const Keyword kAttitudeTypes[] = {{"default", ATTITUDE_DEFAULT},   {"slew", ATTITUDE_SLEW},
                                  {"invalid", ATTITUDE_INVALID},   {"all", ATTITUDE_ALL},
                                  {"internal", ATTITUDE_INTERNAL}, {"start", ATTITUDE_START},
                                  {"end", ATTITUDE_END},           {"observation", ATTITUDE_OBSERVATION}};
const Keyword kObservationTypes[] = {{"observation", OBSERVATION_OBSERVATION},
                                     {"maintenance", OBSERVATION_MAINTENANCE},
                                     {"downlink", OBSERVATION_DOWNLINK},
                                     {"monitoring", OBSERVATION_MONITORING}};
const Keyword kRequirements[] = {
    {"NONE", REQUIREMENT_NONE}, {"PRIME", REQUIREMENT_PRIME}, {"RIDER", REQUIREMENT_RIDER}};

}  // namespace

AttitudeSchedule::AttitudeSchedule(const ModuleRegistryIF* registryOfModule) : FDXmlHandler(registryOfModule) {
  setMessagePrefix("AttitudeSchedule");
}

void AttitudeSchedule::cleanup() {
  overallStartTime = 0.0;
  overallEndTime = 0.0;
  attitudeBlocks.clear();
  scheduleIsLoaded = false;
  scheduleHasErrors = false;
}

void AttitudeSchedule::setFileTraceData(const std::string& fileName) { setTraceFile(ATTITUDE_SCHEDULE, fileName); }

void AttitudeSchedule::resetFileTraceData() { resetTraceFile(ATTITUDE_SCHEDULE); }

bool AttitudeSchedule::initialiseSchedule(const char* text) {
  cleanup();
  parseType = ATTITUDE_SCHEDULE;
  insideDefinition = false;
  return parseAttitudeSchedule(text);
}

bool AttitudeSchedule::parseAttitudeSchedule(const char* text) {
  if (text == nullptr || *text == '\0') return true;
  DocumentScope scope(*this);
  const XmlNode* document = openDocument(text, "Attitude Schedule parse error: ");
  if (document == nullptr) {
    context(kScheduleContext);
    scheduleHasErrors = true;
    return false;
  }
  bool failed = false;
  if (!checkNode(document, {}, {{"AttitudeSchedule", SUB_MANDATORY}}, DATA_NONE)) {
    context(kScheduleContext);
    failed = true;
  }
  const XmlNode* root = getChild(document, "AttitudeSchedule");
  if (root == nullptr) {
    scheduleHasErrors = true;
    return false;
  }
  if (!readRoot(root)) failed = true;
  scheduleIsLoaded = true;
  if (getChild(root, "attitude") == nullptr) {
    errorAt("No attitude blocks found", 0);
    context(kScheduleContext);
    scheduleHasErrors = true;
    return false;
  }
  if (failed) {
    scheduleHasErrors = true;
    return false;
  }
  if (!checkTimingConsistency()) {
    context(kScheduleContext);
    failed = true;
  }
  if (!sortObservationBlocks()) {
    context(kScheduleContext);
    scheduleHasErrors = true;
    return false;
  }
  scheduleHasErrors = failed;
  return !failed;
}

// The root's attributes, overall times and attitude blocks; false when any failed.
bool AttitudeSchedule::readRoot(const XmlNode* root) {
  bool failed = false;
  auto fail = [&]() {
    context(kScheduleContext);
    failed = true;
  };
  if (!checkNode(root,
                 {{"xmlns", SUB_OPTIONAL},
                  {"xmlns:xs", SUB_OPTIONAL},
                  {"xmlns:xsi", SUB_OPTIONAL},
                  {"xsi:schemaLocation", SUB_OPTIONAL},
                  {"xsi:noNamespaceSchemaLocation", SUB_OPTIONAL},
                  {"id", SUB_OPTIONAL}},
                 {{"utcStart", SUB_OPTIONAL}, {"utcEnd", SUB_OPTIONAL}, {"attitude", SUB_REPEATABLE}}, DATA_NONE)) {
    fail();
  }
  const XmlAttribute* location = getAttribute(root, "xsi:schemaLocation");
  const XmlAttribute* noNamespaceLocation = getAttribute(root, "xsi:noNamespaceSchemaLocation");
  if (location != nullptr && noNamespaceLocation != nullptr) {
    errorAt("Redundant no namespace schema location", traceLine(noNamespaceLocation, false));
    context("Namespace schema location already defined");
    fail();
  }
  if (getAttribute(root, "xmlns:xsi") == nullptr && (location != nullptr || noNamespaceLocation != nullptr)) {
    errorAt("Missing XSI namespace definition",
            traceLine(noNamespaceLocation != nullptr ? noNamespaceLocation : location, false));
    context("Schema location based on XSI namespace");
    fail();
  }
  int id = 0;
  const XmlAttribute* idAttribute = getAttribute(root, "id");
  if (idAttribute != nullptr && !parseInteger(idAttribute, id)) fail();
  for (const XmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling()) {
    if (isElementNamed(child, "utcStart")) {
      if (!parseTimeValue(child, overallStartTime)) fail();
    } else if (isElementNamed(child, "utcEnd")) {
      if (!parseTimeValue(child, overallEndTime)) fail();
    } else if (isElementNamed(child, "attitude")) {
      AttitudeBlock_s block;
      if (parseAttitudeBlock(child, block)) {
        attitudeBlocks.push_back(block);
      } else {
        failed = true;
      }
    }
  }
  return !failed;
}

bool AttitudeSchedule::parseAttitudeBlock(const XmlNode* node, AttitudeBlock_s& block) const {
  bool failed = !checkNode(node, {{"type", SUB_MANDATORY}},
                           {{"observationTypeID", SUB_OPTIONAL},
                            {"utcStart", SUB_MANDATORY},
                            {"utcEnd", SUB_MANDATORY},
                            {"valid", SUB_MANDATORY},
                            {"observation", SUB_REPEATABLE}},
                           DATA_NONE);
  block.attitudeType = ATTITUDE_DEFAULT;
  const XmlAttribute* type = getAttribute(node, "type");
  std::string typeText;
  if (type != nullptr) {
    if (!parseString(type, typeText)) {
      failed = true;
    } else {
      bool known = false;
      for (const Keyword& keyword : kAttitudeTypes) {
        if (!known && attributeValueIs(typeText, keyword.text)) {
          block.attitudeType = keyword.value;
          known = true;
        }
      }
      if (!known) {
        errorAt("Invalid attitude type " + typeText, traceLine(type, true));
        failed = true;
      }
    }
  }
  int typeId = 0;
  const XmlNode* typeIdNode = getChild(node, "observationTypeID");
  if (typeIdNode != nullptr && !parseInteger(typeIdNode, typeId)) failed = true;
  block.utcStart = 0.0;
  block.utcEnd = 0.0;
  block.valid = false;
  const XmlNode* start = getChild(node, "utcStart");
  if (start != nullptr && !parseTimeValue(start, block.utcStart)) failed = true;
  const XmlNode* end = getChild(node, "utcEnd");
  if (end != nullptr && !parseTimeValue(end, block.utcEnd)) failed = true;
  const XmlNode* valid = getChild(node, "valid");
  if (valid != nullptr && !parseBoolean(valid, block.valid)) failed = true;
  const std::vector<const XmlNode*> observations = getChildren(node, "observation");
  for (const XmlNode* child : observations) {
    ObservationBlock_s observation;
    if (parseObservationBlock(child, observation)) {
      block.observationBlocks.push_back(observation);
    } else {
      failed = true;
    }
  }
  if (block.attitudeType == ATTITUDE_OBSERVATION && observations.empty()) {
    errorAt("No observation blocks found in attitude block", traceLine(node, false));
    failed = true;
  }
  block.lineNumber = traceLine(node, false);
  if (failed) context(kAttitudeContext);
  return !failed;
}

// A scheduling priority or iteration: an integer greater than zero.
bool AttitudeSchedule::readPriority(const XmlNode* node, const char* name, int& value) const {
  if (node == nullptr) return true;
  if (!parseInteger(node, value)) return false;
  if (value > 0) return true;
  errorAt(std::string("Invalid scheduling ") + name + " value " + std::to_string(value), traceLine(node, true));
  context("Value shall be greater than zero");
  return false;
}

bool AttitudeSchedule::parseObservationBlock(const XmlNode* node, ObservationBlock_s& observation) const {
  bool failed = !checkNode(node,
                           {{"type", SUB_MANDATORY},
                            {"mnemonic", SUB_MANDATORY},
                            {"name", SUB_MANDATORY},
                            {"attitudeRequirement", SUB_MANDATORY}},
                           {{"observationTypeID", SUB_OPTIONAL},
                            {"subsystemName", SUB_REPEATABLE},
                            {"schedulingPriority", SUB_MANDATORY},
                            {"schedulingIteration", SUB_MANDATORY},
                            {"utcStart", SUB_MANDATORY},
                            {"utcEnd", SUB_MANDATORY},
                            {"utcReference", SUB_OPTIONAL},
                            {"valid", SUB_MANDATORY}},
                           DATA_NONE);
  // A keyword attribute mapped by its table; an unknown text is reported with its head.
  auto readKeyword = [&](const char* attributeName, const Keyword* table, int size, const char* head, int& value) {
    const XmlAttribute* attribute = getAttribute(node, attributeName);
    std::string text;
    if (attribute == nullptr) return;
    if (!parseString(attribute, text)) {
      failed = true;
      return;
    }
    for (int i = 0; i < size; ++i) {
      if (attributeValueIs(text, table[i].text)) {
        value = table[i].value;
        return;
      }
    }
    errorAt(head + text, traceLine(attribute, true));
    failed = true;
  };
  auto readText = [&](const char* attributeName, std::string& value) {
    const XmlAttribute* attribute = getAttribute(node, attributeName);
    if (attribute != nullptr && !parseString(attribute, value)) failed = true;
  };
  observation.observationType = OBSERVATION_UNDEFINED;
  readKeyword("type", kObservationTypes, 4, "Invalid observation type ", observation.observationType);
  readText("mnemonic", observation.mnemonic);
  readText("name", observation.name);
  observation.attitudeRequirement = REQUIREMENT_NONE;
  readKeyword("attitudeRequirement", kRequirements, 3, "Invalid attitude requirement ",
              observation.attitudeRequirement);
  int typeId = 0;
  const XmlNode* typeIdNode = getChild(node, "observationTypeID");
  if (typeIdNode != nullptr && !parseInteger(typeIdNode, typeId)) failed = true;
  for (const XmlNode* child : getChildren(node, "subsystemName")) {
    std::string name;
    if (parseString(child, name)) {
      observation.subsystemNames.push_back(name);
    } else {
      failed = true;
    }
  }
  observation.schedulingPriority = 0;
  observation.schedulingIteration = 0;
  if (!readPriority(getChild(node, "schedulingPriority"), "priority", observation.schedulingPriority)) failed = true;
  if (!readPriority(getChild(node, "schedulingIteration"), "iteration", observation.schedulingIteration)) {
    failed = true;
  }
  observation.utcStart = 0.0;
  observation.utcEnd = 0.0;
  observation.utcReference = 0.0;
  observation.valid = false;
  const std::pair<const char*, double*> times[] = {
      {"utcStart", &observation.utcStart}, {"utcEnd", &observation.utcEnd}, {"utcReference", &observation.utcReference}};
  for (const auto& [name, time] : times) {
    const XmlNode* child = getChild(node, name);
    if (child != nullptr && !parseTimeValue(child, *time)) failed = true;
  }
  const XmlNode* valid = getChild(node, "valid");
  if (valid != nullptr && !parseBoolean(valid, observation.valid)) failed = true;
  observation.lineNumber = traceLine(node, false);
  if (failed) context(kObservationContext);
  return !failed;
}

}  // namespace sims
