// One parameter call of the descriptions against its database parameter:
// types, units, values, fixed marks, ranges and status texts.
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHParameterCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// The ordering number of the last parameter whose ordering was read: the
// calls of one list must follow the database order.
unsigned previousParamOrdering = 0;

// Size of the buffers for value texts and for the context line, which snprintf cuts to 511
// characters if it is longer.
const size_t kTextSize = 512;

using Definition = mh::ParamColumns;
using mh::commandParameter;
using mh::sequenceParameter;

// Translates the database type code into the description's raw type: 4 gives DR_RAW_INT, while 6
// or any code not listed gives DR_RAW_NONE, which types() warns about.
int rawTypeOf(unsigned ptc) {
  switch (ptc) {
    case 1:
      return DR_RAW_BOOL;
    case 2:
      return DR_RAW_ENUM;
    case 3:
      return DR_RAW_UINT;
    case 4:
      return DR_RAW_INT;
    case 5:
      return DR_RAW_REAL;
    case 7:
      return DR_RAW_OCTET;
    case 8:
      return DR_RAW_STRING;
    case 9:
      return DR_RAW_DATE;
    case 10:
      return DR_RAW_TIME;
    default:
      return DR_RAW_NONE;
  }
}

// Any other letter, also the '\0' of an empty field, means decimal.
int radixOf(char letter) { return letter == 'H' ? MH_CSP_RADIX_HEX : letter == 'O' ? MH_CSP_RADIX_OCT : MH_CSP_RADIX_DEC; }

// The kinds whose number is read from uintValue and whose text depends on a radix that must be
// aligned before texts are compared.
bool isUnsignedKind(int valueType) {
  return valueType == DR_VALUE_BOOL || valueType == DR_VALUE_ENUM || valueType == DR_VALUE_UINT;
}

// These raw date texts stand for no date at all. mdbValue then reports the value as absent instead
// of converting it.
bool isAbsentDate(int rawType, int valueType, const char* text) {
  return rawType == DR_RAW_DATE && valueType == MH_CSP_VTYPE_RAW &&
         (std::strcmp(text, "00.00.00") == 0 || std::strcmp(text, "0") == 0);
}

std::string valueText(const DRParamValue_t& value, const char* unit, bool suffix) {
  char text[kTextSize];
  MHGetValueText(&value, unit, text, suffix ? 1 : 0);
  return text;
}

// Checks one call in a fixed chain started by run(): find the database record, find the definition
// behind it, then compare ordering, alias, types, units and values, and for direct parameters also
// ranges and status texts. Each step stores what later ones need, and a failed step ends the
// chain, so a call usually yields one error with its notes. Only the ordering number outlives the
// object.
class ParameterCheck {
 public:
  ParameterCheck(DRParameterCall_t* call, MHCheckParam_t kind, int position, const char* experiment,
                 const char* name, const char* runAction, unsigned entry, int occurrence, DRAction_s* owner)
      : call_(call), kind_(kind), position_(position), exp_(experiment), name_(name), entry_(entry),
        occurrence_(occurrence), owner_(owner) {
    if (runAction != nullptr) {
      // Uses the label of the action found in the descriptions and keeps the given name if there
      // is none. Without a run action the member stays empty.
      const DRAction_s* resolved = DRGetActionL(experiment, runAction);
      runAction_ = resolved != nullptr ? resolved->label : runAction;
    }
    // Built once here and added as a note after most errors, so that a message can be traced to
    // its command or action. Every kind except MH_CHECK_CMD_PARAM is worded as a global action.
    char line[kTextSize];
    std::snprintf(line, sizeof line,
                  kind == MH_CHECK_CMD_PARAM ? "In MTL command %s in experiment %s" : "In global action %s in experiment %s",
                  name, experiment);
    context_ = line;
  }

