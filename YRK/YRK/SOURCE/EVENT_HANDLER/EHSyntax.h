#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// One logical line of a keyword event file: its lexical components, then an
// optional keyword and a flat list of items, each with an optional value,
// unit, qualifiers and parameters (the parameters follow their owner).

#define EH_TEXT_SIZE 100

enum {
  EH_COMPONENT_STRING = 0,
  EH_COMPONENT_LABEL = 1,
  EH_COMPONENT_OPEN_PARENTHESIS = 2,
  EH_COMPONENT_CLOSE_PARENTHESIS = 3,
  EH_COMPONENT_OPEN_BRACKET = 4,
  EH_COMPONENT_CLOSE_BRACKET = 5,
  EH_COMPONENT_EQUALS = 6
};
enum { EH_QUALIFIER_NONE = 0, EH_QUALIFIER_RAW = 1, EH_QUALIFIER_ENG = 2 };

typedef struct {
  int kind;
  char text[EH_TEXT_SIZE];
  int lineNumber;
} EHComponent_t;

typedef struct {
  int nrOfComponents;
  EHComponent_t** components;
} EHComponentList_t;

typedef struct {
  int isLabel;  // 1 a label, 0 a quoted string
  char text[EH_TEXT_SIZE];
  int hasValue;
  int valueIsLabel;
  char value[EH_LABEL_SIZE];
  int hasUnit;
  char unit[EH_LABEL_SIZE];
  int qualifier;  // EH_QUALIFIER_*
  int fixed;
  int nrOfParameters;  // how many of the following items are this item's parameters
  int lineNumber;
} EHSyntaxItem_t;

typedef struct {
  int isKeyword;
  char keyword[EH_LABEL_SIZE];  // without the colon
  int nrOfItems;
  EHSyntaxItem_t** items;
} EHSyntaxData_t;

// Tokenises and analyses one logical line and, when it is well formed, hands
// it to EHProcessSyntaxData. The k-th line number and offset give the physical
// line starting at that offset of `line`. Components and items are freed on return.
void EHSyntaxAnalyserProcessLine(const char* line, EHComponentList_t* components, EHSyntaxData_t* syntaxData,
                                 int nrOfLines, const int* lineNumbers, const int* lineOffsets);
void EHFreeComponents(EHComponentList_t* components);
void EHFreeItems(EHSyntaxData_t* syntaxData);
