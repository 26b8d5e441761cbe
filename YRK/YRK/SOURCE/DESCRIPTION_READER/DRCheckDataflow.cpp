// Checks of the dataflow of an experiment, action, module or dataflow
// definition against the mass memory it names, its stores and local memory.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

// The dataflow under check.
struct Flow {
  // The brace lists in select() fill these members by position, so a member added or moved here
  // must be matched there.
  int type = 0;
  const char* target = nullptr;
  const char* store = nullptr;
  const char* flowName = nullptr;
  bool hasDataBus = false;
  const char* dataBus = nullptr;
  // Points into the action, module or experiment, so that checkToFlow can set the flag in place.
  // It stays null for a dataflow definition.
  int* defaultStore = nullptr;  // the owner's default-store flag
};

bool isFrom(int type) {
  return type == DR_DATAFLOW_FROM || type == DR_DATAFLOW_FROM_DS || type == DR_DATAFLOW_FROM_FTS;
}

using dr_check::isExperimentDefinition;

// Definition types that name the target experiment themselves; for the others selectDefinition
// takes it from the dataflow of the experiment.
bool toStoreDefinition(int type) { return type == DR_FLOW_DEF_LOCAL_TO_EXP_DS || type == DR_FLOW_DEF_TO_EXP_DS; }

using dr_check::text;

using dr_check::findDefinition;

// Returns the first store with this label, or null if there is none, which includes an experiment
// without stores.
const DRDataStore_t* findStore(const DRExperiment_t* experiment, const char* label) {
  for (int s = 0; s < experiment->nrOfDataStores; ++s)
    if (YRKCompareLabels(experiment->dataStore[s]->label, text(label))) return experiment->dataStore[s];
  return nullptr;
}

// One negative number among the three is enough: 5, 0, -1 counts as negative. Entries that are not
// plain rates, such as parameters, are passed over.
bool negativeRates(DRFlowValue_t* const* values, int count) {
  for (int i = 0; i < count; ++i) {
    const DRFlowValue_t* value = values[i];
    if (value->isRate != 0 && (value->rate[0] < 0.0 || value->rate[1] < 0.0 || value->rate[2] < 0.0)) return true;
  }
  return false;
}

// Which modules and actions speak for a dataflow owner.
bool moduleSelected(const DRModule_t* module, int kind, const char* owner) {
  // For an experiment, modules with a dataflow of their own are left out, as that dataflow applies
  // to them instead of the default. A definition takes in all modules, and an action none.
  switch (kind) {
    case DR_FLOW_EXPERIMENT:
      return module->dataflowType == DR_DATAFLOW_NONE;
    case DR_FLOW_MODULE:
      return YRKCompareLabels(module->label, owner) != 0;
    case DR_FLOW_DEFINITION:
      return true;
    default:
      return false;
  }
}

bool actionSelected(const DRAction_s* action, int kind, const char* owner) {
  // Mirrors moduleSelected: actions with their own dataflow are left out for an experiment, and a
  // module selects no action.
  switch (kind) {
    case DR_FLOW_EXPERIMENT:
      return action->dataflowType == DR_DATAFLOW_NONE;
    case DR_FLOW_ACTION:
      return YRKCompareLabels(action->label, owner) != 0;
    case DR_FLOW_DEFINITION:
      return true;
    default:
      return false;
  }
}

// Mode rates count for the experiment as a whole, so a check of a single action or module ignores
// them.
bool modesSelected(int kind) { return kind == DR_FLOW_EXPERIMENT || kind == DR_FLOW_DEFINITION; }

// A negative rate counts as sending too, since the test is for nonzero. A parameter counts
// whatever its value, because no number is known here; a plain rate of 0, 0, 0 does not.
bool sends(const DRFlowValue_t* value) {
  const bool nonZero = value->isRate != 0 && (value->rate[0] != 0.0 || value->rate[1] != 0.0 || value->rate[2] != 0.0);
  return nonZero || value->isParameter != 0;
}

