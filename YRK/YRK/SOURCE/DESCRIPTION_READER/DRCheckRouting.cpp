// Checks of PID routing, of the data-rate value lists and of the sub-module
// trees of modules.
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Bounds the recursion of walkModule. The base module is depth 0, so depth 998 is still accepted
// and 999 is an error.
const int kMaxDepth = 998;

using dr_check::text;

using dr_check::findDefinition;

using dr_check::isExperimentDefinition;

// Checks one PID of one owner: an experiment, action, module, module state or dataflow definition.
// It finds the dataflow that carries the PID, looks the PID up in the experiment, and then
// verifies the data store that the PID names in the target mass memory. The steps hand their
// results on through members, so an object serves a single run.
class PIDRouting {
 public:
  PIDRouting(DRExperiment_t* experiment, DRModule_t* module, DRModuleState_t* state, int kind, const char* expLabel,
             const char* owner, const char* msLabel, bool silent)
      : experiment_(experiment),
        module_(module),
        state_(state),
        kind_(kind),
        expLabel_(expLabel),
        owner_(text(owner)),
        msLabel_(text(msLabel)),
        silent_(silent) {}

  // Returns 1 when the routing is acceptable or there is nothing to check, and 0 after a reported
  // error. The flow has to be selected before the PID is fetched, because selectFlow also stores
  // the PID of a dataflow definition.
  int run(DRAction_s* action, DRDataFlowDef_t* definition, int pid) {
    if (!selectFlow(action, definition)) return fail(false);
    if (!haveTarget_) return 1;
    // In silent mode the caller supplies the PID to test; otherwise the owner's own PID replaces
    // the argument. A negative PID means that none is set.
    if (!silent_) pid = ownerPID(action);
    if (pid < 0) return 1;
    pid_ = pid;
    const DRPID_t* defined = findPID(pid);
    // Both cases are the same error; the count of PIDs just decides which note explains it.
    if (experiment_->nrOfPIDs == 0 || defined == nullptr) {
      DR_CHECK_ERROR("Invalid routing of PID %d", pid);
      if (experiment_->nrOfPIDs == 0) {
        DR_NOTE("Experiment %s has no PID definitions", expLabel_);
      } else {
        DR_NOTE("PID definition not found in experiment %s", expLabel_);
      }
      return fail(false);
    }
    return routeTo(defined) ? 1 : fail(true);
  }

 private:
  int ownerPID(const DRAction_s* action) const {
    switch (kind_) {
      case DR_PID_EXPERIMENT:
        return experiment_->dataflowPID;
      case DR_PID_EXPERIMENT_AUX:
        return experiment_->dataflowAuxPID;
      case DR_PID_ACTION:
        return action->pid;
      case DR_PID_MODULE:
        return module_->pid;
      case DR_PID_MODULE_AUX:
        return module_->auxPid;
      case DR_PID_MODULE_STATE:
        return state_->pid;
      case DR_PID_MODULE_STATE_AUX:
        return state_->auxPid;
      default:
        return definitionPID_;
    }
  }

  // The flow that carries the PID: the owner's own dataflow when it has one,
  // else the experiment's. False after a reported error.
  bool selectFlow(DRAction_s* action, DRDataFlowDef_t* definition) {
    int ownType = 0;
    const char* ownTarget = nullptr;
    if (kind_ == DR_PID_ACTION) {
      ownType = action->dataflowType;
      ownTarget = action->dataflowTarget;
    } else if (kind_ >= DR_PID_MODULE && kind_ <= DR_PID_MODULE_STATE_AUX) {
      // A module state has no dataflow of its own and uses that of its module. The range test
      // relies on the module and module state kinds being adjacent in the enumeration.
      ownType = module_->dataflowType;
      ownTarget = module_->dataflowTarget;
    } else if (kind_ == DR_PID_DEFINITION) {
      definitionPID_ = definition->targetPID;
      // These definitions name their target experiment themselves, so the experiment's dataflow is
      // not consulted. Other definition types fall through to it.
      if (definition->type == DR_FLOW_DEF_LOCAL_TO_EXP_PID || definition->type == DR_FLOW_DEF_TO_EXP_PID) {
        type_ = DR_DATAFLOW_TO;
        target_ = definition->targetExperiment;
        haveTarget_ = true;
        return true;
      }
    }
    // An owner without a dataflow, or with one that refers to a named flow, falls back to the
    // experiment's. That path leaves required_ false, so routeTo then accepts a flow that does not
    // lead to a mass memory.
    if (ownType != DR_DATAFLOW_NONE && ownType != DR_DATAFLOW_TO_FLOW) {
      type_ = ownType;
      target_ = ownTarget;
      required_ = routingRequired();
      haveTarget_ = true;
      return true;
    }
    return selectExperimentFlow();
  }

