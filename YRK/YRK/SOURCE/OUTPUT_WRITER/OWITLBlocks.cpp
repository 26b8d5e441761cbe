// Expansion of block actions into their member actions for the ITL writer.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLBlocks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Bounds the recursion of OWCheckActionDuration: a block that reaches itself through its members
// gets 0 past this depth instead of using up the stack.
const int kMaxDurationDepth = 998;
// Tolerance in seconds for comparing step times with member times in cut(). A step within 1 ms of
// a member's start counts as lying on that start, so rounding in the summed offsets does not push
// it to the neighbouring member.
const double kMargin = 0.001;

typedef std::vector<const DRParamValue_t*> Values;

// Owns profile steps and offers them as the array of pointers that the entry records use. The
// pointers refer into `values`, so bind() has to run again after `values` changes and before the
// pointers are handed out.
struct Steps {
  std::vector<DRProfileValue_t> values;
  std::vector<DRProfileValue_t*> pointers;
  void bind() {
    pointers.clear();
    for (DRProfileValue_t& value : values) pointers.push_back(&value);
  }
  int count() const { return static_cast<int>(values.size()); }
};

// A module's profile record with the storage behind it. `profile` gets its count and value array
// from `steps` in MemberRecord::bind and is incomplete until then.
struct ModuleSteps {
  IRModuleProfile_t profile;
  Steps steps;
};

// One leaf member of the expanded block.
struct MemberRecord {
  std::string label;
  double offset = 0;  // seconds from the entry's time
  int number = 0;
  std::vector<DRParameterCall_t> parameters;
  std::vector<DRParameterCall_t*> parameterPointers;
  DRActionCall_t call{};
  Steps power;
  Steps dataRate;
  std::vector<ModuleSteps> modulePower;
  std::vector<ModuleSteps> moduleDataRate;
  std::vector<IRModuleProfile_t*> modulePowerPointers;
  std::vector<IRModuleProfile_t*> moduleDataRatePointers;

  // Points the call and the profile lists at the record's own storage.
  void bind() {
    // The order matters: `parameterPointers` is filled before its data() goes into the call, and
    // the steps of a module are bound before its profile takes their array. The call has a time of
    // its own only when the offset is not zero.
    parameterPointers.clear();
    for (DRParameterCall_t& parameter : parameters) parameterPointers.push_back(&parameter);
    YRKSafeStrCopy(call.label, sizeof call.label, label.c_str());
    call.hasTime = offset != 0 ? 1 : 0;
    call.time = offset;
    call.nrOfParameters = static_cast<int>(parameters.size());
    call.parameter = parameterPointers.data();
    power.bind();
    dataRate.bind();
    bindModules(modulePower, modulePowerPointers);
    bindModules(moduleDataRate, moduleDataRatePointers);
  }

 private:
  static void bindModules(std::vector<ModuleSteps>& modules, std::vector<IRModuleProfile_t*>& pointers) {
    pointers.clear();
    for (ModuleSteps& module : modules) {
      module.steps.bind();
      module.profile.nrOfValues = module.steps.count();
      module.profile.value = module.steps.pointers.data();
      pointers.push_back(&module.profile);
    }
  }
};

// Tells whether member times count from the block's start or add up. With member offsets 10 and 20
// the starts are 10 and 20 for PARALLEL and ABSOLUTE, 10 and 30 for RELATIVE, and 10 and 35 for
// SEQUENTIAL when the first member lasts 5.
bool resetsEachMember(int runType) { return runType == DR_RUN_PARALLEL || runType == DR_RUN_ABSOLUTE; }

double offsetOf(const DRActionCall_t* member) { return member->hasTime != 0 ? member->time : 0.0; }