// Data that no PID routes to a store of its own: DEFAULT and AUXILIARY rates
// of the selected owners without the matching PID.
bool sendsUnroutedData(const DRExperiment_t* experiment, int kind, const char* owner) {
  // A PID of zero or more is set, a negative one is absent. The PIDs of the experiment help
  // modules and actions only when its own dataflow is checked.
  const bool experimentPID = kind == DR_FLOW_EXPERIMENT && experiment->dataflowPID >= 0;
  const bool experimentAuxPID = kind == DR_FLOW_EXPERIMENT && experiment->dataflowAuxPID >= 0;
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    const DRModule_t* module = experiment->module[m];
    if (!moduleSelected(module, kind, owner)) continue;
    for (int s = 0; s < module->nrOfModuleStates; ++s) {
      const DRModuleState_t* state = module->moduleState[s];
      // One PID at state, module or experiment level is enough. With state PID -1 and module PID
      // 12 the DEFAULT data is routed, while AUXILIARY data still needs an auxiliary PID from one
      // of the three levels.
      const bool pid = state->pid >= 0 || module->pid >= 0 || experimentPID;
      const bool auxPid = state->auxPid >= 0 || module->auxPid >= 0 || experimentAuxPID;
      for (int v = 0; v < state->nrOfDataRates; ++v) {
        const DRFlowValue_t* value = state->dataRate[v];
        if (value->flowType == DR_FLOW_VALUE_DEFAULT && sends(value) && !pid) return true;
        if (value->flowType == DR_FLOW_VALUE_AUXILIARY && sends(value) && !auxPid) return true;
      }
    }
  }
  // Mode rates are tested against the PIDs of the experiment directly, so these also count when a
  // definition is checked, unlike for the modules above.
  if (modesSelected(kind)) {
    for (int m = 0; m < experiment->nrOfModes; ++m) {
      const DRMode_t* mode = experiment->mode[m];
      for (int v = 0; v < mode->nrOfNominalDataRates; ++v) {
        const DRFlowValue_t* value = mode->nominalDataRate[v];
        if (value->flowType == DR_FLOW_VALUE_DEFAULT && sends(value) && experiment->dataflowPID < 0) return true;
        if (value->flowType == DR_FLOW_VALUE_AUXILIARY && sends(value) && experiment->dataflowAuxPID < 0) return true;
      }
    }
  }
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    const DRAction_s* action = experiment->action[a];
    // A PID on the action, or on the experiment when its own dataflow is checked, covers all
    // DEFAULT data of the action, so nothing more of it is examined.
    if (!actionSelected(action, kind, owner) || action->pid >= 0 || experimentPID) continue;
    for (int v = 0; v < action->nrOfDataRateIncreases; ++v)
      if (action->dataRateIncrease[v]->flowType == DR_FLOW_VALUE_DEFAULT && sends(action->dataRateIncrease[v]))
        return true;
    for (int v = 0; v < action->nrOfDataVolumes; ++v)
      if (action->dataVolume[v]->flowType == DR_FLOW_VALUE_DEFAULT && sends(action->dataVolume[v])) return true;
    // The mere presence of a rate profile counts as data; its values are not looked at.
    if (action->nrOfDataRateProfileValues > 0) return true;
  }
  return false;
}

// Checks one dataflow in steps that end at the first problem. select() copies the flow of the
// action, module, experiment or definition into flow_, checkTarget() resolves the experiment it
// names into target_, and the later steps rely on both. Two writes leave this class: the target
// may be marked as a mass memory, and the owner's default-store flag may be set.
class DataflowCheck {
 public:
  // A null owner becomes an empty string, so label comparisons and notes can use it directly.
  DataflowCheck(DRExperiment_t* experiment, int kind, const char* expLabel, const char* owner)
      : experiment_(experiment), kind_(kind), expLabel_(expLabel), owner_(owner != nullptr ? owner : "") {}

