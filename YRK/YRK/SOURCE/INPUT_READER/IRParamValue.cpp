// The value of a timeline call's parameter against its description: which
// representation it is in, its typed value, unit, radix, listed values and
// limits. The options of the request formats (strict POR format, exact units,
// radix as written) apply to fixed-column POR and XML requests only.
#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCrossCheckCommon.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// Messages show a value through one buffer of this size.
char valueText[45];

bool setting(int index) { return CRGetYRKBooleanSetting(index) != 0; }

// These are the raw types on which rawRadix tolerates an octal, hexadecimal or decimal mark. A
// type left out here has any radix above DR_RADIX_NONE refused.
bool isUnsignedType(int rawType) {
  return rawType == DR_RAW_BOOL || rawType == DR_RAW_ENUM || rawType == DR_RAW_UINT;
}

// The type code is the index into the table, so the names must stay in the order of the DR_RAW_
// constants. A code outside BOOL to TIME gives an empty name instead of reading past the table.
const char* rawTypeName(int type) {
  static const char* const kNames[] = {"", "BOOL", "ENUM", "UINT", "INT", "REAL", "OCTET", "STRING", "DATE", "TIME"};
  return type >= DR_RAW_BOOL && type <= DR_RAW_TIME ? kNames[type] : "";
}

const char* engTypeName(int type) {
  static const char* const kNames[] = {"", "UINT", "INT", "REAL", "TEXT"};
  return type >= DR_ENG_UINT && type <= DR_ENG_TEXT ? kNames[type] : "";
}

// The long text wins when it is both flagged and present; otherwise the short text is used, so a
// flag with a null pointer does no harm.
const char* textOf(const DRParamValue_t* value) {
  return value->hasLongText != 0 && value->longText != nullptr ? value->longText : value->text;
}

// Checks one value against one parameter and fills in the value as it goes. The steps write
// calibType, radix, the typed value and the unit straight into the caller's structure, so a value
// refused at a late step may already have been changed by earlier ones.
class ValueCheck {
 public:
  // The parameter must not be null, because its own label stands in when no label is passed. Null
  // experiment and action become empty strings, so the messages can print them without further
  // tests.
  ValueCheck(DRParamValue_t* value, DRParameter_s* parameter, IRActionType_t kind, const char* parameterLabel,
             const char* experiment, const char* action, const DRAction_s* calledAction)
      : value_(value),
        parameter_(parameter),
        kind_(kind),
        label_(parameterLabel != nullptr ? parameterLabel : parameter->label),
        experiment_(experiment != nullptr ? experiment : ""),
        action_(action != nullptr ? action : "") {
    const bool request = kind == IR_ACTION_FROM_POR || kind == IR_ACTION_FROM_XML;
    // Either the configuration setting or the global flag is enough to switch strict format on,
    // but for a timeline value neither has an effect.
    strict_ = request && (setting(STRICT_POR_FORMAT) || CRCheckStrictPORFormat != 0);
    const bool modelling = calledAction != nullptr && (calledAction->actionType == DR_ACTION_MODELLING ||
                                                       calledAction->actionType == DR_ACTION_MODELLING_BLOCKING);
    // Calls of modelling actions are exempt from exact units. A null calledAction counts as not
    // modelling, so the setting then applies to any request. Such an exemption does not lift
    // strict_, which demands units by itself.
    exactUnits_ = setting(SEQ_CMD_EXACT_UNITS) && request && !modelling;
    // Unlike the two flags above, this one holds for every kind of input, timeline values
    // included.
    unitsRequired_ = setting(CHECK_UNITS_DEFINED);
  }

  bool run() {
    // This has to come first: it settles calibType, which selects the engineering or the raw
    // branch on the next line.
    if (!representation()) return false;
    const bool accepted = value_->calibType == DR_CALIB_ENG ? checkEngineering() : checkRaw();
    return accepted && fixedDefault();
  }

 private:
  bool request() const { return kind_ == IR_ACTION_FROM_POR || kind_ == IR_ACTION_FROM_XML; }

