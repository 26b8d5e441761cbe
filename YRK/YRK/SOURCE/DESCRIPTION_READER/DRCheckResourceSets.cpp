// The resource roles of an action's parameters in complete groups, and the
// order in which a SEQUENCE hands its parameters to its commands.
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

// Indices into the role array of an FTS set. DRResourceSets::record sets the flags and analyse
// tests them, so the values must stay within the five elements with which a new set is built.
enum { kFTSStore = 0, kFTSIndex = 1, kFTSUpdate = 2, kFTSEnable = 3, kFTSVolume = 4 };
// Flags of a virtual-channel entry.
enum { kVCId = 0, kVCEnable, kVCPriority, kVCStore, kVCEntryUpdate, kVCStorePriority, kVCVolume, kVCFlags };

const char* const kInvalid = "Invalid combination of resource parameters";
const char* const kDuplicated = "Duplication of resource parameters";

// Gives the index of a resource within an FTS set, or -1 for a resource that plays no part in FTS
// configuration.
int ftsRole(int resource) {
  switch (resource) {
    case DR_RES_FTS_DATA_STORE:
      return kFTSStore;
    case DR_RES_FTS_INDEX:
      return kFTSIndex;
    case DR_RES_FTS_UPDATE_FLAG:
      return kFTSUpdate;
    case DR_RES_FTS_ENABLE_FLAG:
      return kFTSEnable;
    case DR_RES_FTS_DATA_VOLUME:
      return kFTSVolume;
    default:
      return -1;
  }
}

// Gives the index of a resource within a virtual-channel entry, or -1. The ID maps to 0, so a
// caller has to tell 0, which opens an entry, from the positive values that add to one.
int vcFlag(int resource) {
  switch (resource) {
    case DR_RES_VIRTUAL_CHANNEL_ID:
      return kVCId;
    case DR_RES_VC_ENABLE_FLAG:
      return kVCEnable;
    case DR_RES_VC_PRIORITY:
      return kVCPriority;
    case DR_RES_VC_STORE_ID:
      return kVCStore;
    case DR_RES_VC_ENTRY_UPDATE_FLAG:
      return kVCEntryUpdate;
    case DR_RES_VC_STORE_PRIORITY:
      return kVCStorePriority;
    case DR_RES_VC_DATA_VOLUME:
      return kVCVolume;
    default:
      return -1;
  }
}

bool inGroup(int resource, std::initializer_list<int> group) {
  for (int member : group)
    if (member == resource) return true;
  return false;
}

void report(const char* error, const char* group, const char* actionLabel, const char* expLabel) {
  DR_CHECK_ERROR("%s", error);
  DR_NOTE("%s", group);
  DR_NOTE("In action %s in exp %s", actionLabel, expLabel);
}

// An entry needs its ID and at least one of enable flag, priority or store. A store in turn needs
// the entry update flag and either a store priority or a volume. So ID with priority passes, ID
// with store and update flag fails, and adding a volume to the latter makes it pass.
bool validVirtualChannel(const std::vector<bool>& entry) {
  if (!entry[kVCId]) return false;
  if (!entry[kVCEnable] && !entry[kVCPriority] && !entry[kVCStore]) return false;
  if (entry[kVCStore] && (!entry[kVCEntryUpdate] || (!entry[kVCStorePriority] && !entry[kVCVolume]))) return false;
  return true;
}

}  // namespace

DRResourceSets::DRResourceSets(int nrOfFTSs) : nrOfFTSs_(nrOfFTSs) {}

