// The fields of one definition line: checked in order, the first failure
// reported with the line's place; a line that passes becomes a definition.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDefinitionFields.h"

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPropertyType.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Turns the split fields of one line into an EHEventDef_t in the global table.
// EHReadDefinitionLine creates the definition and passes it through mainFields for the fixed part,
// then properties for the groups of four fields, which in turn calls propertyIndexes for the pairs
// at the end. A Place travels along so that a message can name the file, the line and the property
// being read. The steps return false at the first failure, and EHReadDefinitionLine then frees the
// half-filled definition, so the table receives complete ones only.
const int kMandatoryFields = 12;
// Fields 0 to 14, the last of them the number of properties; the first property therefore starts
// at field 15.
const int kFieldsWithoutProperties = 15;
// Index names that are accepted without a property of that name in the definition.
const char* const kIndexNames[6] = {"id", "count", "ems:station", "ems:spacecraft", "ems:rtlt", "duration"};
// The position of a word is stored as the code of the field, so the order here and in the two
// lists below must agree with the EH_EVENT_TYPE, EH_STATE_TYPE and EH_OPTION values.
const char* const kEventTypes[4] = {"FIXED", "GLOBAL", "PTB", "YRK"};
const char* const kStateTypes[3] = {"CONTINUOUS", "MOMENTARY", "COMBINED"};
const char* const kOptions[4] = {"NONE", "START", "END", "BOTH"};

// Gives the position of the text in the word list, or -1 if it is not there. The list's length is
// taken from its type, so a word can be added without changing a count here.
template <size_t N>
int codeOf(const std::string& text, const char* const (&words)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (YRKCompareLabels(text.c_str(), words[i])) return static_cast<int>(i);
  return -1;
}

// The place of a failing field: at the end of the Error's own text, and in
// the Info lines after it.
struct Place {
  // Borrowed, like the property name below, so a Place must not outlive the line it describes.
  const char* file;
  int line;
  const char* property;  // the property being read, "PROPERTY_INDEX" for indexes, null otherwise
  bool indexes;

  std::string text() const { return std::string("in file ") + file + " at line " + std::to_string(line); }
  template <typename... Args>
  void error(const char* format, Args... args) const {
    EHDirectErrorAt(text().c_str(), format, args...);
  }
  // Writes only the Info lines and returns false, for callers that have reported the Error
  // themselves; the overload with a format writes the Error first. Either can stand directly in a
  // return statement.
  bool fail() const {
    EH_DIRECT_INFO("In file %s at line %d", file, line);
    if (property == nullptr) return false;
    if (indexes) {
      EH_DIRECT_INFO("In definition of property indexes %s elements", property);
    } else {
      EH_DIRECT_INFO("In definition of property %s elements", property);
    }
    return false;
  }
  template <typename... Args>
  bool fail(const char* format, Args... args) const {
    error(format, args...);
    return fail();
  }
};

// A single "-" stands for a field left out and is stored as an empty label.
void copyLabel(char* target, const std::string& field) {
  YRKSafeStrCopy(target, EH_LABEL_SIZE, field == "-" ? "" : field.c_str());
}

// A decimal integer not below 0; false with the message that applies.
bool count(const std::string& text, int* value, const Place& place, const char* invalid, const char* negative) {
  if (!YRKCheckIfInt(text.c_str(), value)) return place.fail(invalid, text.c_str());
  if (*value < 0) return place.fail(negative, text.c_str());
  return true;
}

bool elementCount(size_t have, size_t expected, const Place& place, const char* explanation, int n) {
  // Too many elements pass, since the index section may follow the properties. The caller gives
  // the expected total, which the Info line prints together with n.
  if (have >= expected) return true;
  place.error("Invalid number of elements %d", static_cast<int>(have));
  EH_DIRECT_INFO(explanation, static_cast<int>(expected), n);
  return place.fail();
}

