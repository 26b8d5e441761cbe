// The walk over the tree of run actions below a call: recursion, depth,
// detail level, and where every parameter of every action gets its value.
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

// Highest level still walked: level 998 is checked, level 999 is refused. This bounds the
// recursion, in which each level holds its own copy of the parent data.
const int kMaxLevel = 998;

// State of one walk, from level 0 of a call to its end.
DRLabelList_t actionLabelList;
// Set by the level that fails and tested in the run action loop of the levels above, so one
// failure ends the whole walk. It is reset only at level 0. As it is shared with the label list by
// all levels, only one walk may be under way at a time.
int errorFound = 0;

// The default value pointer is tested before its fixed flag is read, even if a default is
// announced.
bool hasFixedDefault(const DRParameter_s* parameter) {
  return parameter->hasDefault != 0 && parameter->defaultValue != nullptr && parameter->defaultValue->fixed != 0;
}

// Compares the parameter found, not the label text, so the label is interpreted in the scope of
// the action. The parameter must not be null, or a label that resolves to nothing would count as a
// match.
bool resolvesTo(const char* expLabel, const char* label, const DRAction_s* action, const DRParameter_s* parameter) {
  return DRGetParameterL(expLabel, label, action) == parameter;
}

bool isComputedResult(const char* expLabel, const DRAction_s* action, const DRParameter_s* parameter) {
  for (int c = 0; c < action->nrOfComputedParams; ++c)
    if (resolvesTo(expLabel, action->computedParam[c]->result, action, parameter)) return true;
  return false;
}

// Looks at the parameter names inside the conditions of the updates; updates without a condition
// are skipped.
bool namedInConditions(const char* expLabel, DRAction_s* action, DRUpdateChange_t** list, int count,
                       const DRParameter_s* parameter) {
  for (int u = 0; u < count; ++u) {
    const DRActionCall_t* condition = list[u]->condition;
    if (list[u]->hasCondition == 0 || condition == nullptr) continue;
    for (int t = 0; t < condition->nrOfParameters; ++t)
      if (resolvesTo(expLabel, condition->parameter[t]->label, action, parameter)) return true;
  }
  return false;
}

// One action call in the tree. run() finds the called action, builds an entry for each parameter
// it lists, then creates a child Level for each run action and hands it these entries as parent
// data. An entry does not hold the value itself, only whether there is one, whether it is fixed
// and where it came from. The parent data is copied, so changes made at one level do not reach the
// level above.
class Level {
 public:
  Level(DRActionCall_t* call, const char* topLabel, int kind, int level, int nrOfParentData, DRParamData_t* parentData,
        const char* expLabel, const char* owner, const char* msLabel, DRAction_s* parentAction)
      : call_(call),
        topLabel_(topLabel),
        kind_(kind),
        level_(level),
        parents_(parentData, parentData + nrOfParentData),
        expLabel_(expLabel),
        owner_(owner != nullptr ? owner : ""),
        msLabel_(msLabel != nullptr ? msLabel : ""),
        parentAction_(parentAction) {}

  void run() {
    // Only level 0 clears the shared state, so a walk that starts at another level would inherit
    // the path and error flag of the previous one.
    if (level_ == 0) {
      actionLabelList.clear();
      errorFound = 0;
      if (kind_ == DR_ACTION_RUN) buildCallerData();
    }
    // An action that can't be found ends the walk without a message from here.
    action_ = DRGetActionAC(expLabel_, call_);
    if (action_ == nullptr) return fail();
    setRules();
    if (level_ > kMaxLevel) {
      DR_CHECK_ERROR("Too many action call levels");
      actionInfo();
      return fail();
    }
    if (!onNewPath()) return fail();
    // All entries must be complete before the first run action is visited, because each child
    // copies the whole list.
    for (int p = 0; p < action_->nrOfParameters; ++p)
      if (!checkEntry(p)) return fail();
    for (int r = 0; r < action_->nrOfRunActions && errorFound == 0; ++r) checkRunAction(action_->runAction[r]);
    finish();
  }