  // A declared unit belongs to the engineering side as soon as the parameter has an engineering
  // type. For a parameter with raw UINT, engineering REAL and unit W, the raw unit is therefore
  // empty and a raw value is measured against no unit at all.
  const char* rawUnit() const {
    return parameter_->hasUnit != 0 && parameter_->engType == DR_ENG_NONE && parameter_->unit != nullptr
               ? parameter_->unit
               : "";
  }
  const char* engUnit() const {
    return parameter_->hasUnit != 0 && parameter_->unit != nullptr ? parameter_->unit : "";
  }

  // Reporting.
  void context() const { IRReportCallContext(experiment_, action_); }
  void valueLine() const { IR_NOTE("For value %s of parameter %s", IRFormatParamValue(value_), label_); }
  // The format must hold exactly one %s, which receives the parameter label. The result is always
  // false, so a check can report and fail in a single return.
  bool refuse(const char* format) const {
    IR_ERROR(format, label_);
    context();
    return false;
  }
  // An Error about the value, the value line and the context.
  bool refuseValue(const char* message) const {
    IR_ERROR("%s", message);
    valueLine();
    context();
    return false;
  }
  // A quoted value for a parameter of another type: the parameter and the
  // type it takes named in the Error itself, which is all a log of errors
  // shows.
  bool refuseString(const char* side, const char* typeName) const {
    IR_ERROR("No string value expected for parameter %s, which takes %s %s values", label_, side, typeName);
    valueLine();
    context();
    return false;
  }
  // The type name is joined into the format first, which leaves two %s for the value and the
  // label: UINT gives "Invalid UINT value %s for parameter %s".
  bool invalid(const char* typeName) const {
    const std::string format = std::string("Invalid ") + typeName + " value %s for parameter %s";
    IR_ERROR(format.c_str(), IRFormatParamValue(value_), label_);
    context();
    return false;
  }
  // Prints the text as written, not the formatted value, since the complaint is about the
  // notation. The caller adds the notes and the context and decides whether the value is still
  // accepted.
  void finding(bool asError, const char* format) const {
    if (asError) {
      IR_ERROR(format, value_->text, label_);
    } else {
      IR_WARNING(format, value_->text, label_);
    }
  }

  // Step 1: RAW or ENG.
  bool representation() {
    const bool hasRaw = parameter_->rawType != DR_RAW_NONE;
    const bool hasEng = parameter_->engType != DR_ENG_NONE;
    if (hasRaw && hasEng && value_->calibType == DR_CALIB_NONE) {
      // With both types declared and no RAW or ENG mark, a unit is the only hint left. Without one
      // the value is ambiguous and is refused, strict or not.
      if (value_->hasUnit == 0) {
        IR_ERROR("No type defined for value %s of parameter %s, which declares both Raw_type and Eng_type",
                 IRFormatParamValue(value_), label_);
        IR_NOTE("RAW|ENG needed if both types defined");
        context();
        return false;
      }
      if (strict_) return refuse("No calibration type defined for parameter %s");
      // A unit on the value is taken to mean the engineering side, matching rawUnit, which is
      // empty when both types exist.
      value_->calibType = DR_CALIB_ENG;
    }
    // An explicit mark, or the ENG chosen just above, is accepted only if the parameter declares
    // that side.
    if (value_->calibType == DR_CALIB_ENG) return hasEng || refuse("ENG type not defined for parameter %s");
    if (value_->calibType == DR_CALIB_RAW) return hasRaw || refuse("RAW type not defined for parameter %s");
    if (strict_) return refuse("No calibration type defined for parameter %s");
    // At most one type is declared by now, so the choice is clear. With neither declared the value
    // becomes ENG, and engValue lets such a type through without reading it.
    value_->calibType = hasRaw ? DR_CALIB_RAW : DR_CALIB_ENG;
    return true;
  }

