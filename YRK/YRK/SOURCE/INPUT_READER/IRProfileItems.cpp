// Profile points of calls, and the parameter calls they stand among.
#include "YRK/YRK/SOURCE/INPUT_READER/IRProfileItems.h"

#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// The third text is passed to IR_ERROR as the format itself, with the value's text as sole
// argument, so it must hold exactly one %s.
const IRProfileKind IR_POWER_PROFILE = {"power", "Watts", "Negative power value %s not allowed"};
const IRProfileKind IR_DATA_RATE_PROFILE = {"data rate", "bits/sec", "Negative data rate value %s not allowed"};
const IRProfileKind IR_DATA_VOLUME_PROFILE = {"data volume", "bytes", "Negative data volume value %s not allowed"};

bool IRProfileDelta(const char* text, double* delta) {
  YRKTimeType_t type;
  // The type is unset until the parse succeeds, so the order of the two tests matters. An absolute
  // time may already have written the delta when false is returned; use it only on true.
  return IRParseTime(text, &type, delta) && type == YRK_RELATIVE_TIME;
}

bool IRProfileValue(const IRProfileKind& kind, const char* text, const char* unit, bool negativeAllowed,
                    double* value) {
  double number = 0;
  // Text that is no number counts as a broken delta/value pair, so the message is the
  // incomplete-profile one with the pairs rule.
  if (!YRKCheckIfReal(text, &number)) return IRReportIncompleteProfile(kind);
  if (!YRKConvertValue(unit != nullptr ? unit : "", kind.unit, value, number)) {
    IR_ERROR("Invalid or incompatible unit %s", unit != nullptr ? unit : "");
    IR_NOTE("On resource profile value %s", text);
    return false;
  }
  // The sign is tested after the conversion, on the value in the profile's unit, while the message
  // shows the text as given. The output has been written by then even if the point is refused.
  if (*value < 0 && !negativeAllowed) {
    IR_ERROR(kind.negative, text);
    return false;
  }
  return true;
}

bool IRRefuseProfileDelta(const IRProfileKind& kind, const char* text, const char* why) {
  // Only the kind's name is joined in here; the %s stays for the text, giving "Invalid power
  // profile delta time %s". A name must therefore hold no percent sign.
  const std::string format = std::string("Invalid ") + kind.name + " profile delta time %s";
  IR_ERROR(format.c_str(), text);
  IR_NOTE("%s", why);
  return false;
}

bool IRReportIncompleteProfile(const IRProfileKind& kind, const char* why) {
  const std::string message = std::string("Incomplete ") + kind.name + " profile resource value";
  IR_ERROR("%s", message.c_str());
  if (why != nullptr) {
    IR_NOTE("%s", why);
  } else {
    IR_NOTE("A resource profile shall consist of pairs");
    IR_NOTE("of delta time values and real values");
  }
  return false;
}

bool IRAppendProfilePoint(int* count, DRProfileValue_t*** points, double time, double value) {
  // One creator serves all three profile kinds, since a point is just a time and a value.
  DRProfileValue_t* point = IRCreateDataVolumeProfileValue(time, value);
  if (point == nullptr) return false;
  if (IRAppend(*points, *count, point)) return true;
  // Until the append succeeds the point belongs to this function, so it is freed here; afterwards
  // the list owns it.
  IRFreeMemory(point);
  return false;
}

