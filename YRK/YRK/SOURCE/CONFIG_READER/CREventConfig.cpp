#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

CRLabelList_t** CRRelatedEvent = nullptr;
int CRNrOfRelatedEvents = 0;
CRLabelList_t** CRExcludeAction = nullptr;
int CRNrOfExcludeActions = 0;
CRDerivedEvent_t** CRDerivedEvent = nullptr;
int CRNrOfDerivedEvents = 0;
char** CROutputEvent = nullptr;
int CRNrOfOutputEvents = 0;
CRInertialiseEvent_t** CRInertialiseEventList = nullptr;
int CRNrOfInertialiseEvents = 0;

int CRPointingEventDefined = 0;
char CRPointingEventLabel[YRK_LABEL_SIZE] = "";
int CRResolveToEventDefined = 0;
char CRResolveToEventLabel[YRK_LABEL_SIZE] = "";
int CRLatencyEoPEventDefined = 0;
char CRLatencyEoPEventLabel[YRK_LABEL_SIZE] = "";
int CRPassSoPEventDefined = 0;
char CRPassSoPEventLabel[YRK_LABEL_SIZE] = "";
int CRPassEoPEventDefined = 0;
char CRPassEoPEventLabel[YRK_LABEL_SIZE] = "";
int CRLatencyMethod = CR_LATENCY_ALL_DATA;

namespace {

void freeLabelLists(CRLabelList_t**& list, int& count) {
  for (int i = 0; i < count; ++i) CRFreeArray(list[i]->nrOfLabels, reinterpret_cast<void**>(list[i]->labels));
  CRFreeList(list, count);
}

// Adds labels to a list from `first` on; a label already listed (or equal to
// `base`) ends the line with its message, keeping those added before.
void addDistinctLabels(char**& labels, int& count, int nrOfItems, CRSyntaxItem_t** items, int first, const char* base,
                       const char* sameAsBase, const char* sameAsOther) {
  for (int i = first; i < nrOfItems; ++i) {
    const char* label = CRItemText(items, i);
    CRSetExplicitLineNumber(static_cast<int>(items[i]->lineNumber));
    if (base != nullptr && YRKCompareLabels(label, base)) return CR_ERROR(sameAsBase, label, base);
    const int existing = CRFindLabel(labels, count, label);
    if (existing >= 0) return CR_ERROR(sameAsOther, label, labels[existing]);
    if (!CRAddLabel(labels, count, label)) return;
  }
}

bool readIDRange(CRDerivedEvent_t* event, int nrOfItems, CRSyntaxItem_t** items, int next) {
  if (next >= nrOfItems) return true;
  const char* label = event->derivedEvent;
  if (!YRKCheckIfInt(CRItemText(items, next), &event->firstID) || event->firstID < 1)
    return CR_ERROR("Invalid first ID %s for derived event %s", CRItemText(items, next), label), false;
  if (next + 1 >= nrOfItems) return CR_ERROR("Last ID not defined for derived event %s", label), false;
  if (!YRKCheckIfInt(CRItemText(items, next + 1), &event->lastID) || event->lastID < 1)
    return CR_ERROR("Invalid last ID %s for derived event %s", CRItemText(items, next + 1), label), false;
  if (event->lastID < event->firstID) return CR_ERROR("Invalid ID range for derived event %s", label), false;
  event->idRangeGiven = 1;
  return true;
}

struct SingleLabel {
  int keyword;
  int* defined;
  char* label;
};

const SingleLabel kSingleLabels[] = {
    {CR_KW_POINTING_EVENT, &CRPointingEventDefined, CRPointingEventLabel},
    {CR_KW_RESOLVE_TO_EVENT, &CRResolveToEventDefined, CRResolveToEventLabel},
    {CR_KW_LATENCY_EOP_EVENT, &CRLatencyEoPEventDefined, CRLatencyEoPEventLabel},
    {CR_KW_SOP_EVENT, &CRPassSoPEventDefined, CRPassSoPEventLabel},
    {CR_KW_EOP_EVENT, &CRPassEoPEventDefined, CRPassEoPEventLabel},
};

template <typename T>
T* atIndex(T** list, int count, int index) {
  return index >= 0 && index < count ? list[index] : nullptr;
}

}  // namespace

