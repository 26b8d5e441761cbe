#pragma once

// What the input reader asks of the pointing handler while a timeline is read:
// the pointing statements, the lines of flight-dynamics and custom blocks and
// of GSEP files, the merge after a sort and the copies of repeated actions.
// The pointing handler sits above the reader: it registers its functions when
// the program starts (its part qent_yrk_pointing_reader_services), so that the
// reader includes nothing of it. Unregistered, each call reports an Error in
// the reader's buffer and answers as for nothing read, rather than passing
// over the work in silence.

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRVOXAFDBlock.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

typedef struct {
  // A pointing statement read into `entry`'s pointing definition: 1 when read,
  // 0 after reporting; `expanded` is 1 when raster points (clones already in
  // the lists) replace the entry, which the reader then drops.
  int (*getRequest)(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded);
  // 1 when `entry` may follow `previous` (the last request of its file, or
  // null) in the pointing list, 0 when it is dropped.
  int (*checkRequest)(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous);
  // After every sort of the pointing list; `report` asks for the summary.
  void (*mergeRequests)(int report);
  // A deep copy of an entry, appended to its list when `add` is non-zero: 1,
  // or 0 with `clone` null.
  int (*cloneEntry)(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add);
  // Moves an entry by `offset` seconds.
  void (*shiftEntryTime)(IRTimelineEntry_s* entry, double offset);
  // Opens the level's flight-dynamics block at BEGIN with its entry; then
  // every line of the block, END included: 1 at an END that leaves entries
  // for the reader to take over, else 0.
  void (*beginVOXAFDBlock)(IRVOXAFDBlock_t* block, IRTimelineEntry_s* entry, YRKBool_t refused);
  YRKBool_t (*processVOXAFDRequest)(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
  // Every line of an open custom block, and of a GSEP file; the results carry
  // no meaning.
  int (*processCustomPointing)(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
  int (*processGSEPFileRecord)(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
} IRPointingServices_t;

void IRRegisterPointingServices(const IRPointingServices_t& services);

int IRReadPointingRequest(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded);
int IRCheckPointingRequest(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous);
void IRMergePointingRequests(int report);
int IRCloneEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add);
void IRShiftEntryTime(IRTimelineEntry_s* entry, double offset);
// Unregistered, the block stays closed and `entry` is the caller's.
void IRBeginVOXAFDBlock(IRVOXAFDBlock_t* block, IRTimelineEntry_s* entry, YRKBool_t refused);
YRKBool_t IRProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
int IRProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
int IRProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
