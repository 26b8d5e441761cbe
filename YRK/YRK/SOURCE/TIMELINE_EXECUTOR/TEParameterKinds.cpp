#include <cstdarg>
#include <cstdio>
#include <limits>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Each parameter of a start acts by its resource kind: durations, power, data
// rates and volumes, repetition, PID routing and definitions, data stores and
// priorities, FTS settings, virtual channels, transfers, deletions and files.

namespace {

enum {
  kDuration = 1,
  kMinDuration = 2,
  kCompression = 3,
  kPacketSize = 4,
  kRepeat = 5,
  kSeparation = 6,
  kDataStore = 7,
  kPriority = 8,
  kAvgPower = 9,
  kAllPower = 12,
  kAvgRate = 13,
  kAllRate = 16,
  kAvgVolume = 17,
  kAllVolume = 20,
  kPIDNumber = 21,
  kPIDModule = 22,
  kPIDAction = 23,
  kPIDDef = 24,
  kPIDEnable = 25,
  kPIDDataStore = 26,
  kFTSDataStore = 27,
  kFTSIndex = 28,
  kFTSUpdate = 29,
  kFTSEnable = 30,
  kFTSVolume = 31,
  kSourceStore = 32,
  kTargetStore = 33,
  kDeleteStore = 34,
  kStartTime = 35,
  kEndTime = 36,
  kDeltaTime = 37,
  kTransferVolume = 38,
  kTransferFile = 39,
  kFileStore = 40,
  kFileName = 41,
  kElapsedTime = 42,
  kFileSize = 43,
  kOpenFile = 44,
  kCloseFile = 45,
  kMoveFile = 46,
  kDeleteFile = 47,
  kDeleteVolume = 48,
  kVirtualChannel = 49,
  kVCPriority = 50,
  kVCEnable = 51,
  kVCStore = 52,
  kVCStorePriority = 53,
  kVCVolume = 54,
  kVCEntryUpdate = 55
};

const int kMaxPID = 65535;

// A priority is an int from `lowest` on (0 for a data store, where above 98
// means not downlinked; 1 for virtual channels). A larger unsigned value
// (4294967256) would wrap to a negative priority, which the packet round
// robin takes for "none": it is refused instead.
bool priorityInRange(double value, double lowest) {
  return value >= lowest && value <= static_cast<double>(std::numeric_limits<int>::max());
}

// The context of one parameter's interpretation.
struct Interpretation {
  TEAction_t* action;
  TEExperiment_t* experiment;
  TEStartValues_t* values;
  TEParameter_t* parameter;

  const DRParamValue_t& value() const { return parameter->value; }
  const char* label() const { return parameter->definition->label; }
  double scaled() const { return parameter->unitFactor * TEValueNumber(value()); }