 private:
  // Gives level 0 of a RUN call the parameters of the action that contains the call, so that call
  // values can refer to them. If the owner is not a known action, the parent data stays as passed
  // in.
  void buildCallerData() {
    DRAction_s* caller = DRGetActionL(expLabel_, owner_);
    if (caller == nullptr) return;
    parentAction_ = caller;
    for (int p = 0; p < caller->nrOfParameters; ++p) {
      DRParameterCall_t* listed = caller->parameter[p];
      DRParameter_s* parameter = DRGetParameterAC(expLabel_, listed, caller);
      if (parameter == nullptr) continue;
      DRParamData_t data{};
      data.parameter = parameter;
      data.hasValue = listed->hasValue;
      data.isFixed = listed->fixed;
      // The cached flag may not have been filled in yet, so the computed parameters are searched
      // as well.
      data.isComputed = listed->cachedComputed != 0 || isComputedResult(expLabel_, caller, parameter);
      data.valueFromTop = data.hasValue != 0 || data.isFixed != 0 || data.isComputed != 0;
      data.reportMissing = 1;
      // Entries that take their origin from this one may lack a value in valuePresent(), unless
      // they are fixed.
      data.fromCallingAction = 1;
      parents_.push_back(data);
    }
  }

  // needsValue_ is set at every level. The other two rules apply only at level 0, when a SEQUENCE
  // runs a command or OBCP; an early return leaves both off.
  void setRules() {
    const int type = action_->actionType;
    const bool command = type == DR_ACTION_COMMAND || type == DR_ACTION_OBCP;
    needsValue_ = (DRSetting(CMD_LVL_NEEDS_VALUE) && command) ||
                  (DRSetting(SEQ_LVL_NEEDS_VALUE) && type == DR_ACTION_SEQUENCE);
    const bool allowFixed = DRSetting(ALLOW_SEQ_FIXED_CMD);
    const bool editPars = DRSetting(CHECK_CMD_EDIT_PARS);
    // With fixed parameters allowed and the edit check off, neither rule could become active, so
    // the caller need not be looked up.
    if (level_ != 0 || kind_ != DR_ACTION_RUN || (allowFixed && !editPars) || !command) return;
    const DRAction_s* caller = DRGetActionL(expLabel_, owner_);
    if (caller == nullptr || caller->actionType != DR_ACTION_SEQUENCE) return;
    editRule_ = editPars;
    sequenceFixedRule_ = !allowFixed;
  }

  // The action's label on the path; a label met again is a recursion.
  bool onNewPath() {
    // The level is the label's position on the path. A result other than zero ends the walk; the
    // call details are added only when the label is that of the top action.
    if (DRExtendPath(actionLabelList, static_cast<size_t>(level_), action_->label, DR_LIST_CALL_PATH, expLabel_,
                     topLabel_) == 0)
      return true;
    if (YRKCompareLabels(action_->label, topLabel_)) actionInfo();
    return false;
  }

  // Builds the entry in a fixed order: the action's own list, then parent data, then the values of
  // the call. Later steps test the flags set by earlier ones, so the order can't be changed
  // freely. A listed parameter that can't be resolved is skipped and gets no entry.
  bool checkEntry(int position) {
    DRParameterCall_t* listed = action_->parameter[position];
    DRParameter_s* parameter = DRGetParameterAC(expLabel_, listed, action_);
    if (parameter == nullptr) return true;
    // For a parameter run the owner is a parameter label, and an action run by that parameter may
    // not list it again.
    if (kind_ == DR_ACTION_PARAMETER_RUN && YRKCompareLabels(parameter->label, owner_)) {
      DR_CHECK_ERROR("Recursive parameter %s in action %s", owner_, action_->label);
      actionInfo();
      return false;
    }
    DRParamData_t entry{};
    entry.parameter = parameter;
    entry.hasValue = listed->hasValue;
    // Marks a value given at level 0. Conflicts with a FIXED value are mostly reported on the
    // strength of this flag; without it the walk just ends.
    entry.valueFromTop = level_ == 0 && listed->hasValue != 0 ? 1 : 0;
    entry.isFixed = listed->fixed != 0 || (listed->hasValue != 0 && listed->value->fixed != 0) ? 1 : 0;
    entry.reportMissing = level_ == 0 ? 1 : 0;
    // Must come before the cached flags are read below.
    DRCacheParameterUsage(expLabel_, action_, listed, parameter);
    entry.isComputed = listed->cachedComputed;
    if (entry.isComputed != 0 && level_ == 0) entry.valueFromTop = 1;
    entry.isUsed = listed->cachedUsed;
    entry.isOperand = listed->cachedOperand;
    entry.passedDown = listed->cachedPassedDown;
    int occurrence = 0;
    int occurrences = 0;
    for (int p = 0; p < action_->nrOfParameters; ++p) {
      // Finds which listing this is. If the action lists A, B, A, position 2 gives occurrence 2 of
      // 2, so the entry is a multi-parameter and takes the second A of the call.
      if (DRGetParameterAC(expLabel_, action_->parameter[p], action_) != parameter) continue;
      ++occurrences;
      if (p <= position) ++occurrence;
    }
    entry.isMulti = occurrences > 1 ? 1 : 0;
    // Assumes the parameter is missing from the call until takeCallValue() finds it there. Fixed
    // parameters are exempt.
    bool toBeListed = editRule_ && !hasFixedDefault(parameter) && entry.isFixed == 0;
    if (!inheritFromParents(entry) || !takeCallValue(entry, listed, occurrence, toBeListed)) return false;
    if (toBeListed) {
      DR_CHECK_ERROR("Parameter %s of action %s not in list", parameter->label, action_->label);
      DR_NOTE("Non-fixed CMD param shall be defined in SEQ");
      actionInfo();
      return false;
    }
    if (!valuePresent(entry) || !repeatAllowed(entry)) return false;
    entries_.push_back(entry);
    return true;
  }