void IRPopulateParameterCall(const IRSyntaxItem_t* item, DRParameterCall_t* call) {
  YRKSafeStrCopy(call->label, sizeof call->label, item->text);
  call->hasValue = item->hasValue;
  if (item->hasValue == 0) return;
  DRParamValue_t* value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  if (value == nullptr) {
    // This function returns nothing, so a failed allocation shows only as a null value where the
    // item has one. IRNewParameterCall tests for exactly that.
    call->hasValue = 0;
    return;
  }
  std::memset(static_cast<void*>(value), 0, sizeof *value);
  call->value = value;
  value->isString = item->valueIsLabel != 0 ? 0 : 1;
  value->calibType = item->rawEng;
  value->hasUnit = item->hasUnit;
  if (item->hasUnit != 0) YRKSafeStrCopy(value->unit, sizeof value->unit, item->unit);
  value->fixed = item->isFixed;
  if (item->valueIsLong == 0 || item->longValue == nullptr) {
    YRKSafeStrCopy(value->text, sizeof value->text, item->value);
    return;
  }
  // A long string shows its first line, cut at 36 characters, and is kept whole.
  const char* whole = item->longValue;
  const size_t lineEnd = std::strcspn(whole, "\n");
  const size_t shown = lineEnd < IR_SHOWN_LONG_VALUE ? lineEnd : IR_SHOWN_LONG_VALUE;
  std::string text(whole, shown);
  // The dots depend on the length of the whole text, not of its first line. A single line of 50
  // characters shows 36 and "...", 39 in all; a first line of 10 in a text of 50 shows those 10
  // and "...".
  if (std::strlen(whole) > IR_SHOWN_LONG_VALUE) text += "...";
  YRKSafeStrCopy(value->text, sizeof value->text, text.c_str());
  value->longText = IR_COPY_TEXT(whole);
  // A failed copy is tolerated: the flag stays 0 and the shortened text remains.
  value->hasLongText = value->longText != nullptr ? 1 : 0;
}

DRParameterCall_t* IRNewParameterCall(const IRSyntaxItem_t* item) {
  DRParameterCall_t* call = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  if (call == nullptr) return nullptr;
  std::memset(static_cast<void*>(call), 0, sizeof *call);
  IRPopulateParameterCall(item, call);
  if (item->hasValue == 0 || call->value != nullptr) return call;
  IRFreeParameterCall(call);
  return nullptr;
}

bool IRAppendParameterCall(const IRSyntaxItem_t* item, int* count, DRParameterCall_t*** list) {
  DRParameterCall_t* call = IRNewParameterCall(item);
  if (call == nullptr) return false;
  if (IRAppend(*list, *count, call)) return true;
  IRFreeParameterCall(call);
  return false;
}

bool IRCheckOrdinaryParameter(const IRSyntaxItem_t* item) {
  const char* refusal = nullptr;
  if (!YRKCheckIfID(item->text)) {
    refusal = "Invalid identifier %s";
  } else if (item->hasValue == 0 && item->hasUnit != 0) {
    refusal = "No unit allowed for item %s";
  }
  if (refusal == nullptr) return true;
  // Set before the error so that the message refers to the parameter's own line.
  IRSetExplicitLineNumber(item->lineNumber);
  IR_ERROR(refusal, item->text);
  return false;
}

IRCallItemReader::IRCallItemReader(IRSyntaxItem_t** items, int index, int kind, const char* ownerWord)
    : items_(items),
      end_(index + 1 + items[index]->nrOfParameters),
      position_(index + 1),
      label_(items[index]->text),
      kind_(kind),
      ownerWord_(ownerWord) {}

bool IRCallItemReader::readItems(int* nrOfParameters, DRParameterCall_t*** parameters) {
  while (position_ < end_) {
    const IRSyntaxItem_t* parameter = items_[position_];
    const int reserved = reservedOf(parameter->text);
    if (reserved < 0) {
      // Parameters appended before a failure stay in the caller's list and count, so the caller
      // has to free them.
      if (!IRCheckOrdinaryParameter(parameter) || !IRAppendParameterCall(parameter, nrOfParameters, parameters))
        return false;
      ++position_;
      continue;
    }
    // A per-owner parameter gets a fresh flag each time, so repeats pass this check and the
    // derived reader must find duplicates per owner itself. The others index seen_, so their
    // numbers must be below 16.
    YRKBool_t once = 0;
    if (IRCheckIfParValid(perOwner(reserved) ? &once : &seen_[reserved], parameter, kind_, label_) == 0) return false;
    // Moved on before apply, so that the derived reader finds position_ at the next item and can
    // consume further ones by advancing it; the loop resumes where it stops.
    ++position_;
    // Set anew for each reserved parameter, so that noContext() silences the note of one refusal
    // only.
    withContext_ = true;
    if (!apply(reserved, parameter)) {
      if (withContext_) IR_NOTE("In parameter %s of %s %s", parameter->text, ownerWord_, label_);
      return false;
    }
  }
  return true;
}
