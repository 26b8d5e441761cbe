// Checks of parameter definitions, in two passes: the definition itself
// (owner, types, default, limits, resource), then its values, global naming
// and label lists. Refused defaults, limits, resources and values are dropped.
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// What a resource asks of the parameter's types.
enum Rule {
  // Never refused on its types: resourceTypesFit lets it fall to its default branch.
  kAnyType,
  kUintOrInt,      // M1
  kTime,           // M2
  kDateOrTime,     // M3
  kEnumOrUint,     // M4
  kStore,          // M4 + M9
  kFlag,           // M5 + M9
  kStringOrText,   // M6, M8
  kRealEngineering // M7a, M7b, M8
};

// Decides which type test resourceTypesFit applies. A resource that is not listed, and lies
// outside the file range in the default branch, is held to be a real engineering quantity.
Rule ruleOf(int resource) {
  switch (resource) {
    case DR_RES_REPEAT:
    case DR_RES_PID_NUMBER:
    case DR_RES_PID_DEF:
    case DR_RES_FTS_INDEX:
      return kUintOrInt;
    case DR_RES_SEPARATION:
    case DR_RES_DELTA_TIME:
      return kTime;
    case DR_RES_START_TIME:
    case DR_RES_END_TIME:
      return kDateOrTime;
    case DR_RES_PRIORITY:
    case DR_RES_VC_PRIORITY:
    case DR_RES_VC_STORE_PRIORITY:
      return kEnumOrUint;
    case DR_RES_DATA_STORE:
    case DR_RES_PID_DATA_STORE:
    case DR_RES_FTS_DATA_STORE:
    case DR_RES_SOURCE_STORE:
    case DR_RES_TARGET_STORE:
    case DR_RES_DELETE_DATA_STORE:
      return kStore;
    case DR_RES_PID_ENABLE_FLAG:
    case DR_RES_FTS_UPDATE_FLAG:
    case DR_RES_FTS_ENABLE_FLAG:
    case DR_RES_VC_ENABLE_FLAG:
    case DR_RES_VC_ENTRY_UPDATE_FLAG:
      return kFlag;
    case DR_RES_PID_MODULE:
    case DR_RES_PID_ACTION:
    case DR_RES_VIRTUAL_CHANNEL_ID:
    case DR_RES_VC_STORE_ID:
      return kStringOrText;
    default:
      // Relies on the file resources being numbered consecutively from DR_RES_TRANSFER_FILE to
      // DR_RES_DELETE_FILE. A constant inserted between them would accept every type unless it
      // gets a case above.
      return resource >= DR_RES_TRANSFER_FILE && resource <= DR_RES_DELETE_FILE ? kAnyType : kRealEngineering;
  }
}

// The unit a resource gives its parameter; empty for none.
const char* impliedUnit(int resource) {
  // The range tests below depend on the order of the resource constants, as in ruleOf. A constant
  // added inside a range inherits that range's unit.
  if (resource == DR_RES_DURATION || resource == DR_RES_MIN_DURATION) return "seconds";
  if (resource >= DR_RES_AVG_POWER_INCREASE && resource <= DR_RES_ALL_POWER_INCREASE) return "Watts";
  if (resource >= DR_RES_AVG_DATA_RATE_INCREASE && resource <= DR_RES_ALL_DATA_RATE_INCREASE) return "bits/sec";
  if (resource == DR_RES_DATA_STORE_PACKET_SIZE || (resource >= DR_RES_AVG_DATA_VOLUME && resource <= DR_RES_ALL_DATA_VOLUME) ||
      resource == DR_RES_FTS_DATA_VOLUME || resource == DR_RES_TRANSFER_VOLUME || resource == DR_RES_DELETE_VOLUME ||
      resource == DR_RES_VC_DATA_VOLUME)
    return "bytes";
  return "";
}

