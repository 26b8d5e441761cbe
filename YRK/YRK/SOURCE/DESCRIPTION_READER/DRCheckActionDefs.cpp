// Checks of an action definition: the actions it runs, its parameter list,
// internal variables and computed parameters, repetition, data flows,
// profiles, observation IDs, state updates, constraints, run timing and naming.
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

using dr_check::isCommand;

// May an action of the calling type run one of the called type?
bool runAllowed(int caller, int called) {
  // Typing rules run downwards: a BLOCK may run a SEQUENCE, but a SEQUENCE may not run a BLOCK,
  // and neither may run INTERNAL or BACKGROUND actions.
  switch (caller) {
    case DR_ACTION_BLOCK:
      return called != DR_ACTION_INTERNAL && called != DR_ACTION_BACKGROUND;
    case DR_ACTION_SEQUENCE:
      return called != DR_ACTION_BLOCK && called != DR_ACTION_INTERNAL && called != DR_ACTION_BACKGROUND;
    case DR_ACTION_COMMAND:
    case DR_ACTION_OBCP:
    case DR_ACTION_INTERNAL:
    case DR_ACTION_BACKGROUND:
    case DR_ACTION_MODELLING:
    case DR_ACTION_MODELLING_BLOCKING:
      // These callers may not start a BLOCK, a SEQUENCE or a command, yet they may run INTERNAL
      // and BACKGROUND actions, which the two cases above refuse.
      return called != DR_ACTION_BLOCK && called != DR_ACTION_SEQUENCE && !isCommand(called);
    // A calling type not named above is unrestricted, so a newly added action type passes
    // unchecked until it gets its own case.
    default:
      return true;
  }
}

const char* typeLabel(int type) { return DRGetEnumerationLabel(DR_ENUM_ACTION_TYPE, type); }

// Returns a std::string because the text is formatted into a local buffer. Callers that need a
// char pointer take c_str() within the same statement, while the temporary still lives.
std::string timeText(double seconds) {
  char text[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, text, seconds);
  return text;
}

// Holds one action and its experiment for the length of a single run. All three pointers are
// borrowed, so both objects must outlive the checker, and the experiment must not be null because
// the constructor reads its label. Most check methods stop at their first finding, while run()
// goes on to the next method, so one action can yield several findings of different kinds.
class ActionCheck {
 public:
  ActionCheck(DRAction_s* action, DRExperiment_t* experiment)
      : action_(action), experiment_(experiment), expLabel_(experiment->label) {}

  // The label and alias are registered before any check, so an action with errors still takes part
  // in whatever the caller does with the list. The list comes from the caller and can grow over
  // many actions.
  void run(DRLabelList_t& actions, DRLabelList_t* globalActions) {
    DRAddToLabelList(actions, action_->label);
    if (action_->alias[0] != '\0') DRAddToLabelList(actions, action_->alias);
    // The SEQUENTIAL rule for a BLOCK is looked at only when the types of its run actions agree,
    // so an action with a type mismatch gets that one finding and not both.
    if (checkRunTypes() && action_->actionType == DR_ACTION_BLOCK && action_->runType == DR_RUN_SEQUENTIAL)
      finding("BLOCK action not allowed to run SEQUENTIAL");
    if (action_->hasSubsystem != 0 && action_->subsystem != nullptr && YRKCompareLabels(action_->subsystem, expLabel_))
      finding("Sub-system %s same as parent experiment", action_->subsystem);
    checkParameters();
    checkVariables();
    checkComputedParameters();
    checkRepetition();
    checkFlows();
    checkProfiles();
    checkObservationIds();
    DRCheckUpdateChange(action_->nrOfUpdatesAtStart, action_->updateAtStart, action_, DR_UPDATE_ACTION_AT_START,
                        expLabel_, action_->label);
    DRCheckUpdateChange(action_->nrOfUpdatesWhenReady, action_->updateWhenReady, action_, DR_UPDATE_ACTION_WHEN_READY,
                        expLabel_, action_->label);
    // Unlike most checks here, this loop does not stop at the first problem: each unknown
    // constraint gets its own error.
    for (int c = 0; c < action_->nrOfConstraints; ++c) {
      if (DRGetConstraintL(expLabel_, action_->constraint[c]) != nullptr) continue;
      DR_CHECK_ERROR("Unknown constraint %s", action_->constraint[c]);
      DR_NOTE("Referenced by exp %s action %s", expLabel_, action_->label);
    }
    // The delta times of the run actions are compared only if the start time parameter is
    // acceptable or absent.
    if (checkRunStartTime()) checkRunTimes();
    for (int r = 0; r < action_->nrOfRunActions; ++r)
      DRCheckActionCall(action_->runAction[r], DR_ACTION_RUN, expLabel_, action_->label, nullptr);
    checkGlobalNaming(globalActions);
  }