  void run(DRAction_s* action, DRModule_t* module, DRDataFlowDef_t* definition) {
    if (!select(action, module, definition)) return;
    // checkTarget must run first: checkMassMemory and the store checks dereference target_ without
    // testing it.
    if (!checkTarget() || !checkMassMemory()) return;
    // A TO that was resolved through a definition skips the store rules for plain TO flows,
    // because a definition is checked on its own as a flow to a named store.
    if (flow_.type == DR_DATAFLOW_TO && !throughDefinition_ && !checkToFlow()) return;
    if (!checkByType()) return;
    if (kind_ == DR_FLOW_EXPERIMENT && !checkDownlinkOnly()) return;
    // Tested last, once the flow itself is valid. An action or module with TO_FLOW is exempt,
    // since the definition carries its own bus. An experiment with TO_FLOW has become TO by now,
    // so its bus is tested.
    if (flow_.hasDataBus && flow_.type != DR_DATAFLOW_TO_FLOW && DRGetDataBusL(text(flow_.dataBus)) == nullptr) {
      DR_CHECK_ERROR("Invalid dataflow data bus %s", text(flow_.dataBus));
      referenceLine();
    }
  }

 private:
  void referenceLine() const {
    switch (kind_) {
      case DR_FLOW_ACTION:
        DR_NOTE("Referenced by action %s in exp %s", owner_, expLabel_);
        break;
      case DR_FLOW_MODULE:
        DR_NOTE("Referenced by module %s in exp %s", owner_, expLabel_);
        break;
      case DR_FLOW_DEFINITION:
        DR_NOTE("Referenced by dataflow def %s in exp %s", owner_, expLabel_);
        break;
      default:
        DR_NOTE("Referenced by experiment %s", expLabel_);
        break;
    }
  }

  // Reads the default dataflow as declared. The store flag is passed by address so that it is set
  // in the experiment itself.
  void takeExperimentFlow() {
    flow_.type = experiment_->dataflow;
    flow_.target = experiment_->dataflowTarget;
    flow_.store = experiment_->dataflowStore;
    flow_.flowName = experiment_->dataflowTargetFlow;
    flow_.hasDataBus = experiment_->hasDataBus != 0;
    flow_.dataBus = experiment_->dataBus;
    flow_.defaultStore = &experiment_->dataflowSpare;
  }

  // A TO_FLOW default goes through its dataflow definition to an experiment.
  bool resolveFlowDefinition() {
    const DRDataFlowDef_t* definition = findDefinition(experiment_, flow_.flowName);
    if (definition == nullptr) {
      DR_CHECK_ERROR("Dataflow definition %s not found", text(flow_.flowName));
      DR_NOTE("Referenced by experiment %s", expLabel_);
      return false;
    }
    if (!isExperimentDefinition(definition->type)) {
      DR_CHECK_ERROR("Dataflow %s has no experiment defined", definition->label);
      DR_NOTE("In default dataflow of experiment %s", expLabel_);
      return false;
    }
    // Only the copy in flow_ changes; experiment_->dataflow stays TO_FLOW, which selectDefinition
    // and checkCompressOrReset depend on. Store and data bus remain those of the experiment.
    flow_.type = DR_DATAFLOW_TO;
    flow_.target = definition->targetExperiment;
    throughDefinition_ = true;
    // If the definition names the target itself, a bad target ends this check without a message,
    // because checking that definition reports the same target. Otherwise the error would appear
    // twice.
    silentTarget_ = toStoreDefinition(definition->type);
    return true;
  }

