// Reference dates and time windows: from the header keywords, the POR header
// lines and the next-generation parsers into the file level and the
// reader-wide timeline and pointing ranges.
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORAnalyser.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Keeps two levels of time bookkeeping in step: the window of the file being read, and the
// reader-wide timeline and pointing ranges that top-level files feed. Each start or end is stored
// relative to the reference date beside it, so moving a value between levels means adding one date
// and subtracting the other. "Defined" flags mark that a value is held, while "Found" flags on a
// level mostly mark one that was stated outright and may not be replaced. POR lines arrive through
// a small state machine, keywords and parsers through the public functions, and all of them end in
// the same merge helpers.
const int kTextSize = 88;

// One of the two reader-wide ranges.
struct Range {
  double& refDate;
  YRKBool_t& refDateDefined;
  YRKBool_t& refDateFound;
  double& start;
  YRKBool_t& startFound;
  double& end;
  YRKBool_t& endFound;
};

Range timelineRange() {
  return Range{IRTimelineRefDate, IRTimelineRefDateDefined, IRTimelineRefDateFound, IRTimelineStartTime,
               IRTimelineStartTimeFound, IRTimelineEndTime, IRTimelineEndTimeFound};
}

Range pointingRange() {
  return Range{IRPointingRefDate, IRPointingRefDateDefined, IRPointingRefDateFound, IRPointingStartTime,
               IRPointingStartTimeFound, IRPointingEndTime, IRPointingEndTimeFound};
}

bool isITL(const IRFileLevelInfo_t* level) { return level->fileType == IR_FILE_ITL; }

// The ranges a top-level file feeds: an ITL file the timeline range (and the
// pointing range when it may hold pointing requests), any other file the
// pointing range.
bool feedsTimeline(const IRFileLevelInfo_t* level) { return isITL(level); }
// An ITL file that may hold pointing requests feeds both ranges, so one keyword can move two
// windows.
bool feedsPointing(const IRFileLevelInfo_t* level) { return !isITL(level) || level->pointingAllowed != 0; }

// Moves the origin of a GLOBAL file whose reference date is inherited to D:
// through the offsets its window keeps its place in the timeline.
void moveOrigin(IRFileLevelInfo_t* level, double date) {
  if (level->refDateDefined == 0 || level->includeType != IR_INCLUDE_GLOBAL) return;
  const double shift = date + level->originOffset - level->refDate;
  level->originOffset += shift;
  level->totalOffset += shift;
  if (level->startDefined != 0) level->startTime -= shift;
  if (level->endDefined != 0) level->endTime -= shift;
}

// An absolute start (of a "Start_time" keyword or a POR header) gives the
// level its reference date when none is known, and moves an inherited,
// undeclared one; a declared reference date stays.
void adoptStartDate(IRFileLevelInfo_t* level, double date) {
  if (level->refDateDefined == 0) {
    level->refDate = date;
    level->refDateDefined = 1;
  } else if (level->refDateFound == 0) {
    moveOrigin(level, date);
    level->refDate = date;
  }
}

// The first file to feed a range fixes its reference date, and later files are converted to it.
// refDateFound stays untouched, so the date counts as implied.
void setRefDateFromLevel(Range range, const IRFileLevelInfo_t* level) {
  if (range.refDateDefined != 0) return;
  range.refDate = level->refDate;
  range.refDateDefined = 1;
}

// Merges the level's start into a range: set when none was found, else moved
// earlier while accumulating.
void mergeStart(Range range, const IRFileLevelInfo_t* level) {
  setRefDateFromLevel(range, level);
  // With a range date of 1000, a level date of 1100 and a level start of 20, the start in the
  // range is 120. The range's date must be set before this subtraction.
  const double start = level->refDate + level->startTime - range.refDate;
  // Without accumulation the first start stays. With it, a stored 150 would give way to 120.
  if (range.startFound == 0 || (IRAccumulateFiles != 0 && start < range.start)) {
    range.start = start;
    range.startFound = 1;
  }
}

void mergeEnd(Range range, const IRFileLevelInfo_t* level) {
  setRefDateFromLevel(range, level);
  const double end = level->refDate + level->endTime - range.refDate;
  // Mirror of the start rule: while accumulating, the later end wins.
  if (range.endFound == 0 || (IRAccumulateFiles != 0 && end > range.end)) {
    range.end = end;
    range.endFound = 1;
  }
}

