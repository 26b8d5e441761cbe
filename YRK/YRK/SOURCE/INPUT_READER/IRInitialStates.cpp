// The fourteen initial-state keywords: the state in which the simulation
// starts. Each line is checked against the descriptions, refused when it
// defines again what an earlier line (of any file of the run) defined, and
// appended to its list.
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Turns each initial-state line into a record in the global list of its keyword. The dispatcher at
// the end wraps the raw items in a view that is addressed by position, and passes it to the
// handler for the keyword. A handler typically reads its items, checks them against the
// descriptions, scans the list for an entry with the same key and only then appends. Since the
// lists are global, an entry from an earlier line blocks a later one with the same key, and the
// first definition stays in force. A refused line leaves the lists as they were.
const double kMaxDepthOfDischarge = 100.0;

// The items of a keyword line, in order, each with its parameters skipped.
class Items {
 public:
  // Keeps only the pointer, so the item array must outlive this view.
  Items(int count, IRSyntaxItem_t** items) : count_(count), items_(items) {}
  // Positions count items, not array slots, since parameters take up slots of their own. If the
  // first item has two parameters and one more item follows, the array has 4 slots: at(1) is slot
  // 3, and at(2) runs off the end and gives null.
  const IRSyntaxItem_t* at(int n) const {
    int index = 0;
    for (int i = 0; i < n && index < count_; ++i) index = IRNextItem(items_, index);
    return index < count_ ? items_[index] : nullptr;
  }
  // An absent item reads as empty text, which spares callers a null test; use at() where absence
  // has to be told apart.
  const char* text(int n) const { return at(n) != nullptr ? at(n)->text : ""; }
  // A memory value in Mbytes, converted from its unit when one is written; 0 when absent.
  double megabytes(int n) const {
    // Text that is not a real number gives 0 as well, just like an absent item.
    const IRSyntaxItem_t* item = at(n);
    double value = 0;
    if (item == nullptr || !YRKCheckIfReal(item->text, &value)) return 0;
    // Preset to the plain number, so a value without a unit is taken as Mbytes already: 12 stays
    // 12.
    double converted = value;
    if (item->hasUnit != 0) YRKConvertValue(item->unit, "Mbytes", &converted, value);
    return converted;
  }
  // Reports a bad integer itself, so callers just return when this is false.
  bool integer(int n, int* value) const {
    if (YRKCheckIfInt(text(n), value)) return true;
    IR_ERROR("Invalid integer value %s", text(n));
    return false;
  }

 private:
  int count_;
  IRSyntaxItem_t** items_;
};

// The target must be a full IR_LABEL_SIZE buffer, because its real size can't be seen through the
// pointer.
void copyLabel(char* target, const char* text) { YRKSafeStrCopy(target, IR_LABEL_SIZE, text); }

// True on a match, the opposite sense of strcmp.
bool same(const char* a, const char* b) { return YRKCompareLabels(a, b) != 0; }

// The format must take exactly one string, the label.
void redefinedMemory(const char* format, const char* label) {
  IR_ERROR("Redefinition of initial memory state");
  IR_NOTE(format, label);
}

// Shared by the checks whose key includes a data store and its experiment, so that their notes
// read alike.
void redefinedStore(const char* message, const char* dataStore, const char* experiment) {
  IR_ERROR("%s", message);
  IR_NOTE("for data store %s in mass memory %s", dataStore, experiment);
}

// An experiment has one initial mode. Repeating the same mode only draws a warning, a different
// one is an error, and in both cases the earlier record stays unchanged.
void initMode(const Items& items) {
  const char* experiment = items.text(0);
  const char* mode = items.text(1);
  if (IRCrossCheckMode(experiment, mode) == 0) return;
  for (int i = 0; i < IRNrOfInitModes; ++i) {
    const IRInitMode_t* previous = IRInitMode[i];
    if (!same(previous->experiment, experiment)) continue;
    if (same(previous->mode, mode)) {
      IR_WARNING("Redundant initial mode %s for exp %s", mode, experiment);
    } else {
      IR_ERROR("Redefinition of initial mode for exp %s", experiment);
      IR_NOTE("Mode %s incompatible with previous mode %s", mode, previous->mode);
    }
    // The list holds at most one entry per experiment, so the first match settles the matter.
    return;
  }
  IRInitMode_t* record = IRNewRecord(IRInitMode, IRNrOfInitModes);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  copyLabel(record->mode, mode);
}

