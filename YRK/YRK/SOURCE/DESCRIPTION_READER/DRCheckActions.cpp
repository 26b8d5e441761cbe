// Checks of actions referenced by label and of calls of actions, and the
// questions the other checks ask about actions.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const int kMaxDepth = 998;

std::string referenceText(int kind, const char* expLabel, const char* owner, const char* msLabel) {
  char text[256];
  switch (kind) {
    case DR_ACTION_GLOBAL:
      std::snprintf(text, sizeof text, "exp %s global action", expLabel);
      break;
    case DR_ACTION_REPEAT:
      std::snprintf(text, sizeof text, "exp %s module %s MS %s", expLabel, owner, msLabel);
      break;
    case DR_ACTION_MODE:
      std::snprintf(text, sizeof text, "exp %s mode %s", expLabel, owner);
      break;
    case DR_ACTION_PARAMETER_RUN:
      std::snprintf(text, sizeof text, "exp %s parameter %s", expLabel, owner);
      break;
    default:
      std::snprintf(text, sizeof text, "exp %s action %s", expLabel, owner);
      break;
  }
  return text;
}

using dr_check::isCommand;

// The actions on the current path of a walk over run actions: an action met
// again closes a cycle, which the hierarchy check reports; the walks stop
// there instead of following it to the depth limit.
class Path {
 public:
  bool enter(const DRAction_s* action) {
    if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) return false;
    actions_.push_back(action);
    return true;
  }
  void leave() { actions_.pop_back(); }

 private:
  std::vector<const DRAction_s*> actions_;
};

bool blockCallsCommands(const DRAction_s* action, const char* expLabel, int depth, Path& path) {
  if (depth > kMaxDepth || !path.enter(action)) return false;
  bool found = false;
  for (int i = 0; i < action->nrOfRunActions && !found; ++i) {
    const DRAction_s* called = DRGetActionAC(expLabel, action->runAction[i]);
    if (called == nullptr) break;
    if (isCommand(called->actionType)) {
      found = true;
    } else if (called->actionType == DR_ACTION_BLOCK) {
      found = blockCallsCommands(called, expLabel, depth + 1, path);
    }
  }
  path.leave();
  return found;
}

bool zeroDuration(const char* expLabel, DRAction_s* action, int depth, Path& path);

bool callsTakeNoTime(const char* expLabel, DRActionCall_t** calls, int count, bool timedCounts, int depth, Path& path) {
  for (int i = 0; i < count; ++i) {
    if (timedCounts && calls[i]->hasTime != 0) return false;
    DRAction_s* called = DRGetActionAC(expLabel, calls[i]);
    if (called == nullptr || !zeroDuration(expLabel, called, depth + 1, path)) return false;
  }
  return true;
}

bool zeroDuration(const char* expLabel, DRAction_s* action, int depth, Path& path) {
  // An action already on the path would be followed round its cycle to the
  // depth limit, where the answer is no: the answer is no at once.
  if (depth > kMaxDepth || !path.enter(action)) return false;
  bool zero = (depth > 0 && action->actionType == DR_ACTION_BACKGROUND) ||
              (action->duration == 0.0 && action->minimumDuration == 0.0);
  if (zero && !(depth > 0 && action->actionType == DR_ACTION_BACKGROUND)) {
    for (int p = 0; p < action->nrOfParameters && zero; ++p) {
      const DRParameter_s* parameter = DRGetParameterAC(expLabel, action->parameter[p], action);
      zero = parameter != nullptr && parameter->resource != DR_RES_DURATION;
      for (int v = 0; zero && v < parameter->nrOfParamValues; ++v) {
        DRParVal_t* value = parameter->paramValue[v];
        if (value->hasRunAction != 0) zero = callsTakeNoTime(expLabel, &value->runAction, 1, false, depth, path);
      }
    }
    if (zero) zero = callsTakeNoTime(expLabel, action->runAction, action->nrOfRunActions, true, depth, path);
  }
  path.leave();
  return zero;
}

