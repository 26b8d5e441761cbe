#include "YRK/YRKNG/src/Parsers/EventParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"
#include "YRK/YRKNG/src/Parsers/ParsersManager.h"
#include "text/xmldepth/XmlNestingDepth.h"

namespace yrkng {

namespace {

// Closing tags validated, texts trimmed and condensed, prefixes kept in names.
constexpr int kEventParseFlags = rapidxml_ns::parse_validate_closing_tags | rapidxml_ns::parse_trim_whitespace |
                                 rapidxml_ns::parse_normalize_whitespace | rapidxml_ns::parse_no_namespace;

const char* const NO_KEY = "-";
// Occurrences closer than this share a time for the end-before-start rule.
constexpr double SAME_TIME = 1e-9;

SubDefTable optionalOnce(std::initializer_list<const char*> names) {
  SubDefTable table;
  for (const char* name : names) table.push_back({name, SUB_OPTIONAL});
  return table;
}

// An attribute by its exact name (property attributes are case-sensitive).
const XmlAttribute* exactAttribute(const XmlNode* node, const char* name) {
  for (const XmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
    if (std::strcmp(a->name(), name) == 0) return a;
  return nullptr;
}

// The name of an element whose only match among the element records differs in letter case.
const XMLEventElement* caseVariant(const std::vector<std::unique_ptr<XMLEventElement>>& elements,
                                   const char* name) {
  for (const auto& element : elements)
    if (ParsersCommon::stringEquals(element->getElementName().c_str(), name, false)) return element.get();
  return nullptr;
}

bool isDefaultReal(const EHEventProperty_t* property) {
  return property->type == EH_PROPERTY_TYPE_VALUE && property->defaultValue != nullptr &&
         property->defaultValue->isReal != 0;
}

}  // namespace

// --- element records ----------------------------------------------------------

bool XMLEventElement::addEvent(EHEventState_t state, EHEventDef_t* definition, const std::string& key) {
  for (const Item& item : items)
    if (item.key == key) return false;
  items.push_back({key, state, definition});
  return true;
}

bool XMLEventElement::getEvent(EHEventState_t& state, EHEventDef_t*& definition, const std::string& key) const {
  state = EH_STATE_INACTIVE;
  for (const Item& item : items)
    if (item.key == key) {
      state = item.state;
      definition = item.definition;
      return true;
    }
  return false;
}

void EventParser::createEventElements() {
  elements.clear();
  const int count = EHGetNrOfEventDefs();
  for (int d = 0; d < count; ++d) {
    EHEventDef_t* def = EHGetEventDefByIndex(d);
    const struct {
      int present;
      const char* element;
      EHEventState_t state;
      const char* porLabel;
    } sides[] = {{def->hasStartElement, def->startElementLabel, EH_STATE_ACTIVE, def->activePORLabel},
                 {def->hasEndElement, def->endElementLabel, EH_STATE_INACTIVE, def->inactivePORLabel}};
    for (const auto& side : sides) {
      if (side.present == 0) continue;
      XMLEventElement* element = getElementDefinition(side.element);
      if (element == nullptr) {
        elements.emplace_back(new XMLEventElement(side.element));
        element = elements.back().get();
      }
      const std::string key = side.porLabel[0] != '\0' ? side.porLabel : NO_KEY;
      if (!element->addEvent(side.state, def, key) && side.state == EH_STATE_ACTIVE)
        reportError(fmt::format("Invalid event ID {} for element {}", key, side.element), false, 0);
    }
  }
  elementsCreated = true;
}

XMLEventElement* EventParser::getElementDefinition(const std::string& name) const {
  for (const auto& element : elements)
    if (element->getElementName() == name) return element.get();
  return nullptr;
}

// --- the file -----------------------------------------------------------------

void EventParser::parseEventsFile(const char* text) {
  if (!elementsCreated) createEventElements();
  if (text == nullptr || text[0] == '\0') return;
  std::string copy(text, std::strlen(text) + 1);
  char* buffer = &copy[0];
  setXmlText(text, buffer);
  rapidxml_ns::xml_document<char> document;
  try {
    utils::xml::checkNestingDepth(buffer);
    document.parse<kEventParseFlags>(buffer);
  } catch (const rapidxml_ns::parse_error& error) {
    const char* where = error.where<char>();
    reportError(std::string("Event parse error: ") + error.what(), true,
                where != nullptr ? getLineNumber(where) : 0);
    setXmlText(nullptr, nullptr);
    return;
  }
  checkNode(&document, SubDefTable(), {{"eventfile", SUB_MANDATORY}}, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlNode* root = findChild(&document, "eventfile");
  if (root != nullptr &&
      checkNode(root,
                optionalOnce({"xmlns", "xmlns:xs", "xmlns:xsi", "xsi:schemaLocation", "xsi:noNamespaceSchemaLocation",
                              "xmlns:ems"}),
                {{"header", SUB_MANDATORY}, {"events", SUB_MANDATORY}, {"header2", SUB_OPTIONAL}}, DATA_NONE,
                ATTRS_REPORT_UNKNOWN)) {
    checkSchemaAttributes(root);
    const XmlNode* header = findChild(root, "header");
    if (header != nullptr) {
      parseHeader(header);
      const XmlNode* events = findChild(root, "events");
      if (events != nullptr) parseEvents(events);
    }
  }
  setXmlText(nullptr, nullptr);
  sortEvents();
}

void EventParser::checkSchemaAttributes(const XmlNode* root) const {
  const XmlAttribute* location = findAttribute(root, "xsi:schemaLocation");
  const XmlAttribute* noNamespace = findAttribute(root, "xsi:noNamespaceSchemaLocation");
  if (location != nullptr && noNamespace != nullptr) {
    reportError("Redundant no namespace schema location", true, traceLine(noNamespace, false));
    reportInfo("Namespace schema location already defined", false, 0);
  }
  if ((location != nullptr || noNamespace != nullptr) && findAttribute(root, "xmlns:xsi") == nullptr) {
    reportError("Missing XSI namespace definition", true,
                traceLine(noNamespace != nullptr ? noNamespace : location, false));
    reportInfo("Schema location based on XSI namespace", false, 0);
  }
}

bool EventParser::parseHeader(const XmlNode* node) {
  const SubDefTable attributes = {{"gen_time", SUB_MANDATORY},       {"validity_start", SUB_MANDATORY},
                                  {"validity_end", SUB_MANDATORY},   {"spacecraft", SUB_MANDATORY},
                                  {"icd_version", SUB_MANDATORY},    {"format_version", SUB_MANDATORY},
                                  {"purpose", SUB_OPTIONAL}};
  const bool checked = checkNode(node, attributes, SubDefTable(), DATA_NONE, ATTRS_REPORT_UNKNOWN);
  double start = 0;
  double end = 0;
  const XmlAttribute* startAttribute = findAttribute(node, "validity_start");
  const XmlAttribute* endAttribute = findAttribute(node, "validity_end");
  const bool startRead = startAttribute != nullptr && parseDateValue(startAttribute, start, true);
  const bool endRead = endAttribute != nullptr && parseDateValue(endAttribute, end, true);
  if (!checked || !startRead || !endRead) return false;
  EHSetFileTimeRange(start, end);
  return true;
}

bool EventParser::parseEvents(const XmlNode* node) {
  SubDefTable children;
  for (const auto& element : elements) children.push_back({element->getElementName(), SUB_MULTIPLE});
  if (!checkNode(node, SubDefTable(), children, DATA_NONE, ATTRS_REPORT_UNKNOWN)) {
    reportError("Invalid event elements found (see previous errors)", true, traceLine(node, false));
    reportInfo("Check event definition file", false, 0);
  }
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
    if (child->type() == rapidxml_ns::node_element) parseEventElement(child);
  sortResourceLists();
  return true;
}

// --- one event element --------------------------------------------------------

bool EventParser::parseEventElement(const XmlNode* node) {
  const int line = traceLine(node, false);
  const XMLEventElement* element = getElementDefinition(node->name());
  if (element == nullptr) {
    // The "events" check ignores letter case: an element in another case passed it
    // and would be dropped without a word.
    const XMLEventElement* variant = caseVariant(elements, node->name());
    if (variant != nullptr) {
      reportError(fmt::format("Invalid event element {}, expected {}", node->name(), variant->getElementName()), true,
                  line);
      reportInfo("Event element names are case sensitive", false, 0);
    }
    return true;
  }
  const XmlAttribute* idAttribute = findAttribute(node, "id");
  std::string key = NO_KEY;
  if (idAttribute != nullptr) key = idAttribute->value();
  EHEventState_t state = EH_STATE_INACTIVE;
  EHEventDef_t* def = nullptr;
  if (!element->getEvent(state, def, key)) {
    if (idAttribute != nullptr) {
      reportError(fmt::format("Invalid event id {}", key), true, line);
      reportInfo("Check POR ID in the event definition file", false, 0);
    } else {
      reportError("Invalid event '-' cannot get default event state", true, line);
      reportInfo("Check event element in the event definition file", false, 0);
    }
    return true;
  }
  SubDefTable attributes;
  for (int p = 0; p < def->nrOfProperties; ++p)
    if (isStartOption(state, def->property[p]) || isEndOption(state, def->property[p]))
      attributes.push_back({def->property[p]->name, SUB_OPTIONAL});
  attributes.push_back({"time", SUB_MANDATORY});
  for (const char* name : {"id", "count", "ems:station", "ems:spacecraft", "ems:rtlt", "duration"})
    attributes.push_back({name, SUB_OPTIONAL});
  if (!checkNode(node, attributes, SubDefTable(), DATA_NONE, ATTRS_IGNORE_UNKNOWN)) return true;

  EHStateItem_s* stateItem = nullptr;
  for (int i = 0; i < EHNrOfEventStates && stateItem == nullptr; ++i)
    if (EHEventStateList[i]->eventDef != nullptr && EHEventStateList[i]->eventDef->id == def->id)
      stateItem = EHEventStateList[i];
  if (stateItem == nullptr) return true;
  if (def->eventType == EH_EVENT_TYPE_YRK) {
    reportError("Invalid event - cannot use YRK event for XML event", true, line);
    return true;
  }
  EHEventItem_t* occurrence = EHCreateTimeEvent(stateItem, state);
  if (occurrence == nullptr) return true;
  bool error = createEventProperty(occurrence, "id", key) == nullptr;

  EHFileLevel_t* level = EHGetCurrentFileLevel();
  double absolute = 0;
  const XmlAttribute* timeAttribute = findAttribute(node, "time");
  if (timeAttribute != nullptr && parseDateValue(timeAttribute, absolute, true) && level != nullptr) {
    if (level->refDateDefined == 0) {
      level->refDate = absolute;
      level->refDateDefined = 1;
    }
    occurrence->time = absolute - level->refDate + level->timeOffset;
  } else {
    error = true;
  }

  if (const XmlAttribute* countAttribute = findAttribute(node, "count")) {
    int count = 0;
    if (!parseInteger(countAttribute, count, true)) {
      error = true;
    } else if (count < 1) {
      reportError(fmt::format("Invalid event range start count {}", count), true, traceLine(countAttribute, true));
      reportInfo("Event count shall be greater than zero", false, 0);
      error = true;
    } else {
      occurrence->hasCount = 1;
      occurrence->count = count;
    }
  }
  for (const char* name : {"ems:station", "ems:spacecraft"}) {
    const XmlAttribute* attribute = findAttribute(node, name);
    std::string text;
    if (attribute == nullptr) continue;
    if (parseString(attribute, text))
      createEventProperty(occurrence, name, text);
    else
      error = true;
  }
  if (const XmlAttribute* rtlt = findAttribute(node, "ems:rtlt")) {
    int value = 0;
    if (parseInteger(rtlt, value, true))
      createEventProperty(occurrence, "ems:rtlt", static_cast<double>(value));
    else
      error = true;
  }
  double duration = 0;
  bool hasDuration = false;
  if (const XmlAttribute* durationAttribute = findAttribute(node, "duration")) {
    if (parseDurationAttr(durationAttribute, duration)) {
      hasDuration = true;
      createEventProperty(occurrence, "duration", duration);
    } else {
      reportError("Invalid event duration, could not parse as real, integer or relative time", true, line);
      error = true;
    }
  }
  for (int p = 0; p < def->nrOfProperties; ++p) {
    const EHEventProperty_t* property = def->property[p];
    if (isStartOption(state, property) || isEndOption(state, property)) {
      parseEventAttr(exactAttribute(node, property->name), property, occurrence, error);
    } else if (property->state == EH_OPTION_NONE) {
      const EHPropertyValue_t* fallback = property->defaultValue;
      if (property->type == EH_PROPERTY_TYPE_LABEL)
        createEventProperty(occurrence, property->name,
                            fallback != nullptr && fallback->textValue != nullptr ? fallback->textValue : "");
      else
        createEventProperty(occurrence, property->name, fallback != nullptr ? fallback->realValue : 0.0);
    }
  }
  if (def->nrOfPropertyIndexes > 0) {
    const size_t size = sizeof(EHLabel_t) * static_cast<size_t>(def->nrOfPropertyIndexes);
    occurrence->propertyIndexes = static_cast<EHLabel_t*>(EH_ALLOCATE(size));
    if (occurrence->propertyIndexes != nullptr) {
      std::memcpy(occurrence->propertyIndexes, def->propertyIndexes, size);
      occurrence->nrOfPropertyIndexes = def->nrOfPropertyIndexes;
    }
  }
  if (error) return false;

  const double absoluteTime = level != nullptr ? occurrence->time - level->timeOffset + level->refDate : absolute;
  updateResourceList(occurrence, absoluteTime);
  if (def->stateType == EH_STATE_TYPE_CONTINUOUS && def->hasStartElement != 0 && def->hasEndElement == 0 &&
      hasDuration) {
    const int counted = occurrence->hasCount;
    const int count = occurrence->count;
    const double time = occurrence->time;
    EHEventItem_t* end = EHCreateTimeEvent(stateItem, EH_STATE_INACTIVE);
    if (end != nullptr) {
      end->hasCount = counted;
      end->count = count;
      end->time = time + duration;
      updateResourceList(end, absoluteTime + duration);
    }
  }
  return true;
}

bool EventParser::isStartOption(EHEventState_t state, const EHEventProperty_t* property) {
  return state == EH_STATE_ACTIVE && (property->state == EH_OPTION_START || property->state == EH_OPTION_BOTH);
}

bool EventParser::isEndOption(EHEventState_t state, const EHEventProperty_t* property) {
  return state == EH_STATE_INACTIVE && (property->state == EH_OPTION_END || property->state == EH_OPTION_BOTH);
}

namespace {

// A new property value of that name appended to the occurrence; null when out of memory.
EHPropertyValue_t* newProperty(EHEventItem_t* occurrence, const char* name, int isReal) {
  EHPropertyValue_t* value = EventInstance::createEventProperty(occurrence);
  if (value == nullptr) return nullptr;
  std::snprintf(value->label, sizeof value->label, "%s", name);
  value->isReal = isReal;
  return value;
}

}  // namespace

EHPropertyValue_t* EventParser::createEventProperty(EHEventItem_t* occurrence, const char* name,
                                                    const std::string& text) const {
  EHPropertyValue_t* value = newProperty(occurrence, name, 0);
  return value != nullptr && EHCopyPropertyText(&value->textValue, text.c_str()) != 0 ? value : nullptr;
}

EHPropertyValue_t* EventParser::createEventProperty(EHEventItem_t* occurrence, const char* name, double real) const {
  EHPropertyValue_t* value = newProperty(occurrence, name, 1);
  if (value != nullptr) value->realValue = real;
  return value;
}

bool EventParser::parseDurationAttr(const XmlAttribute* attribute, double& value) const {
  int whole = 0;
  if (parseRealValue(attribute, value, false)) return true;
  if (parseInteger(attribute, whole, false)) {
    value = whole;
    return true;
  }
  return parseTimeValue(attribute, value, true);
}

bool EventParser::parseRealAttr(const XmlAttribute* attribute, double& value) const {
  int whole = 0;
  if (parseRealValue(attribute, value, false)) return true;
  if (parseInteger(attribute, whole, false)) {
    value = whole;
    return true;
  }
  if (parseDateValue(attribute, value, false) || parseTimeValue(attribute, value, false)) return true;
  const char* text = attribute->value();
  if ((text[0] == '0') && (text[1] == 'x' || text[1] == 'X') && text[2] != '\0' &&
      std::strspn(text + 2, "0123456789abcdefABCDEF") == std::strlen(text + 2) && std::strlen(text + 2) <= 8) {
    value = static_cast<double>(std::strtoul(text + 2, nullptr, 16));
    return true;
  }
  return false;
}

void EventParser::parseEventAttr(const XmlAttribute* attribute, const EHEventProperty_t* property,
                                 EHEventItem_t* occurrence, bool& error) const {
  if (attribute == nullptr) {
    if (isDefaultReal(property)) createEventProperty(occurrence, property->name, property->defaultValue->realValue);
    return;
  }
  if (property->type == EH_PROPERTY_TYPE_LABEL) {
    std::string text;
    if (parseString(attribute, text))
      createEventProperty(occurrence, property->name, text);
    else
      error = true;
    return;
  }
  double value = 0;
  if (parseRealAttr(attribute, value)) {
    createEventProperty(occurrence, property->name, value);
    return;
  }
  reportError(fmt::format("Could not convert '{}' into a valid property value", attribute->value()), true,
              traceLine(attribute, true));
}

void EventParser::reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine, int line) const {
  if (withLine) EHSetExplicitLineNumber(line);
  EHReportError(EH_BUFFERED, severity, withLine ? YRK_TRACE_HIERARCHY : YRK_TRACE_NONE, text.c_str());
}

// --- ordering and resource profiles --------------------------------------------

namespace {

bool sameTimeEndFirst(const EHEventItem_t* end, const EHEventItem_t* start) {
  return end->isTimed != 0 && start->isTimed != 0 && std::fabs(end->time - start->time) < SAME_TIME &&
         end->stateItem != nullptr && end->stateItem == start->stateItem && end->hasCount != 0 &&
         start->hasCount != 0 && end->state == EH_STATE_INACTIVE && start->state == EH_STATE_ACTIVE &&
         start->count > end->count;
}

}  // namespace

void EventParser::sortEvents() {
  const int count = EHNrOfInputEvents;
  std::vector<EHEventItem_t*> list(EHInputEventList, EHInputEventList + count);
  for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)]->sequence = i;
  // One consistent key (initial values, then time, then load order) for the
  // sort itself; the end-before-start rule, which is not an ordering, is a
  // separate pass over occurrences at one time.
  std::stable_sort(list.begin(), list.end(), [](const EHEventItem_t* a, const EHEventItem_t* b) {
    if (a->isTimed != b->isTimed) return a->isTimed < b->isTimed;
    return a->isTimed != 0 && a->time < b->time;
  });
  for (size_t j = 1; j < list.size(); ++j) {
    size_t target = j;
    for (size_t i = j; i-- > 0 && std::fabs(list[i]->time - list[j]->time) < SAME_TIME && list[i]->isTimed != 0;)
      if (sameTimeEndFirst(list[j], list[i])) target = i;
    if (target != j) std::rotate(list.begin() + static_cast<long>(target), list.begin() + static_cast<long>(j),
                                 list.begin() + static_cast<long>(j) + 1);
  }
  std::copy(list.begin(), list.end(), EHInputEventList);
  EHUpdateReferences(count);
}

