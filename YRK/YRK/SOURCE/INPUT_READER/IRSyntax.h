#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The syntax of one logical ITL or PTR line: lexical components, then an
// optional keyword and a flat list of items, each with an optional value, unit,
// qualifiers and parameters (the parameters follow their owner in the list).

enum {
  IR_COMPONENT_STRING = 0,
  IR_COMPONENT_LABEL = 1,
  IR_COMPONENT_OPEN_PARENTHESIS = 2,
  IR_COMPONENT_CLOSE_PARENTHESIS = 3,
  IR_COMPONENT_OPEN_BRACKET = 4,
  IR_COMPONENT_CLOSE_BRACKET = 5,
  IR_COMPONENT_EQUALS = 6
};
enum { IR_RAW_ENG_NONE = 0, IR_RAW = 1, IR_ENG = 2 };

// Timeline types handed on to the statements: only type 0 admits the tags START and END.
typedef int IRTimelineType_t;

// Strings and labels keep at most 99 characters.
#define IR_MAX_TOKEN 99
// A joined multi-string value must stay below this many characters.
#define IR_MAX_MULTI_STRING 768

typedef struct {
  int type;
  char text[IR_TEXT_SIZE];
  int lineNumber;
  YRKBool_t textCut;  // a string longer than 99 characters, cut with a Warning
} IRComponent_t;

typedef struct {
  int nrOfComponents;
  IRComponent_t** components;
} IRComponentList_t;

typedef struct {
  YRKBool_t isLabel;
  char text[IR_TEXT_SIZE];
  YRKBool_t hasValue;
  YRKBool_t valueIsLabel;
  char value[IR_LABEL_SIZE];
  YRKBool_t valueIsLong;
  char* longValue;
  YRKBool_t hasUnit;
  char unit[IR_LABEL_SIZE];
  int rawEng;
  YRKBool_t isFixed;
  int nrOfParameters;
  int lineNumber;
  // The item's text is a string that was longer than 99 characters and cut:
  // names of files must not be read in their cut form.
  YRKBool_t textCut;
  // Likewise for a string value (a file name given as a header parameter).
  YRKBool_t valueCut;
} IRSyntaxItem_t;

typedef struct {
  YRKBool_t isKeyword;
  char keyword[IR_LABEL_SIZE];
  int nrOfItems;
  IRSyntaxItem_t** items;
} IRSyntaxData_t;

typedef struct {
  int nrOfItems;
  int index;
  IRSyntaxItem_t** items;
} IRSyntaxIterator_t;

// Tokenises and analyses one logical line; a well-formed line goes to
// IRProcessSyntaxData with `isEmbedded` and `timelineType`. The k-th line number
// and offset give the physical line starting at that offset of `line`.
// `fileType` 3 (PTR) selects the strict rules when strict operations-centre
// input is configured. Components and items are freed on return.
void IRSyntaxAnalyserProcessLine(const char* line, IRComponentList_t* components, IRSyntaxData_t* syntaxData,
                                 int nrOfLines, const int* lineNumbers, const int* lineOffsets, int fileType,
                                 int isEmbedded, IRTimelineType_t timelineType);
// The lexing and item analysis alone: 1 with the keyword and items of a
// well-formed line in `syntaxData` (the caller frees both lists), 0 after reporting.
YRKBool_t IRAnalyseLine(const char* line, IRComponentList_t* components, IRSyntaxData_t* syntaxData, int nrOfLines,
                        const int* lineNumbers, const int* lineOffsets, int fileType);
void IRFreeComponents(IRComponentList_t* components);
void IRFreeItems(IRSyntaxData_t* syntaxData);

// While one of these is alive, the component and item records that the two
// functions above free are kept and handed out again, zero-filled, for the
// next lines: a file's lines need a few tens of records each, and allocating
// and freeing them line by line cost more than the analysis. The last one to
// go frees what was kept. A file reader holds one while it reads.
class IRSyntaxRecordScope {
 public:
  IRSyntaxRecordScope();
  ~IRSyntaxRecordScope();
  IRSyntaxRecordScope(const IRSyntaxRecordScope&) = delete;
  IRSyntaxRecordScope& operator=(const IRSyntaxRecordScope&) = delete;
};
// A zero-filled record appended to a line's list: a kept one when there is one.
IRComponent_t* IRNewComponent(IRComponentList_t* components);
IRSyntaxItem_t* IRNewSyntaxItem(IRSyntaxData_t* syntaxData);

void IRinitSyntaxElements(IRSyntaxIterator_t* iterator, IRSyntaxItem_t** items, int count);
IRSyntaxItem_t* IRgetNextSyntaxElement(IRSyntaxIterator_t* iterator);

// The value of an item as text: the long value when there is one.
const char* IRGetItemValue(const IRSyntaxItem_t* item);

// Receives every well-formed line; `fdPtrFile` is non-zero for the embedded
// keyword lines of an operations-centre flight-dynamics pointing file.
void IRProcessSyntaxData(IRSyntaxData_t* line, int fdPtrFile, IRTimelineType_t type);

// Internal to the analyser: the item state machine over the components.
YRKBool_t IRAnalyseItems(const IRComponentList_t* components, int first, IRSyntaxData_t* syntaxData);
