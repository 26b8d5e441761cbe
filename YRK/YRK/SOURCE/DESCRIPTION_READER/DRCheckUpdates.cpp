// Checks of the state updates of actions and parameter values, with the
// conditions that guard them.
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

enum { kRangeStart = 1, kRangeEnd = 2 };

bool isActionList(int kind) { return kind == DR_UPDATE_ACTION_AT_START || kind == DR_UPDATE_ACTION_WHEN_READY; }

// What a condition term names: a parameter, or an internal variable.
struct Term {
  const DRParameterCall_t* call;
  const DRParameter_s* parameter;
  std::string name;
  bool valid;
};

class UpdateCheck {
 public:
  UpdateCheck(DRAction_s* action, int kind, const char* expLabel, const char* ownerLabel)
      : action_(action), kind_(kind), expLabel_(expLabel), owner_(ownerLabel != nullptr ? ownerLabel : "") {}

  void run(int count, DRUpdateChange_t** list) {
    int emptyConditions = 0;
    bool nonEmptyBefore = false;
    bool grouped = false;
    for (int i = 0; i < count; ++i) {
      DRUpdateChange_t* change = list[i];
      const bool conditional = change->hasCondition != 0 && change->condition != nullptr;
      if (!conditional) {
        if (!grouped) addToPrefix(change);
        checkChange(change);
        continue;
      }
      if (change->condition->nrOfParameters == 0) {
        ++emptyConditions;
        if (emptyConditions > 1) {
          ownerError("Only one empty CONDITION allowed");
          continue;
        }
        if (i == count - 1 && !nonEmptyBefore) {
          ownerError("Single empty CONDITION not allowed");
          continue;
        }
      } else {
        nonEmptyBefore = true;
      }
      startGroup();
      grouped = true;
      checkTerms(change->condition);
      checkChange(change);
    }
    closeGroup();
  }

 private:
  void ownerLine() const {
    DR_NOTE(isActionList(kind_) ? "In update field of action %s in exp %s" : "In update field of parameter %s in exp %s",
            owner_, expLabel_);
  }
  void ownerError(const char* message) const {
    DR_CHECK_ERROR("%s", message);
    ownerLine();
  }
  template <typename... Args>
  void error(const char* format, Args... args) const {
    DRReportPlain(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, args...);
    ownerLine();
  }

  // The changes before the first condition apply in every group.
  void addToPrefix(const DRUpdateChange_t* change) {
    if (change->updateType == DR_UPDATE_MODE) prefixMode_ = true;
    if (change->updateType == DR_UPDATE_MS || change->updateType == DR_UPDATE_MSP)
      DRAddToLabelList(prefixModules_, change->module);
  }
  void closeGroup() {
    if (isActionList(kind_)) DRCheckLabelReoccurance(groupModules_, DR_LIST_UPDATE_FIELD, expLabel_, owner_);
  }
  void startGroup() {
    closeGroup();
    groupModules_ = prefixModules_;
    groupMode_ = prefixMode_;
  }

  Term resolve(const DRParameterCall_t* call) const {
    Term term{call, DRGetParameterL(expLabel_, call->label, action_), "", true};
    term.name = term.parameter != nullptr ? term.parameter->label : call->label;
    if (term.parameter != nullptr) {
      if (term.parameter->stateParameter == 0 && !DRIsActionParameter(expLabel_, action_, term.parameter)) {
        DR_CHECK_ERROR("Invalid condition parameter %s", call->label);
        DR_NOTE("Parameter is not an action parameter");
        term.valid = false;
      }
    } else if (!DRIsActionVariable(action_, call->label)) {
      DR_CHECK_ERROR("Unknown condition parameter %s", call->label);
      term.valid = false;
    }
    return term;
  }

