// Event references of statements: the event label, its qualifiers and the
// delta time that follows, checked and turned into an event entry.
#include <climits>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// The bound of the MIN_NR and MAX_NR window qualifiers; a COUNT may be any
// count an event file holds (a signed 32-bit number).
const int kMaxNumber = 99999;

enum Qualifier { kTimeRef, kExp, kItem, kCount, kEarliest, kLatest, kMinNr, kMaxNr, kResolve, kQualifiers };
const char* const kQualifierName[kQualifiers] = {"TIME_REF", "EXP",    "ITEM",   "COUNT",  "EARLIEST",
                                                 "LATEST",   "MIN_NR", "MAX_NR", "RESOLVE"};
const char* const kTimeRefName[5] = {"UTC", "UTC+PD", "UTC-PD", "UTC+2PD", "UTC-2PD"};

int qualifierOf(const char* name) {
  for (int q = 0; q < kQualifiers; ++q)
    if (YRKCompareLabels(name, kQualifierName[q])) return q;
  return -1;
}

class EventReader {
 public:
  EventReader(IREventEntry_t* entry, double delta) : e_(entry), delta_(delta) {}

  bool qualifier(const IRSyntaxItem_t* parameter) {
    const int q = qualifierOf(parameter->text);
    IRSetExplicitLineNumber(parameter->lineNumber);
    if (q < 0) {
      IR_ERROR("Unknown parameter %s for event %s", parameter->text, e_->eventLabel);
      return false;
    }
    if (IRCheckIfParValid(&seen_[q], parameter, IR_PARAM_OF_EVENT, e_->eventLabel) == 0) return false;
    IRSetExplicitLineNumber(parameter->lineNumber);
    if (apply(q, parameter)) return true;
    if (withContext_) IR_NOTE("In parameter %s of event %s", parameter->text, e_->eventLabel);
    return false;
  }

  bool finish(bool topLevel, bool hasDeltaItem) {
    if (seen_[kExp] != 0 && seen_[kItem] == 0) {
      IR_ERROR("No item defined for event %s", e_->eventLabel);
      IR_NOTE("Item must be defined if experiment defined");
      return false;
    }
    if (seen_[kItem] != 0 && seen_[kExp] == 0) {
      IR_ERROR("No experiment defined for event %s", e_->eventLabel);
      IR_NOTE("Experiment must be defined if item defined");
      return false;
    }
    e_->hasExpItem = seen_[kExp] != 0 ? 1 : 0;
    if (e_->kind == IR_SPECIFIC_EVENT && !checkSpecific()) return false;
    if (e_->resolveMode == IR_RESOLVE_ORIGINAL && e_->kind != IR_COUNTED_EVENT) {
      IR_WARNING("Resolve event %s ORIGINAL needs event count", e_->eventLabel);
      IR_NOTE("Resolve ORIGINAL ignored, set to EXTERNAL");
      e_->resolveMode = IR_RESOLVE_EXTERNAL;
    }
    if (!hasDeltaItem) return true;
    e_->hasDelta = 1;
    e_->deltaTime = delta_;
    if (e_->kind == IR_GENERIC_EVENT && !topLevel) {
      setFileWindow();
      e_->kind = IR_SPECIFIC_EVENT;
    }
    return true;
  }

  // The window of the current file, moved back by the delta.
  void setFileWindow() {
    const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
    if (level->startDefined == 0 || level->endDefined == 0)
      IRReportErrorFormat(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "No local time window defined for event %s",
                          e_->eventLabel);
    e_->windowStart = level->startTime - delta_;
    e_->windowEnd = level->endTime - delta_;
    e_->minNumber = e_->maxNumber = 0;
  }

 private:
  bool fail(const char* format, const char* text) {
    IR_ERROR(format, text);
    return false;
  }

  bool integer(const char* value, int minimum, int maximum, int* result) {
    if (!YRKCheckIfInt(value, result)) return fail("Parameter value %s not an integer", value);
    if (*result < minimum || *result > maximum) return fail("Parameter value %s out of range", value);
    return true;
  }

  bool notCounted(const IRSyntaxItem_t* parameter) {
    if (e_->kind != IR_COUNTED_EVENT) return true;
    withContext_ = false;
    IR_ERROR("Invalid parameter %s for counted event %s", parameter->text, e_->eventLabel);
    return false;
  }

  bool windowTime(const char* value, double* time) {
    YRKTimeType_t type;
    double parsed = 0;
    if (!IRParseTime(value, &type, &parsed)) return fail("Invalid time value %s", value);
    return IRCheckTime(value, delta_, time) != 0;
  }

