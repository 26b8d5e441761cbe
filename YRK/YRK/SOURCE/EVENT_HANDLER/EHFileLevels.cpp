// The levels of nested event files: each has its own reference date, window
// and time offset towards the top file; times read in a file are checked
// against its level.
#include <cmath>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

int EHEventRefDateFound = 0;
int EHEventRefDateDefined = 0;
int EHEventStartTimeFound = 0;
int EHEventEndTimeFound = 0;
EHFileLevel_t** EHFileLevelInfo = nullptr;
int EHNrOfFileLevels = 0;

std::string EHDateText(double date) {
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, text, date);
  return text;
}

std::string EHTimeText(double seconds) {
  char text[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, text, seconds);
  return text;
}

namespace {

bool hasMilliseconds(double seconds) { return std::llround(seconds * 1000.0) % 1000 != 0; }

}  // namespace

std::string EHDateTextToMs(double date) {
  if (!hasMilliseconds(date)) return EHDateText(date);
  char text[88];
  YRKFormatDateValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, text, date);
  return text;
}

std::string EHTimeTextToMs(double seconds) {
  if (!hasMilliseconds(seconds)) return EHTimeText(seconds);
  char text[88];
  YRKFormatTimeValueWithMs(YRK_TIME_FORMAT_ITL, 0, 0, text, seconds);
  return text;
}

bool EHTimeBefore(double earlier, double later) {
  return std::llround(earlier * 1000.0) < std::llround(later * 1000.0);
}

double EHRoundToMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

void EHInitialiseSyntaxData() {
  EHPropDelayDefined = 0;
  EHEventRefDateFound = 0;
  EHEventRefDateDefined = 0;
  EHEventStartTimeFound = 0;
  EHEventEndTimeFound = 0;
  EHFreeList(EHFileLevelInfo, EHNrOfFileLevels);
}

void EHSetNewFileLevel(double offset) {
  const EHFileLevel_t* parent = EHGetCurrentFileLevel();
  EHFileLevel_t* level = EHNewRecord(EHFileLevelInfo, EHNrOfFileLevels);
  if (level == nullptr) return;
  level->ownOffset = offset;
  level->timeOffset = offset;
  if (parent == nullptr) return;
  level->timeOffset = parent->timeOffset + offset;
  level->refDateDefined = parent->refDateDefined;
  level->refDate = parent->refDate + offset;
  level->startDefined = parent->startDefined;
  level->startTime = parent->startTime - offset;
  level->endDefined = parent->endDefined;
  level->endTime = parent->endTime - offset;
}

void EHResetFileLevel(int noChecks) {
  EHFileLevel_t* level = EHGetCurrentFileLevel();
  if (level == nullptr) return;
  if (noChecks == 0 && level->skipRest == 0 && EHNrOfFileLevels == 1) {
    if (EHEventStartTimeFound == 0) EH_ERROR("Keyword %s not found in event file header", "Start_time");
    if (EHEventEndTimeFound == 0) EH_ERROR("Keyword %s not found in event file header", "End_time");
  }
  EHFreeMemory(EHFileLevelInfo[--EHNrOfFileLevels]);
  if (EHNrOfFileLevels == 0) EHFreeList(EHFileLevelInfo, EHNrOfFileLevels);
}

EHFileLevel_t* EHGetCurrentFileLevel() {
  return EHNrOfFileLevels > 0 ? EHFileLevelInfo[EHNrOfFileLevels - 1] : nullptr;
}

void EHRebaseFileLevel(EHFileLevel_t* level, double date) {
  const double shift = date + level->ownOffset - level->refDate;
  level->ownOffset += shift;
  level->timeOffset += shift;
  if (level->startDefined != 0) level->startTime -= shift;
  if (level->endDefined != 0) level->endTime -= shift;
  level->refDate = date;
  level->refDateDefined = 1;
}

int EHSetFileTimeRange(double start, double end) {
  EHFileLevel_t* level = EHGetCurrentFileLevel();
  if (level == nullptr) return 1;
  if (level->refDateDefined == 0) {
    level->refDate = start;
    level->refDateDefined = 1;
  } else if (level->refDateFound == 0) {
    EHRebaseFileLevel(level, start);
  }
  level->startDefined = level->startFound = 1;
  level->startTime = start - level->refDate;
  level->endDefined = level->endFound = 1;
  level->endTime = end - level->refDate;
  if (EHNrOfFileLevels == 1) {
    EHEventStartTime = level->startTime;
    EHEventEndTime = level->endTime;
    EHEventStartTimeFound = EHEventEndTimeFound = 1;
    if (EHEventRefDateDefined == 0) {
      EHEventRefDate = level->refDate;
      EHEventRefDateDefined = 1;
    }
  }
  return 1;
}

int EHCheckLevelTime(const char* text, int absolute, double* time, int lowerBound, int upperBound) {
  const EHFileLevel_t* level = EHGetCurrentFileLevel();
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  if (level == nullptr || YRKCheckIfDateTime(text, &type, &format, &value) == 0) {
    EH_ERROR("Invalid time value %s (%s)", text, EHTimeForms().c_str());
    return 0;
  }
  if (level->refDateDefined == 0) {
    EH_ERROR(absolute != 0 ? "Absolute time value %s not allowed" : "Relative time value %s not allowed", text);
    EH_NOTE(absolute != 0 ? "Event file absolute start time not defined" : "Event file reference date not defined");
    return 0;
  }
  // Snapped to the millisecond, one instant written as a date and as a
  // relative time is one time: the list keeps such occurrences in file order.
  const double t = EHRoundToMilliseconds(absolute != 0 ? value - level->refDate : value);
  // Bounds are written as dates for absolute values, as relative times otherwise.
  auto bound = [&](double relative) {
    return absolute != 0 ? EHDateTextToMs(level->refDate + relative) : EHTimeTextToMs(relative);
  };
  if (lowerBound != 0 && level->startDefined != 0 && EHTimeBefore(t, level->startTime)) {
    EH_ERROR("Time value %s before start time %s", text, bound(level->startTime).c_str());
    return 0;
  }
  if (upperBound != 0 && level->endDefined != 0 && EHTimeBefore(level->endTime, t)) {
    EH_ERROR("Time value %s after end time %s", text, bound(level->endTime).c_str());
    return 0;
  }
  *time = t;
  return 1;
}

int EHCheckAbsoluteTime(const char* text, double* time) { return EHCheckLevelTime(text, 1, time, 1, 1); }

int EHCheckRelativeTime(const char* text, double* time) { return EHCheckLevelTime(text, 0, time, 1, 1); }