void formatDate(char* text, double date) { YRKFormatDateValue(YRK_TIME_FORMAT_POR, 0, 0, text, date); }

// `format` must take exactly two strings, the refused value and then the bound. The result is
// false in every case, so a caller can report and leave in one statement.
bool refuseRange(const char* format, double value, double bound) {
  char valueText[kTextSize];
  char boundText[kTextSize];
  formatDate(valueText, value);
  formatDate(boundText, bound);
  IR_ERROR(format, valueText, boundText);
  IRSetFileInError();
  return false;
}

// An absolute validity range [S, E] of a POR, XML or JSON header.
bool takeAbsoluteRange(IRFileLevelInfo_t* level, double start, double end, bool touchPointing) {
  // The date is adopted before anything is converted. For a range of 5000 to 5600 on a level
  // without a reference date, the date becomes 5000 and the window 0 to 600; with a declared date
  // of 4900 the window is 100 to 700.
  adoptStartDate(level, start);
  const double ref = level->refDate;
  const double s = start - ref;
  const double e = end - ref;
  // A window already held by the level is a limit: the new range must lie inside it, with equal
  // bounds accepted. The level's window is written after the last check, so a refused range leaves
  // the old one in place.
  if (level->startDefined != 0 && s < level->startTime)
    return refuseRange("Start time %s before file start time %s", start, ref + level->startTime);
  if (level->endDefined != 0 && s > level->endTime)
    return refuseRange("Start time %s after file end time %s", start, ref + level->endTime);
  if (e < s) return refuseRange("End time %s before file start time %s", end, start);
  if (level->endDefined != 0 && e > level->endTime)
    return refuseRange("End time %s after file end time %s", end, ref + level->endTime);
  level->startTime = s;
  level->endTime = e;
  level->startDefined = level->endDefined = 1;
  // A nested file changes just its own level; the reader-wide ranges belong to top-level files.
  if (!IRIsToplevelFile()) return true;
  mergeStart(timelineRange(), level);
  mergeEnd(timelineRange(), level);
  if (touchPointing && level->pointingAllowed != 0) {
    mergeStart(pointingRange(), level);
    mergeEnd(pointingRange(), level);
  }
  return true;
}

void storeRelativeRangeEvents(const IREventEntry_t* startEvent, const IREventEntry_t* endEvent) {
  YRKSafeStrCopy(IRStartEventLabel, sizeof IRStartEventLabel, startEvent->eventLabel);
  IRStartEventCount = startEvent->countFrom;
  IRStartEventCount2 = startEvent->countTo;
  // A missing delta is stored as 0, so that the delta can be added without looking at hasDelta
  // again.
  IRStartEventDeltaTime = startEvent->hasDelta != 0 ? startEvent->deltaTime : 0.0;
  IRStartEventTimeRef = startEvent->timeRef;
  YRKSafeStrCopy(IREndEventLabel, sizeof IREndEventLabel, endEvent->eventLabel);
  IREndEventCount = endEvent->countFrom;
  IREndEventCount2 = endEvent->countTo;
  IREndEventDeltaTime = endEvent->hasDelta != 0 ? endEvent->deltaTime : 0.0;
  IREndEventTimeRef = endEvent->timeRef;
  IRHasRelativeTimeRange = IRUseRelativeTimeRange = 1;
}

// Fills just the missing bounds and marks them found, keeping any bound an earlier file supplied.
void zeroWhereNotFound(Range range) {
  if (range.startFound == 0) {
    range.start = 0;
    range.startFound = 1;
  }
  if (range.endFound == 0) {
    range.end = 0;
    range.endFound = 1;
  }
}

// Marks every value as found, so that without accumulation a later merge leaves the zeros in
// place.
void zeroRange(Range range) {
  range.refDate = range.start = range.end = 0;
  range.refDateDefined = range.refDateFound = range.startFound = range.endFound = 1;
}

