// The parameter (P, R), event (E) and profile (Z) records of a POR request,
// and the completion of a request into an action of the timeline.
#include <cctype>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORFields.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRProfileItems.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Column 0 holds the record letter, columns 1 to 8 the name and column 9 is spare.
const size_t kRValueStart = 10;
const size_t kRBreakEvery = 64;
// The stored text must stay below this, inserted line breaks included, so 767 characters are the
// most that pass.
const size_t kRMaxValue = 768;

// A value field that needs the value: "%s not allowed here" without one.
bool onlyWithValue(const std::string& field, bool hasValue, const char* notAllowed) {
  // `notAllowed` is a format with one %s, filled with the field. After true, a field that is not
  // empty proves that the value exists, and readP relies on this when it writes through its
  // pointer.
  if (field.empty() || hasValue) return true;
  IR_ERROR(notAllowed, field.c_str());
  IR_NOTE("No value has been defined for parameter");
  return false;
}

// Either switch is enough to turn the strict rules on.
bool strictFormat() { return CRGetYRKBooleanSetting(STRICT_POR_FORMAT) != 0 || CRCheckStrictPORFormat != 0; }

// Needs an open request: startRequest sets currentORS, its definition and its call before a record
// is read.
DRActionCall_t* callOf(IRFileLevelInfo_t* level) { return level->currentORS->actionDef->actionCall; }

// The name of a P, R or E record; empty after reporting.
std::string parameterName(const char* line, const char* missing) {
  // The result is the empty string both for a missing and for an invalid name. The error has been
  // reported by then, so callers just return false.
  const std::string name = IRPORField(line, 1, 8);
  if (!IRPORPresent(name, missing)) return "";
  if (YRKCheckIfGlobalID(name.c_str())) return name;
  IR_ERROR("Parameter name %s is not a valid identifier", name.c_str());
  return "";
}

// Used for P and R records alike, so nrOfParameters grows with these two kinds and not with E or
// Z. IRCheckORSCompleted compares that number with the one expected.
DRParameterCall_t* newCall(IRFileLevelInfo_t* level, const std::string& name) {
  DRParameterCall_t* call = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  if (call == nullptr) return nullptr;
  std::memset(static_cast<void*>(call), 0, sizeof *call);
  YRKSafeStrCopy(call->label, sizeof call->label, name.c_str());
  DRActionCall_t* actionCall = callOf(level);
  // Once appended, the call belongs to the action call, and a later failure in the record leaves
  // it there to go with the abandoned request. If appending fails it has no owner and is freed
  // here.
  if (IRAppend(actionCall->parameter, actionCall->nrOfParameters, call)) return call;
  IRFreeMemory(call);
  return nullptr;
}

DRParamValue_t* newValue(DRParameterCall_t* call) {
  DRParamValue_t* value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  if (value == nullptr) return nullptr;
  // Zeroing matters: a unit or radix left blank in the record keeps its zero value.
  std::memset(static_cast<void*>(value), 0, sizeof *value);
  call->value = value;
  call->hasValue = 1;
  return value;
}

bool readP(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 254, "P record length too long")) return false;
  const std::string name = parameterName(line, "Parameter name not defined in P");
  if (name.empty()) return false;
  DRParameterCall_t* call = newCall(level, name);
  if (call == nullptr || !IRPORSpare(line, 18)) return false;
  // The value stands behind its type, unit and radix in the line but is read first, because those
  // three are allowed only when there is a value.
  const std::string text = IRPORField(line, 19, 38);
  const bool hasValue = !text.empty();
  DRParamValue_t* value = nullptr;
  if (hasValue) {
    value = newValue(call);
    if (value == nullptr) return false;
    YRKSafeStrCopy(value->text, sizeof value->text, text.c_str());
    value->isString = YRKContainsSpecial(text.c_str()) ? 1 : 0;
  }
  if (!IRPORSpare(line, 9)) return false;
  const std::string type = IRPORField(line, 10, 10);
  if (!onlyWithValue(type, hasValue, "Value type %s not allowed here")) return false;
  if (!type.empty() && type != "R" && type != "E") {
    IR_ERROR("Invalid value type %s", type.c_str());
    IR_NOTE("Value type must be %s or %s", "R", "E");
    return false;
  }
  // A blank type depends on the format: without the strict rules it means raw, under them
  // DR_CALIB_NONE. "E" and "R" give engineering and raw in both cases.
  if (hasValue) value->calibType = type == "E" ? DR_CALIB_ENG : type == "R" || !strictFormat() ? DR_CALIB_RAW : DR_CALIB_NONE;
  if (!IRPORSpare(line, 11)) return false;
  const std::string unit = IRPORField(line, 12, 15);
  if (!onlyWithValue(unit, hasValue, "Value unit %s not allowed here")) return false;
  // A unit that got past onlyWithValue implies a value, so the pointer is not null here; the same
  // holds for the radix below.
  if (!unit.empty()) {
    value->hasUnit = 1;
    YRKSafeStrCopy(value->unit, sizeof value->unit, unit.c_str());
  }
  if (!IRPORSpare(line, 16)) return false;
  const std::string radix = IRPORField(line, 17, 17);
  if (!onlyWithValue(radix, hasValue, "Value radix %s not allowed here")) return false;
  if (!radix.empty()) {
    if (radix != "D" && radix != "H" && radix != "O") {
      IR_ERROR("Invalid value radix %s", radix.c_str());
      IR_NOTE("Value radix must be %s, %s or %s", "D", "H", "O");
      return false;
    }
    value->radix = radix == "D" ? DR_RADIX_DECIMAL : radix == "H" ? DR_RADIX_HEX : DR_RADIX_OCTAL;
  }
  return IRPORSpare(line, 39);
}