  void run() {
    const DRParameter_s* resolved = DRGetParameterAC(exp_, call_, owner_);
    // The label of the resolved definition is what gets compared with the database. The call's own
    // label serves only when nothing was resolved.
    label_ = resolved != nullptr ? resolved->label : call_->label;
    element_ = findElement();
    if (element_ < 0) {
      // A parameter of a run action may be missing from the database as long as the call gives it
      // no value. In all other cases a missing record is an error.
      if (onElement() && call_->hasValue == 0) return;
      error("Action parameter %s not defined in MDB", label_.c_str());
      runActionNote();
      return info(context_.c_str());
    }
    parameter_ = DRGetParameterAC(exp_, call_, owner_);
    if (parameter_ == nullptr) {
      MHReportErrorFormat(YRK_SEVERITY_FATAL, YRK_TRACE_NONE, "Can not find parameter %s for exp %s", label_.c_str(),
                          exp_);
      return;
    }
    // The order matters: alias() and types() read the definition found first, and the value and
    // range conversions below need the raw and engineering types set by types().
    if (!findDefinition() || !ordering() || !alias() || !types()) return;
    // Must be set before units() and values(), which both use it. The correction applies to
    // command parameters only and only when its setting is on.
    unit_ = textOr(definition_.table, definition_.record, definition_.unit);
    if (definition_.table == MH_CPC && mh::setting(CORRECT_CPC_UNITS))
      unit_ = MHCorrectCmdParUnit(unit_.c_str(), definition_.record);
    // Parameters of a run action end here: their fixed marks, ranges and status texts are not
    // compared.
    if (!units() || !values() || kind_ == MH_CHECK_NESTED_PARAM || kind_ == MH_CHECK_RUN_CMD_PARAM) return;
    if (kind_ == MH_CHECK_CMD_PARAM && !fixedMarks()) return;
    // statusTexts() depends on the range stored by ranges(), which limits the texts it looks at.
    if (ranges()) statusTexts();
  }

 private:
  // True for the two kinds whose value sits in an SDF record of a run action rather than in the
  // parameter's own record.
  bool onElement() const { return kind_ == MH_CHECK_NESTED_PARAM || kind_ == MH_CHECK_RUN_CMD_PARAM; }
  // For parameters of a run action, faults of the definition such as differing types or units end
  // the check without a message.
  bool reportsDefinition() const { return !onElement(); }

