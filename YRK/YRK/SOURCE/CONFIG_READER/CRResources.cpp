#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

const CRValueDef_t CRDataResource[10] = {{CR_VALUE_REAL, "Watts", 0},    {CR_VALUE_REAL, "bits/sec", 0},
                                         {CR_VALUE_REAL, "bits/sec", 0}, {CR_VALUE_REAL, "bits/sec", 0},
                                         {CR_VALUE_UNSIGNED, "", 0},     {CR_VALUE_UNSIGNED, "", 0},
                                         {CR_VALUE_UNSIGNED, "", 0},     {CR_VALUE_REAL, "", 0},
                                         {CR_VALUE_REAL, "", 0},         {CR_VALUE_REAL, "", 0}};

const char* const CRDefaultEventProperties[3] = {"ems:station", "ems:spacecraft", "ems:rtlt"};

CRResource_t** CRResource = nullptr;
int CRNrOfResources = 0;

namespace {

const char* const kRowFormat = "<date|identifier> <value [unit]> ...";
const CRDataItem_t kIdentifier = {CR_TYPE_IDENTIFIER, 0, 1, 1};
const CRDataItem_t kValue = {CR_TYPE_VALUE, 0, 1, 1};

// The resource whose data file is being read, with what its rows were so far.
CRResource_t* currentResource = nullptr;
bool datedRowRead = false;
bool eventRowRead = false;

bool isRate(int name) { return name >= CR_RES_DOWNLINK_RATE && name <= CR_RES_SSMM_DUMP_RATE; }

const char* resourceName(int name) { return CRGetEnumerationLabel(CR_ENUM_RESOURCE_NAME, name); }

int labelsOfLevel(unsigned level) {
  switch (level) {
    case CR_RES_LEVEL_MODE:
    case CR_RES_LEVEL_ACTION:
      return 2;
    case CR_RES_LEVEL_MS:
      return 3;
    default:
      return 1;
  }
}

bool sameItems(const CRResource_t* a, const CRResource_t* b) {
  if (a->name != b->name || a->level != b->level) return false;
  const int labels = labelsOfLevel(a->level);
  return YRKCompareLabels(a->experiment, b->experiment) && (labels < 2 || YRKCompareLabels(a->label2, b->label2)) &&
         (labels < 3 || YRKCompareLabels(a->label3, b->label3));
}

bool readLevelLabels(CRResource_t* resource, int nrOfItems, CRSyntaxItem_t** items, int& next) {
  resource->level = CR_RES_LEVEL_EXP;
  if (next < nrOfItems) {
    const int level = CRGetEnumerationCode(CR_ENUM_RESOURCE_ITEM_TYPE, CRItemText(items, next));
    if (level > 0) {
      resource->level = static_cast<unsigned>(level);
      ++next;
    }
  }
  char* target[3] = {resource->experiment, resource->label2, resource->label3};
  for (int i = 0; i < labelsOfLevel(resource->level); ++i, ++next) {
    if (next >= nrOfItems)
      return CR_ERROR("Not enough items defined for resource %s", resourceName(resource->name)), false;
    if (!CRCheckItem(items[next], &kIdentifier, 1)) {
      CR_NOTE("Invalid item defined for resource %s", resourceName(resource->name));
      return false;
    }
    YRKSafeStrCopy(target[i], YRK_LABEL_SIZE, CRItemText(items, next));
  }
  for (int i = 0; i < CRNrOfResources - 1; ++i) {
    if (sameItems(CRResource[i], resource)) {
      CR_ERROR("Resource %s with same items already found", resourceName(resource->name));
      return false;
    }
  }
  return true;
}

bool readDefault(CRResource_t* resource, CRSyntaxItem_t* item) {
  if (!CRCheckIfConfigValue(item, &CRDataResource[resource->name], &resource->defaultValue)) return false;
  resource->defaultDefined = 1;
  double factor = 1.0;
  if (item->hasUnit != 0 && YRKConvertValue(item->unit, CRDataResource[resource->name].unit, &factor, 1.0) &&
      factor != 1.0) {
    resource->factor = factor;
    resource->factorDefined = 1;
  }
  return true;
}

bool readDataFile(CRResource_t* resource, int nrOfItems, CRSyntaxItem_t** items, int& next) {
  const char* fileName = CRItemText(items, next++);
  int column = 0;
  if (next < nrOfItems && items[next]->kind == CR_ITEM_LABEL && YRKCheckIfInt(CRItemText(items, next), &column)) {
    if (column < 1 || column > 99) {
      CRSetExplicitLineNumber(static_cast<int>(items[next]->lineNumber));
      CR_ERROR("Invalid data column %d", column);
      CR_NOTE("For resource %s with data file %s", resourceName(resource->name), fileName);
      return false;
    }
    resource->dataColumn = column;
    ++next;
  }
  CRResource_t* const outer = currentResource;
  currentResource = resource;
  datedRowRead = false;
  eventRowRead = false;
  CRFileReaderProcessFile(fileName, CR_MODE_RESOURCE_DATA);
  currentResource = outer;
  return true;
}

bool fillResource(CRResource_t* resource, int nrOfItems, CRSyntaxItem_t** items) {
  int next = 1;
  if (isRate(resource->name) && !readLevelLabels(resource, nrOfItems, items, next)) return false;
  if (next < nrOfItems && CRCheckItem(items[next], &kValue, 0)) {
    if (!readDefault(resource, items[next])) return false;
    ++next;
  }
  if (next < nrOfItems && items[next]->kind == CR_ITEM_STRING && !readDataFile(resource, nrOfItems, items, next))
    return false;
  if (next < nrOfItems) {
    // A default property name passes the line's check as its last item, the
    // property label; standing for the event it is refused as the line's check
    // refuses any other non-identifier, with the keyword's expectation.
    if (CRIsDefaultEventPropertyAsWritten(CRItemText(items, next))) {
      CRItemError(items[next], "Invalid identifier %s");
      CRReportKeywordExpectation(CR_KW_RESOURCE);
      return false;
    }
    YRKSafeStrCopy(resource->eventLabel, sizeof resource->eventLabel, CRItemText(items, next++));
    if (next >= nrOfItems) {
      CR_ERROR("Resource %s with event %s is missing a property", resourceName(resource->name), resource->eventLabel);
      return false;
    }
    YRKSafeStrCopy(resource->propertyLabel, sizeof resource->propertyLabel, CRItemText(items, next++));
    resource->eventPropertyDefined = 1;
  }
  if (next < nrOfItems) return CR_ERROR("Too many items defined for resource %s", resourceName(resource->name)), false;
  if (resource->defaultDefined == 0 && resource->nrOfEntries == 0) {
    CR_ERROR("Invalid definition of resource %s", resourceName(resource->name));
    CR_NOTE("Missing default value or resource values");
    return false;
  }
  return true;
}

void rowFormatNote() { CR_NOTE("Resource line format: %s", kRowFormat); }

// The first item of a data row: a date or an event-state label.
bool readRowKey(const CRSyntaxItem_t* item, CRResourceEntry_t* entry) {
  if (item->kind != CR_ITEM_LABEL) return CRItemError(item, "Invalid (non-label) item %s"), rowFormatNote(), false;
  if (item->hasUnit != 0) return CRItemError(item, "No unit allowed for item %s"), rowFormatNote(), false;
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double date = 0;
  if (YRKCheckIfDateTime(item->text, &type, &format, &date) && type == YRK_ABSOLUTE_TIME) {
    if (eventRowRead) {
      CRItemError(item, "Incompatible resource date entry %s");
      CR_NOTE("Date and event entries can not be merged");
      return false;
    }
    const int count = currentResource->nrOfEntries;
    if (count > 0 && date < currentResource->entry[count - 1]->date) {
      CRItemError(item, "Resource date %s before previous date");
      CR_NOTE("Resource dates must be consecutive");
      return false;
    }
    entry->kind = CR_ENTRY_DATED;
    entry->date = date;
    return true;
  }
  if (YRKCheckIfID(item->text)) {
    if (datedRowRead) {
      CRItemError(item, "Incompatible resource event entry %s");
      CR_NOTE("Date and event entries can not be merged");
      return false;
    }
    entry->kind = CR_ENTRY_EVENT;
    YRKSafeStrCopy(entry->eventState, sizeof entry->eventState, item->text);
    return true;
  }
  CRItemError(item, "Invalid date or event value %s");
  rowFormatNote();
  return false;
}

bool readRowValue(const CRSyntaxItem_t* item, CRValue_t* value) {
  if (item->kind != CR_ITEM_LABEL) return CRItemError(item, "Invalid (non-label) item %s"), rowFormatNote(), false;
  if (std::strcmp(item->text, "-") == 0) {
    value->type = CR_VALUE_NONE;
    return true;
  }
  if (!CRCheckIfConfigValue(item, &CRDataResource[currentResource->name], value)) return false;
  if (value->type == CR_VALUE_REAL && item->hasUnit == 0 && currentResource->factorDefined != 0)
    value->realValue *= currentResource->factor;
  return true;
}

bool hasState(const struct EHStateItem_s* item, int state) {
  return item != nullptr && CREventStateFactsOf(item).currentState == state;
}

void updateDated(CRResource_t* resource) {
  const int start = resource->currentIndex;
  if (resource->entry[start]->date > CRCurrentDateTime) {
    resource->changed = 0;
    return;
  }
  int index = start;
  while (index + 1 < resource->nrOfEntries && resource->entry[index + 1]->date <= CRCurrentDateTime) ++index;
  resource->currentIndex = index;
  resource->currentValue = resource->entry[index]->value;
  resource->currentValueDefined = 1;
  resource->changed = resource->firstUpdate != 0 || index != start ? 1 : 0;
  resource->firstUpdate = 0;
}

void updateEvent(CRResource_t* resource, int previousDefined) {
  int match = -1;
  for (int i = 0; i < resource->nrOfEntries && match < 0; ++i)
    if (hasState(resource->entry[i]->eventStateItem, resource->entry[i]->stateCode)) match = i;
  if (match < 0) {
    resource->changed = 0;
    return;
  }
  const CRResourceEntry_t* entry = resource->entry[match];
  resource->currentValue = entry->value;
  resource->currentValueDefined = 1;
  if (resource->firstUpdate != 0) {
    resource->firstUpdate = 0;
    resource->currentIndex = match;
    resource->changed = CREventStateFactsOf(entry->eventStateItem).stateChanged;
  } else if (match == resource->currentIndex) {
    resource->changed = CREventStateFactsOf(entry->eventStateItem).stateChanged;
  } else {
    resource->changed = 1;
    resource->currentIndex = match;
  }
  if (previousDefined == 0) resource->changed = 1;
}

CRResource_t* findResource(int name, const void* owner) {
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    if (resource->name == name && (resource->level == CR_RES_LEVEL_GLOBAL || resource->owner == owner)) return resource;
  }
  return nullptr;
}