  // Reads just the pointer that matches kind_, so the other two may be null. False ends the whole
  // check, whether or not something was reported.
  bool select(DRAction_s* action, DRModule_t* module, DRDataFlowDef_t* definition) {
    switch (kind_) {
      case DR_FLOW_ACTION:
        flow_ = Flow{action->dataflowType, action->dataflowTarget,     action->dataflowStore,
                     action->dataflowTargetFlow, action->hasDataBus != 0, action->dataBus,
                     &action->dataflowSpare};
        return true;
      case DR_FLOW_MODULE:
        flow_ = Flow{module->dataflowType, module->dataflowTarget,     module->dataflowStore,
                     module->dataflowTargetFlow, module->hasDataBus != 0, module->dataBus,
                     &module->dataflowSpare};
        return true;
      case DR_FLOW_EXPERIMENT:
        // Refused before the flow is read, so the later rules on local memory see zero or a
        // positive amount when an experiment's own dataflow is checked.
        if (experiment_->localMemory < 0.0) {
          DR_CHECK_ERROR("Experiment %s has negative local memory", expLabel_);
          return false;
        }
        takeExperimentFlow();
        return flow_.type != DR_DATAFLOW_TO_FLOW || resolveFlowDefinition();
      default:
        return selectDefinition(definition);
    }
  }

  // A dataflow definition always ends in a data store of a mass memory.
  bool selectDefinition(const DRDataFlowDef_t* definition) {
    const char* target = nullptr;
    // The target comes from the definition if it names one, else from the experiment's own
    // dataflow, if need be through the definition that dataflow refers to.
    if (toStoreDefinition(definition->type)) {
      target = definition->targetExperiment;
    } else if (experiment_->dataflow == DR_DATAFLOW_TO || experiment_->dataflow == DR_DATAFLOW_TO_DS) {
      target = experiment_->dataflowTarget;
    } else if (experiment_->dataflow == DR_DATAFLOW_TO_FLOW) {
      const DRDataFlowDef_t* viaFlow = findDefinition(experiment_, experiment_->dataflowTargetFlow);
      // Silent because resolveFlowDefinition reports both cases when the dataflow of the
      // experiment is checked.
      if (viaFlow == nullptr || !isExperimentDefinition(viaFlow->type)) return false;
      target = viaFlow->targetExperiment;
    } else {
      // Reached when the experiment has no dataflow or one that does not send, such as FROM, so
      // there is no mass memory in which to look for the store.
      DR_CHECK_ERROR("Experiment %s has no dataflow experiment", expLabel_);
      return false;
    }
    // Starts from an empty flow, which leaves defaultStore null. With type TO_DS the definition
    // then follows the same rules as an action or module that names a store.
    flow_ = Flow{};
    flow_.type = DR_DATAFLOW_TO_DS;
    flow_.target = target;
    flow_.store = definition->targetStore;
    flow_.hasDataBus = definition->hasDataBus != 0;
    flow_.dataBus = definition->dataBus;
    return true;
  }

  // Flow types whose target must be resolved. For the others target_ stays null, so a type whose
  // checks use target_ has to be listed here.
  bool namesTarget() const {
    switch (flow_.type) {
      case DR_DATAFLOW_TO:
      case DR_DATAFLOW_FROM:
      case DR_DATAFLOW_TO_DS:
      case DR_DATAFLOW_FROM_DS:
      case DR_DATAFLOW_FROM_FTS:
      case DR_DATAFLOW_COMPRESS_DS:
      case DR_DATAFLOW_RESET_DS:
        return true;
      default:
        return false;
    }
  }

  bool checkTarget() {
    if (!namesTarget()) return true;
    target_ = DRGetExperimentL(text(flow_.target));
    // For COMPRESS_DS and RESET_DS the target is the experiment whose stored data is meant. It is
    // matched later by label against the stores, so an unknown experiment passes here and leaves
    // target_ null.
    const bool compressOrReset = flow_.type == DR_DATAFLOW_COMPRESS_DS || flow_.type == DR_DATAFLOW_RESET_DS;
    if (target_ == nullptr && !compressOrReset) {
      if (silentTarget_) return false;
      DR_CHECK_ERROR("Unknown dataflow experiment %s", text(flow_.target));
      referenceLine();
      return false;
    }
    // Compares addresses, not labels. Naming the own experiment is refused for COMPRESS_DS and
    // RESET_DS too.
    if (target_ == experiment_) {
      if (silentTarget_) return false;
      DR_CHECK_ERROR("Recursive dataflow experiment %s", text(flow_.target));
      if (kind_ == DR_FLOW_ACTION || kind_ == DR_FLOW_MODULE) referenceLine();
      return false;
    }
    return true;
  }