// The line must have a second item, which is used here without a null test. The key is experiment
// plus parameter; on a repeat, the earlier value is kept.
void initStateParameter(const Items& items) {
  const char* experiment = items.text(0);
  const IRSyntaxItem_t* item = items.at(1);
  if (IRCrossCheckSP(experiment, item->text) == 0) return;
  for (int i = 0; i < IRNrOfInitSP; ++i) {
    if (!same(IRInitSP[i]->experiment, experiment) || !same(IRInitSP[i]->parameter, item->text)) continue;
    IR_WARNING("Redundant initial state parameter %s for exp %s", item->text, experiment);
    return;
  }
  // The value is built and checked before a record is requested, so a refused value never leaves a
  // half-filled entry in the list. Until the record takes it over, each early return has to free
  // it.
  DRParameterCall_t* value = IRNewParameterCall(item);
  if (value == nullptr) return;
  if (IRCheckStateParamValue(value, item->text, experiment) == 0) {
    IRFreeParameterCall(value);
    return;
  }
  IRInitSP_t* record = IRNewRecord(IRInitSP, IRNrOfInitSP);
  if (record == nullptr) {
    IRFreeParameterCall(value);
    return;
  }
  copyLabel(record->experiment, experiment);
  copyLabel(record->parameter, item->text);
  // Ownership passes to the record here, so the value must not be freed in this function any more.
  record->value = value;
}

// Works like initMode with a finer key: each module of an experiment has its own initial state, so
// two modules of one experiment don't conflict.
void initModuleState(const Items& items) {
  const char* experiment = items.text(0);
  const char* module = items.text(1);
  const char* state = items.text(2);
  if (IRCrossCheckMS(experiment, module, state) == 0) return;
  for (int i = 0; i < IRNrOfInitMSs; ++i) {
    const IRInitMS_t* previous = IRInitMS[i];
    if (!same(previous->experiment, experiment) || !same(previous->module, module)) continue;
    if (same(previous->moduleState, state)) {
      IR_WARNING("Redundant initial module state %s", state);
      IR_NOTE("for experiment %s module %s", experiment, module);
    } else {
      IR_ERROR("Redefinition of initial module state");
      IR_NOTE("for experiment %s module %s", experiment, module);
      IR_NOTE("State %s incompatible with previous state %s", state, previous->moduleState);
    }
    return;
  }
  IRInitMS_t* record = IRNewRecord(IRInitMS, IRNrOfInitMSs);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  copyLabel(record->module, module);
  copyLabel(record->moduleState, state);
}

// The second and third items are the memory fill and the accumulated data. Either one left out
// counts as 0 Mbytes in both the check and the record.
void initMemory(const Items& items) {
  const char* experiment = items.text(0);
  const double memory = items.megabytes(1);
  const double accumulated = items.megabytes(2);
  if (IRCrossCheckMemory(experiment, memory, accumulated) == 0) return;
  for (int i = 0; i < IRNrOfInitMemories; ++i) {
    // Here a repeat is an error even when it gives the same numbers, unlike a repeated mode or
    // module state.
    if (!same(IRInitMemory[i]->experiment, experiment)) continue;
    redefinedMemory("for mass memory experiment %s", experiment);
    return;
  }
  IRInitMemory_t* record = IRNewRecord(IRInitMemory, IRNrOfInitMemories);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  record->localMemory = memory;
  record->accumulatedData = accumulated;
}

// Accepts a single parameter name, BATTERY_DOD. The line must also have a second item, the value.
void initPowerModel(const Items& items) {
  const char* name = items.text(0);
  const IRSyntaxItem_t* valueItem = items.at(1);
  double value = 0;
  YRKCheckIfReal(valueItem->text, &value);
  if (!same(name, "BATTERY_DOD")) {
    IR_ERROR("Invalid power model initial parameter");
    IR_NOTE("for power model initial param %s", name);
    return;
  }
  // Both ends are allowed: 0 and 100 pass, 100.5 is refused.
  if (value < 0 || value > kMaxDepthOfDischarge) {
    IR_ERROR("Wrong value in power model initial parameter");
    IR_NOTE("for power model initial param %s, value: %s, expected: 0..100", name, valueItem->text);
    return;
  }
  for (int i = 0; i < IRNrOfInitPowerModelParams; ++i) {
    // The list is searched by parameter id, so the run can set this parameter once.
    if (IRInitPowerModelParams[i]->parameterId != IR_POWER_MODEL_BATTERY_DOD) continue;
    IR_ERROR("Redefinition of power model initial parameter");
    IR_NOTE("for power model initial param %s", name);
    return;
  }
  IRInitPowerModelParam_t* record = IRNewRecord(IRInitPowerModelParams, IRNrOfInitPowerModelParams);
  if (record == nullptr) return;
  record->parameterId = IR_POWER_MODEL_BATTERY_DOD;
  record->value = value;
}

