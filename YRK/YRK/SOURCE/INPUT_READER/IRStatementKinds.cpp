// COMMENT, INCLUDE and PTR statements, and pointing requests.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Reports the refusal itself, so a caller only has to drop the statement.
bool notInPointingFile(const IRStatement& s, const char* keyword) {
  if (s.level->fileType != IR_FILE_PTR) return true;
  IR_ERROR("%s statement not allowed in pointing file", keyword);
  return false;
}

// Statements that belong to an experiment named on the line.
bool experimentGiven(const IRStatement& s) {
  if (s.hasExperiment) return true;
  IR_ERROR("Invalid %s experiment for timeline entry", CRGetSOCLabel());
  return false;
}

// The text in expects is used as a format and needs exactly one %s, which the keyword fills.
bool stringItem(const IRSyntaxItem_t* item, const char* keyword, const char* expects) {
  if (item->isLabel == 0) return true;
  IR_ERROR("Invalid (non-string) item %s", item->text);
  IR_NOTE(expects, keyword);
  return false;
}

// The copy belongs to the comment's list once it is appended; if the append fails it is still
// owned here and is freed.
bool appendComment(IRCommentDef_t* comment, const char* text) {
  char* block = IRCopyLabel(text, IR_TEXT_SIZE, __FILE__, __LINE__);
  if (block == nullptr) return false;
  if (IRAppend(comment->comment, comment->nrOfComments, block)) return true;
  IRFreeMemory(block);
  return false;
}

// Where the included file's time origin lies: after its statement's time
// (time-relative include), or relative to its statement's event. A time
// relative to a tag gives neither and is refused.
bool includeTiming(const IRStatement& s, int* includeType, double* offset, const IREventEntry_t** event) {
  *offset = 0;
  *event = nullptr;
  // The including file's total offset is taken out of the entry's time: an entry at 500 in a file
  // with a total offset of 200 gives 300.
  if (s.entry->timeKind == IR_TIME_ENTRY) {
    *includeType = IR_INCLUDE_TIME_RELATIVE;
    *offset = s.entry->timeEntry->time - s.level->totalOffset;
    return true;
  }
  // The event is lent, not copied: it stays part of the statement's entry, which must therefore
  // outlive the reading of the included file.
  if (s.entry->timeKind == IR_EVENT_ENTRY) {
    *includeType = IR_INCLUDE_EVENT_RELATIVE;
    *event = s.entry->eventEntry;
    return true;
  }
  IR_ERROR("%s statement not allowed relative to a tag", "INCLUDE");
  IR_NOTE("An included file needs a time or an event as its origin");
  return false;
}

// Records the include as an entry instead of reading it; false when it is to
// be read all the same (a pointing file).
bool keptAsEntry(IRStatement& s, const char* name, YRKBool_t pointingFile, YRKBool_t allowed, bool* refused) {
  *refused = false;
  // There are three outcomes. False means the caller reads the file; true with refused unset means
  // the entry was stored and s.entry is null; true with refused set means the caller must drop the
  // statement.
  if (CRSkipIncludeFileParser == 0) return false;
  int type = 0;
  if (IRGetFileType(name, pointingFile, allowed, &type) == 0) {
    *refused = true;
    return true;
  }
  if (type == IR_FILE_PTR || type > IR_FILE_JSON) return false;
  IRIncludeDef_t* include = static_cast<IRIncludeDef_t*>(IR_ALLOCATE(sizeof(IRIncludeDef_t)));
  if (include == nullptr) {
    *refused = true;
    return true;
  }
  *include = IRIncludeDef_t{};
  // The payload is attached to the entry before the steps that can fail, so it is not left without
  // an owner. Its hasOffset stays 0, since the time or event of the include remains in the entry.
  s.entry->entryKind = IR_INCLUDE_ENTRY;
  s.entry->includeFile = include;
  YRKSafeStrCopy(include->fileName, sizeof include->fileName, name);
  if (s.hasExperiment) {
    include->hasExperiment = 1;
    include->experiment = IR_COPY_LABEL(s.experiment);
  }
  // Catches a failed copy of the label, which would leave hasExperiment set with no name behind
  // it.
  if (include->hasExperiment != 0 && include->experiment == nullptr) {
    *refused = true;
  } else if (IRAddExistingTimelineEntry(s.entry) != nullptr) {
    // The timeline owns the entry now; clearing the pointer ends the statement's hold on it.
    s.entry = nullptr;
  } else {
    *refused = true;
  }
  return true;
}