  // The term's value as an integer: a number, or the raw value of a text value.
  bool classify(const Term& term) const {
    DRParamValue_t* value = term.call->value;
    const DRParameter_s* parameter = term.parameter;
    if (parameter != nullptr) {
      const bool rawOk = parameter->rawType == DR_RAW_NONE || parameter->rawType == DR_RAW_BOOL ||
                         parameter->rawType == DR_RAW_ENUM || parameter->rawType == DR_RAW_UINT ||
                         parameter->rawType == DR_RAW_INT;
      if (!rawOk || parameter->engType == DR_ENG_REAL) {
        DR_CHECK_ERROR("Condition parameter %s has invalid type", term.call->label);
        DR_NOTE("Type must be BOOL|ENUM|UINT|INT|TEXT");
        DR_NOTE("This applies both to the RAW and ENG types");
        return false;
      }
    }
    if (value == nullptr) return false;
    if (parameter != nullptr && parameter->engType == DR_ENG_TEXT) {
      for (int v = 0; v < parameter->nrOfParamValues; ++v) {
        const DRParVal_t* entry = parameter->paramValue[v];
        if (entry->hasText == 0 || entry->text == nullptr || !YRKCompareLabels(entry->text, value->text)) continue;
        if (entry->hasRawValue == 0) {
          DR_CHECK_ERROR("Condition parameter %s has no raw value", term.call->label);
          DR_NOTE("For parameter value with text value %s", entry->text);
          return false;
        }
        value->valueType = entry->negative != 0 ? DR_VALUE_INT : DR_VALUE_UINT;
        value->radix = entry->radix;
        value->intValue = entry->rawValue;
        value->uintValue = static_cast<unsigned>(entry->rawValue);
        return true;
      }
    }
    unsigned unsignedValue = 0;
    int signedValue = 0;
    if (value->isString == 0 && YRKCheckIfUInt(value->text, &unsignedValue)) {
      value->valueType = DR_VALUE_UINT;
      value->uintValue = unsignedValue;
      value->radix = DRRadixOfText(value->text);
      return true;
    }
    if (value->isString == 0 && YRKCheckIfInt(value->text, &signedValue)) {
      value->valueType = DR_VALUE_INT;
      value->intValue = signedValue;
      value->radix = DR_RADIX_DECIMAL;
      return true;
    }
    DR_CHECK_ERROR("Invalid parameter value %s", value->text);
    DR_NOTE("In condition parameter %s", term.call->label);
    return false;
  }

  // A range end must not lie below its start.
  bool rangeInOrder(const DRParamValue_t* start, const DRParamValue_t* end) const {
    if (end->valueType == DR_VALUE_INT) {
      if (start->valueType == DR_VALUE_UINT) return false;
      return start->valueType != DR_VALUE_INT || start->intValue <= end->intValue;
    }
    return start->valueType != DR_VALUE_UINT || start->uintValue <= end->uintValue;
  }

  void checkTerms(const DRActionCall_t* condition) {
    std::vector<Term> terms;
    for (int t = 0; t < condition->nrOfParameters; ++t) {
      const DRParameterCall_t* call = condition->parameter[t];
      Term term = resolve(call);
      terms.push_back(term);
      bool ok = term.valid && classify(term);
      if (ok && call->rangeMark == kRangeEnd && t > 0) ok = rangeMatches(terms[t - 1], term);
      if (ok) ok = notRelationConsistent(terms, t);
      if (!ok) ownerLine();
    }
  }

  bool rangeMatches(const Term& start, const Term& end) const {
    if (!YRKCompareLabels(start.name.c_str(), end.name.c_str())) {
      DR_CHECK_ERROR("Incompatible range parameters");
      DR_NOTE("Range start parameter %s end parameter %s", start.call->label, end.call->label);
      return false;
    }
    const DRParamValue_t* from = start.call->value;
    const DRParamValue_t* to = end.call->value;
    if (from == nullptr || to == nullptr || rangeInOrder(from, to)) return true;
    const std::string first = DRFormatParamValue(from);
    DR_CHECK_ERROR("Invalid range for parameter %s", end.call->label);
    DR_NOTE("Range start %s greater than end %s", first.c_str(), DRFormatParamValue(to));
    return false;
  }

  bool notRelationConsistent(const std::vector<Term>& terms, size_t index) const {
    const Term& term = terms[index];
    for (size_t e = 0; e < index; ++e) {
      if (!YRKCompareLabels(terms[e].name.c_str(), term.name.c_str())) continue;
      if (terms[e].call->negated == term.call->negated) continue;
      DR_CHECK_ERROR("Inconsistent NOT relation for parameter %s", term.call->label);
      DR_NOTE("Either all or no instances of the same");
      DR_NOTE("parameter may have a NOT relation defined");
      return false;
    }
    return true;
  }