// Whether the event of a state item was in `state` at a time relative to the
// event reference date: the latest occurrence at or before the time decides
// (initial states count as before everything); without one, the first later
// occurrence tells the state before it only for the other state.
bool wasInState(const struct EHStateItem_s* item, int state, double relativeTime) {
  if (item == nullptr) return false;
  // The states of the occurrences kept, with whether one was found.
  struct Kept {
    bool found;
    CREventOccurrence_t occurrence;
  } initial{}, before{}, after{};
  const int nrOfOccurrences = CREventStateFactsOf(item).nrOfOccurrences;
  for (int i = 0; i < nrOfOccurrences; ++i) {
    const int index = CREventOccurrencePosition(item, i);
    if (index < 0 || index >= CRNrOfInputEvents()) continue;
    const CREventOccurrence_t occurrence = CRInputEvent(index);
    if (occurrence.isTimed == 0) {
      initial = {true, occurrence};
    } else if (occurrence.time <= relativeTime) {
      if (!before.found || occurrence.time >= before.occurrence.time) before = {true, occurrence};
    } else if (!after.found || occurrence.time < after.occurrence.time) {
      after = {true, occurrence};
    }
  }
  if (before.found) return before.occurrence.state == state;
  if (initial.found) return initial.occurrence.state == state;
  return after.found && after.occurrence.state != state;
}

}  // namespace

