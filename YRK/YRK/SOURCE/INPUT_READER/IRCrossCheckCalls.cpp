// The checks of action calls, observations and activities of timelines
// against the descriptions and the next-generation definitions.
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCrossCheckCommon.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Decides whether an action call, an observation or an activity agrees with the experiment
// descriptions, returning 1 to accept it and 0 to refuse it. An action passes through a chain that
// stops at the first failure: experiment, mode, action record, profiles, observation ids,
// admission to the mode, and then its parameters through CallParameters. Observations and
// activities are checked against the descriptions and then through optional hooks, where a null
// hook skips its check. The checks also change their input: they can mark placeholders, rewrite an
// event date and flag observation parameters.
enum { kCheckNotSet = 0, kMandatory = 1, kOptional = 2, kNever = 3 };

// The date of the engine's time origin, which an event-relative date of 0 means.
const char* const kTimeOrigin = "00-001T12:00:00Z";

// A label the next-generation hooks may take (they are not const-correct).
struct HookText {
  // The label is copied into a writable buffer, cut to IR_LABEL_SIZE less one, and null becomes an
  // empty text. The buffer belongs to this object, which has to live as long as the hook uses it.
  explicit HookText(const char* text) { YRKSafeStrCopy(buffer, sizeof buffer, text != nullptr ? text : ""); }
  char buffer[IR_LABEL_SIZE];
};

// The profile check of one kind: the action's setting, or the experiment's.
bool profilePresent(int actionSetting, int experimentSetting, int nrOfPoints, const char* label, bool power) {
  // An action's own setting overrides the experiment's, even when it is the milder one: with
  // optional (2) on the action, mandatory (1) on the experiment and no points, the check passes.
  // Only an unset action (0) falls back to the experiment, and the notes name which of the two
  // decided.
  const bool byAction = actionSetting != kCheckNotSet;
  const int check = byAction ? actionSetting : experimentSetting;
  if (check == kMandatory && nrOfPoints == 0) {
    IR_ERROR(power ? "Power profile expected on action %s" : "Data rate profile expected on action %s", label);
    IR_NOTE(byAction ? "Profile mandatory as defined in action" : "Profile mandatory as defined in experiment");
    return false;
  }
  if (check == kNever && nrOfPoints > 0) {
    IR_ERROR(power ? "No power profile expected on action %s" : "No data rate profile expected on action %s", label);
    IR_NOTE(byAction ? "Profile forbidden as defined in action" : "Profile forbidden as defined in experiment");
    return false;
  }
  return true;
}

// A listed action label, resolved to its action's own label.
bool listsAction(const char* experiment, char** labels, int count, const DRAction_s* action) {
  for (int i = 0; i < count; ++i) {
    const DRAction_s* listed = DRGetActionL(experiment, labels[i]);
    // Both sides are compared by the label in the description, so a list may use any label that
    // DRGetActionL resolves to the action. A listed label that cannot be resolved is compared as
    // written.
    if (YRKCompareLabels(listed != nullptr ? listed->label : labels[i], action->label)) return true;
  }
  return false;
}

bool admittedInMode(const char* experiment, const DRExperiment_t* record, const char* mode, DRAction_s* action,
                    const char* label) {
  // These action types are accepted in every mode without a look at the lists.
  const int type = action->actionType;
  if (type == DR_ACTION_COMMAND || type == DR_ACTION_OBCP || type == DR_ACTION_MODELLING ||
      type == DR_ACTION_MODELLING_BLOCKING)
    return true;
  // A block that calls MTL commands is let through like a command. Other blocks must be listed, as
  // other action types must.
  if (type == DR_ACTION_BLOCK && IRBlockCallsMTLCommands(action, experiment, 0) != 0) return true;
  // One listing is enough: among the experiment's global actions, or the mode's transitions or
  // mode actions. Without a mode record only the global list counts.
  const DRMode_t* modeRecord = DRGetModeL(experiment, mode);
  if (listsAction(experiment, record->globalAction, record->nrOfGlobalActions, action) ||
      (modeRecord != nullptr && (listsAction(experiment, modeRecord->transition, modeRecord->nrOfTransitions, action) ||
                                 listsAction(experiment, modeRecord->modeAction, modeRecord->nrOfModeActions, action))))
    return true;
  IR_ERROR("Action %s not allowed for mode %s", label, mode);
  return false;
}