  // Steps 2 to 8 and 14 on the raw side.
  bool checkRaw() {
    const int type = parameter_->rawType;
    // The order matters: rawRadix settles the radix by which rawUnsigned picks its reader, and
    // rawValue stores the typed value before the list and limit checks below are run.
    if (!rawString(type) || !rawRadix(type) || !rawValue(type)) return false;
    // REAL is left out because readReal has already converted the value and applied its own unit
    // rules.
    if (type != DR_RAW_REAL && !unitRule(rawUnit(), "No RAW parameter unit has been defined")) return false;
    // The range covers the numeric types only; leading zeros in an octet string, text, date or
    // time are not an octal notation.
    if (type >= DR_RAW_BOOL && type <= DR_RAW_REAL && !octalValues()) return false;
    // The list of raw values is consulted for BOOL, ENUM, UINT and INT, and only when the setting
    // asks for it. REAL is checked against limits alone.
    if (type >= DR_RAW_BOOL && type <= DR_RAW_INT && setting(CHECK_RAW_PAR_VALUE) &&
        DRRawValueListed(parameter_, value_) == 0) {
      IR_ERROR("Raw value %s not defined for parameter %s", IRFormatParamValue(value_), label_);
      return false;
    }
    if (parameter_->nrOfRawLimits > 0 && DRInsideRawLimits(parameter_, value_) == 0) {
      IR_ERROR("Raw value %s for par %s out of limits", IRFormatParamValue(value_), label_);
      context();
      return false;
    }
    return true;
  }

  bool rawString(int type) const {
    // An octet string may be quoted or not, and may be long; rawValue reads it through textOf for
    // that reason.
    if (type == DR_RAW_OCTET) return true;
    if (type == DR_RAW_STRING) {
      if (value_->isString != 0 && value_->hasLongText != 0)
        return refuseValue("Multi-string or long value not allowed");
      // Quotes are compulsory for a STRING in a timeline. In a POR or XML request an unquoted
      // value is accepted.
      if (value_->isString == 0 && kind_ == IR_ACTION_FROM_ITL) return refuseValue("String value expected");
      return true;
    }
    return value_->isString == 0 || refuseString("RAW", rawTypeName(type));
  }

  bool rawRadix(int type) {
    if (value_->radix == DR_RADIX_UNKNOWN) {
      if (strict_) {
        IR_ERROR("No radix defined for value %s parameter %s", IRFormatParamValue(value_), label_);
        context();
        return false;
      }
      // Outside strict mode a missing radix is treated as the default one, and the later steps see
      // DR_RADIX_NONE.
      value_->radix = DR_RADIX_NONE;
    }
    // Request formats may mark a radix where it carries no information, so those marks are dropped
    // before the test below. A decimal mark on INT is cleared for XML and POR alike, while a
    // hexadecimal mark on OCTET is cleared for XML only. Timeline values get no such allowance.
    if (kind_ == IR_ACTION_FROM_XML) {
      if (value_->radix == DR_RADIX_HEX && type == DR_RAW_OCTET) value_->radix = DR_RADIX_NONE;
      if (value_->radix == DR_RADIX_DECIMAL && !isUnsignedType(type) && type != DR_RAW_OCTET)
        value_->radix = DR_RADIX_NONE;
    } else if (kind_ == IR_ACTION_FROM_POR) {
      if (value_->radix == DR_RADIX_DECIMAL && !isUnsignedType(type)) value_->radix = DR_RADIX_NONE;
    }
    if (value_->radix > DR_RADIX_NONE && !isUnsignedType(type))
      return refuseValue("Non-default radix only allowed on unsigned integer types");
    return true;
  }

  bool rawValue(int type) {
    switch (type) {
      case DR_RAW_BOOL:
      case DR_RAW_ENUM:
      case DR_RAW_UINT:
        return rawUnsigned(type);
      case DR_RAW_INT:
        return readInteger();
      case DR_RAW_REAL:
        return readReal(rawUnit(), "No RAW parameter unit has been defined", "on REAL type");
      case DR_RAW_OCTET: {
        int digits = 0;
        if (!YRKCheckIfOctetString(textOf(value_), &digits)) return invalid("OCTET");
        return classify(DR_VALUE_OCTET);
      }
      case DR_RAW_STRING:
        if (!YRKCheckIfParamString(value_->text)) return invalid("STRING");
        return classify(DR_VALUE_STRING);
      case DR_RAW_DATE:
      case DR_RAW_TIME:
        return readDateTime(type == DR_RAW_DATE);
      // A type with no reader is accepted as it is, and its valueType stays untouched.
      default:
        return true;
    }
  }