void CRFreeResource(CRResource_t* resource) {
  if (resource == nullptr) return;
  CRFreeList(resource->entry, resource->nrOfEntries);
  CRFreeMemory(resource);
}

void CRResourcesFree() {
  for (int i = 0; i < CRNrOfResources; ++i) CRFreeResource(CRResource[i]);
  CRFreeMemory(CRResource);
  CRResource = nullptr;
  CRNrOfResources = 0;
}

YRKBool_t CRIsDefaultEventPropertyAsWritten(const char* label) {
  for (const char* known : CRDefaultEventProperties)
    if (std::strcmp(known, label) == 0) return 1;
  return 0;
}

YRKBool_t CRIsDefaultEventProperty(const char* label) {
  for (const char* known : CRDefaultEventProperties)
    if (YRKCompareLabels(known, label)) return 1;
  return 0;
}

void CRHandleResource(int, int nrOfItems, CRSyntaxItem_t** items) {
  const int name = CRGetEnumerationCode(CR_ENUM_RESOURCE_NAME, CRItemText(items, 0));
  if (name < 0) return;
  if (!isRate(name)) {
    for (int i = 0; i < CRNrOfResources; ++i) {
      if (CRResource[i]->name == name) {
        CR_ERROR("Resource %s already found", resourceName(name));
        return;
      }
    }
  }
  CRResource_t* resource = CRNewRecord(CRResource, CRNrOfResources);
  if (resource == nullptr) return;
  resource->name = name;
  CRKeepPosition(resource, items[0]);
  resource->factor = 1.0;
  resource->dataColumn = 1;
  resource->firstUpdate = 1;
  if (fillResource(resource, nrOfItems, items)) return;
  // A data file adds no records, so the refused one is still the last.
  --CRNrOfResources;
  CRFreeResource(resource);
  CRResource[CRNrOfResources] = nullptr;
}