 private:
  void context() const { DR_NOTE("In action %s in exp %s", action_->label, expLabel_); }
  template <typename... Args>
  bool finding(const char* format, Args... args) const {
    // The extra arguments go straight to a printf-style format, so they must be plain values such
    // as char pointers, not std::string objects. The result is false on purpose: callers can write
    // "return finding(...)" or "ok || finding(...)" to report and fail in one expression.
    DRReportPlain(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, args...);
    context();
    return false;
  }
  // The error format must hold exactly one %s, filled by the subject; errors that need two values
  // are written out at their place instead. Notes are printed through "%s", so a percent sign
  // inside a label or unit is not read as a format.
  bool findingWithNotes(const char* error, const char* subject, std::initializer_list<std::string> notes) const {
    DR_CHECK_ERROR(error, subject);
    for (const std::string& note : notes) DR_NOTE("%s", note.c_str());
    context();
    return false;
  }

  bool checkRunTypes() const {
    for (int r = 0; r < action_->nrOfRunActions; ++r) {
      const DRAction_s* called = DRGetActionAC(expLabel_, action_->runAction[r]);
      // A run action that cannot be found has no type to compare and is passed over here;
      // DRCheckActionCall still receives it at the end of run().
      if (called == nullptr || runAllowed(action_->actionType, called->actionType)) continue;
      DR_CHECK_ERROR("Inconsistent action type %s", typeLabel(action_->actionType));
      DR_NOTE("Calling run action %s of type %s", called->label, typeLabel(called->actionType));
      context();
      return false;
    }
    return true;
  }

  DRParameter_s* resolve(DRParameterCall_t* call) const { return DRGetParameterAC(expLabel_, call, action_); }
  DRParameter_s* resolveLabel(const char* label) const { return DRGetParameterL(expLabel_, label, action_); }
  // Falls back to the label as written when the call does not resolve, so the result can be
  // compared and printed without a null test.
  const char* resolvedLabel(DRParameterCall_t* call) const {
    const DRParameter_s* parameter = resolve(call);
    return parameter != nullptr ? parameter->label : call->label;
  }

  // Compares resolved labels rather than the written ones, so two calls that lead to the same
  // parameter count as one even if spelled differently. The call itself is in the list and counts
  // too: listed once gives 1 and false, listed twice gives 2 and true.
  bool listedMoreThanOnce(DRParameterCall_t* call) const {
    int count = 0;
    for (int p = 0; p < action_->nrOfParameters; ++p)
      if (YRKCompareLabels(resolvedLabel(action_->parameter[p]), resolvedLabel(call))) ++count;
    return count > 1;
  }