// An event-relative validity range: the times come from the events later.
void takeRelativeRange(IRFileLevelInfo_t* level, const IREventEntry_t* startEvent, const IREventEntry_t* endEvent,
                       bool touchPointing) {
  level->relativeTimeRange = 1;
  if (!IRIsToplevelFile()) return;
  // When the timeline already has a reference date, the file borrows the existing window and the
  // events are not stored. Otherwise the range is zeroed as a placeholder and the events are kept
  // for working out the times.
  if (IRTimelineRefDateDefined != 0) {
    zeroWhereNotFound(timelineRange());
    if (level->refDateDefined == 0) level->refDate = IRTimelineRefDate;
    level->startTime = IRTimelineStartTime;
    level->endTime = IRTimelineEndTime;
    if (IRAccumulateFiles != 0) IRNoTimelineHeader = 1;
  } else {
    zeroRange(timelineRange());
    level->refDate = level->startTime = level->endTime = 0;
    IRNoTimelineHeader = 1;
    storeRelativeRangeEvents(startEvent, endEvent);
  }
  level->refDateDefined = level->refDateFound = 1;
  // With the found flags set, a later start or end keyword in this file is refused as a duplicate.
  level->startDefined = level->startFound = level->endDefined = level->endFound = 1;
  if (!touchPointing) return;
  // The pointing range is judged by its own reference date, so it can keep its values while the
  // timeline range is zeroed, or the other way round.
  if (IRPointingRefDateDefined != 0) {
    zeroWhereNotFound(pointingRange());
  } else {
    zeroRange(pointingRange());
    IRNoPointingHeader = 1;
  }
}

bool endBeforeStart(const IRFileLevelInfo_t* level, double end) {
  // An end equal to the start is accepted, which allows an empty window. Both values must be
  // relative to the same level date. The caller decides how the failure is recorded.
  if (end >= level->startTime) return false;
  char endText[kTextSize];
  char startText[kTextSize];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, endText, end);
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, startText, level->startTime);
  IR_ERROR("End time %s before start time %s", endText, startText);
  return true;
}

// The absolute date of a pointing-file header parameter; false after reporting.
bool planDate(const char* text, const char* parameter, bool start, double* date) {
  YRKTimeType_t type;
  const bool parsed = IRParseTime(text, &type, date);
  // `type` is looked at after a successful parse, since it may hold nothing before that. A
  // relative time parses but is still refused, and then gets the extra note.
  if (parsed && type == YRK_ABSOLUTE_TIME) return true;
  IR_ERROR(start ? "Invalid start date %s on parameter %s" : "Invalid end date %s on parameter %s", text, parameter);
  if (parsed) IR_NOTE(start ? "Start date shall be an absolute time value" : "End date shall be an absolute time value");
  return false;
}

void handleSecondaryHeader(IRFileLevelInfo_t* level, char* line, int nrOfLines, int* lineNumbers,
                           int* lineOffsets) {
  int found = 0;
  double start = 0;
  double end = 0;
  int relative = 0;
  int requests = 0;
  IREventEntry_t startEvent{};
  IREventEntry_t endEvent{};
  if (IRPORAnalyseHeader2(line, &found, &start, &end, &relative, &startEvent, &endEvent, &requests, nrOfLines,
                          lineNumbers, lineOffsets) == 0) {
    // An error here makes IRHandlePORLine skip the remaining lines of this file.
    level->inError = 1;
    return;
  }
  // The line didn't complete the header, so the state stays as it is and the next line is tried
  // the same way.
  if (found == 0) return;
  if (relative != 0) {
    takeRelativeRange(level, &startEvent, &endEvent, true);
  } else if (!takeAbsoluteRange(level, start, end, true)) {
    return;
  }
  // Reached when the range was accepted. The record counters are reset before the state changes,
  // because from the next line on the record analyser gets this level.
  level->nrOfORSExpected = requests;
  level->nrOfORSFound = 0;
  level->currentORS = nullptr;
  level->orsStatus = 1;
  level->fileState = IR_POR_RECORDS;
}

}  // namespace

