// The parameter items of a pointing statement, one by one against the table,
// and the mosaic state of the file level.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHParameters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

// The length test runs first, so a text shorter than the suffix never yields a pointer before its
// own start. For "NADIR_START" and "_START" the lengths are 11 and 6, so the comparison begins at
// offset 5.
bool endsWith(const char* text, const char* suffix) {
  const size_t length = std::strlen(text);
  const size_t suffixLength = std::strlen(suffix);
  return length >= suffixLength && YRKCompareLabels(text + length - suffixLength, suffix);
}

// For these five parameters the FIXED mark is stored with the value; on another one check()
// refuses the item.
bool fixedAllowed(PHParamID_t id) {
  return id == PH_NORTH || id == PH_FLAGCOMMS || id == PH_HGA || id == PH_ECLIPTIC || id == PH_YDIR;
}

// The non-empty labels of an enumeration joined by "|".
std::string enumChoices(int enumIndex) {
  // Labels "A", "" and "B" give "A|B": the bar is added only before a label that follows another,
  // so gaps in the table leave no doubled or leading bar.
  std::string choices;
  const PHEnumDef_t& enumeration = PHEnumData[enumIndex];
  for (int code = 0; code < enumeration.nrOfValues; ++code) {
    if (enumeration.label[code][0] == '\0') continue;
    if (!choices.empty()) choices += "|";
    choices += enumeration.label[code];
  }
  return choices;
}

// Code 0 is what completeMosaic() uses for a statement without THERMAL_CONDITION, so it is
// answered before the table is asked. The fallback text keeps a null pointer out of the %s of the
// notes.
const char* conditionLabel(int code) {
  if (code == 0) return "NONE";
  const char* label = PHEnumLabel(PH_ENUM_THERMAL_CONDITION, code);
  return label != nullptr ? label : "UNKNOWN";
}

// The result goes straight into a %s, so a code without a label becomes an empty text rather than
// a null pointer.
const char* mosaicLabel(int code) {
  const char* label = PHEnumLabel(PH_ENUM_MOSAIC_TYPE, code);
  return label != nullptr ? label : "";
}

// Checks the items of one statement in turn and writes them into the caller's given and values
// arrays, both indexed by parameter id. The item under check is kept in item_, from which the
// private helpers take the name, unit and line for their messages, so they may run only from
// within check().
class ItemChecker {
 public:
  ItemChecker(const char* requestName, PTRMode_t mode, YRKBool_t* given, PHParamValue_t* values)
      : requestName_(requestName), mode_(mode), given_(given), values_(values) {}

  // One parameter item; false after reporting.
  bool check(const IRSyntaxItem_t* item) {
    item_ = item;
    if (item->isLabel == 0) return fail("Invalid (non-label) item %s", item->text);
    if (!YRKCheckIfID(item->text)) return fail("Invalid identifier %s", item->text);
    const PHParamDef_t* def = find(item->text);
    if (def == nullptr) return fail("Unknown parameter %s for pointing %s", item->text, requestName_);
    // given_ is set as the last step of a successful check, so a nonzero entry here means that an
    // earlier item of the same statement supplied this parameter.
    if (given_[def->id] != 0) return fail("Parameter %s multiple defined", item->text);
    // columns is a bit mask with a bit for each mode that accepts the parameter; a zero result
    // means that the current mode does not.
    if ((def->columns & PHModeColumn(mode_)) == 0)
      return fail("Parameter %s not allowed for pointing %s", item->text, requestName_);
    if (item->hasValue == 0) return fail("Parameter %s has no value defined", item->text);
    const char* value = IRGetItemValue(item);
    // Strings are exempt because convert() demands the opposite of them, a value that is not a
    // label.
    if (def->type != PH_STRING && item->valueIsLabel == 0) return fail("Invalid (non-label) value %s", value);
    if (item->hasUnit != 0 && def->type != PH_REAL_WITH_UNIT)
      return fail("Unit %s not allowed for parameter %s", item->unit, item->text);
    if (item->rawEng != IR_RAW_ENG_NONE) return fail("RAW|ENG not allowed for item %s", item->text);
    if (item->isFixed != 0 && !fixedAllowed(def->id)) return fail("FIXED not allowed for item %s", item->text);
    PHParamValue_t& target = values_[def->id];
    // Written in both cases, because the values array is not cleared between statements and an old
    // 1 would otherwise survive.
    target.fixed = item->isFixed != 0 ? 1 : 0;
    // Conversion has to come first, since checkValue() reads the converted field of target. For
    // PH_MOSAIC_TYPE the second call also changes the state of the file level, so it must run once
    // per item.
    if (!convert(*def, value, target) || !checkValue(def->id, value, target)) return false;
    given_[def->id] = 1;
    return true;
  }