// Resources whose TEXT parameters need values that carry a raw value.
bool needsRawValues(int resource) {
  // These are exactly the resources that ruleOf maps to kStore or kFlag, the two rules that accept
  // an optional engineering TEXT. The lists have to be kept in step.
  switch (resource) {
    case DR_RES_DATA_STORE:
    case DR_RES_PID_ENABLE_FLAG:
    case DR_RES_PID_DATA_STORE:
    case DR_RES_FTS_DATA_STORE:
    case DR_RES_FTS_UPDATE_FLAG:
    case DR_RES_FTS_ENABLE_FLAG:
    case DR_RES_SOURCE_STORE:
    case DR_RES_TARGET_STORE:
    case DR_RES_DELETE_DATA_STORE:
    case DR_RES_VC_ENABLE_FLAG:
    case DR_RES_VC_ENTRY_UPDATE_FLAG:
      return true;
    default:
      return false;
  }
}

bool fixedDefault(const DRParameter_s* parameter) {
  return parameter->hasDefault != 0 && parameter->defaultValue != nullptr && parameter->defaultValue->fixed != 0;
}

// Pointer and flag are cleared together, because the checks that follow test both before they read
// the default.
void dropDefault(DRParameter_s* parameter) {
  DRFreeParamValue(parameter->defaultValue);
  parameter->defaultValue = nullptr;
  parameter->hasDefault = 0;
}

// Ordering of checked values of a type: -1, 0 or 1.
int compare(const DRParamValue_t* a, const DRParamValue_t* b, int type, bool raw) {
  // The raw and engineering types are separate sets of constants, so the flag must say which set
  // the type comes from before it can select the field that holds the number.
  const bool unsignedType = raw ? (type == DR_RAW_BOOL || type == DR_RAW_ENUM || type == DR_RAW_UINT) : type == DR_ENG_UINT;
  const bool signedType = raw ? type == DR_RAW_INT : type == DR_ENG_INT;
  // The choice of field matters: 3000000000 is larger than 5 as unsigned but would be negative as
  // a 32-bit int. Types that are neither signed nor unsigned integers are compared by their real
  // value.
  if (unsignedType) return a->uintValue < b->uintValue ? -1 : (a->uintValue > b->uintValue ? 1 : 0);
  if (signedType) return a->intValue < b->intValue ? -1 : (a->intValue > b->intValue ? 1 : 0);
  return a->realValue < b->realValue ? -1 : (a->realValue > b->realValue ? 1 : 0);
}

// First pass over one parameter. It changes the parameter as it goes, dropping what it refuses, so
// each step works on what the earlier steps left. It borrows the parameter, the experiment and its
// label and must not outlive them.
class DefinitionCheck {
 public:
  DefinitionCheck(DRParameter_s* parameter, DRExperiment_t* experiment)
      : parameter_(parameter), experiment_(experiment), expLabel_(experiment->label) {}

  void run() {
    // An unknown owner or missing types end the pass, since the later steps choose their rules by
    // type.
    if (!checkOwner() || !checkTypes()) return;
    // The default comes before the limits, because they are compared with it and need a default
    // that has passed its own check.
    checkDefault();
    checkStateRules();
    checkRawUnit();
    checkRawLimits();
    checkEngLimits();
    checkResource();
  }

 private:
  void context() const { DR_NOTE("In parameter %s in exp %s", parameter_->label, expLabel_); }
  // For errors that need no extra note. Checks that add a note between the error and its context
  // report by hand and call context() last.
  template <typename... Args>
  void finding(const char* format, Args... args) const {
    DRReportPlain(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, args...);
    context();
  }

  bool checkOwner() const {
    // A parameter without an action belongs to the experiment itself and needs no lookup.
    if (parameter_->hasAction == 0 || DRGetActionL(expLabel_, parameter_->action) != nullptr) return true;
    finding("Invalid parameter action %s", parameter_->action);
    return false;
  }

  // A parameter without types is the state of a saved or loaded state, or
  // selects the experiment's dataflow.
  bool typelessAllowed() const {
    for (int a = 0; a < experiment_->nrOfActions; ++a) {
      const DRAction_s* action = experiment_->action[a];
      if (action->stateOperation != 0 && YRKCompareLabels(action->stateLabel, parameter_->label)) return true;
    }
    return experiment_->paramDataflow != nullptr && YRKCompareLabels(experiment_->paramDataflow, parameter_->label);
  }