// The key is the pair of data store and experiment, so stores with the same name in two mass
// memories are separate entries.
void initDataStore(const Items& items) {
  const char* experiment = items.text(0);
  const char* dataStore = items.text(1);
  const double fill = items.megabytes(2);
  const double accumulated = items.megabytes(3);
  if (IRCrossCheckDataStore(dataStore, experiment, fill, accumulated) == 0) return;
  for (int i = 0; i < IRNrOfInitDataStores; ++i) {
    if (!same(IRInitDataStore[i]->dataStore, dataStore) || !same(IRInitDataStore[i]->experiment, experiment)) continue;
    redefinedStore("Redefinition of initial memory state", dataStore, experiment);
    return;
  }
  IRInitDataStore_t* record = IRNewRecord(IRInitDataStore, IRNrOfInitDataStores);
  if (record == nullptr) return;
  copyLabel(record->dataStore, dataStore);
  copyLabel(record->experiment, experiment);
  record->localMemory = fill;
  record->accumulatedData = accumulated;
}

// Takes experiment, data store and priority, in that order. Priorities have a list of their own,
// so a store can have both a fill state and a priority.
void initStorePriority(const Items& items) {
  const char* experiment = items.text(0);
  const char* dataStore = items.text(1);
  // The priority is what the line sets: a line without one sets nothing.
  if (items.at(2) == nullptr) {
    IR_ERROR("No priority defined for data store %s in mass memory %s", dataStore, experiment);
    return;
  }
  int priority = 0;
  // The integer test must come first: the cross-check would otherwise run on the preset 0 instead
  // of a priority from the line.
  if (!items.integer(2, &priority) || IRCrossCheckDSpriority(dataStore, experiment, priority) == 0) return;
  for (int i = 0; i < IRNrOfInitDSpriorities; ++i) {
    const IRInitDSPriority_t* previous = IRInitDSPriorities[i];
    if (!same(previous->dataStore, dataStore) || !same(previous->experiment, experiment)) continue;
    redefinedStore("Redefinition of initial memory priority", dataStore, experiment);
    return;
  }
  IRInitDSPriority_t* record = IRNewRecord(IRInitDSPriorities, IRNrOfInitDSpriorities);
  if (record == nullptr) return;
  copyLabel(record->dataStore, dataStore);
  copyLabel(record->experiment, experiment);
  record->priority = priority;
}

// An absolute date of a file record, or 0 for "-"; false when the line is refused.
bool fileDate(const Items& items, int n, const char* file, const char* dataStore, double* date) {
  const char* text = items.text(n);
  *date = 0;
  // Only a lone dash means no date. Text that merely begins with a dash goes on to the time
  // parser.
  if (text[0] == '-' && text[1] == '\0') return true;
  YRKTimeType_t type;
  if (!IRParseTime(text, &type, date)) return false;
  // A relative time parses but is refused below, because these dates need to stand on their own.
  if (type == YRK_ABSOLUTE_TIME) return true;
  IR_ERROR("Absolute times expected at 'Init_ds_file:'");
  IR_NOTE("for file %s at data store %s", file, dataStore);
  return false;
}