// The parameters of one call; false after reporting.
class CallParameters {
 public:
  // Reserves one zero-filled row of IR_LABEL_SIZE per given parameter, so three parameters get
  // three rows. The number of parameters must not change between construction and the check.
  CallParameters(const char* experiment, DRActionCall_t* call, DRAction_s* action, IRActionType_t kind, bool ordered)
      : experiment_(experiment),
        call_(call),
        action_(action),
        kind_(kind),
        ordered_(ordered),
        labels_(static_cast<size_t>(IR_LABEL_SIZE) * static_cast<size_t>(call->nrOfParameters), '\0') {}

  // Looks at each parameter before the total number, so a wrong parameter is reported ahead of a
  // wrong count. The first failure ends the check.
  bool check() {
    for (int i = 0; i < call_->nrOfParameters; ++i)
      if (!checkOne(i)) return false;
    // The count matters only for ordered calls. With 2 given and 3 described the call is refused
    // here; otherwise parameters may be left out.
    if (ordered_ && call_->nrOfParameters != action_->nrOfParameters) {
      IR_ERROR(call_->nrOfParameters < action_->nrOfParameters ? "Not enough call parameters defined"
                                                                : "Too many call parameters defined");
      IR_NOTE("Found %d expected %d call parameters", call_->nrOfParameters, action_->nrOfParameters);
      return context();
    }
    // The flat buffer is viewed as an array of fixed-width rows. It holds description labels, so
    // one parameter given under two different spellings still counts as a duplicate. All rows are
    // filled by now because every checkOne succeeded.
    return IRCheckLabelReoccurance(reinterpret_cast<char(*)[IR_LABEL_SIZE]>(labels_.data()), call_->nrOfParameters,
                                   IR_LIST_CALL_PARAMETERS, experiment_, call_->label) == 0;
  }

 private:
  // Adds the call to the report and returns false, so a failing check can report and leave in one
  // statement.
  bool context() const {
    IRReportCallContext(experiment_, call_->label);
    return false;
  }

  // Compares record addresses, not labels: each parameter of the action is resolved through the
  // same lookup as the given one. This tells a parameter the lookup can find from one that the
  // action really lists.
  bool isActionParameter(const DRParameter_s* parameter) const {
    for (int j = 0; j < action_->nrOfParameters; ++j)
      if (DRGetParameterAC(experiment_, action_->parameter[j], action_) == parameter) return true;
    return false;
  }

  bool checkOne(int index) {
    DRParameterCall_t* given = call_->parameter[index];
    DRParameter_s* parameter = DRGetParameterAC(experiment_, given, action_);
    if (parameter == nullptr) {
      IR_ERROR("Invalid action call parameter %s", given->label);
      return context();
    }
    if (!isActionParameter(parameter)) {
      IR_ERROR("Action call parameter %s not defined", given->label);
      return context();
    }
    // Row number index belongs to this parameter. The resolved label is stored instead of the
    // given one for the duplicate check at the end.
    YRKSafeStrCopy(labels_.data() + IR_LABEL_SIZE * index, IR_LABEL_SIZE, parameter->label);
    // Must come before the value check, because it can replace a 0 with a date and the value check
    // has to see the replaced text.
    if (given->hasEventRef != 0 && !eventReference(given, parameter)) return false;
    if (given->hasValue != 0 && given->value != nullptr) {
      // A value with a placeholder cannot be judged yet, so its check is skipped and the call is
      // marked instead. The order check below still applies.
      if (IRCheckParameterReplace(given->value) != 0) {
        call_->hasPlaceholder = 1;
      } else if (IRCheckParamValue(given->value, parameter, kind_, given->label, experiment_, call_->label,
                                   action_) == 0) {
        return false;
      }
    }
    // The index test keeps the access within the action's parameters. Surplus parameters pass here
    // and are caught by the count comparison in check().
    if (ordered_ && index < action_->nrOfParameters &&
        DRGetParameterAC(experiment_, action_->parameter[index], action_) != parameter) {
      IR_ERROR("Invalid order of call parameter %s", given->label);
      IR_NOTE("Expected call parameter %s here", action_->parameter[index]->label);
      return context();
    }
    return true;
  }

