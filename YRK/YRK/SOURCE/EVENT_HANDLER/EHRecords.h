#pragma once

// The records of the experiment engine's event handler: event definitions with
// their properties, run-time state items (one per event, or per experiment item
// of a YRK event), event occurrences, the two sorted label lists, and the
// records of the event-file reader. Every record is allocated through the
// handler's tracked allocator (memory user 4). Only the modules above the
// handler read them; the configuration reader holds a state item as a handle
// and asks what it needs of it through EHConfigReaderLookups.h.

#define EH_LABEL_SIZE 40
#define EH_PATH_SIZE 640
#define EH_DIRECTORY_SIZE 480

// Event states.
typedef int EHEventState_t;
enum { EH_STATE_INACTIVE = 0, EH_STATE_ACTIVE = 1 };

enum { EH_EVENT_TYPE_FIXED = 0, EH_EVENT_TYPE_GLOBAL = 1, EH_EVENT_TYPE_PTB = 2, EH_EVENT_TYPE_YRK = 3 };
enum { EH_STATE_TYPE_CONTINUOUS = 0, EH_STATE_TYPE_MOMENTARY = 1, EH_STATE_TYPE_COMBINED = 2 };
enum { EH_PROPERTY_TYPE_NONE = 0, EH_PROPERTY_TYPE_VALUE = 1, EH_PROPERTY_TYPE_LABEL = 2 };
// On which occurrences a property is carried.
enum { EH_OPTION_NONE = 0, EH_OPTION_START = 1, EH_OPTION_END = 2, EH_OPTION_BOTH = 3 };
// Sources of an event type: read from input event files, or computed every step.
enum { EH_SOURCE_FILE = 1, EH_SOURCE_COMPUTED = 2 };

// The field-of-view event: the one YRK event whose items the engine knows.
#define EH_YRK_FOV_EVENT_ID 4900

// One property value: a real number or an owned text.
typedef struct {
  char label[EH_LABEL_SIZE];
  int isReal;
  double realValue;
  char* textValue;
} EHPropertyValue_t;

// One property of a definition.
typedef struct {
  char name[EH_LABEL_SIZE];
  int state;  // the occurrences that carry it: EH_OPTION_NONE, _START (activation), _END or _BOTH
  int type;   // EH_PROPERTY_TYPE_*
  int leftAligned;
  int zeroPadded;
  int width;      // 0 to 999
  int precision;  // 0 to 99
  EHPropertyValue_t* defaultValue;  // owned: the default or expected value
} EHEventProperty_t;
typedef EHEventProperty_t EHProperty_t;

typedef char EHLabel_t[EH_LABEL_SIZE];

// One event definition.
typedef struct EHEventDef_s {
  char label[EH_LABEL_SIZE];  // the event name, unique
  int eventType;              // EH_EVENT_TYPE_*
  int isMomentary;            // stateType is EH_STATE_TYPE_MOMENTARY
  int hasSubEvents;           // a parent of sub-events; for a PTB event, a multi-event
  char stateLabel1[EH_LABEL_SIZE];  // the engine's label of the active state; either may be empty
  char stateLabel2[EH_LABEL_SIZE];  // the engine's label of the inactive state
  int nrOfProperties;
  EHEventProperty_t** property;  // owned
  int id;
  int stateType;  // EH_STATE_TYPE_*
  char activePORLabel[EH_LABEL_SIZE];
  char inactivePORLabel[EH_LABEL_SIZE];
  // A sub-event's key in flight-dynamics descriptions; for a PTB multi-event
  // the number of multi-events as decimal text.
  char subEventLabel[EH_LABEL_SIZE];
  // The key's character offset in the description; for a PTB multi-event the
  // multi-event count (a count c names multi-event c / offset, running count c % offset).
  int subEventOffset;
  EHEventState_t defaultState;
  int countFromDescription;  // the orbit-numbering event takes its count from the description
  int descriptionOffset;
  int hasStartElement;
  char startElementLabel[EH_LABEL_SIZE];
  int hasEndElement;
  char endElementLabel[EH_LABEL_SIZE];
  int nrOfPropertyIndexes;
  EHLabel_t* propertyIndexes;  // owned
  unsigned activationTriggerId;
  unsigned deactivationTriggerId;
  unsigned cyclicTriggerId;
  // "in file NAME at line N" of the definition's line, for the checks that run
  // once the whole file is read.
  char place[EH_PATH_SIZE + 40];
} EHEventDef_t;