  void checkChange(DRUpdateChange_t* change) {
    switch (change->updateType) {
      case DR_UPDATE_MODE:
        if (groupMode_) {
          error("Only one mode change allowed");
        } else if (DRGetModeL(expLabel_, change->mode) == nullptr) {
          error(change->position[0] != '\0' ? "Unknown mode %s (%s)" : "Unknown mode %s%s", change->mode,
                change->position);
        }
        groupMode_ = true;
        break;
      case DR_UPDATE_MS:
        DRAddToLabelList(groupModules_, change->module);
        if (DRGetModuleL(expLabel_, change->module) == nullptr) {
          error("Unknown module %s for MS %s", change->module, change->moduleState);
        } else if (DRGetModuleStateL(expLabel_, change->module, change->moduleState) == nullptr) {
          error("Unknown MS %s in module %s", change->moduleState, change->module);
        }
        break;
      case DR_UPDATE_MP:
        checkModuleParameter(change);
        break;
      case DR_UPDATE_MSP:
        checkModuleStateParameter(change);
        break;
      case DR_UPDATE_SP:
        checkStateParameter(change);
        break;
      default:
        checkPID(change);
        break;
    }
  }

  // The update records of the same timing in the parameter's values.
  DRUpdateChange_t* sameTiming(const DRParVal_t* value) const {
    if (kind_ == DR_UPDATE_ACTION_AT_START) return value->hasUpdateAtStart != 0 ? value->updateAtStart : nullptr;
    return value->hasUpdateWhenReady != 0 ? value->updateWhenReady : nullptr;
  }

  void checkModuleParameter(const DRUpdateChange_t* change) {
    if (!isActionList(kind_)) {
      if (DRGetModuleL(expLabel_, change->module) == nullptr) error("Unknown module %s", change->module);
      return;
    }
    const DRParameter_s* parameter = DRGetParameterL(expLabel_, change->parameter, action_);
    if (parameter == nullptr) return error("Unknown parameter %s for module state %s", change->parameter,
                                           change->moduleState);
    for (int v = 0; v < parameter->nrOfParamValues; ++v) {
      const DRUpdateChange_t* record = sameTiming(parameter->paramValue[v]);
      if (record == nullptr || record->updateType != DR_UPDATE_MP) continue;
      if (DRGetModuleL(expLabel_, record->module) == nullptr ||
          DRGetModuleStateL(expLabel_, record->module, change->moduleState) != nullptr)
        continue;
      DR_CHECK_ERROR("Unknown MS %s in module %s", change->moduleState, record->module);
      DR_NOTE("Module %s defined in parameter %s", record->module, parameter->label);
      ownerLine();
    }
    if (!DRIsActionParameter(expLabel_, action_, parameter))
      error("Parameter %s not defined as action par", change->parameter);
  }

  void checkModuleStateParameter(const DRUpdateChange_t* change) {
    if (!isActionList(kind_)) return;
    DRAddToLabelList(groupModules_, change->module);
    if (DRGetModuleL(expLabel_, change->module) == nullptr)
      return error("Unknown module %s for parameter %s", change->module, change->parameter);
    const DRParameter_s* parameter = DRGetParameterL(expLabel_, change->parameter, action_);
    if (parameter == nullptr) return error("Unknown parameter %s for module %s", change->parameter, change->module);
    for (int v = 0; v < parameter->nrOfParamValues; ++v) {
      const DRUpdateChange_t* record = sameTiming(parameter->paramValue[v]);
      if (record == nullptr || record->updateType != DR_UPDATE_MSP) continue;
      if (DRGetModuleStateL(expLabel_, change->module, record->moduleState) != nullptr) continue;
      DR_CHECK_ERROR("Unknown MS %s in module %s", record->moduleState, change->module);
      DR_NOTE("MS %s defined in parameter %s", record->moduleState, parameter->label);
      ownerLine();
    }
    if (!DRIsActionParameter(expLabel_, action_, parameter))
      error("Parameter %s not defined as action par", change->parameter);
  }

  bool isDataflowStateParameter(const DRParameter_s* parameter) const {
    const DRExperiment_t* experiment = DRGetExperimentL(expLabel_);
    if (experiment == nullptr) return false;
    if (experiment->paramDataflow != nullptr && YRKCompareLabels(experiment->paramDataflow, parameter->label))
      return true;
    for (int m = 0; m < experiment->nrOfModules; ++m) {
      const char* label = experiment->module[m]->paramDataflow;
      if (label != nullptr && YRKCompareLabels(label, parameter->label)) return true;
    }
    return false;
  }

  void checkDataflowValue(DRUpdateChange_t* change, DRParameter_s* state) {
    if (!isDataflowStateParameter(state)) return;
    DRParameter_s* found = DRGetParameterL(expLabel_, change->parameter, action_);
    if (found == nullptr) return error("Cannot find dataflow state parameter %s", change->parameter);
    if (found->engType != DR_ENG_TEXT) return error("Dataflow state parameter type for %s, shall be Eng_type: TEXT",
                                                    change->parameter);
    if (DRGetDataFlowDefIndex(expLabel_, change->value.text) < 0)
      return error("Unknown Dataflow Id %s, for update condition", change->value.text);
    found->dataflowStateParam = 1;
  }

