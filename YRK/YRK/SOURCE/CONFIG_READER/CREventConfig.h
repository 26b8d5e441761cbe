#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Event-related configuration, action exclusions and the operations-centre label.

struct EHStateItem_s;

typedef struct {
  char label[YRK_LABEL_SIZE];
  int nrOfLabels;
  char** labels;
} CRLabelList_t;

enum { CR_RELATION_IS = 0, CR_RELATION_NOT = 1 };
enum { CR_EXPRESSION_AND = 0, CR_EXPRESSION_OR = 1 };
enum { CR_LATENCY_FIRST_DATA, CR_LATENCY_LAST_DATA, CR_LATENCY_ALL_DATA, CR_LATENCY_USE_AVERAGE };

typedef struct {
  char derivedEvent[YRK_LABEL_SIZE];
  int relationGiven;
  int relation;
  char leftEvent[YRK_LABEL_SIZE];
  int expression;
  char rightEvent[YRK_LABEL_SIZE];
  int idRangeGiven;
  int firstID;
  int lastID;
  // "in file NAME at line N" of its configuration line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CRDerivedEvent_t;

typedef struct {
  char object[YRK_LABEL_SIZE];
  char eventState[YRK_LABEL_SIZE];
  double timeMargin;
  struct EHStateItem_s* eventStateItem;
  int stateCode;
  // "in file NAME at line N" of its configuration line, for the cross check.
  char position[YRK_ERROR_FILE_TRACE_SIZE];
} CRInertialiseEvent_t;

extern CRLabelList_t** CRRelatedEvent;
extern int CRNrOfRelatedEvents;
extern CRLabelList_t** CRExcludeAction;
extern int CRNrOfExcludeActions;
extern CRDerivedEvent_t** CRDerivedEvent;
extern int CRNrOfDerivedEvents;
extern char** CROutputEvent;
extern int CRNrOfOutputEvents;
extern CRInertialiseEvent_t** CRInertialiseEventList;
extern int CRNrOfInertialiseEvents;

extern int CRPointingEventDefined;
extern char CRPointingEventLabel[YRK_LABEL_SIZE];
extern int CRResolveToEventDefined;
extern char CRResolveToEventLabel[YRK_LABEL_SIZE];
extern int CRLatencyEoPEventDefined;
extern char CRLatencyEoPEventLabel[YRK_LABEL_SIZE];
extern int CRPassSoPEventDefined;
extern char CRPassSoPEventLabel[YRK_LABEL_SIZE];
extern int CRPassEoPEventDefined;
extern char CRPassEoPEventLabel[YRK_LABEL_SIZE];
extern int CRLatencyMethod;

int CRGetNrOfRelatedEvents();
CRLabelList_t* CRGetRelatedEvent(int index);
int CRGetNrOfDerivedEvents();
CRDerivedEvent_t* CRGetDerivedEvent(int index);
int CRHasOutputEvents();
int CRGetNrOfOutputEvents();
const char* CRGetOutputEvent(int index);
CRLabelList_t* CRGetExcludeAction(const char* experiment);
int CRCheckIfExcludeAction(const CRLabelList_t* record, const char* action);
int CRIsExcludeAction(const char* experiment, const char* action);
CRInertialiseEvent_t* ConfigReaderGetObjectEventDef(const char* object);
const char* CRGetSOCLabel();
int CRIsSOCLabel(const char* label);
