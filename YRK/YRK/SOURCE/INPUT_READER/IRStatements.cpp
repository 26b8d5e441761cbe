// Timeline statements: the time field with its optional window, the
// experiment and the statement keyword, which hands the statement to its kind.
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// START_OBS and END_OBS count as tags for each timeline type, while the short forms START and END
// do so only for type 0. The flag is written even when the word is no tag, so it means something
// only after a true result.
bool isTagWord(const char* text, IRTimelineType_t type, YRKBool_t* relativeToEnd) {
  const bool startTag = YRKCompareLabels(text, "START_OBS") || (type == 0 && YRKCompareLabels(text, "START"));
  const bool endTag = YRKCompareLabels(text, "END_OBS") || (type == 0 && YRKCompareLabels(text, "END"));
  *relativeToEnd = endTag ? 1 : 0;
  return startTag || endTag;
}

bool isTime(IRSyntaxItem_t** items, int index) {
  return IRIsItemOfClass(items, index, IR_ITEM_DATE) || IRIsItemOfClass(items, index, IR_ITEM_DELTA_TIME);
}

// The time of the item, relative to the file's reference date; 0 after reporting.
int readTime(const IRSyntaxItem_t* item, double* time) {
  return IRCheckTime(item->text, 0, time);
}

// The entry is initialised before its time is stored, so the initialiser cannot overwrite the
// time. Null means out of memory, and the callers turn that into a refused statement.
IRTimeEntry_t* newTimeEntry(double time) {
  IRTimeEntry_t* entry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
  if (entry == nullptr) return nullptr;
  IRinitTimeEntry(entry);
  entry->time = time;
  return entry;
}

// A plain absolute or relative time: earlier than the previous statement
// time is refused, though it becomes the previous time all the same.
bool takePlainTime(IRStatement& s) {
  const IRSyntaxItem_t* item = s.items[s.index];
  double time = 0;
  if (readTime(item, &time) == 0) return false;
  IRFileLevelInfo_t* level = s.level;
  // Both times are compared as read, before the level's total offset is added. The first time of a
  // level has nothing to be compared with and passes.
  const bool earlier = level->hasPreviousTime != 0 && time < level->previousTime;
  const double previous = level->previousTime;
  // The old value is kept in a local for the message, because the level moves on even when the
  // time is refused. With times 100, 50 and 70, the 50 is refused, but 70 is then compared with 50
  // and accepted.
  level->previousTime = time;
  level->hasPreviousTime = 1;
  if (earlier) {
    char text[88];
    YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, text, previous);
    IR_ERROR("Time value %s before previous time %s", item->text, text);
    return false;
  }
  s.index = IRNextItem(s.items, s.index);
  // In a file included relative to an event the time becomes a shift of the level's event origin,
  // so the result is an event entry and the total offset is not added. Later steps must therefore
  // go by timeKind and not by how the time was written.
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    s.entry->timeKind = IR_EVENT_ENTRY;
    s.entry->eventEntry = IRShiftedEventOrigin(level, time);
    return s.entry->eventEntry != nullptr;
  }
  s.entry->timeKind = IR_TIME_ENTRY;
  s.entry->timeEntry = newTimeEntry(time + level->totalOffset);
  return s.entry->timeEntry != nullptr;
}

// The tag word must be followed by a time, which is stored with the level's total offset added.
// Tag times neither check nor change the level's previous time, so they may stand between plain
// times in any order.
bool takeTagTime(IRStatement& s, YRKBool_t relativeToEnd) {
  s.index = IRNextItem(s.items, s.index);
  if (s.index >= s.nrOfItems) return IRReportIncomplete();
  const IRSyntaxItem_t* item = s.items[s.index];
  if (!isTime(s.items, s.index)) {
    IR_ERROR("Invalid time specification %s for TAG entry", item->text);
    return false;
  }
  double time = 0;
  if (readTime(item, &time) == 0) return false;
  s.index = IRNextItem(s.items, s.index);
  s.entry->timeKind = IR_TAG_TIME_ENTRY;
  s.entry->relativeToEnd = relativeToEnd;
  s.entry->timeEntry = newTimeEntry(time + s.level->totalOffset);
  return s.entry->timeEntry != nullptr;
}

