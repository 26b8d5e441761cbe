// The parameter list of an action call in a timeline statement: ordinary
// parameters, the repetition, the power and data-rate profiles of the action,
// of its modules, data flows and PIDs, and the observations it serves.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRProfileItems.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Inclusive limit: a REPEAT of 99999 is accepted, 100000 is refused.
const int kMaxRepeat = 99999;
// Inclusive limit, the largest value of 16 unsigned bits.
const int kMaxPID = 65535;

// The order carries meaning. The values index kReservedName, perOwner() takes everything from
// kModulePower to kPIDDataRate as one range, and kReserved must stay last because it is the count.
enum Reserved {
  kRepeat,
  kSeparation,
  kPowerProfile,
  kDataRateProfile,
  kModulePower,
  kModuleDataRate,
  kFlowDataRate,
  kPIDDataRate,
  kObsId,
  kReserved
};
// Matched to the enumeration by position only: a name inserted here without its enumerator at the
// same place would make apply() run the wrong reader.
const char* const kReservedName[kReserved] = {"REPEAT",           "SEPARATION",       "POWER_PROFILE",
                                              "DATA_RATE_PROFILE", "MODULE_POWER",     "MODULE_DATA_RATE",
                                              "FLOW_DATA_RATE",    "PID_DATA_RATE",    "OBS_ID"};

// The points of one profile, written as items after its parameter.
struct Points {
  // Both members point into the record being filled, so the same reading code can grow the profile
  // of an action, a module, a flow or a PID.
  int* count;
  DRProfileValue_t*** list;
};

// Supplies what is particular to actions: which names are reserved, which may be repeated and what
// each does with its value. Values go straight into the definition, so a failed read can leave it
// partly filled. The profile and observation readers move position_ past each further item they
// take.
class ActionCallReader : public IRCallItemReader {
 public:
  // The definition must already have its actionCall, since the label is copied into it here.
  // readActionCall in the statement code creates it first.
  ActionCallReader(IRSyntaxItem_t** items, int index, IRActionDef_t* definition)
      : IRCallItemReader(items, index, IR_PARAM_OF_ACTION, "action"),
        definition_(definition),
        call_(definition->actionCall) {
    YRKSafeStrCopy(call_->label, sizeof call_->label, label_);
  }

  // The repetition check comes last because it needs to know every parameter that was seen; it is
  // skipped when reading the items failed.
  int run() { return readItems(&call_->nrOfParameters, &call_->parameter) && repetitionComplete() ? 1 : 0; }

 private:
  int reservedOf(const char* name) const override {
    // The position of the name in the table is its enumerator; -1 means the name is not reserved.
    for (int r = 0; r < kReserved; ++r)
      if (YRKCompareLabels(name, kReservedName[r])) return r;
    return -1;
  }
  // Profiles of modules, flows and PIDs may be given once for each of them.
  bool perOwner(int reserved) const override { return reserved >= kModulePower && reserved <= kPIDDataRate; }

  bool apply(int reserved, const IRSyntaxItem_t* parameter) override {
    const char* value = IRGetItemValue(parameter);
    switch (reserved) {
      case kRepeat:
        return readRepeat(value);
      case kSeparation:
        return readSeparation(value);
      case kPowerProfile:
        return readActionProfile(IR_POWER_PROFILE, value, Points{&definition_->nrOfPowerValues, &definition_->powerProfile});
      case kDataRateProfile:
        return readActionProfile(IR_DATA_RATE_PROFILE, value,
                                 Points{&definition_->nrOfDataRateValues, &definition_->dataRateProfile});
      // Both module profiles share a reader; the flag chooses the list, the kind and the wording
      // of the errors.
      case kModulePower:
      case kModuleDataRate:
        return readModuleProfile(reserved == kModulePower, value);
      case kFlowDataRate:
        return readFlowProfile(value);
      case kPIDDataRate:
        return readPIDProfile(value);
      // Serves kObsId. The whole parameter is passed instead of its value because the error for a
      // bad identifier needs the line number.
      default:
        return readObsIds(parameter);
    }
  }