// The value of an R record: the rest of the logical line, with a line break
// after every 64 characters written since the last one. It is built from the
// line itself: it may be longer than any fixed-column field.
bool readR(const char* line, IRFileLevelInfo_t* level) {
  const std::string name = parameterName(line, "Parameter name not defined in R");
  if (name.empty()) return false;
  DRParameterCall_t* call = newCall(level, name);
  if (call == nullptr || !IRPORSpare(line, 9)) return false;
  const size_t length = std::strlen(line);
  // A line that ends before column 10 is a parameter without a value, which is accepted.
  if (length <= kRValueStart) return true;
  std::string whole;
  size_t sinceBreak = 0;
  for (const char* c = line + kRValueStart; *c != '\0'; ++c) {
    whole += *c;
    sinceBreak = *c == '\n' ? 0 : sinceBreak + 1;
    // A break already in the line restarts the count, and none is added behind the last character.
    // A value of 130 characters without breaks gets one after 64 and one after 128, and is stored
    // as 132.
    if (sinceBreak == kRBreakEvery && c[1] != '\0') {
      whole += '\n';
      sinceBreak = 0;
    }
  }
  // Measured after the breaks went in: 756 unbroken characters get 11 breaks and make 767, which
  // passes; 757 make 768 and are refused.
  if (whole.size() >= kRMaxValue) {
    IR_ERROR("R record parameter value too long");
    return false;
  }
  DRParamValue_t* value = newValue(call);
  if (value == nullptr) return false;
  const size_t lineEnd = whole.find('\n');
  // The short text shows the first line, cut at IR_SHOWN_LONG_VALUE. Without a line break lineEnd
  // is npos, larger than any limit, so the limit applies. Dots mark that something was left out.
  std::string shown = whole.substr(0, lineEnd < IR_SHOWN_LONG_VALUE ? lineEnd : IR_SHOWN_LONG_VALUE);
  if (shown.size() < whole.size()) shown += "...";
  YRKSafeStrCopy(value->text, sizeof value->text, shown.c_str());
  value->longText = IR_COPY_TEXT(whole.c_str());
  value->hasLongText = value->longText != nullptr ? 1 : 0;
  value->isString = 1;
  value->calibType = DR_CALIB_RAW;
  value->radix = DR_RADIX_DECIMAL;
  // The dots are no substitute for the value: if the full text could not be copied, the record
  // fails.
  return value->hasLongText != 0;
}

