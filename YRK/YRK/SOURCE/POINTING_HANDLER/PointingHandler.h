#pragma once

// The experiment engine's pointing handler (PH): reads the pointing statements
// of instrument timelines into the pointing definitions of their entries
// (IRPointingDef_s with its PTRRequest_t, INPUT_READER/IRPointingDef.h), checks
// each request against the one before it, merges the sorted requests and
// publishes the request list, the pointing events and the slews; converts the
// operations centre's flight-dynamics blocks, reads custom and GSEP attitude
// records, and deep-copies timeline entries. The input reader, below this
// handler, calls it while it reads through the services this handler registers
// (INPUT_READER/IRPointingServices.h, PHReaderServices.h); all messages go to
// the input reader's buffer.

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// The number of parameter definitions (110): the size of a parameter list.
#define PH_NR_OF_PARAMS 110

// Reading a pointing statement. `index` is the position of the keyword item in
// `items`; its parameter items follow it (as many as the keyword item's
// parameter count). `entry` is the new pointing entry with its definition
// allocated and its experiment set. 1 when read, 0 after reporting; `expanded`
// is 1 when the request was replaced by raster points (clones already in the
// lists): the caller then drops `entry`.
int PointingHandlerGetRequest(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded);
// The field of view named `label`: the experiment's own, or, without an
// experiment, the only one of that label among all experiments; else null.
DRFOV_t* PHGetFOV(YRKBool_t experimentGiven, const char* experiment, const char* label);
int PointingHandlerGetMaxNrOfPars();
// The parameters a definition holds as name and value pairs, in the order a
// timeline writer puts them back (`names` and `values` hold 110 elements).
void PointingHandlerGetParList(const IRPointingDef_t* definition, int* count, char names[][PTR_LABEL_SIZE],
                               DRParamValue_t* values);

// Sequence checks and merging.
int PHCheckIfSameRequest(const PTRRequest_t* a, IRPointingType_t kindA, const PTRRequest_t* b,
                         IRPointingType_t kindB);
// One Info line "<what>: <mode> at <time>[ (duration <d> [seconds])]" for a
// time-tagged entry.
void PHReportRequestInfo(const char* what, const IRTimelineEntry_s* entry);
// 1 when the input reader appends `entry` after `previous` (the last request of
// the same file, or null); 0 when it is dropped: refused after the messages, or
// an END consumed by its START.
int PHCheckRequest(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous);
// After every sort of the pointing list: pairs, folds, clips to the pointing
// period and publishes IRPTRRequest, the pointing events and IRPTRSlews; with
// `report` set, says when some requests could not be published.
void PHMergePointingRequests(int report);

// A deep copy of a timeline entry: time or event reference, payload and extra
// fields (not its messages). With `add` non-zero the copy is appended to the
// timeline list (action and comment entries) or to the pointing list. 1 on
// success, 0 when memory ran out (`clone` is then null).
int PHCloneTimelineEntry(IRTimelineEntry_s* entry, IRTimelineEntry_s** clone, int add);
int PointingHandlerCloneEntry(struct IRTimelineEntry_s* entry, struct IRTimelineEntry_s** clone, int add);
DRParameterCall_t* PHCopyParameterCall(const DRParameterCall_t* call);
// Deep copies of an action statement and of an activity statement, as a clone
// makes them; null when memory ran out.
IRActionDef_t* PHCopyActionDef(const IRActionDef_t* action);
IRActivityDef_t* PHCopyActivityDef(const IRActivityDef_t* activity);
// Moves an entry by `offset` seconds: a time entry's time (and its delta when
// the time comes from an event), an event entry's delta and execution time. A
// delta that becomes 0 loses its flag.
void PHShiftEntryTime(IRTimelineEntry_s* entry, double offset);

// Folds pitch and yaw into the pointing axis (a USER axis). 0, leaving the
// request unchanged, when no frame can be built around the axis: an axis along
// Y without up vector or reference axis, or one parallel to them.
YRKBool_t PHConvertPitchYaw(PTRRequest_t* request);

// Operations-centre flight-dynamics blocks. At BEGIN: clears the record but for
// the ignore flag, takes the block's entry (a pointing entry without payload),
// sets USED_ESTIMATOR to GYROLESS and, when the BEGIN itself was not allowed,
// marks the block failed so that its lines are read and dropped.
void PHBeginVOXAFDBlock(IRVOXAFDBlock_t* block, IRTimelineEntry_s* entry, YRKBool_t refused);
// Every line of an open block, END included. 1 at the END of a block whose entries the input reader now takes
// over (the block's entry, or the mosaic points' entries; then the END entry
// when one is wanted), else 0.
YRKBool_t PHProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
// Exactly `n` real values (1 to 3) of a block line into `values`; 0 after reporting.
int PHGetVOXAFDValues(IRSyntaxData_t* line, int n, double* values);
// A line "<name> = <LABEL>_<count> <relative time>": 1 with the event label,
// count and delta; 0 (nothing reported) otherwise.
int PHCheckIfEvent(IRSyntaxData_t* line, char* label, int* count, double* delta);

// Custom pointing blocks and GSEP attitude files: every line of an open custom
// block, or of a GSEP file. The results carry no meaning.
int PHProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
int PHProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
