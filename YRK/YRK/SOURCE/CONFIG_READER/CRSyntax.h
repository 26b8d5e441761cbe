/*
 * Declares the stages of one line: characters become components, components become items with
 * units or sub-items, and CRProcessSyntaxData receives the result.
 */
#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Line syntax of the configuration files: components, keyword and items.

#define CR_TEXT_SIZE 480

// The order matters: kinds up to CR_COMPONENT_LABEL carry text, later ones are brackets, and the
// analyser separates them by comparison.
enum {
  CR_COMPONENT_STRING = 0,
  CR_COMPONENT_LABEL = 1,
  CR_COMPONENT_OPEN_UNIT = 2,
  CR_COMPONENT_CLOSE_UNIT = 3,
  CR_COMPONENT_OPEN_LIST = 4,
  CR_COMPONENT_CLOSE_LIST = 5
};
enum { CR_ITEM_STRING = 0, CR_ITEM_LABEL = 1, CR_ITEM_LIST = 2 };

typedef struct {
  unsigned kind;
  char text[CR_TEXT_SIZE];
  unsigned lineNumber;
} CRComponent_t;

typedef struct {
  int nrOfComponents;
  CRComponent_t** component;
} CRComponentList_t;

// Sub-items belong to items of kind CR_ITEM_LIST; a unit is stored with the value before it, and
// hasUnit tells whether one was given.
typedef struct CRSyntaxItem_s {
  unsigned kind;
  char text[CR_TEXT_SIZE];
  int nrOfSubItems;
  struct CRSyntaxItem_s** subItem;
  int hasUnit;
  char unit[YRK_LABEL_SIZE];
  unsigned lineNumber;
} CRSyntaxItem_t;

typedef struct {
  int keywordFound;
  char keyword[YRK_LABEL_SIZE];
  int nrOfItems;
  CRSyntaxItem_t** item;
} CRSyntaxData_t;

void CRSyntaxAnalyserProcessLine(const char* line, int mode, CRComponentList_t* components, CRSyntaxData_t* syntaxData,
                                 int nrOfPhysicalLines, const int* lineNumbers, const int* offsets);
YRKBool_t CRCheckAndAddItem(const CRComponent_t* component, CRSyntaxData_t* syntaxData, CRSyntaxItem_t** lastItem);
void CRFreeSyntaxData(CRSyntaxData_t* syntaxData);
void CRFreeComponents(CRComponentList_t* components);

// Receives every well-formed line (keyword grammar for mode 0, data rows otherwise).
void CRProcessSyntaxData(CRSyntaxData_t* syntaxData, int mode);