// Moves an entry from the timeline's reference date to the pointing one.
void toPointingDate(IRTimelineEntry_s* entry) {
  // Keeps the absolute moment the same: with a timeline date of 1000 and a pointing date of 400
  // the shift is 600, and a time of 50 becomes 650.
  const double shift = IRTimelineRefDate - IRPointingRefDate;
  if (entry->timeEntry != nullptr) {
    IRTimeEntry_t* time = entry->timeEntry;
    time->time += shift;
    // A time derived from an event also keeps its distance to that event, which has to move along.
    // With a shift of 600, a delta of 10 becomes 610, a missing delta becomes 600, and a delta of
    // -600 becomes 0 and is marked as absent.
    if (time->fromEvent != 0) {
      time->deltaTime = time->hasDelta != 0 ? time->deltaTime + shift : shift;
      time->hasDelta = time->deltaTime != 0 ? 1 : 0;
    }
    return;
  }
  // An entry without a time entry must carry an event entry here.
  IREventEntry_t* event = entry->eventEntry;
  // Only a specific event has a window of dates to move; generic and counted references are found
  // by label or count and hold no date in those fields.
  if (event->kind == IR_SPECIFIC_EVENT) {
    event->windowStart += shift;
    event->windowEnd += shift;
  }
  // The execution time is relative to the reference date as well, so it shifts like a plain time.
  if (event->hasExecutionTime != 0) event->executionTime += shift;
}

}  // namespace

void IRProcessCommentStatement(IRStatement& s) {
  if (!notInPointingFile(s, "COMMENT") || !experimentGiven(s) || IRCrossCheckExperiment(s.experiment) == 0)
    return IRDropStatement(s);
  const int first = IRNextItem(s.items, s.index);
  if (first >= s.nrOfItems) {
    IRReportIncomplete();
    return IRDropStatement(s);
  }
  // Every item is checked before anything is allocated, so a label among the strings refuses the
  // whole statement and no partial comment is built.
  for (int i = first; i < s.nrOfItems; i = IRNextItem(s.items, i))
    if (!stringItem(s.items[i], "COMMENT", "%s statement expects a set of string values")) return IRDropStatement(s);
  IRCommentDef_t* comment = static_cast<IRCommentDef_t*>(IR_ALLOCATE(sizeof(IRCommentDef_t)));
  if (comment == nullptr) return IRDropStatement(s);
  *comment = IRCommentDef_t{};
  YRKSafeStrCopy(comment->experiment, sizeof comment->experiment, s.experiment);
  s.entry->entryKind = IR_COMMENT_ENTRY;
  // Attached while still empty, so that if a later text fails to copy, the texts already added are
  // reachable through the entry being dropped.
  s.entry->commentDef = comment;
  for (int i = first; i < s.nrOfItems; i = IRNextItem(s.items, i))
    if (!appendComment(comment, s.items[i]->text)) return IRDropStatement(s);
  if (IRAddExistingTimelineEntry(s.entry) == nullptr) return IRDropStatement(s);
  s.entry = nullptr;
}

void IRProcessIncludeStatement(IRStatement& s) {
  const int index = IRNextItem(s.items, s.index);
  if (index >= s.nrOfItems) {
    IRReportIncomplete();
    return IRDropStatement(s);
  }
  const IRSyntaxItem_t* name = s.items[index];
  const char* expects = "%s statement expects a single string value";
  if (!stringItem(name, "INCLUDE", expects)) return IRDropStatement(s);
  // Exactly one file name is allowed, so a further item refuses the statement before any file is
  // opened.
  if (IRNextItem(s.items, index) < s.nrOfItems) {
    IR_ERROR("Too may items specified for %s statement", "INCLUDE");
    IR_NOTE(expects, "INCLUDE");
    return IRDropStatement(s);
  }
  int includeType = IR_INCLUDE_TIME_RELATIVE;
  double offset = 0;
  const IREventEntry_t* event = nullptr;
  if (IRRefuseCutFileName(name) || !includeTiming(s, &includeType, &offset, &event)) return IRDropStatement(s);
  const YRKBool_t pointingFile = s.level->fileType == IR_FILE_PTR ? 1 : 0;
  // A file included from a pointing file may always hold pointing requests; otherwise it inherits
  // the permission of the including level.
  const YRKBool_t allowed = pointingFile != 0 || s.level->pointingAllowed != 0 ? 1 : 0;
  bool refused = false;
  // Comes before the messages are detached, because an include kept as an entry keeps its
  // comments.
  if (keptAsEntry(s, name->text, pointingFile, allowed, &refused)) {
    if (refused) IRDropStatement(s);
    return;
  }
  // The comments waiting for this statement belong to the included file.
  const int nrOfMessages = s.entry->nrOfMessages;
  // Taken off the entry so that dropping the statement below cannot reach messages already handed
  // to the file reader.
  IRInfoMessage_t** messages = s.entry->messages;
  s.entry->nrOfMessages = 0;
  s.entry->messages = nullptr;
  IRFileReaderProcessFile(name->text, includeType, event, s.hasExperiment ? 1 : 0, s.experiment, pointingFile, offset,
                          allowed, nrOfMessages, messages, 0, 0);
  // Only now can the entry go, since the event passed to the file reader points into it. An
  // include that was read leaves no entry of its own.
  IRDropStatement(s);
}

