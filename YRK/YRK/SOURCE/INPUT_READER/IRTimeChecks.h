#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Times of statements and header keywords, made relative to the current file's
// reference date and checked against its window; event references with their
// qualifiers, reserved parameters, step numbers and repeated actions.

// The kind and value of a time text in any of the engine's syntaxes: an
// absolute date (seconds past J2000) or a relative time (seconds); false when
// the text is neither (the kind is then relative and the value 0).
bool IRParseTime(const char* text, YRKTimeType_t* type, double* value);

// The text (already known to be a date, or a relative time) as seconds
// relative to the current file's reference date, checked against the file's
// window moved by `delta` (the event delta of the statement, 0 for plain
// times); 0 after reporting. In a header-less ITL or PTR file a time outside
// the window grows every window instead.
int IRCheckAbsoluteTime(const char* text, double delta, double* time);
int IRCheckRelativeTime(const char* text, double delta, double* time);
// Either of the two, by the kind of time the text holds; 0 after reporting.
int IRCheckTime(const char* text, double delta, double* time);

// Kinds of owner of a reserved parameter.
typedef int IRParamType_t;
enum { IR_PARAM_OF_EVENT = 0, IR_PARAM_OF_ACTION = 1, IR_PARAM_OF_OBS = 2 };
// Checks one reserved parameter (a qualifier); sets `seen`; 0 after reporting.
int IRCheckIfParValid(YRKBool_t* seen, const IRSyntaxItem_t* parameter, IRParamType_t kind, const char* owner);

// Reads the event reference whose label is the item at `index` of a statement:
// its qualifiers (the item's parameters) and, when `deltaItem` is set, the
// relative time that follows. Fills `eventEntry` (initialised here); 0 after
// reporting, with nothing left allocated in the entry.
int IRCheckEventReference(int index, IRSyntaxItem_t** items, const IRSyntaxItem_t* deltaItem,
                          IREventEntry_t* eventEntry);

// A step number such as "3.1.2" or ".2" (continuing the file's base step
// number); 1 on success (and the level's last step number becomes a copy),
// else 0 after reporting with `number` emptied.
int IRGetStepNumber(const char* text, IRStepNumber_t* number);

// Expands a repeated action into its repetitions (when repeat resolution is on).
void IRCheckRepeatAction(IRTimelineEntry_s* entry);
// Frees the nodes of the open-observation list (not the entries).
void IRResetObservations();