void CRProcessResourceRow(CRSyntaxData_t* syntaxData) {
  if (currentResource == nullptr) return;
  const int column = currentResource->dataColumn;
  if (syntaxData->nrOfItems <= column) {
    CR_ERROR("Not enough items on resource line");
    CR_NOTE("Expected at least %d data items", column + 1);
    rowFormatNote();
    return;
  }
  CRResourceEntry_t entry{};
  if (!readRowKey(syntaxData->item[0], &entry) || !readRowValue(syntaxData->item[column], &entry.value)) return;
  CRResourceEntry_t* stored = CRNewRecord(currentResource->entry, currentResource->nrOfEntries);
  if (stored == nullptr) return;
  *stored = entry;
  if (entry.kind == CR_ENTRY_DATED) datedRowRead = true;
  if (entry.kind == CR_ENTRY_EVENT) eventRowRead = true;
}

int CRGetResourceValue(int resource, const void* owner, CRValue_t* value, int* changed) {
  const CRResource_t* found = findResource(resource, owner);
  if (found == nullptr) return 0;
  if (changed != nullptr) *changed = found->changed;
  if (value == nullptr) return 1;
  if (found->currentValueDefined != 0) {
    *value = found->currentValue;
  } else if (found->defaultDefined != 0) {
    *value = found->defaultValue;
  } else {
    return 0;
  }
  return 1;
}

int CRGetResourceValueAtTime(int resource, const void* owner, CRValue_t* value, double time) {
  const CRResource_t* found = findResource(resource, owner);
  if (found == nullptr || found->nrOfEntries == 0) return 0;
  if (found->entry[0]->kind == CR_ENTRY_DATED) {
    if (time < found->entry[0]->date) return 0;
    int index = 0;
    while (index + 1 < found->nrOfEntries && found->entry[index + 1]->date <= time) ++index;
    if (value != nullptr) *value = found->entry[index]->value;
    return 1;
  }
  // Occurrence times are relative to the event file's reference date.
  const double relativeTime = time - CREventReferenceDate();
  int written = 0;
  for (int i = 0; i < found->nrOfEntries; ++i) {
    const CRResourceEntry_t* entry = found->entry[i];
    if (!wasInState(entry->eventStateItem, entry->stateCode, relativeTime)) continue;
    if (value != nullptr) *value = entry->value;
    written = 1;
  }
  return written;
}

void CRUpdateResources() {
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    if (resource->nrOfEntries == 0) continue;
    const int previousDefined = resource->currentValueDefined;
    resource->currentValueDefined = 0;
    if (resource->entry[0]->kind == CR_ENTRY_DATED) {
      updateDated(resource);
    } else {
      updateEvent(resource, previousDefined);
    }
    if (isRate(resource->name) && (resource->currentValueDefined != previousDefined ||
                                   (resource->currentValueDefined != 0 && resource->changed != 0)))
      CRDataRateResUpdated = 1;
  }
}

void CRRewindResource(CRResource_t* resource) {
  resource->currentIndex = 0;
  resource->currentValueDefined = 0;
  resource->changed = 0;
  resource->firstUpdate = 1;
}

// The entries of an event-driven resource are filled again from the next event
// file: its position in the old list means nothing in the new one (and may lie
// past its end), so the resource starts over as before a run.
int ConfigReaderResetEventResources() {
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    if (resource->eventPropertyDefined == 0) continue;
    CRFreeList(resource->entry, resource->nrOfEntries);
    CRRewindResource(resource);
  }
  return CRNrOfResources;
}