  // One entry of the parameter list; false after its finding.
  bool checkParameterCall(DRParameterCall_t* call, bool forceRawType, DRLabelList_t& labels, DRResourceSets& sets) {
    // The parameter must resolve first, since each later step reads its fields. The order below
    // also decides which finding is shown when an entry breaks several rules, because the first
    // one ends the check.
    DRParameter_s* parameter = resolve(call);
    if (parameter == nullptr) return finding("Invalid action parameter %s", call->label);
    const int type = action_->actionType;
    // The raw type is demanded only when the setting asks for it, and then only for SEQUENCE
    // actions and commands.
    if (forceRawType && (type == DR_ACTION_SEQUENCE || isCommand(type)) && parameter->rawType == DR_RAW_NONE)
      return finding("No RAW type defined for action parameter %s", call->label);
    if (parameter->stateParameter != 0)
      return findingWithNotes("Invalid action parameter %s", call->label, {"State parameter not allowed here"});
    // A repeated parameter is tolerated as such at this point; what is refused is a repeated one
    // that also carries a resource.
    if (parameter->resource != 0 && listedMoreThanOnce(call))
      return findingWithNotes("Resource not allowed for parameter %s", call->label,
                              {"Multi-params can not have a resource"});
    DRAddToLabelList(labels, parameter->label);
    if (!sets.record(parameter->resource, action_->label, expLabel_)) return false;
    if (call->hasValue != 0 && call->value != nullptr &&
        !DRCheckParamValue(call->value, parameter, DR_CHECK_ACTION_PARAMETER_VALUE, 1, call->label, expLabel_,
                           action_->label, call->label, nullptr))
      return false;
    // A fixed entry with neither its own value nor a default would leave the parameter without any
    // value, unless the parameter has children in this action.
    if (call->hasValue == 0 && call->fixed != 0 && parameter->hasDefault == 0 &&
        !DRActionParamHasChildren(expLabel_, action_, parameter))
      return findingWithNotes("Action parameter %s has no default value", call->label,
                              {"In FIXED parameter without value"});
    return true;
  }

  // The first bad entry ends the whole method. The steps after the loop work on the complete list,
  // so they run only when each entry has been accepted and recorded.
  void checkParameters() {
    const bool forceRawType = DRSetting(FORCE_PAR_RAW_TYPE);
    DRLabelList_t labels;
    DRResourceSets sets(experiment_->nrOfFTSs);
    for (int p = 0; p < action_->nrOfParameters; ++p)
      if (!checkParameterCall(action_->parameter[p], forceRawType, labels, sets)) return;
    // Commands may list the same parameter several times, so the search for repeated labels is
    // left out for them.
    if (!isCommand(action_->actionType))
      DRCheckLabelReoccurance(labels, DR_LIST_PARAMETERS_OF_ACTION, expLabel_, action_->label);
    sets.analyse(action_->label, expLabel_);
    DRCheckParameterOrder(action_, expLabel_);
  }

  // Looks at the alias as well as the label, because a variable named like either one would be
  // ambiguous. An empty alias is skipped, and so is an entry that does not resolve.
  bool sameAsParameter(const char* label) const {
    for (int p = 0; p < action_->nrOfParameters; ++p) {
      const DRParameter_s* parameter = resolve(action_->parameter[p]);
      if (parameter == nullptr) continue;
      if (YRKCompareLabels(parameter->label, label) ||
          (parameter->alias[0] != '\0' && YRKCompareLabels(parameter->alias, label)))
        return true;
    }
    return false;
  }

  // A variable without value must be the result of a computation that comes
  // before any use of it.
  bool variableComputed(const char* label) const {
    bool computed = false;
    // The entries are walked in list order, which is taken as the order of computation. With A = B
    // + 1 followed by B = 2 + 3, the check of B meets its use in the first entry while computed is
    // still false and reports it; with the two entries swapped, B passes.
    for (int c = 0; c < action_->nrOfComputedParams; ++c) {
      const DRComputedParam_t* entry = action_->computedParam[c];
      // An operand flagged as a real number is not a name, so its text is not compared with the
      // label.
      const bool used = (entry->operand1IsReal == 0 && YRKCompareLabels(entry->operand1, label)) ||
                        (entry->operand2IsReal == 0 && YRKCompareLabels(entry->operand2, label));
      // The operands are tested before the result of the same entry. An entry such as X = X + 1
      // therefore counts as a use before computation, unless an earlier entry has already set X.
      if (used && !computed) return finding("Variable %s is used before being computed", label);
      if (entry->resultIsOperator == 0 && YRKCompareLabels(entry->result, label)) computed = true;
    }
    return computed || finding("Variable %s is never set or being computed", label);
  }

