// The include keywords: read the named file at once as a nested level, or
// record the include instead when the configuration asks for it.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Resolves one include line into a target file, an experiment label and a time offset, then either
// nests into that file or stores an include record. The values gather in one local struct: the
// items fill it first, then in an event-relative file the event origin is copied in, and only then
// is recording or reading decided. That order matters because copying the origin moves the offset
// out of the struct. The origin's labels are own copies, released once the nested read has
// returned. Messages pending at the current level are either cleaned up or handed on to the nested
// read.
struct Include {
  YRKBool_t hasExperiment = 0;
  char experiment[IR_LABEL_SIZE] = "";
  const IRSyntaxItem_t* name = nullptr;
  double offset = 0;
  int includeType = IR_INCLUDE_GLOBAL;
  IREventEntry_t origin{};
  bool hasOrigin = false;
};

// The include's time item: a relative time is the offset itself, an absolute
// one is taken relative to the file's reference date. False after reporting.
bool readOffset(const IRSyntaxItem_t* item, const IRFileLevelInfo_t* level, double* offset) {
  YRKTimeType_t type;
  double value = 0;
  IRParseTime(item->text, &type, &value);
  if (type == YRK_RELATIVE_TIME) {
    *offset = value;
    return true;
  }
  // An absolute time only becomes an offset by subtraction, so the file needs a reference date.
  // With a reference of 1000, a value of 1600 gives an offset of 600.
  if (level->refDateDefined == 0) {
    IR_ERROR("Absolute time value %s not allowed", item->text);
    IR_NOTE("File absolute start time not defined");
    return false;
  }
  *offset = value - level->refDate;
  return true;
}

// In an event-relative file the nested file is relative to the same event,
// the offset moving into the event's delta time.
bool copyEventOrigin(const IRFileLevelInfo_t* level, Include& include) {
  include.origin = level->eventOrigin;
  // The struct copy above shares the level's label pointers. They are cleared at once so that
  // freeOrigin can only release copies made here, even when one of the two copies fails.
  include.origin.experiment = include.origin.item = nullptr;
  if (level->eventOrigin.hasExpItem != 0) {
    include.origin.experiment = IR_COPY_LABEL(level->eventOrigin.experiment);
    include.origin.item = IR_COPY_LABEL(level->eventOrigin.item);
    if (include.origin.experiment == nullptr || include.origin.item == nullptr) return false;
  }
  IREventEntry_t& origin = include.origin;
  if (origin.hasDelta == 0) {
    // A zero offset adds no delta, so an origin without one stays without one.
    if (include.offset != 0) {
      origin.deltaTime = include.offset;
      origin.hasDelta = 1;
    }
  } else {
    origin.deltaTime += include.offset;
    // A delta that cancels out counts as no delta: 30 with an offset of -30 gives 0 and clears the
    // flag.
    if (origin.deltaTime == 0) origin.hasDelta = 0;
  }
  if (origin.hasExecutionTime != 0) origin.executionTime += include.offset;
  include.hasOrigin = true;
  include.includeType = IR_INCLUDE_EVENT_RELATIVE;
  // The offset now sits in the origin; leaving it here too would apply it twice.
  include.offset = 0;
  return true;
}

// Also called for an include without an origin, when both pointers are still null.
void freeOrigin(Include& include) {
  IRFreeMemory(include.origin.experiment);
  IRFreeMemory(include.origin.item);
}

// Records the include instead of reading it; false when the file is to be read all the same.
bool recorded(IRFileLevelInfo_t* level, const Include& include, YRKBool_t isPointing, YRKBool_t pointingAllowed) {
  // An experiment counts as not expanded only if the include has one, the global switch is on and
  // the configuration lists it.
  const bool notExpanded = include.hasExperiment != 0 && IRDoNotExpandExps != 0 &&
                           CRCheckIfNotExpanded(include.experiment) != 0;
  if (!notExpanded && CRSkipIncludeFileParser == 0) return false;
  int type = 0;
  // A file whose type can't be determined counts as dealt with: returning true keeps the caller
  // from reading it.
  if (IRGetFileType(include.name->text, isPointing, pointingAllowed, &type) == 0) {
    IRCleanupInfoMessages(level);
    return true;
  }
  // Pointing files, and types ordered after IR_FILE_JSON, are read even when recording was asked
  // for. The test relies on the order of the type constants.
  if (type == IR_FILE_PTR || type > IR_FILE_JSON) return false;
  IRInclude_t* record = IRNewRecord(IRTimelineInclude, IRNrOfTimelineIncludes);
  if (record != nullptr) {
    record->hasExperiment = include.hasExperiment;
    if (include.hasExperiment != 0) record->experiment = IR_COPY_LABEL(include.experiment);
    YRKSafeStrCopy(record->fileName, sizeof record->fileName, include.name->text);
    record->hasOffset = include.offset != 0 ? 1 : 0;
    record->offset = include.offset;
  }
  IRCleanupInfoMessages(level);
  return true;
}

// Expects an optional experiment label, the file name and an optional time, in that order. Without
// a leading label, the experiment of the enclosing file is inherited if it has one.
bool readItems(IRFileLevelInfo_t* level, int nrOfItems, IRSyntaxItem_t** items, Include& include) {
  int index = 0;
  if (items[0]->isLabel != 0) {
    // A file tied to one experiment can't include on behalf of another.
    if (level->hasExperiment != 0 && !YRKCompareLabels(items[0]->text, level->experiment)) {
      IR_ERROR("Invalid experiment %s, expected %s", items[0]->text, level->experiment);
      return false;
    }
    include.hasExperiment = 1;
    YRKSafeStrCopy(include.experiment, sizeof include.experiment, items[0]->text);
    index = 1;
  } else if (level->hasExperiment != 0) {
    include.hasExperiment = 1;
    YRKSafeStrCopy(include.experiment, sizeof include.experiment, level->experiment);
  }
  include.name = items[index];
  if (IRRefuseCutFileName(include.name)) return false;
  if (index + 1 < nrOfItems && !readOffset(items[index + 1], level, &include.offset)) return false;
  return true;
}

}  // namespace

// Handles one include line at the current file level.
void IRProcessIncludeKeyword(int nrOfItems, IRSyntaxItem_t** items) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->fileType == IR_FILE_POR && level->relativeTimeRange != 0) {
    IR_ERROR("Include file not allowed");
    IR_NOTE("For POR with relative time range in header");
    return;
  }
  Include include;
  if (!readItems(level, nrOfItems, items, include)) {
    IRCleanupInfoMessages(level);
    return;
  }
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE && !copyEventOrigin(level, include)) {
    freeOrigin(include);
    return;
  }
  // A file included from a pointing file is itself read as pointing, which also implies that
  // pointing is allowed.
  const YRKBool_t isPointing = level->fileType == IR_FILE_PTR ? 1 : 0;
  const YRKBool_t pointingAllowed = isPointing != 0 || level->pointingAllowed != 0 ? 1 : 0;
  if (!recorded(level, include, isPointing, pointingAllowed)) {
    // The pending messages are detached from the level before the nested read starts, so the level
    // no longer refers to a list that has been handed over.
    const int nrOfMessages = level->nrOfPendingMessages;
    IRInfoMessage_t** messages = level->pendingMessages;
    level->nrOfPendingMessages = 0;
    level->pendingMessages = nullptr;
    IRFileReaderProcessFile(include.name->text, include.includeType, include.hasOrigin ? &include.origin : nullptr,
                            include.hasExperiment, include.experiment, isPointing, include.offset, pointingAllowed,
                            nrOfMessages, messages, 0, 0);
  }
  freeOrigin(include);
}