void IRProcessPTRStatement(IRStatement& s) {
  if (!notInPointingFile(s, "PTR")) return IRDropStatement(s);
  // The statement is dropped either way; the InputReaderGetPTRInITL setting only decides whether
  // an error is reported.
  if (s.level->fileType == IR_FILE_ITL && s.level->pointingAllowed == 0) {
    if (InputReaderGetPTRInITL() == 0) IR_ERROR("%s statement not allowed in timeline file", "PTR");
    return IRDropStatement(s);
  }
  // Moves past the keyword, because IRProcessPointingRequest starts reading at s.index.
  s.index = IRNextItem(s.items, s.index);
  if (s.index >= s.nrOfItems) {
    IRReportIncomplete();
    return IRDropStatement(s);
  }
  // Has to happen before the request is processed, where it is checked against the previous
  // request and stored among times on the pointing date. Entries of an event-relative file are
  // left as they are.
  if (s.level->includeType != IR_INCLUDE_EVENT_RELATIVE) toPointingDate(s.entry);
  IRProcessPointingRequest(s);
}

// Expects s.index at the first item of the request and the entry's times already on the pointing
// date. The entry ends up either in the pointing list or dropped.
void IRProcessPointingRequest(IRStatement& s) {
  IRPointingDef_t* pointing = static_cast<IRPointingDef_t*>(IR_ALLOCATE(sizeof(IRPointingDef_t)));
  if (pointing == nullptr) return IRDropStatement(s);
  *pointing = IRPointingDef_t{};
  s.entry->entryKind = IR_POINTING_ENTRY;
  s.entry->pointingDef = pointing;
  if (s.hasExperiment) {
    pointing->experimentGiven = 1;
    pointing->experiment = IR_COPY_LABEL(s.experiment);
    if (pointing->experiment == nullptr || IRCrossCheckExperiment(s.experiment) == 0) return IRDropStatement(s);
  }
  int expanded = 0;
  // Must precede the checks below, which rely on the request kind it reads into the zeroed
  // definition.
  if (IRReadPointingRequest(s.index, s.items, s.entry, &expanded) == 0) return IRDropStatement(s);
  IRFileLevelInfo_t* level = s.level;
  if (level->afterRasterScan != 0 && pointing->requestKind == IR_POINTING_END) {
    IR_ERROR("Pointing END not allowed after raster scan");
    return IRDropStatement(s);
  }
  // Null for the first request of this file level, so the check has nothing to compare with.
  IRTimelineEntry_s* previous = level->hasLastPointingRequest != 0 ? level->lastPointingRequest : nullptr;
  if (IRCheckPointingRequest(s.entry, previous) == 0) return IRDropStatement(s);
  if (IRNextItem(s.items, s.index) < s.nrOfItems) {
    IR_ERROR("Too many items found for pointing request");
    return IRDropStatement(s);
  }
  if (expanded != 0) {
    // Only the raster's own requests stay; freeing clears the pattern's partner link.
    level->afterRasterScan = 1;
    return IRDropStatement(s);
  }
  if (IRAddExistingPointingRequest(s.entry) == nullptr) return IRDropStatement(s);
  // The level only borrows the entry, which the pointing list owns. It has to be noted before
  // s.entry is cleared.
  level->lastPointingRequest = s.entry;
  level->hasLastPointingRequest = 1;
  level->afterRasterScan = 0;
  s.entry = nullptr;
}

// Takes over the entry whatever happens: it is stored in the pointing list or freed, with no
// result to tell which, so the caller must not use it afterwards. Unlike IRProcessPointingRequest
// it leaves afterRasterScan alone.
void IRAcceptPointingRequest(IRFileLevelInfo_t* level, IRTimelineEntry_s* entry) {
  if (entry == nullptr) return;
  IRTimelineEntry_s* previous = level->hasLastPointingRequest != 0 ? level->lastPointingRequest : nullptr;
  // The entry is added only if the check passes, and a failure of either step frees it and leaves
  // the level's last request unchanged.
  if (IRCheckPointingRequest(entry, previous) == 0 || IRAddExistingPointingRequest(entry) == nullptr) {
    IRFreeTimelineEntry(entry);
    return;
  }
  level->lastPointingRequest = entry;
  level->hasLastPointingRequest = 1;
}