bool mainFields(const std::vector<std::string>& f, EHEventDef_t* d, const Place& place) {
  if (!count(f[0], &d->id, place, "Invalid event ID number %s", "Event ID %s shall be a positive integer"))
    return false;
  if (f[1] == "-") return place.fail("%s", "Event name label may not be empty");
  copyLabel(d->label, f[1]);
  copyLabel(d->stateLabel1, f[2]);
  copyLabel(d->stateLabel2, f[3]);
  // The length is tested on the field as read, before copyLabel puts it into the larger label
  // buffer.
  if (f[4] != "-" && f[4].size() > 4) return place.fail("%s", "POR active label exceeds 4 characters");
  if (f[5] != "-" && f[5].size() > 4) return place.fail("%s", "POR inactive label exceeds 4 characters");
  copyLabel(d->activePORLabel, f[4]);
  copyLabel(d->inactivePORLabel, f[5]);
  // Stays at -1 if the field is neither TRUE nor FALSE, which tells a wrong word from a FALSE.
  int flag = -1;
  if (YRKCompareLabels(f[6].c_str(), "TRUE")) flag = 1;
  if (YRKCompareLabels(f[6].c_str(), "FALSE")) flag = 0;
  if (flag < 0) return place.fail("Invalid sub-events flag %s", f[6].c_str());
  d->hasSubEvents = flag;
  copyLabel(d->subEventLabel, f[7]);
  if (!count(f[8], &d->subEventOffset, place, "Invalid sub-event offset value %s", "Offset %s shall be a positive integer"))
    return false;
  // A failed lookup leaves -1 in the definition, which does not matter because the definition is
  // discarded after the failure.
  if ((d->eventType = codeOf(f[9], kEventTypes)) < 0) return place.fail("Invalid event type %s", f[9].c_str());
  if ((d->stateType = codeOf(f[10], kStateTypes)) < 0) return place.fail("Invalid event state type %s", f[10].c_str());
  d->isMomentary = d->stateType == EH_STATE_TYPE_MOMENTARY ? 1 : 0;
  if (YRKCompareLabels(f[11].c_str(), "ACTIVE")) {
    d->defaultState = EH_STATE_ACTIVE;
  } else if (YRKCompareLabels(f[11].c_str(), "INACTIVE")) {
    d->defaultState = EH_STATE_INACTIVE;
  } else {
    return place.fail("%s", "Invalid default initial event state");
  }
  // Fields 12 and 13 may be missing or "-", so the size is tested before each is read; the flag
  // then stays as EHCreateEventDef left it.
  if (f.size() > 12 && f[12] != "-") {
    d->hasStartElement = 1;
    copyLabel(d->startElementLabel, f[12]);
  }
  if (f.size() > 13 && f[13] != "-") {
    d->hasEndElement = 1;
    copyLabel(d->endElementLabel, f[13]);
  }
  return true;
}

// Needs the name and type of the property to be set already, as both are read from it and not from
// the fields.
bool setDefaultValue(EHProperty_t* property, const std::string& value) {
  EHPropertyValue_t* record = property->defaultValue;
  YRKSafeStrCopy(record->label, sizeof record->label, property->name);
  if (property->type == EH_PROPERTY_TYPE_VALUE && value != "-") {
    record->isReal = 1;
    // The result needs no test: property() has refused a value that is not a real number before it
    // calls this.
    YRKCheckIfReal(value.c_str(), &record->realValue);
  }
  // A text is stored for the other types too, but empty, so textValue is set for each property
  // that gets through.
  const char* text = property->type == EH_PROPERTY_TYPE_LABEL && value != "-" ? value.c_str() : "";
  if (YRKDinStringCopy(YRK_MEMORY_USER_EH, &record->textValue, text) != nullptr) return true;
  EH_DIRECT(YRK_SEVERITY_FATAL, "There is no enough memory to store event data");
  return false;
}