void IRProcessRefDate(double date) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  const bool itl = isITL(level);
  // A top-level file read without accumulation must be the first to set the range's date, so the
  // checks look at the range. Nested or accumulated files are checked against their own level
  // further down.
  if (IRIsToplevelFile() && IRAccumulateFiles == 0) {
    Range range = itl ? timelineRange() : pointingRange();
    if (range.refDateFound != 0) {
      IR_ERROR(itl ? "Timeline reference date already found" : "Pointing reference date already found");
      IRSetFileInError();
      return;
    }
    // Defined but not found means that an earlier start already implied a date. Times have been
    // stored relative to it, so changing it now would shift them.
    if (range.refDateDefined != 0) {
      IR_ERROR(itl ? "Timeline reference date implicitly defined" : "Pointing reference date implicitly defined");
      IR_NOTE("Keyword %s found before keyword %s", "Start_time", "Ref_date");
      IRSetFileInError();
      return;
    }
    level->refDate = date;
    level->refDateDefined = level->refDateFound = 1;
    range.refDate = date;
    range.refDateDefined = range.refDateFound = 1;
    // An ITL file that may hold pointing requests gives the pointing range the same date, unless
    // that range already has one.
    if (itl && level->pointingAllowed != 0 && IRPointingRefDateFound == 0 && IRPointingRefDateDefined == 0) {
      IRPointingRefDate = date;
      IRPointingRefDateDefined = IRPointingRefDateFound = 1;
    }
    return;
  }
  if (level->refDateFound != 0) {
    IR_ERROR("Reference date already found in current file");
    IRSetFileInError();
    return;
  }
  // The test uses startFound, so an inherited start doesn't block the keyword; a start stated in
  // this file does.
  if (level->startFound != 0) {
    IR_ERROR("Start time defined before reference date");
    IRSetFileInError();
    return;
  }
  // Shift first, assign second: the shift needs the inherited date.
  moveOrigin(level, date);
  level->refDate = date;
  level->refDateDefined = level->refDateFound = 1;
  if (!IRIsToplevelFile()) return;
  Range range = itl ? timelineRange() : pointingRange();
  // Just a top-level file in accumulation gets here, and it fills the range's date when there is
  // none. A date from an earlier file stays, and the merges convert to it.
  if (range.refDateFound == 0 && range.refDateDefined == 0) {
    range.refDate = date;
    range.refDateDefined = range.refDateFound = 1;
  }
}

void IRProcessStartTime(const char* text) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  // Tests startFound and not startDefined, so a file may replace a start it inherited but can't
  // state its own twice.
  if (level->startFound != 0) {
    IR_ERROR("Start time already found in current file");
    IRSetFileInError();
    return;
  }
  YRKTimeType_t type;
  double value = 0;
  IRParseTime(text, &type, &value);
  double start = 0;
  // An absolute start may supply or move the level's reference date. That must happen before the
  // start is stored, as the stored value is read as an offset from that date.
  if (type == YRK_ABSOLUTE_TIME) adoptStartDate(level, value);
  if (IRCheckTime(text, 0, &start) == 0) {
    IRSetFileInError();
    return;
  }
  level->startTime = start;
  level->startDefined = level->startFound = 1;
  if (!IRIsToplevelFile()) return;
  if (feedsTimeline(level)) mergeStart(timelineRange(), level);
  if (feedsPointing(level)) mergeStart(pointingRange(), level);
}

void IRProcessEndTime(const char* text) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->endFound != 0) {
    IR_ERROR("End time already found in current file");
    IRSetFileInError();
    return;
  }
  // An inherited start is enough here, since startDefined is tested. Without any start the order
  // check below would compare with a meaningless value.
  if (level->startDefined == 0) {
    IR_ERROR("End time set but start time not found yet");
    IRSetFileInError();
    return;
  }
  double end = 0;
  if (IRCheckTime(text, 0, &end) == 0) {
    IRSetFileInError();
    return;
  }
  if (endBeforeStart(level, end)) {
    IRSetFileInError();
    return;
  }
  level->endTime = end;
  level->endDefined = level->endFound = 1;
  if (!IRIsToplevelFile()) return;
  if (feedsTimeline(level)) mergeEnd(timelineRange(), level);
  if (feedsPointing(level)) mergeEnd(pointingRange(), level);
}

// Moves from primary header to secondary header to records, staying in a state until its analyser
// reports the header as found. Once the level is in error, each further line is ignored.
void IRHandlePORLine(char* line, int nrOfLines, int* lineNumbers, int* lineOffsets) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr || level->inError != 0) return;
  if (level->fileState == IR_POR_PRIMARY_HEADER) {
    level->orsStatus = 0;
    int found = 0;
    int version = 0;
    if (IRPORAnalyseHeader1(line, &found, &version, nrOfLines, lineNumbers, lineOffsets) == 0) {
      level->inError = 1;
    } else if (found != 0) {
      level->versionFound = 1;
      // The version of a nested file is noted on its level but doesn't replace the reader-wide
      // one.
      if (IRIsToplevelFile()) {
        IRTimelineVersion = version;
        IRTimelineVersionFound = 1;
      }
      level->fileState = IR_POR_SECONDARY_HEADER;
    }
  } else if (level->fileState == IR_POR_SECONDARY_HEADER) {
    handleSecondaryHeader(level, line, nrOfLines, lineNumbers, lineOffsets);
  } else {
    IRPORAnalyseORSRecord(line, level, nrOfLines, lineNumbers, lineOffsets);
  }
}