// One multi-event of a PTB multi-event.
typedef struct {
  int countDefined;
  int count;  // running count
  EHEventState_t state;
  EHEventState_t computedState;
  int changed;
  int nrOfInputEvents;
  int* inputEvents;  // owned: indexes into the input event list
} EHSubState_t;

// The run-time state of one event.
struct EHStateItem_s {
  EHEventDef_t* eventDef;
  int isMultiEvent;
  int nrOfInstances;  // number of multi-events (sub-states)
  int currentState;   // EHEventState_t at the current step
  int stateChanged;   // the state was set in the current step
  int nrOfOccurrences;
  int* occurrence;  // owned: indexes into EHInputEventList, in list order; empty for a multi-event
  char experiment[EH_LABEL_SIZE];  // experiment and item of a YRK event; empty otherwise
  char item[EH_LABEL_SIZE];
  const char* itemText;  // the item's label inside the description (not owned)
  int countDefined;
  int count;
  EHEventState_t computedState;
  int nrOfPropertyValues;
  EHPropertyValue_t** propertyValues;  // borrowed from the occurrence last applied
  EHSubState_t* subStates;             // owned, nrOfInstances of them
  int isOutputEvent;
  struct EHStateItem_s* groupFirst;  // FIXED and GLOBAL items sharing an active POR label
  struct EHStateItem_s* groupNext;
  unsigned activationTriggerId;
  unsigned deactivationTriggerId;
  unsigned cyclicTriggerId;
};
typedef struct EHStateItem_s EHStateItem_t;

// One event occurrence, input or output.
typedef struct EHEventItem_s {
  struct EHStateItem_s* stateItem;  // not owned
  int hasCount;
  int count;  // for a multi-event: multi-event number x subEventOffset + running count
  int isTimed;  // 0 for an initial value
  double time;  // seconds relative to the list's reference date
  int state;    // EHEventState_t
  int countTo;  // upper end of a count range (resolver only), 0 when none
  int nrOfPropertyValues;
  EHPropertyValue_t** propertyValues;  // owned
  int sequence;                        // order number given before each sort
  int nrOfPropertyIndexes;
  EHLabel_t* propertyIndexes;  // owned copy of the definition's, from the XML event parser
} EHEventItem_t;

// Entries of the two sorted label lists.
typedef struct {
  char label[EH_LABEL_SIZE];
  int defIndex;
} EHEventLabelEntry_t;

typedef struct {
  char label[EH_LABEL_SIZE];
  EHEventState_t state;
  int isPORLabel;
  int defIndex;
} EHStateLabelEntry_t;

// One open level of the input event-file reader (level 1 is the top file).
typedef struct {
  double ownOffset;   // the include's own time offset
  double timeOffset;  // added to every time of the file to refer it to the top file's reference date
  int skipRest;       // a header error: later lines are ignored
  int refDateDefined;
  int refDateFound;
  double refDate;  // absolute seconds
  int startDefined;
  int startFound;
  double startTime;  // relative to refDate
  int endDefined;
  int endFound;
  double endTime;
  int lastTimeDefined;
  double lastTime;
  int includeSeen;
} EHFileLevel_t;

// One file read.
typedef struct {
  char path[EH_PATH_SIZE];
  int level;
  int revisionFound;
  char revision[EH_LABEL_SIZE];
} EHLoadedFileEntry_t;

// One entry of an include trace stack.
typedef struct {
  char path[EH_PATH_SIZE];
  int lineNumber;
} EHTraceEntry_t;

// Where a resolved entry lives.
typedef int EHInputEntryType_t;
enum { EH_TIMELINE_ENTRY = 0, EH_POINTING_ENTRY = 1 };