  void conflict(const char* type, const char* format, ...) const
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
  {
    char text[TE_CONFLICT_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TEReportConflict(action->experimentName, type, text, "ACTION", 3, 0);
  }

  // The number of the value; an enumerated label through the parameter's
  // value definitions (false after reporting `code` when it has no number).
  bool number(double* x, int code) const {
    if (value().valueType == DR_VALUE_TEXT) {
      int enumerated = 0;
      if (!TEEnumeratedNumber(parameter->definition, value().text, &enumerated)) {
        TEReportInternalError(code);
        return false;
      }
      *x = enumerated;
      return true;
    }
    *x = TEValueNumber(value());
    return true;
  }

  // The integer of the value, as `number`.
  bool integer(int* result, int code) const {
    double x = 0.0;
    if (!number(&x, code)) return false;
    *result = static_cast<int>(x);
    return true;
  }

  // The store of the experiment with that data-store ID; -1 when none.
  int store(int id) const { return TEGetDataStoreByID(action->experimentIndex, id); }
};

bool isDefinedPID(const Interpretation& in, int number, bool forDefinition, bool* error) {
  if (number < 0 || number > kMaxPID) {
    in.conflict("PID_NUMBER", "Invalid PID number %d in param %s", number, in.label());
    *error = true;
    return false;
  }
  const TEPID_t* pid = TEGetPID(number);
  if (pid == nullptr) {
    in.conflict("PID_UNDEFINED", "Undefined PID %d referenced in param %s", number, in.label());
    *error = true;
    return false;
  }
  if (pid->experiment == in.action->experimentIndex) return true;
  // A definition may name another experiment's PID that receives this experiment's data.
  const TESourceFlow_t& source = in.experiment->sourceFlow;
  if (forDefinition && source.kind == TE_SOURCE_EXPLICIT && source.data != nullptr &&
      source.data->kind == TE_FLOW_DIRECT && pid->flowData.experiment == in.action->experimentIndex)
    return true;
  in.conflict("PID_EXPERIMENT", "Inconsistent exp %s for PID %d in param %s", in.action->experimentName, number,
              in.label());
  *error = true;
  return false;
}

bool checkBoolean(const Interpretation& in, int value, bool* error) {
  if (value == 0 || value == 1) return true;
  in.conflict("BOOLEAN", "Invalid boolean value %d in param %s", value, in.label());
  *error = true;
  return false;
}

// The current FTS slot for a store or index (a new one when the current slot
// already has either), or for a flag or volume (the first slot when none is
// open). Null after the internal error of too many slots.
TEFTSSlot_t* ftsSlot(TEStartValues_t* values, bool opening) {
  if (values->slots.empty()) {
    TEReportInternalError(3010);
    return nullptr;
  }
  if (values->slotsInUse == 0) {
    values->slotsInUse = 1;
    return &values->slots[0];
  }
  TEFTSSlot_t* current = &values->slots[static_cast<size_t>(values->slotsInUse - 1)];
  if (!opening || (!current->hasStore && !current->hasIndex)) return current;
  if (values->slotsInUse >= static_cast<int>(values->slots.size())) {
    TEReportInternalError(3010);
    return nullptr;
  }
  return &values->slots[static_cast<size_t>(values->slotsInUse++)];
}

bool storeParameter(const Interpretation& in, int* storeId, bool* error, bool wantSelective, bool checkSelection) {
  int id = 0;
  if (!in.integer(&id, 3070)) return false;
  const int index = in.store(id);
  if (index < 0) {
    in.conflict("DATA_STORE_ID", "Invalid data store ID %u in param %s", static_cast<unsigned>(id), in.label());
    *error = true;
    return true;
  }
  const TEDataStore_t* store = in.experiment->dataStores[index];
  if (checkSelection && store->filesLayer == 0 && (store->description->selective != 0) != wantSelective) {
    if (wantSelective) {
      in.conflict("SOURCE_STORE", "Non-selective source store %u in param %s", static_cast<unsigned>(id), in.label());
    } else {
      in.conflict("TARGET_STORE", "Selective target store %u in param %s", static_cast<unsigned>(id), in.label());
    }
    *error = true;
    return true;
  }
  *storeId = id;
  return true;
}

void timeParameter(const Interpretation& in, TETimeValue_t* time) {
  if (in.value().valueType != DR_VALUE_DATE && in.value().valueType != DR_VALUE_TIME) return;
  time->given = true;
  time->absolute = in.value().valueType == DR_VALUE_DATE;
  time->value = in.value().realValue;
}

bool positiveVolume(const Interpretation& in, double* volume, bool* error) {
  const double x = in.scaled();
  if (x > 0.0) {
    *volume = x;
    return true;
  }
  in.conflict("DATA_VOLUME", "Invalid data volume %g in param %s", TEValueNumber(in.value()), in.label());
  *error = true;
  return false;
}

bool textParameter(const Interpretation& in, char* text, bool* given, bool* error) {
  const int kind = in.value().valueType;
  if (kind != DR_VALUE_STRING && kind != DR_VALUE_TEXT && kind != DR_VALUE_UNCHECKED) {
    *error = true;
    return true;
  }
  YRKSafeStrCopy(text, TE_LABEL_SIZE, in.value().text);
  *given = true;
  return true;
}

// The store, PID and FTS kinds (7, 8, 21 to 34, 40); false after an internal error.
bool interpretStoreKinds(const Interpretation& in, int kind) {
  TEStartValues_t* values = in.values;
  int number = 0;
  switch (kind) {
    case kDataStore: {
      if (!in.integer(&number, 3070)) return false;
      const int index = in.store(number);
      if (index >= 0) {
        in.experiment->currentDataStore = in.experiment->dataStores[index];
        in.experiment->dataStoreFlag = 1;
      }
      return true;
    }
    case kPriority: {
      if (in.experiment->currentDataStore == nullptr) {
        in.conflict("NO_DATA_STORE", "No data store for priority param %s", in.label());
        return true;
      }
      double priority = 0.0;
      if (!in.number(&priority, 3081)) return false;
      if (!priorityInRange(priority, 0.0)) {
        in.conflict("DS_PRIORITY", "Invalid data store priority %.0f in param %s", priority, in.label());
        return true;
      }
      TEUpdateDataStorePriority(in.experiment->currentDataStore->description->label, in.action->experimentName,
                                static_cast<int>(priority));
      return true;
    }
    case kPIDNumber:
      if (!in.integer(&number, 3081)) return false;
      if (number != -1 && isDefinedPID(in, number, false, &values->pidRoutingError)) {
        values->hasPID = true;
        values->pid = number;
      }
      return true;
    case kPIDModule:
      values->module = TEGetModuleID(in.action->experimentName, in.value().text);
      if (values->module < 0) {
        in.conflict("MODULE", "Invalid module %s in param %s", in.value().text, in.label());
        values->pidRoutingError = true;
      } else {
        values->hasModule = true;
      }
      return true;
    case kPIDAction:
      values->actionIndex = TEGetActionID(in.action->experimentName, in.value().text);
      if (values->actionIndex < 0) {
        in.conflict("ACTION", "Invalid action %s in param %s", in.value().text, in.label());
        values->pidRoutingError = true;
      } else {
        values->hasAction = true;
      }
      return true;
    case kPIDDef:
      if (!in.integer(&number, 3081)) return false;
      if (isDefinedPID(in, number, true, &values->pidDefError)) {
        values->hasPIDDef = true;
        values->pidDef = number;
      }
      return true;
    case kPIDEnable:
      if (!in.integer(&number, 3081)) return false;
      if (checkBoolean(in, number, &values->pidDefError)) {
        values->hasPIDEnable = true;
        values->pidEnable = number;
      }
      return true;
    case kPIDDataStore:
      if (!in.integer(&number, 3070)) return false;
      values->hasPIDStore = true;
      values->pidStore = number;
      return true;
    case kFTSDataStore: {
      if (!in.integer(&number, 3070)) return false;
      const int index = in.store(number);
      if (index < 0) {
        in.conflict("DATA_STORE_ID", "Invalid data store ID %u in param %s", static_cast<unsigned>(number), in.label());
        values->ftsError = true;
        return true;
      }
      if (in.experiment->dataStores[index]->ftsIndex == -1) {
        in.conflict("DATA_STORE_FTS", "Non-FTS data store ID %u in param %s", static_cast<unsigned>(number),
                    in.label());
        values->ftsError = true;
        return true;
      }
      TEFTSSlot_t* slot = ftsSlot(values, true);
      if (slot == nullptr) return false;
      slot->hasStore = true;
      slot->store = number;
      return true;
    }
    case kFTSIndex: {
      if (!in.integer(&number, 3081)) return false;
      if (number < 1 || number > in.experiment->nrOfFTSs) {
        in.conflict("FTS_INDEX", "Invalid FTS index %d in param %s", number, in.label());
        values->ftsError = true;
        return true;
      }
      TEFTSSlot_t* slot = ftsSlot(values, true);
      if (slot == nullptr) return false;
      slot->hasIndex = true;
      slot->index = number;
      return true;
    }
    case kFTSUpdate:
    case kFTSEnable: {
      if (!in.integer(&number, 3081)) return false;
      if (!checkBoolean(in, number, &values->ftsError)) return true;
      TEFTSSlot_t* slot = ftsSlot(values, false);
      if (slot == nullptr) return false;
      (kind == kFTSUpdate ? slot->hasUpdate : slot->hasEnable) = true;
      (kind == kFTSUpdate ? slot->update : slot->enable) = number;
      return true;
    }
    case kFTSVolume: {
      double volume = 0.0;
      if (!positiveVolume(in, &volume, &values->ftsError)) return true;
      TEFTSSlot_t* slot = ftsSlot(values, false);
      if (slot == nullptr) return false;
      slot->hasVolume = true;
      slot->volume = volume;
      return true;
    }
    case kSourceStore:
      if (!storeParameter(in, &values->sourceStore, &values->transferError, true, true)) return false;
      values->hasSource = values->hasSource || !values->transferError;
      return true;
    case kTargetStore:
      if (!storeParameter(in, &values->targetStore, &values->transferError, false, true)) return false;
      values->hasTarget = values->hasTarget || !values->transferError;
      return true;
    case kDeleteStore: {
      bool error = false;
      if (!storeParameter(in, &values->deleteStore, &error, false, false)) return false;
      values->hasDeleteStore = !error;
      return true;
    }
    case kFileStore: {
      bool error = false;
      if (!storeParameter(in, &values->sourceStore, &error, false, false)) return false;
      values->hasSource = !error;
      return true;
    }
    default:
      return true;
  }
}

// The kinds that set a resource, a timing, a file or a virtual-channel value.
bool interpretValueKinds(const Interpretation& in, int kind) {
  TEAction_t* action = in.action;
  TEStartValues_t* values = in.values;
  const double x = in.scaled();
  if (kind >= kAvgPower && kind < kAllPower) {
    action->powerIncrease[kind - kAvgPower] = x;
  } else if (kind == kAllPower) {
    for (double& power : action->powerIncrease) power = x;
  } else if (kind >= kAvgRate && kind < kAllRate) {
    action->dataRateIncrease[kind - kAvgRate] = x;
  } else if (kind == kAllRate) {
    for (double& rate : action->dataRateIncrease) rate = x;
  } else if (kind >= kAvgVolume && kind < kAllVolume) {
    action->dataVolume[kind - kAvgVolume] = x;
  } else if (kind == kAllVolume) {
    for (double& volume : action->dataVolume) volume = x;
  }
  switch (kind) {
    case kDuration:
      action->duration = x;
      break;
    case kMinDuration:
      action->minimumDuration = x;
      break;
    case kCompression:
      action->compression = x;
      break;
    case kPacketSize:
      if (in.experiment->currentDataStore == nullptr) {
        in.conflict("NO_DATA_STORE", "No data store for packet size param %s", in.label());
      } else if (in.experiment->currentDataStore->filesLayer != 0) {
        in.conflict("DATA_STORE_ID",
                    "Invalid data store for packet size param %s, the datastore has the files layer enabled",
                    in.label());
      } else {
        in.experiment->currentDataStore->packetSize = TEValueNumber(in.value());
      }
      break;
    case kRepeat:
      action->repeatCount = static_cast<int>(TEValueNumber(in.value()));
      action->repeatDefined = 1;
      break;
    case kSeparation:
      if (in.value().valueType == DR_VALUE_TIME) action->separation = in.value().realValue;
      break;
    case kStartTime:
      timeParameter(in, &values->start);
      break;
    case kEndTime:
      timeParameter(in, &values->end);
      break;
    case kDeltaTime:
      if (in.value().valueType == DR_VALUE_TIME) {
        values->hasDelta = true;
        values->delta = in.value().realValue;
      }
      break;
    case kTransferVolume:
      values->hasTransferVolume = positiveVolume(in, &values->transferVolume, &values->transferError);
      break;
    case kTransferFile:
      values->hasTransferVolume = true;
      values->transferVolume = 0.0;
      break;
    case kFileName:
      return textParameter(in, values->fileName, &values->hasFileName, &values->fileError);
    case kElapsedTime:
      return textParameter(in, values->elapsedParam, &values->hasElapsedParam, &values->fileError);
    case kFileSize:
      return textParameter(in, values->sizeParam, &values->hasSizeParam, &values->fileError);
    case kOpenFile:
      values->openFile = true;
      break;
    case kCloseFile:
      values->closeFile = true;
      break;
    case kMoveFile:
      values->moveFile = true;
      break;
    case kDeleteFile:
      values->deleteFile = true;
      break;
    case kDeleteVolume:
      values->hasDeleteVolume = positiveVolume(in, &values->deleteVolume, &values->deleteError);
      break;
    case kVirtualChannel: {
      TEVirtualChannelCommand_t* command = TECreateNewVirtualChannelCommand(0);
      if (command == nullptr) return false;
      YRKSafeStrCopy(command->experimentName, sizeof command->experimentName, action->experimentName);
      YRKSafeStrCopy(command->channelName, sizeof command->channelName, in.value().text);
      YRKSafeStrCopy(command->actionName, sizeof command->actionName, action->actionName);
      break;
    }
    case kVCPriority:
    case kVCStorePriority: {
      const double priority = TEValueNumber(in.value());
      if (!priorityInRange(priority, 1.0)) {
        if (kind == kVCPriority) {
          in.conflict("VC_CHANGE_PRIORITY", "Invalid virtual channel priority %.0f in param %s", priority, in.label());
        } else {
          in.conflict("VC_CHANGE_PRIORITY", "Invalid virtual channel data store priority %.0f in param %s", priority,
                      in.label());
        }
        break;
      }
      return TEUpdateVirtualChannelCommand(in.parameter);
    }
    case kVCVolume:
      if (x > 0.0) return TEUpdateVirtualChannelCommand(in.parameter);
      in.conflict("DATA_VOLUME", "Invalid data volume %g in param %s", TEValueNumber(in.value()), in.label());
      break;
    case kVCEnable:
    case kVCStore:
    case kVCEntryUpdate:
      return TEUpdateVirtualChannelCommand(in.parameter);
    default:
      break;
  }
  return true;
}

// The value definition that the parameter's value matches; its run action is
// queued. False after an internal error.
bool matchValue(TEAction_t* action, TEParameter_t* parameter) {
  const DRParameter_s* description = parameter->definition;
  const DRParamValue_t& value = parameter->value;
  for (int d = 0; d < description->nrOfParamValues; ++d) {
    DRParVal_t* definition = description->paramValue[d];
    bool matched = false;
    if (definition->hasRawValue != 0 && value.calibType == DR_CALIB_RAW) {
      if (value.valueType >= DR_VALUE_BOOL && value.valueType <= DR_VALUE_UINT) {
        matched = static_cast<long long>(value.uintValue) == definition->rawValue;
      } else if (value.valueType == DR_VALUE_INT) {
        matched = value.intValue == definition->rawValue;
      } else {
        return TEReportInternalError(3031) != 0;
      }
    } else if (definition->hasText != 0 && value.calibType == DR_CALIB_ENG) {
      if (value.valueType != DR_VALUE_TEXT) return TEReportInternalError(3032) != 0;
      matched = definition->text != nullptr && YRKCompareLabels(definition->text, value.text) != 0;
    }
    if (!matched) continue;
    parameter->matchedValue = definition;
    if (definition->hasRunAction != 0 && definition->runAction != nullptr) {
      const DRAction_s* run = DRGetActionAC(action->experimentName, definition->runAction);
      const int id = TEGetActionID(action->experimentName, run != nullptr ? run->label : definition->runAction->label);
      if (id < 0) return TEReportInternalError(3033) != 0;
      void* grown = TEReallocateMemory(action->paramRuns, action->nrOfParamRuns, sizeof(TEParamRun_t), __FILE__,
                                       __LINE__);
      if (grown == nullptr) return false;
      action->paramRuns = static_cast<TEParamRun_t*>(grown);
      action->paramRuns[action->nrOfParamRuns++] = TEParamRun_t{id, definition->runAction};
    }
    return true;
  }
  return true;
}

}  // namespace

double TEValueNumber(const DRParamValue_t& value) {
  switch (value.valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      return static_cast<double>(value.uintValue);
    case DR_VALUE_INT:
      return static_cast<double>(value.intValue);
    default:
      return value.realValue;
  }
}

bool TEIsNumericValue(int valueType) {
  return valueType == DR_VALUE_BOOL || valueType == DR_VALUE_ENUM || valueType == DR_VALUE_UINT ||
         valueType == DR_VALUE_INT || valueType == DR_VALUE_REAL || valueType == DR_VALUE_DATE ||
         valueType == DR_VALUE_TIME;
}

bool TEInterpretParameters(TEAction_t* action, TEStartValues_t* values) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  for (int p = 0; p < action->nrOfParameters; ++p) {
    TEParameter_t* parameter = action->parameters[p];
    parameter->matchedValue = nullptr;
    if (parameter->passedDown != 0 || parameter->defined == 0) continue;
    const Interpretation in{action, experiment, values, parameter};
    const int kind = parameter->definition->resource;
    if (!interpretStoreKinds(in, kind) || !interpretValueKinds(in, kind)) return false;
  }
  for (int p = 0; p < action->nrOfParameters; ++p) {
    TEParameter_t* parameter = action->parameters[p];
    if (parameter->passedDown != 0 || parameter->defined == 0) continue;
    if (!matchValue(action, parameter)) return false;
  }
  return true;
}