  bool selectExperimentFlow() {
    type_ = experiment_->dataflow;
    target_ = experiment_->dataflowTarget;
    if (type_ == DR_DATAFLOW_TO_FLOW) {
      const DRDataFlowDef_t* definition = findDefinition(experiment_, experiment_->dataflowTargetFlow);
      if (definition == nullptr || !isExperimentDefinition(definition->type)) return true;  // nothing to route
      type_ = DR_DATAFLOW_TO;
      target_ = definition->targetExperiment;
    } else if (kind_ == DR_PID_DEFINITION && type_ != DR_DATAFLOW_TO && type_ != DR_DATAFLOW_TO_DS) {
      DR_CHECK_ERROR("Experiment %s has no dataflow experiment", expLabel_);
      return false;
    }
    haveTarget_ = true;
    return true;
  }

  // Looks just at the states listed before the current one. This lets the first state with a PID
  // be singled out from those that follow.
  bool anyStateBefore(bool auxiliary) const {
    for (int s = 0; s < module_->nrOfModuleStates; ++s) {
      const DRModuleState_t* other = module_->moduleState[s];
      if (other == state_) break;
      if ((auxiliary ? other->auxPid : other->pid) >= 0) return true;
    }
    return false;
  }

  bool anyStatePID() const {
    for (int s = 0; s < module_->nrOfModuleStates; ++s)
      if (module_->moduleState[s]->pid >= 0) return true;
    return false;
  }

  // Decides whether a module's unusable dataflow is an error for this owner, so that it is
  // reported for one PID and not again for the others. The module's main PID comes first, then its
  // auxiliary PID, then the first state with a PID, then the first state with an auxiliary PID.
  // With state PIDs -1, 5 and 7 and no module PIDs, the second state answers true and the third
  // false.
  bool routingRequired() const {
    // The module is null when an action is checked, hence the test before its PIDs are read.
    const bool modulePIDs = module_ != nullptr && (module_->pid >= 0 || module_->auxPid >= 0);
    switch (kind_) {
      case DR_PID_ACTION:
      case DR_PID_MODULE:
        return true;
      case DR_PID_MODULE_AUX:
        return module_->pid < 0;
      case DR_PID_MODULE_STATE:
        return !modulePIDs && !anyStateBefore(false);
      case DR_PID_MODULE_STATE_AUX:
        return !modulePIDs && !anyStatePID() && !anyStateBefore(true);
      default:
        return false;
    }
  }

  const DRPID_t* findPID(int pid) const {
    for (int p = 0; p < experiment_->nrOfPIDs; ++p)
      if (experiment_->pid[p]->pid == pid) return experiment_->pid[p];
    return nullptr;
  }