bool recursiveConstraint(const char* expLabel, const char* target, const char* label, std::set<std::string>& seen) {
  if (YRKCompareLabels(label, target)) return true;
  std::string key = label;
  YRKChangeCharacterCase(&key[0], 1);
  if (!seen.insert(key).second) return false;
  const DRConstraint_t* constraint = DRGetConstraintL(expLabel, label);
  if (constraint == nullptr || constraint->hasExpression == 0 || constraint->expression == nullptr) return false;
  return recursiveConstraint(expLabel, target, constraint->expression->left, seen) ||
         recursiveConstraint(expLabel, target, constraint->expression->right, seen);
}

// The resolved labels of a list of parameter calls.
DRLabelList_t resolvedLabels(const char* expLabel, DRParameterCall_t** calls, int count, const DRAction_s* context) {
  DRLabelList_t labels;
  for (int i = 0; i < count; ++i) {
    const DRParameter_s* parameter = DRGetParameterAC(expLabel, calls[i], context);
    DRAddToLabelList(labels, parameter != nullptr ? parameter->label : calls[i]->label);
  }
  return labels;
}

int countLabel(const DRLabelList_t& labels, const char* label) {
  return static_cast<int>(std::count_if(labels.begin(), labels.end(), [label](const DRLabelEntry_t& entry) {
    return YRKCompareLabels(entry.label, label) != 0;
  }));
}

bool hasRepeatedLabel(DRLabelList_t labels) {
  std::sort(labels.begin(), labels.end(), [](const DRLabelEntry_t& a, const DRLabelEntry_t& b) {
    return DRLabelCompareFunction(&a, &b) < 0;
  });
  for (size_t i = 1; i < labels.size(); ++i)
    if (YRKCompareLabels(labels[i - 1].label, labels[i].label)) return true;
  return false;
}

// The call passes a listed multi-parameter as often as the action lists it.
bool multiParametersCalled(const char* expLabel, DRActionCall_t* call, DRAction_s* called) {
  const DRLabelList_t listed = resolvedLabels(expLabel, called->parameter, called->nrOfParameters, called);
  DRLabelList_t given = resolvedLabels(expLabel, call->parameter, call->nrOfParameters, called);
  if (!hasRepeatedLabel(listed)) return DRCheckLabelReoccurance(given, DR_LIST_CALL_PARAMETER, "", "") == 0;
  for (size_t i = 0; i < given.size(); ++i) {
    const char* label = given[i].label;
    if (countLabel(DRLabelList_t(given.begin(), given.begin() + static_cast<long>(i)), label) > 0) continue;
    const int k = countLabel(given, label);
    const int m = countLabel(listed, label);
    if (k != m && k > 0 && m > 1) {
      DR_CHECK_ERROR("Invalid calling of multi-parameter %s", label);
      DR_NOTE("Expected %d parameter calls but found %d", m, k);
      return false;
    }
    if (k > 1 && m == 1) {
      DR_CHECK_ERROR("Reoccurrance of parameter %s", label);
      DR_NOTE("In parameter list of action call");
      return false;
    }
  }
  return true;
}

void reportCallContext(int kind, const char* callLabel, const char* expLabel, const char* owner, const char* msLabel) {
  if (kind == DR_ACTION_PARAMETER_RUN) {
    DR_NOTE("In run action %s of parameter value", callLabel);
  } else if (kind == DR_ACTION_REPEAT) {
    DR_NOTE("In repeat action %s of MS %s", callLabel, msLabel);
  } else {
    DR_NOTE("In run action %s", callLabel);
  }
  DRReportCallOwner(kind, expLabel, owner);
}

}  // namespace

bool DRIsActionParameter(const char* expLabel, DRAction_s* action, const DRParameter_s* parameter) {
  if (action == nullptr || parameter == nullptr) return false;
  for (int i = 0; i < action->nrOfParameters; ++i) {
    const DRParameter_s* listed = DRGetParameterAC(expLabel, action->parameter[i], action);
    const char* label = listed != nullptr ? listed->label : action->parameter[i]->label;
    if (YRKCompareLabels(label, parameter->label)) return true;
  }
  return false;
}

