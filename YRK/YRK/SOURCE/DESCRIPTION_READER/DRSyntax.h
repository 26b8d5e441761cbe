#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// Line syntax of the EDF: the components of a statement and its items.

#define DR_TEXT_SIZE 100
// A joined multi-string value stays below this many characters.
#define DR_LONG_VALUE_SIZE 768

enum {
  DR_COMPONENT_STRING = 0,
  DR_COMPONENT_LABEL = 1,
  DR_COMPONENT_OPEN_LIST = 2,
  DR_COMPONENT_CLOSE_LIST = 3,
  DR_COMPONENT_OPEN_UNIT = 4,
  DR_COMPONENT_CLOSE_UNIT = 5,
  DR_COMPONENT_EQUALS = 6
};

typedef struct {
  int kind;
  char text[DR_TEXT_SIZE];
  int lineNumber;
} DRComponent_t;

// One item; the item's parameters are the nrOfParameters items that follow it.
typedef struct {
  int isLabel;
  char text[DR_TEXT_SIZE];
  int hasValue;
  int valueIsLabel;
  char value[DR_LABEL_SIZE];
  int hasLongValue;
  char* longValue;
  int hasUnit;
  char unit[DR_LABEL_SIZE];
  int calibType;  // 0 none, 1 RAW, 2 ENG
  int fixed;
  int nrOfParameters;
  int lineNumber;
} DRSyntaxItem_t;

typedef struct {
  char keyword[DR_LABEL_SIZE];
  int nrOfItems;
  DRSyntaxItem_t** item;
} DRSyntaxData_t;

// Tokenises and parses one statement; dispatches it or follows an include.
void DRSyntaxAnalyserProcessLine(const char* statement, int nrOfPhysicalLines, const int* lineNumbers,
                                 const int* offsets);
void DRFreeSyntaxItems(DRSyntaxData_t* syntaxData);
