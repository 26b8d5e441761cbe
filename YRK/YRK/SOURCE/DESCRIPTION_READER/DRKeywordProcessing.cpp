// Keyword processing: the rules every keyword shares, and the keywords of the
// top level, the data buses, the experiment section and the link sections.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

DRCurrentRecords_t DRCurrent;

namespace {

const int kMaxPID = 65535;

const char* itemText(int nrOfItems, DRSyntaxItem_t** items, int position) {
  return position < nrOfItems ? items[position]->text : "";
}

void readCounter(const DRSyntaxItem_t* item) {
  int count = 0;
  // A count that is not a number announces no instance, like a negative one.
  if (!YRKCheckIfInt(item->text, &count) || count < 0) {
    DRItemError(item, "Invalid counter value, set to 0", item->text);
    count = 0;
  } else if (count == 0) {
    DRSetExplicitLineNumber(item->lineNumber);
    DR_WARNING("Counter value set to 0, no instances");
  }
  DRSectionItem_t* section = DRTopSection();
  if (section == nullptr) return;
  section->expected = count;
  DRGetPosition(section->position, sizeof section->position, item->lineNumber);
  for (int level = 0; level < DRSectionLevel; ++level)
    if (DRSection[level]->section == DR_SECTION_EXPERIMENT && DRCurrent.experimentPtr != nullptr)
      YRKSafeStrCopy(section->experiment, sizeof section->experiment, DRCurrent.experimentPtr->label);
}

void setVersion(const char* version, int nrOfItems, DRSyntaxItem_t** items) {
  DRMDBVersion.defined = 1;
  YRKSafeStrCopy(DRMDBVersion.label, sizeof DRMDBVersion.label, version);
  DRMDBVersion.hasDescription = nrOfItems > 1 ? 1 : 0;
  YRKSafeStrCopy(DRMDBVersion.description, sizeof DRMDBVersion.description, itemText(nrOfItems, items, 1));
}

// Later wins; the year decides, then the month, then the day.
bool isLater(int day, int month, int year, int currentDay, int currentMonth, int currentYear) {
  if (year != currentYear) return year > currentYear;
  if (month != currentMonth) return month > currentMonth;
  return day > currentDay;
}

void processMDBVersion(int nrOfItems, DRSyntaxItem_t** items) {
  const char* version = items[0]->text;
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment != nullptr) {
    bool listed = false;
    for (int i = 0; i < DRNrOfExpMDBVersions && !listed; ++i)
      listed = YRKCompareLabels(DRExpMDBVersions[i]->experiment, experiment->label) &&
               YRKCompareLabels(DRExpMDBVersions[i]->version, version);
    if (!listed) {
      DRExpMDBVersion_t* entry = DRCreateMDBVersion(experiment->label, version);
      if (entry != nullptr && !DRAppend(DRExpMDBVersions, DRNrOfExpMDBVersions, entry)) DRFreeMemory(entry);
    }
  }
  if (DRMDBVersion.defined == 0) {
    setVersion(version, nrOfItems, items);
    return;
  }
  if (YRKCompareLabels(DRMDBVersion.label, version)) return;
  if (!CRGetYRKBooleanSetting(VERSIONS_MAY_DIFFER)) {
    DR_ERROR("Incompatible MDB version found");
    DR_NOTE("New version %s differs from current version %s", version, DRMDBVersion.label);
    return;
  }
  int day = 0, month = 0, year = 0, currentDay = 0, currentMonth = 0, currentYear = 0;
  const bool currentValid = YRKGetMDBVersion(DRMDBVersion.label, &currentDay, &currentMonth, &currentYear) != 0;
  const bool newValid = YRKGetMDBVersion(version, &day, &month, &year) != 0;
  if (!currentValid || !newValid) {
    DR_WARNING("MDB versions could not be compared");
    if (!currentValid) DR_NOTE("Invalid current version name format %s", DRMDBVersion.label);
    if (!newValid) DR_NOTE("Invalid new version name format %s", version);
    DR_NOTE("Expected version name format DDMMYYYY");
    DR_NOTE("Current MDB version %s will be maintained", DRMDBVersion.label);
    return;
  }
  if (isLater(day, month, year, currentDay, currentMonth, currentYear)) setVersion(version, nrOfItems, items);
}