  // Matches parents by the parameter itself. A parent with a value, given or computed, supplies
  // the entry; one without can still make it fixed.
  bool inheritFromParents(DRParamData_t& entry) {
    for (const DRParamData_t& parent : parents_) {
      if (parent.parameter != entry.parameter) continue;
      // A multi-parameter has several values under one name, so a parent could not be matched to
      // one of them; the link is refused in both directions.
      if (entry.isMulti != 0 || parent.isMulti != 0) {
        if (entry.isMulti != 0) {
          DR_CHECK_ERROR("Multi-param %s of action %s has parent", entry.parameter->label, action_->label);
          DR_NOTE("Parent not allowed to define multi-params");
        } else {
          DR_CHECK_ERROR("Par %s of action %s has multi-par parent", entry.parameter->label, action_->label);
          DR_NOTE("Multi-params can not be passed to children");
        }
        actionInfo();
        return false;
      }
      takeOrigin(entry, parent);
      if (parent.hasValue == 0 && parent.isComputed == 0) {
        if (parent.isFixed != 0) {
          entry.isFixed = 1;
          entry.valueFromTop = parent.valueFromTop;
        }
      } else if (entry.isFixed != 0) {
        if (parent.valueFromTop != 0) {
          DR_CHECK_ERROR("Parameter %s of action %s has FIXED value", entry.parameter->label, action_->label);
          DR_NOTE("Value overwritten by higher level action");
          actionInfo();
          topLevelInfo(entry);
        }
        return false;
      } else {
        entry.hasValue = 1;
        entry.valueFromTop = parent.valueFromTop;
      }
    }
    return true;
  }

  // Copies only where the data comes from. Value and fixed flags are left to the callers, which
  // treat them differently.
  static void takeOrigin(DRParamData_t& entry, const DRParamData_t& parent) {
    entry.fromCallingAction = parent.fromCallingAction;
    entry.reportMissing = parent.reportMissing;
    entry.setByTopLevel = parent.setByTopLevel;
    entry.topLevelParameter = parent.topLevelParameter;
  }

  // The parent entry a value of the call names, cached in the value.
  DRParamData_t* referredParent(DRParamValue_t* value) {
    // A string value is literal text and can't name a parameter.
    if (value->isString != 0) return nullptr;
    if (value->refResolved == 0) {
      // Set before the lookup, so that a name which resolves to nothing is remembered too and not
      // looked up again.
      value->refResolved = 1;
      value->refParameter = DRGetParameterL(expLabel_, value->text, parentAction_);
      value->refIsCallerPar = 0;
      for (const DRParamData_t& parent : parents_)
        if (value->refParameter != nullptr && parent.parameter == value->refParameter) value->refIsCallerPar = 1;
    }
    if (value->refIsCallerPar == 0) return nullptr;
    // The entry is searched anew each time, because parents_ belongs to this Level; a pointer to
    // it cached in the value would outlive it.
    for (DRParamData_t& parent : parents_)
      if (parent.parameter == value->refParameter) return &parent;
    return nullptr;
  }

  // The value the call gives to the entry's parameter (its n-th call for a multi-parameter).
  bool takeCallValue(DRParamData_t& entry, const DRParameterCall_t* listed, int occurrence, bool& toBeListed) {
    int seen = 0;
    for (int c = 0; c < call_->nrOfParameters; ++c) {
      DRParameterCall_t* given = call_->parameter[c];
      if (DRGetParameterAC(expLabel_, given, action_) != entry.parameter) continue;
      // For a multi-parameter, calls are counted until the one with the entry's number is reached;
      // the counter does not move for others.
      if (entry.isMulti != 0 && ++seen != occurrence) continue;
      // Being named in the call is enough for the edit rule, even without a value.
      toBeListed = false;
      if (given->hasValue == 0 || given->value == nullptr) continue;
      DRParamData_t* parent = referredParent(given->value);
      if (parent != nullptr) {
        if (!takeReferredValue(entry, *parent)) return false;
      } else if ((entry.isFixed != 0 && entry.hasValue != 0) || listed->fixed != 0) {
        if (level_ == 0) {
          DR_CHECK_ERROR("Parameter %s of action %s has FIXED value", entry.parameter->label, action_->label);
          DR_NOTE("Value overwritten from call parameter list");
          actionInfo();
          topLevelInfo(entry);
        }
        return false;
      } else if (entry.hasValue == 0) {
        entry.hasValue = 1;
        entry.valueFromTop = level_ == 0 ? 1 : 0;
      }
    }
    return true;
  }