  bool checkTypes() {
    // One of the two types is enough; a parameter may also have both.
    if (parameter_->rawType != DR_RAW_NONE || parameter_->engType != DR_ENG_NONE) return true;
    if (!typelessAllowed()) {
      finding("No parameter type defined");
      return false;
    }
    // An allowed typeless parameter is treated as engineering TEXT from here on, so the later
    // steps always meet at least one type.
    parameter_->engType = DR_ENG_TEXT;
    if (parameter_->hasDefault == 0) {
      // Gives the parameter a blank default if it has none. The flag is set only if the allocation
      // worked, so hasDefault is not set here without a value behind it.
      parameter_->defaultValue = DRNewZeroed<DRParamValue_t>();
      if (parameter_->defaultValue != nullptr) {
        // The value starts zeroed, which would leave a unit factor of 0.
        parameter_->defaultValue->unitFactor = 1.0;
        parameter_->hasDefault = 1;
      }
    }
    return true;
  }

  void checkDefault() {
    if (parameter_->hasDefault == 0 || parameter_->defaultValue == nullptr) return;
    if (DRCheckParamValue(parameter_->defaultValue, parameter_, DR_CHECK_DEFAULT_VALUE, 0, parameter_->label, expLabel_,
                          parameter_->label, nullptr, nullptr))
      return;
    // The parameter itself stays in use without its default. The flag remembers that there was
    // one, so that checkStateRules does not also report a state parameter without a default.
    dropDefault(parameter_);
    defaultDropped_ = true;
  }

  // Reports only; nothing is dropped here. It has to run after checkDefault, which decides whether
  // a default is left.
  void checkStateRules() const {
    if (parameter_->stateParameter == 0) return;
    if (fixedDefault(parameter_)) finding("FIXED state param default value not allowed");
    if (parameter_->hasDefault != 0 && parameter_->hasAction != 0) finding("Action not allowed on state parameter");
    if (parameter_->hasDefault == 0 && !defaultDropped_) finding("State parameter must have default value");
  }

  void checkRawUnit() const {
    // A unit is accepted if the setting allows it everywhere, if the parameter has an engineering
    // type, or if the parameter itself carries the permission. A refused unit is reported but
    // stays in place.
    if (!DRSetting(ALLOW_RAW_VAL_UNITS) && parameter_->hasUnit != 0 && parameter_->engType == DR_ENG_NONE &&
        parameter_->allowRawUnit == 0)
      finding("Unit not allowed on raw parameter value");
  }

  void dropLimits(bool raw) {
    if (raw) {
      DRFreeParamValueMinMax(&parameter_->nrOfRawLimits, &parameter_->rawLimit);
    } else {
      DRFreeParamValueMinMax(&parameter_->nrOfEngLimits, &parameter_->engLimit);
    }
  }

  // Two pairs overlap unless one ends below the other's start.
  bool overlapping(const DRLimit_t* pairs, int count, int type, bool raw) const {
    // Compares every pair with every later one, so the limits need not be sorted.
    for (int i = 0; i < count; ++i)
      for (int j = i + 1; j < count; ++j) {
        // Both ends belong to the pair: 1 to 5 and 5 to 9 overlap, as 5 is not below 5, while 1 to
        // 4 and 5 to 9 are apart.
        const bool apart = compare(pairs[i].maximum, pairs[j].minimum, type, raw) < 0 ||
                           compare(pairs[i].minimum, pairs[j].maximum, type, raw) > 0;
        if (!apart) return true;
      }
    return false;
  }

  // The calibration tells which side a default is written for. Raw limits are compared with a raw
  // default and engineering limits with an engineering one; a default of the other kind is left
  // alone.
  bool defaultIs(int calibration) const {
    return parameter_->hasDefault != 0 && parameter_->defaultValue != nullptr &&
           parameter_->defaultValue->calibType == calibration;
  }