void processExperiment(int nrOfItems, DRSyntaxItem_t** items) {
  const char* label = items[0]->text;
  if (CRCheckIfIncluded(label) == 0) {
    DRSectionItem_t* section = DRTopSection();
    section->excluded = 1;
    section->counted = 0;
    return;
  }
  DRExperiment_t* experiment = DRCreateExperiment(label, itemText(nrOfItems, items, 1));
  if (experiment == nullptr) return;
  DRKeepPosition(experiment, items[0]);
  DRCurrent.experimentPtr = experiment;
  DRCurrent.excludeActionPtr = CRGetExcludeAction(label);
}

void processFactor(const DRSyntaxItem_t* item, double* factor) {
  YRKCheckIfReal(item->text, factor);
  if (*factor < 0.0) DRItemError(item, "Invalid factor %s, values shall be at least 0.0", item->text);
}

void processHKDataVolume(DRExperiment_t* experiment, int nrOfItems, DRSyntaxItem_t** items) {
  experiment->hasHkDataVolume = 1;
  experiment->hkDataVolume = DRReadItemValue(DR_KW_HK_DATA_VOLUME, items, 0);
  YRKSafeStrCopy(experiment->hkDataStore, sizeof experiment->hkDataStore, items[1]->text);
  YRKSafeStrCopy(experiment->hkSecondStore, sizeof experiment->hkSecondStore,
                 nrOfItems > 2 ? items[2]->text : experiment->hkDataStore);
}

void processExperimentKeyword(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  DRExperiment_t* experiment = DRCurrent.experimentPtr;
  if (experiment == nullptr) return;
  const DRSyntaxItem_t* first = items[0];
  switch (keyword) {
    case DR_KW_LOADLIBRARY:
      YRKSafeStrCopy(experiment->library, sizeof experiment->library, first->text);
      experiment->hasLibrary = 1;
      break;
    case DR_KW_LOCAL_MEMORY:
      experiment->localMemory = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_DATAFLOW: {
      const DRDataflowFields_t fields = {&experiment->dataflow,
                                         &experiment->dataflowTarget,
                                         &experiment->dataflowStore,
                                         &experiment->dataflowTargetFlow,
                                         &experiment->hasDataBus,
                                         &experiment->dataBus,
                                         "Experiment dataflow %s not allowed",
                                         "Experiment dataflow %s needs data store"};
      DRProcessDataflow(fields, nrOfItems, items);
      break;
    }
    case DR_KW_DATAFLOW_PID:
      DRReadPID(first, &experiment->dataflowPID);
      break;
    case DR_KW_DATAFLOW_AUX_PID:
      DRReadPID(first, &experiment->dataflowAuxPID);
      break;
    case DR_KW_PARAM_DATAFLOW:
      DRReplaceLabel(experiment->paramDataflow, first->text);
      break;
    case DR_KW_DATA_VOLUME_DATA_RATE:
      experiment->dataVolumeDataRate = DRReadItemValue(keyword, items, 0);
      if (experiment->dataVolumeDataRate < 0.0) {
        DRItemError(first, "Invalid data volume data rate %s", first->text);
        DR_NOTE("Data rate must be a non-negative value");
      }
      break;
    case DR_KW_HK_DATA_VOLUME:
      processHKDataVolume(experiment, nrOfItems, items);
      break;
    case DR_KW_TM_FRAME_OVERHEAD:
      experiment->tmFrameOverhead = DRReadItemValue(keyword, items, 0);
      break;
    case DR_KW_POWER_PROFILE_CHECK:
      DRCheckEnumeration(first->text, DR_ENUM_PROFILE_CHECK, &experiment->powerProfileCheck);
      break;
    case DR_KW_DATA_RATE_PROFILE_CHECK:
      DRCheckEnumeration(first->text, DR_ENUM_PROFILE_CHECK, &experiment->dataRateProfileCheck);
      break;
    case DR_KW_EXCLUSIVE_SUBSYSTEMS:
      DRSetLabelList(experiment->exclusiveSubsystem, experiment->nrOfExclusiveSubsystems, nrOfItems, items);
      break;
    case DR_KW_GLOBAL_ACTIONS:
      DRSetLabelList(experiment->globalAction, experiment->nrOfGlobalActions, nrOfItems, items);
      break;
    case DR_KW_VSTP_START_ACTIONS:
      DRSetLabelList(experiment->vstpStartAction, experiment->nrOfVSTPStartActions, nrOfItems, items);
      break;
    case DR_KW_VSTP_END_ACTIONS:
      DRSetLabelList(experiment->vstpEndAction, experiment->nrOfVSTPEndActions, nrOfItems, items);
      break;
    case DR_KW_GLOBAL_CONSTRAINTS:
      DRSetLabelList(experiment->globalConstraint, experiment->nrOfGlobalConstraints, nrOfItems, items);
      break;
    case DR_KW_OUTPUT_EVENTS:
      DRSetLabelList(experiment->outputEvent, experiment->nrOfOutputEvents, nrOfItems, items);
      break;
    case DR_KW_EXP_POWER_FACTOR:
      processFactor(first, &experiment->powerFactor);
      break;
    case DR_KW_EXP_DATARATE_FACTOR:
      processFactor(first, &experiment->dataRateFactor);
      break;
    case DR_KW_EXP_POWER_FACTOR_PARAM:
      YRKSafeStrCopy(experiment->powerFactorParameter, sizeof experiment->powerFactorParameter, first->text);
      break;
    case DR_KW_EXP_DATARATE_FACTOR_PARAM:
      YRKSafeStrCopy(experiment->dataRateFactorParameter, sizeof experiment->dataRateFactorParameter, first->text);
      break;
    default:
      break;
  }
}

