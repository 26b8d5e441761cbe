// Keyword lines of keyword event files: the header (reference date, window,
// propagation delay), initial values and includes.
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHItemChecks.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

void EHProcessEventLine(EHSyntaxData_t* line, EHFileLevel_t* level);

namespace {

bool topLevel() { return EHNrOfFileLevels == 1; }

double valueOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  YRKCheckIfDateTime(text, &type, &format, &value);
  return value;
}

bool refDate(EHFileLevel_t* level, const EHSyntaxItem_t* item) {
  const double date = valueOf(item->text);
  if (topLevel()) {
    if (EHEventRefDateFound != 0) {
      EH_ERROR("Event file reference date already found");
      return false;
    }
    if (EHEventRefDateDefined != 0) {
      EH_ERROR("Event file reference date implicitly defined");
      EH_NOTE("Keyword %s found before keyword %s", "Start_time", "Ref_date");
      return false;
    }
    level->refDate = date;
    EHEventRefDate = date;
    EHEventRefDateFound = EHEventRefDateDefined = 1;
  } else {
    if (level->refDateFound != 0) {
      EH_ERROR("Reference date already found in current file");
      return false;
    }
    if (level->startFound != 0) {
      EH_ERROR("Start time defined before reference date");
      return false;
    }
    EHRebaseFileLevel(level, date);
  }
  level->refDateDefined = level->refDateFound = 1;
  return true;
}

bool startTime(EHFileLevel_t* level, const EHSyntaxItem_t* item) {
  if (level->startFound != 0) {
    EH_ERROR("Start time already found in event file");
    return false;
  }
  const bool absolute = EHTimeKindOf(item->text) == 0;
  if (absolute) {
    // An absolute start fixes the reference date when none was read in this file.
    const double date = valueOf(item->text);
    if (level->refDateDefined == 0) {
      level->refDate = date;
      level->refDateDefined = 1;
      if (topLevel() && EHEventRefDateDefined == 0) {
        EHEventRefDate = date;
        EHEventRefDateDefined = 1;
      }
    } else if (level->refDateFound == 0 && !topLevel()) {
      EHRebaseFileLevel(level, date);
    }
  }
  double t = 0;
  if (EHCheckLevelTime(item->text, absolute ? 1 : 0, &t, 1, 1) == 0) return false;
  level->startTime = t;
  level->startDefined = level->startFound = 1;
  if (topLevel()) {
    EHEventStartTime = t;
    EHEventStartTimeFound = 1;
  }
  return true;
}

bool endTime(EHFileLevel_t* level, const EHSyntaxItem_t* item) {
  if (level->endFound != 0) {
    EH_ERROR("End time already found in event file");
    return false;
  }
  if (level->startDefined == 0) {
    EH_ERROR("End time set but start time not found yet");
    return false;
  }
  double t = 0;
  if (EHCheckLevelTime(item->text, EHTimeKindOf(item->text) == 0 ? 1 : 0, &t, 0, 1) == 0) return false;
  if (EHTimeBefore(t, level->startTime)) {
    EH_ERROR("End time %s before start time %s", EHTimeTextToMs(t).c_str(), EHTimeTextToMs(level->startTime).c_str());
    return false;
  }
  level->endTime = t;
  level->endDefined = level->endFound = 1;
  if (topLevel()) {
    EHEventEndTime = t;
    EHEventEndTimeFound = 1;
  }
  return true;
}

void propagationDelay(const EHSyntaxItem_t* item) {
  if (EHPropDelayDefined != 0) return EH_ERROR("Propagation delay already found in event file");
  double value = 0;
  YRKCheckIfReal(item->text, &value);
  double seconds = value;
  if (!YRKConvertValue(item->hasUnit != 0 ? item->unit : "", "seconds", &seconds, value)) {
    EH_ERROR("Unknown or incompatible unit %s", item->unit);
    EH_NOTE("In propagation delay value");
    return;
  }
  if (seconds < 0) {
    EH_ERROR("Invalid propagation delay value");
    EH_NOTE("Propagation delay must be a positive value");
    return;
  }
  EHPropagationDelay = seconds;
  EHPropDelayDefined = 1;
}

void initValue(EHSyntaxItem_t** items) {
  struct EHStateItem_s* item = nullptr;
  int state = 0;
  int countDefined = 0;
  int count = 0;
  int ignored = 0;
  if (EHCheckEventState(items, 0, &item, &state, &countDefined, &count, &ignored) == 0) return;
  const EHEventDef_t* definition = item->eventDef;
  if (countDefined != 0 &&
      (item->isMultiEvent == 0 || definition->subEventOffset <= 0 || count % definition->subEventOffset != 0)) {
    EHSetExplicitLineNumber(items[0]->lineNumber);
    EH_WARNING("Event count ignored on initial event %s", items[0]->text);
  }
  EHAppendInputOccurrence(item, countDefined, count, 0, 0.0, state, 0);
}