bool readE(const char* line, IRFileLevelInfo_t* level) {
  // The number in H2 covers E and Z records too, but these add no parameter, so each one lowers
  // the expected count. With 3 announced and P, P, E read, 2 are expected and 2 are found.
  --level->orsParamsExpected;
  if (!IRPORLengthFits(line, 43, "E record length too long")) return false;
  const std::string name = parameterName(line, "Parameter name not defined in E");
  if (name.empty()) return false;
  DRActionCall_t* actionCall = callOf(level);
  DRParameterCall_t* call = nullptr;
  // Searches backwards, so when a name occurs twice the E record belongs to the latest parameter
  // of that name.
  for (int i = actionCall->nrOfParameters - 1; i >= 0 && call == nullptr; --i)
    if (YRKCompareLabels(actionCall->parameter[i]->label, name.c_str())) call = actionCall->parameter[i];
  if (call == nullptr) {
    IR_ERROR("No matching parameter %s preceding E record", name.c_str());
    return false;
  }
  // A parameter takes one event reference; a second E record would otherwise overwrite the first.
  if (call->hasEventRef != 0) {
    IR_ERROR("E record for parameter %s already found", name.c_str());
    return false;
  }
  if (!IRPORSpare(line, 9)) return false;
  const std::string event = IRPORField(line, 10, 13);
  if (!IRPORPresent(event, "No event ID has been defined in E")) return false;
  if (!YRKCheckIfGlobalID(event.c_str())) {
    IR_ERROR("Event ID %s is not a valid identifier", event.c_str());
    return false;
  }
  const std::string count = IRPORField(line, 15, 24);
  int eventCount = 0;
  if (!IRPORSpare(line, 14) || !IRPORPresent(count, "No event count has been defined in E") ||
      !IRPOREventCount(count.c_str(), "Invalid event count %s", &eventCount) || !IRPORSpare(line, 25))
    return false;
  const std::string delta = IRPORField(line, 26, 42);
  double deltaTime = 0;
  if (!IRPORPresent(delta, "No event delta time has been defined in E") ||
      !IRPORReadTime(delta.c_str(), false, "Invalid event delta time %s", "Delta time should be a relative time",
                     &deltaTime))
    return false;
  // Written after the last check, so a refused record leaves the parameter without a partial
  // reference.
  call->hasEventRef = 1;
  YRKSafeStrCopy(call->eventLabel, sizeof call->eventLabel, event.c_str());
  call->eventCount = eventCount;
  call->eventDelta = deltaTime;
  return true;
}

// A power value written xxx.yy under the strict format.
bool strictPower(const std::string& text) {
  // "012.50" passes, "12.5" does not. The casts are needed because isdigit is undefined for
  // negative char values.
  return text.size() == 6 && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[1])) && std::isdigit(static_cast<unsigned char>(text[2])) &&
         text[3] == '.' && std::isdigit(static_cast<unsigned char>(text[4])) &&
         std::isdigit(static_cast<unsigned char>(text[5]));
}

bool digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool zValue(const char* line, bool power, double* value) {
  // The power value is 6 columns wide and the data rate 8, and both end in column 28.
  const std::string text = power ? IRPORField(line, 23, 28) : IRPORField(line, 21, 28);
  if (!IRPORPresent(text, power ? "Power profile value not defined" : "Data rate profile value not defined")) return false;
  const char* invalid = power ? "Invalid power profile value %s" : "Invalid data rate profile value %s";
  // A data rate may have one leading plus but no minus, point or exponent, which the real-number
  // check alone could let through. The text is not empty here, so text[0] exists.
  const bool readable = power ? YRKCheckIfReal(text.c_str(), value) != 0
                              : digits(text[0] == '+' ? text.substr(1) : text) && YRKCheckIfReal(text.c_str(), value);
  if (!readable) {
    IR_ERROR(invalid, text.c_str());
    return false;
  }
  // The strict rules come on top of the reading above. A data rate of "+1000" is readable, but the
  // strict form needs eight digits, as in "00001000".
  if (!strictFormat() || (power ? strictPower(text) : text.size() == 8 && digits(text))) return true;
  IR_ERROR(invalid, text.c_str());
  IR_NOTE(power ? "Value shall be in the format xxx.yy" : "Value shall be in the format dddddddd");
  IR_NOTE(power ? "with leading and trailing zeros" : "with leading zeros");
  return false;
}