void CREventConfigFree() {
  freeLabelLists(CRRelatedEvent, CRNrOfRelatedEvents);
  freeLabelLists(CRExcludeAction, CRNrOfExcludeActions);
  CRFreeList(CRDerivedEvent, CRNrOfDerivedEvents);
  CRFreeList(CROutputEvent, CRNrOfOutputEvents);
  CRFreeList(CRInertialiseEventList, CRNrOfInertialiseEvents);
}

void CREventConfigDefaults() {
  CREventConfigFree();
  for (const SingleLabel& single : kSingleLabels) {
    *single.defined = 0;
    single.label[0] = '\0';
  }
  CRLatencyMethod = CR_LATENCY_ALL_DATA;
}

void CRHandleRelatedEvents(int, int nrOfItems, CRSyntaxItem_t** items) {
  CRLabelList_t* record = CRNewRecord(CRRelatedEvent, CRNrOfRelatedEvents);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->label, sizeof record->label, CRItemText(items, 0));
  addDistinctLabels(record->labels, record->nrOfLabels, nrOfItems, items, 1, record->label,
                    "Contained event %s same as base event %s", "Contained event %s same as event %s");
}

void CRHandleEventLabel(int keyword, int, CRSyntaxItem_t** items) {
  for (const SingleLabel& single : kSingleLabels) {
    if (single.keyword != keyword) continue;
    YRKSafeStrCopy(single.label, YRK_LABEL_SIZE, CRItemText(items, 0));
    *single.defined = 1;
  }
}

void CRHandleDerivedEvent(int, int nrOfItems, CRSyntaxItem_t** items) {
  const char* label = CRItemText(items, 0);
  for (int i = 0; i < CRNrOfDerivedEvents; ++i) {
    if (YRKCompareLabels(CRDerivedEvent[i]->derivedEvent, label) &&
        !(nrOfItems >= 6 && CRDerivedEvent[i]->idRangeGiven != 0)) {
      CR_ERROR("Derived event %s already defined", label);
      return;
    }
  }
  CRDerivedEvent_t event{};
  YRKSafeStrCopy(event.derivedEvent, sizeof event.derivedEvent, label);
  int next = 1;
  const int relation = CRGetEnumerationCode(CR_ENUM_EVENT_RELATION, CRItemText(items, next));
  if (relation >= 0) {
    event.relationGiven = 1;
    event.relation = relation;
    ++next;
  }
  if (next + 2 >= nrOfItems) return;
  YRKSafeStrCopy(event.leftEvent, sizeof event.leftEvent, CRItemText(items, next));
  event.expression = CRGetEnumerationCode(CR_ENUM_EVENT_EXPRESSION, CRItemText(items, next + 1));
  YRKSafeStrCopy(event.rightEvent, sizeof event.rightEvent, CRItemText(items, next + 2));
  if (event.expression < 0 || !readIDRange(&event, nrOfItems, items, next + 3)) return;
  CRKeepPosition(&event, items[0]);
  CRDerivedEvent_t* record = CRNewRecord(CRDerivedEvent, CRNrOfDerivedEvents);
  if (record != nullptr) *record = event;
}

void CRHandleOutputEvents(int, int nrOfItems, CRSyntaxItem_t** items) {
  addDistinctLabels(CROutputEvent, CRNrOfOutputEvents, nrOfItems, items, 0, nullptr, "",
                    "Output event %s same as event %s");
}

void CRHandleExcludeActions(int, int nrOfItems, CRSyntaxItem_t** items) {
  const char* experiment = CRItemText(items, 0);
  if (CRGetExcludeAction(experiment) != nullptr) {
    CR_ERROR("Exclude experiment %s already found", experiment);
    return;
  }
  CRLabelList_t* record = CRNewRecord(CRExcludeAction, CRNrOfExcludeActions);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->label, sizeof record->label, experiment);
  addDistinctLabels(record->labels, record->nrOfLabels, nrOfItems, items, 1, nullptr, "",
                    "Exclude action %s same as action %s");
}