 private:
  // Returns false in every case, so that callers can report and leave in one expression, such as
  // "condition || fail(...)".
  template <typename... Args>
  bool fail(const char* format, Args... args) {
    // Ties the message to the line of the item itself, as the items of a statement can stand on
    // different lines.
    IRSetExplicitLineNumber(item_->lineNumber);
    IR_ERROR(format, args...);
    return false;
  }

  static const PHParamDef_t* find(const char* name) {
    for (const PHParamDef_t& def : PHParamDef)
      if (YRKCompareLabels(def.name, name)) return &def;
    return nullptr;
  }

  bool convert(const PHParamDef_t& def, const char* value, PHParamValue_t& target) {
    const char* name = item_->text;
    switch (def.type) {
      case PH_IDENTIFIER:
        if (!YRKCheckIfID(value)) return fail("Value %s of parameter %s not an identifier", value, name);
        YRKSafeStrCopy(target.text, sizeof target.text, value);
        return true;
      case PH_ENUMERATION:
        return enumeration(def, value, target);
      case PH_REAL:
        if (!YRKCheckIfReal(value, &target.real)) return fail("Value %s of parameter %s not a number", value, name);
        return true;
      case PH_REAL_WITH_UNIT:
        if (!YRKCheckIfReal(value, &target.real)) return fail("Value %s of parameter %s not a number", value, name);
        if (def.unit[0] == '\0') {
          // Kept for the raster rule, which knows the unit the value must take.
          YRKSafeStrCopy(target.text, sizeof target.text, item_->hasUnit != 0 ? item_->unit : "");
          return true;
        }
        // A value without a unit is taken to be in def.unit already and stays as it was read.
        if (item_->hasUnit != 0 && !YRKConvertValue(item_->unit, def.unit, &target.real, target.real))
          return fail("Incompatible unit %s for parameter %s", item_->unit, name);
        return true;
      case PH_STRING:
        if (item_->valueIsLabel != 0) return fail("Invalid (non-string) value %s", value);
        if (item_->valueIsLong != 0) return fail("Invalid (multi-string or long) value %s", value);
        YRKSafeStrCopy(target.text, sizeof target.text, value);
        return true;
      case PH_POSITIVE_INTEGER:
        if (!YRKCheckIfInt(value, &target.integer)) return fail("Value %s of parameter %s not an integer", value, name);
        if (target.integer <= 0) return fail("Value %s of parameter %s must be > 0", value, name);
        return true;
      case PH_INTEGER:
        if (!YRKCheckIfInt(value, &target.integer)) return fail("Value %s of parameter %s not an integer", value, name);
        return true;
      case PH_VERSION:
        // DEFAULT is stored as -1, which lies outside the range 0 to 99999 and so cannot be
        // mistaken for a configured GSEP version.
        if (YRKCompareLabels(value, "DEFAULT")) {
          target.integer = -1;
          return true;
        }
        if (!YRKCheckIfInt(value, &target.integer)) return fail("Value %s of parameter %s not an integer", value, name);
        return true;
    }
    return false;
  }

  // The stored code is the index of the matching label in the table. Empty labels are gaps and
  // match nothing, so their codes cannot be reached from the input.
  bool enumeration(const PHParamDef_t& def, const char* value, PHParamValue_t& target) {
    const PHEnumDef_t& enumeration = PHEnumData[def.enumIndex];
    for (int code = 0; code < enumeration.nrOfValues; ++code) {
      if (enumeration.label[code][0] != '\0' && YRKCompareLabels(enumeration.label[code], value)) {
        target.enumCode = code;
        return true;
      }
    }
    // The result of fail() is dropped on purpose, so that the note with the accepted labels can
    // follow the error.
    fail("%s not a valid %s", value, enumeration.name);
    IR_NOTE("Parameter %s should be of %s", item_->text, enumChoices(def.enumIndex).c_str());
    return false;
  }