// Lookup of the record a link section names; null when unknown.
void* findLinked(int section, const char* label, const DRAction_s* owner) {
  const char* experiment = DRCurrent.experimentPtr != nullptr ? DRCurrent.experimentPtr->label : "";
  switch (section) {
    case DR_SECTION_EXPERIMENT:
      return DRGetExperimentL(label);
    case DR_SECTION_FOV:
      return DRGetFOVL(experiment, label);
    case DR_SECTION_AREA:
      return DRGetAreaL(experiment, label);
    case DR_SECTION_MODULE:
      return DRGetModuleL(experiment, label);
    case DR_SECTION_MODULE_STATE:
      return DRCurrent.modulePtr != nullptr ? DRGetModuleStateL(experiment, DRCurrent.modulePtr->label, label)
                                            : nullptr;
    case DR_SECTION_MODE:
      return DRGetModeL(experiment, label);
    case DR_SECTION_PARAMETER:
      return DRGetParameterL(experiment, label, owner);
    case DR_SECTION_PARAMETER_VALUE: {
      const DRParameter_s* parameter = DRCurrent.paramPtr;
      if (parameter == nullptr) return nullptr;
      int raw = 0;
      const bool isNumber = YRKCheckIfInt(label, &raw) != 0;
      for (int i = 0; i < parameter->nrOfParamValues; ++i) {
        DRParVal_t* value = parameter->paramValue[i];
        if ((isNumber && value->hasRawValue != 0 && value->rawValue == raw) ||
            (value->hasText != 0 && YRKCompareLabels(value->text, label)))
          return value;
      }
      return nullptr;
    }
    case DR_SECTION_ACTION:
      return DRGetActionL(experiment, label);
    default:  // DR_SECTION_CONSTRAINT
      return DRGetConstraintL(experiment, label);
  }
}

void makeCurrent(int section, void* record, const char* label) {
  switch (section) {
    case DR_SECTION_EXPERIMENT:
      DRCurrent.experimentPtr = static_cast<DRExperiment_t*>(record);
      DRCurrent.excludeActionPtr = CRGetExcludeAction(label);
      break;
    case DR_SECTION_FOV:
      DRCurrent.fovPtr = static_cast<DRFOV_t*>(record);
      break;
    case DR_SECTION_AREA:
      DRCurrent.areaPtr = static_cast<DRArea_t*>(record);
      break;
    case DR_SECTION_MODULE:
      DRCurrent.modulePtr = static_cast<DRModule_t*>(record);
      break;
    case DR_SECTION_MODULE_STATE:
      DRCurrent.msPtr = static_cast<DRModuleState_t*>(record);
      break;
    case DR_SECTION_MODE:
      DRCurrent.modePtr = static_cast<DRMode_t*>(record);
      break;
    case DR_SECTION_PARAMETER:
      DRCurrent.paramPtr = static_cast<DRParameter_s*>(record);
      break;
    case DR_SECTION_PARAMETER_VALUE:
      DRCurrent.parValPtr = static_cast<DRParVal_t*>(record);
      break;
    case DR_SECTION_ACTION:
      DRCurrent.actionPtr = static_cast<DRAction_s*>(record);
      break;
    default:
      DRCurrent.constraintPtr = static_cast<DRConstraint_t*>(record);
      break;
  }
}

