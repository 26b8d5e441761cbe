#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEFlowRecords.h"

// The run-time constraint records. The constraint checks own them; the action
// interpreter evaluates the constraints of an action when it starts.

struct EHStateItem_s;

typedef struct {
  struct EHStateItem_s* eventState;
  unsigned stateCode;
  YRKBool_t timerActive;
  double timer;
  int moduleIndex;
  int actionIndex;
  YRKBool_t pointingNone;
  char pointingBlock[TE_LABEL_SIZE];
  YRKBool_t negated;
  int shape;  // 1 rectangular, 3 circular
  double halfAngle1;  // degrees
  double halfAngle2;
  YRKBool_t hasDuration;  // the Sun must stay in the field this long (seconds)
  double duration;
  YRKBool_t* fovActive;  // flags of the field of view the condition depends on, null when none
  YRKBool_t* fovImaging;
  YRKBool_t durationArmed;
  YRKBool_t durationRunning;
  double boresight[3];
  double fovMatrix[3][3];  // columns: x axis, up axis, boresight
} TEConditionState_t;

typedef struct {
  char experimentName[TE_LABEL_SIZE];
  char constraintName[TE_LABEL_SIZE];
  DRConstraint_t* definition;
  YRKBool_t previousViolated;
  YRKBool_t violated;
  YRKBool_t result;
  YRKBool_t inForce;
  int experimentIndex;
  int nrOfConditions;
  TEConditionState_t** conditions;
  YRKBool_t hasTimedCondition;
  YRKBool_t timerRunning;
  int firstOperand;
  int secondOperand;
  double* resourceValue;
  int stateParamIndex;
  YRKBool_t hasValueIndex;
  int valueIndex;
  YRKBool_t cached;
  YRKBool_t isStatic;
  YRKBool_t dependsOnPointing;
  YRKBool_t isEventConstraint;
  YRKBool_t sunOnly;
  int forcedValue;
  YRKBool_t forced;
  YRKBool_t evaluating;  // an expression naming itself meets its own evaluation
} TEConstraint_t;