// The data store comes before the experiment here, the reverse of the other data store lines.
// Items 3 and 4 are sizes, and items 5 to 9 are the five dates.
void initStoreFile(const Items& items) {
  const char* dataStore = items.text(0);
  const char* experiment = items.text(1);
  const char* file = items.text(2);
  double dates[5] = {0, 0, 0, 0, 0};
  // All the dates are read before the record is requested, so one bad date drops the whole line
  // without leaving a partial entry.
  for (int d = 0; d < 5; ++d)
    if (!fileDate(items, 5 + d, file, dataStore, &dates[d])) return;
  IRInitDsFile_t* record = IRNewRecord(IRInitDsFiles, IRNrOfInitDsFiles);
  if (record == nullptr) return;
  copyLabel(record->dataStore, dataStore);
  copyLabel(record->experiment, experiment);
  copyLabel(record->file, file);
  record->size = items.megabytes(3);
  record->secondSize = items.megabytes(4);
  record->creationTime = dates[0];
  record->closingTime = dates[1];
  record->time3 = dates[2];
  record->time4 = dates[3];
  record->time5 = dates[4];
}

// Ties a parameter name and a resource name to a data store, and keeps both unique within that
// store.
void initStoreParameter(const Items& items) {
  const char* experiment = items.text(0);
  const char* dataStore = items.text(1);
  const char* parameter = items.text(2);
  const char* resource = items.text(3);
  if (IRCrossCheckDSparamName(dataStore, experiment, parameter, resource) == 0) return;
  for (int i = 0; i < IRNrOfInitDSparamIds; ++i) {
    const IRInitDSParamId_t* previous = IRInitDSparamIds[i];
    if (!same(previous->dataStore, dataStore) || !same(previous->experiment, experiment)) continue;
    // Either name in use is enough for a conflict. After P1 with R1, both P1 with R2 and P2 with
    // R1 are refused, while P2 with R2 is accepted.
    if (!same(previous->parameter, parameter) && !same(previous->resource, resource)) continue;
    redefinedStore("Redefinition of initial memory state parameter", dataStore, experiment);
    return;
  }
  IRInitDSParamId_t* record = IRNewRecord(IRInitDSparamIds, IRNrOfInitDSparamIds);
  if (record == nullptr) return;
  copyLabel(record->dataStore, dataStore);
  copyLabel(record->experiment, experiment);
  copyLabel(record->parameter, parameter);
  copyLabel(record->resource, resource);
}

// The key is the numeric id alone; no experiment is involved.
void initTransferVolume(const Items& items) {
  int id = 0;
  if (!items.integer(0, &id)) return;
  const double volume = items.megabytes(1);
  if (IRCrossCheckFTSdatavolume(id, volume) == 0) return;
  for (int i = 0; i < IRNrOfInitFTSdatavolumes; ++i) {
    if (IRInitFTSdatavolumes[i]->id != id) continue;
    IR_ERROR("Redefinition of initial FTS data volume");
    IR_NOTE("for data store id %d", id);
    return;
  }
  IRInitFTSDataVolume_t* record = IRNewRecord(IRInitFTSdatavolumes, IRNrOfInitFTSdatavolumes);
  if (record == nullptr) return;
  record->id = id;
  record->dataVolume = volume;
}

// One PID per experiment. The lists for experiments, modules, actions and routings all sit in one
// global structure, each with its own counter.
void initExperimentPID(const Items& items) {
  const char* experiment = items.text(0);
  int pid = 0;
  if (!items.integer(1, &pid) || IRCrossCheckExperimentPID(experiment, pid) == 0) return;
  IRInitPIDDataflows_t& flows = IRinitPIDdataflows;
  for (int i = 0; i < flows.nrOfExpPIDs; ++i) {
    if (!same(flows.expPID[i]->experiment, experiment)) continue;
    redefinedMemory("for experiment PID dataflow %s", experiment);
    return;
  }
  IRInitExpPID_t* record = IRNewRecord(flows.expPID, flows.nrOfExpPIDs);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  record->pid = pid;
}

// The PID of a module or an action of the experiment (`owner` names which
// field of the record holds its label).
template <typename Record>
void initOwnedPID(const Items& items, int (*check)(const char*, const char*, int), Record**& list, int& count,
                  char (Record::*owner)[IR_LABEL_SIZE], const char* redefinition) {
  // Serves both modules and actions: the caller supplies the matching check, list, counter and
  // label field, and these must belong together. List and counter are references, so the new
  // record goes into the caller's global list.
  const char* experiment = items.text(0);
  const char* label = items.text(1);
  int pid = 0;
  if (!items.integer(2, &pid) || check(experiment, label, pid) == 0) return;
  for (int i = 0; i < count; ++i) {
    // The label alone is not enough: the same module label under two experiments gives two valid
    // entries.
    if (!same(list[i]->experiment, experiment) || !same(list[i]->*owner, label)) continue;
    redefinedMemory(redefinition, label);
    return;
  }
  Record* record = IRNewRecord(list, count);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  copyLabel(record->*owner, label);
  record->pid = pid;
}