  bool massMemoryError(const char* format) const {
    DR_CHECK_ERROR(format, target_->label);
    DR_NOTE("In mass memory exp referenced by exp %s", expLabel_);
    return false;
  }

  // The target of a flow to or from storage is a mass memory.
  bool checkMassMemory() {
    const int type = flow_.type;
    // The types that get past this line are among those for which checkTarget guarantees a target.
    if (type != DR_DATAFLOW_TO && type != DR_DATAFLOW_TO_DS && !isFrom(type)) return true;
    switch (target_->dataflow) {
      case DR_DATAFLOW_NONE:
        // An experiment without a dataflow of its own that receives data is a mass memory.
        target_->dataflow = DR_DATAFLOW_MASS_MEMORY;
        // Either local memory or at least one data store is enough to receive data.
        if (target_->localMemory <= 0.0 && target_->nrOfDataStores == 0)
          return massMemoryError("Experiment %s must have local memory");
        if (DRHasNegativeDatarate(target_, DR_FLOW_EXPERIMENT, "")) return massMemoryError("Experiment %s has negative datarate");
        return true;
      case DR_DATAFLOW_TO:
      case DR_DATAFLOW_TO_DS:
        return massMemoryError("Experiment %s has TO dataflow defined");
      case DR_DATAFLOW_FROM:
      case DR_DATAFLOW_FROM_DS:
      case DR_DATAFLOW_FROM_FTS:
        return massMemoryError("Experiment %s has FROM dataflow defined");
      case DR_DATAFLOW_TO_FLOW:
        return massMemoryError("Experiment %s has TO_FLOW dataflow defined");
      default:
        return true;
    }
  }

  // Returns true when the flow is acceptable, that is, with local memory or without negative
  // rates, and false after reporting. With local memory of 10, a rate of -5 passes; with 0 it is
  // an error.
  bool negativeWithoutLocalMemory(const char* note) const {
    if (experiment_->localMemory != 0.0 || !DRHasNegativeDatarate(experiment_, kind_, owner_)) return true;
    DR_CHECK_ERROR("Experiment %s has negative datarate", expLabel_);
    DR_NOTE("%s", note);
    return false;
  }

  // Rules for a plain TO flow. A mass memory without stores takes everything, and a store labelled
  // like the experiment takes its data. Failing both, data without a PID has no store to go to.
  bool checkToFlow() {
    if (!negativeWithoutLocalMemory("In exp with TO dataflow and no local mem")) return false;
    if (target_->nrOfDataStores == 0 || findStore(target_, expLabel_) != nullptr) return true;
    // The setting is read first; when it is on, unrouted data is accepted without being searched
    // for.
    if (!DRSetting(TO_SSMM_NO_DEF_FLOW) && sendsUnroutedData(experiment_, kind_, owner_)) {
      DR_CHECK_ERROR("Experiment %s has no data store in %s", expLabel_, target_->label);
      DR_NOTE("Mass memory shall define data stores for");
      DR_NOTE("all experiments that send data to it");
      return false;
    }
    // Reached when the mass memory has stores but none for this experiment, and the data is either
    // covered by PIDs or allowed by the setting. Tells the owner's record that no default store
    // exists under its label.
    if (flow_.defaultStore != nullptr) *flow_.defaultStore = 1;
    return true;
  }