  void checkRawLimits() {
    const int count = parameter_->nrOfRawLimits;
    if (count == 0) return;
    const int type = parameter_->rawType;
    // These types have no numeric order a minimum and maximum could refer to, so the limits are
    // dropped before any value is examined.
    if (type == DR_RAW_STRING || type == DR_RAW_OCTET || type == DR_RAW_NONE) {
      finding(type == DR_RAW_STRING  ? "Raw limits not allowed on raw STRING type"
              : type == DR_RAW_OCTET ? "Raw limits not allowed on raw OCTET type"
                                     : "Raw limits not allowed on engineering type");
      return dropLimits(true);
    }
    const bool rawDefault = defaultIs(DR_CALIB_RAW);
    bool defaultInside = false;
    bool fault = false;
    for (int i = 0; i < count && !fault; ++i) {
      DRLimit_t& pair = parameter_->rawLimit[i];
      // Both ends must pass first, since compare reads numbers that belong to checked values.
      if (!checkLimitValue(pair.minimum, DR_CHECK_RAW_LIMIT) || !checkLimitValue(pair.maximum, DR_CHECK_RAW_LIMIT)) {
        fault = true;
        break;
      }
      if (compare(pair.maximum, pair.minimum, type, true) < 0) {
        // The first text is copied before the formatter is called again, so the message does not
        // depend on two results being valid at once.
        const std::string low = DRFormatParamValue(pair.minimum);
        finding("Raw limit min %s greater than max %s", low.c_str(), DRFormatParamValue(pair.maximum));
        fault = true;
        break;
      }
      // Lying inside one pair is enough. With 0 to 10 and 20 to 30, a default of 25 passes through
      // the second pair, while 15 lies in neither and is dropped after the loop.
      if (rawDefault && compare(pair.minimum, parameter_->defaultValue, type, true) <= 0 &&
          compare(parameter_->defaultValue, pair.maximum, type, true) <= 0)
        defaultInside = true;
    }
    if (fault) dropLimits(true);
    if (rawDefault && !defaultInside) {
      finding("Default raw value %s out of limits", DRFormatParamValue(parameter_->defaultValue));
      dropDefault(parameter_);
    }
    // After a fault the limits are already gone while count still holds the old number, so the
    // array must not be read again.
    if (!fault && overlapping(parameter_->rawLimit, count, type, true)) {
      finding("Overlap between minimum and maximum values of Raw_limits");
      dropLimits(true);
    }
  }

  // A missing end counts as refused, so once both ends have passed, the code after it can use them
  // without a null test.
  bool checkLimitValue(DRParamValue_t* value, int kind) const {
    return value != nullptr &&
           DRCheckParamValue(value, parameter_, kind, 0, parameter_->label, expLabel_, parameter_->label, nullptr,
                             nullptr) != 0;
  }

  // Text has no range, so a pair stands for two permitted texts, and the default has to equal one
  // of them. Callers must first make sure that there is a default, as checkEngLimits does through
  // defaultIs.
  bool defaultMatchesText(const DRLimit_t& pair) const {
    const char* text = parameter_->defaultValue->text;
    return YRKCompareLabels(pair.minimum->text, text) || YRKCompareLabels(pair.maximum->text, text);
  }

  // Compares both ends of each pair with both ends of every later pair. Two equal ends within one
  // pair are not compared, so a single text may be given as both minimum and maximum. Stops at the
  // first duplicate.
  bool duplicateTexts() const {
    for (int i = 0; i < parameter_->nrOfEngLimits; ++i)
      for (int j = i + 1; j < parameter_->nrOfEngLimits; ++j) {
        const DRLimit_t& a = parameter_->engLimit[i];
        const DRLimit_t& b = parameter_->engLimit[j];
        if (YRKCompareLabels(a.minimum->text, b.minimum->text) || YRKCompareLabels(a.minimum->text, b.maximum->text) ||
            YRKCompareLabels(a.maximum->text, b.minimum->text) || YRKCompareLabels(a.maximum->text, b.maximum->text)) {
          finding("Duplicate text value '%s' in Eng_limits", a.minimum->text);
          return true;
        }
      }
    return false;
  }