bool takeEventTime(IRStatement& s) {
  const IRSyntaxItem_t* item = s.items[s.index];
  if (s.level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    IR_ERROR("Event %s not allowed in event based file", item->text);
    IR_NOTE("Current file included from event %s", s.level->eventOrigin.eventLabel);
    return false;
  }
  IREventEntry_t* event = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
  if (event == nullptr) return false;
  // The step passes over the event's own parameters to the item that may be its delta time. Null
  // is handed to the check when the event is the last item of the line.
  const int next = IRNextItem(s.items, s.index);
  const IRSyntaxItem_t* deltaItem = next < s.nrOfItems ? s.items[next] : nullptr;
  if (IRCheckEventReference(s.index, s.items, deltaItem, event) == 0) {
    IRFreeMemory(event);
    return false;
  }
  // Only an accepted reference is attached to the entry. Until then the record belongs to this
  // function, which frees it on refusal; afterwards it goes with the entry.
  s.entry->timeKind = IR_EVENT_ENTRY;
  s.entry->eventEntry = event;
  s.index = next;
  // The item after the event is consumed only if the check took it as a delta. Otherwise it stays
  // current and is read as the experiment.
  if (event->hasDelta != 0) s.index = IRNextItem(s.items, s.index);
  return true;
}

bool readTimeField(IRStatement& s) {
  const IRSyntaxItem_t* item = s.items[s.index];
  YRKBool_t relativeToEnd = 0;
  if (isTime(s.items, s.index)) return takePlainTime(s);
  if (isTagWord(item->text, s.type, &relativeToEnd)) return takeTagTime(s, relativeToEnd);
  if (IRIsItemOfClass(s.items, s.index, IR_ITEM_ACTION_CALL)) return takeEventTime(s);
  IR_ERROR("Invalid time or event specification %s", item->text);
  return false;
}

// An optional window: a relative earliest delta not above 0, then a relative
// latest delta not below 0.
bool readTimeWindow(IRStatement& s) {
  // The window is optional, so an item that is no delta time leaves the index alone and is read
  // next as the experiment. Once an earliest delta is there, the latest one is required. Zero is
  // accepted at both ends: -10 with 20 passes, and so does 0 with 0.
  if (s.index >= s.nrOfItems || !IRIsItemOfClass(s.items, s.index, IR_ITEM_DELTA_TIME)) return true;
  const IRSyntaxItem_t* earliestItem = s.items[s.index];
  YRKTimeType_t type;
  double earliest = 0;
  IRParseTime(earliestItem->text, &type, &earliest);
  if (earliest > 0) {
    IR_ERROR("Invalid earliest delta time %s", earliestItem->text);
    IR_NOTE("Earliest delta time value must be negative");
    return false;
  }
  s.index = IRNextItem(s.items, s.index);
  if (s.index >= s.nrOfItems) return IRReportIncomplete();
  const IRSyntaxItem_t* latestItem = s.items[s.index];
  if (!IRIsItemOfClass(s.items, s.index, IR_ITEM_DELTA_TIME)) {
    IR_ERROR("Missing latest delta time in time window");
    IR_NOTE("Expected relative time value, got %s", latestItem->text);
    return false;
  }
  double latest = 0;
  IRParseTime(latestItem->text, &type, &latest);
  if (latest < 0) {
    IR_ERROR("Invalid latest delta time %s", latestItem->text);
    IR_NOTE("Latest delta time value must be positive");
    return false;
  }
  s.index = IRNextItem(s.items, s.index);
  // Both offsets have passed before either is stored. Plain and tag times keep the window in
  // timeEntry, events in eventEntry; the time field read earlier guarantees that the matching one
  // is set.
  if (s.entry->timeKind == IR_EVENT_ENTRY) {
    s.entry->eventEntry->hasWindow = 1;
    s.entry->eventEntry->earliestOffset = earliest;
    s.entry->eventEntry->latestOffset = latest;
  } else {
    s.entry->timeEntry->hasWindow = 1;
    s.entry->timeEntry->earliestOffset = earliest;
    s.entry->timeEntry->latestOffset = latest;
  }
  return true;
}

bool readExperiment(IRStatement& s) {
  if (s.index >= s.nrOfItems) return IRReportIncomplete();
  const IRSyntaxItem_t* item = s.items[s.index];
  // An include keyword may stand where the experiment would be. It is not consumed here, so that
  // dispatchKeyword finds it as the statement keyword.
  if (IRIsItemOfClass(s.items, s.index, IR_ITEM_INCLUDE)) {
    s.hasExperiment = false;
  } else if (CRIsSOCLabel(item->text)) {
    s.hasExperiment = false;
    s.index = IRNextItem(s.items, s.index);
  } else if (IRIsItemOfClass(s.items, s.index, IR_ITEM_IDENTIFIER)) {
    s.hasExperiment = true;
    YRKSafeStrCopy(s.experiment, sizeof s.experiment, item->text);
    s.index = IRNextItem(s.items, s.index);
  } else {
    IR_ERROR("Invalid experiment identifier %s", item->text);
    return false;
  }
  // A level bound to an experiment also refuses statements without one, including an include that
  // names none. The message then shows the operations-centre label as the experiment found.
  if (s.level->hasExperiment != 0 && (!s.hasExperiment || !YRKCompareLabels(s.experiment, s.level->experiment))) {
    IR_ERROR("Invalid experiment %s, expected %s", IRStatementExperiment(s), s.level->experiment);
    return false;
  }
  return true;
}