bool DRIsActionVariable(const DRAction_s* action, const char* label) {
  if (action == nullptr) return false;
  for (int i = 0; i < action->nrOfVariables; ++i)
    if (YRKCompareLabels(action->variable[i]->label, label)) return true;
  return false;
}

int DRIsModeTransition(const char* expLabel, const DRAction_s* action) {
  for (int i = 0; i < action->nrOfUpdatesWhenReady; ++i)
    if (action->updateWhenReady[i]->updateType == DR_UPDATE_MODE) return 1;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    const DRParameter_s* parameter = DRGetParameterAC(expLabel, action->parameter[p], action);
    if (parameter == nullptr) continue;
    for (int v = 0; v < parameter->nrOfParamValues; ++v) {
      const DRParVal_t* value = parameter->paramValue[v];
      if (value->hasUpdateWhenReady != 0 && value->updateWhenReady != nullptr &&
          value->updateWhenReady->updateType == DR_UPDATE_MODE)
        return 1;
    }
  }
  return 0;
}

void DRMarkGlobal(const char* expLabel, DRAction_s* action) {
  action->globalAction = 1;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    DRParameter_s* parameter = DRGetParameterAC(expLabel, action->parameter[p], action);
    if (parameter != nullptr) parameter->globalParam = 1;
  }
}

void DRCheckAction(const char* label, int kind, int mode, const char* expLabel, const char* owner,
                   const char* msLabel) {
  DRAction_s* action = DRGetActionL(expLabel, label);
  bool error = false;
  if (action == nullptr) {
    DR_CHECK_ERROR(mode == DR_MODE_TRANSITION ? "Unknown mode transition %s" : "Unknown action %s", label);
    error = true;
  } else {
    if (kind == DR_ACTION_GLOBAL || kind == DR_ACTION_MODE) {
      const int type = action->actionType;
      if (isCommand(type) || type == DR_ACTION_INTERNAL || type == DR_ACTION_BACKGROUND ||
          type == DR_ACTION_MODELLING || type == DR_ACTION_MODELLING_BLOCKING) {
        DR_CHECK_ERROR("Action %s type %s can not be used global", label,
                       DRGetEnumerationLabel(DR_ENUM_ACTION_TYPE, type));
        error = true;
      } else if (type == DR_ACTION_BLOCK && DRBlockCallsMTLCommands(action, expLabel, 0)) {
        DR_CHECK_ERROR("BLOCK action %s can not be used global", label);
        DR_NOTE("Action invokes commands or OBCPs directly");
        error = true;
      } else {
        DRMarkGlobal(expLabel, action);
      }
    }
    if (!error && mode != DR_MODE_ANY) {
      const bool transition = DRIsModeTransition(expLabel, action) != 0;
      if (mode == DR_MODE_TRANSITION && !transition) {
        DR_CHECK_ERROR("Action %s should be a mode transition", label);
        error = true;
      } else if (mode == DR_MODE_NOT_TRANSITION && transition) {
        DR_CHECK_ERROR("Action %s is an illegal mode transition", label);
        error = true;
      }
    }
  }
  if (error) DR_NOTE("Referenced by %s", referenceText(kind, expLabel, owner, msLabel).c_str());
}