  // A FROM flow may have neither local memory nor negative rates. Local memory is tested first, so
  // an experiment with both gets one message.
  bool fromRules() const {
    const char* error = nullptr;
    if (experiment_->localMemory > 0.0) {
      error = "Experiment %s has local memory defined";
    } else if (DRHasNegativeDatarate(experiment_, kind_, owner_)) {
      error = "Experiment %s has negative datarate";
    }
    if (error == nullptr) return true;
    DR_CHECK_ERROR(error, expLabel_);
    DR_NOTE("In exp with FROM dataflow");
    return false;
  }

  // The named store of the mass memory.
  const DRDataStore_t* storeInMassMemory() const {
    // Null means that the error has been reported, so callers just stop. A mass memory without
    // stores gets an extra note to tell it apart from a misspelt store label.
    if (target_->nrOfDataStores == 0) {
      DR_CHECK_ERROR("Data store %s not defined in %s", text(flow_.store), target_->label);
      DR_NOTE("Experiment %s has no data stores defined", target_->label);
      referenceLine();
      return nullptr;
    }
    const DRDataStore_t* store = findStore(target_, flow_.store);
    if (store == nullptr) {
      DR_CHECK_ERROR("Data store %s not defined in %s", text(flow_.store), target_->label);
      referenceLine();
    }
    return store;
  }

  bool checkToStore() const {
    if (!negativeWithoutLocalMemory("In exp with TO dataflow and no local mem")) return false;
    const DRDataStore_t* store = storeInMassMemory();
    if (store == nullptr) return false;
    // A NAMED store is reserved for the experiment in kindLabel; data from another experiment may
    // not go there.
    if (store->kind == DR_STORE_NAMED && !YRKCompareLabels(store->kindLabel, expLabel_)) {
      DR_CHECK_ERROR("Incompatible data store experiment %s", store->kindLabel);
      DR_NOTE("For data store %s in mass memory %s", store->label, target_->label);
      referenceLine();
      return false;
    }
    // Stricter than the first test of this method: local memory makes negative rates acceptable
    // for other stores, but not for an HK store.
    if (store->kind == DR_STORE_HK && DRHasNegativeDatarate(experiment_, kind_, owner_)) {
      DR_CHECK_ERROR("Experiment %s has negative datarate", expLabel_);
      DR_NOTE("In exp with TO dataflow to HK data store");
      return false;
    }
    return true;
  }

  // Returns false in every case, so callers can end with it. The note treats owner_ as an action,
  // the owner the compress and reset checks are written for.
  bool actionReference() const {
    DR_NOTE("Referenced by action %s in exp %s", owner_, expLabel_);
    return false;
  }

  // The store of `experiment` for the experiment whose data a COMPRESS_DS or
  // RESET_DS names.
  bool storeFor(const DRExperiment_t* holder, const char* typeLabel, const char* firstNote, const char* secondNote,
                const char* secondLabel) const {
    // This is the experiment whose data is compressed or reset; holder is the one that should have
    // a store for it, and may be null. Each note format must contain one placeholder, for
    // typeLabel and secondLabel respectively.
    const char* named = text(flow_.target);
    if (holder == nullptr || holder->nrOfDataStores == 0) {
      DR_CHECK_ERROR("Experiment %s has no data stores defined", holder != nullptr ? holder->label : "");
    } else if (findStore(holder, named) == nullptr) {
      DR_CHECK_ERROR("Experiment %s has no data store in %s", named, holder->label);
    } else {
      return true;
    }
    DR_NOTE(firstNote, typeLabel);
    DR_NOTE(secondNote, secondLabel);
    return actionReference();
  }