  bool rawUnsigned(int type) {
    const char* name = type == DR_RAW_BOOL ? "BOOL" : type == DR_RAW_ENUM ? "ENUM" : "UINT";
    // In a request the radix comes from a separate mark and chooses the reader. In other input the
    // notation of the text itself determines it, so there the number is read first and the radix
    // derived afterwards.
    if (request()) {
      bool read = false;
      if (value_->radix == DR_RADIX_OCTAL) {
        read = YRKGetPOROctal(value_->text, &value_->uintValue) != 0;
      } else if (value_->radix == DR_RADIX_HEX) {
        read = YRKGetPORHex(value_->text, &value_->uintValue) != 0;
      } else {
        read = YRKGetPORDecimal(value_->text, &value_->uintValue) != 0;
        // DR_RADIX_NONE ends up here too, so a request value that was read carries OCTAL, HEX or
        // DECIMAL and never the default.
        value_->radix = DR_RADIX_DECIMAL;
      }
      if (!read) return invalid(name);
    } else {
      if (!YRKCheckIfUInt(value_->text, &value_->uintValue)) return invalid(name);
      value_->radix = DRRadixOfText(value_->text);
      if (type == DR_RAW_BOOL && value_->uintValue > 1) return refuse("Expected 0|1 for BOOL value of parameter %s");
    }
    // The type is set directly and not through classify, which would reset the radix that was just
    // established.
    value_->valueType = type == DR_RAW_BOOL ? DR_VALUE_BOOL : type == DR_RAW_ENUM ? DR_VALUE_ENUM : DR_VALUE_UINT;
    return kind_ != IR_ACTION_FROM_ITL || invalidOctal();
  }

  // Serves both raw and engineering INT. The number is stored before its notation is judged, so an
  // octal-looking text that is merely warned about keeps its integer value.
  bool readInteger() {
    if (!YRKCheckIfInt(value_->text, &value_->intValue)) return invalid("INT");
    classify(DR_VALUE_INT);
    const bool asError = setting(ERROR_INVALID_OCTAL);
    // With both settings off such a text passes silently. With both on the error wins and the
    // value is refused; the warning alone reports and accepts.
    if (!YRKIsAnyOctal(value_->text) || (!asError && !setting(WARN_INVALID_OCTAL))) return true;
    finding(asError, YRKIsInvalidOctal(value_->text) ? "Invalid octal value %s for parameter %s"
                                                     : "Octal value %s not allowed for parameter %s");
    IR_NOTE("Octal value never allowed on INT type");
    IR_NOTE("Value parsed as integer value");
    context();
    return !asError;
  }