void EventParser::updateResourceList(const EHEventItem_t* occurrence, double time) {
  for (int r = 0; r < CRNrOfResources; ++r) {
    CRResource_t* resource = CRResource[r];
    if (resource->eventPropertyDefined == 0) continue;
    int state = 0;
    const EHStateItem_s* item = EventHandlerGetEventState(resource->eventLabel, "", "", &state);
    if (item == nullptr || item != occurrence->stateItem || state != occurrence->state) continue;
    for (int p = 0; p < occurrence->nrOfPropertyValues; ++p) {
      const EHPropertyValue_t* value = occurrence->propertyValues[p];
      if (value->isReal == 0 || std::strcmp(value->label, resource->propertyLabel) != 0) continue;
      CRResourceEntry_t* entry = CRNewRecord(resource->entry, resource->nrOfEntries);
      if (entry == nullptr) return;
      entry->kind = CR_ENTRY_DATED;
      entry->date = time;
      entry->value.type = CR_VALUE_REAL;
      entry->value.realValue = value->realValue * (resource->factorDefined != 0 ? resource->factor : 1.0);
    }
  }
}

void EventParser::sortResourceLists() {
  for (int r = 0; r < CRNrOfResources; ++r) {
    CRResource_t* resource = CRResource[r];
    if (resource->eventPropertyDefined == 0 || resource->nrOfEntries == 0) continue;
    std::stable_sort(resource->entry, resource->entry + resource->nrOfEntries,
                     [](const CRResourceEntry_t* a, const CRResourceEntry_t* b) { return a->date < b->date; });
  }
}

void registerEventParserFactory() {
  ParsersManager::setEventsParserFactory([] { return std::unique_ptr<XmlEventsParser>(new EventParser()); });
}

}  // namespace yrkng
