#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Modes that are conditions on module states. The items of a mode form groups,
// each opened by a CONDITION item; within a group, items on the same module are
// alternatives and items on different modules must all hold; a NOT item holds
// when its module is not in that state. A mode holds when one of its groups
// holds.

namespace {

struct ItemState {
  bool matched = false;
  bool groupStart = false;
  bool groupEnd = false;
  int previousAlternative = -1;
  int nextAlternative = -1;
};

bool moduleInState(const TEExperiment_t* experiment, const char* module, const char* state) {
  for (int m = 0; m < experiment->nrOfModules; ++m)
    if (YRKCompareLabels(experiment->modules[m]->label, module) != 0)
      return YRKCompareLabels(experiment->modules[m]->stateLabel, state) != 0;
  return false;
}

std::vector<ItemState> linkItems(const TEExperiment_t* experiment, const DRMode_t* mode) {
  const int count = mode->nrOfModuleStates;
  std::vector<ItemState> items(static_cast<size_t>(count));
  int groupFirst = 0;
  for (int i = 0; i < count; ++i) {
    const DRModeModuleState_t* item = mode->moduleState[i];
    ItemState& state = items[static_cast<size_t>(i)];
    state.matched = moduleInState(experiment, item->module, item->moduleState);
    if (item->condition != 0) {
      state.groupStart = true;
      if (i > 0) items[static_cast<size_t>(i - 1)].groupEnd = true;
      groupFirst = i;
    }
    if (item->negated != 0) {
      state.matched = !state.matched;
      continue;
    }
    for (int j = i - 1; j >= groupFirst; --j) {
      if (YRKCompareLabels(mode->moduleState[j]->module, item->module) == 0) continue;
      items[static_cast<size_t>(j)].nextAlternative = i;
      state.previousAlternative = j;
      break;
    }
  }
  if (count > 0) items[static_cast<size_t>(count - 1)].groupEnd = true;
  return items;
}

bool alternativeMatched(const std::vector<ItemState>& items, int first) {
  for (int next = items[static_cast<size_t>(first)].nextAlternative; next >= 0;
       next = items[static_cast<size_t>(next)].nextAlternative)
    if (items[static_cast<size_t>(next)].matched) return true;
  return false;
}

}  // namespace

bool TEModeConditionHolds(const TEExperiment_t* experiment, const DRMode_t* mode) {
  const std::vector<ItemState> items = linkItems(experiment, mode);
  bool verdict = false;
  bool holds = false;
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemState& item = items[i];
    if (item.groupStart) verdict = true;
    if (item.previousAlternative < 0 && !item.matched && !alternativeMatched(items, static_cast<int>(i)))
      verdict = false;
    if (item.groupEnd && verdict) holds = true;
  }
  return holds;
}

void TEForEachHoldingMode(TEExperiment_t* experiment, void (*apply)(TEExperiment_t*, DRMode_t*, void*), void* data) {
  const int count = DRGetNrOfModes(experiment->description);
  for (int m = 0; m < count; ++m) {
    DRMode_t* mode = DRGetMode(experiment->description, m);
    if (TEModeConditionHolds(experiment, mode)) apply(experiment, mode, data);
  }
}