// The parent shown when a linked record is not found: section and label.
void reportParent(int section) {
  const char* experiment = DRCurrent.experimentPtr != nullptr ? DRCurrent.experimentPtr->label : "";
  if (section == DR_SECTION_EXPERIMENT) {
    DR_NOTE("From parent section %s %s", DRSectionLabel[DR_SECTION_TOPLEVEL], "");
  } else if (section == DR_SECTION_MODULE_STATE) {
    DR_NOTE("From parent section %s %s", DRSectionLabel[DR_SECTION_MODULE],
            DRCurrent.modulePtr != nullptr ? DRCurrent.modulePtr->label : "");
  } else if (section == DR_SECTION_PARAMETER_VALUE) {
    DR_NOTE("From parent section %s %s", DRSectionLabel[DR_SECTION_PARAMETER],
            DRCurrent.paramPtr != nullptr ? DRCurrent.paramPtr->label : "");
  } else {
    DR_NOTE("From parent section %s %s", DRSectionLabel[DR_SECTION_EXPERIMENT], experiment);
  }
}

void processLinkItems(int nrOfItems, DRSyntaxItem_t** items) {
  int section = 0;
  DRCheckEnumeration(items[0]->text, DR_ENUM_SECTION, &section);
  char label[DR_LABEL_SIZE];
  YRKSafeStrCopy(label, sizeof label, itemText(nrOfItems, items, 1));
  DRSectionItem_t* level = DRTopSection();
  const DRAction_s* owner = nullptr;
  const char* ownerLabel = nullptr;
  if (nrOfItems > 2) {
    if (section == DR_SECTION_PARAMETER) {
      ownerLabel = items[2]->text;
      const char* experiment = DRCurrent.experimentPtr != nullptr ? DRCurrent.experimentPtr->label : "";
      owner = DRGetActionL(experiment, ownerLabel);
      if (owner == nullptr) {
        DR_ERROR("Invalid action %s in link section %s", ownerLabel, DRSectionLabel[DR_SECTION_PARAMETER]);
        level->skip = 1;
        return;
      }
    } else {
      DR_WARNING("Action not allowed on link section %s", DRSectionLabel[section]);
      DR_NOTE("Action is being ignored here");
    }
  }
  void* record = findLinked(section, label, owner);
  if (record == nullptr) {
    level->skip = 1;
    DR_ERROR("Can not link to section %s %s", DRSectionLabel[section], label);
    if (ownerLabel != nullptr) DR_NOTE("Linking to parameter of action %s", ownerLabel);
    reportParent(section);
    return;
  }
  makeCurrent(section, record, label);
}

bool isCounter(int keyword) { return DRDataKeyword[keyword].kind == DR_KIND_COUNTER; }

}  // namespace

void DRResetCurrentRecords() { std::memset(&DRCurrent, 0, sizeof DRCurrent); }