  void checkEngLimits() {
    const int count = parameter_->nrOfEngLimits;
    if (count == 0) return;
    const int type = parameter_->engType;
    if (type == DR_ENG_NONE) {
      finding("Engineering limits not allowed on raw type");
      return dropLimits(false);
    }
    for (int i = 0; i < count; ++i) {
      // All ends are checked before the comparison loop starts. One refused value drops the whole
      // set, and the default is then not compared with any limit.
      if (!checkLimitValue(parameter_->engLimit[i].minimum, DR_CHECK_ENG_LIMIT) ||
          !checkLimitValue(parameter_->engLimit[i].maximum, DR_CHECK_ENG_LIMIT))
        return dropLimits(false);
    }
    // Read after the raw limits were handled, as that step may have dropped the default.
    const bool engDefault = defaultIs(DR_CALIB_ENG);
    bool defaultInside = false;
    bool fault = false;
    for (int i = 0; i < count && !fault; ++i) {
      const DRLimit_t& pair = parameter_->engLimit[i];
      if (type == DR_ENG_TEXT) {
        if (engDefault && defaultMatchesText(pair)) defaultInside = true;
        // For texts neither the order of the two ends nor the position of the default between them
        // has a meaning.
        continue;
      }
      if (compare(pair.maximum, pair.minimum, type, false) < 0) {
        const std::string low = DRFormatParamValue(pair.minimum);
        finding("Eng limit min %s greater than max %s", low.c_str(), DRFormatParamValue(pair.maximum));
        fault = true;
        break;
      }
      if (engDefault && compare(pair.minimum, parameter_->defaultValue, type, false) <= 0 &&
          compare(parameter_->defaultValue, pair.maximum, type, false) <= 0)
        defaultInside = true;
    }
    if (fault) dropLimits(false);
    if (engDefault && !defaultInside) {
      finding("Default engineering value '%s' out of limits", DRFormatParamValue(parameter_->defaultValue));
      dropDefault(parameter_);
    }
    if (fault) return;
    // duplicateTexts makes its own report, whereas overlapping just answers, which is why the
    // finding below is limited to the other types.
    if (type == DR_ENG_TEXT ? duplicateTexts() : overlapping(parameter_->engLimit, count, type, false)) {
      if (type != DR_ENG_TEXT) finding("Overlap between minimum and maximum values of Eng_limits");
      dropLimits(false);
    }
  }

  // The types a resource asks for; false after the report.
  bool resourceTypesFit(int resource) const {
    const int raw = parameter_->rawType;
    const int eng = parameter_->engType;
    const char* label = DRGetEnumerationLabel(DR_ENUM_RESOURCE, resource);
    // The store and flag rules need a raw type and accept TEXT beside it. Raw ENUM with
    // engineering TEXT passes; TEXT without a raw type does not.
    const bool engNoneOrText = eng == DR_ENG_NONE || eng == DR_ENG_TEXT;
    const char* error = nullptr;
    bool optionalText = false;
    switch (ruleOf(resource)) {
      case kUintOrInt:
        if (!((raw == DR_RAW_UINT || raw == DR_RAW_INT) && eng == DR_ENG_NONE)) error = "Resource %s needs raw UINT|INT param";
        break;
      case kTime:
        if (!(raw == DR_RAW_TIME && eng == DR_ENG_NONE)) error = "Resource %s needs raw TIME param";
        break;
      case kDateOrTime:
        if (!((raw == DR_RAW_DATE || raw == DR_RAW_TIME) && eng == DR_ENG_NONE))
          error = "Resource %s needs raw DATE|TIME param";
        break;
      case kEnumOrUint:
        if (!((raw == DR_RAW_ENUM || raw == DR_RAW_UINT) && eng == DR_ENG_NONE))
          error = "Resource %s needs raw ENUM|UINT param";
        break;
      case kStore:
        optionalText = true;
        if (!((raw == DR_RAW_ENUM || raw == DR_RAW_UINT) && engNoneOrText)) error = "Resource %s needs raw ENUM|UINT param";
        break;
      case kFlag:
        optionalText = true;
        if (!((raw == DR_RAW_BOOL || raw == DR_RAW_ENUM || raw == DR_RAW_UINT) && engNoneOrText))
          error = "Resource %s needs raw BOOL|ENUM|UINT param";
        break;
      case kStringOrText:
        // Tested first so that a parameter with both types gets the message about dual types and
        // not the one about STRING or TEXT.
        if (raw != DR_RAW_NONE && eng != DR_ENG_NONE) {
          error = "Resources not allowed on dual raw|eng type";
        } else if (!((raw == DR_RAW_NONE || raw == DR_RAW_STRING) && engNoneOrText)) {
          error = "Resource %s needs raw STRING or eng TEXT par";
        }
        break;
      case kRealEngineering:
        // The order picks the most telling message: no engineering type at all, then the wrong
        // one, then a raw type beside REAL. Raw UINT with engineering REAL ends at the third.
        if (eng == DR_ENG_NONE) {
          error = "Resource %s not allowed on raw type";
        } else if (eng != DR_ENG_REAL) {
          error = "Resource %s only allowed on REAL type";
        } else if (raw != DR_RAW_NONE) {
          error = "Resources not allowed on dual raw|eng type";
        }
        break;
      default:
        break;
    }
    if (error == nullptr) return true;
    DR_CHECK_ERROR(error, label);
    if (optionalText) DR_NOTE("Optional engineering TEXT param allowed");
    context();
    return false;
  }