  bool readRepeat(const char* value) {
    int count = 0;
    if (!YRKCheckIfInt(value, &count)) {
      IR_ERROR("Parameter value %s not an integer", value);
      return false;
    }
    // Checked before the definition is touched: 0 and 100000 both end here and leave repeatCount
    // as it was.
    if (count < 1 || count > kMaxRepeat) {
      IR_ERROR("Parameter value %s out of range", value);
      return false;
    }
    definition_->repeatCount = count;
    return true;
  }

  bool readSeparation(const char* value) {
    YRKTimeType_t type;
    double separation = 0;
    if (!IRParseTime(value, &type, &separation)) {
      IR_ERROR("Invalid time value %s", value);
      return false;
    }
    // An absolute time is refused although it parses, because a separation is a distance between
    // repetitions, not a moment. A distance of zero is refused below as well.
    if (type != YRK_RELATIVE_TIME) {
      IR_ERROR("Invalid relative time %s", value);
      return false;
    }
    if (separation <= 0) {
      IR_ERROR("Time value %s not a positive delta time", value);
      return false;
    }
    definition_->separation = separation;
    return true;
  }

  // REPEAT and SEPARATION need each other but may come in either order, so neither can be checked
  // while it is being read. hasRepeat is set only here, once both are known to be present; an
  // action with neither passes and stays without it.
  bool repetitionComplete() {
    if (seen_[kRepeat] != 0 && seen_[kSeparation] == 0) {
      IR_ERROR("No separation defined for action %s", label_);
      IR_NOTE("Separation must be defined if repeat defined");
      return false;
    }
    if (seen_[kSeparation] != 0 && seen_[kRepeat] == 0) {
      IR_ERROR("No repeat defined for action %s", label_);
      IR_NOTE("Repeat must be defined if separation defined");
      return false;
    }
    if (seen_[kRepeat] != 0) definition_->hasRepeat = 1;
    return true;
  }

  // The next item, when it is a plain item of the call's list.
  const IRSyntaxItem_t* plainItem() const {
    return position_ < end_ && IRIsPlainItem(items_[position_]) ? items_[position_] : nullptr;
  }

  // Points after a first delta: a value for each delta, deltas growing by
  // at least 1 ms. False after reporting.
  bool readPoints(const IRProfileKind& kind, double delta, Points points, bool negativeAllowed) {
    // Each round takes a value and then looks for the next delta. Starting with delta 0 and the
    // items 5, 10, 7, it stores the points (0, 5) and (10, 7) and ends after the 7 when no further
    // delta follows.
    while (true) {
      const IRSyntaxItem_t* valueItem = plainItem();
      // A delta has been read at this point, so running out of items means it has no value. A
      // profile can therefore end only after a value.
      if (valueItem == nullptr) return IRReportIncompleteProfile(kind);
      double value = 0;
      // The value is judged before the append, so a refused value adds no point. The unit is
      // passed on only when the item has one.
      if (!IRProfileValue(kind, valueItem->text, valueItem->hasUnit != 0 ? valueItem->unit : nullptr,
                          negativeAllowed, &value) ||
          !IRAppendProfilePoint(points.count, points.list, delta, value))
        return false;
      ++position_;
      const IRSyntaxItem_t* deltaItem = plainItem();
      double next = 0;
      // No item, an item with a unit or one that is not a delta ends the profile without an error.
      // position_ is not moved, which leaves that item to whoever reads next.
      if (deltaItem == nullptr || deltaItem->hasUnit != 0 || !IRProfileDelta(deltaItem->text, &next)) return true;
      // Compared with the previous delta, not the first one, so the stored points are strictly
      // increasing: after 10, another 10 is refused.
      if (next < delta + IR_PROFILE_TOLERANCE)
        return IRRefuseProfileDelta(kind, deltaItem->text, "Delta time values should be increasing");
      delta = next;
      ++position_;
    }
  }