// The code of a PID state label (DISABLE 0, ENABLE 1); -1 for another label.
int pidStateOf(const char* text) {
  for (int state = 0; state <= 1; ++state) {
    // Cleared on each turn, so the label of the previous state can't carry over into the
    // comparison.
    char label[IR_LABEL_SIZE] = "";
    DRGetPIDStateLabel(state, label);
    if (same(label, text)) return state;
  }
  return -1;
}

// Takes experiment, PID, state label and data store, in that order, and stores the state as its
// numeric code.
void initPIDRouting(const Items& items) {
  const char* experiment = items.text(0);
  int pid = 0;
  int dataStore = 0;
  if (!items.integer(1, &pid)) return;
  const int state = pidStateOf(items.text(2));
  // The lookup gives -1 for an unknown label, so any negative result means the line is refused.
  if (state < 0) {
    IR_ERROR("Invalid pid state in routing");
    IR_NOTE("for PID routing %d", pid);
    return;
  }
  if (!items.integer(3, &dataStore)) return;
  // Zero is a valid store number here; only negative ones are out of range.
  if (dataStore < 0) {
    IR_ERROR("Data store %s out of range", items.text(3));
    return;
  }
  if (IRCrossCheckPIDdataStore(experiment, pid) == 0) return;
  IRInitPIDDataflows_t& flows = IRinitPIDdataflows;
  for (int i = 0; i < flows.nrOfPIDRoutings; ++i) {
    // State and store are not part of the key. Once PID 7 of an experiment is routed to store 1, a
    // second line for PID 7 is refused even if it names store 2 or another state.
    if (!same(flows.pidRouting[i]->experiment, experiment) || flows.pidRouting[i]->pid != pid) continue;
    IR_ERROR("Redefinition of initial pid routing");
    IR_NOTE("for PID routing %d", pid);
    return;
  }
  IRInitPIDRouting_t* record = IRNewRecord(flows.pidRouting, flows.nrOfPIDRoutings);
  if (record == nullptr) return;
  copyLabel(record->experiment, experiment);
  record->pid = pid;
  record->pidState = state;
  record->dataStore = dataStore;
}

}  // namespace

// Nothing is returned: handlers report problems through the error handler, and an id that is not
// an initial-state keyword is ignored.
void IRProcessInitialStateKeyword(IRKeywordID_t id, int nrOfItems, IRSyntaxItem_t** items) {
  const Items line(nrOfItems, items);
  switch (id) {
    case IR_KW_INIT_MODE:
      return initMode(line);
    case IR_KW_INIT_SP:
      return initStateParameter(line);
    case IR_KW_INIT_MS:
      return initModuleState(line);
    case IR_KW_INIT_MEMORY:
      return initMemory(line);
    case IR_KW_INIT_PM:
      return initPowerModel(line);
    case IR_KW_INIT_DATA_STORE:
      return initDataStore(line);
    case IR_KW_INIT_DS_PRIORITY:
      return initStorePriority(line);
    case IR_KW_INIT_DS_FILE:
      return initStoreFile(line);
    case IR_KW_INIT_DS_PARAM_ID:
      return initStoreParameter(line);
    case IR_KW_INIT_FTS_DATAVOLUME:
      return initTransferVolume(line);
    case IR_KW_INIT_EXP_PID:
      return initExperimentPID(line);
    case IR_KW_INIT_MODULE_PID:
      // Modules and actions share one template; the member pointer selects the label field, and
      // the format string supplies the note for a redefinition.
      return initOwnedPID(line, IRCrossCheckModulePID, IRinitPIDdataflows.modulePID, IRinitPIDdataflows.nrOfModulePIDs,
                          &IRInitModulePID_t::module, "for module PID dataflow %s");
    case IR_KW_INIT_ACTION_PID:
      return initOwnedPID(line, IRCrossCheckActionPID, IRinitPIDdataflows.actionPID, IRinitPIDdataflows.nrOfActionPIDs,
                          &IRInitActionPID_t::action, "for action PID dataflow %s");
    case IR_KW_INIT_PID_ROUTING:
      return initPIDRouting(line);
    default:
      return;
  }
}