// The profile steps (times from the entry's start) that fall to a member
// starting at `start` whose window ends `windowEnd` after it.
std::vector<DRProfileValue_t> cut(int count, DRProfileValue_t* const* source, double start, double windowEnd,
                                  bool last) {
  // Example: steps 0 s = 5, 10 s = 8 and 30 s = 2, with a member starting at 5 whose window ends
  // 15 later. The first step is remembered, the second gives {0, 5} and {5, 8}, and the third lies
  // 25 after the start, so the loop stops there.
  std::vector<DRProfileValue_t> result;
  bool remembered = false;
  double rememberedValue = 0;
  bool reached = false;
  for (int s = 0; s < count; ++s) {
    const double l = source[s]->timeOffset - start;
    if (l < -kMargin) {
      remembered = true;
      rememberedValue = source[s]->value;
      continue;
    }
    // The value in force at the member's start comes from an earlier step, so it is repeated at
    // offset 0. A step lying on the start itself makes this needless.
    if (!reached && remembered && l > kMargin) result.push_back({0.0, rememberedValue});
    reached = true;
    // The test for an empty result lets a first step through whatever the window. Without it, a
    // member whose successor starts at the same moment (window end 0) would lose the step at its
    // own start.
    if (!last && l > windowEnd - kMargin && !result.empty()) break;
    result.push_back({l, source[s]->value});
  }
  // The whole profile lies before the member: its last value still holds and becomes a single step
  // at 0.
  if (!reached && remembered) result.push_back({0.0, rememberedValue});
  return result;
}

// Walks a block depth first and collects a MemberRecord for each leaf. The records hold copies of
// the profile steps but point to parameter values owned by the entry or the description, so both
// must outlive the writing.
class Expansion {
 public:
  Expansion(const char* experiment, IRActionDef_t* entryAction, DRAction_s* top)
      : exp_(experiment), entry_(entryAction), top_(top) {}

  std::vector<MemberRecord>& records() { return records_; }

  // `values` runs parallel to the block's parameters, null where there is no value. `offset` is
  // the block's start in seconds from the entry's time; a nested block is processed with its own
  // start as the new offset.
  void process(DRAction_s* block, double offset, const Values& values) {
    double start = offset;
    // Members the description does not know are dropped first, so that "last" and "next" below
    // refer to members that are really written.
    std::vector<int> known;
    for (int m = 0; m < block->nrOfRunActions; ++m)
      if (DRGetActionAC(exp_, block->runAction[m]) != nullptr) known.push_back(m);
    for (size_t k = 0; k < known.size(); ++k) {
      DRActionCall_t* member = block->runAction[known[k]];
      DRAction_s* action = DRGetActionAC(exp_, member);
      if (resetsEachMember(block->runType)) start = offset;
      start += offsetOf(member);
      const Values memberValues = valuesOf(block, values, member, action);
      // Depth 1 makes the action count as a member, so a BACKGROUND action has duration 0 and does
      // not delay its successor in a sequence.
      const double duration = OWCheckActionDuration(exp_, action->label, 1);
      if (action->actionType == DR_ACTION_BLOCK) {
        process(action, start, memberValues);
      } else {
        const bool last = k + 1 == known.size();
        const double windowEnd = last ? 0.0 : windowEndOf(block, member, duration, known[k + 1]);
        addRecord(action, start, windowEnd, last, memberValues);
      }
      // In a sequence the next member's offset counts from this one's end; in a RELATIVE block it
      // counts from this one's start, so nothing is added there.
      if (block->runType == DR_RUN_SEQUENTIAL) start += duration;
    }
  }

 private:
  // The next member's start, relative to this member's start.
  double windowEndOf(const DRAction_s* block, const DRActionCall_t* member, double duration, int next) {
    // With offsets 10 and 20 and a duration of 5 the result is 25 for SEQUENTIAL, 20 for RELATIVE,
    // and 20 - 10 = 10 for PARALLEL and ABSOLUTE.
    const DRActionCall_t* following = block->runAction[next];
    double end = offsetOf(following);
    if (block->runType == DR_RUN_SEQUENTIAL) end += duration;
    if (resetsEachMember(block->runType)) end -= offsetOf(member);
    // When the next member is itself a block, its first leaf may start later than the block does,
    // so the offsets of the first members are added on the way down.
    const DRAction_s* nested = DRGetActionAC(exp_, const_cast<DRActionCall_t*>(following));
    while (nested != nullptr && nested->actionType == DR_ACTION_BLOCK && nested->nrOfRunActions > 0) {
      end += offsetOf(nested->runAction[0]);
      nested = DRGetActionAC(exp_, nested->runAction[0]);
    }
    return end;
  }