void DRCheckActionCall(DRActionCall_t* call, int kind, const char* expLabel, const char* owner, const char* msLabel) {
  double number = 0.0;
  if (kind == DR_ACTION_RUN && DRGetActionL(expLabel, call->label) == nullptr &&
      YRKCheckIfReal(call->label, &number) != 0) {
    // A number in a run list is a time in the wrong form or at the wrong
    // place (seconds, or after its action): "Unknown action 120" would name
    // the wrong cause.
    // The line that holds it, not the action's: a list may run over several.
    if (call->position != nullptr) {
      DR_CHECK_ERROR(DR_RUN_LIST_TIME_ERROR " (%s)", call->label, call->position);
    } else {
      DR_CHECK_ERROR(DR_RUN_LIST_TIME_ERROR, call->label);
    }
    DR_NOTE("Referenced by %s", referenceText(kind, expLabel, owner, msLabel).c_str());
    return;
  }
  DRCheckAction(call->label, kind, DR_MODE_ANY, expLabel, owner, msLabel);
  DRAction_s* called = DRGetActionAC(expLabel, call);
  if (called == nullptr) return;
  int valueKind = DR_CHECK_RUN_ACTION_VALUE;
  const char* context2 = nullptr;
  if (kind == DR_ACTION_REPEAT) {
    valueKind = DR_CHECK_REPEAT_ACTION_VALUE;
    context2 = msLabel;
  } else if (kind == DR_ACTION_PARAMETER_RUN) {
    valueKind = DR_CHECK_PARAMETER_RUN_VALUE;
  }
  for (int i = 0; i < call->nrOfParameters; ++i) {
    DRParameterCall_t* given = call->parameter[i];
    DRParameter_s* parameter = DRGetParameterAC(expLabel, given, called);
    if (parameter == nullptr || !DRIsActionParameter(expLabel, called, parameter)) {
      DR_CHECK_ERROR(parameter == nullptr ? "Invalid action call parameter %s" : "Action call parameter %s not defined",
                     given->label);
      reportCallContext(kind, call->label, expLabel, owner, msLabel);
      return;
    }
    if (given->hasValue != 0 && !DRCheckParamValue(given->value, parameter, valueKind, 1, given->label, expLabel,
                                                   owner, call->label, context2))
      return;
  }
  if (!multiParametersCalled(expLabel, call, called)) {
    reportCallContext(kind, call->label, expLabel, owner, msLabel);
    return;
  }
  if (kind == DR_ACTION_REPEAT && DRCheckIfZeroDuration(expLabel, call->label, 0)) {
    DR_CHECK_ERROR("Repeat action has zero duration");
    reportCallContext(kind, call->label, expLabel, owner, msLabel);
    return;
  }
  DRCheckActionHierarchy(call, call->label, kind, 0, 0, nullptr, expLabel, owner, msLabel, nullptr);
}

void DRReportCallOwner(int kind, const char* expLabel, const char* owner) {
  if (kind == DR_ACTION_PARAMETER_RUN) {
    DR_NOTE("In parameter %s in exp %s", owner, expLabel);
  } else if (kind == DR_ACTION_REPEAT) {
    DR_NOTE("In module %s in exp %s", owner, expLabel);
  } else {
    DR_NOTE("In action %s in exp %s", owner, expLabel);
  }
}

int DRBlockCallsMTLCommands(const DRAction_s* action, const char* expLabel, int depth) {
  Path path;
  return action != nullptr && blockCallsCommands(action, expLabel, depth, path) ? 1 : 0;
}

int DRCheckIfZeroDuration(const char* expLabel, const char* actionLabel, int depth) {
  DRAction_s* action = DRGetActionL(expLabel, actionLabel);
  Path path;
  return action != nullptr && zeroDuration(expLabel, action, depth, path) ? 1 : 0;
}

int DRActionParamHasChildren(const char* expLabel, const DRAction_s* action, const DRParameter_s* parameter) {
  for (int r = 0; r < action->nrOfRunActions; ++r) {
    DRActionCall_t* call = action->runAction[r];
    DRAction_s* called = DRGetActionAC(expLabel, call);
    if (called == nullptr) continue;
    for (int p = 0; p < called->nrOfParameters; ++p)
      if (DRGetParameterAC(expLabel, called->parameter[p], called) == parameter) return 1;
    for (int p = 0; p < call->nrOfParameters; ++p) {
      const DRParameterCall_t* given = call->parameter[p];
      if (given->hasValue == 0 || given->value == nullptr || given->value->isString != 0) continue;
      const DRParameter_s* named = DRGetParameterL(expLabel, given->value->text, action);
      if (YRKCompareLabels(named != nullptr ? named->label : given->value->text, parameter->label)) return 1;
    }
  }
  return 0;
}

int DRIsRecursiveConstraint(const char* expLabel, const char* target, const char* constraintLabel) {
  std::set<std::string> seen;
  return recursiveConstraint(expLabel, target, constraintLabel, seen) ? 1 : 0;
}