  // Gives the value its type from its text and stores the number in the matching field. Integers
  // are tried before reals, so "5" becomes an unsigned integer and only text that fails as an
  // integer is tried as a real. The variable must have a value, which checkVariables makes sure
  // of.
  bool classifyVariable(DRParameterCall_t* variable) const {
    DRParamValue_t* value = variable->value;
    unsigned number = 0;
    int negative = 0;
    if (YRKCheckIfUIntInt(value->text, &number, &negative)) {
      if (negative != 0) {
        value->valueType = DR_VALUE_INT;
        value->intValue = static_cast<int>(number);
      } else {
        value->valueType = DR_VALUE_UINT;
        value->uintValue = number;
        // The radix is kept only for unsigned values.
        value->radix = DRRadixOfText(value->text);
      }
      return true;
    }
    if (YRKCheckIfReal(value->text, &value->realValue)) {
      value->valueType = DR_VALUE_REAL;
      return true;
    }
    DR_CHECK_ERROR("Invalid value %s for variable %s", value->text, variable->label);
    context();
    return false;
  }

  // Each variable must have a name that clashes with no action parameter or state parameter, and
  // must get a value either from its own text or from a computation. Any finding ends the method,
  // so the search for repeated labels runs only over a complete list.
  void checkVariables() const {
    DRLabelList_t labels;
    for (int v = 0; v < action_->nrOfVariables; ++v) {
      DRParameterCall_t* variable = action_->variable[v];
      const char* label = variable->label;
      DRAddToLabelList(labels, label);
      if (sameAsParameter(label)) {
        finding("Action variable %s same as action parameter", label);
        return;
      }
      if (DRGetStateParameterL(expLabel_, label) != nullptr) {
        finding("Action variable %s same as state parameter", label);
        return;
      }
      if (variable->hasValue == 0 || variable->value == nullptr) {
        if (!variableComputed(label)) return;
      } else if (!classifyVariable(variable)) {
        return;
      }
    }
    DRCheckLabelReoccurance(labels, DR_LIST_VARIABLE, expLabel_, action_->label);
  }

  // Compares pointers, not labels, so it relies on a parameter being resolved to the same object
  // each time. With several entries for one parameter the first is returned; null means the action
  // does not list it.
  const DRParameterCall_t* listedCall(const DRParameter_s* parameter) const {
    for (int p = 0; p < action_->nrOfParameters; ++p)
      if (resolve(action_->parameter[p]) == parameter) return action_->parameter[p];
    return nullptr;
  }