  // The parameter's own value is the first delta here, so no item is consumed for it. In
  // readOwnedProfile that value names the owner and the first delta is the next item.
  bool readActionProfile(const IRProfileKind& kind, const char* value, Points points) {
    double delta = 0;
    if (!IRProfileDelta(value, &delta)) {
      IR_ERROR("Invalid time value %s", value);
      return false;
    }
    // The tolerance lets a value a hair below zero pass as zero. Beyond it, a negative start needs
    // the PROF_ALLOW_NEG_TIME setting, which the profiles of modules, flows and PIDs do not
    // consult.
    if (delta < -IR_PROFILE_TOLERANCE && CRGetYRKBooleanSetting(PROF_ALLOW_NEG_TIME) == 0)
      return IRRefuseProfileDelta(kind, value, "First time value should be non-negative");
    return readPoints(kind, delta, points, false);
  }

  // The profile of a module, flow or PID: RESET, or points starting with a
  // delta that may not lie before the action. False after reporting; `empty`
  // names the profile when it has neither.
  bool readOwnedProfile(const IRProfileKind& kind, Points points, YRKBool_t* isReset, bool negativeAllowed,
                        const std::string& empty) {
    const IRSyntaxItem_t* first = plainItem();
    // RESET stands alone: no points are read after it, and whatever follows is left in place.
    if (first != nullptr && YRKCompareLabels(first->text, "RESET")) {
      *isReset = 1;
      ++position_;
      return true;
    }
    double delta = 0;
    if (first == nullptr || first->hasUnit != 0 || !IRProfileDelta(first->text, &delta)) {
      IR_ERROR("%s", empty.c_str());
      return false;
    }
    if (delta < -IR_PROFILE_TOLERANCE)
      return IRRefuseProfileDelta(kind, first->text, "First time value should be non-negative");
    // The delta is consumed only once it is accepted; readPoints expects position_ to be at the
    // value that belongs to it.
    ++position_;
    return readPoints(kind, delta, points, negativeAllowed);
  }

  bool readModuleProfile(bool power, const char* module) {
    if (IRCrossCheckModule(definition_->experiment, module) == 0) return noContext();
    // References, so that what IRNewRecord does to the count and the list reaches the definition.
    // Power and data rate have separate lists, so a module may have one profile of each.
    int& count = power ? definition_->nrOfModulePowerProfiles : definition_->nrOfModuleDataRateProfiles;
    IRModuleProfile_t**& list = power ? definition_->modulePowerProfile : definition_->moduleDataRateProfile;
    // The base class lets this parameter repeat, so a second profile for the same module has to be
    // caught here. The search runs before the new record is made and a refused repeat adds
    // nothing.
    for (int i = 0; i < count; ++i) {
      if (!YRKCompareLabels(list[i]->label, module)) continue;
      IR_ERROR(power ? "Power profile for module %s already defined" : "DR profile for module %s already defined",
               module);
      return false;
    }
    IRModuleProfile_t* profile = IRNewRecord(list, count);
    if (profile == nullptr) return false;
    YRKSafeStrCopy(profile->label, sizeof profile->label, module);
    // Negative values are possible only for data rates, and only for a module that
    // IRAllowNegativeDR accepts; power values never get this permission.
    const bool negativeAllowed = !power && IRAllowNegativeDR(definition_->experiment, module) != 0;
    return readOwnedProfile(power ? IR_POWER_PROFILE : IR_DATA_RATE_PROFILE,
                            Points{&profile->nrOfValues, &profile->value}, &profile->isReset, negativeAllowed,
                            std::string("No values defined for profile of module ") + module);
  }

