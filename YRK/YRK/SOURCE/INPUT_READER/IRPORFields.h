#pragma once

#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"

// The fixed columns of POR lines: fields, spare positions, lengths, times and
// record kinds, shared by the header and request analysers. Positions count
// from 0, in the messages too.

// Record kinds, and the state of a file's request sequence (the record
// expected next; 0 headers not complete, 1 no request open, 8 parameter and
// profile records or the next H1, 12 lines skipped up to the next H1).
typedef int IRORSStatus_t;
enum {
  IR_ORS_NONE = 0,
  IR_ORS_H1 = 1,
  IR_ORS_H2 = 2,
  IR_ORS_H3 = 3,
  IR_ORS_H4 = 4,
  IR_ORS_H5 = 5,
  IR_ORS_S1 = 6,
  IR_ORS_S2 = 7,
  IR_ORS_P = 8,
  IR_ORS_R = 9,
  IR_ORS_E = 10,
  IR_ORS_Z = 11,
  IR_ORS_SKIP = 12
};
extern const char IRORSTypeLabel[13][3];

// The field from `first` to `last` inclusive (or to the end of the line),
// without leading and trailing blanks, in one buffer of 254 characters that
// the next extraction overwrites; a field never holds more than 253 of them.
const char* IRPORExtractField(const char* line, int first, int last);
// The same field as an owned copy.
std::string IRPORField(const char* line, int first, int last);
// A mandatory field is not empty; false after the Error `missing`.
bool IRPORPresent(const std::string& field, const char* missing);
// A position that must be blank (or lie past the end); false after reporting.
bool IRPORSpare(const char* line, int position);
// Positions that must all be blank; false after reporting.
bool IRPORSpareField(const char* line, int first, int last);
// The line is at most `maximum` characters long; false after `message` and the lengths.
bool IRPORLengthFits(const char* line, int maximum, const char* message);
// A time of the engine's date reader, absolute or relative as asked; the ITL
// form is refused. False after `invalid` (with the text) and its explanation.
bool IRPORReadTime(const char* text, bool absolute, const char* invalid, const char* wrongKind, double* value);
// A time reference code: "UTC" 0, "+PD" 1, "-PD" 2, "+2P" 3, "-2P" 4; -1 for
// anything else. After the Error of a wrong one the caller lists them with
// this explanation.
int IRPORTimeReference(const char* text);
void IRPORTimeReferenceNote();
// An integer of at least 1 as an event count; false after `invalid` (with its explanation).
bool IRPOREventCount(const char* text, const char* invalid, int* count);

// The line rules of every POR line, for the state of the level (0 without
// level): 1 when the line may be read (`isData` tells whether it carries a
// record, of kind `kind`), 0 when it is refused.
int IRPORAnalyseLine(char* line, IRFileLevelInfo_t* level, YRKBool_t* isData, IRORSStatus_t* kind, int nrOfLines,
                     int* lineNumbers, int* lineOffsets);
// Completes the open request of the level: 1 when it was added (or dropped as
// a telemetry check), 0 when it was refused (and freed).
int IRCheckORSCompleted(IRFileLevelInfo_t* level);
// Reads one record of the level's open request; false after reporting.
bool IRPORReadRequestRecord(const char* line, IRORSStatus_t kind, IRFileLevelInfo_t* level);
bool IRPORReadParameterRecord(const char* line, IRORSStatus_t kind, IRFileLevelInfo_t* level);