  void error(const char* format, const char* a, const char* b = "") {
    MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, a, b);
  }
  void info(const char* text) { MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, text); }
  void info(const char* format, const char* a, const char* b = "") {
    MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, format, a, b);
  }
  // Records count from 0 in the code and from 1 in messages, so record 0 is reported as 1.
  void recordError(const char* format, int record) {
    MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, record + 1);
  }
  void runActionNote() {
    if (onElement()) info("In parameter list of run action %s", runAction_.c_str());
  }
  static const char* textOr(int table, int record, int field) {
    // An undefined field becomes an empty text, which also makes it fit to build a std::string
    // from.
    const char* text = mh::text(table, record, field);
    return text != nullptr ? text : "";
  }

  // The database record of the call: the first of its name, or the n-th.
  int findElement() {
    // The command table is the default. The branches below switch to CSP for sequence parameters
    // and to SDF for parameters of a run action.
    int table = MH_CDF;
    int nameField = 6;
    std::vector<int> records;
    if (kind_ == MH_CHECK_SEQ_PARAM) {
      table = MH_CSP;
      nameField = 1;
      records = mh::recordsOf(MH_CSP, 0, name_, -1);
    } else if (onElement()) {
      table = MH_SDF;
      nameField = 4;
      records = mh::recordsOf(MH_SDF, 0, name_, -1);
    } else {
      records = mh::recordsOf(MH_CDF, 0, name_, 4);
    }
    // Counts only records that pass all filters, including the name, so the n-th is the n-th use
    // of this parameter and not the n-th record.
    int seen = 0;
    for (int record : records) {
      if (onElement()) {
        const char* element = mh::text(table, record, 2);
        unsigned entry = 0;
        if (element == nullptr) {
          recordError("SDF record %d element name not defined", record);
          continue;
        }
        if (!mh::unsignedValue(table, record, 1, entry)) {
          recordError("SDF record %d entry number not defined", record);
          continue;
        }
        // The same action can be run several times in one sequence, so the entry number must match
        // as well as the element name.
        if (!YRKCompareLabels(element, runAction_.c_str()) || entry != entry_) continue;
      } else if (kind_ == MH_CHECK_CMD_PARAM) {
        const char type = mh::letter(table, record, 1);
        if (type == '\0') {
          recordError("CDF record %d element type not defined", record);
          continue;
        }
        // Only elements of type F or E are considered. fixedMarks() later reads the same letter to
        // tell the two apart.
        if (type != 'F' && type != 'E') continue;
      }
      const char* parameter = mh::text(table, record, nameField);
      if (parameter == nullptr) {
        MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d parameter name not defined",
                            table == MH_CSP ? "CSP" : table == MH_SDF ? "SDF" : "CDF",
                            record + 1);
        continue;
      }
      if (!YRKCompareLabels(parameter, label_.c_str())) continue;
      // Occurrence 0 takes the first match. With occurrence 2 the first match raises seen to 1 and
      // is passed over, and the second is returned.
      if (occurrence_ == 0 || ++seen == occurrence_) {
        // The database spelling is kept because findDefinition() looks up the definition by it.
        mdbName_ = parameter;
        return record;
      }
    }
    return -1;
  }

  bool findDefinition() {
    if (kind_ == MH_CHECK_NESTED_PARAM) {
      // The run action is itself a sequence here, so the definition comes from its own CSP
      // parameters, while element_ still points to the SDF record with the value.
      for (int record : mh::recordsOf(MH_CSP, 0, runAction_.c_str(), -1)) {
        const char* parameter = mh::text(MH_CSP, record, 1);
        if (parameter != nullptr && YRKCompareLabels(parameter, mdbName_.c_str())) {
          definition_ = sequenceParameter(record);
          return true;
        }
      }
      error("Action parameter %s not defined in MDB", label_.c_str());
      runActionNote();
      info(context_.c_str());
      return false;
    }
    if (kind_ == MH_CHECK_SEQ_PARAM) {
      // A parameter tied to an action must belong to the sequence being checked. Its action is
      // resolved to a label first, so that the comparison uses the label found in the
      // descriptions.
      if (parameter_->hasAction != 0) {
        const DRAction_s* action = DRGetActionL(exp_, parameter_->action);
        const char* actionLabel = action != nullptr ? action->label : parameter_->action;
        if (!YRKCompareLabels(actionLabel, name_)) {
          error("Incompatible action %s for parameter %s", actionLabel, label_.c_str());
          info(context_.c_str());
          return false;
        }
      }
      // For a sequence parameter one CSP record serves both as the element and as the definition.
      definition_ = sequenceParameter(element_);
      return true;
    }
    // Commands and run commands keep only the use of a parameter in their own tables. Its
    // definition is shared and found in CPC by name.
    const int record = mh::keyRecord(MH_CPC, mdbName_.c_str());
    if (record < 0) {
      error("Can not find parameter %s in CPC table", mdbName_.c_str());
      return false;
    }
    definition_ = commandParameter(record);
    return true;
  }

  bool ordering() {
    // Parameters of a run action have no ordering check and leave the stored number untouched.
    if (kind_ != MH_CHECK_SEQ_PARAM && kind_ != MH_CHECK_CMD_PARAM) return true;
    unsigned number = 0;
    const bool sequence = kind_ == MH_CHECK_SEQ_PARAM;
    if (!mh::unsignedValue(sequence ? MH_CSP : MH_CDF, element_, sequence ? 2 : 4, number)) {
      recordError(sequence ? "CSP record %d ordering number not defined" : "CDF record %d bit number not defined",
                  element_);
      return false;
    }
    // Position 0 starts a new list and is not compared. After that the numbers must rise strictly:
    // with 1, 3, 2 the third call fails because 2 is not above 3, and a repeated number fails too.
    if (position_ > 0 && number <= previousParamOrdering) {
      error("Invalid ordering at parameter %s", label_.c_str());
      info("EDF parameter ordering does not match MDB");
      info(context_.c_str());
      return false;
    }
    // Stored only after a successful comparison, so a call out of order does not lower the mark
    // for the next one.
    previousParamOrdering = number;
    return true;
  }

  bool alias() {
    if (kind_ != MH_CHECK_SEQ_PARAM && kind_ != MH_CHECK_CMD_PARAM) return true;
    if (!mh::setting(kind_ == MH_CHECK_SEQ_PARAM ? GEN_SEQ_PAR_ALIAS : GEN_CMD_PAR_ALIAS)) return true;
    // The database has no alias field of its own for this purpose: its description text is
    // converted to an identifier and compared with the description's alias. If either side is
    // empty, the check passes.
    const std::string mdbAlias = YRKConvertToID(textOr(definition_.table, definition_.record, definition_.description));
    if (parameter_->alias[0] == '\0' || mdbAlias.empty() || YRKCompareLabels(parameter_->alias, mdbAlias.c_str()))
      return true;
    error("Incompatible parameter alias in MDB", "");
    info("EDF alias %s MDB alias %s", parameter_->alias, mdbAlias.c_str());
    info(context_.c_str());
    return false;
  }

  // The database's raw and engineering types compared with the description's.
  bool types() {
    const int table = definition_.table;
    const int record = definition_.record;
    unsigned ptc = 0;
    if (!mh::unsignedValue(table, record, definition_.ptc, ptc)) {
      if (reportsDefinition())
        MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d param type code not defined",
                            definition_.name(), record + 1);
      return false;
    }
    rawType_ = rawTypeOf(ptc);
    // An unsupported code is only a warning. The check goes on with DR_RAW_NONE and passes the
    // comparison below only if the description has that raw type too.
    if (rawType_ == DR_RAW_NONE && reportsDefinition()) {
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "Unsupported parameter type code PTC %d",
                       static_cast<int>(ptc));
      info(kind_ == MH_CHECK_SEQ_PARAM ? "In sequence parameter %s" : "In command parameter %s", mdbName_.c_str());
      info(context_.c_str());
    }
    // C refers to a numerical curve and T to a text calibration. With any other category the
    // engineering type stays DR_ENG_NONE.
    const char category = mh::letter(table, record, definition_.category);
    if (category == 'C' || category == 'T') {
      const bool numerical = category == 'C';
      const int field = numerical ? definition_.curve : definition_.textCalibration;
      int number = 0;
      // The number is read for the message only; the record itself is looked up from the same
      // field below.
      if (!mh::referenceNumber(table, record, field, number)) {
        if (reportsDefinition())
          MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s record %d %s reference not defined",
                              definition_.name(), record + 1, numerical ? "CCA" : "PAF");
        return false;
      }
      const int calibration = mh::referencedRecord(numerical ? MH_CCA : MH_PAF, table, record, field);
      if (calibration < 0) {
        if (reportsDefinition())
          MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                           numerical ? "Can not find curve %d in CCA table" : "Can not find text %d in PAF table",
                           number);
        return false;
      }
      if (numerical) {
        const char format = mh::letter(MH_CCA, calibration, 2);
        engType_ = format == 'I' ? DR_ENG_INT : format == 'U' ? DR_ENG_UINT : DR_ENG_REAL;
      } else {
        engType_ = DR_ENG_TEXT;
        // Kept for the status text checks. It stays -1 for parameters without text calibration,
        // which is how those checks recognise them.
        textCalibration_ = calibration;
      }
    }
    // Both types must agree before values are compared, because mdbValue() and readRange() convert
    // the database texts with them.
    if (parameter_->rawType != rawType_) {
      if (reportsDefinition()) {
        error("Incompatible raw types for parameter %s", label_.c_str());
        info("EDF raw type %s MDB raw type %s", DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, parameter_->rawType),
             DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, rawType_));
        info(context_.c_str());
      }
      return false;
    }
    if (parameter_->engType != engType_) {
      if (reportsDefinition()) {
        error("Incompatible eng types for parameter %s", label_.c_str());
        info("EDF eng type %s MDB eng type %s", DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, parameter_->engType),
             DRGetEnumerationLabel(DR_ENUM_ENG_TYPE, engType_));
        info(context_.c_str());
      }
      return false;
    }
    return true;
  }

  const char* edfUnit() const {
    // No unit is represented by an empty text, so a unit undefined on both sides compares as
    // equal.
    return parameter_->hasUnit != 0 && parameter_->unit != nullptr ? parameter_->unit : "";
  }

  bool units() {
    if (YRKCompareLabels(unit_.c_str(), edfUnit())) return true;
    if (reportsDefinition()) {
      error("Incompatible units for parameter %s", label_.c_str());
      if (unit_.empty())
        info("EDF unit %s MDB unit not defined", edfUnit());
      else if (edfUnit()[0] == '\0')
        info("EDF unit not defined MDB unit %s", unit_.c_str());
      else
        info("EDF unit %s MDB unit %s", edfUnit(), unit_.c_str());
      info(context_.c_str());
    }
    return false;
  }

  // The database value of the element, or of the command parameter's default.
  bool mdbValue(DRParamValue_t& value, bool& present) {
    // Two results are kept apart: returning false means a fault in the database record, already
    // reported, while true with present still false means that no value is defined.
    present = false;
    int valueType = 0;
    const char* text = nullptr;
    const char* invalid = nullptr;
    int record = element_;
    if (kind_ == MH_CHECK_CMD_PARAM) {
      const char type = mh::letter(MH_CDF, element_, 7);
      if (type == '\0') {
        recordError("CDF record %d value type not defined", element_);
        return false;
      }
      // Type D leaves the text null on purpose, so that the default in the CPC record is used. An
      // empty value field leads to the same branch.
      text = type != 'D' ? mh::text(MH_CDF, element_, 8) : nullptr;
      valueType = type == 'R' ? MH_CSP_VTYPE_RAW : type == 'E' ? MH_CSP_VTYPE_ENG : 2;
      invalid = "CDF record %d parameter value invalid";
      if (text == nullptr) {
        // From here on the record is the CPC one, so that a failed conversion names the record the
        // text came from.
        record = definition_.record;
        text = mh::text(MH_CPC, record, 12);
        if (text == nullptr) return true;
        const char defaultType = mh::letter(MH_CPC, record, 11);
        if (defaultType == '\0') {
          recordError("CPC record %d value type not defined", record);
          return false;
        }
        int integer = 0;
        // A default that is a whole number counts as raw for a parameter with text calibration,
        // whatever its type letter: "3" is then the raw value 3 and not a status text called 3.
        valueType = defaultType == 'R' || (engType_ == DR_ENG_TEXT && YRKCheckIfInt(text, &integer))
                        ? MH_CSP_VTYPE_RAW
                        : MH_CSP_VTYPE_ENG;
        invalid = "CPC record %d default value invalid";
      }
    } else {
      // Sequence parameters have their default in the CSP record, those of a run action their
      // value in the SDF record.
      const bool sequence = kind_ == MH_CHECK_SEQ_PARAM;
      const int table = sequence ? MH_CSP : MH_SDF;
      text = mh::text(table, element_, sequence ? 10 : 7);
      if (text == nullptr) return true;
      const int* type = static_cast<const int*>(MHGetFieldData(table, element_, sequence ? 9 : 6));
      if (type == nullptr) {
        recordError(sequence ? "CSP record %d value type not defined" : "SDF record %d value type not defined",
                    element_);
        return false;
      }
      valueType = *type;
      invalid = sequence ? "CSP record %d default value invalid" : "SDF record %d parameter value invalid";
    }
    if (isAbsentDate(rawType_, valueType, text)) return true;
    // The radix belongs to the parameter's definition, not to the element that holds the value.
    const int radix = radixOf(mh::letter(definition_.table, definition_.record, definition_.radix));
    if (MHConvertValue(text, valueType, rawType_, engType_, radix, 0, unit_.c_str(), &value) == 0) {
      recordError(invalid, record);
      return false;
    }
    present = true;
    return true;
  }

  bool values() {
    const DRParamValue_t* edf = call_->hasValue != 0 ? call_->value : nullptr;
    // The description's default stands in for a value missing from the call, but not for
    // parameters of a run action, where only the call's own value counts.
    if (edf == nullptr && !onElement() && parameter_->hasDefault != 0) edf = parameter_->defaultValue;
    DRParamValue_t mdb{};
    bool present = false;
    if (!mdbValue(mdb, present)) return false;
    // Values are compared as texts, so the database value takes over the radix of the description.
    // Otherwise 255 written in hexadecimal on one side and in decimal on the other would be
    // reported as different.
    if (edf != nullptr && present && isUnsignedKind(edf->valueType) && isUnsignedKind(mdb.valueType))
      mdb.radix = edf->radix;
    const std::string mdbText = present ? valueText(mdb, unit_.c_str(), true) : "";
    const std::string edfText = edf != nullptr ? valueText(*edf, edfUnit(), true) : "";
    // Equal means defined on both sides with the same text, or absent on both, where the two texts
    // are empty. The first condition catches a value that is present on one side only.
    if ((edf != nullptr) == present && YRKCompareLabels(mdbText.c_str(), edfText.c_str())) return true;
    error("Incompatible values for parameter %s", label_.c_str());
    if (edf == nullptr)
      info("EDF value not defined MDB value %s", mdbText.c_str());
    else if (!present)
      info("EDF value %s MDB value not defined", edfText.c_str());
    else
      info("EDF value %s MDB value %s", edfText.c_str(), mdbText.c_str());
    runActionNote();
    info(context_.c_str());
    return false;
  }

  bool fixedMarks() {
    const char type = mh::letter(MH_CDF, element_, 1);
    if (type == '\0') {
      recordError("CDF record %d element type not defined", element_);
      return false;
    }
    const bool mdbFixed = type == 'F';
    // The description can mark either the call or the value as fixed, and one of the two is
    // enough.
    const bool edfFixed = call_->fixed != 0 || (call_->hasValue != 0 && call_->value != nullptr && call_->value->fixed != 0);
    if (mdbFixed == edfFixed) return true;
    error(mdbFixed ? "Value of parameter %s FIXED in MDB" : "Value of parameter %s not FIXED in MDB", label_.c_str());
    info(mdbFixed ? "Parameter value not FIXED in EDF" : "Parameter value FIXED in EDF");
    info(context_.c_str());
    return false;
  }

  // The database range of the parameter: its kind and its limits as texts.
  struct Range {
    // Stays false when the parameter refers to no range or its range set has no values.
    // compareLimits() then expects no limits in the description.
    bool defined = false;
    bool engineering = false;
    std::string minimum, maximum;
    // Set only for raw ranges of integer kinds. Without it low and high are meaningless, and
    // consideredTexts() filters nothing.
    bool integers = false;
    std::int64_t low = 0, high = 0;
  };

  static const DRLimit_t* firstLimit(int count, const DRLimit_t* limits) { return count > 0 ? &limits[0] : nullptr; }

  bool readRange(Range& range) {
    int number = 0;
    // A parameter without range reference is no fault: the range stays undefined and the
    // comparison goes on.
    if (!mh::referenceNumber(definition_.table, definition_.record, definition_.range, number)) return true;
    const int set = mh::referencedRecord(MH_PRF, definition_.table, definition_.record, definition_.range);
    if (set < 0) {
      MHReportErrorInt(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Can not find range %d in PRF table", number);
      return false;
    }
    range.engineering = mh::letter(MH_PRF, set, 2) == 'E';
    const char radixLetter = mh::letter(MH_PRF, set, 4);
    // The radix letter is used only for values in format U. Other formats are read as decimal.
    const int radix = mh::letter(MH_PRF, set, 3) == 'U' ? radixOf(radixLetter) : MH_CSP_RADIX_DEC;
    const std::vector<int> values = mh::recordsOf(MH_PRV, 0, MHGetFieldData(MH_PRF, set, 0), -1);
    const int first = values.empty() ? -1 : values.front();
    // The limits come from the first record of the set alone. An empty set gives a warning and is
    // then treated like a missing range.
    if (first < 0) {
      MHReportErrorInt(YRK_SEVERITY_WARNING, YRK_TRACE_NONE, "No range set defined for range %d", set + 1);
      return true;
    }
    const char* minimum = mh::text(MH_PRV, first, 1);
    if (minimum == nullptr) {
      recordError("PRV record %d minimum value not defined", first);
      return false;
    }
    const char* maximum = mh::text(MH_PRV, first, 2);
    // A record without maximum describes a single value: a minimum of 5 alone is the range 5 to 5.
    // compareLimits() treats the description's limits in the same way.
    if (maximum == nullptr) maximum = minimum;
    DRParamValue_t low{};
    DRParamValue_t high{};
    const int type = range.engineering ? MH_CSP_VTYPE_ENG : MH_CSP_VTYPE_RAW;
    // A raw REAL parameter without engineering type carries its unit too.
    const char* unit = unit_.c_str();
    if (MHConvertValue(minimum, type, rawType_, engType_, radix, 1, unit, &low) == 0 ||
        MHConvertValue(maximum, type, rawType_, engType_, radix, 1, unit, &high) == 0) {
      recordError(range.engineering ? "PRV record %d eng range values invalid" : "PRV record %d raw range values invalid",
                  first);
      return false;
    }
    // The limits are compared as texts as well, so unsigned ones are written in the radix of the
    // description's first limit of the same kind.
    const DRLimit_t* shown = range.engineering ? firstLimit(parameter_->nrOfEngLimits, parameter_->engLimit)
                                               : firstLimit(parameter_->nrOfRawLimits, parameter_->rawLimit);
    if (shown != nullptr && shown->minimum != nullptr && isUnsignedKind(low.valueType)) {
      low.radix = shown->minimum->radix;
      high.radix = shown->minimum->radix;
    }
    range.defined = true;
    range.minimum = valueText(low, unit, false);
    range.maximum = valueText(high, unit, false);
    // An engineering range says nothing about raw values, so only a raw one may later narrow the
    // status texts.
    if (!range.engineering && (isUnsignedKind(low.valueType) || low.valueType == DR_VALUE_INT)) {
      range.integers = true;
      // Unsigned and signed limits are widened to one signed 64-bit type, so that
      // consideredTexts() can compare both with an int.
      range.low = isUnsignedKind(low.valueType) ? static_cast<std::int64_t>(low.uintValue) : low.intValue;
      range.high = isUnsignedKind(high.valueType) ? static_cast<std::int64_t>(high.uintValue) : high.intValue;
    }
    return true;
  }

  bool compareLimits(bool engineering, const Range& range) {
    const int count = engineering ? parameter_->nrOfEngLimits : parameter_->nrOfRawLimits;
    const DRLimit_t* limits = engineering ? parameter_->engLimit : parameter_->rawLimit;
    // The database has one range, either raw or engineering. For the other kind this is false, and
    // any limit in the description is then a mismatch.
    const bool mdbDefined = range.defined && range.engineering == engineering;
    const char* unit = edfUnit();
    // Runs once even without limits in the description, so that a range defined only in the
    // database is noticed. With count 0 the test below stops before touching the limits array.
    for (int i = 0; i < (count > 0 ? count : 1); ++i) {
      const bool edfDefined = count > 0 && limits[i].minimum != nullptr;
      std::string low, high;
      if (edfDefined) {
        low = valueText(*limits[i].minimum, unit, false);
        high = limits[i].maximum != nullptr ? valueText(*limits[i].maximum, unit, false) : low;
      }
      // Every limit of the description must equal the one database range. Limits 0-5 and 10-15
      // against 0-5 fail at the second.
      if (edfDefined == mdbDefined &&
          (!edfDefined || (YRKCompareLabels(low.c_str(), range.minimum.c_str()) &&
                           YRKCompareLabels(high.c_str(), range.maximum.c_str()))))
        continue;
      const char* kind = engineering ? "eng" : "raw";
      MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Incompatible %s range for parameter %s", kind,
                          label_.c_str());
      if (edfDefined)
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "EDF %s range min value %s max value %s", kind,
                            low.c_str(), high.c_str());
      else
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "EDF %s range not defined", kind);
      if (mdbDefined)
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "MDB %s range min value %s max value %s", kind,
                            range.minimum.c_str(), range.maximum.c_str());
      else
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "MDB %s range not defined", kind);
      info(context_.c_str());
      return false;
    }
    return true;
  }

  bool ranges() {
    if (!readRange(range_)) return false;
    // Raw limits are compared first, and a mismatch there leaves the engineering ones unchecked.
    return compareLimits(false, range_) && compareLimits(true, range_);
  }

  void statusNote() {
    info("For status text of action parameter %s", label_.c_str());
    info(context_.c_str());
  }

  // The status texts of the text calibration whose raw values lie in the raw
  // range (all of them without an integer range).
  std::vector<int> consideredTexts() {
    std::vector<int> texts;
    for (int record : mh::recordsOf(MH_PAS, 0, MHGetFieldData(MH_PAF, textCalibration_, 0), -1)) {
      int raw = 0;
      // With a raw range of 0 to 3, a text with raw value 5 is left out. A text whose raw value
      // cannot be read as a number is kept, so that checkStatusText() can report it.
      if (range_.integers && mh::referenceNumber(MH_PAS, record, 2, raw) && (raw < range_.low || raw > range_.high))
        continue;
      texts.push_back(record);
    }
    return texts;
  }

  void statusTexts() {
    const std::vector<int> texts = textCalibration_ >= 0 ? consideredTexts() : std::vector<int>();
    int nrOfTexts = 0;
    for (int i = 0; i < parameter_->nrOfParamValues; ++i) {
      const DRParVal_t* entry = parameter_->paramValue[i];
      if (entry->hasText == 0 || entry->text == nullptr) continue;
      // Counted before the raw value is looked at, so a text without raw value still shows that
      // the description has status texts.
      ++nrOfTexts;
      if (entry->hasRawValue == 0) continue;
      // Without text calibration there is nothing to compare with, so one message for the
      // parameter replaces one for each text.
      if (textCalibration_ < 0) {
        error("Parameter %s has no status texts in MDB", label_.c_str());
        info("Status texts defined for EDF parameter");
        info(context_.c_str());
        return;
      }
      if (!checkStatusText(texts, entry)) return;
    }
    if (textCalibration_ < 0) return;
    // An error only if texts remain within the raw range. Otherwise the description has nothing to
    // define.
    if (nrOfTexts == 0 && !texts.empty()) {
      error("Parameter %s has no status texts in EDF", label_.c_str());
      info("Status texts defined for MDB parameter");
      info(context_.c_str());
      return;
    }
    // The reverse direction: each database text within the range must also be in the description.
    // Unlike the steps before, this one goes on after an error and reports every missing text.
    for (int record : texts) {
      const char* text = mh::text(MH_PAS, record, 1);
      if (text == nullptr || edfHasText(text)) continue;
      error("Status text %s not defined in EDF", text);
      statusNote();
    }
  }

  bool edfHasText(const char* text) const {
    for (int i = 0; i < parameter_->nrOfParamValues; ++i) {
      const DRParVal_t* entry = parameter_->paramValue[i];
      // Only the text counts here, since differing raw values were already reported by
      // checkStatusText().
      if (entry->hasText != 0 && entry->text != nullptr && YRKCompareLabels(entry->text, text)) return true;
    }
    return false;
  }

  bool checkStatusText(const std::vector<int>& texts, const DRParVal_t* entry) {
    for (int record : texts) {
      const char* text = mh::text(MH_PAS, record, 1);
      if (text == nullptr) {
        recordError("PAS record %d text value not defined", record);
        continue;
      }
      // The first record with the same text decides, whether its raw value agrees or not. Later
      // records with that text are not looked at.
      if (!YRKCompareLabels(text, entry->text)) continue;
      const char format = mh::letter(MH_PAF, textCalibration_, 2);
      // Raw values are compared as integers below, so a calibration with real raw values is
      // reported and not compared.
      if (format == 'R') {
        recordError("Unsupported raw format in PAS record %d", record);
        info("REAL format not supported in YRK");
        return true;
      }
      const char* raw = mh::text(MH_PAS, record, 2);
      int value = 0;
      if (raw == nullptr) {
        recordError("PAS record %d raw value not defined", record);
        return true;
      }
      if (!YRKCheckIfInt(raw, &value)) {
        recordError("Invalid raw value in PAS record %d", record);
        return true;
      }
      // The description stores the sign apart from the number: a rawValue of 5 with negative set
      // is compared as -5.
      const int edfValue = entry->negative != 0 ? -entry->rawValue : entry->rawValue;
      if (value != edfValue) {
        error("Incompatible raw parameter values", "");
        info("In status text %s of parameter %s", entry->text, label_.c_str());
        MHReportErrorFormat(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "EDF raw value %d MDB raw value %d", edfValue, value);
        statusNote();
      }
      return true;
    }
    // Also reached for a text that exists in the database but lies outside the raw range, because
    // only the considered texts are searched.
    error("Status text %s not defined in MDB", entry->text);
    statusNote();
    return true;
  }

  // The call, the owner and the name texts are borrowed and must stay valid while run() is
  // working.
  DRParameterCall_t* call_;
  MHCheckParam_t kind_;
  int position_;
  const char* exp_;
  const char* name_;
  std::string runAction_;
  unsigned entry_;
  int occurrence_;
  DRAction_s* owner_;
  std::string context_;
  std::string label_;
  std::string mdbName_;
  // The record found by findElement(), in CSP, SDF or CDF depending on the kind. -1 means none,
  // and run() goes no further then.
  int element_ = -1;
  const DRParameter_s* parameter_ = nullptr;
  // Says in which table, record and fields the parameter is defined. For command parameters and
  // those of a run action this differs from element_.
  Definition definition_{};
  int rawType_ = DR_RAW_NONE;
  int engType_ = DR_ENG_NONE;
  int textCalibration_ = -1;
  std::string unit_;
  Range range_;
};

}  // namespace

void MHCheckParameter(DRParameterCall_t* call, MHCheckParam_t kind, int position, const char* experiment,
                      const char* name, const char* runAction, unsigned entry, int occurrence, DRAction_s* owner) {
  // A fresh object for each call. The ordering check still links successive calls, so the
  // parameters of one list must be passed in their order, starting with position 0.
  ParameterCheck(call, kind, position, experiment, name, runAction, entry, occurrence, owner).run();
}
