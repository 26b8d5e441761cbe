// Checks of the values a description gives to parameters: classification,
// types, units, radix, parameter values and limits.
#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Single static buffer that DRFormatParamValue fills and returns, so a returned pointer is good
// only until the next call. Code that needs the text for longer copies it first, as
// ValueCheck::formatted() does by returning a std::string.
char valueText[105];

// The long text wins only when its flag is set and its pointer is not null; otherwise the text
// held in the value itself is used.
const char* textOf(const DRParamValue_t* value) {
  return value->hasLongText != 0 && value->longText != nullptr ? value->longText : value->text;
}

bool inList(int code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

// One check of one value: the rules that hold, the flags of its findings.
class ValueCheck {
 public:
  // Null labels become empty strings, so they can go straight to a %s or a lookup. The pointers
  // are kept, not copied, so the caller's strings must outlive the object; DRCheckParamValue
  // guarantees this by using it as a temporary within one call.
  ValueCheck(DRParamValue_t* value, DRParameter_s* parameter, int kind, int checkLimits, const char* parLabel,
             const char* expLabel, const char* owner, const char* context1, const char* context2)
      : value_(value),
        parameter_(parameter),
        kind_(kind),
        checkLimits_(checkLimits != 0),
        parLabel_(parLabel != nullptr ? parLabel : ""),
        expLabel_(expLabel != nullptr ? expLabel : ""),
        owner_(owner != nullptr ? owner : ""),
        context1_(context1 != nullptr ? context1 : ""),
        context2_(context2 != nullptr ? context2 : "") {}

  // Returns 1 when the value is accepted and 0 when it is refused. A warning alone still gives 1,
  // but prints the context notes. The order matters: the settings and setUp() fix the rules that
  // checkValue() and its helpers then apply, and calibration and conversion write their results
  // back into the value.
  int run() {
    warnInvalidOctal_ = DRSetting(WARN_INVALID_OCTAL);
    errorInvalidOctal_ = DRSetting(ERROR_INVALID_OCTAL);
    strictRadix_ = DRSetting(CHECK_STRICT_RADIX);
    // A reference to another parameter has no number or text of its own to test, so parsing,
    // units, limits and the sign rules below are skipped.
    if (setUp()) return 1;
    if (!error_) checkValue();
    const bool packetSize = parameter_->resource == DR_RES_DATA_STORE_PACKET_SIZE && value_->realValue < 0.0;
    if (packetSize) {
      fail("Packet size shall not be a negative value. Invalid value %s for parameter %s", formatted().c_str(), parLabel_);
    }
    // A negative duration would plan the action that takes it for no time at
    // all: a default, a value of an action's parameter list or one a run
    // action passes is refused as a timeline call's is.
    const int resource = parameter_->resource;
    // Zero is accepted, only values below it are refused. The test does not depend on checkLimits_
    // or on any limits the parameter declares.
    if ((resource == DR_RES_DURATION || resource == DR_RES_MIN_DURATION) && value_->realValue < 0.0) {
      fail("Duration shall not be a negative value. Invalid value %s for parameter %s", formatted().c_str(), parLabel_);
    }
    if (error_ || warning_) reportContext();
    return error_ ? 0 : 1;
  }

 private:
  // Kind-dependent unit rules, and the values that name another parameter.
  // True when the value turned out to be a reference to a parameter.
  bool setUp() {
    // Unit strictness depends on where the value stands. Kinds without a branch here, such as
    // limits and repeat actions, leave both unit flags false, so a missing unit is filled in from
    // the parameter instead of being refused.
    const bool exactUnits = DRSetting(SEQ_CMD_EXACT_UNITS);
    const bool unitsDefined = DRSetting(CHECK_UNITS_DEFINED);
    if (kind_ == DR_CHECK_DEFAULT_VALUE) {
      // For a default, the exact unit is demanded only on global or command parameters, and not on
      // state parameters or on those that allow a raw unit.
      explicitUnit_ = exactUnits && (parameter_->globalParam != 0 || parameter_->commandParam != 0) &&
                      parameter_->stateParameter == 0 && parameter_->allowRawUnit == 0;
      unitsDefined_ = unitsDefined;
    } else if (kind_ == DR_CHECK_ACTION_PARAMETER_VALUE) {
      DRAction_s* action = DRGetActionL(expLabel_, owner_);
      explicitUnit_ = exactUnits && action != nullptr &&
                      inList(action->actionType, {DR_ACTION_SEQUENCE, DR_ACTION_COMMAND, DR_ACTION_OBCP});
      unitsDefined_ = unitsDefined;
      // A quoted value is literal text and is never looked up as a parameter name. An action that
      // cannot be found also skips the lookup, and the value is then checked as a plain one.
      if (action != nullptr && value_->isString == 0) return referencesStateParameter(action);
    } else if (kind_ == DR_CHECK_RUN_ACTION_VALUE) {
      DRAction_s* caller = DRGetActionL(expLabel_, owner_);
      DRAction_s* called = DRGetActionL(expLabel_, context1_);
      // Only a sequence that runs a command or OBCP counts here. The result turns on the exact
      // unit rule and is also passed on as the strict flag of the assignment check.
      const bool sequenceToCommand = caller != nullptr && called != nullptr &&
                                     caller->actionType == DR_ACTION_SEQUENCE &&
                                     inList(called->actionType, {DR_ACTION_COMMAND, DR_ACTION_OBCP});
      explicitUnit_ = exactUnits && sequenceToCommand;
      unitsDefined_ = unitsDefined;
      if (caller != nullptr && called != nullptr && value_->isString == 0)
        return referencesCallerParameter(caller, called, sequenceToCommand);
    }
    return false;
  }

  // The label a value names when read as a parameter of the action.
  std::string resolvedLabel(const DRAction_s* action) const {
    // The lookup may turn the written name into the parameter's own label. When nothing is found
    // the text itself is returned, so the caller's comparison still has something to match
    // against.
    const DRParameter_s* named = DRGetParameterL(expLabel_, value_->text, action);
    return named != nullptr ? named->label : value_->text;
  }

  // Looks through the experiment's state parameters for the one the value names. True means an
  // accepted assignment. False means either no match, so the value is read as a literal, or a
  // refused match, in which case error_ is set and run() does not parse the name as a number.
  bool referencesStateParameter(const DRAction_s* action) {
    const DRExperiment_t* experiment = DRGetExperimentL(expLabel_);
    const std::string name = resolvedLabel(action);
    for (int i = 0; i < DRGetNrOfParameters(experiment); ++i) {
      DRParameter_s* found = DRGetParameter(experiment, i);
      if (found->stateParameter == 0 || !YRKCompareLabels(found->label, name.c_str())) continue;
      if (!DRCheckParamAssignment(value_, parameter_, found, nullptr, DR_CHECK_ACTION_PARAMETER_VALUE, expLabel_, 0)) {
        DR_NOTE("In assignment of par %s to par %s", found->label, parameter_->label);
        error_ = true;
      } else if (hasFixedDefault()) {
        DR_CHECK_ERROR("Parameter %s has FIXED default value", parLabel_);
        DR_NOTE("Value overwritten from assigned parameter");
        error_ = true;
      } else {
        // The text keeps the name of the assigned parameter; this type tells later code to read it
        // that way. DRFormatParamValue then prints the name and DRCheckIfSameValue resolves it to
        // a label.
        value_->valueType = DR_VALUE_PARAMETER;
        return true;
      }
    }
    return false;
  }

  // A run action may pass on a parameter of the calling action, so only the caller's own parameter
  // list is searched. Entries that cannot be resolved are skipped, and a refused assignment sets
  // error_ without ending the search.
  bool referencesCallerParameter(DRAction_s* caller, const DRAction_s* called, bool strict) {
    const std::string name = resolvedLabel(called);
    for (int i = 0; i < caller->nrOfParameters; ++i) {
      DRParameter_s* match = DRGetParameterAC(expLabel_, caller->parameter[i], caller);
      if (match == nullptr || !YRKCompareLabels(match->label, name.c_str())) continue;
      if (DRCheckParamAssignment(value_, parameter_, match, caller, DR_CHECK_RUN_ACTION_VALUE, expLabel_,
                                 strict ? 1 : 0)) {
        value_->valueType = DR_VALUE_PARAMETER;
        return true;
      }
      DR_NOTE("In assignment of par %s to par %s", match->label, parameter_->label);
      error_ = true;
    }
    return false;
  }

  bool hasFixedDefault() const {
    return parameter_->hasDefault != 0 && parameter_->defaultValue != nullptr && parameter_->defaultValue->fixed != 0;
  }

  // calibrate() must come first, because it settles whether the raw or the engineering type
  // governs the value. The FIXED default rule is tied to checkLimits_, so a caller that passes 0
  // turns off both the limits and this rule.
  void checkValue() {
    if (!calibrate()) return;
    if (value_->calibType == DR_CALIB_RAW) {
      checkRaw();
    } else {
      checkEng();
    }
    if (!error_ && checkLimits_ && hasFixedDefault()) {
      const std::string shown = formatted();
      fail("Value %s for par %s overwriting default", shown.c_str(), parLabel_);
      DR_NOTE("Default value of parameter %s is FIXED", parLabel_);
    }
  }

  // Settles calibType and refuses a value whose RAW or ENG mark has no matching type on the
  // parameter. False means that an error has been reported and nothing more should be read from
  // the value.
  bool calibrate() {
    const bool hasRaw = parameter_->rawType != DR_RAW_NONE;
    const bool hasEng = parameter_->engType != DR_ENG_NONE;
    if (hasRaw && hasEng && value_->calibType == DR_CALIB_NONE) {
      // With both types declared, a unit points to the engineering side, since rawUnit() is empty
      // as soon as an engineering type exists. The unit is looked at before the raw limit kind, so
      // it decides first.
      if (kind_ == DR_CHECK_ENG_LIMIT || value_->hasUnit != 0) {
        value_->calibType = DR_CALIB_ENG;
      } else if (kind_ == DR_CHECK_RAW_LIMIT) {
        value_->calibType = DR_CALIB_RAW;
      } else {
        // The parameter declares both types: the declaration refused is the
        // value, which says neither which one it is.
        const std::string shown = formatted();
        fail("No type defined for %s %s of parameter %s, which declares both Raw_type and Eng_type",
             kind_ == DR_CHECK_DEFAULT_VALUE ? "Default_value" : "value", shown.c_str(), parLabel_);
        DR_NOTE("RAW|ENG needed if both types defined");
        return false;
      }
    }
    if (value_->calibType == DR_CALIB_ENG && !hasEng) {
      fail("ENG type not defined for parameter %s", parLabel_);
      return false;
    }
    if (value_->calibType == DR_CALIB_RAW && !hasRaw) {
      fail("RAW type not defined for parameter %s", parLabel_);
      return false;
    }
    // A value still unmarked here belongs to a parameter that does not declare both types, because
    // that case was settled or refused above. The choice therefore needs no further rule.
    if (value_->calibType == DR_CALIB_NONE) value_->calibType = hasRaw ? DR_CALIB_RAW : DR_CALIB_ENG;
    return true;
  }

  // The declared unit belongs to the engineering value when there is one, so the raw value carries
  // it only on parameters without an engineering type. The result is never null, which lets
  // callers test its first character directly.
  const char* rawUnit() const {
    return parameter_->hasUnit != 0 && parameter_->engType == DR_ENG_NONE && parameter_->unit != nullptr
               ? parameter_->unit
               : "";
  }
  const char* engUnit() const { return parameter_->hasUnit != 0 && parameter_->unit != nullptr ? parameter_->unit : ""; }

  // Reads the text by raw type, then applies the unit, octal, value list and limit rules in that
  // order. The later rules compare the parsed fields of the value, so they may run only after a
  // successful read.
  void checkRaw() {
    const int type = parameter_->rawType;
    if (value_->isString != 0 && type != DR_RAW_OCTET && type != DR_RAW_STRING) {
      noStringExpected();
      return;
    }
    switch (type) {
      case DR_RAW_OCTET: {
        int digits = 0;
        if (!YRKCheckIfOctetString(textOf(value_), &digits)) return invalid("OCTET");
        classify(DR_VALUE_OCTET, DR_RADIX_NONE);
        break;
      }
      case DR_RAW_STRING:
        if (value_->isString == 0) return failFor("String value expected");
        if (value_->hasLongText != 0) return failFor("Multi-string or long value not allowed");
        if (!YRKCheckIfParamString(value_->text)) return invalid("STRING");
        classify(DR_VALUE_STRING, DR_RADIX_NONE);
        break;
      case DR_RAW_BOOL:
      case DR_RAW_ENUM:
      case DR_RAW_UINT:
        if (!readUnsigned(type == DR_RAW_BOOL ? "BOOL" : type == DR_RAW_ENUM ? "ENUM" : "UINT")) return;
        if (type == DR_RAW_BOOL && value_->uintValue >= 2) {
          fail("Expected 0|1 for BOOL value of parameter %s", parLabel_);
          return;
        }
        // readUnsigned() leaves the type to its caller because BOOL, ENUM and UINT share it. The
        // radix it stored is kept, so later messages show a raw value in the notation it was
        // written in.
        value_->valueType = type == DR_RAW_BOOL ? DR_VALUE_BOOL : type == DR_RAW_ENUM ? DR_VALUE_ENUM : DR_VALUE_UINT;
        invalidOctalRule("Value parsed as unsigned integer value");
        break;
      case DR_RAW_INT:
        if (!readInteger()) return;
        break;
      case DR_RAW_REAL:
        if (!readReal(rawUnit(), "No RAW parameter unit has been defined", "on REAL type")) return;
        break;
      case DR_RAW_DATE:
      case DR_RAW_TIME:
        if (!readDateTime(type == DR_RAW_DATE)) return;
        break;
      default:
        return;
    }
    // REAL is left out because readReal() has already converted the number and settled the unit.
    // The other types are not converted, so their unit has to match the parameter's own.
    if (type != DR_RAW_REAL && !unitRule(rawUnit(), "No RAW parameter unit has been defined")) return;
    // Needed for REAL: readReal() returns true even when an invalid octal was reported as an
    // error, and that type does not pass through unitRule(), which would have stopped on error_.
    if (error_) return;
    // These range tests rely on the numeric order of the DR_RAW_ constants. A new constant placed
    // between the two ends would come under the rules as well.
    if (type >= DR_RAW_BOOL && type <= DR_RAW_REAL) octalValuesRule();
    if (type >= DR_RAW_BOOL && type <= DR_RAW_INT && DRSetting(CHECK_RAW_PAR_VALUE)) rawValueDefined();
    if (checkLimits_ && parameter_->nrOfRawLimits > 0 && !insideRawLimits()) {
      const std::string shown = formatted();
      fail("Raw value %s for par %s out of limits", shown.c_str(), parLabel_);
    }
  }

  // Engineering counterpart of checkRaw(). TEXT is matched against the texts the parameter lists
  // and may be quoted or not, while the other types refuse a quoted value.
  void checkEng() {
    const int type = parameter_->engType;
    if (type == DR_ENG_TEXT) {
      if (value_->hasLongText != 0) return failFor("Multi-string or long value not allowed");
      if (!YRKCheckIfParamText(value_->text)) return invalid("TEXT");
      classify(DR_VALUE_TEXT, DR_RADIX_NONE);
      textValueDefined();
    } else {
      if (value_->isString != 0) return noStringExpected();
      if (type == DR_ENG_INT && !readInteger()) return;
      if (type == DR_ENG_UINT) {
        if (!readUnsigned("UINT")) return;
        value_->valueType = DR_VALUE_UINT;
        // Dropping the radix makes messages and later output show an engineering UINT in decimal,
        // unlike a raw one. The strict radix rule below works on the text, so it still sees how
        // the number was written.
        value_->radix = DR_RADIX_NONE;
        if (!strictRadixRule("on eng UINT")) return;
        invalidOctalRule("Value parsed as unsigned integer value");
      }
      if (type == DR_ENG_REAL && !readReal(engUnit(), "No parameter unit has been defined", "on REAL type")) return;
    }
    if (type != DR_ENG_REAL && !unitRule(engUnit(), "No parameter unit has been defined")) return;
    if (error_) return;
    if (type >= DR_ENG_UINT && type <= DR_ENG_REAL) octalValuesRule();
    if (checkLimits_ && parameter_->nrOfEngLimits > 0 && !insideEngLimits()) {
      const std::string shown = formatted();
      fail("Eng value %s for par %s out of limits", shown.c_str(), parLabel_);
    }
  }

  bool readUnsigned(const char* typeName) {
    if (!YRKCheckIfUInt(value_->text, &value_->uintValue)) {
      invalid(typeName);
      return false;
    }
    value_->radix = DRRadixOfText(value_->text);
    return true;
  }

  bool readInteger() {
    if (!YRKCheckIfInt(value_->text, &value_->intValue)) {
      invalid("INT");
      return false;
    }
    classify(DR_VALUE_INT, DR_RADIX_NONE);
    // An octal on an INT is a finding, not a failed read: the integer stays stored and true is
    // returned even when error_ was set. unitRule() then stops the check because of error_.
    if (YRKIsAnyOctal(value_->text) && (warnInvalidOctal_ || errorInvalidOctal_)) {
      octalFinding(errorInvalidOctal_);
      DR_NOTE("Octal value never allowed on INT type");
      DR_NOTE("Value parsed as integer value");
    }
    return true;
  }

  // Converts the number into targetUnit and stores number and unit together: if 2 min converts to
  // 120 s, the value ends up holding 120 and the unit s. Serves raw and engineering REAL alike,
  // which differ only in the unit and the wording of the notes.
  bool readReal(const char* targetUnit, const char* noUnitNote, const char* radixPlace) {
    double number = 0.0;
    if (!YRKCheckIfReal(value_->text, &number)) {
      invalid("REAL");
      return false;
    }
    const char* unit = value_->hasUnit != 0 ? value_->unit : "";
    if (!YRKConvertValue(unit, targetUnit, &value_->realValue, number)) {
      failFor("Unknown or incompatible unit %s", unit);
      if (parameter_->hasUnit == 0) DR_NOTE("%s", noUnitNote);
      return false;
    }
    // Reached only after a successful conversion, so an unknown unit is reported as such first. A
    // missing unit matters only when the parameter has one to compare with.
    if (targetUnit[0] != '\0' && value_->hasUnit == 0 && (explicitUnit_ || unitsDefined_)) {
      failFor("Explicit unit expected on value");
      DR_NOTE("Expected parameter unit %s", targetUnit);
      return false;
    }
    // Under the exact unit rule a convertible unit is not enough, it must be the parameter's own.
    // The comparison has to come before attachUnit(), because unit points into the value and would
    // read as targetUnit afterwards.
    if (explicitUnit_ && targetUnit[0] != '\0' && value_->hasUnit != 0 && !YRKCompareLabels(unit, targetUnit)) {
      failFor("Unknown or incompatible unit %s", unit);
      DR_NOTE("Expected parameter unit %s", targetUnit);
      DR_NOTE("Unit conversion not allowed here");
      return false;
    }
    classify(DR_VALUE_REAL, DR_RADIX_NONE);
    if (targetUnit[0] != '\0') attachUnit(targetUnit);
    if (!strictRadixRule(radixPlace)) return false;
    invalidOctalRule("Value parsed as unsigned integer value");
    return true;
  }

  bool readDateTime(bool date) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double seconds = 0.0;
    const bool read = YRKCheckIfDateTime(value_->text, &type, &format, &seconds) != 0;
    const YRKTimeType_t wanted = date ? YRK_ABSOLUTE_TIME : YRK_RELATIVE_TIME;
    // type is looked at only when the read succeeded, as it may not have been set otherwise. A
    // relative time given for a DATE, or an absolute one for a TIME, is refused with a note naming
    // the form expected.
    if (!read || type != wanted) {
      invalid(date ? "DATE" : "TIME");
      if (read) DR_NOTE(date ? "Type DATE expects an absolute date value" : "Type TIME expects a relative time value");
      return false;
    }
    // Dates and times share realValue with REAL, so limits, equality and the negative duration
    // rule work on them without a separate field.
    value_->realValue = seconds;
    classify(date ? DR_VALUE_DATE : DR_VALUE_TIME, DR_RADIX_NONE);
    return true;
  }

  // With CHECK_STRICT_RADIX, numbers written in octal or hexadecimal are refused.
  bool strictRadixRule(const char* place) {
    if (!strictRadix_) return true;
    unsigned ignored = 0;
    if (YRKCheckIfOctal(value_->text, &ignored)) {
      fail("Octal value %s not allowed for parameter %s", value_->text, parLabel_);
      DR_NOTE("%s", std::string("Octal value not allowed ").append(place).c_str());
      return false;
    }
    if (YRKCheckIfHex(value_->text, &ignored)) {
      fail("Hex value %s not allowed for parameter %s", value_->text, parLabel_);
      DR_NOTE("%s", std::string("Hexadecimal value not allowed ").append(place).c_str());
      return false;
    }
    return true;
  }

  // A leading zero with an 8 or 9 reads as decimal, with a finding.
  void invalidOctalRule(const char* parsedAs) {
    if (!YRKIsInvalidOctal(value_->text)) return;
    // The error setting wins when both are on. With both off, the decimal reading is accepted
    // without a message.
    if (errorInvalidOctal_) {
      fail("Invalid octal value %s for parameter %s", value_->text, parLabel_);
    } else if (warnInvalidOctal_) {
      warn("Invalid octal value %s for parameter %s", value_->text, parLabel_);
    } else {
      return;
    }
    DR_NOTE("%s", parsedAs);
  }

  void octalFinding(bool asError) {
    // Separates two cases: 017 is a proper octal that is not wanted here, while 089 only looks
    // like one because of its leading zero.
    const char* format = YRKIsInvalidOctal(value_->text) ? "Invalid octal value %s for parameter %s"
                                                          : "Octal value %s not allowed for parameter %s";
    if (asError) {
      fail(format, value_->text, parLabel_);
    } else {
      warn(format, value_->text, parLabel_);
    }
  }

  void octalValuesRule() {
    const bool errorOctal = DRSetting(ERROR_OCTAL_VALUES);
    if (!YRKIsAnyOctal(value_->text) || (!DRSetting(WARN_OCTAL_VALUES) && !errorOctal)) return;
    octalFinding(errorOctal);
    DR_NOTE("Octal value not allowed on any type");
  }

  // The unit of a non-REAL value must be the parameter's own.
  bool unitRule(const char* unit, const char* noUnitNote) {
    if (error_) return false;
    if (value_->hasUnit != 0) {
      if (YRKCompareLabels(value_->unit, unit)) return true;
      failFor("Unknown or incompatible unit %s", value_->unit);
      if (unit[0] == '\0') DR_NOTE("%s", noUnitNote);
      return false;
    }
    if (unit[0] == '\0') return true;
    if (explicitUnit_ || unitsDefined_) {
      failFor("Explicit unit expected on value");
      DR_NOTE("Expected parameter unit %s", unit);
      return false;
    }
    attachUnit(unit);
    return true;
  }

  void rawValueDefined() {
    if (DRRawValueListed(parameter_, value_)) return;
    const std::string shown = formatted();
    fail("Raw value %s not defined for parameter %s", shown.c_str(), parLabel_);
  }

  void textValueDefined() {
    if (!DRTextValueListed(parameter_, value_->text))
      fail("TEXT value %s not defined for parameter %s", value_->text, parLabel_);
  }

  bool insideRawLimits() const { return DRInsideRawLimits(parameter_, value_); }
  bool insideEngLimits() const { return DRInsideEngLimits(parameter_, value_); }

  void classify(int type, int radix) {
    value_->valueType = type;
    value_->radix = radix;
  }
  // Filling in the unit lets a value written without one compare equal to the same value written
  // with it, since DRCheckIfSameValue compares both the flag and the unit.
  void attachUnit(const char* unit) {
    value_->hasUnit = 1;
    YRKSafeStrCopy(value_->unit, sizeof value_->unit, unit);
  }

  std::string formatted() const { return DRFormatParamValue(value_); }

  // Records the error but does not end the check, so a caller that must not go on has to return
  // itself. Temporaries passed as formatted().c_str() stay alive until the call has finished.
  template <typename... Args>
  void fail(const char* format, Args... args) {
    DRReportPlain(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, args...);
    error_ = true;
  }
  template <typename... Args>
  void warn(const char* format, Args... args) {
    DRReportPlain(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, format, args...);
    warning_ = true;
  }
  // An Error followed by the line that names the value and its parameter.
  void failFor(const char* message, const char* text = "") {
    // The message serves as the format, so a %s in it takes text; without one the default empty
    // text goes unused.
    fail(message, text);
    DR_NOTE("For value %s of parameter %s", formatted().c_str(), parLabel_);
  }
  void invalid(const char* typeName) {
    // The type name becomes part of the format, for example "Invalid UINT value %s for parameter
    // %s", so it must not contain a percent sign.
    const std::string format = std::string("Invalid ") + typeName + " value %s for parameter %s";
    fail(format.c_str(), formatted().c_str(), parLabel_);
  }
  void noStringExpected() { failFor("No string value expected"); }

  void reportContext() const {
    switch (kind_) {
      case DR_CHECK_REPEAT_ACTION_VALUE:
        DR_NOTE("In repeat action %s of MS %s", context1_, context2_);
        DR_NOTE("In module %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_DEFAULT_VALUE:
        DR_NOTE("In default value of par %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_RAW_LIMIT:
        DR_NOTE("In raw limits of par %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_ENG_LIMIT:
        DR_NOTE("In eng limits of par %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_PARAMETER_RUN_VALUE:
        DR_NOTE("In run action %s of parameter value", context1_);
        DR_NOTE("In parameter %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_ACTION_PARAMETER_VALUE:
        DR_NOTE("In value of parameter %s", context1_);
        DR_NOTE("In action %s in exp %s", owner_, expLabel_);
        break;
      case DR_CHECK_RUN_ACTION_VALUE:
        DR_NOTE("In run action %s", context1_);
        DR_NOTE("In action %s in exp %s", owner_, expLabel_);
        break;
      default:
        break;
    }
  }

  // Owned by the caller and changed in place: the check writes calibration, type, radix, parsed
  // number and unit into it, and some of these may already be set when the value is refused.
  DRParamValue_t* value_;
  DRParameter_s* parameter_;
  int kind_;
  bool checkLimits_;
  const char* parLabel_;
  const char* expLabel_;
  // Its meaning follows kind_: a module for repeat actions, a parameter for defaults, limits and
  // parameter run values, an action for action parameters and run actions. setUp() uses it as an
  // action label, so the caller must pass the labels in the order that kind expects.
  const char* owner_;
  const char* context1_;
  const char* context2_;
  bool warnInvalidOctal_ = false;
  bool errorInvalidOctal_ = false;
  bool strictRadix_ = false;
  // The stricter of the two unit flags: the unit must be written and be the parameter's own, with
  // no conversion.
  bool explicitUnit_ = false;
  // Demands only that a unit is written when the parameter has one; a REAL may still use a
  // different unit that converts.
  bool unitsDefined_ = false;
  // Once set it is never cleared, so an object serves for a single check.
  bool error_ = false;
  bool warning_ = false;
};

// Gives the written text back when no parameter is found, so two unresolved references are still
// compared by their names.
const char* parameterLabelOf(const char* text, const char* experiment) {
  const DRParameter_s* parameter = DRGetParameterL(experiment, text, nullptr);
  return parameter != nullptr ? parameter->label : text;
}

std::string withoutBlanks(const char* text) {
  std::string copy = text;
  YRKStripSpaces(&copy[0]);
  // The stripping works in place and may leave the terminator before the old end, so the string is
  // cut to its new length.
  copy.resize(std::strlen(copy.c_str()));
  return copy;
}

// The raw value behind a text value of the parameter, when it has one.
bool rawOfText(const DRParameter_s* parameter, const char* text, int* raw) {
  for (int i = 0; i < parameter->nrOfParamValues; ++i) {
    const DRParVal_t* entry = parameter->paramValue[i];
    if (entry->hasText != 0 && entry->text != nullptr && YRKCompareLabels(entry->text, text)) {
      // The first entry with a matching text decides. If it has no raw value the search ends, even
      // if a later entry repeats the text.
      if (entry->hasRawValue == 0) return false;
      *raw = entry->rawValue;
      return true;
    }
  }
  return false;
}

}  // namespace

// A parameter whose entries have no raw values puts no restriction on the value, so the result is
// 1. As soon as one raw value exists the list is binding: with 0, 1 and 3 listed, 2 gives 0.
int DRRawValueListed(const DRParameter_s* parameter, const DRParamValue_t* value) {
  bool anyRaw = false;
  for (int i = 0; i < parameter->nrOfParamValues; ++i) {
    const DRParVal_t* entry = parameter->paramValue[i];
    if (entry->hasRawValue == 0) continue;
    anyRaw = true;
    // INT compares signed numbers. The other types compare as unsigned, so with a 32-bit unsigned
    // an entry of -1 matches 4294967295.
    const bool equal = parameter->rawType == DR_RAW_INT ? entry->rawValue == value->intValue
                                                        : static_cast<unsigned>(entry->rawValue) == value->uintValue;
    if (equal) return 1;
  }
  return anyRaw ? 0 : 1;
}

// Follows the same rule as the raw list: entries without a text are passed over, and if none has a
// text any value is accepted.
int DRTextValueListed(const DRParameter_s* parameter, const char* text) {
  bool anyText = false;
  for (int i = 0; i < parameter->nrOfParamValues; ++i) {
    const DRParVal_t* entry = parameter->paramValue[i];
    if (entry->hasText == 0 || entry->text == nullptr) continue;
    anyText = true;
    if (YRKCompareLabels(entry->text, text)) return 1;
  }
  return anyText ? 0 : 1;
}

// The ranges are alternatives and include both ends: with 0 to 10 and 20 to 30, the value 20 is
// inside and 15 is not. Without any range the result is 0, so callers test the number of limits
// first.
int DRInsideRawLimits(const DRParameter_s* parameter, const DRParamValue_t* value) {
  for (int i = 0; i < parameter->nrOfRawLimits; ++i) {
    const DRParamValue_t* low = parameter->rawLimit[i].minimum;
    const DRParamValue_t* high = parameter->rawLimit[i].maximum;
    // A range lacking either end cannot accept a value. If this applies to each range, the value
    // counts as outside.
    if (low == nullptr || high == nullptr) continue;
    switch (parameter->rawType) {
      case DR_RAW_BOOL:
      case DR_RAW_ENUM:
      case DR_RAW_UINT:
        if (low->uintValue <= value->uintValue && value->uintValue <= high->uintValue) return 1;
        break;
      case DR_RAW_INT:
        if (low->intValue <= value->intValue && value->intValue <= high->intValue) return 1;
        break;
      case DR_RAW_REAL:
      case DR_RAW_DATE:
      case DR_RAW_TIME:
        if (low->realValue <= value->realValue && value->realValue <= high->realValue) return 1;
        break;
      default:
        break;
    }
  }
  return 0;
}

int DRInsideEngLimits(const DRParameter_s* parameter, const DRParamValue_t* value) {
  for (int i = 0; i < parameter->nrOfEngLimits; ++i) {
    const DRParamValue_t* low = parameter->engLimit[i].minimum;
    const DRParamValue_t* high = parameter->engLimit[i].maximum;
    if (low == nullptr || high == nullptr) continue;
    switch (parameter->engType) {
      case DR_ENG_UINT:
        if (low->uintValue <= value->uintValue && value->uintValue <= high->uintValue) return 1;
        break;
      case DR_ENG_INT:
        if (low->intValue <= value->intValue && value->intValue <= high->intValue) return 1;
        break;
      case DR_ENG_REAL:
        if (low->realValue <= value->realValue && value->realValue <= high->realValue) return 1;
        break;
      case DR_ENG_TEXT: {
        // Texts have no order of their own, so their raw values are compared. With OFF as 0,
        // STANDBY as 1 and ON as 2, a range from OFF to STANDBY excludes ON. If one of the three
        // texts has no raw value, the range does not match.
        int raw = 0, rawLow = 0, rawHigh = 0;
        if (rawOfText(parameter, value->text, &raw) && rawOfText(parameter, low->text, &rawLow) &&
            rawOfText(parameter, high->text, &rawHigh) && rawLow <= raw && raw <= rawHigh)
          return 1;
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

// Text that is neither octal nor hexadecimal counts as decimal without being checked, so the
// caller must already know it is a number, as readUnsigned() does.
int DRRadixOfText(const char* text) {
  unsigned ignored = 0;
  if (YRKCheckIfOctal(text, &ignored)) return DR_RADIX_OCTAL;
  return YRKCheckIfHex(text, &ignored) ? DR_RADIX_HEX : DR_RADIX_DECIMAL;
}

bool DRSetting(int setting) { return CRGetYRKBooleanSetting(setting) != 0; }

// Entry point for checking one value. Returns 1 for an accepted value, including one with warnings
// or one that names a parameter, and 0 for a refused one. A null value or parameter gives 0
// without a message.
int DRCheckParamValue(DRParamValue_t* value, DRParameter_s* parameter, int kind, int checkLimits, const char* parLabel,
                      const char* expLabel, const char* owner, const char* context1, const char* context2) {
  if (value == nullptr || parameter == nullptr) return 0;
  return ValueCheck(value, parameter, kind, checkLimits, parLabel, expLabel, owner, context1, context2).run();
}

// Compares the meaning, not the notation: 16 and 0x10 stored as UINT are the same, because the
// radix is not looked at. The values must agree in type first, since the type selects which field
// holds the content.
int DRCheckIfSameValue(const DRParamValue_t* a, const DRParamValue_t* b, const char* expA, const char* expB) {
  if (a->valueType != b->valueType) return 0;
  bool same = false;
  switch (a->valueType) {
    case DR_VALUE_UNCHECKED:
      same = YRKCompareLabels(textOf(a), textOf(b)) != 0;
      break;
    case DR_VALUE_INT:
      same = a->intValue == b->intValue;
      break;
    case DR_VALUE_REAL:
    case DR_VALUE_DATE:
    case DR_VALUE_TIME:
      // Exact comparison without a tolerance, so results of different calculations such as 0.1 +
      // 0.2 and 0.3 count as different.
      same = a->realValue == b->realValue;
      break;
    case DR_VALUE_OCTET:
      same = YRKCompareLabels(withoutBlanks(textOf(a)).c_str(), withoutBlanks(textOf(b)).c_str()) != 0;
      break;
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT:
      same = YRKCompareLabels(a->text, b->text) != 0;
      break;
    case DR_VALUE_PARAMETER:
      // Each name is resolved in its own experiment, so two spellings that lead to the same
      // parameter label count as equal.
      same = YRKCompareLabels(parameterLabelOf(a->text, expA), parameterLabelOf(b->text, expB)) != 0;
      break;
    default:  // BOOL, ENUM, UINT
      same = a->uintValue == b->uintValue;
      break;
  }
  // Equal content is not enough: RAW against ENG, a unit on one side only, or FIXED on one side
  // only makes the values different.
  if (!same || a->calibType != b->calibType || a->hasUnit != b->hasUnit || a->fixed != b->fixed) return 0;
  return a->hasUnit == 0 || YRKCompareLabels(a->unit, b->unit) ? 1 : 0;
}

// Prints from the field that valueType selects, so a value still UNCHECKED appears as it was
// written. The snprintf cases cut the text at 104 characters plus the terminator.
const char* DRFormatParamValue(const DRParamValue_t* value) {
  const size_t size = sizeof valueText;
  switch (value->valueType) {
    case DR_VALUE_UNCHECKED:
      std::snprintf(valueText, size, value->isString != 0 ? "\"%s\"" : "%s", value->text);
      break;
    case DR_VALUE_STRING:
      std::snprintf(valueText, size, "\"%s\"", value->text);
      break;
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT:
      // The stored radix restores the notation: 31 appears as 037, 0x1f or 31.
      std::snprintf(valueText, size, value->radix == DR_RADIX_OCTAL ? "0%o" : value->radix == DR_RADIX_HEX ? "0x%x" : "%u",
                    value->uintValue);
      break;
    case DR_VALUE_INT:
      std::snprintf(valueText, size, "%d", value->intValue);
      break;
    case DR_VALUE_REAL:
      std::snprintf(valueText, size, "%g", value->realValue);
      break;
    case DR_VALUE_OCTET:
    case DR_VALUE_TEXT:
      std::snprintf(valueText, size, YRKContainsSpecial(value->text) ? "\"%s\"" : "%s", value->text);
      break;
    case DR_VALUE_PARAMETER:
      std::snprintf(valueText, size, "%s", value->text);
      break;
    case DR_VALUE_DATE:
      YRKFormatDateValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, valueText, value->realValue);
      break;
    case DR_VALUE_TIME:
      YRKFormatTimeValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, valueText, value->realValue);
      break;
    default:
      std::snprintf(valueText, size, "INVALID");
      break;
  }
  return valueText;
}

// Reports the first condition that fails, and the order is needed: the parameter must exist before
// its default is read, and the default must be REAL before its realValue means anything. An empty
// or null label means there is nothing to check.
void DRCheckFactorParameter(const DRExperiment_t* experiment, const char* parLabel, const char* factorName) {
  if (parLabel == nullptr || parLabel[0] == '\0') return;
  const char* expLabel = experiment->label;
  const DRParameter_s* parameter = DRGetParameterL(expLabel, parLabel, nullptr);
  const char* format = nullptr;
  if (parameter == nullptr) {
    format = "Cannot find %s factor state parameter: %s for experiment: %s";
  } else if (parameter->hasDefault == 0 || parameter->defaultValue == nullptr) {
    format = "%s factor state parameter %s, has no default value. For experiment: %s";
  } else if (parameter->engType != DR_ENG_REAL) {
    // The declared type and the type of the default are tested separately, because a parameter
    // with a REAL engineering type can still have a default given as a raw integer or one not
    // checked yet.
    format = "%s factor state parameter %s, should have Eng_type: REAL. For experiment: %s";
  } else if (parameter->defaultValue->valueType != DR_VALUE_REAL) {
    format = "%s factor state parameter %s, should be of type REAL. For experiment: %s";
  } else if (parameter->defaultValue->realValue < 0.0) {
    format = "Wrong value for %s factor state parameter %s, should be at least 0. For experiment: %s";
  }
  // The formats take the same three strings in the same order, so one call serves them. A new
  // format must keep that order.
  if (format != nullptr)
    DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, format, factorName, parLabel, expLabel);
}
