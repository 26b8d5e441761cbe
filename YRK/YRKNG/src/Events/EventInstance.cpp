/*
 * Presents one event occurrence of the C event handler as an object whose reads and writes go
 * through to the underlying EHEventItem_t. The constructor wraps each property value of the item,
 * and asking for a property by name can add a new one, both to the item and to the list of
 * wrappers. The active state, the momentary flag and the property key are worked out at
 * construction. The item must outlive the object, which points into it and does not free it.
 */
#include "YRK/YRKNG/src/Events/EventInstance.h"

#include <cctype>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace yrkng {

namespace {

// The order matters: createProperty treats the first two entries as text and the others as
// numbers.
const char* const STANDARD_PROPERTIES[] = {"ems:station", "ems:spacecraft", "ems:rtlt", "duration"};

bool sameLabel(const std::string& a, const char* b) { return YRKCompareLabels(a.c_str(), b) != 0; }

// An active event takes properties marked for the start or for both, an inactive one those for the
// end or for both; any other option applies to neither.
bool optionApplies(int option, bool active) {
  return active ? (option == EH_OPTION_START || option == EH_OPTION_BOTH)
                : (option == EH_OPTION_END || option == EH_OPTION_BOTH);
}

}  // namespace

// --- property and count values ---------------------------------------------

EventPropertyValue::EventPropertyValue(EHPropertyValue_t* propertyValue)
    : YRKValueImpl(propertyValue->isReal != 0 ? DT_DOUBLE : DT_STRING, 1),
      name(propertyValue->label),
      value(propertyValue) {}

double EventPropertyValue::getDouble(unsigned int) const { return value->isReal != 0 ? value->realValue : 0; }

void EventPropertyValue::setDouble(double real, unsigned int) {
  if (value->isReal != 0) value->realValue = real;
}

const char* EventPropertyValue::getString() const {
  if (value->isReal != 0) return "ERROR";
  return value->textValue != nullptr ? value->textValue : "";
}

void EventPropertyValue::setString(const char* text) {
  // A number is left untouched. Text that is already the stored buffer is skipped, so the copy
  // never has its source as its target.
  if (value->isReal != 0 || text == value->textValue) return;
  EHCopyPropertyText(&value->textValue, text);
}

void EventPropertyValue::getValue(double& real, unsigned int index) const { real = getDouble(index); }
void EventPropertyValue::getValue(char* buffer) const { std::strcpy(buffer, getString()); }

EventCountValue::EventCountValue(EHEventItem_t* occurrence) : YRKValueImpl(DT_UINT, 1), name("count"), item(occurrence) {}

unsigned int EventCountValue::getUInt(unsigned int) const {
  return item->hasCount != 0 ? static_cast<unsigned int>(item->count) : 0;
}

// The flag follows the count: 5 marks the item as counted, 0 clears the mark, after which getUInt
// gives 0.
void EventCountValue::setUInt(unsigned int count, unsigned int) {
  item->count = static_cast<int>(count);
  item->hasCount = static_cast<int>(count) > 0 ? 1 : 0;
}

void EventCountValue::getValue(unsigned int& count, unsigned int index) const { count = getUInt(index); }

// --- the instance ------------------------------------------------------------

EventInstance::EventInstance(EHEventItem_t* item)
    : eventStateBool(item->state == EH_STATE_ACTIVE), eventItem(item), countValue(item), propertyKeyRecord() {
  for (int i = 0; i < item->nrOfPropertyValues; ++i)
    properties.push_back(new EventPropertyValue(item->propertyValues[i]));
  const EHEventDef_t* def = definition();
  // The property key is a text value belonging to this object, not to the item. Its label is
  // filled in first, because the wrapper made below takes it in its constructor.
  std::strcpy(propertyKeyRecord.label, "propertyKey");
  const char* key = "count";
  // The first defined property is the key if it applies to both states; otherwise "count" is.
  if (def != nullptr && def->nrOfProperties > 0 && def->property[0]->state == EH_OPTION_BOTH)
    key = def->property[0]->name;
  if (EHCopyPropertyText(&propertyKeyRecord.textValue, key) == 0) propertyKeyRecord.textValue = nullptr;
  propertyKeyValue = new EventPropertyValue(&propertyKeyRecord);
  momentary = def != nullptr && def->stateType == EH_STATE_TYPE_MOMENTARY;
}

// Deletes the wrappers but not the item's values they point to. The key text is freed here because
// the constructor allocated it.
EventInstance::~EventInstance() {
  for (EventPropertyValue* property : properties) delete property;
  delete propertyKeyValue;
  EHFreeMemory(propertyKeyRecord.textValue);
}

const EHEventDef_t* EventInstance::definition() const {
  return eventItem->stateItem != nullptr ? eventItem->stateItem->eventDef : nullptr;
}

// More than a lookup: a property that is missing but permitted is added to the item. Null means
// that it is not permitted or that memory ran out.
YRKValue* EventInstance::getProperty(const char* name) {
  YRKValue* found = getPropertyByName(name);
  return found != nullptr ? found : createProperty(name);
}

// The labels count and propertyKey are tested first, so a listed property with either label is not
// reached by name.
YRKValueImpl* EventInstance::getPropertyByName(const std::string& name) const {
  if (sameLabel(name, "count")) return const_cast<EventCountValue*>(&countValue);
  if (sameLabel(name, "propertyKey")) return propertyKeyValue;
  for (EventPropertyValue* property : properties)
    if (sameLabel(name, property->getPropertyLabel().c_str())) return property;
  return nullptr;
}