  // Follows the flow to the data store that the PID definition names. Until a mass memory with
  // data stores is found, a dead end is an error just when required_ is set. After that, a missing
  // store or one tied to another experiment is an error for inherited flows too.
  bool routeTo(const DRPID_t* defined) const {
    if (experiment_->dataflow == DR_DATAFLOW_MASS_MEMORY) {
      if (!required_) return true;
      DR_CHECK_ERROR("PID routing not allowed on mass memory");
      return false;
    }
    if (type_ != DR_DATAFLOW_TO && type_ != DR_DATAFLOW_TO_DS) {
      if (!required_) return true;
      DR_CHECK_ERROR("PID routing not allowed on experiment");
      DR_NOTE("No dataflow to mass memory defined");
      return false;
    }
    const DRExperiment_t* massMemory = DRGetExperimentL(text(target_));
    // A target label that does not resolve is accepted without a report, as there are no stores to
    // compare with.
    if (massMemory == nullptr) return true;
    if (massMemory->nrOfDataStores == 0) {
      if (!required_) return true;
      DR_CHECK_ERROR("PID routing needs data stores in mass memory");
      DR_NOTE("In mass memory %s of PID dataflow", massMemory->label);
      return false;
    }
    const DRDataStore_t* store = nullptr;
    // A store without an ID is skipped, so its id field cannot match by chance. A PID defined with
    // data store ID 3 needs a store that has an ID and whose ID is 3.
    for (int s = 0; s < massMemory->nrOfDataStores && store == nullptr; ++s)
      if (massMemory->dataStore[s]->hasId != 0 && massMemory->dataStore[s]->id == defined->dataStoreId)
        store = massMemory->dataStore[s];
    if (store == nullptr) {
      DR_CHECK_ERROR("Invalid routing of PID %d", pid_);
      DR_NOTE("Default PID data store ID %d not defined", defined->dataStoreId);
      DR_NOTE("In mass memory %s of PID dataflow", massMemory->label);
      return false;
    }
    // A named store is tied to the experiment in its kindLabel and an own store to the one in its
    // label. In both cases that must be the experiment whose PID is routed.
    if (store->kind == DR_STORE_NAMED && !YRKCompareLabels(store->kindLabel, expLabel_)) {
      DR_CHECK_ERROR("Incompatible PID data store experiment %s", store->kindLabel);
      DR_NOTE("For data store %s in mass memory %s", store->label, massMemory->label);
      return false;
    }
    if (store->kind == DR_STORE_OWN && !YRKCompareLabels(store->label, expLabel_)) {
      DR_CHECK_ERROR("Incompatible PID data store experiment %s", store->label);
      DR_NOTE("For implicit data store in mass memory %s", massMemory->label);
      return false;
    }
    return true;
  }

  // Adds the notes that name the owner of the PID and returns 0 in every case, so run can return
  // it directly. The argument tells whether the PID definition was found. If it was not, the
  // experiment has mostly been named by the earlier messages, and the wording leaves it out except
  // for module states.
  int fail(bool definedPID) const {
    if (silent_) return 0;
    switch (kind_) {
      case DR_PID_EXPERIMENT:
        if (definedPID) {
          DR_NOTE("In PID routing of experiment %s", expLabel_);
        } else {
          DR_NOTE("In experiment default PID routing");
        }
        break;
      case DR_PID_EXPERIMENT_AUX:
        if (definedPID) {
          DR_NOTE("In auxiliary PID routing of experiment %s", expLabel_);
        } else {
          DR_NOTE("In experiment auxiliary PID routing");
        }
        break;
      case DR_PID_ACTION:
        DR_NOTE("In PID routing of action %s", owner_);
        break;
      case DR_PID_MODULE:
        DR_NOTE("In PID routing of module %s", owner_);
        break;
      case DR_PID_MODULE_AUX:
        DR_NOTE("In auxiliary PID routing of module %s", owner_);
        break;
      case DR_PID_MODULE_STATE:
        DR_NOTE("In PID routing of module state %s", msLabel_);
        break;
      case DR_PID_MODULE_STATE_AUX:
        DR_NOTE("In auxiliary PID routing of module state %s", msLabel_);
        break;
      default:
        DR_NOTE("In PID routing of dataflow definition %s", owner_);
        break;
    }
    if (kind_ == DR_PID_MODULE_STATE || kind_ == DR_PID_MODULE_STATE_AUX) {
      DR_NOTE("In module %s of experiment %s", owner_, expLabel_);
    } else if (definedPID && kind_ != DR_PID_EXPERIMENT && kind_ != DR_PID_EXPERIMENT_AUX) {
      DR_NOTE("In experiment %s", expLabel_);
    }
    return 0;
  }