  // A parameter tied to an event is a raw date whose value is an offset from
  // the event: a decimal 0 is the event itself.
  bool eventReference(DRParameterCall_t* given, const DRParameter_s* parameter) {
    // The type is checked even when no value is given, so a wrong parameter type is refused in
    // either case.
    if (parameter->rawType != DR_RAW_DATE) {
      IR_ERROR(parameter->rawType == DR_RAW_NONE ? "No raw type defined for parameter %s"
                                                 : "Invalid raw type for parameter %s",
               given->label);
      IR_NOTE("DATE type expected for E-record parameter");
      return context();
    }
    DRParamValue_t* value = given->value;
    // An event reference without a value is accepted and left as it is.
    if (given->hasValue == 0 || value == nullptr) return true;
    if (value->calibType == DR_CALIB_ENG) {
      IR_ERROR("No ENG value allowed for parameter %s", given->label);
      IR_NOTE("E-record param applies to raw DATE value");
      return context();
    }
    unsigned number = 1;
    // The comparison also takes in radix values ordered below DR_RADIX_DECIMAL. In a higher radix
    // a 0 is not rewritten.
    const bool decimal = value->radix <= DR_RADIX_DECIMAL;
    // Changes the text in the call itself: a value of 0 becomes 00-001T12:00:00Z, while 5 or a
    // text that is already a date stays as it is.
    if (decimal && YRKCheckIfUInt(value->text, &number) && number == 0)
      YRKSafeStrCopy(value->text, sizeof value->text, kTimeOrigin);
    return true;
  }

  // The pointers are borrowed, so the call, action and experiment label must outlive this object.
  // The call is not const because the checks may mark it and rewrite its values.
  const char* experiment_;
  DRActionCall_t* call_;
  DRAction_s* action_;
  IRActionType_t kind_;
  bool ordered_;
  // The description label of each call parameter, for the duplicate check.
  std::vector<char> labels_;
};

}  // namespace

// Works from the general to the particular, since later steps need the records found earlier. The
// counts describe the profiles and observation ids given with the call, and kind tells where the
// request came from.
int IRCrossCheckAction(const char* experiment, const char* mode, DRActionCall_t* actionCall, int nrOfPowerValues,
                       int nrOfDataRateValues, int nrOfObsIds, IRActionType_t kind) {
  // Comes before the switch for cross-checking, so an experiment that is not included is refused
  // even with checking turned off. No message is issued here for it.
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return 0;
  // A null or an empty mode both mean that no mode was given, and then the mode checks are
  // skipped.
  const bool hasMode = mode != nullptr && mode[0] != '\0';
  if (hasMode && DRGetModeL(experiment, mode) == nullptr) {
    IR_ERROR("Undefined mode %s for experiment %s", mode, experiment);
    return 0;
  }
  // Without a call there is nothing more to compare, so a valid experiment and mode are enough.
  if (actionCall == nullptr) return 1;
  const char* label = actionCall->label;
  DRAction_s* action = DRGetActionAC(experiment, actionCall);
  if (action == nullptr) {
    IR_ERROR("Undefined action %s for experiment %s", label, experiment);
    return 0;
  }
  // This applies to every action type and comes before the mode check, so being listed for the
  // mode does not help an action that is not global.
  if (action->globalAction == 0) {
    IR_ERROR("Action %s is not a global action", label);
    return 0;
  }
  // The power profile is tested first, and when it fails the data rate profile is not looked at,
  // so at most one of the two is reported.
  if (CRPerformProfileCheck != 0 &&
      (!profilePresent(action->powerCheck, record->powerProfileCheck, nrOfPowerValues, label, true) ||
       !profilePresent(action->dataRateCheck, record->dataRateProfileCheck, nrOfDataRateValues, label, false)))
    return 0;
  const int type = action->actionType;
  if (nrOfObsIds > 0 && type != DR_ACTION_BLOCK && type != DR_ACTION_SEQUENCE && type != DR_ACTION_COMMAND &&
      type != DR_ACTION_OBCP) {
    IR_ERROR("Observation ID not allowed on action %s", label);
    IR_NOTE("Only BLOCK, SEQUENCE and COMMAND actions");
    IR_NOTE("may have an observation ID being defined");
    return 0;
  }
  if (hasMode && !admittedInMode(experiment, record, mode, action, label)) return 0;
  // Parameter order and count are enforced only for requests of the POR or XML kind, and then
  // either of the two settings is enough to turn it on.
  const bool request = kind == IR_ACTION_FROM_POR || kind == IR_ACTION_FROM_XML;
  const bool ordered =
      request && (CRGetYRKBooleanSetting(STRICT_POR_FORMAT) != 0 || CRCheckStrictPORFormat != 0);
  if (!CallParameters(experiment, actionCall, action, kind, ordered).check()) return 0;
  // Findings below the call are reported; the call stands.
  IRCheckActionHierarchy(actionCall, 0, 0, nullptr, experiment, label, nullptr);
  return 1;
}