  bool resourceUnitFits(int resource) const {
    const char* unit = impliedUnit(resource);
    double factor = 0.0;
    // A parameter without a unit fits every resource. Otherwise any unit that can be converted to
    // the implied one will do; the factor is required by the call but not used here.
    if (parameter_->hasUnit == 0 || parameter_->unit == nullptr || YRKConvertValue(parameter_->unit, unit, &factor, 1.0))
      return true;
    finding("Unknown or incompatible parameter unit %s", parameter_->unit);
    const char* label = DRGetEnumerationLabel(DR_ENUM_RESOURCE, resource);
    if (unit[0] != '\0') {
      DR_NOTE("Resource %s implies unit %s", label, unit);
    } else {
      DR_NOTE("Resource %s implies no parameter unit", label);
    }
    return false;
  }

  bool resourceValuesFit(int resource) const {
    // Matters only where a text stands for a code: the store and flag resources need the raw
    // number behind each text.
    if (parameter_->engType != DR_ENG_TEXT || !needsRawValues(resource)) return true;
    const char* label = DRGetEnumerationLabel(DR_ENUM_RESOURCE, resource);
    if (parameter_->nrOfParamValues == 0) {
      DR_CHECK_ERROR("Explicit parameter values shall be defined");
      DR_NOTE("For %s param with TEXT type defined", label);
      context();
      return false;
    }
    for (int v = 0; v < parameter_->nrOfParamValues; ++v) {
      const DRParVal_t* value = parameter_->paramValue[v];
      // Values without a text are skipped. If "ON" has raw value 1 and "OFF" has none, "OFF" is
      // reported and the search ends there.
      if (value->hasText == 0 || value->hasRawValue != 0) continue;
      DR_CHECK_ERROR("Parameter eng value %s has no raw value", value->text);
      DR_NOTE("Raw value required for %s parameter", label);
      context();
      return false;
    }
    return true;
  }

  void checkResource() {
    const int resource = parameter_->resource;
    if (resource == 0) return;
    bool fits = true;
    if (parameter_->stateParameter != 0) {
      finding("Resources not allowed on state parameter");
      fits = false;
    } else {
      // The tests run from left to right and stop at the first failure, so a resource gets at most
      // one error.
      fits = resourceTypesFit(resource) && resourceUnitFits(resource) && resourceValuesFit(resource);
    }
    // A refused resource is reset to 0, the value for none, and the parameter stays usable without
    // it.
    if (!fits) parameter_->resource = 0;
  }

  DRParameter_s* parameter_;
  DRExperiment_t* experiment_;
  const char* expLabel_;
  bool defaultDropped_ = false;
};

// The raw types whose values are plain integer codes and can be listed one by one.
bool countableRaw(int type) {
  return type == DR_RAW_BOOL || type == DR_RAW_ENUM || type == DR_RAW_UINT || type == DR_RAW_INT;
}

// Reads the integer fields directly, so the limits must have come through the first pass. A value
// is inside if any one pair contains it, both ends included.
bool rawInsideLimits(const DRParameter_s* parameter, const DRParVal_t* value) {
  for (int i = 0; i < parameter->nrOfRawLimits; ++i) {
    const DRLimit_t& pair = parameter->rawLimit[i];
    if (pair.minimum == nullptr || pair.maximum == nullptr) continue;
    if (parameter->rawType == DR_RAW_INT) {
      if (pair.minimum->intValue <= value->rawValue && value->rawValue <= pair.maximum->intValue) return true;
    } else {
      // Raw values are kept as int, so for the unsigned types the bits have to be read as unsigned
      // before comparing. Otherwise codes above 2147483647 would look negative.
      const unsigned raw = static_cast<unsigned>(value->rawValue);
      if (pair.minimum->uintValue <= raw && raw <= pair.maximum->uintValue) return true;
    }
  }
  return false;
}

