// The definition table's label lists and lookups, definitions inserted by the
// next-generation engine, and the items of YRK events.
#include <algorithm>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDefinitionFields.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

template <typename Entry>
bool labelBefore(const Entry& entry, const char* label) {
  return YRKStrCmpLabels(entry.label, label) < 0;
}

bool addStateLabel(const char* label, int state, int isPOR, int defIndex) {
  if (label[0] == '\0') return true;
  EHStateLabelEntry_t entry;
  YRKSafeStrCopy(entry.label, sizeof entry.label, label);
  entry.state = state;
  entry.isPORLabel = isPOR;
  entry.defIndex = defIndex;
  return EHAppend(EHStateLabelList, EHNrOfStateLabels, entry);
}

// The key of a sub-event in a description: from the offset up to a blank, an
// underscore or the end, at most 39 characters; empty past the text's end.
std::string keyAt(const char* description, int offset) {
  std::string key;
  const size_t length = std::strlen(description);
  if (offset < 0 || static_cast<size_t>(offset) >= length) return key;
  for (const char* c = description + offset; *c != '\0' && *c != ' ' && *c != '_' && key.size() < EH_LABEL_SIZE - 1;
       ++c)
    key += *c;
  return key;
}

const DRExperiment_t* experimentOf(const char* experiment, int internalError) {
  const DRExperiment_t* found = DRGetExperimentL(experiment);
  if (found == nullptr && internalError != 0) EHReportInternalError(internalError);
  return found;
}

}  // namespace

EHEventDef_t* EHCreateEventDef() {
  EHEventDef_t* definition = static_cast<EHEventDef_t*>(EH_ALLOCATE(sizeof(EHEventDef_t)));
  if (definition != nullptr) std::memset(static_cast<void*>(definition), 0, sizeof(EHEventDef_t));
  return definition;
}

void EHFreeEventDef(EHEventDef_t* definition) {
  if (definition == nullptr) return;
  EHFreeProperties(definition->nrOfProperties, definition->property);
  EHFreeMemory(definition->propertyIndexes);
  EHFreeMemory(definition);
}

int EHIndexEventDef(int defIndex, int withPORLabels) {
  const EHEventDef_t* d = EHEventDefTable[defIndex];
  EHEventLabelEntry_t name;
  YRKSafeStrCopy(name.label, sizeof name.label, d->label);
  name.defIndex = defIndex;
  if (!EHAppend(EHEventLabelList, EHNrOfEventLabels, name)) return 0;
  if (!addStateLabel(d->stateLabel1, EH_STATE_ACTIVE, 0, defIndex) ||
      !addStateLabel(d->stateLabel2, EH_STATE_INACTIVE, 0, defIndex))
    return 0;
  if (withPORLabels == 0) return 1;
  return addStateLabel(d->activePORLabel, EH_STATE_ACTIVE, 1, defIndex) &&
                 addStateLabel(d->inactivePORLabel, EH_STATE_INACTIVE, 1, defIndex)
             ? 1
             : 0;
}

// Stable, so that definitions sharing a POR label keep their table order.
void EHSortLabelLists() {
  auto byLabel = [](const auto& a, const auto& b) { return YRKStrCmpLabels(a.label, b.label) < 0; };
  std::stable_sort(EHEventLabelList, EHEventLabelList + EHNrOfEventLabels, byLabel);
  std::stable_sort(EHStateLabelList, EHStateLabelList + EHNrOfStateLabels, byLabel);
}

int EHInsertEventDef(EHEventDef_t* definition) {
  if (!EHAppend(EHEventDefTable, EHNrOfEventDefs, definition)) return 0;
  definition->isMomentary = definition->stateType == EH_STATE_TYPE_MOMENTARY ? 1 : 0;
  if (EHIndexEventDef(EHNrOfEventDefs - 1, 0) == 0) return 0;
  EHSortLabelLists();
  return 1;
}