  // Where the store must be depends on the dataflow of the experiment and not on the flow under
  // check: in the experiment itself if it is a mass memory or has no dataflow, else in the mass
  // memory it sends to.
  bool checkCompressOrReset() const {
    const char* typeLabel = DRGetEnumerationLabel(DR_ENUM_FLOW_TYPE, flow_.type);
    const DRExperiment_t* massMemory = DRGetExperimentL(text(experiment_->dataflowTarget));
    switch (experiment_->dataflow) {
      case DR_DATAFLOW_NONE:
      // Both values are accepted because an experiment is marked as a mass memory only once a flow
      // that names it has been checked.
      case DR_DATAFLOW_MASS_MEMORY:
        return storeFor(experiment_, typeLabel, "Dataflow %s references an experiment for",
                        "which a data store shall be defined in %s", expLabel_);
      case DR_DATAFLOW_TO:
        return storeFor(massMemory, typeLabel, "Dataflow %s shall reference a mass memory",
                        "device with a data store for experiment %s", text(flow_.target));
      case DR_DATAFLOW_FROM:
      case DR_DATAFLOW_FROM_DS:
      case DR_DATAFLOW_FROM_FTS:
        DR_CHECK_ERROR("Dataflow %s not allowed on downlink device", typeLabel);
        return actionReference();
      case DR_DATAFLOW_TO_DS:
        // Here the store is the one the experiment itself writes to; the target named by the flow
        // is not compared with it.
        if (massMemory != nullptr && findStore(massMemory, experiment_->dataflowStore) != nullptr) return true;
        DR_CHECK_ERROR("Data store %s not defined in %s", text(experiment_->dataflowStore),
                       text(experiment_->dataflowTarget));
        return actionReference();
      case DR_DATAFLOW_TO_FLOW: {
        const DRDataFlowDef_t* definition = findDefinition(experiment_, experiment_->dataflowTargetFlow);
        const DRExperiment_t* viaFlow =
            definition != nullptr ? DRGetExperimentL(text(definition->targetExperiment)) : nullptr;
        // Through a definition it is enough that the target has some data store; which one is not
        // tested.
        if (viaFlow != nullptr && viaFlow->nrOfDataStores > 0) return true;
        DR_CHECK_ERROR("Experiment %s has no data stores defined", viaFlow != nullptr ? viaFlow->label : "");
        return actionReference();
      }
      default:
        return true;
    }
  }

  // Rules that depend on the type of the flow. A plain TO has no case because run() has already
  // handled it.
  bool checkByType() const {
    switch (flow_.type) {
      case DR_DATAFLOW_FROM:
        return fromRules();
      case DR_DATAFLOW_TO_DS:
        return checkToStore();
      case DR_DATAFLOW_FROM_DS:
        // fromRules goes first, so a missing store is reported only if the flow is otherwise
        // valid. Unlike for TO_DS, the kind of the store does not matter.
        return fromRules() && storeInMassMemory() != nullptr;
      case DR_DATAFLOW_FROM_FTS:
        if (!fromRules()) return false;
        if (target_->nrOfFTSs > 0) return true;
        DR_CHECK_ERROR("Experiment %s has no FTS definitions", target_->label);
        DR_NOTE("In exp %s with FROM_FTS dataflow", expLabel_);
        return false;
      case DR_DATAFLOW_COMPRESS:
        // COMPRESS names no store, so it is accepted only if the experiment has no stores among
        // which one would have to be chosen.
        if (experiment_->nrOfDataStores == 0) return true;
        DR_CHECK_ERROR("Dataflow COMPRESS not allowed on mass memory");
        DR_NOTE("COMPRESS_DS shall be used here to define");
        DR_NOTE("a specific data store to be compressed");
        return actionReference();
      case DR_DATAFLOW_COMPRESS_DS:
      case DR_DATAFLOW_RESET_DS:
        return checkCompressOrReset();
      // Seen for actions and modules; the TO_FLOW of an experiment was turned into TO by
      // resolveFlowDefinition.
      case DR_DATAFLOW_TO_FLOW:
        if (findDefinition(experiment_, flow_.flowName) != nullptr) return true;
        DR_CHECK_ERROR("Dataflow definition %s not found", text(flow_.flowName));
        referenceLine();
        return false;
      default:
        return true;
    }
  }

