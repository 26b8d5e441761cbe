#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// Block actions of the timeline written as their member actions: each leaf
// member at its time from the block's run type, with its parameter values and
// its part of the entry's profiles. Used by the ITL and POR writers.

// The block action an entry calls when it may be expanded: an action entry
// with an experiment, calling a BLOCK action the description knows; else null.
DRAction_s* OWExpandableBlock(const IRTimelineEntry_s* entry);
// The number of leaf members of a block, through member blocks; members the
// description does not know count nothing.
int OWBlockLeafCount(const DRAction_s* block, const char* experiment);
// An action's duration in seconds through its members (0 past depth 998, for
// an unknown label or a BACKGROUND member).
double OWCheckActionDuration(const char* experiment, const char* action, int depth);
// The earliest start, from `offset`, of the leaf members of a block, walked as
// the expansion walks them; `found` is set at the first leaf, and `earliest`
// is left alone while none is found.
void OWGetActionStartTime(const DRAction_s* block, const char* experiment, int* found, double* earliest,
                          double offset);

typedef struct {
  std::vector<DRProfileValue_t> values;
  std::vector<DRProfileValue_t*> pointers;
} OWSteps_t;

typedef struct {
  IRModuleProfile_t profile;
  OWSteps_t steps;
} OWModuleSteps_t;

// One leaf member of an expanded block.
struct OWBlockMember {
  std::string label;
  double offset = 0;  // seconds from the entry's time
  std::vector<DRParameterCall_t> parameters;
  std::vector<DRParameterCall_t*> parameterPointers;
  DRActionCall_t call{};
  OWSteps_t power;
  OWSteps_t dataRate;
  std::vector<OWModuleSteps_t> modulePower;
  std::vector<OWModuleSteps_t> moduleDataRate;
  std::vector<IRModuleProfile_t*> modulePowerPointers;
  std::vector<IRModuleProfile_t*> moduleDataRatePointers;
};

// Where a parameter's own value comes from when neither the call nor the
// enclosing block gives one: the value of the action's parameter list (ITL),
// or the parameter's default value (POR).
enum { OW_LISTED_VALUES = 0, OW_DEFAULT_VALUES = 1 };

// The members of the block that entry `entryIndex` of the timeline calls,
// sorted by offset (equal offsets in the order of the expansion). The last
// member's profiles carry on into the steps that the following block entries
// hold before their first member starts.
std::vector<OWBlockMember> OWExpandBlock(int entryIndex, DRAction_s* block, int valueSource);

// Puts one member in place of the entry's time, call and profiles while it is
// written; the destructor puts the entry back as it was.
class OWExpandedEntry {
 public:
  explicit OWExpandedEntry(IRTimelineEntry_s* entry);
  ~OWExpandedEntry();
  OWExpandedEntry(const OWExpandedEntry&) = delete;
  OWExpandedEntry& operator=(const OWExpandedEntry&) = delete;
  void place(OWBlockMember& member);

 private:
  IRTimelineEntry_s* entry_;
  IRTimeEntry_t time_{};
  IREventEntry_t event_{};
  IRActionDef_t action_{};
};