bool readZ(const char* line, IRFileLevelInfo_t* level) {
  // Lowered before the identifier is looked at, so a ZL line within a request counts against the
  // number in H2 although it is otherwise passed over.
  --level->orsParamsExpected;
  const char identifier = line[1];
  if (identifier == 'L') return true;
  if (identifier != 'P' && identifier != 'D') {
    if (identifier == '\0' || identifier == ' ') {
      IR_ERROR("Z record identifier not defined");
    } else {
      IR_ERROR("Invalid identifier %c in Z record", identifier);
    }
    IR_NOTE("Record identifier L, D or P expected");
    return false;
  }
  const bool power = identifier == 'P';
  const IRProfileKind& kind = power ? IR_POWER_PROFILE : IR_DATA_RATE_PROFILE;
  if (!IRPORLengthFits(line, 29, power ? "ZP record length too long" : "ZD record length too long") ||
      !IRPORSpare(line, 2))
    return false;
  const std::string deltaText = IRPORField(line, 3, 19);
  double delta = 0;
  if (!IRPORPresent(deltaText, power ? "Power profile delta time not defined in ZP" : "Data rate delta time not defined in ZD") ||
      !IRPORReadTime(deltaText.c_str(), false, "Invalid profile value delta time %s",
                     "Delta time should be a relative time", &delta) ||
      !(power ? IRPORSpareField(line, 20, 22) : IRPORSpare(line, 20)))
    return false;
  double value = 0;
  if (!zValue(line, power, &value)) return false;
  // Points are relative to the request's start, which an event delta moves.
  const IREventEntry_t* event = level->currentORS->eventEntry;
  // With an event delta of 10, a point written at 15 lies 5 after the start of the request. The
  // tests below and the stored point use the shifted value.
  if (event != nullptr && event->hasDelta != 0) delta -= event->deltaTime;
  IRActionDef_t* definition = level->currentORS->actionDef;
  // References, so that the append below updates the count and array of the chosen profile in the
  // definition itself.
  int& count = power ? definition->nrOfPowerValues : definition->nrOfDataRateValues;
  DRProfileValue_t**& points = power ? definition->powerProfile : definition->dataRateProfile;
  // The step from the previous point must be at least the tolerance, so equal times are refused as
  // well.
  if (count > 0 && delta < points[count - 1]->timeOffset + IR_PROFILE_TOLERANCE)
    return IRRefuseProfileDelta(kind, deltaText.c_str(), "Delta time values should be increasing");
  // Testing the first point is enough, as later ones must lie after it. A start below zero by no
  // more than the tolerance passes even without the setting.
  if (count == 0 && delta < -IR_PROFILE_TOLERANCE && CRGetYRKBooleanSetting(PROF_ALLOW_NEG_TIME) == 0) {
    IRRefuseProfileDelta(kind, deltaText.c_str(), "First time value should be non-negative");
    IR_NOTE("(with respect to the request start time)");
    return false;
  }
  return IRAppendProfilePoint(&count, &points, delta, value);
}

}  // namespace

// Reached through the default case of IRPORReadRequestRecord, so a kind that neither switch knows
// ends in false and the request is abandoned.
bool IRPORReadParameterRecord(const char* line, IRORSStatus_t kind, IRFileLevelInfo_t* level) {
  switch (kind) {
    case IR_ORS_P:
      return readP(line, level);
    case IR_ORS_R:
      return readR(line, level);
    case IR_ORS_E:
      return readE(line, level);
    case IR_ORS_Z:
      return readZ(line, level);
    default:
      return false;
  }
}

// Closes the open request when an H1, a CE line or the end of the file follows it. Afterwards
// currentORS is null in either case: the entry was handed to the timeline or freed. On failure
// orsStatus is left for the caller to set.
int IRCheckORSCompleted(IRFileLevelInfo_t* level) {
  IRTimelineEntry_s* request = level->currentORS;
  // With no request open there is nothing to complete, and this counts as success.
  if (request == nullptr) return 1;
  IRActionDef_t* definition = request->actionDef;
  DRActionCall_t* call = definition->actionCall;
  const int found = call->nrOfParameters;
  bool accepted = true;
  // Both numbers leave out E and Z records: those add no parameter, and readE and readZ have
  // already lowered the expected count.
  if (found != level->orsParamsExpected) {
    IR_ERROR(found < level->orsParamsExpected ? "Not enough parameters found for action %s"
                                              : "Too many parameters found for action %s",
             call->label);
    IR_NOTE("Found %d parameters, expected %d", found, level->orsParamsExpected);
    accepted = false;
  } else if (CRCheckIfTMCheck(call->label) != 0) {
    // A telemetry check is not executed, but the request counts as found.
    IRFreeTimelineEntry(request);
    // The definition and the call went with the entry. The null keeps the block below from using
    // them and from adding the request to the timeline.
    request = nullptr;
  } else if (IRCrossCheckAction(definition->experiment, "", call, definition->nrOfPowerValues,
                                definition->nrOfDataRateValues, definition->nrOfObsIds, IR_ACTION_FROM_POR) == 0) {
    accepted = false;
  }
  if (accepted && request != nullptr) {
    definition->source = IR_ACTION_FROM_POR;
    // The request is handed over here, and the repeat check needs it in the timeline first. If it
    // is not accepted it still belongs to this method and is freed below.
    accepted = IRAddExistingTimelineEntry(request) != nullptr;
    if (accepted) IRCheckRepeatAction(request);
  }
  level->currentORS = nullptr;
  if (!accepted) {
    IRFreeTimelineEntry(request);
    return 0;
  }
  ++level->nrOfORSFound;
  // Back between requests: the next record must be an H1, though CE lines and file references are
  // allowed here.
  level->orsStatus = IR_ORS_H1;
  return 1;
}