  // Housekeeping volumes and frame overheads belong to downlink devices.
  bool checkDownlinkOnly() const {
    // Uses the declared dataflow. FROM and FROM_FTS count as downlink here, FROM_DS does not.
    const int type = experiment_->dataflow;
    const bool downlink = type == DR_DATAFLOW_FROM || type == DR_DATAFLOW_FROM_FTS;
    // A negative volume is wrong on every device and is tested first; a positive one needs a
    // downlink device, and zero passes everywhere. The frame overhead below follows the same
    // pattern.
    if (experiment_->hkDataVolume < 0.0) {
      DR_CHECK_ERROR("Experiment %s has negative HK data volume", expLabel_);
      return false;
    }
    if (experiment_->hkDataVolume > 0.0 && !downlink) {
      DR_CHECK_ERROR("HK data volume must be on downlink device");
      DR_NOTE("In HK data volume of experiment %s", expLabel_);
      return false;
    }
    if (experiment_->tmFrameOverhead < 0.0) {
      DR_CHECK_ERROR("Experiment %s has negative TM frame overhead", expLabel_);
      return false;
    }
    if (experiment_->tmFrameOverhead > 0.0 && !downlink) {
      DR_CHECK_ERROR("TM frame overhead must be on downlink device");
      DR_NOTE("In TM frame overhead of experiment %s", expLabel_);
      return false;
    }
    return true;
  }

  DRExperiment_t* experiment_;
  int kind_;
  const char* expLabel_;
  const char* owner_;
  Flow flow_;
  // Set by checkTarget. Null until then, for flow types without a target, and possibly for
  // COMPRESS_DS and RESET_DS.
  DRExperiment_t* target_ = nullptr;
  bool throughDefinition_ = false;
  bool silentTarget_ = false;
};

}  // namespace

// Returns 1 at the first negative rate or volume among the modules, modes and actions that kind
// and owner select, else 0. A null experiment gives 0. Rate profiles of actions are not examined.
int DRHasNegativeDatarate(const DRExperiment_t* experiment, int kind, const char* owner) {
  if (experiment == nullptr) return 0;
  owner = owner != nullptr ? owner : "";
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    const DRModule_t* module = experiment->module[m];
    if (!moduleSelected(module, kind, owner)) continue;
    for (int s = 0; s < module->nrOfModuleStates; ++s)
      if (negativeRates(module->moduleState[s]->dataRate, module->moduleState[s]->nrOfDataRates)) return 1;
  }
  if (modesSelected(kind)) {
    for (int m = 0; m < experiment->nrOfModes; ++m) {
      const DRMode_t* mode = experiment->mode[m];
      // Modes have two lists of rates, nominal and equivalent, and a negative value in either one
      // counts.
      if (negativeRates(mode->nominalDataRate, mode->nrOfNominalDataRates) ||
          negativeRates(mode->equivalentDataRate, mode->nrOfEquivalentDataRates))
        return 1;
    }
  }
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    const DRAction_s* action = experiment->action[a];
    if (!actionSelected(action, kind, owner)) continue;
    if (negativeRates(action->dataRateIncrease, action->nrOfDataRateIncreases) ||
        negativeRates(action->dataVolume, action->nrOfDataVolumes))
      return 1;
  }
  return 0;
}

void DRCheckDataflow(DRExperiment_t* experiment, DRAction_s* action, DRModule_t* module, DRDataFlowDef_t* definition,
                     int kind, const char* expLabel, const char* owner) {
  if (experiment == nullptr) return;
  // Each kind needs its own object, which select() dereferences without a test. A kind without its
  // object is skipped silently; the objects of the other kinds may be null.
  if ((kind == DR_FLOW_ACTION && action == nullptr) || (kind == DR_FLOW_MODULE && module == nullptr) ||
      (kind == DR_FLOW_DEFINITION && definition == nullptr))
    return;
  // The checker lives for this one call; results leave it as reported messages and as marks on the
  // experiments, actions and modules.
  DataflowCheck(experiment, kind, expLabel, owner).run(action, module, definition);
}