  // Handles a call value that names a parent's parameter. A parent value or default is taken over
  // unless the entry is fixed; with neither, the entry stays without a value and valuePresent()
  // decides.
  bool takeReferredValue(DRParamData_t& entry, DRParamData_t& parent) {
    takeOrigin(entry, parent);
    if (parent.hasValue == 0 && parent.isComputed == 0 && parent.isFixed != 0) {
      entry.isFixed = 1;
      entry.valueFromTop = parent.valueFromTop;
    }
    // Keeps the outermost source. If P sets Q at level 0 and Q sets R at level 1, R has already
    // copied P from Q and is not changed here.
    if (entry.setByTopLevel == 0) {
      entry.setByTopLevel = 1;
      entry.topLevelParameter = parent.parameter;
    }
    // Evaluated after the parent's fixed flag was taken over above, which may have changed the
    // entry.
    const bool fixed = hasFixedDefault(entry.parameter) || entry.isFixed != 0;
    const char* fixedError = hasFixedDefault(entry.parameter) ? "Parameter %s has FIXED default value"
                                                              : "Parameter %s of action %s has FIXED value";
    if (parent.hasValue != 0 || parent.parameter->hasDefault != 0) {
      // Changes this level's copy of the parent data, so that a conflict with a fixed entry is
      // reported below.
      if (level_ == 0) parent.valueFromTop = 1;
      if (!fixed) {
        entry.hasValue = 1;
        entry.valueFromTop = parent.valueFromTop;
        return true;
      }
      if (parent.valueFromTop != 0) {
        DR_CHECK_ERROR(fixedError, entry.parameter->label, action_->label);
        DR_NOTE("Value overwritten from assigned parameter");
        actionInfo();
        topLevelInfo(entry);
      }
      return false;
    }
    if (sequenceFixedRule_ && fixed) {
      DR_CHECK_ERROR(fixedError, entry.parameter->label, action_->label);
      DR_NOTE("Invalid assignment of SEQUENCE parameter %s",
              entry.topLevelParameter != nullptr ? entry.topLevelParameter->label : "");
      actionInfo();
      return false;
    }
    return true;
  }

  bool valuePresent(const DRParamData_t& entry) {
    // Each line removes an excuse. A default always suffices; a computed parameter is excused
    // unless it is also an operand, one from the calling action unless it is fixed, and one passed
    // down unless it is used here or the settings demand a value. A parameter merely passed down
    // is thus left to the level that receives it.
    const bool missing = entry.hasValue == 0 && entry.parameter->hasDefault == 0 &&
                         (entry.isComputed == 0 || entry.isOperand != 0) &&
                         (entry.fromCallingAction == 0 || entry.isFixed != 0) &&
                         (entry.passedDown == 0 || entry.isUsed != 0 || needsValue_);
    if (!missing) return true;
    // The walk ends even when the missing value is not reported.
    if (entry.reportMissing != 0 && (entry.isFixed == 0 || entry.valueFromTop != 0)) {
      DR_CHECK_ERROR("Parameter %s of action %s has no value", entry.parameter->label, action_->label);
      DR_NOTE("No call value or default value available");
      actionInfo();
      topLevelInfo(entry);
    }
    return false;
  }

  // Concerns only the action called directly by a repeat or parameter run; a parameter passed on
  // to a run action is exempt.
  bool repeatAllowed(const DRParamData_t& entry) {
    if (level_ != 0 || entry.passedDown != 0 || entry.parameter->resource != DR_RES_REPEAT) return true;
    if (kind_ != DR_ACTION_REPEAT && kind_ != DR_ACTION_PARAMETER_RUN) return true;
    DR_CHECK_ERROR("Illegal REPEAT resource for param %s", entry.parameter->label);
    DR_NOTE(kind_ == DR_ACTION_REPEAT ? "Module state action %s can not be repeated"
                                      : "Parameter run action %s can not be repeated",
            action_->label);
    actionInfo();
    return false;
  }