  // Serves both raw and engineering REAL; the two sides differ in the target unit and in the
  // wording passed in. The value is converted first, and the result is used for the sign checks
  // and stored.
  bool readReal(const char* targetUnit, const char* noUnitNote, const char* radixPlace) {
    double number = 0.0;
    if (!YRKCheckIfReal(value_->text, &number)) return invalid("REAL");
    // A value without a unit goes into the conversion with an empty one; whether that is
    // acceptable is decided further down.
    const char* unit = value_->hasUnit != 0 ? value_->unit : "";
    double converted = 0.0;
    if (!YRKConvertValue(unit, targetUnit, &converted, number)) {
      IR_ERROR("Unknown or incompatible unit %s", unit);
      valueLine();
      if (targetUnit[0] == '\0') IR_NOTE("%s", noUnitNote);
      context();
      return false;
    }
    const bool hasTarget = targetUnit[0] != '\0';
    // Any one of the three flags makes the unit compulsory, but only if the parameter declares
    // one.
    if (hasTarget && value_->hasUnit == 0 && (strict_ || exactUnits_ || unitsRequired_)) {
      IR_ERROR("Explicit unit expected on value");
      valueLine();
      IR_NOTE("Expected parameter unit %s", targetUnit);
      return false;
    }
    const int resource = parameter_->resource;
    // The sign is tested on the converted number. Zero is accepted.
    if ((resource == DR_RES_DURATION || resource == DR_RES_MIN_DURATION) && converted < 0) {
      // A negative duration would plan the action for no time at all.
      IR_ERROR("Duration shall not be a negative value. Invalid value %s for parameter %s", value_->text, label_);
      context();
      return false;
    }
    // A packet size on the engineering side skips the test for an exactly matching unit as well as
    // the radix and octal checks at the end.
    const bool packetSize = resource == DR_RES_DATA_STORE_PACKET_SIZE && value_->calibType == DR_CALIB_ENG;
    if (packetSize) {
      // Reported, but the value is kept as read.
      if (converted < 0) {
        IR_ERROR("Packet size shall not be a negative value. Invalid value %s for parameter %s", value_->text, label_);
        context();
      }
    } else if (hasTarget && value_->hasUnit != 0 && !YRKCompareLabels(unit, targetUnit) && (strict_ || exactUnits_)) {
      IR_ERROR("Unknown or incompatible unit %s", unit);
      valueLine();
      IR_NOTE("Expected parameter unit %s", targetUnit);
      IR_NOTE("Unit conversion not allowed here");
      return false;
    }
    value_->realValue = converted;
    classify(DR_VALUE_REAL);
    // The stored number is now in the declared unit, so the unit written with the value must be
    // replaced. If a conversion turns 2 into 120, leaving the old unit in place would make the
    // value claim 120 of the unit it was written in.
    if (hasTarget) attachUnit(targetUnit);
    if (packetSize) return true;
    return strictRadix(radixPlace) && invalidOctal();
  }

  bool readDateTime(bool date) {
    YRKTimeType_t type;
    YRKTimeFormat_t format;
    double seconds = 0.0;
    const bool read = YRKCheckIfDateTime(value_->text, &type, &format, &seconds) != 0;
    const YRKTimeType_t wanted = date ? YRK_ABSOLUTE_TIME : YRK_RELATIVE_TIME;
    // The reader recognises absolute and relative times alike, so the kind must match the declared
    // type as well. The result in seconds shares realValue with REAL values, and valueType tells
    // them apart.
    if (read && type == wanted) {
      value_->realValue = seconds;
      return classify(date ? DR_VALUE_DATE : DR_VALUE_TIME);
    }
    IR_ERROR(date ? "Invalid DATE value %s for parameter %s" : "Invalid TIME value %s for parameter %s",
             IRFormatParamValue(value_), label_);
    // This hint appears only when the text was a proper time of the other kind; unreadable text
    // gets the error alone.
    if (read) IR_NOTE(date ? "Type DATE expects an absolute date value" : "Type TIME expects a relative time value");
    context();
    return false;
  }

  // With CHECK_STRICT_RADIX, numbers written in octal or hexadecimal are refused.
  bool strictRadix(const char* place) const {
    if (!setting(CHECK_STRICT_RADIX)) return true;
    // Only whether the text can be read in that radix matters; the number is discarded.
    unsigned ignored = 0;
    if (YRKCheckIfOctal(value_->text, &ignored)) {
      IR_ERROR("Octal value %s not allowed for parameter %s", value_->text, label_);
      IR_NOTE("Octal value not allowed %s", place);
      context();
      return false;
    }
    if (YRKCheckIfHex(value_->text, &ignored)) {
      IR_ERROR("Hex value %s not allowed for parameter %s", value_->text, label_);
      IR_NOTE("Hexadecimal value not allowed %s", place);
      context();
      return false;
    }
    return true;
  }

  // A leading zero with an 8 or 9 was read as decimal.
  bool invalidOctal() const {
    // For instance 089 cannot be octal and counts as 89. Depending on the settings that is
    // refused, warned about or passed silently.
    if (!YRKIsInvalidOctal(value_->text)) return true;
    const bool asError = setting(ERROR_INVALID_OCTAL);
    if (!asError && !setting(WARN_INVALID_OCTAL)) return true;
    finding(asError, "Invalid octal value %s for parameter %s");
    IR_NOTE("Value parsed as unsigned integer value");
    context();
    return !asError;
  }

