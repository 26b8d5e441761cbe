#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// Freeing of the description records that timeline entries own: action calls
// with their parameter calls and values, and profile points.

void IRFreeActionCall(DRActionCall_t* actionCall);
void IRFreeParameterCall(DRParameterCall_t* parameterCall);
// Frees every point and the array; the count becomes 0.
void IRFreeProfileValues(int* count, DRProfileValue_t*** values);
