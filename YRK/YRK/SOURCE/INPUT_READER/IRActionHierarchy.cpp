// The actions below a timeline call: recursion, depth, detail levels and
// where every parameter of every level gets its value; duplicate labels; the
// experiment that owns a sequence or command named in a request.
#include <cstdlib>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCrossCheckCommon.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Levels count from 0, so 0 to 998 are valid and fill the 999 slots of the chain; level 999 is
// refused.
const int kMaxLevel = 998;

// The chain of action labels from the top call down to the level being
// checked (a level past kMaxLevel is refused before it takes a slot), and
// whether any level failed. The chain is a fixed array: every timeline entry's
// call is walked, and a chain allocated and freed per call cost more than the
// walk.
char actionLabelList[kMaxLevel + 1][IR_LABEL_SIZE];
// Shared by all levels because the recursion returns nothing: a level deep down sets it, and the
// loops over run actions above it stop.
int errorFound = 0;

// The labels need no clearing. A level writes its own slot before reading, and reads only the
// slots above it, which its callers have written.
void resetChain() { errorFound = 0; }

// A default that is flagged but has no value record counts as not fixed.
bool hasFixedDefault(const DRParameter_s* parameter) {
  return parameter->hasDefault != 0 && parameter->defaultValue != nullptr && parameter->defaultValue->fixed != 0;
}

// One level of the walk: one call of one action.
class Level {
 public:
  // Copies the parent's entries, so nothing changed at this level flows back up. A null pointer
  // gives an empty list, whatever the count says.
  Level(DRActionCall_t* call, int level, int parentCount, IRParamData_t* parentData, const char* experiment,
        const char* topAction, DRAction_s* parentAction)
      : call_(call),
        level_(level),
        parents_(parentData, parentData + (parentData != nullptr ? parentCount : 0)),
        experiment_(experiment),
        topAction_(topAction),
        parentAction_(parentAction) {}

  // The order matters: the chain slot is taken before any descent, so that recursion is noticed,
  // and all parameters are settled before the run actions, because the lower levels inherit from
  // entries_.
  void run() {
    action_ = DRGetActionAC(experiment_, call_);
    if (action_ == nullptr) return fail();
    const int type = action_->actionType;
    // Commands and OBCPs follow one setting, sequences another; for other action types it stays
    // false. valuePresent() uses it to demand a value even for a parameter that is only passed
    // down.
    needsValue_ = (CRGetYRKBooleanSetting(CMD_LVL_NEEDS_VALUE) != 0 &&
                   (type == DR_ACTION_COMMAND || type == DR_ACTION_OBCP)) ||
                  (CRGetYRKBooleanSetting(SEQ_LVL_NEEDS_VALUE) != 0 && type == DR_ACTION_SEQUENCE);
    if (level_ > kMaxLevel) {
      IR_ERROR("Too many action call levels");
      context();
      return fail();
    }
    if (!onNewChainSlot()) return fail();
    for (int p = 0; p < action_->nrOfParameters; ++p)
      if (!checkEntry(action_->parameter[p])) return fail();
    // errorFound is tested on every round, so a failure anywhere below the first run action keeps
    // the second from being walked.
    for (int r = 0; r < action_->nrOfRunActions && errorFound == 0; ++r) checkRunAction(action_->runAction[r]);
  }

 private:
  void fail() { errorFound = 1; }
  void context() const { IRReportCallContext(experiment_, topAction_); }
  static void topLevelLine(const IRParamData_t& entry) {
    if (entry.setByTopLevel != 0 && entry.topLevelParameter != nullptr)
      IR_NOTE("Value set by toplevel parameter %s", entry.topLevelParameter->label);
  }
  void fixedOverwritten(const IRParamData_t& entry, const char* format, const char* why) const {
    IR_ERROR(format, entry.parameter->label, action_->label);
    IR_NOTE("%s", why);
    context();
    topLevelLine(entry);
  }

  // The action's label at its level of the chain; the labels above are known
  // to differ from each other, so only the new one can repeat one of them.
  bool onNewChainSlot() {
    // Sibling calls reuse the same slot, so an action called twice side by side is not recursion;
    // only a label higher up in the same chain is.
    YRKSafeStrCopy(actionLabelList[level_], IR_LABEL_SIZE, action_->label);
    for (int i = 0; i < level_; ++i) {
      if (!YRKCompareLabels(actionLabelList[i], action_->label)) continue;
      // Only a return to the top action is reported here. With top A, the chain A, B, A gives the
      // error, while A, B, C, B just marks the walk as failed.
      if (YRKCompareLabels(action_->label, topAction_)) {
        IR_ERROR("Recursive action call %s", action_->label);
        context();
      }
      return false;
    }
    return true;
  }