  DRExperiment_t* experiment_;
  DRModule_t* module_;
  DRModuleState_t* state_;
  int kind_;
  const char* expLabel_;
  const char* owner_;
  const char* msLabel_;
  // Suppresses the context notes of fail and makes run use the caller's PID. Errors themselves are
  // still reported.
  bool silent_;
  int type_ = 0;
  const char* target_ = nullptr;
  // Still false after a successful selectFlow when the experiment's named flow does not lead to an
  // experiment; run then has nothing to check.
  bool haveTarget_ = false;
  bool required_ = false;
  int definitionPID_ = -1;
  int pid_ = -1;
};

bool keyedByFlow(int type) { return type == DR_FLOW_VALUE_LOCAL_TO_FLOW || type == DR_FLOW_VALUE_TO_FLOW; }
bool keyedByPID(int type) { return type == DR_FLOW_VALUE_LOCAL_TO_PID || type == DR_FLOW_VALUE_TO_PID; }

// Tells whether two entries describe the same flow. Types keyed by flow name or PID may occur once
// per key, so two TO_PID entries for PIDs 5 and 6 are distinct. Any other type may occur once in a
// list.
bool sameKey(const DRFlowValue_t* a, const DRFlowValue_t* b) {
  if (a->flowType != b->flowType) return false;
  if (keyedByFlow(a->flowType)) return YRKCompareLabels(text(a->targetFlow), text(b->targetFlow)) != 0;
  if (keyedByPID(a->flowType)) return a->targetPID == b->targetPID;
  return true;
}

// Checks one list of data rates or volumes belonging to a module state, a mode or an action. The
// list is first merged in place, then its entries are checked one by one. Errors are collected in
// error_, so the lines naming the owner are written once, after the last finding.
class FlowValueCheck {
 public:
  FlowValueCheck(int kind, DRExperiment_t* experiment, DRModule_t* module, DRModuleState_t* state, DRAction_s* action,
                 const char* expLabel, const char* owner, const char* msLabel)
      : kind_(kind),
        experiment_(experiment),
        module_(module),
        state_(state),
        action_(action),
        expLabel_(expLabel),
        owner_(text(owner)),
        msLabel_(text(msLabel)) {}

  void run(int* count, DRFlowValue_t*** list) {
    // Must come before the checks, as it can remove entries and lower the count. The loop below
    // then sees the combined entries alone.
    merge(count, *list);
    for (int i = 0; i < *count; ++i) checkValue((*list)[i]);
    if (error_) contextLines();
  }

 private:
  const char* typeLabel(const DRFlowValue_t* value) const {
    return DRGetEnumerationLabel(DR_ENUM_DATAFLOW_TYPE, value->flowType);
  }
  void keyNote(const DRFlowValue_t* value) const {
    if (keyedByPID(value->flowType)) DR_NOTE("For flow with PID number %d", value->targetPID);
    if (keyedByFlow(value->flowType)) DR_NOTE("For flow with flow name %s", text(value->targetFlow));
  }
  void valueNote(const DRFlowValue_t* value) const {
    if (keyedByFlow(value->flowType)) {
      DR_NOTE("In dataflow %s with flow name %s", typeLabel(value), text(value->targetFlow));
    } else if (keyedByPID(value->flowType)) {
      DR_NOTE("In dataflow %s with PID number %d", typeLabel(value), value->targetPID);
    } else {
      DR_NOTE("In dataflow %s", typeLabel(value));
    }
  }

  // Entries of one flow given twice, once with values and once with a parameter, are one entry.
  void merge(int* count, DRFlowValue_t** list) {
    for (int i = 1; i < *count; ++i) {
      DRFlowValue_t* later = list[i];
      for (int j = 0; j < i; ++j) {
        DRFlowValue_t* earlier = list[j];
        if (!sameKey(earlier, later)) continue;
        const bool bothRates = earlier->isRate != 0 && later->isRate != 0;
        const bool bothParameters = earlier->isParameter != 0 && later->isParameter != 0;
        // Two sets of rates, or two parameters, cannot be combined. Both entries stay in the list
        // and are still checked afterwards.
        if (bothRates || bothParameters) {
          DR_CHECK_ERROR(bothRates ? "Redefinition of values for dataflow %s"
                                   : "Redefinition of parameters for dataflow %s",
                         typeLabel(later));
          keyNote(later);
          error_ = true;
          break;
        }
        // The earlier entry survives and takes over what the later one has. It had no such part
        // itself, or the redefinition test above would have caught it.
        if (later->isRate != 0) {
          earlier->isRate = 1;
          for (int r = 0; r < 3; ++r) earlier->rate[r] = later->rate[r];
        }
        if (later->isParameter != 0) {
          earlier->isParameter = 1;
          YRKSafeStrCopy(earlier->parameter, sizeof earlier->parameter, later->parameter);
        }
        // The list owns its entries, so the later one is freed once its content has been copied,
        // and the gap is closed.
        DRFreeFlowValue(later);
        for (int k = i; k + 1 < *count; ++k) list[k] = list[k + 1];
        --*count;
        // Steps back because the next entry has moved into slot i. With rates for A, a parameter
        // for A, then B, merging at i = 1 puts B in slot 1, and the loop returns to 1 to examine
        // it.
        --i;
        break;
      }
    }
  }