// Second pass over one parameter: checks each explicit value and then looks for repeats among
// them. It depends on the first pass for the final engineering type and for the raw limits that
// survived.
class ValuesCheck {
 public:
  ValuesCheck(DRParameter_s* parameter, const DRExperiment_t* experiment)
      : parameter_(parameter), expLabel_(experiment->label) {}

  void run() {
    if (parameter_->nrOfParamValues == 0) return;
    const bool allowed = countableRaw(parameter_->rawType) || parameter_->engType == DR_ENG_TEXT;
    if (!allowed) {
      DR_CHECK_ERROR("No parameter values allowed");
      DR_NOTE("Only for BOOL|ENUM|UINT|INT and TEXT types");
      context();
      // None of the values can be used with these types, so the whole list is released and not
      // just single entries.
      DRFreeList(parameter_->paramValue, parameter_->nrOfParamValues, DRFreeParVal);
      return;
    }
    DRLabelList_t rawValues;
    DRLabelList_t engValues;
    // Repeats are looked for after the loop, when both lists are complete. They are kept apart so
    // that a raw value 1 and a text "1" do not clash.
    for (int v = 0; v < parameter_->nrOfParamValues; ++v) checkValue(parameter_->paramValue[v], rawValues, engValues);
    // The experiment goes first and the parameter second; the message table swaps them to print
    // the parameter before the experiment.
    DRCheckLabelReoccurance(rawValues, DR_LIST_RAW_VALUE, expLabel_, parameter_->label);
    DRCheckLabelReoccurance(engValues, DR_LIST_ENG_VALUE, expLabel_, parameter_->label);
  }

 private:
  void context() const { DR_NOTE("In parameter %s in exp %s", parameter_->label, expLabel_); }

  bool rawValueAccepted(const DRParVal_t* value) const {
    const int type = parameter_->rawType;
    if (!countableRaw(type)) {
      DR_CHECK_ERROR("Parameter raw value %d not allowed", value->rawValue);
      DR_NOTE("Only allowed for BOOL|ENUM|UINT|INT types");
    } else if (type == DR_RAW_BOOL && static_cast<unsigned>(value->rawValue) > 1u) {
      DR_CHECK_ERROR("Invalid BOOL value %d, expected 0|1", value->rawValue);
    } else if ((type == DR_RAW_ENUM || type == DR_RAW_UINT) && value->negative != 0) {
      DR_CHECK_ERROR("Invalid ENUM|UINT value %d, less than 0", value->rawValue);
    } else {
      return true;
    }
    context();
    return false;
  }

  void checkValue(DRParVal_t* value, DRLabelList_t& rawValues, DRLabelList_t& engValues) {
    char text[32];
    if (value->hasRawValue != 0) {
      if (!rawValueAccepted(value)) {
        // Only the raw part is withdrawn; a text on the same value is still checked below.
        value->hasRawValue = 0;
      } else {
        // Being out of limits is reported, but the value keeps its raw number and still takes part
        // in the search for repeats.
        if (parameter_->nrOfRawLimits > 0 && !rawInsideLimits(parameter_, value)) {
          if (parameter_->rawType == DR_RAW_INT) {
            std::snprintf(text, sizeof text, "%d", value->rawValue);
          } else {
            std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value->rawValue));
          }
          DR_CHECK_ERROR("Par raw value %s for par %s out of limits in exp %s", text, parameter_->label, expLabel_);
        }
        // The list compares texts, so each number is written in one uniform form: equal raw values
        // then give equal texts, however they were written in the definition.
        std::snprintf(text, sizeof text, "%d", value->rawValue);
        DRAddToLabelList(rawValues, text);
      }
    }
    if (value->hasText != 0) {
      if (parameter_->engType == DR_ENG_TEXT) {
        DRAddToLabelList(engValues, value->text);
      } else {
        // The report must come before the release, since it prints the text. Clearing pointer and
        // flag afterwards keeps later code from reading it.
        DR_CHECK_ERROR("Parameter eng value %s not allowed", value->text);
        DR_NOTE("Only allowed for engineering TEXT type");
        context();
        DRFreeMemory(value->text);
        value->text = nullptr;
        value->hasText = 0;
      }
    }
    // State parameters may trigger neither updates nor actions through their values, so the three
    // checks from here on refuse and release these parts for them and pass them on for checking
    // otherwise.
    checkUpdate(value->hasUpdateAtStart, value->updateAtStart, "UAS change not allowed on state par value",
                DR_UPDATE_VALUE_AT_START);
    checkUpdate(value->hasUpdateWhenReady, value->updateWhenReady, "UWR change not allowed on state par value",
                DR_UPDATE_VALUE_WHEN_READY);
    if (value->hasRunAction != 0 && value->runAction != nullptr) {
      if (parameter_->stateParameter != 0) {
        DR_CHECK_ERROR("Run action not allowed on state par value");
        context();
        DRFreeActionCall(value->runAction);
        value->runAction = nullptr;
        value->hasRunAction = 0;
      } else {
        DRCheckActionCall(value->runAction, DR_ACTION_PARAMETER_RUN, expLabel_, parameter_->label, nullptr);
      }
    }
  }

  // Flag and pointer are taken by reference, so clearing them here changes the value they belong
  // to.
  void checkUpdate(int& flag, DRUpdateChange_t*& change, const char* refusal, int kind) const {
    if (flag == 0 || change == nullptr) return;
    if (parameter_->stateParameter != 0) {
      DR_CHECK_ERROR("%s", refusal);
      context();
      DRFreeUpdateChange(change);
      change = nullptr;
      flag = 0;
      return;
    }
    // The check expects an array of changes; the address of the single pointer serves as an array
    // of one.
    DRCheckUpdateChange(1, &change, nullptr, kind, expLabel_, parameter_->label);
  }

  DRParameter_s* parameter_;
  const char* expLabel_;
};

}  // namespace