// Each path out of here either drops the entry or passes the whole statement to one handler, so
// the caller must not touch the entry afterwards.
void dispatchKeyword(IRStatement& s) {
  if (s.index >= s.nrOfItems) {
    IRReportIncomplete();
    return IRDropStatement(s);
  }
  if (IRIsItemOfClass(s.items, s.index, IR_ITEM_COMMENT)) return IRProcessCommentStatement(s);
  if (IRIsItemOfClass(s.items, s.index, IR_ITEM_INCLUDE)) return IRProcessIncludeStatement(s);
  if (IRIsItemOfClass(s.items, s.index, IR_ITEM_PTR)) return IRProcessPTRStatement(s);
  // Comments, includes and PTR statements are sorted out first because they are handled alike in
  // each file type. What remains in a pointing file is a pointing request, and the mode checks
  // below are not reached.
  if (s.level->fileType == IR_FILE_PTR) return IRProcessPointingRequest(s);
  const IRSyntaxItem_t* item = s.items[s.index];
  if (!IRIsItemOfClass(s.items, s.index, IR_ITEM_WILDCARD) && !IRIsItemOfClass(s.items, s.index, IR_ITEM_IDENTIFIER)) {
    IR_ERROR("Invalid mode identifier %s", item->text);
    return IRDropStatement(s);
  }
  if (YRKCompareLabels(item->text, "OBS_START")) return IRProcessObservationStart(s);
  if (std::strcmp(item->text, "OBS_END") == 0) return IRProcessObservationEnd(s);
  if (std::strcmp(item->text, "ACTIVITY") == 0) return IRProcessActivityStatement(s);
  // An identifier that is none of the words above, or a wildcard, is taken as an action.
  IRProcessActionStatement(s);
}

}  // namespace

// Parameters follow their owner in the flat list, so an item at 3 with 2 parameters is followed by
// the one at 6. The result can equal the number of items, so callers compare it with nrOfItems
// before they use it.
int IRNextItem(IRSyntaxItem_t** items, int index) { return index + 1 + items[index]->nrOfParameters; }

bool IRIsPlainItem(const IRSyntaxItem_t* item) {
  return item->hasValue == 0 && item->rawEng == IR_RAW_ENG_NONE && item->isFixed == 0 && item->nrOfParameters == 0;
}

bool IRIsItemOfClass(IRSyntaxItem_t** items, int index, int itemClass) {
  const IRDataItem_t probe{itemClass, "", 0};
  return IRCheckItem(index, items, &probe) != 0;
}

bool IRReportIncomplete() {
  IR_ERROR("Incomplete timeline entry, not enough items");
  return false;
}

const char* IRStatementExperiment(const IRStatement& statement) {
  return statement.hasExperiment ? statement.experiment : CRGetSOCLabel();
}

IRTimelineEntry_s* IRNewStatementEntry(IRFileLevelInfo_t* level) {
  IRTimelineEntry_s* entry = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
  if (entry == nullptr) {
    // Without an entry to carry them, the pending comments are cleaned up, so that they do not end
    // up on a later statement.
    IRCleanupInfoMessages(level);
    return nullptr;
  }
  std::memset(static_cast<void*>(entry), 0, sizeof *entry);
  IRinitTimelineEntry(entry);
  entry->nrOfMessages = level->nrOfPendingMessages;
  entry->messages = level->pendingMessages;
  // The message list moves to the entry without being copied. If the level kept its pointer, the
  // next entry would get the same list.
  level->nrOfPendingMessages = 0;
  level->pendingMessages = nullptr;
  return entry;
}

bool IRTakeEntryPlace(IRTimelineEntry_s* entry, int line) {
  const IRTraceEntry_t* trace = IRGetInnermostTraceEntry();
  // With no file being traced there is no place to record, which counts as success.
  if (trace == nullptr || entry == nullptr) return true;
  char** file = nullptr;
  int* number = nullptr;
  if (entry->timeEntry != nullptr) {
    file = &entry->timeEntry->sourceFile;
    number = &entry->timeEntry->sourceLine;
  } else if (entry->eventEntry != nullptr) {
    file = &entry->eventEntry->sourceFile;
    number = &entry->eventEntry->sourceLine;
  } else {
    return true;
  }
  // A path may already be there: an event shifted from the level's origin arrives with a copy of
  // the origin's path. It is released before the path of the current file replaces it.
  IRFreeMemory(*file);
  *file = IR_COPY_TEXT(trace->path);
  *number = line;
  return *file != nullptr;
}