  // Verifies that the flow or PID an entry names exists and can be used. Types without a key have
  // nothing to verify and pass.
  bool checkTarget(const DRFlowValue_t* value) {
    if (keyedByFlow(value->flowType)) {
      const DRDataFlowDef_t* definition = findDefinition(experiment_, value->targetFlow);
      if (definition == nullptr) {
        DR_CHECK_ERROR("Dataflow definition %s for %s not found", text(value->targetFlow), typeLabel(value));
        return false;
      }
      // A flow that starts in local memory cannot use a definition that leads into local memory.
      if (value->flowType == DR_FLOW_VALUE_LOCAL_TO_FLOW && definition->type == DR_FLOW_DEF_TO_LOCAL) {
        DR_CHECK_ERROR("Inconsistent TO_LOCAL dataflow %s for %s", text(value->targetFlow), typeLabel(value));
        return false;
      }
    }
    if (keyedByPID(value->flowType)) {
      // The PID is tested against the dataflow of the value's owner: the module for a state, the
      // experiment for the two mode lists, and the action otherwise. Silent mode is used because
      // the PID comes from this entry and not from the owner, so the note on failure is added
      // here.
      int routed = 0;
      if (kind_ == DR_VALUES_MODULE_STATE) {
        routed = DRCheckPIDRouting(experiment_, nullptr, module_, state_, nullptr, DR_PID_MODULE_STATE, expLabel_,
                                   owner_, msLabel_, 1, value->targetPID);
      } else if (kind_ == DR_VALUES_NOMINAL || kind_ == DR_VALUES_EQUIVALENT) {
        routed = DRCheckPIDRouting(experiment_, nullptr, nullptr, nullptr, nullptr, DR_PID_EXPERIMENT, expLabel_,
                                   owner_, msLabel_, 1, value->targetPID);
      } else {
        routed = DRCheckPIDRouting(experiment_, action_, nullptr, nullptr, nullptr, DR_PID_ACTION, expLabel_, owner_,
                                   msLabel_, 1, value->targetPID);
      }
      if (routed == 0) {
        DR_NOTE("In dataflow %s with PID number %d", typeLabel(value), value->targetPID);
        return false;
      }
    }
    return true;
  }