void DRProcessKeywordItems(int keyword, int nrOfItems, DRSyntaxItem_t** items) {
  if (keyword < 0 || keyword >= DR_NR_OF_KEYWORDS || DRLoadStopped != 0) return;
  if (isCounter(keyword)) {
    if (nrOfItems > 0) readCounter(items[0]);
    return;
  }
  switch (keyword) {
    case DR_KW_MDB_VERSION:
      processMDBVersion(nrOfItems, items);
      return;
    case DR_KW_DATA_BUS: {
      DRDataBus_t* bus = DRCreateDataBus(items[0]->text, itemText(nrOfItems, items, 1));
      if (bus == nullptr) return;
      DRKeepPosition(bus, items[0]);
      DRCurrent.dataBusPtr = bus;
      return;
    }
    case DR_KW_DATA_BUS_RATE_WARNING:
    case DR_KW_DATA_BUS_RATE_LIMIT:
      if (DRCurrent.dataBusPtr == nullptr) return;
      (keyword == DR_KW_DATA_BUS_RATE_WARNING ? DRCurrent.dataBusPtr->rateWarning : DRCurrent.dataBusPtr->rateLimit) =
          DRReadItemValue(keyword, items, 0);
      return;
    case DR_KW_EXPERIMENT:
      processExperiment(nrOfItems, items);
      return;
    case DR_KW_LINK_SECTION:
      processLinkItems(nrOfItems, items);
      return;
    default:
      break;
  }
  const int section = DRDataKeyword[keyword].section;
  switch (section) {
    case DR_SECTION_EXPERIMENT:
      if (keyword == DR_KW_VIRTUAL_CHANNEL || keyword == DR_KW_DATA_STORE || keyword == DR_KW_DATAFLOW_DEFINITION ||
          keyword == DR_KW_PID || keyword == DR_KW_FTS) {
        DRProcessStorageKeyword(keyword, nrOfItems, items);
      } else if (keyword == DR_KW_FOV || keyword == DR_KW_AREA) {
        DRProcessFOVKeyword(keyword, nrOfItems, items);
      } else if (keyword == DR_KW_MODULE || keyword == DR_KW_MODE) {
        DRProcessModuleKeyword(keyword, nrOfItems, items);
      } else if (keyword == DR_KW_PARAMETER) {
        DRProcessParameterKeyword(keyword, nrOfItems, items);
      } else if (keyword == DR_KW_ACTION) {
        DRProcessActionKeyword(keyword, nrOfItems, items);
      } else if (keyword == DR_KW_CONSTRAINT) {
        DRProcessConstraintKeyword(keyword, nrOfItems, items);
      } else {
        processExperimentKeyword(keyword, nrOfItems, items);
      }
      return;
    case DR_SECTION_VIRTUAL_CHANNEL:
      DRProcessStorageKeyword(keyword, nrOfItems, items);
      return;
    case DR_SECTION_FOV:
    case DR_SECTION_AREA:
      DRProcessFOVKeyword(keyword, nrOfItems, items);
      return;
    case DR_SECTION_MODULE:
    case DR_SECTION_MODULE_STATE:
    case DR_SECTION_MODE:
      DRProcessModuleKeyword(keyword, nrOfItems, items);
      return;
    case DR_SECTION_PARAMETER:
    case DR_SECTION_PARAMETER_VALUE:
      DRProcessParameterKeyword(keyword, nrOfItems, items);
      return;
    case DR_SECTION_ACTION:
      DRProcessActionKeyword(keyword, nrOfItems, items);
      return;
    case DR_SECTION_CONSTRAINT:
      DRProcessConstraintKeyword(keyword, nrOfItems, items);
      return;
    default:
      return;
  }
}

void DRItemError(const DRSyntaxItem_t* item, const char* format, const char* text) {
  DRSetExplicitLineNumber(item->lineNumber);
  DRReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, format, text);
}

const char* DRDefaultUnit(int keyword, int position) {
  const DRDataKeyword_t& row = DRDataKeyword[keyword];
  return row.item[position % row.nrOfItems].defaultUnit;
}

double DRReadValue(const DRSyntaxItem_t* item, const char* defaultUnit) {
  double value = 0.0;
  YRKCheckIfReal(item->text, &value);
  if (defaultUnit[0] == '\0') return value;
  double converted = value;
  YRKConvertValue(item->hasUnit != 0 ? item->unit : "", defaultUnit, &converted, value);
  return converted;
}

double DRReadItemValue(int keyword, DRSyntaxItem_t** items, int position) {
  return DRReadValue(items[position], DRDefaultUnit(keyword, position));
}

void DRPropagateUnits(int nrOfItems, DRSyntaxItem_t** items) {
  const char* current = nullptr;
  for (int i = nrOfItems - 1; i >= 0; --i) {
    DRSyntaxItem_t* item = items[i];
    if (item->hasUnit != 0) {
      current = item->unit;
    } else if (current != nullptr) {
      YRKSafeStrCopy(item->unit, sizeof item->unit, current);
      item->hasUnit = 1;
    }
  }
}

