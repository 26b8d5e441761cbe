// Expansion of block actions into their member actions for the timeline writers.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWBlockExpansion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const int kMaxDurationDepth = 998;
const double kMargin = 0.001;

typedef std::vector<const DRParamValue_t*> Values;

void bindSteps(OWSteps_t& steps) {
  steps.pointers.clear();
  for (DRProfileValue_t& value : steps.values) steps.pointers.push_back(&value);
}

void bindModules(std::vector<OWModuleSteps_t>& modules, std::vector<IRModuleProfile_t*>& pointers) {
  pointers.clear();
  for (OWModuleSteps_t& module : modules) {
    bindSteps(module.steps);
    module.profile.nrOfValues = static_cast<int>(module.steps.values.size());
    module.profile.value = module.steps.pointers.data();
    pointers.push_back(&module.profile);
  }
}

// Points the member's call and profile lists at its own storage.
void bind(OWBlockMember& member) {
  member.parameterPointers.clear();
  for (DRParameterCall_t& parameter : member.parameters) member.parameterPointers.push_back(&parameter);
  YRKSafeStrCopy(member.call.label, sizeof member.call.label, member.label.c_str());
  member.call.hasTime = member.offset != 0 ? 1 : 0;
  member.call.time = member.offset;
  member.call.nrOfParameters = static_cast<int>(member.parameters.size());
  member.call.parameter = member.parameterPointers.data();
  bindSteps(member.power);
  bindSteps(member.dataRate);
  bindModules(member.modulePower, member.modulePowerPointers);
  bindModules(member.moduleDataRate, member.moduleDataRatePointers);
}

// The value a parameter of the action has of its own.
const DRParamValue_t* ownValue(const char* experiment, DRAction_s* action, DRParameterCall_t* listed, int source) {
  if (source == OW_LISTED_VALUES) return listed->hasValue != 0 ? listed->value : nullptr;
  const DRParameter_s* definition = DRGetParameterAC(experiment, listed, action);
  return definition != nullptr && definition->hasDefault != 0 ? definition->defaultValue : nullptr;
}

bool resetsEachMember(int runType) { return runType == DR_RUN_PARALLEL || runType == DR_RUN_ABSOLUTE; }

double offsetOf(const DRActionCall_t* member) { return member->hasTime != 0 ? member->time : 0.0; }

typedef std::vector<DRProfileValue_t> Steps;

Steps stepsOf(int count, DRProfileValue_t* const* values) {
  Steps steps;
  for (int s = 0; s < count; ++s) steps.push_back(*values[s]);
  return steps;
}

// The power or data-rate steps of an entry calling a block: its own, else the
// block's from the description.
Steps profileOf(const IRActionDef_t* entry, const DRAction_s* block, bool power) {
  if (power)
    return entry->nrOfPowerValues > 0 ? stepsOf(entry->nrOfPowerValues, entry->powerProfile)
                                      : stepsOf(block->nrOfPowerProfileValues, block->powerProfile);
  return entry->nrOfDataRateValues > 0 ? stepsOf(entry->nrOfDataRateValues, entry->dataRateProfile)
                                       : stepsOf(block->nrOfDataRateProfileValues, block->dataRateProfile);
}

// The time of an entry relative to the reference date, when it is known (a
// time entry, or an event entry whose event is resolved).
bool knownTime(const IRTimelineEntry_s* entry, double* time) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    if (entry->eventEntry == nullptr || entry->eventEntry->hasExecutionTime == 0) return false;
    *time = entry->eventEntry->executionTime;
    return true;
  }
  if (entry->timeEntry == nullptr) return false;
  *time = entry->timeEntry->time;
  return true;
}