  // The parameter must exist, be a state parameter, have neither an octet nor a string raw type,
  // have no text engineering type, and carry a convertible unit. The tests run in that order and
  // the first failure is the one reported.
  bool checkParameter(const DRFlowValue_t* value) const {
    const DRParameter_s* parameter = DRGetParameterL(expLabel_, value->parameter, action_);
    // Action volumes are amounts in bytes; the other lists hold rates in bits per second.
    const char* expected = kind_ == DR_VALUES_ACTION_VOLUME ? "bytes" : "bits/sec";
    if (parameter == nullptr) {
      DR_CHECK_ERROR("Invalid flow value parameter %s", value->parameter);
    } else if (parameter->stateParameter == 0) {
      DR_CHECK_ERROR("Flow value par %s shall be a state param", value->parameter);
    } else if (parameter->rawType == DR_RAW_OCTET || parameter->rawType == DR_RAW_STRING) {
      DR_CHECK_ERROR("Flow value par %s has invalid raw type %s", value->parameter,
                     DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, parameter->rawType));
    } else if (parameter->engType == DR_ENG_TEXT) {
      DR_CHECK_ERROR("Flow value par %s has invalid eng type %s", value->parameter,
                     DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, parameter->engType));
    } else {
      double factor = 0.0;
      const char* unit = parameter->hasUnit != 0 ? text(parameter->unit) : "";
      // The conversion is tried just to learn whether the units are compatible, and the factor is
      // not used. A parameter in bytes per second could serve as a rate, but not as a volume.
      if (YRKConvertValue(unit, expected, &factor, 1.0)) return true;
      DR_CHECK_ERROR("Flow value par %s has an incompatible unit", value->parameter);
      DR_NOTE("Found unit %s expected unit %s", unit, expected);
    }
    return false;
  }

  // A bad target ends the check of this entry. The later tests are independent of each other, so
  // one entry can give several errors.
  void checkValue(const DRFlowValue_t* value) {
    if (!checkTarget(value)) {
      error_ = true;
      return;
    }
    const int type = value->flowType;
    const bool negative = value->isRate != 0 && (value->rate[0] < 0.0 || value->rate[1] < 0.0 || value->rate[2] < 0.0);
    // Default and auxiliary flows may have negative values. For the other types, one negative
    // value among the three is enough to fail.
    if (negative && type != DR_FLOW_VALUE_DEFAULT && type != DR_FLOW_VALUE_AUXILIARY) {
      DR_CHECK_ERROR("Negative values not allowed on dataflow %s", typeLabel(value));
      keyNote(value);
      error_ = true;
    }
    const bool local = type == DR_FLOW_VALUE_TO_LOCAL || type == DR_FLOW_VALUE_LOCAL_TO_FLOW ||
                       type == DR_FLOW_VALUE_LOCAL_TO_PID;
    // Flows into or out of local memory need an experiment that has some; a size of exactly zero
    // counts as having none.
    if (local && experiment_->localMemory == 0.0) {
      DR_CHECK_ERROR("Dataflow %s requires local memory", typeLabel(value));
      keyNote(value);
      error_ = true;
    }
    if (value->isParameter != 0 && !checkParameter(value)) {
      valueNote(value);
      error_ = true;
    }
  }

  void contextLines() const {
    switch (kind_) {
      case DR_VALUES_MODULE_STATE:
        DR_NOTE("In module state %s data rate values", msLabel_);
        DR_NOTE("In module %s in exp %s", owner_, expLabel_);
        break;
      case DR_VALUES_NOMINAL:
        DR_NOTE("In mode nominal data rate values");
        DR_NOTE("In mode %s in exp %s", owner_, expLabel_);
        break;
      case DR_VALUES_EQUIVALENT:
        DR_NOTE("In mode equivalent data rate values");
        DR_NOTE("In mode %s in exp %s", owner_, expLabel_);
        break;
      case DR_VALUES_ACTION_RATE:
        DR_NOTE("In action data rate increase values");
        DR_NOTE("In action %s in exp %s", owner_, expLabel_);
        break;
      default:
        DR_NOTE("In action data volume values");
        DR_NOTE("In action %s in exp %s", owner_, expLabel_);
        break;
    }
  }

  int kind_;
  DRExperiment_t* experiment_;
  DRModule_t* module_;
  DRModuleState_t* state_;
  DRAction_s* action_;
  const char* expLabel_;
  const char* owner_;
  const char* msLabel_;
  bool error_ = false;
};

// The labels of the modules from the base module to the current one.
DRLabelList_t moduleLabelList;
int moduleWalkFailed = 0;