  // Shared by results and operands, which differ in the raw types they refuse. DATE and TIME are
  // refused as a result but accepted as an operand. STRING is accepted as a result and as first
  // operand, yet refused as second operand. OCTET and the engineering type TEXT are refused
  // everywhere. The firstOperand flag has no effect when result is true.
  bool typesComputable(const DRParameter_s* parameter, const char* error, const char* label, bool result,
                       bool firstOperand) const {
    const int raw = parameter->rawType;
    const bool rawRefused = result ? (raw == DR_RAW_OCTET || raw == DR_RAW_DATE || raw == DR_RAW_TIME)
                                   : (raw == DR_RAW_OCTET || (!firstOperand && raw == DR_RAW_STRING));
    if (rawRefused) {
      return findingWithNotes(error, label,
                              {std::string("Parameter has invalid raw type ") + DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, raw),
                               result ? "Raw type must not be OCTET|DATE|TIME" : "Raw type must not be OCTET"});
    }
    if (parameter->engType == DR_ENG_TEXT) {
      return findingWithNotes(error, label,
                              {"Parameter has invalid engineering type TEXT", "Engineering type must not be TEXT"});
    }
    return true;
  }

  bool checkResult(const DRComputedParam_t* entry) const {
    const char* label = entry->result;
    const DRParameter_s* parameter = resolveLabel(label);
    // A name that is no parameter can still be a variable of the action, which has no parameter
    // types to check and passes at once.
    if (parameter == nullptr) {
      return DRIsActionVariable(action_, label) || finding("Invalid computed parameter %s", label);
    }
    if (parameter->stateParameter != 0)
      return findingWithNotes("Invalid computed parameter %s", label, {"State parameters are not allowed here"});
    // The list entry is needed beyond the membership test: it carries the fixed flags examined
    // next.
    const DRParameterCall_t* listed = listedCall(parameter);
    if (listed == nullptr)
      return findingWithNotes("Invalid computed parameter %s", label, {"Parameter is not an action parameter"});
    // A computation overwrites its result, which contradicts a fixed value. The flag can sit on
    // the list entry, on the value given there or on the default value of the parameter, so all
    // three places are examined.
    if (listed->fixed != 0 || (listed->hasValue != 0 && listed->value != nullptr && listed->value->fixed != 0)) {
      DR_CHECK_ERROR("Parameter %s of action %s has FIXED value", parameter->label, action_->label);
      DR_NOTE("Value overwritten by computed parameter");
      context();
      return false;
    }
    if (parameter->hasDefault != 0 && parameter->defaultValue != nullptr && parameter->defaultValue->fixed != 0)
      return findingWithNotes("Parameter %s has FIXED default value", parameter->label,
                              {"Value overwritten by computed parameter"});
    return typesComputable(parameter, "Invalid computed parameter %s", label, true, false);
  }

  bool checkOperand(const char* label, bool isNumber, bool first) const {
    if (isNumber) return true;
    const DRParameter_s* parameter = resolveLabel(label);
    const char* error = "Invalid computation input parameter %s";
    if (parameter == nullptr) return DRIsActionVariable(action_, label) || finding(error, label);
    // An operand is only read, so a state parameter is welcome here although checkResult refuses
    // it. It need not be in the action's list, but its types are still checked below.
    if (parameter->stateParameter == 0 && listedCall(parameter) == nullptr)
      return findingWithNotes(error, label, {"Parameter is not an action parameter", "State parameters are allowed here"});
    return typesComputable(parameter, error, label, false, first);
  }

  void checkComputedParameters() const {
    for (int c = 0; c < action_->nrOfComputedParams; ++c) {
      const DRComputedParam_t* entry = action_->computedParam[c];
      // An entry whose result is an operator names no parameter to store into, and the whole entry
      // is skipped, operands included.
      if (entry->resultIsOperator != 0) continue;
      if (!checkResult(entry) || !checkOperand(entry->operand1, entry->operand1IsReal != 0, true) ||
          !checkOperand(entry->operand2, entry->operand2IsReal != 0, false))
        return;
    }
  }

  // An action that repeats needs a separation between its repetitions, from a SEPARATION resource
  // or from the action's own non-zero separation. Global actions and commands may not repeat at
  // all.
  void checkRepetition() const {
    bool repeat = false;
    bool separation = false;
    for (int p = 0; p < action_->nrOfParameters; ++p) {
      const DRParameter_s* parameter = resolve(action_->parameter[p]);
      if (parameter == nullptr) continue;
      // Only noted here and judged after the loop, because the SEPARATION parameter may come later
      // in the list than the REPEAT one.
      if (parameter->resource == DR_RES_SEPARATION) separation = true;
      // A REPEAT parameter that has children in this action does not count as a repetition.
      if (parameter->resource != DR_RES_REPEAT || DRActionParamHasChildren(expLabel_, action_, parameter)) continue;
      repeat = true;
      if (action_->globalAction != 0) {
        DR_CHECK_ERROR("Illegal REPEAT resource for param %s", parameter->label);
        DR_NOTE("Global action %s can not be repeated", action_->label);
        context();
        return;
      }
      if (isCommand(action_->actionType)) {
        DR_CHECK_ERROR("Illegal REPEAT resource for param %s", parameter->label);
        DR_NOTE("MTL command %s can not be repeated", action_->label);
        context();
        return;
      }
    }
    if (!repeat || separation || action_->separation != 0.0) return;
    DR_CHECK_ERROR("No SEPARATION resource or default found");
    DR_NOTE("REPEAT resource defined for action %s", action_->label);
    context();
  }

  // No result is looked at, so all four calls are made whatever an earlier one finds. The counts
  // and lists of the last two are passed by address, which lets the called function change them;
  // this is why the method is not const.
  void checkFlows() {
    DRCheckDataflow(experiment_, action_, nullptr, nullptr, DR_FLOW_ACTION, expLabel_, action_->label);
    DRCheckPIDRouting(experiment_, action_, nullptr, nullptr, nullptr, DR_PID_ACTION, expLabel_, action_->label,
                      nullptr, 0, 0);
    DRCheckFlowValueList(&action_->nrOfDataRateIncreases, &action_->dataRateIncrease, DR_VALUES_ACTION_RATE,
                         experiment_, nullptr, nullptr, action_, expLabel_, action_->label, nullptr);
    DRCheckFlowValueList(&action_->nrOfDataVolumes, &action_->dataVolume, DR_VALUES_ACTION_VOLUME, experiment_, nullptr,
                         nullptr, action_, expLabel_, action_->label, nullptr);
  }

  void checkProfiles() const {
    const int type = action_->actionType;
    const bool power = action_->nrOfPowerProfileValues > 0;
    const bool rate = action_->nrOfDataRateProfileValues > 0;
    if (!power && !rate) return;
    if (action_->globalAction == 0 && type != DR_ACTION_BLOCK && type != DR_ACTION_SEQUENCE) {
      // With both profiles present on an action that may have neither, only the power profile is
      // named.
      DR_CHECK_ERROR(power ? "Power profile not allowed on action %s" : "Data rate profile not allowed on action %s",
                     action_->label);
      DR_NOTE("Profiles only allowed on global actions,");
      DR_NOTE("or on actions of type BLOCK or SEQUENCE");
      DR_NOTE("In action of experiment %s", expLabel_);
      return;
    }
    // A global action of these types passes the rule above (every MODELLING
    // action is global), yet the run never starts a profile for them: said
    // here, rather than the profile dropped without a word.
    if (type < DR_ACTION_INTERNAL || type > DR_ACTION_MODELLING_BLOCKING) return;
    const struct {
      bool given;
      const char* warning;
    } profiles[] = {{power, "Power profile of action %s not used"}, {rate, "Data rate profile of action %s not used"}};
    // The check runs once the files are closed: the warning names where the
    // action was read, as a timeline message names its line.
    for (const auto& profile : profiles) {
      if (!profile.given) continue;
      char text[YRK_ERROR_TEXT_SIZE];
      // The label is filled in first so that the two warnings below can share one finished text,
      // with or without the position. Text too long for the buffer is cut off by snprintf.
      std::snprintf(text, sizeof text, profile.warning, action_->label);
      if (action_->position[0] != '\0') {
        DR_CHECK_WARNING("%s (%s)", text, action_->position);
      } else {
        DR_CHECK_WARNING("%s", text);
      }
      DR_NOTE("Actions of type %s never take a profile", typeLabel(type));
      DR_NOTE("In action of experiment %s", expLabel_);
    }
  }

  void checkObservationIds() const {
    const int type = action_->actionType;
    if (action_->nrOfObsIds == 0 || type == DR_ACTION_BLOCK || type == DR_ACTION_SEQUENCE || isCommand(type)) return;
    DR_CHECK_ERROR("Observation ID not allowed on action %s", action_->label);
    DR_NOTE("Observation IDs only allowed on actions");
    DR_NOTE("of type BLOCK, SEQUENCE or COMMAND");
    DR_NOTE("In action of experiment %s", expLabel_);
  }

  // The parameter that gives the start of the run actions; false after a finding.
  bool checkRunStartTime() const {
    // The start time parameter is optional; without one the method succeeds and the delta times
    // are still checked.
    if (action_->hasRunStartTime == 0 || action_->runStartTime == nullptr) return true;
    const char* label = action_->runStartTime;
    const char* error = "Invalid run start time parameter %s";
    const DRParameter_s* parameter = resolveLabel(label);
    if (parameter == nullptr) return finding(error, label);
    if (parameter->stateParameter != 0) return findingWithNotes(error, label, {"State parameters are not allowed here"});
    if (listedCall(parameter) == nullptr) return findingWithNotes(error, label, {"Parameter is not an action parameter"});
    const int raw = parameter->rawType;
    // The start time has to be a number or a time, so the types that cannot be read as either are
    // refused.
    if (raw == DR_RAW_BOOL || raw == DR_RAW_ENUM || raw == DR_RAW_OCTET || raw == DR_RAW_STRING)
      return findingWithNotes(error, label,
                              {std::string("Parameter has invalid raw type ") + DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, raw),
                               "Raw type must be UINT|INT|REAL|DATE|TIME"});
    if (parameter->engType == DR_ENG_TEXT)
      return findingWithNotes(error, label, {"Parameter has invalid engineering type TEXT",
                                             "Engineering type must be UINT|INT|REAL"});
    double factor = 0.0;
    // A missing unit becomes empty text, so neither the conversion nor the note below is handed a
    // null pointer.
    const char* unit = parameter->hasUnit != 0 && parameter->unit != nullptr ? parameter->unit : "";
    // Only the success of the conversion matters: the unit must be convertible to seconds, and the
    // factor itself is not used.
    if (YRKConvertValue(unit, "seconds", &factor, 1.0)) return true;
    return findingWithNotes(error, label, {std::string("Parameter has invalid unit ") + unit});
  }

  void checkRunTimes() const {
    // Times must not go backwards for PARALLEL and ABSOLUTE runs. For other run types only
    // negative times are refused.
    const bool ordered = action_->runType == DR_RUN_PARALLEL || action_->runType == DR_RUN_ABSOLUTE;
    double previous = 0.0;
    for (int r = 0; r < action_->nrOfRunActions; ++r) {
      const DRActionCall_t* call = action_->runAction[r];
      if (call->hasTime != 0 && call->time < 0.0) {
        finding("Negative delta time %s for run action %s", timeText(call->time).c_str(), call->label);
        return;
      }
      // A missing time counts as zero. In a PARALLEL run with times 0, 10 and none, the third
      // action is taken as 0, which lies before 10, and is reported as <00:00:00>. Equal times are
      // accepted.
      const double time = call->hasTime != 0 ? call->time : 0.0;
      if (ordered && time < previous) {
        const std::string shown = call->hasTime != 0 ? timeText(time) : "<00:00:00>";
        DR_CHECK_ERROR("Delta time %s before previous time %s", shown.c_str(), timeText(previous).c_str());
        DR_NOTE("In run action %s", call->label);
        context();
        return;
      }
      previous = time;
    }
  }

  void checkGlobalNaming(DRLabelList_t* globalActions) const {
    // Commands are held to the naming rule of global actions even when they are not marked global.
    if (action_->globalAction == 0 && !isCommand(action_->actionType)) return;
    if (DRSetting(CHECK_GLOBAL_ACTION) && !YRKCheckIfGlobalID(action_->label)) {
      // The limit is the first thing a planner needs: nothing else says it.
      DR_CHECK_ERROR(action_->position[0] != '\0' ? "Invalid global action %s in exp %s (%s; %s)"
                                                   : "Invalid global action %s in exp %s%s (%s)",
                     action_->label, expLabel_, action_->position,
                     "a global identifier has at most 8 letters, digits or underscores");
      DR_NOTE("Global identifiers have limited length");
    }
    // The label is collected even if its form was just refused or the setting is off. A null list
    // means that the caller does not collect global names.
    if (globalActions != nullptr) DRAddToLabelList(*globalActions, action_->label);
  }

  DRAction_s* action_;
  DRExperiment_t* experiment_;
  // Points into the experiment's own label and is not a copy.
  const char* expLabel_;
};

}  // namespace

void DRCheckActionDefinition(DRAction_s* action, DRExperiment_t* experiment, DRLabelList_t& actions,
                             DRLabelList_t* globalActions) {
  // The checker is a temporary that ends with this statement, so nothing carries over from one
  // action to the next except what was added to the caller's lists.
  ActionCheck(action, experiment).run(actions, globalActions);
}