void CRHandleLatencyMethod(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_LATENCY_METHOD, CRItemText(items, 0));
  if (code >= 0) CRLatencyMethod = code;
}

void CRHandleInertialiseEvent(int, int nrOfItems, CRSyntaxItem_t** items) {
  const char* object = CRItemText(items, 0);
  if (ConfigReaderGetObjectEventDef(object) != nullptr) {
    CR_ERROR("Inertialise event object %s already found", object);
    return;
  }
  CRInertialiseEvent_t event{};
  YRKSafeStrCopy(event.object, sizeof event.object, object);
  YRKSafeStrCopy(event.eventState, sizeof event.eventState, CRItemText(items, 1));
  if (nrOfItems > 2) {
    const CRSyntaxItem_t* item = items[2];
    CRSetExplicitLineNumber(static_cast<int>(item->lineNumber));
    if (!YRKCheckIfReal(item->text, &event.timeMargin)) return CR_ERROR("Invalid PTR time margin value %s", item->text);
    if (item->hasUnit != 0 && !YRKConvertValue(item->unit, "seconds", &event.timeMargin, event.timeMargin))
      return CR_ERROR("Invalid PTR time margin unit %s", item->unit);
  }
  CRKeepPosition(&event, items[0]);
  CRInertialiseEvent_t* record = CRNewRecord(CRInertialiseEventList, CRNrOfInertialiseEvents);
  if (record != nullptr) *record = event;
}

int CRGetNrOfRelatedEvents() { return CRNrOfRelatedEvents; }
CRLabelList_t* CRGetRelatedEvent(int index) { return atIndex(CRRelatedEvent, CRNrOfRelatedEvents, index); }
int CRGetNrOfDerivedEvents() { return CRNrOfDerivedEvents; }
CRDerivedEvent_t* CRGetDerivedEvent(int index) { return atIndex(CRDerivedEvent, CRNrOfDerivedEvents, index); }
int CRHasOutputEvents() { return CRNrOfOutputEvents > 0 ? 1 : 0; }
int CRGetNrOfOutputEvents() { return CRNrOfOutputEvents; }
const char* CRGetOutputEvent(int index) { return atIndex(CROutputEvent, CRNrOfOutputEvents, index); }

CRLabelList_t* CRGetExcludeAction(const char* experiment) {
  for (int i = 0; i < CRNrOfExcludeActions; ++i)
    if (YRKCompareLabels(CRExcludeAction[i]->label, experiment)) return CRExcludeAction[i];
  return nullptr;
}

int CRCheckIfExcludeAction(const CRLabelList_t* record, const char* action) {
  return record != nullptr && CRFindLabel(record->labels, record->nrOfLabels, action) >= 0 ? 1 : 0;
}

int CRIsExcludeAction(const char* experiment, const char* action) {
  if (experiment != nullptr) return CRCheckIfExcludeAction(CRGetExcludeAction(experiment), action);
  for (int i = 0; i < CRNrOfExcludeActions; ++i)
    if (CRCheckIfExcludeAction(CRExcludeAction[i], action)) return 1;
  return 0;
}

CRInertialiseEvent_t* ConfigReaderGetObjectEventDef(const char* object) {
  for (int i = 0; i < CRNrOfInertialiseEvents; ++i)
    if (YRKCompareLabels(CRInertialiseEventList[i]->object, object)) return CRInertialiseEventList[i];
  return nullptr;
}

const char* CRGetSOCLabel() {
  static char label[YRK_LABEL_SIZE];
  YRKSafeStrCopy(label, sizeof label, CRHasSpecificSOCLabel != 0 ? CRSpecificSOCLabel : "SOC");
  return label;
}

int CRIsSOCLabel(const char* label) {
  if (YRKCompareLabels(label, "SOC")) return 1;
  if (CRHasSpecificSOCLabel != 0) return YRKCompareLabels(label, CRSpecificSOCLabel);
  if (YRKCompareLabels(CRMissionID, "Qyrante")) return YRKCompareLabels(label, "QSOC");
  if (YRKCompareLabels(CRMissionID, "Kovra1")) return YRKCompareLabels(label, "KTOC");
  return 0;
}