// Walks the sub-modules depth first and returns false at the first error, which unwinds the whole
// walk. Relations between a parent and its direct children are judged at depth 0 alone; deeper
// levels serve to follow the path and limit its length.
bool walkModule(const DRModule_t* module, const char* expLabel, const char* baseLabel, int depth) {
  if (depth > kMaxDepth) {
    DR_CHECK_ERROR("Too many sub-module levels");
    DR_NOTE("In base module %s in exp %s", baseLabel, expLabel);
    return false;
  }
  // A nonzero result stops the walk. The depth is passed as the position in the label path, so it
  // has to grow by one with each level.
  if (DRExtendPath(moduleLabelList, static_cast<size_t>(depth), module->label, DR_LIST_MODULE_PATH, expLabel,
                   baseLabel) != 0)
    return false;
  for (int s = 0; s < module->nrOfSubModules; ++s) {
    DRModule_t* sub = DRGetModuleL(expLabel, module->subModule[s]);
    if (sub == nullptr) {
      // An unknown module is reported when its direct parent is the base module. Further down, the
      // reference is passed over.
      if (depth > 0) continue;
      DR_CHECK_ERROR("Unknown module %s", module->subModule[s]);
      DR_NOTE("Referenced by exp %s module %s", expLabel, module->label);
      return false;
    }
    if (depth == 0) {
      const char* error = nullptr;
      // A child may have the same level as its parent or a higher one, but not a lower one.
      if (sub->level < module->level) {
        // A zero moduleSpare means that a parent has already claimed the module. It is cleared
        // below on the first claim, so a second base module naming the same child ends up here, as
        // does one parent listing it twice. The field must therefore be nonzero before the first
        // hierarchy is checked, and is not to be reset between base modules.
        error = "Module %s has less detail than parent";
      } else if (sub->moduleSpare == 0) {
        error = "Module %s has multiple parents";
      }
      if (error != nullptr) {
        DR_CHECK_ERROR(error, sub->label);
        DR_NOTE("Referenced by module %s in exp %s", baseLabel, expLabel);
        return false;
      }
      sub->moduleSpare = 0;
    }
    if (!walkModule(sub, expLabel, baseLabel, depth + 1)) return false;
  }
  return true;
}

}  // namespace

// Returns 1 when the PID can be routed or there is nothing to check, and 0 after an error.
// FlowValueCheck calls it with silent set and a PID of its own; without silent, the pid argument
// is replaced by the owner's PID.
int DRCheckPIDRouting(DRExperiment_t* experiment, DRAction_s* action, DRModule_t* module, DRModuleState_t* moduleState,
                      DRDataFlowDef_t* definition, int kind, const char* expLabel, const char* owner,
                      const char* msLabel, int silent, int pid) {
  if (experiment == nullptr) return 1;
  // PIDRouting reads the object that belongs to the kind without testing it, so a missing one has
  // to be caught here. It counts as nothing to check. The comparisons depend on the order of the
  // kinds in the enumeration.
  if ((kind == DR_PID_ACTION && action == nullptr) || (kind >= DR_PID_MODULE && kind <= DR_PID_MODULE_STATE_AUX &&
                                                       module == nullptr) ||
      (kind >= DR_PID_MODULE_STATE && kind <= DR_PID_MODULE_STATE_AUX && moduleState == nullptr) ||
      (kind == DR_PID_DEFINITION && definition == nullptr))
    return 1;
  return PIDRouting(experiment, module, moduleState, kind, expLabel, owner, msLabel, silent != 0)
      .run(action, definition, pid);
}

// Takes the count by pointer because merging can shorten the list and free entries. The caller
// must use the updated count afterwards, as slots beyond it may hold stale pointers. The array
// itself is not replaced.
void DRCheckFlowValueList(int* count, DRFlowValue_t*** list, int kind, DRExperiment_t* experiment, DRModule_t* module,
                          DRModuleState_t* moduleState, DRAction_s* action, const char* expLabel, const char* owner,
                          const char* msLabel) {
  if (count == nullptr || list == nullptr || *list == nullptr || experiment == nullptr) return;
  FlowValueCheck(kind, experiment, module, moduleState, action, expLabel, owner, msLabel).run(count, list);
}

// Checks the tree below one base module, starting at depth 0. The label path is shared by the
// whole file, so it is emptied before and after such a walk, and two walks must not run at the
// same time.
void DRCheckModuleHierarchy(DRModule_t* module, const char* expLabel, const char* baseLabel, int depth) {
  if (depth == 0) {
    moduleLabelList.clear();
    moduleWalkFailed = 0;
  }
  if (!walkModule(module, expLabel, baseLabel, depth)) moduleWalkFailed = 1;
  if (depth == 0) moduleLabelList.clear();
}