  bool apply(int q, const IRSyntaxItem_t* parameter) {
    const char* value = parameter->value;
    withContext_ = true;
    switch (q) {
      case kTimeRef:
        for (int r = 0; r < 5; ++r) {
          if (YRKCompareLabels(value, kTimeRefName[r])) {
            e_->timeRef = r;
            return true;
          }
        }
        return fail("Unknown time reference %s", value);
      case kExp:
      case kItem: {
        if (!YRKCheckIfID(value)) return fail("Parameter value %s not an identifier", value);
        char*& target = q == kExp ? e_->experiment : e_->item;
        target = IR_COPY_LABEL(value);
        return target != nullptr;
      }
      case kCount: {
        if (e_->kind == IR_SPECIFIC_EVENT) {
          withContext_ = false;
          IR_ERROR("Invalid parameter %s for specific event %s", parameter->text, e_->eventLabel);
          return false;
        }
        int count = 0;
        if (!integer(value, 1, INT_MAX, &count)) return false;
        e_->kind = IR_COUNTED_EVENT;
        e_->countFrom = count;
        e_->countTo = 0;
        return true;
      }
      case kEarliest:
      case kLatest: {
        double time = 0;
        if (!notCounted(parameter) || !windowTime(value, &time)) return false;
        e_->kind = IR_SPECIFIC_EVENT;
        (q == kEarliest ? e_->windowStart : e_->windowEnd) = time;
        return true;
      }
      case kMinNr:
      case kMaxNr: {
        int number = 0;
        if (!notCounted(parameter) || !integer(value, 0, kMaxNumber, &number)) return false;
        e_->kind = IR_SPECIFIC_EVENT;
        (q == kMinNr ? e_->minNumber : e_->maxNumber) = number;
        return true;
      }
      default:
        if (YRKCompareLabels(value, "EXTERNAL")) {
          e_->resolveMode = IR_RESOLVE_EXTERNAL;
        } else if (YRKCompareLabels(value, "ORIGINAL")) {
          e_->resolveMode = IR_RESOLVE_ORIGINAL;
        } else {
          return fail("Unknown resolve event %s", value);
        }
        return true;
    }
  }

  bool checkSpecific() {
    if (e_->windowEnd < e_->windowStart) {
      char latest[88];
      char earliest[88];
      YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, latest, e_->windowEnd);
      YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, earliest, e_->windowStart);
      IR_ERROR("Invalid time window for specific event %s", e_->eventLabel);
      IR_NOTE("Latest time %s before earliest time %s", latest, earliest);
      return false;
    }
    if (seen_[kMinNr] != 0 && seen_[kMaxNr] == 0) e_->maxNumber = 0;
    if (seen_[kMaxNr] != 0 && seen_[kMinNr] == 0) e_->minNumber = 0;
    if (e_->maxNumber != 0 && e_->maxNumber < e_->minNumber) {
      IR_ERROR("Invalid number range for specific event %s", e_->eventLabel);
      IR_NOTE("Maximum number %d before minimum number %d", e_->maxNumber, e_->minNumber);
      return false;
    }
    const double offset = IRGetCurrentFileLevel()->totalOffset;
    e_->windowStart += offset;
    e_->windowEnd += offset;
    return true;
  }

  IREventEntry_t* e_;
  double delta_;
  YRKBool_t seen_[kQualifiers] = {};
  bool withContext_ = true;
};

}  // namespace

int IRCheckIfParValid(YRKBool_t* seen, const IRSyntaxItem_t* parameter, IRParamType_t kind, const char* owner) {
  static const char* const ownerKind[3] = {"event", "action", "OBS"};
  const char* ownerName = ownerKind[kind >= 0 && kind <= 2 ? kind : 0];
  if (*seen != 0) {
    IR_ERROR("Parameter %s multiple defined for %s %s", parameter->text, ownerName, owner);
    return 0;
  }
  IRSetExplicitLineNumber(parameter->lineNumber);
  const char* refusal = nullptr;
  const char* shown = parameter->text;
  if (parameter->isLabel == 0) {
    refusal = "Invalid (non-label) item %s";
  } else if (!YRKCheckIfID(parameter->text)) {
    refusal = "Invalid identifier %s";
  } else if (parameter->hasValue == 0) {
    IRClearExplicitLineNumber();
    IR_ERROR("Parameter %s of %s %s has no value", parameter->text, ownerName, owner);
    return 0;
  } else if (parameter->valueIsLabel == 0) {
    refusal = "Invalid (non-label) value %s";
    shown = IRGetItemValue(parameter);
  } else if (parameter->hasUnit != 0) {
    refusal = "No unit allowed for item %s";
  } else if (parameter->rawEng != IR_RAW_ENG_NONE) {
    refusal = "RAW|ENG not allowed for item %s";
  } else if (parameter->isFixed != 0) {
    refusal = "FIXED not allowed for item %s";
  }
  if (refusal != nullptr) {
    IR_ERROR(refusal, shown);
    return 0;
  }
  IRClearExplicitLineNumber();
  *seen = 1;
  return 1;
}

int IRCheckEventReference(int index, IRSyntaxItem_t** items, const IRSyntaxItem_t* deltaItem,
                          IREventEntry_t* eventEntry) {
  const IRSyntaxItem_t* item = items[index];
  IRinitEventEntry(eventEntry);
  YRKSafeStrCopy(eventEntry->eventLabel, sizeof eventEntry->eventLabel, item->text);
  double delta = 0;
  const bool hasDeltaItem = deltaItem != nullptr && IRCheckIfRelTime(deltaItem, 0) != 0;
  if (hasDeltaItem) {
    YRKTimeType_t type;
    IRParseTime(deltaItem->text, &type, &delta);
  }
  EventReader reader(eventEntry, delta);
  reader.setFileWindow();
  bool accepted = true;
  for (int p = 1; accepted && p <= item->nrOfParameters; ++p) accepted = reader.qualifier(items[index + p]);
  if (accepted) accepted = reader.finish(IRIsToplevelFile() != 0, hasDeltaItem);
  if (!accepted) {
    IRFreeSafeMemory(reinterpret_cast<void**>(&eventEntry->experiment));
    IRFreeSafeMemory(reinterpret_cast<void**>(&eventEntry->item));
    eventEntry->hasExpItem = 0;
    return 0;
  }
  return 1;
}