  // Has its own pair of settings, independent of those in invalidOctal, and covers proper octal
  // numbers as well as malformed ones. A timeline value such as 089 can therefore be warned about
  // twice, once by each check.
  bool octalValues() const {
    const bool asError = setting(ERROR_OCTAL_VALUES);
    if (!YRKIsAnyOctal(value_->text) || (!asError && !setting(WARN_OCTAL_VALUES))) return true;
    finding(asError, YRKIsInvalidOctal(value_->text) ? "Invalid octal value %s for parameter %s"
                                                     : "Octal value %s not allowed for parameter %s");
    IR_NOTE("Octal value not allowed on any type");
    context();
    return !asError;
  }

  // The unit of a value that is not REAL must be the parameter's own.
  bool unitRule(const char* unit, const char* noUnitNote) {
    if (value_->hasUnit != 0) {
      if (YRKCompareLabels(value_->unit, unit)) return true;
      IR_ERROR("Unknown or incompatible unit %s", value_->unit);
      valueLine();
      if (unit[0] == '\0') IR_NOTE("%s", noUnitNote);
      context();
      return false;
    }
    if (unit[0] == '\0') return true;
    if (strict_ || exactUnits_ || unitsRequired_) {
      IR_ERROR("Explicit unit expected on value");
      valueLine();
      IR_NOTE("Expected parameter unit %s", unit);
      return false;
    }
    // A value written without a unit leaves with the declared one, so it is complete for whoever
    // uses it next.
    attachUnit(unit);
    return true;
  }

  // Steps 10 to 13 on the engineering side.
  bool checkEngineering() {
    const int type = parameter_->engType;
    // TEXT is the one engineering type that takes a quoted value.
    if (value_->isString != 0 && type != DR_ENG_TEXT) return refuseString("ENG", engTypeName(type));
    if (type == DR_ENG_TEXT && value_->isString != 0 && value_->hasLongText != 0)
      return refuseValue("Multi-string or long value not allowed");
    // Engineering values carry no radix of their own, so a marked one is refused here and every
    // other state is brought to the default on the next line.
    if (value_->radix > DR_RADIX_NONE) return refuseValue("Value radix not allowed on engineering type");
    value_->radix = DR_RADIX_NONE;
    // The typed value must be stored before the limit check below can use it. As on the raw side,
    // REAL deals with its unit while being read and is skipped by unitRule.
    if (!engValue(type)) return false;
    if (type != DR_ENG_REAL && !unitRule(engUnit(), "No parameter unit has been defined")) return false;
    if (type >= DR_ENG_UINT && type <= DR_ENG_REAL && !octalValues()) return false;
    if (parameter_->nrOfEngLimits > 0 && DRInsideEngLimits(parameter_, value_) == 0) {
      IR_ERROR("Eng value %s for par %s out of limits", IRFormatParamValue(value_), label_);
      context();
      return false;
    }
    return true;
  }

  bool engValue(int type) {
    switch (type) {
      case DR_ENG_UINT:
        // Requests are read as plain decimal. In other input octal and hexadecimal notation can
        // occur, hence the two extra checks on that path.
        if (request()) {
          if (!YRKGetPORDecimal(value_->text, &value_->uintValue)) return invalid("UINT");
          return classify(DR_VALUE_UINT);
        }
        if (!YRKCheckIfUInt(value_->text, &value_->uintValue)) return invalid("UINT");
        classify(DR_VALUE_UINT);
        return strictRadix("on eng UINT") && invalidOctal();
      case DR_ENG_INT:
        return readInteger();
      case DR_ENG_REAL:
        return readReal(engUnit(), "No parameter unit has been defined", "on REAL type");
      case DR_ENG_TEXT:
        if (!YRKCheckIfParamText(textOf(value_))) return invalid("TEXT");
        classify(DR_VALUE_TEXT);
        // The list of text values is consulted without any setting, unlike the list of raw values.
        if (DRTextValueListed(parameter_, value_->text) != 0) return true;
        IR_ERROR("TEXT value %s not defined for parameter %s", IRFormatParamValue(value_), label_);
        context();
        return false;
      default:
        return true;
    }
  }