  bool readFlowProfile(const char* flow) {
    if (!YRKCheckIfID(flow)) {
      IR_ERROR("Invalid flow name %s in data rate profile", flow);
      return false;
    }
    if (IRCrossCheckFlow(definition_->experiment, flow) == 0) return noContext();
    for (int i = 0; i < definition_->nrOfFlowDataRateProfiles; ++i) {
      if (!YRKCompareLabels(definition_->flowDataRateProfile[i]->label, flow)) continue;
      IR_ERROR("DR profile for flow %s already defined", flow);
      return false;
    }
    IRFlowProfile_t* profile = IRNewRecord(definition_->flowDataRateProfile, definition_->nrOfFlowDataRateProfiles);
    if (profile == nullptr) return false;
    YRKSafeStrCopy(profile->label, sizeof profile->label, flow);
    return readOwnedProfile(IR_DATA_RATE_PROFILE, Points{&profile->nrOfValues, &profile->value}, &profile->isReset,
                            false, std::string("No values defined for profile of flow ") + flow);
  }

  bool readPIDProfile(const char* text) {
    int pid = 0;
    if (!YRKCheckIfInt(text, &pid) || pid < 0 || pid > kMaxPID) {
      IR_ERROR("Invalid PID number %s in data rate profile", text);
      // The text is parsed again to see why it failed. 70000 gets the range note and -1 its own
      // note, while text that is not an integer gets the error alone.
      if (YRKCheckIfInt(text, &pid)) {
        if (pid == -1) {
          IR_NOTE("PID number -1 (no PID) not allowed here");
        } else {
          IR_NOTE("PID number must be from 0 to %d", kMaxPID);
        }
      }
      return false;
    }
    if (IRCrossCheckPID(definition_->experiment, pid) == 0) return noContext();
    for (int i = 0; i < definition_->nrOfPIDDataRateProfiles; ++i) {
      // Compared as numbers, not as text, so two spellings of the same number count as one PID.
      if (definition_->pidDataRateProfile[i]->pid != pid) continue;
      IR_ERROR("DR profile for PID %s already defined", text);
      return false;
    }
    IRPIDProfile_t* profile = IRNewRecord(definition_->pidDataRateProfile, definition_->nrOfPIDDataRateProfiles);
    if (profile == nullptr) return false;
    profile->pid = pid;
    return readOwnedProfile(IR_DATA_RATE_PROFILE, Points{&profile->nrOfValues, &profile->value}, &profile->isReset,
                            false, "No values defined for profile of PID " + std::to_string(pid));
  }

  bool appendObsId(const char* label) {
    char* copy = IR_COPY_LABEL(label);
    if (copy == nullptr) return false;
    // After a successful append the list holds the copy; when the append fails nothing else refers
    // to it, so it is freed here.
    if (IRAppend(definition_->obsId, definition_->nrOfObsIds, copy)) return true;
    IRFreeMemory(copy);
    return false;
  }

  bool readObsIds(const IRSyntaxItem_t* parameter) {
    const char* value = IRGetItemValue(parameter);
    if (!YRKCheckIfID(value)) {
      // Set before the error is raised, so that the report can refer to the line of the parameter.
      IRSetExplicitLineNumber(parameter->lineNumber);
      IR_ERROR("Invalid identifier value %s", value);
      return noContext();
    }
    if (!appendObsId(value)) return false;
    // Further identifiers may follow the first as plain items. Unlike the first, an item that is
    // not an identifier is no error: it ends the list and stays unread.
    for (const IRSyntaxItem_t* more = plainItem(); more != nullptr && more->hasUnit == 0 && YRKCheckIfID(more->text);
         more = plainItem()) {
      if (!appendObsId(more->text)) return false;
      ++position_;
    }
    return true;
  }

  // Filled in place and not owned: nothing in this class frees it, also not after a failure.
  IRActionDef_t* definition_;
  DRActionCall_t* call_;
};

}  // namespace

// Returns 1 when the whole call was read and is consistent, 0 otherwise.
int IRCheckActionCall(IRSyntaxItem_t** items, int index, IRActionDef_t* definition) {
  return ActionCallReader(items, index, definition).run();
}