  // One value per parameter of the member's definition: its own, replaced by
  // the call's (a reference to a parameter of the enclosing block taking the
  // block's value), the enclosing block's value for the same parameter winning.
  Values valuesOf(DRAction_s* block, const Values& blockValues, DRActionCall_t* member, DRAction_s* action) {
    // Later assignments win, so the sources are applied in rising priority: the value listed in
    // the definition, then the call's, then the enclosing block's. A parameter with none of them
    // stays null and is written without a value.
    Values result(static_cast<size_t>(action->nrOfParameters), nullptr);
    for (int j = 0; j < action->nrOfParameters; ++j) {
      DRParameterCall_t* listed = action->parameter[j];
      if (listed->hasValue != 0) result[j] = listed->value;
      const DRParameter_s* definition = DRGetParameterAC(exp_, listed, action);
      if (definition == nullptr) continue;
      for (int c = 0; c < member->nrOfParameters; ++c) {
        DRParameterCall_t* given = member->parameter[c];
        if (given->hasValue == 0 || DRGetParameterAC(exp_, given, action) != definition) continue;
        result[j] = given->value;
        // The call passes on a parameter of the enclosing block by name. If the block has no value
        // for it, the reference itself stays as the value.
        if (given->value->valueType == DR_VALUE_PARAMETER) {
          const int k = positionOf(block, DRGetParameterL(exp_, given->value->text, block));
          if (k >= 0 && blockValues[k] != nullptr) result[j] = blockValues[k];
        }
      }
      const int k = positionOf(block, definition);
      if (k >= 0 && blockValues[k] != nullptr) result[j] = blockValues[k];
    }
    return result;
  }

  // Index of a definition in the action's parameter list, which is also its index in the Values of
  // that action. A null definition is refused first, since it would compare equal to a lookup that
  // finds nothing.
  int positionOf(DRAction_s* action, const DRParameter_s* definition) {
    if (definition == nullptr) return -1;
    for (int p = 0; p < action->nrOfParameters; ++p)
      if (DRGetParameterAC(exp_, action->parameter[p], action) == definition) return p;
    return -1;
  }

  void addRecord(DRAction_s* action, double start, double windowEnd, bool last, const Values& values) {
    MemberRecord record;
    record.label = action->label;
    record.offset = start;
    for (int j = 0; j < action->nrOfParameters; ++j) {
      DRParameterCall_t parameter{};
      YRKSafeStrCopy(parameter.label, sizeof parameter.label, action->parameter[j]->label);
      parameter.hasValue = values[j] != nullptr ? 1 : 0;
      // The value is shared, not copied; the cast merely fits the field's type.
      parameter.value = const_cast<DRParamValue_t*>(values[j]);
      parameter.parameter = DRGetParameterAC(exp_, action->parameter[j], action);
      record.parameters.push_back(parameter);
    }
    // Power and data rate are decided separately: an entry with a power profile of its own but no
    // data rates still takes the block's data rates.
    const bool ownPower = entry_->nrOfPowerValues > 0;
    record.power.values = ownPower ? cut(entry_->nrOfPowerValues, entry_->powerProfile, start, windowEnd, last)
                                   : cut(top_->nrOfPowerProfileValues, top_->powerProfile, start, windowEnd, last);
    const bool ownRate = entry_->nrOfDataRateValues > 0;
    record.dataRate.values =
        ownRate ? cut(entry_->nrOfDataRateValues, entry_->dataRateProfile, start, windowEnd, last)
                : cut(top_->nrOfDataRateProfileValues, top_->dataRateProfile, start, windowEnd, last);
    // Taken before this record is added, because a RESET without steps is kept with the first leaf
    // alone.
    const bool firstRecord = records_.empty();
    cutModules(record.modulePower, entry_->nrOfModulePowerProfiles, entry_->modulePowerProfile, start, windowEnd,
               last, firstRecord);
    cutModules(record.moduleDataRate, entry_->nrOfModuleDataRateProfiles, entry_->moduleDataRateProfile, start,
               windowEnd, last, firstRecord);
    records_.push_back(std::move(record));
  }