// Takes the parameters one at a time, in list order, and gathers the state that analyse judges
// afterwards. The order matters: FTS sets and virtual-channel entries are told apart by where a
// new store, index or ID turns up. False is returned just for a virtual-channel parameter that
// comes before any ID; other problems are stored in flags.
bool DRResourceSets::record(int resource, const char* actionLabel, const char* expLabel) {
  // Values outside the resource range carry no role here. Leaving early also keeps the index into
  // seen_ within bounds.
  if (resource <= 0 || resource >= DR_NR_OF_RESOURCES) return true;
  // Must be read before seen_ is set further down, or a first occurrence would look like a repeat.
  const bool again = seen_[resource];
  if (again) {
    if (inGroup(resource, {DR_RES_PID_NUMBER, DR_RES_PID_MODULE, DR_RES_PID_ACTION})) pidNumberTwice_ = true;
    if (inGroup(resource, {DR_RES_PID_DEF, DR_RES_PID_ENABLE_FLAG, DR_RES_PID_DATA_STORE})) pidDefinitionTwice_ = true;
    if (inGroup(resource, {DR_RES_SOURCE_STORE, DR_RES_TARGET_STORE, DR_RES_START_TIME, DR_RES_END_TIME,
                           DR_RES_DELTA_TIME, DR_RES_TRANSFER_VOLUME, DR_RES_TRANSFER_FILE, DR_RES_DELETE_VOLUME}))
      transferTwice_ = true;
    if (resource == DR_RES_DELETE_DATA_STORE) deleteStoreTwice_ = true;
    // File store and file name serve several file commands, so a repeat of one of them is charged
    // to the command that has already been seen.
    if (resource == DR_RES_OPEN_FILE ||
        (seen_[DR_RES_OPEN_FILE] && inGroup(resource, {DR_RES_FILE_STORE, DR_RES_FILE_NAME,
                                                       DR_RES_OPEN_FILE_ELAPSED_TIME, DR_RES_OPEN_FILE_SIZE})))
      openTwice_ = true;
    if (resource == DR_RES_CLOSE_FILE ||
        (seen_[DR_RES_CLOSE_FILE] && inGroup(resource, {DR_RES_FILE_STORE, DR_RES_FILE_NAME})))
      closeTwice_ = true;
    if (resource == DR_RES_MOVE_FILE || (seen_[DR_RES_MOVE_FILE] && resource == DR_RES_FILE_NAME)) moveTwice_ = true;
    if (resource == DR_RES_DELETE_FILE) deleteFileTwice_ = true;
  }
  // The two transfer volumes are one role.
  if ((resource == DR_RES_TRANSFER_FILE && seen_[DR_RES_TRANSFER_VOLUME]) ||
      (resource == DR_RES_TRANSFER_VOLUME && seen_[DR_RES_TRANSFER_FILE]))
    transferTwice_ = true;
  seen_[resource] = true;
  const int role = ftsRole(resource);
  if (role >= 0 && !ftsError_) {
    // A store or an index starts a new set once the current set has either of them; the other
    // roles join the current set. STORE, ENABLE, INDEX, VOLUME therefore gives two sets, while
    // ENABLE, STORE gives one, because the set opened by ENABLE has neither store nor index yet.
    const bool opensSet = ftsSets_.empty() ||
                          ((role == kFTSStore || role == kFTSIndex) &&
                           (ftsSets_.back().role[kFTSStore] || ftsSets_.back().role[kFTSIndex]));
    // Both failures share one flag, and analyse picks the message from nrOfFTSs_. With nrOfFTSs_
    // at 1, the second store finds one set present and is refused. After that, no further FTS
    // parameter is recorded.
    if (nrOfFTSs_ == 0) {
      ftsError_ = true;
    } else if (opensSet && static_cast<int>(ftsSets_.size()) >= nrOfFTSs_) {
      ftsError_ = true;
    } else {
      if (opensSet) ftsSets_.push_back(FTSSet{{false, false, false, false, false}, false});
      FTSSet& set = ftsSets_.back();
      // A repeated store or index opens a new set instead of arriving here, so this catches a
      // repeated update flag, enable flag or volume.
      if (set.role[role]) set.twice = true;
      set.role[role] = true;
    }
  }
  const int flag = vcFlag(resource);
  // Each ID opens an entry of its own, so several IDs in one action describe several channels and
  // are no duplication.
  if (flag == kVCId) {
    virtualChannelEntries_.push_back(std::vector<bool>(kVCFlags, false));
    virtualChannelEntries_.back()[kVCId] = true;
  } else if (flag > 0) {
    if (virtualChannelEntries_.empty()) {
      DR_CHECK_ERROR("Action %s has no virtual channel ID", actionLabel);
      DR_NOTE("For Virtual Channel resource parameters");
      DR_NOTE("In action %s in exp %s", actionLabel, expLabel);
      return false;
    }
    virtualChannelEntries_.back()[static_cast<size_t>(flag)] = true;
  }
  return true;
}