// The steps that the block entries following entry `entryIndex` (at
// `entryTime`) hold before their first leaf member starts: until then the
// profile in force is still the one the last member of this entry carries.
// They are shifted to this entry's start; a step earlier than the last one
// kept, or repeating its value, adds nothing.
Steps carriedSteps(int entryIndex, double entryTime, const Steps& own, bool power) {
  Steps carried;
  bool kept = !own.empty();
  DRProfileValue_t last = kept ? own.back() : DRProfileValue_t{};
  for (int j = entryIndex + 1; j < IRGetNrOfTimelineEntries(); ++j) {
    const IRTimelineEntry_s* next = IRGetTimelineEntry(j);
    const DRAction_s* block = OWExpandableBlock(next);
    double time = 0;
    if (block == nullptr || !knownTime(next, &time)) break;
    int found = 0;
    double earliest = 0;
    OWGetActionStartTime(block, next->actionDef->experiment, &found, &earliest, 0.0);
    for (const DRProfileValue_t& step : profileOf(next->actionDef, block, power)) {
      if (found != 0 && step.timeOffset >= earliest - kMargin) return carried;
      const DRProfileValue_t shifted{step.timeOffset + time - entryTime, step.value};
      if (kept && (shifted.timeOffset < last.timeOffset || shifted.value == last.value)) continue;
      carried.push_back(shifted);
      last = shifted;
      kept = true;
    }
    if (found != 0) break;
  }
  return carried;
}

// The profile steps (times from the entry's start) that fall to a member
// starting at `start` whose window ends `windowEnd` after it.
Steps cut(const Steps& source, double start, double windowEnd, bool last) {
  Steps result;
  bool remembered = false;
  double rememberedValue = 0;
  bool reached = false;
  for (const DRProfileValue_t& step : source) {
    const double l = step.timeOffset - start;
    if (l < -kMargin) {
      remembered = true;
      rememberedValue = step.value;
      continue;
    }
    if (!reached && remembered && l > kMargin) result.push_back({0.0, rememberedValue});
    reached = true;
    if (!last && l > windowEnd - kMargin && !result.empty()) break;
    result.push_back({l, step.value});
  }
  if (!reached && remembered) result.push_back({0.0, rememberedValue});
  return result;
}

class Expansion {
 public:
  Expansion(const char* experiment, const IRActionDef_t* entryAction, DRAction_s* top, int source)
      : exp_(experiment), entry_(entryAction), source_(source), power_(profileOf(entryAction, top, true)),
        dataRate_(profileOf(entryAction, top, false)) {}

  // Extends the profiles that the last member of a block cuts from.
  void carryOn(int entryIndex, double entryTime) {
    lastPower_ = power_;
    lastDataRate_ = dataRate_;
    const Steps power = carriedSteps(entryIndex, entryTime, power_, true);
    const Steps dataRate = carriedSteps(entryIndex, entryTime, dataRate_, false);
    lastPower_.insert(lastPower_.end(), power.begin(), power.end());
    lastDataRate_.insert(lastDataRate_.end(), dataRate.begin(), dataRate.end());
    carried_ = true;
  }

  std::vector<OWBlockMember>& records() { return records_; }

  void process(DRAction_s* block, double offset, const Values& values) {
    // A block met again inside itself closes a loop the description reader
    // reports as an error: it is not followed a second time.
    if (std::find(path_.begin(), path_.end(), block) != path_.end()) return;
    path_.push_back(block);
    double start = offset;
    std::vector<int> known;
    for (int m = 0; m < block->nrOfRunActions; ++m)
      if (DRGetActionAC(exp_, block->runAction[m]) != nullptr) known.push_back(m);
    for (size_t k = 0; k < known.size(); ++k) {
      DRActionCall_t* member = block->runAction[known[k]];
      DRAction_s* action = DRGetActionAC(exp_, member);
      if (resetsEachMember(block->runType)) start = offset;
      start += offsetOf(member);
      const Values memberValues = valuesOf(block, values, member, action);
      const double duration = OWCheckActionDuration(exp_, action->label, 1);
      if (action->actionType == DR_ACTION_BLOCK) {
        process(action, start, memberValues);
      } else {
        const bool last = k + 1 == known.size();
        const double windowEnd = last ? 0.0 : windowEndOf(block, member, duration, known[k + 1]);
        addRecord(action, start, windowEnd, last, memberValues);
      }
      if (block->runType == DR_RUN_SEQUENTIAL) start += duration;
    }
    path_.pop_back();
  }