  static void cutModules(std::vector<ModuleSteps>& target, int count, IRModuleProfile_t* const* profiles,
                         double start, double windowEnd, bool last, bool firstRecord) {
    // Modules without a step for this member are left out of its record.
    for (int m = 0; m < count; ++m) {
      const IRModuleProfile_t* profile = profiles[m];
      ModuleSteps module;
      module.profile = IRModuleProfile_t{};
      YRKSafeStrCopy(module.profile.label, sizeof module.profile.label, profile->label);
      module.profile.isReset = profile->isReset;
      module.steps.values = cut(profile->nrOfValues, profile->value, start, windowEnd, last);
      // A RESET has no steps: it goes with the first member only.
      if (module.steps.values.empty() && !(firstRecord && profile->isReset != 0)) continue;
      target.push_back(std::move(module));
    }
  }

  const char* exp_;
  IRActionDef_t* entry_;
  DRAction_s* top_;
  std::vector<MemberRecord> records_;
};

// What the expansion changes in the entry, to be put back afterwards.
struct SavedEntry {
  // Shallow copies: they keep the counts and the pointers to the original arrays, which is enough
  // because the expansion replaces the pointers and leaves the arrays alone.
  IRTimeEntry_t time{};
  IREventEntry_t event{};
  IRActionDef_t action{};
};

// Works from the saved values, not from those in the entry, so the offsets of successive members
// do not add up. An event at delta -30 with members at 0 and 40 is written at -30 and at 10.
void placeAt(IRTimelineEntry_s* entry, const SavedEntry& saved, double offset) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    IREventEntry_t* event = entry->eventEntry;
    event->deltaTime = saved.event.deltaTime + offset;
    event->hasDelta = saved.event.hasDelta != 0 || event->deltaTime != 0 ? 1 : 0;
    if (event->hasExecutionTime != 0) event->executionTime = saved.event.executionTime + offset;
  } else {
    IRTimeEntry_t* time = entry->timeEntry;
    time->time = saved.time.time + offset;
    if (saved.time.hasDelta != 0) {
      time->deltaTime = saved.time.deltaTime + offset;
      time->hasDelta = time->deltaTime != 0 ? 1 : 0;
    }
  }
}

}  // namespace

DRAction_s* OWITLExpandableBlock(const IRTimelineEntry_s* entry) {
  if (entry->entryKind != IR_ACTION_ENTRY || entry->actionDef == nullptr) return nullptr;
  const IRActionDef_t* def = entry->actionDef;
  if (def->hasActionCall == 0 || def->actionCall == nullptr || OWITLUseEDFData == 0 || OWITLExpandBlocks == 0 ||
      def->experiment[0] == '\0')
    return nullptr;
  DRAction_s* action = DRGetActionAC(def->experiment, def->actionCall);
  return action != nullptr && action->actionType == DR_ACTION_BLOCK ? action : nullptr;
}

// Skips and descends as Expansion::process does, so the count equals the number of records the
// expansion writes.
int OWITLLeafCount(const DRAction_s* block, const char* experiment) {
  int count = 0;
  for (int m = 0; m < block->nrOfRunActions; ++m) {
    const DRAction_s* member = DRGetActionAC(experiment, block->runAction[m]);
    if (member == nullptr) continue;
    count += member->actionType == DR_ACTION_BLOCK ? OWITLLeafCount(member, experiment) : 1;
  }
  return count;
}