  bool assignable(DRUpdateChange_t* change, DRParameter_s* state, const DRParameter_s* source) {
    DRParamValue_t local{};
    local.unitFactor = 1.0;
    if (DRCheckParamAssignment(&local, state, source, nullptr, DR_CHECK_STATE_ASSIGNMENT, expLabel_, 0)) {
      change->unitFactor = local.unitFactor;
      return true;
    }
    DR_NOTE("In assignment of par %s to par %s", source->label, state->label);
    ownerLine();
    return false;
  }

  void checkStateParameter(DRUpdateChange_t* change) {
    DRParameter_s* state = DRGetParameterL(expLabel_, change->parameter, action_);
    if (state == nullptr) return error("Unknown state parameter %s", change->parameter);
    if (state->stateParameter == 0) return error("Parameter %s is not a state parameter", change->parameter);
    if (change->hasValue != 0) {
      if (DRCheckParamValue(&change->value, state, DR_CHECK_STATE_VALUE, 1, state->label, nullptr, nullptr, nullptr,
                            nullptr)) {
        checkDataflowValue(change, state);
      } else {
        ownerLine();
      }
      return;
    }
    if (!isActionList(kind_)) {
      const DRParameter_s* source = DRGetParameterL(expLabel_, change->valueLabel, nullptr);
      if (source == nullptr) return error("Unknown value parameter %s", change->valueLabel);
      if (source->stateParameter == 0) return error("Value parameter %s is not a state parameter", change->valueLabel);
      assignable(change, state, source);
      return;
    }
    for (int p = 0; p < action_->nrOfParameters; ++p) {
      const DRParameterCall_t* listed = action_->parameter[p];
      if (listed->hasValue == 0 || listed->value == nullptr || listed->value->isString != 0) continue;
      if (YRKCompareLabels(listed->value->text, state->label))
        return error("Parameter %s is used as parameter value", state->label);
    }
    const DRParameter_s* source = DRGetParameterL(expLabel_, change->valueLabel, action_);
    if (source == nullptr) {
      if (!DRIsActionVariable(action_, change->valueLabel)) return error("Unknown value parameter %s", change->valueLabel);
      checkVariableAssignment(change, state);
      return;
    }
    if (!DRIsActionParameter(expLabel_, action_, source) && source->stateParameter == 0)
      return error("Value parameter %s not defined in action", change->valueLabel);
    assignable(change, state, source);
  }

  void checkVariableAssignment(const DRUpdateChange_t* change, const DRParameter_s* state) const {
    const int raw = state->rawType;
    if (raw == DR_RAW_OCTET || raw == DR_RAW_STRING || raw == DR_RAW_DATE || raw == DR_RAW_TIME) {
      DR_CHECK_ERROR("Invalid raw type %s for state parameter", DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, raw));
    } else if (state->engType == DR_ENG_TEXT) {
      DR_CHECK_ERROR("Invalid eng type %s for state parameter", DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, state->engType));
    } else {
      return;
    }
    DR_NOTE("In assignment of var %s to par %s", change->valueLabel, state->label);
    ownerLine();
  }

  void checkPID(const DRUpdateChange_t* change) const {
    const DRExperiment_t* experiment = DRGetExperimentL(expLabel_);
    if (experiment == nullptr || experiment->nrOfPIDs == 0) {
      DR_CHECK_ERROR("Invalid PID number %d", change->pid);
      DR_NOTE("Experiment %s has no PID definitions", expLabel_);
      return ownerLine();
    }
    for (int p = 0; p < experiment->nrOfPIDs; ++p)
      if (experiment->pid[p]->pid == change->pid) return;
    DR_CHECK_ERROR("Invalid PID number %d", change->pid);
    DR_NOTE("PID definition not found in experiment %s", expLabel_);
    ownerLine();
  }

  DRAction_s* action_;
  int kind_;
  const char* expLabel_;
  const char* owner_;
  DRLabelList_t prefixModules_;
  DRLabelList_t groupModules_;
  bool prefixMode_ = false;
  bool groupMode_ = false;
};

}  // namespace

void DRCheckUpdateChange(int count, DRUpdateChange_t** list, DRAction_s* action, int kind, const char* expLabel,
                         const char* ownerLabel) {
  if (list == nullptr || count <= 0) return;
  UpdateCheck check(action, kind, expLabel, ownerLabel);
  check.run(count, list);
}
