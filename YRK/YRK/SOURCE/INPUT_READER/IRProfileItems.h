#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// The points of resource profiles written in action and observation calls:
// alternating delta times and values, each value in the unit of its profile.

struct IRProfileKind {
  const char* name;  // as the messages name the profile: "power", "data rate", "data volume"
  const char* unit;  // the unit its values are converted to
  const char* negative;  // the Error of a negative value
};
extern const IRProfileKind IR_POWER_PROFILE;
extern const IRProfileKind IR_DATA_RATE_PROFILE;
extern const IRProfileKind IR_DATA_VOLUME_PROFILE;

// Deltas must grow by at least this much; a first delta may lie this much before 0.
#define IR_PROFILE_TOLERANCE 0.001

// A relative time; false (without message) for anything else.
bool IRProfileDelta(const char* text, double* delta);
// A point's value: a real number converted from its unit (when it has one)
// to the profile's unit, negative only when allowed; false after reporting.
bool IRProfileValue(const IRProfileKind& kind, const char* text, const char* unit, bool negativeAllowed,
                    double* value);
// "Invalid <kind> profile delta time %s" with the explanation; false.
bool IRRefuseProfileDelta(const IRProfileKind& kind, const char* text, const char* why);
// "Incomplete <kind> profile resource value" with its explanation (the pairs
// rule when `why` is null); false.
bool IRReportIncompleteProfile(const IRProfileKind& kind, const char* why = nullptr);
// Appends a point; false when out of memory.
bool IRAppendProfilePoint(int* count, DRProfileValue_t*** points, double time, double value);