bool DRValidPID(int pid) { return static_cast<unsigned>(pid) <= static_cast<unsigned>(kMaxPID); }

void DRReportPIDRange(int pid) {
  if (pid == -1) {
    DR_NOTE("PID number -1 (no PID) not allowed here");
  } else {
    DR_NOTE("PID number must be from 0 to %d", kMaxPID);
  }
}

bool DRReadPID(const DRSyntaxItem_t* item, int* pid) {
  YRKCheckIfInt(item->text, pid);
  if (DRValidPID(*pid)) return true;
  DRItemError(item, "Invalid PID number %s", item->text);
  DRReportPIDRange(*pid);
  return false;
}

bool DRSetLabelList(char**& list, int& count, int nrOfItems, DRSyntaxItem_t** items) {
  DRFreeLabelList(list, count);
  if (nrOfItems == 0) return true;
  list = static_cast<char**>(DR_ALLOCATE(sizeof(char*) * static_cast<size_t>(nrOfItems)));
  if (list == nullptr) return false;
  for (int i = 0; i < nrOfItems; ++i) {
    char* label = DRNewLabel(items[i]->text);
    if (label == nullptr) return false;
    list[count++] = label;
  }
  return true;
}

DRParamValue_t* DRNewValueFromItem(const DRSyntaxItem_t* item) {
  DRParamValue_t* value = DRNewZeroed<DRParamValue_t>();
  if (value != nullptr) DRGetValueFromItem(item, value);
  return value;
}

DRParamValue_t* DRNewValueFromValue(const DRSyntaxItem_t* item) {
  DRParamValue_t* value = DRNewZeroed<DRParamValue_t>();
  if (value != nullptr) DRGetValueFromValue(item, value);
  return value;
}

void DRProcessDataflow(const DRDataflowFields_t& fields, int nrOfItems, DRSyntaxItem_t** items) {
  DRClearDataflow(fields.type, fields.target, fields.store, fields.targetFlow, fields.hasDataBus, fields.dataBus);
  int type = 0;
  DRCheckEnumeration(items[0]->text, DR_ENUM_FLOW_TYPE, &type);
  *fields.type = type;
  if (type == DR_DATAFLOW_COMPRESS || type == DR_DATAFLOW_RESET || type == DR_DATAFLOW_COMPRESS_DS ||
      type == DR_DATAFLOW_RESET_DS) {
    DRItemError(items[0], fields.notAllowed, items[0]->text);
    *fields.type = 0;
    return;
  }
  if (nrOfItems < 2) return;
  char** named = type == DR_DATAFLOW_TO_FLOW ? fields.targetFlow : fields.target;
  if (!DRReplaceLabel(*named, items[1]->text)) return;
  const bool needsStore = type == DR_DATAFLOW_TO_DS || type == DR_DATAFLOW_FROM_DS;
  int next = 2;
  if (needsStore) {
    if (nrOfItems < 3) {
      DRItemError(items[1], fields.needsStore, items[1]->text);
      DRClearDataflow(fields.type, fields.target, fields.store, fields.targetFlow, fields.hasDataBus, fields.dataBus);
      return;
    }
    if (!DRReplaceLabel(*fields.store, items[2]->text)) return;
    next = 3;
  }
  if (next < nrOfItems) {
    if (!DRReplaceLabel(*fields.dataBus, items[next]->text)) return;
    *fields.hasDataBus = 1;
    ++next;
  }
  if (next < nrOfItems) {
    DRItemError(items[next], "Too many identifiers for dataflow", "");
    DRFreeMemory(*fields.target);
    DRFreeMemory(*fields.store);
    DRFreeMemory(*fields.targetFlow);
    *fields.target = *fields.store = *fields.targetFlow = nullptr;
    *fields.type = 0;
    return;
  }
  if (type == DR_DATAFLOW_TO_FLOW && *fields.hasDataBus != 0) {
    DRSetExplicitLineNumber(items[2]->lineNumber);
    DR_ERROR("Data bus %s not allowed on flow %s", *fields.dataBus, *fields.targetFlow);
    DRFreeMemory(*fields.dataBus);
    *fields.dataBus = nullptr;
    *fields.hasDataBus = 0;
  }
}