  // Range checks on the number that convert() has just stored, hence in the unit of the table
  // where the parameter has one. Parameters without a case here have no limit of their own.
  bool checkValue(PHParamID_t id, const char* value, const PHParamValue_t& target) {
    const char* name = item_->text;
    switch (id) {
      case PH_SLEW_RATE:
      case PH_SLEW_ACC:
      case PH_RADIUS:
      case PH_RASTER_SLEW_TIME:
      case PH_RASTER_JUMP_TIME:
      case PH_SPIRAL_RADIUS:
      case PH_SPIRAL_SPACING:
      case PH_SPIRAL_SLEW_RATE:
      case PH_DER_TREF_1:
        // Zero is refused in this group but accepted in the next one.
        return target.real > 0.0 || fail("Value of parameter %s must be > 0.0", name);
      case PH_DURATION:
      case PH_OFFSET_ANGLE:
      case PH_DER_TREF_0:
        return target.real >= 0.0 || fail("Value of parameter %s must be >= 0.0", name);
      case PH_SCIENCE_CASE:
        return inRange(target.integer, 0, 99, value);
      case PH_NR_OF_MTL_COMMANDS:
        return inRange(target.integer, 0, 999, value);
      case PH_GSEP_VERSION:
        return target.integer == -1 || inRange(target.integer, 0, 99999, value);
      case PH_GROUP_TAG:
        return !YRKCompareLabels(value, "NONE") || fail("Value %s of parameter %s is reserved", value, name);
      case PH_MOSAIC_TYPE:
        return advanceMosaic(target.enumCode);
      default:
        return true;
    }
  }

  bool inRange(int number, int low, int high, const char* value) {
    // Both bounds are inclusive: with 0 and 99, the number 99 passes and 100 is reported.
    return (number >= low && number <= high) || fail("Value %s of parameter %s out of range", value, item_->text);
  }

  // A mosaic request moves the file level's mosaic on; an order that breaks it
  // leaves no type and the broken flag, so that the rest of the broken mosaic
  // passes silently.
  bool advanceMosaic(int type) {
    IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
    // START and SINGLE begin a mosaic; the remaining types continue one that is already open.
    const bool opens = type == PH_MOSAIC_START || type == PH_MOSAIC_SINGLE;
    if (level->mosaicBroken != 0) {
      if (!opens) return true;
      level->mosaicBroken = 0;
    }
    // After a break the state is PH_MOSAIC_NONE, so an opening type that has just cleared the
    // broken flag passes the order test below.
    const int previous = level->mosaicState;
    // START, INTER, END is accepted; START, START is not, because the first mosaic is still open,
    // and neither is INTER after END, because nothing is open any more.
    const bool allowed = opens ? previous == PH_MOSAIC_NONE || previous == PH_MOSAIC_END || previous == PH_MOSAIC_SINGLE
                               : previous == PH_MOSAIC_START || previous == PH_MOSAIC_INTER;
    if (!allowed) {
      if (previous == PH_MOSAIC_NONE) {
        fail("Inconsistent mosaic type %s", mosaicLabel(type));
      } else {
        fail("Inconsistent mosaic type %s (previous %s)", mosaicLabel(type), mosaicLabel(previous));
      }
      level->mosaicState = PH_MOSAIC_NONE;
      level->mosaicBroken = 1;
      return false;
    }
    level->mosaicState = type;
    // An opening type restarts the count, so START, INTER, INTER, END leaves the counter at 1, 2,
    // 3 and 4.
    level->mosaicPointCounter = opens ? 1 : level->mosaicPointCounter + 1;
    return true;
  }

  const char* requestName_;
  PTRMode_t mode_;
  YRKBool_t* given_;
  PHParamValue_t* values_;
  const IRSyntaxItem_t* item_ = nullptr;
};

