// Absolute and relative times checked against the current file's window.
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const int kTextSize = 88;

double parsedValue(const char* text, YRKTimeType_t* type) {
  double value = 0;
  IRParseTime(text, type, &value);
  return value;
}

// Header-less ITL and PTR timelines take their window from their entries.
bool windowGrows(const IRFileLevelInfo_t* level) {
  return CRITLHasNoHeader != 0 && (level->fileType == IR_FILE_ITL || level->fileType == IR_FILE_PTR);
}

// Moves one bound of every open window and of both reader-wide ranges.
void grow(bool start, double value) {
  for (int i = 0; i < IRNrOfFileLevels; ++i) (start ? IRFileLevelInfo[i]->startTime : IRFileLevelInfo[i]->endTime) = value;
  (start ? IRTimelineStartTime : IRTimelineEndTime) = value;
  (start ? IRPointingStartTime : IRPointingEndTime) = value;
}

// Texts of a bound and of the actual time, as dates or as relative times.
struct Formatter {
  bool absolute;
  double refDate;

  void time(char* text, double relative) const {
    if (absolute) {
      YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, text, refDate + relative);
    } else {
      YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, text, relative);
    }
  }
};

void explainDelta(const Formatter& format, double actual, double delta) {
  if (delta == 0) return;
  char actualText[kTextSize];
  char deltaText[kTextSize];
  format.time(actualText, actual);
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, deltaText, delta);
  IR_NOTE("Actual time %s (event delta time %s)", actualText, deltaText);
}

// One bound of the window: the time must not lie outside it; false after reporting.
bool insideBound(bool start, const char* text, double actual, double delta, const Formatter& format) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  const bool defined = (start ? level->startDefined : level->endDefined) != 0;
  const double bound = start ? level->startTime : level->endTime;
  if (!defined || (start ? bound <= actual : actual <= bound)) return true;
  if (windowGrows(level)) {
    grow(start, actual);
    return true;
  }
  char boundText[kTextSize];
  format.time(boundText, bound);
  IR_ERROR(start ? "Time value %s before file start time %s" : "Time value %s after file end time %s", text,
           boundText);
  explainDelta(format, actual, delta);
  return false;
}

// The window check of both time kinds: the start first; false after reporting.
bool insideWindow(const char* text, double t, double delta, const Formatter& format) {
  return insideBound(true, text, t + delta, delta, format) && insideBound(false, text, t + delta, delta, format);
}

bool parseTime(const char* text, YRKTimeType_t* type, double* value) {
  YRKTimeFormat_t format;
  *value = 0;
  if (YRKCheckIfDateTime(text, type, &format, value)) return true;
  *type = YRK_RELATIVE_TIME;
  *value = 0;
  return false;
}

// The answers for the last two time texts (a digit or a sign first) parsed:
// the grammar's item checks and the statements parse the time of an entry up
// to four times. An answer depends on the text, and on whether input
// milliseconds count.
struct ParsedTime {
  size_t length = 0;  // 0: nothing parsed yet
  char text[IR_TEXT_SIZE] = "";
  int allowMilliSecs = 0;
  bool parsed = false;
  YRKTimeType_t type = YRK_RELATIVE_TIME;
  double value = 0;
};

ParsedTime parsedTimes[2];
int nextParsedTime = 0;  // the slot the next new text takes

}  // namespace

bool IRParseTime(const char* text, YRKTimeType_t* type, double* value) {
  const bool timeLike = text != nullptr && (YRKIsDigit(text[0]) || text[0] == '-' || text[0] == '+');
  const size_t length = timeLike ? std::strlen(text) : 0;
  if (length == 0 || length >= IR_TEXT_SIZE) return parseTime(text, type, value);
  for (const ParsedTime& known : parsedTimes) {
    if (known.length != length || known.allowMilliSecs != YRKInputAllowMilliSecs ||
        std::memcmp(known.text, text, length) != 0)
      continue;
    *type = known.type;
    *value = known.value;
    return known.parsed;
  }
  ParsedTime& slot = parsedTimes[nextParsedTime];
  nextParsedTime = 1 - nextParsedTime;
  slot.parsed = parseTime(text, &slot.type, &slot.value);
  std::memcpy(slot.text, text, length + 1);
  slot.length = length;
  slot.allowMilliSecs = YRKInputAllowMilliSecs;
  *type = slot.type;
  *value = slot.value;
  return slot.parsed;
}

int IRCheckAbsoluteTime(const char* text, double delta, double* time) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr || level->refDateDefined == 0) {
    IR_ERROR("Absolute time value %s not allowed", text);
    IR_NOTE("File absolute start time not defined");
    return 0;
  }
  YRKTimeType_t type;
  const double t = parsedValue(text, &type) - level->refDate;
  if (!insideWindow(text, t, delta, Formatter{true, level->refDate})) return 0;
  *time = t;
  return 1;
}

int IRCheckRelativeTime(const char* text, double delta, double* time) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr || (level->refDateDefined == 0 && level->includeType != IR_INCLUDE_EVENT_RELATIVE)) {
    IR_ERROR("Relative time value %s not allowed", text);
    IR_NOTE("File reference date not defined");
    return 0;
  }
  YRKTimeType_t type;
  const double t = parsedValue(text, &type);
  if (!insideWindow(text, t, delta, Formatter{false, 0})) return 0;
  *time = t;
  return 1;
}

int IRCheckTime(const char* text, double delta, double* time) {
  YRKTimeType_t type;
  parsedValue(text, &type);
  return type == YRK_ABSOLUTE_TIME ? IRCheckAbsoluteTime(text, delta, time) : IRCheckRelativeTime(text, delta, time);
}