  void checkRunAction(DRActionCall_t* run) {
    const DRAction_s* called = DRGetActionAC(expLabel_, run);
    if (called == nullptr) return;
    // Compares the detail levels of the actions, not the depth of the walk, and only for the
    // direct children of the top action. Equal levels are allowed: level 2 may run level 2, but
    // not level 1.
    if (level_ == 0 && called->level < action_->level) {
      DR_CHECK_ERROR("Action %s has less detail than parent %s", called->label, action_->label);
      actionInfo();
      errorFound = 1;
      return;
    }
    // The current action is passed as parent action, because names in the run call are to be
    // looked up in its scope.
    Level(run, topLabel_, kind_, level_ + 1, static_cast<int>(entries_.size()), entries_.data(), expLabel_, owner_,
          msLabel_, action_)
        .run();
  }

  void actionInfo() const { DRReportActionInfo(topLabel_, kind_, expLabel_, owner_, msLabel_); }
  static void topLevelInfo(const DRParamData_t& entry) {
    if (entry.setByTopLevel != 0 && entry.topLevelParameter != nullptr)
      DR_NOTE("Value set by toplevel parameter %s", entry.topLevelParameter->label);
  }

  void fail() {
    errorFound = 1;
    finish();
  }
  void finish() {
    // Deeper levels leave the path alone, since the levels above still need it.
    if (level_ == 0) actionLabelList.clear();
  }

  DRActionCall_t* call_;
  const char* topLabel_;
  int kind_;
  int level_;
  std::vector<DRParamData_t> parents_;
  const char* expLabel_;
  const char* owner_;
  const char* msLabel_;
  DRAction_s* parentAction_;
  DRAction_s* action_ = nullptr;
  // Grows only in checkEntry(), before the first child runs, so the pointer handed to children
  // stays valid.
  std::vector<DRParamData_t> entries_;
  bool needsValue_ = false;
  bool editRule_ = false;
  bool sequenceFixedRule_ = false;
};

}  // namespace

// Entry point of the walk. A null call is ignored, and without parent data the count is taken as
// zero whatever was passed.
void DRCheckActionHierarchy(DRActionCall_t* call, const char* topLabel, int kind, int level, int nrOfParentData,
                            DRParamData_t* parentData, const char* expLabel, const char* owner, const char* msLabel,
                            DRAction_s* parentAction) {
  if (call == nullptr) return;
  Level(call, topLabel, kind, level, parentData != nullptr ? nrOfParentData : 0, parentData, expLabel, owner, msLabel,
        parentAction)
      .run();
}

// Works out once per listed parameter how its action uses it. The parameter must be the one the
// entry resolves to, since later calls return the stored flags without looking at it.
void DRCacheParameterUsage(const char* expLabel, DRAction_s* action, DRParameterCall_t* entry,
                           const DRParameter_s* parameter) {
  if (entry->usageCached != 0) return;
  entry->cachedComputed = isComputedResult(expLabel, action, parameter) ? 1 : 0;
  for (int c = 0; c < action->nrOfComputedParams; ++c) {
    const DRComputedParam_t* computed = action->computedParam[c];
    if (resolvesTo(expLabel, computed->operand1, action, parameter) ||
        resolvesTo(expLabel, computed->operand2, action, parameter))
      entry->cachedOperand = entry->cachedUsed = 1;
  }
  if ((action->hasRunStartTime != 0 && resolvesTo(expLabel, action->runStartTime, action, parameter)) ||
      namedInConditions(expLabel, action, action->updateAtStart, action->nrOfUpdatesAtStart, parameter) ||
      namedInConditions(expLabel, action, action->updateWhenReady, action->nrOfUpdatesWhenReady, parameter))
    entry->cachedUsed = 1;
  entry->cachedPassedDown = DRActionParamHasChildren(expLabel, action, parameter);
  // Set last, once all flags are in place.
  entry->usageCached = 1;
}

// The kind selects the wording, and the module state label is used only for repeat actions.
void DRReportActionInfo(const char* topLabel, int kind, const char* expLabel, const char* owner, const char* msLabel) {
  if (kind == DR_ACTION_PARAMETER_RUN) {
    DR_NOTE("Referenced by run action %s of par value", topLabel);
  } else if (kind == DR_ACTION_REPEAT) {
    DR_NOTE("Referenced by repeat action %s of MS %s", topLabel, msLabel);
  } else {
    DR_NOTE("Referenced by run action %s", topLabel);
  }
  DRReportCallOwner(kind, expLabel, owner);
}