// What the end of the items tells the mosaic state; false after reporting.
bool completeMosaic(const YRKBool_t* given, const PHParamValue_t* values) {
  // Runs once all items have passed, because the absence of a mosaic type and the pairing with the
  // thermal condition can be judged only then.
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (given[PH_MOSAIC_TYPE] == 0) {
    // The last mosaic was opened but not ended, and this statement does not carry it on.
    if (level->mosaicState == PH_MOSAIC_START || level->mosaicState == PH_MOSAIC_INTER) {
      IR_ERROR("Unexpected end of mosaic request");
      level->mosaicState = PH_MOSAIC_NONE;
      level->mosaicBroken = 1;
      return false;
    }
    // A statement without a mosaic type also ends the silence after a broken mosaic, so a later
    // continuing type is reported again.
    level->mosaicState = PH_MOSAIC_NONE;
    level->mosaicBroken = 0;
    return true;
  }
  const int type = values[PH_MOSAIC_TYPE].enumCode;
  // Code 0 stands for "no condition" when the parameter is absent.
  const int condition = given[PH_THERMAL_CONDITION] != 0 ? values[PH_THERMAL_CONDITION].enumCode : 0;
  if (type == PH_MOSAIC_START || type == PH_MOSAIC_SINGLE) {
    // The opening statement sets the condition against which the later points of the mosaic are
    // compared.
    level->mosaicThermalCondition = condition;
    return true;
  }
  if (given[PH_NR_OF_MTL_COMMANDS] != 0) {
    IR_ERROR("Number of MTL commands not allowed in MOSAIC");
    IR_NOTE("Only allowed on START or SINGLE mosaic type");
    return false;
  }
  // A later point may leave the condition out; only one that states a different condition is an
  // error.
  if (given[PH_THERMAL_CONDITION] == 0 || condition == level->mosaicThermalCondition) return true;
  IR_ERROR("Inconsistent THERMAL_CONDITION on raster point");
  if (level->mosaicThermalCondition == 0) {
    IR_NOTE("Found condition %s but expected no condition", conditionLabel(condition));
  } else {
    IR_NOTE("Found condition %s but expected condition %s", conditionLabel(condition),
            conditionLabel(level->mosaicThermalCondition));
  }
  return false;
}

}  // namespace

void PHRequestName(const char* keyword, char* name, size_t size) {
  YRKSafeStrCopy(name, size, keyword);
  // The suffix is cut in the caller's copy, so the keyword itself is untouched and the messages
  // name the pointing without "_START".
  if (endsWith(name, "_START")) name[std::strlen(name) - std::strlen("_START")] = '\0';
}

// Both ends of the id range are included, and the answer depends on the order of the parameter
// ids.
bool PHAnyGiven(const YRKBool_t* given, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (given[id] != 0) return true;
  return false;
}

bool PHAllGiven(const YRKBool_t* given, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (given[id] == 0) return false;
  return true;
}

// Returns 1 when the statement is accepted and 0 otherwise. The parameters are the nrOfParameters
// items that directly follow items[index]. An entry of values has a meaning only where given is
// nonzero, as only given is cleared here.
int PHCheckParameters(int index, IRSyntaxItem_t** items, PTRMode_t mode, IRPointingType_t kind,
                      YRKBool_t given[PH_NR_OF_PARAMETERS], PHParamValue_t values[PH_NR_OF_PARAMETERS],
                      IRTimelineEntry_s* entry) {
  const IRSyntaxItem_t* keyword = items[index];
  char requestName[IR_TEXT_SIZE];
  PHRequestName(keyword->text, requestName, sizeof requestName);
  std::memset(given, 0, sizeof(YRKBool_t) * PH_NR_OF_PARAMETERS);
  // An end statement returns before the mosaic functions are reached, so it neither continues nor
  // breaks a mosaic.
  if (kind == IR_POINTING_END) {
    if (keyword->nrOfParameters == 0) return 1;
    IR_ERROR("No parameters allowed for pointing %s", requestName);
    return 0;
  }
  ItemChecker checker(requestName, mode, given, values);
  // Stops at the first bad item; entries of given and values filled by the items before it stay
  // filled.
  for (int i = 1; i <= keyword->nrOfParameters; ++i)
    if (!checker.check(items[index + i])) return 0;
  if (!completeMosaic(given, values)) return 0;
  // The duration is copied before the combined rules run, so it is in the entry even when those
  // rules then refuse the statement.
  if (given[PH_DURATION] != 0) {
    entry->pointingDef->duration = values[PH_DURATION].real;
    entry->pointingDef->durationGiven = 1;
  }
  return PHCheckParameterRules(requestName, mode, given, values);
}
