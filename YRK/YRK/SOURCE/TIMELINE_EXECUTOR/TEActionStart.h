#pragma once

#include <vector>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"

// The working values of one start of an action, gathered from its parameters
// by resource kind and applied once all parameters are read.

typedef struct TEFTSSlot_s {
  bool hasStore = false;
  int store = 0;
  bool hasIndex = false;
  int index = 0;
  bool hasUpdate = false;
  int update = 0;
  bool hasEnable = false;
  int enable = 0;
  bool hasVolume = false;
  double volume = 0.0;  // bytes
} TEFTSSlot_t;

typedef struct TETimeValue_s {
  bool given = false;
  bool absolute = false;
  double value = 0.0;
} TETimeValue_t;

typedef struct TEStartValues_s {
  bool hasPID = false;
  int pid = -1;
  bool hasModule = false;
  int module = -1;
  bool hasAction = false;
  int actionIndex = -1;
  bool hasPIDDef = false;
  int pidDef = -1;
  bool hasPIDEnable = false;
  int pidEnable = 0;
  bool hasPIDStore = false;
  int pidStore = 0;
  bool pidRoutingError = false;
  bool pidDefError = false;
  std::vector<TEFTSSlot_t> slots;
  int slotsInUse = 0;
  bool ftsError = false;
  bool hasSource = false;
  int sourceStore = 0;
  bool hasTarget = false;
  int targetStore = 0;
  bool hasDeleteStore = false;
  int deleteStore = 0;
  bool hasDeleteVolume = false;
  double deleteVolume = 0.0;
  bool deleteError = false;
  TETimeValue_t start;
  TETimeValue_t end;
  bool hasDelta = false;
  double delta = 0.0;
  bool hasTransferVolume = false;
  double transferVolume = 0.0;
  bool transferError = false;
  bool hasFileName = false;
  char fileName[TE_LABEL_SIZE] = "";
  bool hasElapsedParam = false;
  char elapsedParam[TE_LABEL_SIZE] = "";
  bool hasSizeParam = false;
  char sizeParam[TE_LABEL_SIZE] = "";
  bool fileError = false;
  bool openFile = false;
  bool closeFile = false;
  bool moveFile = false;
  bool deleteFile = false;
} TEStartValues_t;

// Computed parameters of a start, in order; false after an internal error.
bool TEComputeParameters(TEAction_t* action);
// Every parameter by its resource kind, then value matching with its runs;
// false after an internal error that stops the start.
bool TEInterpretParameters(TEAction_t* action, TEStartValues_t* values);
// PID routing, PID definition, FTS slots, then at most one of deletion, file
// operation and data transfer; false after an internal error that stops the start.
bool TEApplyParameterCommands(TEAction_t* action, const TEStartValues_t* values);
void TEClearActionOverrides(TEAction_t* action);
// The number of a value: unsigned (kinds 1 to 3), signed (4) or real (others).
double TEValueNumber(const DRParamValue_t& value);
// Whether values of the type have a number (booleans, enumerations, integers, reals, dates, times).
bool TEIsNumericValue(int valueType);