bool property(const std::vector<std::string>& f, size_t first, EHProperty_t* property, Place& place) {
  const std::string& name = f[first];
  const std::string& typeText = f[first + 1];
  const std::string& value = f[first + 2];
  const std::string& optionText = f[first + 3];
  YRKSafeStrCopy(property->name, sizeof property->name, name.c_str());
  // From here on a failure names this property. The pointer goes to the copied name inside the
  // property, so the copy has to come first.
  place.property = property->name;
  EHPropertyFormat_t format;
  const char* problem = EHParsePropertyType(typeText.c_str(), &format);
  if (problem != nullptr) return place.fail(problem, typeText.c_str());
  property->type = format.type;
  property->leftAligned = format.leftAligned;
  property->zeroPadded = format.zeroPadded;
  property->width = format.width;
  property->precision = format.precision;
  // Receives the number only for the test below; setDefaultValue reads the text again and stores
  // it.
  double real = 0;
  if (format.type == EH_PROPERTY_TYPE_NONE && value != "-")
    return place.fail("Property value %s not allowed on type NONE", value.c_str());
  if (format.type == EH_PROPERTY_TYPE_VALUE && value != "-" && !YRKCheckIfReal(value.c_str(), &real))
    return place.fail("Invalid property default or expected value %s", value.c_str());
  const int option = codeOf(optionText, kOptions);
  if (option < 0) return place.fail("Invalid property option label %s", optionText.c_str());
  // With option NONE no state change supplies a value, so one must stand in the definition: type
  // VALUE with option NONE and "-" is refused, while the same with START passes. Type NONE in turn
  // allows only "-" and option NONE.
  if (format.type != EH_PROPERTY_TYPE_NONE && option == EH_OPTION_NONE && value == "-")
    return place.fail("%s", "Property value mandatory on option NONE");
  if (format.type == EH_PROPERTY_TYPE_NONE && option != EH_OPTION_NONE)
    return place.fail("%s", "Property option NONE expected with type NONE");
  property->state = option;
  return setDefaultValue(property, value);
}

// Looks through the properties of the definition, so it can be asked only after all of them have
// been read.
bool knownIndex(const EHEventDef_t* d, const std::string& name) {
  if (codeOf(name, kIndexNames) >= 0) return true;
  for (int i = 0; i < d->nrOfProperties; ++i)
    if (YRKCompareLabels(d->property[i]->name, name.c_str())) return true;
  return false;
}

bool propertyIndexes(const std::vector<std::string>& f, EHEventDef_t* d, Place& place) {
  const size_t n = static_cast<size_t>(d->nrOfProperties);
  // With 2 properties this is 15 + 8 = 23: field 23 holds the number of indexes and the pairs
  // start at field 24.
  const size_t at = kFieldsWithoutProperties + 4 * n;
  // The index section is optional, and a line may end with its last property.
  if (f.size() <= at) return true;
  place.property = "PROPERTY_INDEX";
  place.indexes = true;
  int m = 0;
  if (!count(f[at], &m, place, "Invalid number of properties indexes %s",
             "Number of properties indexes %s shall be positive"))
    return false;
  if (m == 0 && f.size() > at + 1) return place.fail("Invalid number of elements %d", static_cast<int>(f.size()));
  // One field for the number and two for each index: 3 indexes after 2 properties need 23 + 1 + 6
  // = 30 fields.
  if (!elementCount(f.size(), at + 1 + 2 * static_cast<size_t>(m), place,
                    "Expected %d elements indexes (using %d properties)", m))
    return false;
  if (m == 0) return true;
  d->propertyIndexes = static_cast<EHLabel_t*>(EH_ALLOCATE(sizeof(EHLabel_t) * static_cast<size_t>(m)));
  if (d->propertyIndexes == nullptr) return false;
  for (int k = 0; k < m; ++k) {
    const std::string& kind = f[at + 1 + 2 * static_cast<size_t>(k)];
    const std::string& name = f[at + 2 + 2 * static_cast<size_t>(k)];
    if (!YRKCompareLabels(kind.c_str(), "PROPERTY_INDEX"))
      return place.fail("Invalid property index type label %s", kind.c_str());
    if (!knownIndex(d, name)) return place.fail("Property index %s does not refer to any event property", name.c_str());
    YRKSafeStrCopy(d->propertyIndexes[k], EH_LABEL_SIZE, name.c_str());
    // Raised only after the label is written, so a failure in a later pair leaves a count that
    // covers filled labels only.
    d->nrOfPropertyIndexes = k + 1;
  }
  return true;
}