// Depth 0 asks for the action itself, so a BACKGROUND action then gives its real duration; from
// depth 1 on it counts as a member and gives 0.
double OWCheckActionDuration(const char* experiment, const char* label, int depth) {
  if (depth > kMaxDurationDepth) return 0;
  const DRAction_s* action = DRGetActionL(experiment, label);
  if (action == nullptr || (depth > 0 && action->actionType == DR_ACTION_BACKGROUND)) return 0;
  if (action->nrOfRunActions == 0) return action->duration;
  double total = 0;
  for (int m = 0; m < action->nrOfRunActions; ++m) {
    const DRActionCall_t* member = action->runAction[m];
    const double a = offsetOf(member);
    const double b = OWCheckActionDuration(experiment, member->label, depth + 1);
    // With offsets 10 and 20 and durations 5 and 7, SEQUENTIAL gives 10 + 5 + 20 + 7 = 42,
    // RELATIVE gives 10 + 20 + 7 = 37, and the other run types give the latest end, max(15, 27) =
    // 27.
    switch (action->runType) {
      case DR_RUN_SEQUENTIAL:
        total += a + b;
        break;
      case DR_RUN_RELATIVE:
        total += a + (m + 1 == action->nrOfRunActions ? b : 0.0);
        break;
      default:
        total = std::max(total, a + b);
    }
  }
  return total;
}

void OWITLWriteExpandedBlock(FILE* stream, IRTimelineEntry_s* entry, DRAction_s* block, bool first) {
  IRActionDef_t* def = entry->actionDef;
  const char* exp = def->experiment;
  DRActionCall_t* call = def->actionCall;
  // Start values for the expansion: the first value the entry's call gives for a parameter, else
  // the one listed in the block.
  Values values(static_cast<size_t>(block->nrOfParameters), nullptr);
  for (int j = 0; j < block->nrOfParameters; ++j) {
    DRParameterCall_t* listed = block->parameter[j];
    const DRParameter_s* definition = DRGetParameterAC(exp, listed, block);
    for (int c = 0; c < call->nrOfParameters && values[j] == nullptr; ++c)
      if (definition != nullptr && call->parameter[c]->hasValue != 0 &&
          DRGetParameterAC(exp, call->parameter[c], block) == definition)
        values[j] = call->parameter[c]->value;
    if (values[j] == nullptr && listed->hasValue != 0) values[j] = listed->value;
  }
  Expansion expansion(exp, def, block);
  expansion.process(block, 0.0, values);
  std::vector<MemberRecord>& records = expansion.records();
  for (size_t n = 0; n < records.size(); ++n) records[n].number = static_cast<int>(n);
  // Nested and parallel members may be collected out of time order. The stable sort keeps members
  // with equal offsets in the order of the description, and it must come before bind(), which
  // stores addresses inside the records.
  std::stable_sort(records.begin(), records.end(),
                   [](const MemberRecord& a, const MemberRecord& b) { return a.offset < b.offset; });
  SavedEntry saved;
  if (entry->timeEntry != nullptr) saved.time = *entry->timeEntry;
  if (entry->eventEntry != nullptr) saved.event = *entry->eventEntry;
  saved.action = *def;
  // The entry is lent to the records in turn: its times, profiles and call are replaced, then the
  // normal entry writer runs on it.
  for (size_t r = 0; r < records.size(); ++r) {
    MemberRecord& record = records[r];
    record.bind();
    placeAt(entry, saved, record.offset);
    def->nrOfPowerValues = record.power.count();
    def->powerProfile = record.power.pointers.data();
    def->nrOfDataRateValues = record.dataRate.count();
    def->dataRateProfile = record.dataRate.pointers.data();
    def->nrOfModulePowerProfiles = static_cast<int>(record.modulePowerPointers.size());
    def->modulePowerProfile = record.modulePowerPointers.data();
    def->nrOfModuleDataRateProfiles = static_cast<int>(record.moduleDataRatePointers.size());
    def->moduleDataRateProfile = record.moduleDataRatePointers.data();
    def->actionCall = &record.call;
    OWWriteITLEntry(stream, entry, first && r == 0 ? 1 : 0);
  }
  // The entry still points into `records`, which is destroyed on return, so the saved fields must
  // go back before the function ends.
  if (entry->timeEntry != nullptr) *entry->timeEntry = saved.time;
  if (entry->eventEntry != nullptr) *entry->eventEntry = saved.event;
  *def = saved.action;
}