// The offset of an include relative to the including file: the time of the
// occurrence that its event state and count name.
double includeEventOffset(const EHFileLevel_t* level, const EHSyntaxItem_t* stateItem, int count) {
  int state = 0;
  struct EHStateItem_s* item = EHGetEventState(stateItem->text, nullptr, nullptr, nullptr, &state);
  if (item == nullptr) {
    EH_ERROR("Invalid event state label %s", stateItem->text);
    return 0;
  }
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->stateItem == item && occurrence->isTimed != 0 && occurrence->hasCount != 0 &&
        occurrence->count == count && occurrence->state == state)
      return occurrence->time - level->timeOffset;
  }
  EH_ERROR("Include file event %s could not be resolved", stateItem->text);
  EH_NOTE("No input event with count %d was found", count);
  EH_NOTE("Input event should be found at this point");
  return 0;
}

void include(EHFileLevel_t* level, EHSyntaxItem_t** items, const int* positions) {
  if (level->startDefined == 0 || level->endDefined == 0) {
    EH_ERROR("Include file not allowed in event file header");
    EH_NOTE("Start and end times need to be defined first");
    return;
  }
  const EHSyntaxItem_t* name = items[positions[0]];
  const EHSyntaxItem_t* state = positions[1] >= 0 ? items[positions[1]] : nullptr;
  int count = 0;
  const bool hasCount = positions[2] >= 0 && YRKCheckIfInt(items[positions[2]]->text, &count);
  double offset = 0;
  bool eventValid = true;
  if (state != nullptr && state->nrOfParameters > 0) {
    EH_ERROR("Include file event %s parameters not allowed", state->text);
    EH_NOTE("YRK events can not be used on include files");
    eventValid = false;
  }
  if (hasCount && count < 1) {
    EH_ERROR("Include file event invalid count number %d", count);
    EH_NOTE("Event count shall not be negative or zero");
    eventValid = false;
  }
  if (hasCount && state == nullptr) {
    EH_ERROR("No event state found for event count %d", count);
    EH_NOTE("Event state is mandatory when count defined");
  } else if (!hasCount && state != nullptr) {
    EH_ERROR("No event count found for event state %s", state->text);
    EH_NOTE("Event count is mandatory when state defined");
  } else if (hasCount && eventValid) {
    offset = includeEventOffset(level, state, count);
  }
  if (positions[3] >= 0) offset += valueOf(items[positions[3]]->text);
  level->includeSeen = 1;
  EHFileReaderProcessFile(name->text, offset);
}

}  // namespace

void EHProcessSyntaxData(EHSyntaxData_t* line) {
  EHFileLevel_t* level = EHGetCurrentFileLevel();
  if (level == nullptr || level->skipRest != 0 || line->nrOfItems == 0) return;
  if (line->isKeyword == 0) return EHProcessEventLine(line, level);
  const EHDataKeyword_t* keyword = nullptr;
  for (const EHDataKeyword_t& row : EHDataKeyword)
    if (YRKCompareLabels(row.label, line->keyword)) keyword = &row;
  if (keyword == nullptr) return EH_ERROR("Unknown keyword %s found", line->keyword);
  const bool header = keyword->code <= EH_KW_END_TIME;
  int positions[4];
  if (EHCheckKeywordItems(keyword, line->items, line->nrOfItems, positions) == 0) {
    if (header) level->skipRest = 1;
    return;
  }
  const EHSyntaxItem_t* first = line->items[0];
  if (header && (level->lastTimeDefined != 0 || level->includeSeen != 0)) {
    EH_ERROR("Keyword %s only allowed in event file header", keyword->label);
    level->skipRest = 1;
    return;
  }
  bool accepted = true;
  switch (keyword->code) {
    case EH_KW_REF_DATE:
      accepted = refDate(level, first);
      break;
    case EH_KW_START_TIME:
      accepted = startTime(level, first);
      break;
    case EH_KW_END_TIME:
      accepted = endTime(level, first);
      break;
    case EH_KW_PROPAGATION_DELAY:
      propagationDelay(first);
      break;
    case EH_KW_INIT_VALUE:
      initValue(line->items);
      break;
    default:
      include(level, line->items, positions);
      break;
  }
  if (!accepted) level->skipRest = 1;
}
