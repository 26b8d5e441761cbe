#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRVOXAFDBlock.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFDTypes.h"

// What the reading of a flight-dynamics block shares with its completion.

// The END of a block: the checks of the whole block, then its conversion into
// entries. 1 when the input reader takes entries over, 0 when nothing is left.
YRKBool_t PHCompleteVOXAFDBlock(IRVOXAFDBlock_t* block, IRFileLevelInfo_t* file);
// Appends the current mosaic point to the completed ones and starts a new one;
// false when memory ran out.
bool PHCompleteMosaicPoint(IRVOXAFDBlock_t* block);
// Converts a checked block into its entries (the block's entry, or one per
// mosaic point, and the END entry) and sets the slew of the previous request;
// false when memory ran out.
bool PHConvertVOXAFDBlock(IRVOXAFDBlock_t* block, const IRFileLevelInfo_t* file);
// A SLEW block: the slew of the last start request of the pointing list.
void PHApplyVOXAFDSlew(const IRVOXAFDBlock_t* block);
// The form settings that decide what blocks may hold.
bool PHXRBRules();
bool PHKIBRules();
// Start and end on one time base (both absolute, or the same event and count),
// and the block's duration on it.
bool PHFDSameTimeBase(const IRVOXAFDBlock_t* block);
double PHFDDuration(const IRVOXAFDBlock_t* block);
// INERTIAL with XAXIS, YAXIS and ZAXIS: the reference axis r = (0, 1, 0) x b
// and the roll axis the three axes give along r, both normalised; false when
// either is null (a boresight b along Y, or axes that cancel along r).
bool PHFDRollAlignment(const IRVOXAFDBlock_t* block, double* reference, double* roll);
