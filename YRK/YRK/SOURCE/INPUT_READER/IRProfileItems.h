#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// The parameter lists of action and observation calls, and the points of the
// resource profiles written in them: alternating delta times and values, each
// value in the unit of its profile.

struct IRProfileKind {
  const char* name;  // as the messages name the profile: "power", "data rate", "data volume"
  const char* unit;  // the unit its values are converted to
  const char* negative;  // the Error of a negative value
};
extern const IRProfileKind IR_POWER_PROFILE;
extern const IRProfileKind IR_DATA_RATE_PROFILE;
extern const IRProfileKind IR_DATA_VOLUME_PROFILE;

// A long parameter value shows its first line, at most this many characters,
// then "...".
#define IR_SHOWN_LONG_VALUE 36u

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

// The reading of one call's parameter list, from the item after the call's
// own item to its last parameter item: ordinary parameters become parameter
// calls; each reserved one is checked (once per call, or once per named owner
// when `perOwner` says so) and applied by the derived reader, which may read
// further plain items. A refused reserved parameter is followed by the line
// "In parameter %s of <owner word> %s" unless its reader called noContext().
class IRCallItemReader {
 public:
  IRCallItemReader(IRSyntaxItem_t** items, int index, int kind, const char* ownerWord);
  virtual ~IRCallItemReader() = default;

 protected:
  // False after reporting.
  bool readItems(int* nrOfParameters, DRParameterCall_t*** parameters);
  // The reserved parameter a name stands for, or -1.
  virtual int reservedOf(const char* name) const = 0;
  virtual bool perOwner(int reserved) const = 0;
  virtual bool apply(int reserved, const IRSyntaxItem_t* parameter) = 0;
  // For a refusal that reported its own context: false.
  bool noContext() {
    withContext_ = false;
    return false;
  }

  IRSyntaxItem_t** items_;
  int end_;
  int position_;
  const char* label_;
  YRKBool_t seen_[16] = {};

 private:
  int kind_;
  const char* ownerWord_;
  bool withContext_ = true;
};