  // Builds the entry for one parameter in layers: what the action's own list says, then what the
  // parent level holds, then what this call gives. Only an entry that passes all of them is kept
  // for the levels below.
  bool checkEntry(DRParameterCall_t* listed) {
    DRParameter_s* parameter = DRGetParameterAC(experiment_, listed, action_);
    if (parameter == nullptr) return true;
    IRParamData_t entry{};
    entry.parameter = parameter;
    entry.hasValue = listed->hasValue;
    // A value listed at level 0 counts as coming from the top. The same holds for reportMissing
    // below: it starts set only at level 0, and deeper levels get it from their parent.
    entry.valueFromTop = level_ == 0 && listed->hasValue != 0 ? 1 : 0;
    entry.isFixed = listed->fixed != 0 || (listed->hasValue != 0 && listed->value != nullptr && listed->value->fixed != 0);
    entry.reportMissing = level_ == 0 ? 1 : 0;
    // Must run before the cached fields of the listed parameter are read in the lines that follow.
    DRCacheParameterUsage(experiment_, action_, listed, parameter);
    entry.isComputed = listed->cachedComputed;
    if (entry.isComputed != 0 && level_ == 0) entry.valueFromTop = 1;
    entry.isUsed = listed->cachedUsed;
    entry.isOperand = listed->cachedOperand;
    entry.passedDown = listed->cachedPassedDown;
    // The presence test has to be last, since either of the first two steps may still supply the
    // value.
    if (!inherit(entry) || !takeCallValues(entry) || !valuePresent(entry)) return false;
    entries_.push_back(entry);
    return true;
  }

  bool inherit(IRParamData_t& entry) {
    for (const IRParamData_t& parent : parents_) {
      if (parent.parameter != entry.parameter) continue;
      // These fields are taken over even when the parent has no value, so that a later error can
      // still be attributed to the right top-level parameter.
      entry.reportMissing = parent.reportMissing;
      entry.setByTopLevel = parent.setByTopLevel;
      entry.topLevelParameter = parent.topLevelParameter;
      // A computed parent counts as having a value, although hasValue is 0.
      if (parent.hasValue == 0 && parent.isComputed == 0) continue;
      if (entry.isFixed != 0) {
        // Overwriting a fixed value always fails the walk, but it is reported only when the value
        // came from the top call.
        if (parent.valueFromTop != 0)
          fixedOverwritten(entry, "Parameter %s of action %s has FIXED value", "Value overwritten by higher level action");
        return false;
      }
      entry.hasValue = 1;
      entry.valueFromTop = parent.valueFromTop;
    }
    return true;
  }

  // The parent entry that an unquoted value of the call names, cached in the value.
  IRParamData_t* namedParent(DRParamValue_t* value) {
    // A quoted value is plain text, and without a parent action there is no caller whose parameter
    // could be meant.
    if (value->isString != 0 || parentAction_ == nullptr) return nullptr;
    if (value->refResolved == 0) {
      // Set before the lookup, so that a name that resolves to nothing is not looked up again. The
      // parent entry is still searched on each call: it belongs to this walk's copy, and a pointer
      // to it could not be kept in the value.
      value->refResolved = 1;
      value->refParameter = DRGetParameterL(experiment_, value->text, parentAction_);
      value->refIsCallerPar = 0;
      for (const IRParamData_t& parent : parents_)
        if (value->refParameter != nullptr && parent.parameter == value->refParameter) value->refIsCallerPar = 1;
    }
    if (value->refIsCallerPar == 0) return nullptr;
    for (IRParamData_t& parent : parents_)
      if (parent.parameter == value->refParameter) return &parent;
    return nullptr;
  }

