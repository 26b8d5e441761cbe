// May one parameter take its value from another? Types, units (with the
// conversion factor between them), limits and parameter values must agree.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

bool refuse(const char* error) {
  DR_CHECK_ERROR("%s", error);
  return false;
}

bool sameText(const DRParVal_t* a, const DRParVal_t* b) {
  return a->hasText != 0 && b->hasText != 0 && a->text != nullptr && b->text != nullptr &&
         YRKCompareLabels(a->text, b->text);
}

bool matches(const DRParVal_t* source, const DRParVal_t* target) {
  if (source->hasRawValue != 0 && target->hasRawValue != 0) {
    if (source->rawValue != target->rawValue) return false;
    return (source->hasText == 0 && target->hasText == 0) || sameText(source, target);
  }
  return source->hasRawValue == target->hasRawValue && sameText(source, target);
}

// Limits: pair i of the source, scaled by the factor, inside pair i of the target.
template <typename Read>
bool inside(const DRLimit_t& source, const DRLimit_t& target, Read read, double factor) {
  return read(target.minimum) <= read(source.minimum) * factor && read(source.maximum) * factor <= read(target.maximum);
}

double uintOf(const DRParamValue_t* value) { return static_cast<double>(value->uintValue); }
double intOf(const DRParamValue_t* value) { return static_cast<double>(value->intValue); }
double realOf(const DRParamValue_t* value) { return value->realValue; }

bool pairInside(const DRLimit_t& source, const DRLimit_t& target, int type, bool raw, double factor) {
  if (source.minimum == nullptr || source.maximum == nullptr || target.minimum == nullptr ||
      target.maximum == nullptr)
    return true;
  if (raw) {
    switch (type) {
      case DR_RAW_BOOL:
      case DR_RAW_ENUM:
        return inside(source, target, uintOf, 1.0);
      case DR_RAW_UINT:
        return inside(source, target, uintOf, factor);
      case DR_RAW_INT:
        return inside(source, target, intOf, factor);
      case DR_RAW_REAL:
        return inside(source, target, realOf, factor);
      case DR_RAW_DATE:
      case DR_RAW_TIME:
        return inside(source, target, realOf, 1.0);
      default:
        return true;
    }
  }
  switch (type) {
    case DR_ENG_UINT:
      return inside(source, target, uintOf, factor);
    case DR_ENG_INT:
      return inside(source, target, intOf, factor);
    case DR_ENG_REAL:
      return inside(source, target, realOf, factor);
    default:
      return true;
  }
}

class Assignment {
 public:
  Assignment(DRParamValue_t* value, const DRParameter_s* target, const DRParameter_s* source, const DRAction_s* action,
             int kind, const char* expLabel, int strictUnits)
      : value_(value),
        target_(target),
        source_(source),
        action_(action),
        kind_(kind),
        expLabel_(expLabel != nullptr ? expLabel : ""),
        strict_(strictUnits != 0) {}

  int run() {
    if (value_ != nullptr) {
      if (value_->calibType == DR_CALIB_ENG) return refuse("ENG not allowed in parameter assignment");
      if (value_->calibType == DR_CALIB_RAW) return refuse("RAW not allowed in parameter assignment");
      if (value_->hasUnit != 0) return refuse("Unit not allowed in parameter assignment");
    }
    if (target_ == source_) return refuse("Parameter is assigned to itself");
    if (kind_ == DR_CHECK_RUN_ACTION_VALUE && targetIsCallerParameter()) {
      DR_CHECK_ERROR("Invalid assignment of parameter %s", target_->label);
      DR_NOTE("Parameter is defined as action parameter");
      return 0;
    }
    if (!typesAgree() || !unitsAgree() || !limitsAgree(true) || !limitsAgree(false)) return 0;
    if (DRSetting(CHECK_PAR_ENUM_VALS) && !sourceValuesKnown()) return 0;
    if (strict_ && DRSetting(MATCH_SEQ_CMD_VALS) && !targetValuesGiven()) return 0;
    if (target_->engType == DR_ENG_TEXT && hidesStatusText()) return 0;
    if (value_ != nullptr) value_->unitFactor = factor_;
    return 1;
  }