// Judges the recorded parameters once they have all been passed to record. The groups are tested
// in a fixed order and the first finding ends the analysis, so an action gets at most one. Where a
// group can fail both ways, an invalid combination takes precedence over a duplication.
void DRResourceSets::analyse(const char* actionLabel, const char* expLabel) const {
  const bool* s = seen_;
  auto finding = [&](const char* error, const char* group) { report(error, group, actionLabel, expLabel); };
  // Valid are no PID parameters at all, or a PID number with at most one of module and action. A
  // module without a number fails, and so does a number with both.
  const bool pidNumberValid = (!s[DR_RES_PID_NUMBER] && !s[DR_RES_PID_MODULE] && !s[DR_RES_PID_ACTION]) ||
                              (s[DR_RES_PID_NUMBER] && !(s[DR_RES_PID_MODULE] && s[DR_RES_PID_ACTION]));
  if (!pidNumberValid || pidNumberTwice_)
    return finding(pidNumberValid ? kDuplicated : kInvalid, "For PID number resource parameters");
  // A PID definition has to come with an enable flag, a data store or both, and neither of these
  // may stand without the definition.
  const bool pidDefinitionValid = (!s[DR_RES_PID_DEF] && !s[DR_RES_PID_ENABLE_FLAG] && !s[DR_RES_PID_DATA_STORE]) ||
                                  (s[DR_RES_PID_DEF] && (s[DR_RES_PID_ENABLE_FLAG] || s[DR_RES_PID_DATA_STORE]));
  if (!pidDefinitionValid || pidDefinitionTwice_)
    return finding(pidDefinitionValid ? kDuplicated : kInvalid, "For PID definition resource parameters");
  if (deleteStoreTwice_) return finding(kDuplicated, "For DELETE DATA STORE definition resource parameters");
  // Tested before the sets themselves, because recording stopped at this error and the last set
  // may be incomplete.
  if (ftsError_)
    return finding(nrOfFTSs_ > 0 ? "Too many resource parameter sets found" : "No resource parameter sets allowed",
                   "For FTS configuration resource parameters");
  for (const std::vector<bool>& entry : virtualChannelEntries_)
    if (!validVirtualChannel(entry)) return finding(kInvalid, "For Virtual Channel resource parameters");
  for (const FTSSet& set : ftsSets_) {
    const bool empty = !set.role[kFTSStore] && !set.role[kFTSIndex] && !set.role[kFTSUpdate] && !set.role[kFTSEnable] &&
                       !set.role[kFTSVolume];
    // A set names either a store or an index, not both, and has an enable flag or a volume. Store
    // with volume passes; store with just an update flag fails.
    const bool valid = empty || (set.role[kFTSStore] != set.role[kFTSIndex] &&
                                 (set.role[kFTSEnable] || set.role[kFTSVolume]));
    if (!valid || set.twice) return finding(valid ? kDuplicated : kInvalid, "For FTS configuration resource parameters");
  }
  const bool volume = s[DR_RES_TRANSFER_VOLUME] || s[DR_RES_TRANSFER_FILE];
  const bool transfer = s[DR_RES_SOURCE_STORE] || s[DR_RES_TARGET_STORE] || s[DR_RES_START_TIME] ||
                        s[DR_RES_END_TIME] || s[DR_RES_DELTA_TIME] || volume;
  // MOVE_FILE also uses the source and target stores, so with it present these parameters are left
  // to the MOVE_FILE test below.
  if (transfer && !s[DR_RES_MOVE_FILE]) {
    // The end of a transfer must be given in exactly one way: end time, delta time or volume.
    // Delta time with a volume fails because the two flags are equal, and end time with delta time
    // fails both alternatives. The start time is optional.
    const bool ends = (s[DR_RES_END_TIME] && !s[DR_RES_DELTA_TIME] && !volume) ||
                      (!s[DR_RES_END_TIME] && (s[DR_RES_DELTA_TIME] != volume));
    if (!s[DR_RES_SOURCE_STORE] || !s[DR_RES_TARGET_STORE] || !ends)
      return finding(kInvalid, "For data transfer resource parameters");
  }
  const bool fileStore = s[DR_RES_FILE_STORE];
  const bool fileName = s[DR_RES_FILE_NAME];
  // The file commands share file store and file name, so a command's group is tested when no other
  // file command is present. A file name without any file command is caught here first and is
  // reported under OPEN_FILE.
  if (!s[DR_RES_DELETE_FILE] && !s[DR_RES_MOVE_FILE] && !s[DR_RES_CLOSE_FILE]) {
    const bool any = fileStore || fileName || s[DR_RES_OPEN_FILE_ELAPSED_TIME] || s[DR_RES_OPEN_FILE_SIZE] ||
                     s[DR_RES_OPEN_FILE];
    const bool valid = !any || (fileStore && fileName && s[DR_RES_OPEN_FILE]);
    if (!valid || openTwice_) return finding(valid ? kDuplicated : kInvalid, "For OPEN_FILE definition resource parameters");
  }
  if (!s[DR_RES_DELETE_FILE] && !s[DR_RES_MOVE_FILE] && !s[DR_RES_OPEN_FILE]) {
    const bool any = fileStore || fileName || s[DR_RES_CLOSE_FILE];
    const bool valid = !any || (fileStore && fileName && s[DR_RES_CLOSE_FILE]);
    if (!valid || closeTwice_)
      return finding(valid ? kDuplicated : kInvalid, "For CLOSE_FILE definition resource parameters");
  }
  // Source and target store belong to a data transfer as well, so any time or volume parameter
  // rules this test out. A move needs all four: source, target, file name and MOVE_FILE.
  if (!s[DR_RES_START_TIME] && !s[DR_RES_END_TIME] && !s[DR_RES_DELTA_TIME] && !volume && !s[DR_RES_OPEN_FILE] &&
      !s[DR_RES_CLOSE_FILE] && !s[DR_RES_DELETE_FILE]) {
    const bool any = s[DR_RES_SOURCE_STORE] || s[DR_RES_TARGET_STORE] || fileName || s[DR_RES_MOVE_FILE];
    const bool valid = !any || (s[DR_RES_SOURCE_STORE] && s[DR_RES_TARGET_STORE] && fileName && s[DR_RES_MOVE_FILE]);
    if (!valid || moveTwice_) return finding(valid ? kDuplicated : kInvalid, "For MOVE_FILE definition resource parameters");
  }
  if (!s[DR_RES_MOVE_FILE] && !s[DR_RES_OPEN_FILE] && !s[DR_RES_CLOSE_FILE]) {
    const bool any = fileStore || fileName || s[DR_RES_DELETE_FILE];
    const bool valid = !any || (fileStore && fileName && s[DR_RES_DELETE_FILE]);
    if (!valid || deleteFileTwice_)
      return finding(valid ? kDuplicated : kInvalid, "For DELETE_FILE definition resource parameters");
  }
  if (s[DR_RES_DELETE_DATA_STORE] && !s[DR_RES_DELETE_VOLUME])
    return finding(kInvalid, "For data transfer resource parameters");
  // Comes last, so a repeated transfer parameter is reported when no other group had a finding.
  // The flag also covers a repeated delete volume.
  if (transferTwice_) finding(kDuplicated, "For data transfer resource parameters");
}