  bool takeCallValues(IRParamData_t& entry) {
    for (int c = 0; c < call_->nrOfParameters; ++c) {
      DRParameterCall_t* given = call_->parameter[c];
      if (given->hasValue == 0 || given->value == nullptr) continue;
      // The call may list its parameters in any order, so each one is resolved and compared with
      // the parameter of this entry.
      if (DRGetParameterAC(experiment_, given, action_) != entry.parameter) continue;
      IRParamData_t* parent = namedParent(given->value);
      if (parent != nullptr) {
        // Three cases: the value names a parameter of the caller and its state is taken over; it
        // is a constant for a fixed parameter, which fails; or it is a constant that fills an
        // entry still without a value. An entry that inherited a value keeps its origin.
        if (!takeAssignedValue(entry, *parent)) return false;
      } else if (entry.isFixed != 0) {
        if (level_ == 0)
          fixedOverwritten(entry, "Parameter %s of action %s has FIXED value", "Value overwritten from call parameter list");
        return false;
      } else if (entry.hasValue == 0) {
        entry.hasValue = 1;
        entry.valueFromTop = level_ == 0 ? 1 : 0;
      }
    }
    return true;
  }

  bool takeAssignedValue(IRParamData_t& entry, const IRParamData_t& parent) {
    entry.reportMissing = parent.reportMissing;
    entry.setByTopLevel = 1;
    // Keeps the topmost name along a chain of assignments. If P at the top is assigned to Q, and Q
    // one level down to R, the entry of R names P, not Q.
    entry.topLevelParameter = parent.setByTopLevel != 0 ? parent.topLevelParameter : parent.parameter;
    // The caller's parameter has nothing to give, so this is no assignment yet; valuePresent()
    // decides whether that matters.
    if (parent.hasValue == 0 && parent.parameter->hasDefault == 0) return true;
    const bool fixedDefault = hasFixedDefault(entry.parameter);
    if (fixedDefault || entry.isFixed != 0) {
      if (parent.valueFromTop != 0)
        fixedOverwritten(entry,
                         fixedDefault ? "Parameter %s has FIXED default value" : "Parameter %s of action %s has FIXED value",
                         "Value overwritten from assigned parameter");
      return false;
    }
    entry.hasValue = 1;
    // Inherited, not set: a value that comes only from the parent's default does not count as
    // coming from the top.
    entry.valueFromTop = parent.valueFromTop;
    return true;
  }

  bool valuePresent(const IRParamData_t& entry) const {
    // Without value or default, a parameter may still pass in two cases: it is computed and not
    // used as an operand, or it is only passed down, not used here, and the settings demand no
    // value at this level.
    const bool missing = entry.hasValue == 0 && entry.parameter->hasDefault == 0 &&
                         (entry.isComputed == 0 || entry.isOperand != 0) &&
                         (entry.passedDown == 0 || entry.isUsed != 0 || needsValue_);
    if (!missing) return true;
    // The flag governs only the message; the walk fails either way.
    if (entry.reportMissing != 0) {
      IR_ERROR("Parameter %s of action %s has no value", entry.parameter->label, action_->label);
      IR_NOTE("No call value or default value available");
      context();
      topLevelLine(entry);
    }
    return false;
  }

  void checkRunAction(DRActionCall_t* run) {
    const DRAction_s* called = DRGetActionAC(experiment_, run);
    if (called == nullptr) return;
    // Only the direct calls of the top action are compared. A called action of level 2 under a
    // parent of level 3 is refused, one of level 3 passes.
    if (level_ == 0 && called->level < action_->level) {
      IR_ERROR("Action %s has less detail than parent %s", called->label, action_->label);
      context();
      return fail();
    }
    // The pointer refers to this object's vector, which stays alive and unchanged during the
    // recursion; the next level makes its own copy.
    IRCheckActionHierarchy(run, level_ + 1, static_cast<int>(entries_.size()), entries_.data(), experiment_,
                           topAction_, action_);
  }

  DRActionCall_t* call_;
  int level_;
  std::vector<IRParamData_t> parents_;
  const char* experiment_;
  const char* topAction_;
  DRAction_s* parentAction_;
  DRAction_s* action_ = nullptr;
  std::vector<IRParamData_t> entries_;
  bool needsValue_ = false;
};

// True means that this experiment defines the label, not that the action is acceptable. After an
// error owner is left alone, so the caller must pass it in empty and read an empty owner as a
// reported failure.
bool ownsAction(const DRExperiment_t* experiment, const char* actionLabel, int kind, char* owner) {
  const DRAction_s* action = DRGetActionL(experiment->label, actionLabel);
  if (action == nullptr) return false;
  const int type = action->actionType;
  // Modelling actions are accepted both where a command and where a sequence is asked for.
  const bool modelling = type == DR_ACTION_MODELLING || type == DR_ACTION_MODELLING_BLOCKING;
  if (action->globalAction == 0) {
    IR_ERROR("Action %s is not a global action", actionLabel);
  } else if (kind == IR_OWNER_COMMAND && type != DR_ACTION_COMMAND && !modelling) {
    IR_ERROR("Action %s is not defined as COMMAND", actionLabel);
  } else if (kind == IR_OWNER_SEQUENCE && type != DR_ACTION_SEQUENCE && !modelling) {
    IR_ERROR("Action %s is not defined as SEQUENCE", actionLabel);
  } else {
    YRKSafeStrCopy(owner, IR_LABEL_SIZE, experiment->label);
  }
  return true;
}

}  // namespace