bool properties(const std::vector<std::string>& f, EHEventDef_t* d, Place& place) {
  // Without field 14 there are no properties, and the line is complete.
  if (f.size() <= 14) return true;
  int n = 0;
  if (!count(f[14], &n, place, "Invalid number of properties %s", "Number of properties %s shall be positive"))
    return false;
  // With a count of 0 nothing may follow, not even an index section: 15 fields pass and 16 are
  // refused.
  if (n == 0) {
    if (f.size() > kFieldsWithoutProperties)
      return place.fail("Invalid number of elements %d", static_cast<int>(f.size()));
    return true;
  }
  if (!elementCount(f.size(), kFieldsWithoutProperties + 4 * static_cast<size_t>(n), place,
                    "Expected %d elements (using %d properties)", n))
    return false;
  d->property = EventHandlerCreateProperty(n);
  if (d->property == nullptr) return false;
  // Set as soon as the list exists and before the properties are read, so that the count matches
  // the list even if one of them fails.
  d->nrOfProperties = n;
  for (int i = 0; i < n; ++i)
    if (!property(f, kFieldsWithoutProperties + 4 * static_cast<size_t>(i), d->property[i], place)) return false;
  return propertyIndexes(f, d, place);
}

}  // namespace

// All or nothing: the caller gets n zeroed properties, each with its default value record, or null
// with nothing left allocated. The list is released with EHFreeProperties and the same n.
EHProperty_t** EventHandlerCreateProperty(int n) {
  EHProperty_t** list = static_cast<EHProperty_t**>(EH_ALLOCATE(sizeof(EHProperty_t*) * static_cast<size_t>(n)));
  if (list == nullptr) return nullptr;
  std::memset(static_cast<void*>(list), 0, sizeof(EHProperty_t*) * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    list[i] = static_cast<EHProperty_t*>(EH_ALLOCATE(sizeof(EHProperty_t)));
    if (list[i] != nullptr) {
      std::memset(static_cast<void*>(list[i]), 0, sizeof(EHProperty_t));
      list[i]->defaultValue = EHCreatePropertyValue();
    }
    if (list[i] == nullptr || list[i]->defaultValue == nullptr) {
      // Includes the current slot, since its property may exist while the default value does not.
      // EHFreeProperties tests each slot for null before it looks inside.
      EHFreeProperties(i + 1, list);
      return nullptr;
    }
  }
  return list;
}

void EHFreeProperties(int n, EHProperty_t** list) {
  if (list == nullptr) return;
  for (int i = 0; i < n; ++i) {
    // The default value is reached through the property, so it has to go first.
    if (list[i] != nullptr) EHFreePropertyValue(list[i]->defaultValue);
    EHFreeMemory(list[i]);
  }
  EHFreeMemory(list);
}

int EHReadDefinitionLine(const std::vector<std::string>& fields, const char* file, int line) {
  Place place{file, line, nullptr, false};
  // This test must come before mainFields, which reads fields 0 to 11 without looking at the size.
  if (fields.size() < static_cast<size_t>(kMandatoryFields)) {
    place.error("Invalid number of elements %d", static_cast<int>(fields.size()));
    place.fail();
    EH_DIRECT_INFO("See format in default event definition file");
    return 0;
  }
  EHEventDef_t* definition = EHCreateEventDef();
  if (definition == nullptr) return 0;
  // The place is kept in the definition because the checks between definitions run later, when the
  // line is no longer at hand, and still name it in their messages.
  YRKSafeStrCopy(definition->place, sizeof definition->place, place.text().c_str());
  if (!mainFields(fields, definition, place) || !properties(fields, definition, place)) {
    EHFreeEventDef(definition);
    return 0;
  }
  // A successful append gives the definition to EHEventDefTable; until then it is freed here on
  // failure.
  if (!EHAppend(EHEventDefTable, EHNrOfEventDefs, definition)) {
    EHFreeEventDef(definition);
    return 0;
  }
  return 1;
}