namespace {

// The position in `sequence`'s parameter list of the parameter a call value
// names, or -1.
int sequenceParameterUsed(const DRAction_s* sequence, const DRParameterCall_t* given) {
  // A value marked as a string is not compared with the parameter labels, so it does not count as
  // a use even if its text equals one.
  if (given->hasValue == 0 || given->value == nullptr || given->value->isString != 0) return -1;
  for (int k = 0; k < sequence->nrOfParameters; ++k)
    if (YRKCompareLabels(sequence->parameter[k]->label, given->value->text)) return k;
  return -1;
}

// Reports an error with its context and returns false in every case, so that a check can report
// and fail in one return statement.
bool finding(const char* format, const char* first, const char* second, const char* note, const DRAction_s* action,
             const char* expLabel) {
  DR_CHECK_ERROR(format, first, second);
  DR_NOTE("%s", note);
  DR_NOTE("In action %s in exp %s", action->label, expLabel);
  return false;
}

// Lists the sequence parameters in the order in which the run actions use them, then applies the
// two checks that the settings enable. The test for unused parameters comes first, and its finding
// ends the function.
bool sequenceOrder(DRAction_s* sequence, const char* expLabel) {
  const int count = sequence->nrOfParameters;
  std::vector<int> uses;  // parameter positions in run-action and call order
  for (int r = 0; r < sequence->nrOfRunActions; ++r) {
    const DRActionCall_t* call = sequence->runAction[r];
    for (int p = 0; p < call->nrOfParameters; ++p) {
      const int k = sequenceParameterUsed(sequence, call->parameter[p]);
      if (k >= 0) uses.push_back(k);
    }
  }
  // Filled from the whole list before the order is checked, because the order check must pass over
  // parameters that are not used anywhere.
  std::vector<bool> used(static_cast<size_t>(count), false);
  for (int k : uses) used[static_cast<size_t>(k)] = true;
  if (DRSetting(CHECK_SEQ_PARS_USED)) {
    for (int k = 0; k < count; ++k)
      if (!used[static_cast<size_t>(k)])
        return finding("Sequence param %s not passed to commands", sequence->parameter[k]->label, "",
                       "Sequence params must be used at least once", sequence, expLabel);
  }
  if (!DRSetting(CHECK_SEQ_PAR_ORDER)) return true;
  std::vector<bool> visited(static_cast<size_t>(count), false);
  // Just the first use of a parameter matters. With parameters A, B, C, the uses A, C, B fail at
  // C, since B is used but not yet visited. The uses A, B, A pass, and so do A, C when B is not
  // used at all.
  for (int k : uses) {
    for (int j = k - 1; j >= 0; --j) {
      if (used[static_cast<size_t>(j)] && !visited[static_cast<size_t>(j)])
        return finding("Sequence param %s used before param %s", sequence->parameter[k]->label,
                       sequence->parameter[j]->label, "Sequence params must be used in list order", sequence, expLabel);
    }
    visited[static_cast<size_t>(k)] = true;
  }
  return true;
}

// Compares the parameter order of each call with the list of the command or OBCP it runs. Calls
// that resolve to nothing or to another type of action are skipped. The first finding ends the
// check for the whole sequence.
bool commandOrder(DRAction_s* sequence, const char* expLabel) {
  for (int r = 0; r < sequence->nrOfRunActions; ++r) {
    DRActionCall_t* call = sequence->runAction[r];
    DRAction_s* command = DRGetActionAC(expLabel, call);
    if (command == nullptr || (command->actionType != DR_ACTION_COMMAND && command->actionType != DR_ACTION_OBCP))
      continue;
    std::vector<bool> matched(static_cast<size_t>(command->nrOfParameters), false);
    for (int p = 0; p < call->nrOfParameters; ++p) {
      const DRParameter_s* parameter = DRGetParameterAC(expLabel, call->parameter[p], command);
      int index = -1;
      // Takes the first position not yet matched, so a parameter that the command lists twice
      // fills its positions one after the other.
      for (int c = 0; c < command->nrOfParameters && index < 0; ++c)
        if (!matched[static_cast<size_t>(c)] && DRGetParameterAC(expLabel, command->parameter[c], command) == parameter)
          index = c;
      // Tested after the search because an unresolved call parameter, being null, could have
      // matched a command position that does not resolve either.
      if (parameter == nullptr || index < 0) continue;
      // A filled position behind this one means the call departs from list order. For a command
      // list A, B, C and a call giving C then A, position 2 is already matched when A takes
      // position 0.
      for (int later = index + 1; later < command->nrOfParameters; ++later) {
        if (!matched[static_cast<size_t>(later)]) continue;
        const DRParameter_s* laterParameter = DRGetParameterAC(expLabel, command->parameter[later], command);
        return finding("Command param %s used before param %s", parameter->label,
                       laterParameter != nullptr ? laterParameter->label : command->parameter[later]->label,
                       "Command params must be used in list order", sequence, expLabel);
      }
      matched[static_cast<size_t>(index)] = true;
    }
  }
  return true;
}

}  // namespace

// Applies to sequences alone. The order within commands is checked when the sequence's own
// parameters gave no finding, so a sequence gets at most one finding from here. The result of
// commandOrder can be dropped because it has already reported.
void DRCheckParameterOrder(DRAction_s* action, const char* expLabel) {
  if (action->actionType != DR_ACTION_SEQUENCE) return;
  if ((DRSetting(CHECK_SEQ_PAR_ORDER) || DRSetting(CHECK_SEQ_PARS_USED)) && !sequenceOrder(action, expLabel)) return;
  if (DRSetting(CHECK_CMD_PAR_ORDER)) commandOrder(action, expLabel);
}