IRTimelineEntry_s* IRCopyStatementEntry(const IRTimelineEntry_s* entry) {
  IRTimelineEntry_s* copy = static_cast<IRTimelineEntry_s*>(IR_ALLOCATE(sizeof(IRTimelineEntry_s)));
  if (copy == nullptr) return nullptr;
  std::memset(static_cast<void*>(copy), 0, sizeof *copy);
  IRinitTimelineEntry(copy);
  copy->timeKind = entry->timeKind;
  copy->relativeToEnd = entry->relativeToEnd;
  bool complete = true;
  if (entry->timeEntry != nullptr) {
    copy->timeEntry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
    complete = copy->timeEntry != nullptr;
    if (complete) {
      *copy->timeEntry = *entry->timeEntry;
      // The structure assignment copied only the pointer, so the copy gets its own text; otherwise
      // two entries would share one path.
      copy->timeEntry->sourceFile = IR_COPY_TEXT(entry->timeEntry->sourceFile);
    }
  } else if (entry->eventEntry != nullptr) {
    copy->eventEntry = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
    complete = copy->eventEntry != nullptr;
    if (complete) {
      IREventEntry_t* event = copy->eventEntry;
      *event = *entry->eventEntry;
      // The pointers taken over by the assignment still belong to the source entry. They are
      // cleared first, so that freeing an incomplete copy cannot release the source's labels.
      event->experiment = event->item = nullptr;
      event->sourceFile = IR_COPY_TEXT(entry->eventEntry->sourceFile);
      if (event->hasExpItem != 0) {
        event->experiment = IR_COPY_LABEL(entry->eventEntry->experiment);
        event->item = IR_COPY_LABEL(entry->eventEntry->item);
        complete = event->experiment != nullptr && event->item != nullptr;
      }
    }
  }
  if (!complete) {
    IRFreeTimelineEntry(copy);
    return nullptr;
  }
  return copy;
}

IREventEntry_t* IRShiftedEventOrigin(const IRFileLevelInfo_t* level, double time) {
  IREventEntry_t* event = static_cast<IREventEntry_t*>(IR_ALLOCATE(sizeof(IREventEntry_t)));
  if (event == nullptr) return nullptr;
  const IREventEntry_t& origin = level->eventOrigin;
  *event = origin;
  event->experiment = event->item = nullptr;
  event->sourceFile = IR_COPY_TEXT(origin.sourceFile);
  if (origin.hasExpItem != 0) {
    event->experiment = IR_COPY_LABEL(origin.experiment);
    event->item = IR_COPY_LABEL(origin.item);
    if (event->experiment == nullptr || event->item == nullptr) {
      IRFreeEventEntry(event);
      return nullptr;
    }
  }
  // An origin delta of 30 with a time of 10 gives 40. With an origin delta of 10 and a time of -10
  // the sum is 0 and the delta mark is cleared, whereas an origin without a delta gets the mark
  // even for time 0.
  if (origin.hasDelta == 0) {
    event->deltaTime = time;
    event->hasDelta = 1;
  } else {
    event->deltaTime += time;
    event->hasDelta = event->deltaTime != 0 ? 1 : 0;
  }
  // An execution time already known for the origin moves by the same amount, which keeps it in
  // step with the delta.
  if (event->hasExecutionTime != 0) event->executionTime += time;
  return event;
}

void IRDropStatement(IRStatement& statement) {
  IRFreeTimelineEntry(statement.entry);
  // Clearing the pointer keeps the statement from referring to a freed entry.
  statement.entry = nullptr;
}

void IRProcessTimelineEntry(IRSyntaxData_t* line, IRTimelineType_t type) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  // The first statement moves the file into its body state. If that is refused, the line is
  // skipped and the comments waiting for it are cleaned up.
  if (level->fileState != IR_STATE_BODY && IRCheckAndSetFileState(IR_STATE_BODY) == 0) {
    IRCleanupInfoMessages(level);
    return;
  }
  if (IRProcessPointingLines(line, level)) return;
  IRStatement statement{line->items, line->nrOfItems, type, level, nullptr, 0, false, ""};
  statement.entry = IRNewStatementEntry(level);
  if (statement.entry == nullptr) return;
  const int lineNumber = statement.nrOfItems > 0 ? statement.items[0]->lineNumber : 0;
  // The order matters: each reader continues at the index the one before it left. The place is
  // stored inside the time or event entry, so it can be taken only after the time field has
  // created one. The first failure skips the rest and drops the statement.
  if (!readTimeField(statement) || !IRTakeEntryPlace(statement.entry, lineNumber) || !readTimeWindow(statement) ||
      !readExperiment(statement))
    return IRDropStatement(statement);
  dispatchKeyword(statement);
}