// Checking is tested first here, so with it turned off every observation is accepted, even for an
// experiment that is not included.
int IRCrossCheckObservation(IRObservationDef_t* observation) {
  if (!IRCrossCheckingOn()) return 1;
  const char* name = observation->observation;
  // A generic observation skips the experiment and module lookups and must not name a module. It
  // still goes through the hook below, with whatever experiment label it holds.
  if (observation->isGeneric != 0) {
    if (observation->hasModule != 0) {
      IR_ERROR("Invalid module on generic observation %s", name);
      return 0;
    }
  } else {
    if (!IRIncluded(observation->experiment)) return 0;
    if (DRGetExperimentL(observation->experiment) == nullptr) {
      IR_ERROR("Invalid experiment %s for observation %s", observation->experiment, name);
      return 0;
    }
    if (observation->hasModule != 0 && DRGetModuleL(observation->experiment, observation->module) == nullptr) {
      IR_ERROR("Invalid module %s for observation %s", observation->module, name);
      return 0;
    }
  }
  if (yrkngCrossCheckObservation == nullptr) return 1;
  HookText experiment(observation->experiment);
  HookText observationLabel(name);
  // A null parameter asks about the observation as a whole. This comes first, so that an unknown
  // observation gives one error and not one for each parameter.
  if (yrkngCrossCheckObservation(experiment.buffer, observationLabel.buffer, nullptr) == 0) {
    IR_ERROR("Undefined observation %s in experiment %s", name, observation->experiment);
    return 0;
  }
  // The loop goes on after a bad parameter, so all of them are reported in one pass; a single one
  // is enough to refuse the observation.
  int accepted = 1;
  for (int i = 0; i < observation->nrOfParameters; ++i) {
    HookText parameter(observation->parameter[i]->label);
    if (yrkngCrossCheckObservation(experiment.buffer, observationLabel.buffer, parameter.buffer) != 0) continue;
    IR_ERROR("Invalid parameter %s for observation %s", observation->parameter[i]->label, name);
    accepted = 0;
  }
  return accepted;
}

// Follows the same steps as the observation check, except that there is no generic form: the
// experiment must be included and described.
int IRCrossCheckActivity(IRActivityDef_t* activity) {
  if (!IRCrossCheckingOn()) return 1;
  if (!IRIncluded(activity->experiment)) return 0;
  const char* name = activity->activity;
  if (DRGetExperimentL(activity->experiment) == nullptr) {
    IR_ERROR("Invalid experiment %s for activity %s", activity->experiment, name);
    return 0;
  }
  HookText experiment(activity->experiment);
  HookText activityLabel(name);
  if (yrkngCrossCheckActivity != nullptr && yrkngCrossCheckActivity(experiment.buffer, activityLabel.buffer) == 0) {
    IR_ERROR("Undefined activity %s in experiment %s", name, activity->experiment);
    return 0;
  }
  int accepted = 1;
  for (int i = 0; i < activity->nrOfParameters; ++i) {
    const DRParameterCall_t* parameter = activity->parameter[i];
    // Without this hook no parameter is examined, and hasObsParameters keeps the value it had.
    if (yrkngGetActivityParameter == nullptr) continue;
    HookText parameterLabel(parameter->label);
    if (yrkngGetActivityParameter(experiment.buffer, activityLabel.buffer, parameterLabel.buffer) == nullptr) {
      IR_ERROR("Invalid parameter %s for observation %s", parameter->label, name);
      accepted = 0;
      // An unknown parameter refuses the activity, but the remaining ones are still checked and
      // its own value is not looked at.
      continue;
    }
    if (parameter->hasValue == 0 || parameter->value == nullptr || yrkngCheckObservationParameter == nullptr) continue;
    HookText value(parameter->value->text);
    // The flag is raised by the first value the hook confirms and is not lowered by later ones, so
    // it must be 0 on entry to mean anything. IRinitActivityDef sets it so.
    if (yrkngCheckObservationParameter(value.buffer) != 0) activity->hasObsParameters = 1;
  }
  return accepted;
}