  // The value is not compared with the default: even one equal to a fixed default is refused. It
  // runs last, so the message concerns a value that is otherwise acceptable.
  bool fixedDefault() const {
    if (parameter_->hasDefault == 0 || parameter_->defaultValue == nullptr || parameter_->defaultValue->fixed == 0)
      return true;
    IR_ERROR("Value %s for par %s overwriting default", IRFormatParamValue(value_), label_);
    IR_NOTE("Default value of parameter %s is FIXED", label_);
    context();
    return false;
  }

  // Always true, so a reader can end with it. It also resets the radix, which suits every type
  // except the unsigned raw ones.
  bool classify(int type) {
    value_->valueType = type;
    value_->radix = DR_RADIX_NONE;
    return true;
  }
  void attachUnit(const char* unit) {
    value_->hasUnit = 1;
    YRKSafeStrCopy(value_->unit, sizeof value_->unit, unit);
  }

  // The pointers below belong to the caller and are neither copied nor freed, so they must stay
  // valid for as long as the check runs.
  DRParamValue_t* value_;
  DRParameter_s* parameter_;
  IRActionType_t kind_;
  const char* label_;
  const char* experiment_;
  const char* action_;
  bool strict_ = false;
  bool exactUnits_ = false;
  bool unitsRequired_ = false;
};

}  // namespace

// An absent or empty action leaves the action out of the note, which is how values outside any
// action, such as state parameters, are reported.
void IRReportCallContext(const char* experiment, const char* action) {
  if (action == nullptr || action[0] == '\0') {
    IR_NOTE("In experiment %s", experiment);
  } else {
    IR_NOTE("In experiment %s action %s", experiment, action);
  }
}

// Returns 1 if the value is accepted and 0 if it is refused or a pointer is null; the null case
// reports nothing. On success the value holds its settled representation, type, radix and unit.
int IRCheckParamValue(DRParamValue_t* value, DRParameter_s* parameter, IRActionType_t kind,
                      const char* parameterLabel, const char* experiment, const char* action,
                      DRAction_s* calledAction) {
  if (value == nullptr || parameter == nullptr) return 0;
  return ValueCheck(value, parameter, kind, parameterLabel, experiment, action, calledAction).run() ? 1 : 0;
}

int IRCheckStateParamValue(DRParameterCall_t* value, const char* stateParameter, const char* experiment) {
  // The lookup comes before the test for a value, so an undefined state parameter is an error even
  // when no value was given.
  DRParameter_s* parameter = DRGetStateParameterL(experiment, stateParameter);
  if (parameter == nullptr) {
    IR_ERROR("Undefined state parameter %s", stateParameter);
    return 0;
  }
  // Without a value there is nothing to check, and that counts as success.
  if (value == nullptr || value->hasValue == 0) return 1;
  // Passing the value as timeline input keeps strict format and exact units out of play, and there
  // is no called action to name.
  return IRCheckParamValue(value->value, parameter, IR_ACTION_FROM_ITL, stateParameter, experiment, "", nullptr);
}

// The result points to the one shared buffer and lasts until the next call. Two calls in the same
// message would both show the later value, so copy the text if it has to be kept.
const char* IRFormatParamValue(const DRParamValue_t* value) {
  // A valueType outside the known range is not handed to the formatter; a fixed word is shown
  // instead.
  if (value->valueType < DR_VALUE_UNCHECKED || value->valueType > DR_VALUE_TIME) {
    std::snprintf(valueText, sizeof valueText, "INVALID");
  } else {
    YRKSafeStrCopy(valueText, sizeof valueText, DRFormatParamValue(value));
  }
  return valueText;
}

// Returns 1 as soon as one active comparison recognises the text, asking the activity hook before
// the observation hook. A hook is called only if its comparison is on and it is installed;
// otherwise it counts as no match.
int IRCheckParameterReplace(DRParamValue_t* value) {
  if (value == nullptr) return 0;
  if (IRCompareWithActivity != 0 && yrkngCheckActivityParameter != nullptr &&
      yrkngCheckActivityParameter(value->text) != 0)
    return 1;
  if (IRCompareWithObservation != 0 && yrkngCheckObservationParameter != nullptr &&
      yrkngCheckObservationParameter(value->text) != 0)
    return 1;
  return 0;
}