void EHCleanupEventDefs() {
  for (int i = 0; i < EHNrOfEventDefs; ++i) EHFreeEventDef(EHEventDefTable[i]);
  EHFreeElements(EHEventDefTable, EHNrOfEventDefs);
  EHFreeElements(EHEventLabelList, EHNrOfEventLabels);
  EHFreeElements(EHStateLabelList, EHNrOfStateLabels);
  EHFreeList(EHLoadedEventDefFile, EHNrOfLoadedEventDefFiles);
}

int EHGetNrOfEventDefs() { return EHNrOfEventDefs; }

EHEventDef_t* EHGetEventDefByIndex(int index) {
  return index >= 0 && index < EHNrOfEventDefs ? EHEventDefTable[index] : nullptr;
}

EHEventDef_t* EHGetEventDefByLabel(const char* name) {
  const EHEventLabelEntry_t* begin = EHEventLabelList;
  const EHEventLabelEntry_t* end = begin + EHNrOfEventLabels;
  const EHEventLabelEntry_t* found = std::lower_bound(begin, end, name, labelBefore<EHEventLabelEntry_t>);
  if (found == end || !YRKCompareLabels(found->label, name)) return nullptr;
  return EHEventDefTable[found->defIndex];
}

EHEventDef_t* EHGetEventDefByState(const char* label, const char* description, int* state, char* key) {
  if (key != nullptr) key[0] = '\0';
  const EHStateLabelEntry_t* begin = EHStateLabelList;
  const EHStateLabelEntry_t* end = begin + EHNrOfStateLabels;
  const EHStateLabelEntry_t* entry = std::lower_bound(begin, end, label, labelBefore<EHStateLabelEntry_t>);
  if (entry == end || !YRKCompareLabels(entry->label, label)) return nullptr;
  if (entry->isPORLabel == 0) {
    if (description != nullptr) return nullptr;
    *state = entry->state;
    return EHEventDefTable[entry->defIndex];
  }
  for (; entry != end && YRKCompareLabels(entry->label, label); ++entry) {
    EHEventDef_t* d = EHEventDefTable[entry->defIndex];
    if (description != nullptr && d->hasSubEvents != 0) continue;
    bool wins = d->subEventLabel[0] == '\0';
    if (!wins && description != nullptr) {
      const std::string found = keyAt(description, d->subEventOffset);
      wins = YRKCompareLabels(found.c_str(), d->subEventLabel) != 0;
      if (!wins && key != nullptr) YRKSafeStrCopy(key, EH_LABEL_SIZE, found.c_str());
    }
    if (wins) {
      *state = entry->state;
      return d;
    }
  }
  return nullptr;
}

int EHGetYRKNrOfItems(int eventId, const char* experiment) {
  if (eventId != EH_YRK_FOV_EVENT_ID) return -1;
  const DRExperiment_t* found = experimentOf(experiment, 2001);
  return found != nullptr ? DRGetNrOfFOVs(found) : -1;
}

const char* EHGetYRKItem(int eventId, const char* experiment, int index, char* text) {
  const DRExperiment_t* found = experimentOf(experiment, 2003);
  if (found == nullptr) return nullptr;
  if (eventId != EH_YRK_FOV_EVENT_ID) {
    EHReportInternalError(2005);
    return nullptr;
  }
  const DRFOV_t* fov = DRGetFOV(found, index);
  if (fov == nullptr) {
    EHReportInternalError(2004);
    return nullptr;
  }
  YRKSafeStrCopy(text, EH_LABEL_SIZE, fov->label);
  return fov->label;
}

int EHCheckYRKItem(int eventId, const char* experiment, const char* item) {
  if (!CRCheckIfIncluded(experiment)) return 0;
  if (DRGetExperimentL(experiment) == nullptr) {
    EH_ERROR("Unknown experiment %s in event argument", experiment);
    return 0;
  }
  if (eventId != EH_YRK_FOV_EVENT_ID) {
    EHReportInternalError(2006);
    return 0;
  }
  if (DRGetFOVL(experiment, item) != nullptr) return 1;
  EH_ERROR("FOV %s not defined for experiment %s", item, experiment);
  return 0;
}