YRKValue* EventInstance::createProperty(const char* name) {
  const EHEventDef_t* def = definition();
  EHEventProperty_t* taken = nullptr;
  for (int i = 0; def != nullptr && i < def->nrOfProperties && taken == nullptr; ++i)
    if (sameLabel(name, def->property[i]->name) && optionApplies(def->property[i]->state, eventStateBool))
      taken = def->property[i];
  const char* standard = nullptr;
  for (const char* candidate : STANDARD_PROPERTIES)
    if (taken == nullptr && standard == nullptr && sameLabel(name, candidate)) standard = candidate;
  if (taken == nullptr && standard == nullptr) {
    EHReportErrorString2(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                         "Cannot create event property %s in event %s: Property is not defined in the event", name,
                         def != nullptr ? def->label : "");
    return nullptr;
  }
  EHPropertyValue_t* value = createEventProperty(eventItem);
  if (value == nullptr) return nullptr;
  if (taken != nullptr) {
    std::strcpy(value->label, taken->name);
    const EHPropertyValue_t* fallback = taken->defaultValue;
    // A default value decides the kind, even against the declared type; without one, a number
    // starts at 0 and a text empty.
    value->isReal = fallback != nullptr ? fallback->isReal : (taken->type == EH_PROPERTY_TYPE_VALUE ? 1 : 0);
    if (value->isReal != 0) {
      value->realValue = fallback != nullptr ? fallback->realValue : 0;
    } else if (EHCopyPropertyText(&value->textValue, fallback != nullptr && fallback->textValue != nullptr
                                                          ? fallback->textValue
                                                          : "") == 0) {
      return nullptr;
    }
  } else {
    std::strcpy(value->label, standard);
    const bool text = standard == STANDARD_PROPERTIES[0] || standard == STANDARD_PROPERTIES[1];
    value->isReal = text ? 0 : 1;
    if (text && EHCopyPropertyText(&value->textValue, standard) == 0) return nullptr;
  }
  // The wrapper comes last because its constructor reads label and isReal, which must be set by
  // then.
  properties.push_back(new EventPropertyValue(value));
  return properties.back();
}

EHPropertyValue_t* EventInstance::createEventProperty(EHEventItem_t* item) {
  void* grown = EHReallocateMemory(item->propertyValues, item->nrOfPropertyValues, sizeof(EHPropertyValue_t*),
                                   __FILE__, __LINE__);
  if (grown == nullptr) return nullptr;
  // Stored at once, since the array may have moved. The count goes up only when the new value
  // exists, so a failure in between leaves the count matching the filled slots.
  item->propertyValues = static_cast<EHPropertyValue_t**>(grown);
  EHPropertyValue_t* value = EHCreatePropertyValue();
  if (value == nullptr) return nullptr;
  item->propertyValues[item->nrOfPropertyValues++] = value;
  return value;
}

void EventInstance::reportNotEnoughMemory() {
  EHReportError(EH_BUFFERED, YRK_SEVERITY_FATAL, YRK_TRACE_NONE, "There is no enough memory to store event data");
}

double EventInstance::getExecutionTime() const { return eventItem->time + EHEventRefDate + executionTimeOffset; }

// Both limits are inclusive and compared after taking off the reference date: with date 1000 and
// limits 0 and 500, 1500 is stored as 500, while 1501 is refused and leaves the item unchanged.
bool EventInstance::setExecutionTime(double time) {
  const double relative = time - EHEventRefDate;
  if (relative < EHEventStartTime || relative > EHEventEndTime) return false;
  eventItem->time = relative;
  return true;
}

const char* EventInstance::getEventStateString() const {
  const EHEventDef_t* def = definition();
  if (def == nullptr) return "";
  const char* label = eventStateBool ? def->stateLabel1 : def->stateLabel2;
  const char* por = eventStateBool ? def->activePORLabel : def->inactivePORLabel;
  // An empty state label falls back to the POR label of the same state, and that to the event's
  // own label.
  if (label[0] != '\0') return label;
  return por[0] != '\0' ? por : def->label;
}

bool EventInstance::isCountedEvent() const { return eventItem->hasCount == 1; }
// Returns the raw number even when no count is set, so ask isCountedEvent first.
int EventInstance::getEventCount() const { return eventItem->count; }

YRKValue* EventInstance::getProperty(unsigned long index) const {
  return index < properties.size() ? properties[index] : nullptr;
}

const char* EventInstance::getPropertyLabel(unsigned long index) const {
  return index < properties.size() ? properties[index]->getPropertyLabel().c_str() : "";
}

const char* EventInstance::getEventLabel() const {
  const EHEventDef_t* def = definition();
  return def != nullptr ? def->label : "";
}

// Zero stands for a missing duration as well as for one held as text; unlike getProperty, this
// adds nothing to the item.
double EventInstance::getDuration() const {
  for (EventPropertyValue* property : properties) {
    std::string lower = property->getPropertyLabel();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "duration") return property->getDouble(0);
  }
  return 0;
}

// Names from the definition come first, whatever state they apply to, so createProperty may still
// refuse a listed one. Standard names are skipped only on an exact match, case included.
std::vector<std::string> EventInstance::getAvailableProperties() const {
  std::vector<std::string> names;
  const EHEventDef_t* def = definition();
  for (int i = 0; def != nullptr && i < def->nrOfProperties; ++i) names.push_back(def->property[i]->name);
  for (const char* standard : {"ems:station", "ems:spacecraft", "ems:rtlt", "duration", "count"}) {
    bool listed = false;
    for (const std::string& name : names) listed = listed || name == standard;
    if (!listed) names.push_back(standard);
  }
  return names;
}

// Strictly earlier, as sorting needs: two events at the same time give false both ways.
bool EventInstance::compare(IEventInstance* a, IEventInstance* b) {
  return a->getExecutionTime() < b->getExecutionTime();
}

}  // namespace yrkng