// Entry for parsers that already know the range. The pointing range is left alone on this route.
// For a relative range both events must be given, because they may be read.
int IRSetFileTimeRange(int relative, const IREventEntry_t* startEvent, const IREventEntry_t* endEvent, double start,
                       double end) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr) return 0;
  if (relative != 0) {
    takeRelativeRange(level, startEvent, endEvent, false);
    return 1;
  }
  return takeAbsoluteRange(level, start, end, false) ? 1 : 0;
}

void IRSetFileVersion(int version) {
  if (!IRIsToplevelFile()) return;
  IRTimelineVersion = version;
  IRTimelineVersionFound = 1;
}

void IRUpdateRefDate(double date) {
  // The first date wins. It is marked as defined but not as found, so a "Ref_date" keyword in a
  // top-level file read without accumulation is then reported as coming too late.
  if (IRTimelineRefDateDefined != 0) return;
  IRTimelineRefDate = date;
  IRTimelineRefDateDefined = 1;
}

void IRUpdateStartTime(double time) {
  // Widens the range whatever the accumulation setting. Times of 40, 25 and 60 leave a start of
  // 25, and the matching end function leaves 60.
  if (IRTimelineStartTimeFound == 0 || time < IRTimelineStartTime) IRTimelineStartTime = time;
  IRTimelineStartTimeFound = 1;
}

void IRUpdateEndTime(double time) {
  if (IRTimelineEndTimeFound == 0 || time > IRTimelineEndTime) IRTimelineEndTime = time;
  IRTimelineEndTimeFound = 1;
}

// Stretches the level's window to take in each date. On a level with nothing defined, the dates
// 1000, 1030 and 990 set the reference date to 1000 and give the windows 0 to 0, 0 to 30 and -10
// to 30. A bound that was stated outright is not moved.
void IRUpdatePointingDate(double date) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr) return;
  if (level->refDateDefined == 0) {
    level->refDate = date;
    level->refDateDefined = 1;
  }
  const double t = date - level->refDate;
  if (level->startDefined == 0) {
    level->startTime = t;
    level->startDefined = 1;
  } else if (level->startFound == 0 && t < level->startTime) {
    level->startTime = t;
  }
  if (level->endDefined == 0) {
    level->endTime = t;
    level->endDefined = 1;
  } else if (level->endFound == 0 && t > level->endTime) {
    level->endTime = t;
  }
  if (!IRIsToplevelFile()) return;
  // The pointing range needs a reference date before the level's window is converted to it below.
  setRefDateFromLevel(pointingRange(), level);
  IRPointingStartTime = level->refDate + level->startTime - IRPointingRefDate;
  IRPointingEndTime = level->refDate + level->endTime - IRPointingRefDate;
  IRPointingStartTimeFound = IRPointingEndTimeFound = 1;
}

// Unlike the start keyword, this accepts absolute dates alone, feeds just the pointing range, and
// reports failure through its result without marking the file in error itself.
int IRProcessPlanBegin(const char* text) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->startFound != 0) {
    IR_ERROR("Start time already found in current file");
    return 0;
  }
  double date = 0;
  double start = 0;
  if (!planDate(text, "PLANBEGIN", true, &date)) return 0;
  adoptStartDate(level, date);
  if (IRCheckAbsoluteTime(text, 0, &start) == 0) return 0;
  level->startTime = start;
  level->startDefined = level->startFound = 1;
  if (IRIsToplevelFile()) mergeStart(pointingRange(), level);
  return 1;
}

int IRProcessPlanEnd(const char* text) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->endFound != 0) {
    IR_ERROR("End time already found in current file");
    return 0;
  }
  if (level->startDefined == 0) {
    IR_ERROR("End time set but start time not found yet");
    return 0;
  }
  double date = 0;
  double end = 0;
  // The order matters: `end` is filled by the time check, so it can be compared with the start
  // only after that has succeeded.
  if (!planDate(text, "PLANEND", false, &date) || IRCheckAbsoluteTime(text, 0, &end) == 0 ||
      endBeforeStart(level, end))
    return 0;
  level->endTime = end;
  level->endDefined = level->endFound = 1;
  if (IRIsToplevelFile()) mergeEnd(pointingRange(), level);
  return 1;
}