// Meant to run before DRCheckParameterValues for the same parameter, because it settles the types
// and removes the refused limits which that pass reads.
void DRCheckParameterDefinition(DRParameter_s* parameter, DRExperiment_t* experiment) {
  DefinitionCheck(parameter, experiment).run();
}

// Adds names to the caller's lists but does not search them for repeats itself; the lists gather
// entries over several calls and have to be checked once they are filled.
void DRCheckParameterValues(DRParameter_s* parameter, DRExperiment_t* experiment, DRLabelList_t& actionParameters,
                            DRLabelList_t& otherParameters, DRLabelList_t* globalParameters) {
  const char* expLabel = experiment->label;
  if (parameter->hasAction != 0 && DRGetActionL(expLabel, parameter->action) != nullptr) {
    // The action goes along as second label, so that parameters of two actions may have the same
    // name. The alias joins the same list, which makes an alias equal to another parameter's label
    // a repeat.
    DRAddToLabelList(actionParameters, parameter->label, parameter->action);
    if (parameter->alias[0] != '\0') DRAddToLabelList(actionParameters, parameter->alias, parameter->action);
  } else {
    // A parameter whose action does not exist is listed here as well, so its name still takes part
    // in the search for repeats.
    DRAddToLabelList(otherParameters, parameter->label);
    if (parameter->alias[0] != '\0') DRAddToLabelList(otherParameters, parameter->alias);
  }
  ValuesCheck(parameter, experiment).run();
  // The naming rules below concern global and command parameters; the values have been checked for
  // every parameter by now.
  if (parameter->globalParam == 0 && parameter->commandParam == 0) return;
  if (DRSetting(CHECK_GLOBAL_PARAM) && !YRKCheckIfGlobalID(parameter->label)) {
    DR_CHECK_ERROR("Invalid global parameter %s in exp %s", parameter->label, expLabel);
    DR_NOTE("Global identifiers have limited length");
  }
  if (DRSetting(CHECK_GLOBAL_UNIT) && parameter->hasUnit != 0 && parameter->unit != nullptr &&
      !YRKCheckIfGlobalUnit(parameter->unit)) {
    DR_CHECK_ERROR("Invalid global unit %s", parameter->unit);
    DR_NOTE("In parameter %s in exp %s", parameter->label, expLabel);
    DR_NOTE("Global identifiers have limited length");
  }
  // A null list means the caller does not collect globals, and parameters owned by an action are
  // left out. The experiment label is stored as second label because compatibleGlobals needs it to
  // find the definition again.
  if (globalParameters != nullptr && parameter->hasAction == 0)
    DRAddToLabelList(*globalParameters, parameter->label, expLabel);
}
