#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// The parts of the statement module: one timeline statement as it is read,
// and what its parts share. Each part reports its own messages; a refused
// statement frees its entry and leaves the lists as they were.

// The header parameters of pointing files, in their order.
#define IR_NR_OF_PTR_HEADER_PARAMS 10
extern const char IRPTRHeaderParams[IR_NR_OF_PTR_HEADER_PARAMS][IR_LABEL_SIZE];

// A statement being read.
struct IRStatement {
  IRSyntaxItem_t** items;
  int nrOfItems;
  IRTimelineType_t type;
  IRFileLevelInfo_t* level;
  IRTimelineEntry_s* entry;  // owned until it is appended (or freed)
  int index;                 // the item being read
  bool hasExperiment;
  char experiment[IR_LABEL_SIZE];
};

// The item after the one at `index` and its parameters.
int IRNextItem(IRSyntaxItem_t** items, int index);
// No value, RAW|ENG, FIXED or parameters (a unit is allowed).
bool IRIsPlainItem(const IRSyntaxItem_t* item);
// An item that the check of one item class accepts, asked without reporting.
bool IRIsItemOfClass(IRSyntaxItem_t** items, int index, int itemClass);
// The Error of a statement that ends before a required item; false.
bool IRReportIncomplete();
// The experiment of a statement, or the operations-centre label without one.
const char* IRStatementExperiment(const IRStatement& statement);

// A new entry, not in any list, that takes over the level's pending comments.
IRTimelineEntry_s* IRNewStatementEntry(IRFileLevelInfo_t* level);
// A new entry with a copy of the time part of `entry` and no comments.
IRTimelineEntry_s* IRCopyStatementEntry(const IRTimelineEntry_s* entry);
// An entry of a file included relative to an event is relative to that event:
// a copy of the level's event origin with the time added to its delta.
IREventEntry_t* IRShiftedEventOrigin(const IRFileLevelInfo_t* level, double time);
// The entry keeps the file being read and the line of its time (or event),
// so that what the entry causes later in the run (a mode producing data into
// a store without an open file, an event occurrence that is not found) can
// name the line the planner has to change. False when out of memory.
bool IRTakeEntryPlace(IRTimelineEntry_s* entry, int line);
// Frees the statement's entry (it was refused).
void IRDropStatement(IRStatement& statement);

// Pointing blocks, one-word lines and pointing-file header parameters, which
// are handled before a line is read as a statement; true when the line was taken.
bool IRProcessPointingLines(IRSyntaxData_t* line, IRFileLevelInfo_t* level);

// The statement kinds, once the time and experiment fields are read.
void IRProcessCommentStatement(IRStatement& statement);
void IRProcessIncludeStatement(IRStatement& statement);
void IRProcessPTRStatement(IRStatement& statement);
void IRProcessPointingRequest(IRStatement& statement);
void IRProcessActionStatement(IRStatement& statement);
void IRProcessObservationStart(IRStatement& statement);
void IRProcessObservationEnd(IRStatement& statement);
void IRProcessActivityStatement(IRStatement& statement);

// A pointing entry checked against the level's last accepted request and
// appended (becoming the last accepted one), or freed.
void IRAcceptPointingRequest(IRFileLevelInfo_t* level, IRTimelineEntry_s* entry);

// The action call item at `index` with its parameter list, read into the
// definition and its call (whose counters are 0); 0 after reporting.
int IRCheckActionCall(IRSyntaxItem_t** items, int index, IRActionDef_t* definition);
// The observation item at `index` with its parameter list; 0 after reporting.
int IRCheckObservation(IRSyntaxItem_t** items, int index, IRObservationDef_t* definition);
// A parameter item as a parameter call: name, and value with its kind,
// representation, unit, FIXED mark and long text.
void IRPopulateParameterCall(const IRSyntaxItem_t* item, DRParameterCall_t* call);
// A new parameter call filled from the item; null when out of memory.
DRParameterCall_t* IRNewParameterCall(const IRSyntaxItem_t* item);
// Appends a new parameter call filled from the item; false when out of memory.
bool IRAppendParameterCall(const IRSyntaxItem_t* item, int* count, DRParameterCall_t*** list);
// An ordinary parameter item must be an identifier and, without value, carry
// no unit; both reported at the item's line. False after reporting.
bool IRCheckOrdinaryParameter(const IRSyntaxItem_t* item);