// Each sorted element is a whole label array, so the pointers that qsort passes are the starts of
// the texts.
int IRLabelCompareFunction(const void* a, const void* b) {
  return YRKStrCmpLabels(static_cast<const char*>(a), static_cast<const char*>(b));
}

int IRCheckLabelReoccurance(char (*labels)[IR_LABEL_SIZE], int count, IRLabelListType_t kind, const char* experiment,
                            const char* action) {
  // Sorting brings equal names together, so comparing neighbours is enough; it reorders the
  // caller's array. It relies on YRKStrCmpLabels and YRKCompareLabels agreeing on which labels are
  // equal.
  if (kind == IR_LIST_CALL_PARAMETERS && count > 1)
    std::qsort(labels, static_cast<size_t>(count), IR_LABEL_SIZE, IRLabelCompareFunction);
  int found = 0;
  for (int i = 1; i < count; ++i) {
    if (kind == IR_LIST_CALL_PARAMETERS) {
      // One error for each repetition: a name given three times is reported twice.
      if (!YRKCompareLabels(labels[i], labels[i - 1])) continue;
      IR_ERROR("Reoccurrance of parameter %s", labels[i]);
      IRReportCallContext(experiment, action);
      found = 1;
      continue;
    }
    // Other lists keep their order, so every label is compared with all before it. Any repeat
    // counts as found, but only a repeat of the action itself is reported.
    for (int j = 0; j < i; ++j) {
      if (!YRKCompareLabels(labels[i], labels[j])) continue;
      if (YRKCompareLabels(labels[i], action)) {
        IR_ERROR("Recursive action call %s", labels[i]);
        IRReportCallContext(experiment, action);
      }
      found = 1;
      break;
    }
  }
  return found;
}

void IRCheckActionHierarchy(DRActionCall_t* call, int level, int parentCount, IRParamData_t* parentData,
                            const char* experiment, const char* topAction, DRAction_s* parentAction) {
  if (call == nullptr) return;
  if (level == 0) resetChain();
  Level(call, level, parentCount, parentData, experiment, topAction, parentAction).run();
  if (level == 0) {
    const int failed = errorFound;
    resetChain();
    errorFound = failed;
  }
}

int IRBlockCallsMTLCommands(DRAction_s* action, const char* experiment, int depth) {
  return DRBlockCallsMTLCommands(action, experiment, depth);
}

// The configured sequences and commands are asked first and need no descriptions. Then the
// experiments are searched, and the first that defines the label decides the result.
int IRGetActionExperiment(const char* actionLabel, char experiment[IR_LABEL_SIZE], int kind) {
  int found = 0;
  char owner[IR_LABEL_SIZE] = "";
  if ((kind == IR_OWNER_SEQUENCE || kind == IR_OWNER_EITHER) && CRCheckIfSequence(actionLabel, nullptr, &found, owner)) {
    YRKSafeStrCopy(experiment, IR_LABEL_SIZE, owner);
    return 1;
  }
  if ((kind == IR_OWNER_COMMAND || kind == IR_OWNER_EITHER) && CRCheckIfCommand(actionLabel, nullptr, &found, owner)) {
    YRKSafeStrCopy(experiment, IR_LABEL_SIZE, owner);
    return 1;
  }
  experiment[0] = '\0';
  // Without cross-checking the owner cannot be looked up, which is no error: the result is 1 with
  // an empty experiment, and the caller must allow for that.
  if (!IRCrossCheckingOn()) return 1;
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    if (!ownsAction(DRGetExperiment(e), actionLabel, kind, owner)) continue;
    // The action was found but is not usable as asked; ownsAction has already reported why, so the
    // search ends without a second error.
    if (owner[0] == '\0') return 0;
    YRKSafeStrCopy(experiment, IR_LABEL_SIZE, owner);
    return 1;
  }
  IR_ERROR("Undefined action %s", actionLabel);
  return 0;
}