 private:
  bool targetIsCallerParameter() const {
    if (action_ == nullptr) return false;
    for (int i = 0; i < action_->nrOfParameters; ++i)
      if (DRGetParameterAC(expLabel_, action_->parameter[i], action_) == target_) return true;
    return false;
  }

  bool typesAgree() const {
    if (source_->rawType != target_->rawType) {
      DR_CHECK_ERROR("Assignment has incompatible raw types");
      DR_NOTE("Assigning type %s to type %s", DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, source_->rawType),
              DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, target_->rawType));
      return false;
    }
    if (source_->engType != target_->engType) {
      DR_CHECK_ERROR("Assignment has incompatible eng types");
      DR_NOTE("Assigning type %s to type %s", DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, source_->engType),
              DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, target_->engType));
      return false;
    }
    return true;
  }

  bool unitsAgree() {
    const bool targetUnit = target_->hasUnit != 0 && target_->unit != nullptr;
    const bool sourceUnit = source_->hasUnit != 0 && source_->unit != nullptr;
    if (!targetUnit) {
      if (!sourceUnit) return true;
      DR_CHECK_ERROR("Assignment has incompatible units");
      DR_NOTE("Assigning unit %s to parameter without unit", source_->unit);
      return false;
    }
    if (!sourceUnit) {
      const bool refused = (kind_ == DR_CHECK_RUN_ACTION_VALUE && DRSetting(CHECK_UNITS_DEFINED)) ||
                           (strict_ && (!DRSetting(ALLOW_CMD_SEQ_UNIT) || DRSetting(SEQ_CMD_EXACT_UNITS)));
      if (!refused) return true;
      DR_CHECK_ERROR("Assignment has incompatible units");
      DR_NOTE("Assigning parameter without unit to unit %s", target_->unit);
      return false;
    }
    if (!YRKConvertValue(source_->unit, target_->unit, &factor_, 1.0)) {
      DR_CHECK_ERROR("Assignment has incompatible units");
      DR_NOTE("Assigning unit %s to unit %s", source_->unit, target_->unit);
      return false;
    }
    const bool sequenceConversion = kind_ == DR_CHECK_RUN_ACTION_VALUE && action_ != nullptr &&
                                    action_->actionType == DR_ACTION_SEQUENCE && DRSetting(CHECK_SEQ_UNIT_CONV) &&
                                    factor_ != 1.0;
    const bool exactUnits =
        strict_ && DRSetting(SEQ_CMD_EXACT_UNITS) && !YRKCompareLabels(source_->unit, target_->unit);
    if (!sequenceConversion && !exactUnits) return true;
    DR_CHECK_ERROR("Assignment has incompatible units");
    DR_NOTE("Assigning unit %s to unit %s", source_->unit, target_->unit);
    DR_NOTE("Unit conversion not allowed here");
    return false;
  }

  bool limitsAgree(bool raw) const {
    const int targetCount = raw ? target_->nrOfRawLimits : target_->nrOfEngLimits;
    const int sourceCount = raw ? source_->nrOfRawLimits : source_->nrOfEngLimits;
    // A target without raw limits takes any source; engineering limits must correspond.
    if (raw && targetCount == 0) return true;
    const char* error = raw ? "Assignment has incompatible raw limits" : "Assignment has incompatible eng limits";
    if (sourceCount != targetCount) {
      DR_CHECK_ERROR("%s", error);
      DR_NOTE("No limits defined for parameter %s", source_->label);
      return false;
    }
    const DRLimit_t* targetLimits = raw ? target_->rawLimit : target_->engLimit;
    const DRLimit_t* sourceLimits = raw ? source_->rawLimit : source_->engLimit;
    const int type = raw ? target_->rawType : target_->engType;
    for (int i = 0; i < targetCount; ++i) {
      if (pairInside(sourceLimits[i], targetLimits[i], type, raw, factor_)) continue;
      DR_CHECK_ERROR("%s", error);
      DR_NOTE("Limits of parameter %s outside range", source_->label);
      return false;
    }
    return true;
  }

  bool sourceValuesKnown() const {
    for (int s = 0; s < source_->nrOfParamValues; ++s) {
      const DRParVal_t* entry = source_->paramValue[s];
      bool found = false;
      for (int t = 0; t < target_->nrOfParamValues && !found; ++t) found = matches(entry, target_->paramValue[t]);
      if (!found) return reportMismatch(entry);
    }
    return true;
  }

  // Why a source value has no counterpart in the target.
  bool reportMismatch(const DRParVal_t* entry) const {
    for (int t = 0; t < target_->nrOfParamValues; ++t) {
      const DRParVal_t* other = target_->paramValue[t];
      if (sameText(entry, other) && entry->hasRawValue != other->hasRawValue) {
        DR_CHECK_ERROR("Assignment has incompatible raw par values");
        if (entry->hasRawValue == 0) {
          DR_NOTE("Assigning no raw value to raw value %d", other->rawValue);
        } else {
          DR_NOTE("Assigning raw value %d to no raw value", entry->rawValue);
        }
        DR_NOTE("In assignment of text value %s", entry->text);
        return false;
      }
    }
    for (int t = 0; t < target_->nrOfParamValues; ++t) {
      const DRParVal_t* other = target_->paramValue[t];
      if (entry->hasRawValue == 0 || other->hasRawValue == 0 || entry->rawValue != other->rawValue) continue;
      DR_CHECK_ERROR("Assignment has incompatible text par values");
      if (entry->hasText != 0 && other->hasText != 0) {
        DR_NOTE("Assigning text value %s to text value %s", entry->text, other->text);
      } else if (entry->hasText == 0) {
        DR_NOTE("Assigning no text value to text value %s", other->text);
      } else {
        DR_NOTE("Assigning text value %s to no text value", entry->text);
      }
      DR_NOTE("In assignment of raw value %d", entry->rawValue);
      return false;
    }
    return missingValue(entry, "assigned");
  }

  // An entry of one parameter that the other (`other`: "assigned" or "value") lacks.
  static bool missingValue(const DRParVal_t* entry, const char* other) {
    DR_CHECK_ERROR("Assignment has incompatible parameter values");
    if (entry->hasRawValue != 0) {
      DR_NOTE("Raw value %d not defined in %s par", entry->rawValue, other);
    } else {
      DR_NOTE("Text value %s not defined in %s par", entry->text != nullptr ? entry->text : "", other);
    }
    return false;
  }

  bool targetValuesGiven() const {
    for (int t = 0; t < target_->nrOfParamValues; ++t) {
      const DRParVal_t* entry = target_->paramValue[t];
      bool found = false;
      for (int s = 0; s < source_->nrOfParamValues && !found; ++s) {
        const DRParVal_t* other = source_->paramValue[s];
        found = (entry->hasRawValue != 0 && other->hasRawValue != 0 && entry->rawValue == other->rawValue) ||
                sameText(entry, other);
      }
      if (found) continue;
      return missingValue(entry, "value");
    }
    return true;
  }

  // A status text of the target that names the source parameter would be
  // read as that parameter's value: the assignment is refused as an error,
  // so that the load does not go on with the value left unresolved.
  bool hidesStatusText() const {
    for (int t = 0; t < target_->nrOfParamValues; ++t) {
      const DRParVal_t* entry = target_->paramValue[t];
      if (entry->hasText == 0 || entry->text == nullptr) continue;
      const DRParameter_s* named = DRGetParameterL(expLabel_, entry->text, action_);
      const char* label = named != nullptr ? named->label : entry->text;
      if (!YRKCompareLabels(label, source_->label)) continue;
      DR_CHECK_ERROR("Assignment hides parameter status text %s", entry->text);
      return true;
    }
    return false;
  }

  DRParamValue_t* value_;
  const DRParameter_s* target_;
  const DRParameter_s* source_;
  const DRAction_s* action_;
  int kind_;
  const char* expLabel_;
  bool strict_;
  double factor_ = 1.0;
};

}  // namespace

int DRCheckParamAssignment(DRParamValue_t* value, const DRParameter_s* target, const DRParameter_s* source,
                           const DRAction_s* action, int kind, const char* expLabel, int strictUnits) {
  if (target == nullptr || source == nullptr) return 0;
  return Assignment(value, target, source, action, kind, expLabel, strictUnits).run();
}