 private:
  // The next member's start, relative to this member's start.
  double windowEndOf(const DRAction_s* block, const DRActionCall_t* member, double duration, int next) {
    const DRActionCall_t* following = block->runAction[next];
    double end = offsetOf(following);
    if (block->runType == DR_RUN_SEQUENTIAL) end += duration;
    if (resetsEachMember(block->runType)) end -= offsetOf(member);
    const DRAction_s* nested = DRGetActionAC(exp_, const_cast<DRActionCall_t*>(following));
    std::vector<const DRAction_s*> seen;
    while (nested != nullptr && nested->actionType == DR_ACTION_BLOCK && nested->nrOfRunActions > 0 &&
           std::find(seen.begin(), seen.end(), nested) == seen.end()) {
      seen.push_back(nested);
      end += offsetOf(nested->runAction[0]);
      nested = DRGetActionAC(exp_, nested->runAction[0]);
    }
    return end;
  }

  // One value per parameter of the member's definition: its own, replaced by
  // the call's (a reference to a parameter of the enclosing block taking the
  // block's value), the enclosing block's value for the same parameter winning.
  Values valuesOf(DRAction_s* block, const Values& blockValues, DRActionCall_t* member, DRAction_s* action) {
    Values result(static_cast<size_t>(action->nrOfParameters), nullptr);
    for (int j = 0; j < action->nrOfParameters; ++j) {
      DRParameterCall_t* listed = action->parameter[j];
      result[j] = ownValue(exp_, action, listed, source_);
      const DRParameter_s* definition = DRGetParameterAC(exp_, listed, action);
      if (definition == nullptr) continue;
      for (int c = 0; c < member->nrOfParameters; ++c) {
        DRParameterCall_t* given = member->parameter[c];
        if (given->hasValue == 0 || DRGetParameterAC(exp_, given, action) != definition) continue;
        result[j] = given->value;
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

  int positionOf(DRAction_s* action, const DRParameter_s* definition) {
    if (definition == nullptr) return -1;
    for (int p = 0; p < action->nrOfParameters; ++p)
      if (DRGetParameterAC(exp_, action->parameter[p], action) == definition) return p;
    return -1;
  }

  void addRecord(DRAction_s* action, double start, double windowEnd, bool last, const Values& values) {
    OWBlockMember record;
    record.label = action->label;
    record.offset = start;
    for (int j = 0; j < action->nrOfParameters; ++j) {
      DRParameterCall_t parameter{};
      YRKSafeStrCopy(parameter.label, sizeof parameter.label, action->parameter[j]->label);
      parameter.hasValue = values[j] != nullptr ? 1 : 0;
      parameter.value = const_cast<DRParamValue_t*>(values[j]);
      parameter.parameter = DRGetParameterAC(exp_, action->parameter[j], action);
      record.parameters.push_back(parameter);
    }
    const bool extended = last && carried_;
    record.power.values = cut(extended ? lastPower_ : power_, start, windowEnd, last);
    record.dataRate.values = cut(extended ? lastDataRate_ : dataRate_, start, windowEnd, last);
    const bool firstRecord = records_.empty();
    cutModules(record.modulePower, entry_->nrOfModulePowerProfiles, entry_->modulePowerProfile, start, windowEnd,
               last, firstRecord);
    cutModules(record.moduleDataRate, entry_->nrOfModuleDataRateProfiles, entry_->moduleDataRateProfile, start,
               windowEnd, last, firstRecord);
    records_.push_back(std::move(record));
  }

  static void cutModules(std::vector<OWModuleSteps_t>& target, int count, IRModuleProfile_t* const* profiles,
                         double start, double windowEnd, bool last, bool firstRecord) {
    for (int m = 0; m < count; ++m) {
      const IRModuleProfile_t* profile = profiles[m];
      OWModuleSteps_t module;
      module.profile = IRModuleProfile_t{};
      YRKSafeStrCopy(module.profile.label, sizeof module.profile.label, profile->label);
      module.profile.isReset = profile->isReset;
      module.steps.values = cut(stepsOf(profile->nrOfValues, profile->value), start, windowEnd, last);
      // A RESET has no steps: it goes with the first member only.
      if (module.steps.values.empty() && !(firstRecord && profile->isReset != 0)) continue;
      target.push_back(std::move(module));
    }
  }

  const char* exp_;
  const IRActionDef_t* entry_;
  int source_;
  Steps power_;
  Steps dataRate_;
  bool carried_ = false;
  Steps lastPower_;
  Steps lastDataRate_;
  std::vector<OWBlockMember> records_;
  // The blocks being expanded, outermost first.
  std::vector<const DRAction_s*> path_;
};

}  // namespace

DRAction_s* OWExpandableBlock(const IRTimelineEntry_s* entry) {
  if (entry->entryKind != IR_ACTION_ENTRY || entry->actionDef == nullptr) return nullptr;
  const IRActionDef_t* def = entry->actionDef;
  if (def->hasActionCall == 0 || def->actionCall == nullptr || def->experiment[0] == '\0') return nullptr;
  DRAction_s* action = DRGetActionAC(def->experiment, def->actionCall);
  return action != nullptr && action->actionType == DR_ACTION_BLOCK ? action : nullptr;
}

namespace {

// The leaves under a block, a block already on the path (a loop) counting none.
int leafCount(const DRAction_s* block, const char* experiment, std::vector<const DRAction_s*>& path) {
  if (std::find(path.begin(), path.end(), block) != path.end()) return 0;
  path.push_back(block);
  int count = 0;
  for (int m = 0; m < block->nrOfRunActions; ++m) {
    const DRAction_s* member = DRGetActionAC(experiment, block->runAction[m]);
    if (member == nullptr) continue;
    count += member->actionType == DR_ACTION_BLOCK ? leafCount(member, experiment, path) : 1;
  }
  path.pop_back();
  return count;
}

}  // namespace

int OWBlockLeafCount(const DRAction_s* block, const char* experiment) {
  std::vector<const DRAction_s*> path;
  return leafCount(block, experiment, path);
}

namespace {

// The duration of an action; a block already on the path (a loop the
// description reader reports) adds nothing, so a loop with several members
// ends at once instead of doubling its walk at every level.
double actionDuration(const char* experiment, const char* label, int depth, std::vector<const DRAction_s*>& path) {
  if (depth > kMaxDurationDepth) return 0;
  const DRAction_s* action = DRGetActionL(experiment, label);
  if (action == nullptr || (depth > 0 && action->actionType == DR_ACTION_BACKGROUND)) return 0;
  if (action->nrOfRunActions == 0) return action->duration;
  if (std::find(path.begin(), path.end(), action) != path.end()) return 0;
  path.push_back(action);
  double total = 0;
  for (int m = 0; m < action->nrOfRunActions; ++m) {
    const DRActionCall_t* member = action->runAction[m];
    const double a = offsetOf(member);
    const double b = actionDuration(experiment, member->label, depth + 1, path);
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
  path.pop_back();
  return total;
}

}  // namespace

double OWCheckActionDuration(const char* experiment, const char* label, int depth) {
  std::vector<const DRAction_s*> path;
  return actionDuration(experiment, label, depth, path);
}

namespace {

void earliestLeafStart(const DRAction_s* block, const char* experiment, double offset, int* found, double* earliest,
                       std::vector<const DRAction_s*>& path) {
  if (std::find(path.begin(), path.end(), block) != path.end()) return;
  path.push_back(block);
  double start = offset;
  for (int m = 0; m < block->nrOfRunActions; ++m) {
    DRActionCall_t* member = block->runAction[m];
    const DRAction_s* action = DRGetActionAC(experiment, member);
    if (action == nullptr) continue;
    if (resetsEachMember(block->runType)) start = offset;
    start += offsetOf(member);
    if (action->actionType == DR_ACTION_BLOCK) {
      earliestLeafStart(action, experiment, start, found, earliest, path);
    } else if (*found == 0 || start < *earliest) {
      *earliest = start;
      *found = 1;
    }
    if (block->runType == DR_RUN_SEQUENTIAL) start += OWCheckActionDuration(experiment, action->label, 1);
  }
  path.pop_back();
}

}  // namespace

void OWGetActionStartTime(const DRAction_s* block, const char* experiment, int* found, double* earliest,
                          double offset) {
  std::vector<const DRAction_s*> path;
  earliestLeafStart(block, experiment, offset, found, earliest, path);
}

std::vector<OWBlockMember> OWExpandBlock(int entryIndex, DRAction_s* block, int valueSource) {
  const IRTimelineEntry_s* entry = IRGetTimelineEntry(entryIndex);
  const IRActionDef_t* def = entry->actionDef;
  const char* exp = def->experiment;
  DRActionCall_t* call = def->actionCall;
  Values values(static_cast<size_t>(block->nrOfParameters), nullptr);
  for (int j = 0; j < block->nrOfParameters; ++j) {
    DRParameterCall_t* listed = block->parameter[j];
    const DRParameter_s* definition = DRGetParameterAC(exp, listed, block);
    values[j] = ownValue(exp, block, listed, valueSource);
    for (int c = 0; c < call->nrOfParameters; ++c)
      if (definition != nullptr && call->parameter[c]->hasValue != 0 &&
          DRGetParameterAC(exp, call->parameter[c], block) == definition)
        values[j] = call->parameter[c]->value;
  }
  Expansion expansion(exp, def, block, valueSource);
  double entryTime = 0;
  if (knownTime(entry, &entryTime)) expansion.carryOn(entryIndex, entryTime);
  expansion.process(block, 0.0, values);
  std::vector<OWBlockMember> members = std::move(expansion.records());
  std::stable_sort(members.begin(), members.end(),
                   [](const OWBlockMember& a, const OWBlockMember& b) { return a.offset < b.offset; });
  return members;
}

OWExpandedEntry::OWExpandedEntry(IRTimelineEntry_s* entry) : entry_(entry) {
  if (entry->timeEntry != nullptr) time_ = *entry->timeEntry;
  if (entry->eventEntry != nullptr) event_ = *entry->eventEntry;
  action_ = *entry->actionDef;
}

OWExpandedEntry::~OWExpandedEntry() {
  if (entry_->timeEntry != nullptr) *entry_->timeEntry = time_;
  if (entry_->eventEntry != nullptr) *entry_->eventEntry = event_;
  *entry_->actionDef = action_;
}

void OWExpandedEntry::place(OWBlockMember& member) {
  bind(member);
  const double offset = member.offset;
  if (entry_->timeKind == IR_EVENT_ENTRY) {
    IREventEntry_t* event = entry_->eventEntry;
    event->deltaTime = event_.deltaTime + offset;
    event->hasDelta = event->deltaTime != 0 ? 1 : 0;
    if (event->hasExecutionTime != 0) event->executionTime = event_.executionTime + offset;
  } else {
    IRTimeEntry_t* time = entry_->timeEntry;
    time->time = time_.time + offset;
    if (time_.fromEvent != 0 || time_.hasDelta != 0) {
      time->deltaTime = time_.deltaTime + offset;
      time->hasDelta = time->deltaTime != 0 ? 1 : 0;
    }
  }
  IRActionDef_t* def = entry_->actionDef;
  def->nrOfPowerValues = static_cast<int>(member.power.values.size());
  def->powerProfile = member.power.pointers.data();
  def->nrOfDataRateValues = static_cast<int>(member.dataRate.values.size());
  def->dataRateProfile = member.dataRate.pointers.data();
  def->nrOfModulePowerProfiles = static_cast<int>(member.modulePowerPointers.size());
  def->modulePowerProfile = member.modulePowerPointers.data();
  def->nrOfModuleDataRateProfiles = static_cast<int>(member.moduleDataRatePointers.size());
  def->moduleDataRateProfile = member.moduleDataRatePointers.data();
  def->actionCall = &member.call;
}
