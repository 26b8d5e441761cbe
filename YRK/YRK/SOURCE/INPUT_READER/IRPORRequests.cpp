// The operation request sequences of a POR file: one request from its H1
// record to the next, with its header records H1 to S2.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORAnalyser.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORFields.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// H5 gives at most 252 characters of description, from columns 2 to 253.
const size_t kDescriptionSize = 256;
// S2 gives at most 32 characters of user name, from columns 23 to 54.
const size_t kUserNameSize = 100;

// A single-letter field that must be `expected`.
bool letter(const char* line, int position, const char* missing, const char* wrong, const char* expected,
            bool anyCase) {
  // First and last column are the same, so the field is one character or empty. `wrong` is a
  // format that takes the expected letter first and the found one second.
  const std::string field = IRPORField(line, position, position);
  if (!IRPORPresent(field, missing)) return false;
  if (anyCase ? YRKCompareLabels(field.c_str(), expected) != 0 : field == expected) return true;
  IR_ERROR(wrong, expected, field.c_str());
  return false;
}

IRActionDef_t* definitionOf(IRFileLevelInfo_t* level) { return level->currentORS->actionDef; }

// True after an H4 with a time, which makes a time entry or, in a file included relative to an
// event, an event entry, and after an S1 with an event.
bool hasTime(const IRTimelineEntry_s* entry) { return entry->timeEntry != nullptr || entry->eventEntry != nullptr; }

bool readH1(const char* line, IRFileLevelInfo_t* level) {
  // Fields count from column 0, so a limit of 30 means that column 29 is the last one allowed. The
  // other records follow the same pattern.
  if (!IRPORLengthFits(line, 30, "H1 record length too long")) return false;
  const std::string name = IRPORField(line, 2, 9);
  if (!IRPORPresent(name, "Operation name not defined in H1")) return false;
  if (!YRKCheckIfGlobalID(name.c_str())) {
    IR_ERROR("Operation name %s is not a valid identifier", name.c_str());
    return false;
  }
  char experiment[IR_LABEL_SIZE] = "";
  if (IRGetActionExperiment(name.c_str(), experiment, IR_OWNER_EITHER) == 0) return false;
  // An action without an experiment of its own is accepted in any file. The comparison needs both
  // names.
  if (level->hasExperiment != 0 && experiment[0] != '\0' && !YRKCompareLabels(experiment, level->experiment)) {
    IR_ERROR("Invalid experiment %s, expected %s", experiment, level->experiment);
    return false;
  }
  IRActionDef_t* definition = definitionOf(level);
  YRKSafeStrCopy(definition->actionCall->label, sizeof definition->actionCall->label, name.c_str());
  YRKSafeStrCopy(definition->experiment, sizeof definition->experiment, experiment);
  return IRPORSpare(line, 10) &&
         letter(line, 11, "Operation type not defined in H1", "Operation type should be %s, found %s", "S", true) &&
         IRPORSpareField(line, 12, 29);
}

bool readH2(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 18, "H2 record length too long")) return false;
  const std::string flag = IRPORField(line, 2, 2);
  if (!IRPORPresent(flag, "Insert or delete flag not defined in H2")) return false;
  if (flag != "I" && flag != "D") {
    IR_ERROR("Invalid insert or delete flag %s", flag.c_str());
    IR_NOTE("Insert or delete flag must be %s or %s", "I", "D");
    return false;
  }
  // 1 stands for delete and 0 for insert.
  definitionOf(level)->operationType = flag == "D" ? 1 : 0;
  if (!IRPORSpare(line, 3)) return false;
  const std::string reference = IRPORField(line, 4, 6);
  if (!reference.empty()) {
    const int code = IRPORTimeReference(reference.c_str());
    if (code < 0) {
      IR_ERROR("Invalid time reference %s", reference.c_str());
      IRPORTimeReferenceNote();
      return false;
    }
    // Kept in the level because the time or event entry does not exist yet. H4 or S1 passes it on,
    // with IR_UTC in its place when the column is blank.
    level->orsHasTimeRef = 1;
    level->orsTimeRef = code;
  }
  if (!IRPORSpareField(line, 7, 10) ||
      !letter(line, 11, "Destination not defined in H2", "Destination should be %s, found %s", "T", false) ||
      !IRPORSpare(line, 12) ||
      !letter(line, 13, "Source not defined in H2", "Source should be %s, found %s", "P", false) ||
      !IRPORSpare(line, 14))
    return false;
  const std::string count = IRPORField(line, 15, 17);
  if (!IRPORPresent(count, "Number of parameters not defined in H2")) return false;
  int parameters = 0;
  if (!YRKCheckIfInt(count.c_str(), &parameters)) {
    IR_ERROR("Invalid number of parameters %s", count.c_str());
    return false;
  }
  if (parameters < 0) {
    IR_ERROR("Number of parameters %d out of range", parameters);
    IR_NOTE("Number of parameters must be positive");
    return false;
  }
  // Counts P, R, E and Z records together; readE and readZ take theirs off again. Zero is
  // accepted, for a request without parameters.
  level->orsParamsExpected = parameters;
  return true;
}

// An optional delta of the H3 window: relative, with its sign rule.
bool windowDelta(const char* line, int first, bool earliest, bool* given, double* value) {
  // Both ends of the window are 17 columns wide. When the field is blank the value is left alone,
  // so the caller must have set it.
  const std::string text = IRPORField(line, first, first + 16);
  *given = !text.empty();
  if (!*given) return true;
  const char* invalid = earliest ? "Invalid earliest delta time %s" : "Invalid latest delta time %s";
  if (!IRPORReadTime(text.c_str(), false, invalid, "Time offset should be a relative time", value)) return false;
  // Zero is accepted for both ends, despite the wording of the messages.
  if (earliest ? *value <= 0 : *value >= 0) return true;
  IR_ERROR(invalid, text.c_str());
  IR_NOTE(earliest ? "Earliest delta time value must be negative" : "Latest delta time value must be positive");
  return false;
}

bool readH3(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 61, "H3 record length too long")) return false;
  const std::string release = IRPORField(line, 2, 21);
  // The columns for a release time exist in the record but must be blank.
  if (!release.empty()) {
    IR_ERROR("Release time %s not allowed in POR", release.c_str());
    return false;
  }
  bool hasEarliest = false;
  bool hasLatest = false;
  double earliest = 0;
  double latest = 0;
  if (!IRPORSpare(line, 22) || !windowDelta(line, 23, true, &hasEarliest, &earliest) || !IRPORSpare(line, 40) ||
      !windowDelta(line, 41, false, &hasLatest, &latest))
    return false;
  // The window needs both ends or neither; one end alone is refused.
  if (hasEarliest != hasLatest) {
    IR_ERROR("Invalid delta time window");
    IR_NOTE(hasEarliest ? "Latest delta time not defined" : "Earliest delta time not defined");
    return false;
  }
  // H3 comes before the entry that the window applies to, so the window waits in the level until
  // H4 or S1 creates that entry.
  level->orsHasWindow = hasEarliest ? 1 : 0;
  level->orsEarliest = earliest;
  level->orsLatest = latest;
  return true;
}

// The execution time against the file's window and the previous request,
// which becomes the time even when it is later.
bool timeInFile(const std::string& text, double t, IRFileLevelInfo_t* level) {
  const char* refused = nullptr;
  double bound = 0;
  // The time and the bounds count from refDate, and a time equal to a bound is accepted.
  if (level->startDefined != 0 && t < level->startTime) {
    refused = "Time value %s before file start time %s";
    bound = level->startTime;
  } else if (level->endDefined != 0 && t > level->endTime) {
    refused = "Time value %s after file end time %s";
    bound = level->endTime;
  } else {
    if (level->hasPreviousTime != 0 && t < level->previousTime) {
      refused = "Time value %s before previous time %s";
      bound = level->previousTime;
    }
    // Set even when the time is refused for being too early. With a previous time of 100, a
    // request at 90 fails, but the next one at 95 is compared with 90 and passes. A time outside
    // the file's window does not get here.
    level->previousTime = t;
    level->hasPreviousTime = 1;
  }
  if (refused == nullptr) return true;
  char boundText[88];
  // The bound is relative to refDate, which is added back to print it as a date.
  YRKFormatDateValue(YRK_TIME_FORMAT_POR, 0, 0, boundText, level->refDate + bound);
  IR_ERROR(refused, text.c_str(), boundText);
  return false;
}

bool readH4(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 22, "H4 record length too long")) return false;
  const std::string text = IRPORField(line, 2, 21);
  // A blank time is accepted here because S1 may still name an event. readS1 refuses the request
  // if neither is given.
  if (text.empty()) return true;
  double date = 0;
  if (!IRPORReadTime(text.c_str(), true, "Invalid execution time %s", "Execution time should be an absolute time",
                     &date))
    return false;
  if (level->relativeTimeRange != 0) {
    IR_ERROR("Time based ORS not allowed");
    IR_NOTE("For POR with relative time range in header");
    return false;
  }
  // The entries work with times relative to refDate, so the absolute date is converted before any
  // comparison.
  const double t = date - level->refDate;
  if (!timeInFile(text, t, level)) return false;
  IRTimelineEntry_s* entry = level->currentORS;
  // In a file included relative to an event the time becomes a distance from that event, so the
  // request gets an event entry instead of a time entry.
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    entry->eventEntry = IRShiftedEventOrigin(level, t);
    if (entry->eventEntry == nullptr) return false;
    entry->timeKind = IR_EVENT_ENTRY;
    // The shifted origin is created without the window from H3, so it is filled in afterwards.
    if (level->orsHasWindow != 0) {
      entry->eventEntry->hasWindow = 1;
      entry->eventEntry->earliestOffset = level->orsEarliest;
      entry->eventEntry->latestOffset = level->orsLatest;
    }
    return true;
  }
  entry->timeKind = IR_TIME_ENTRY;
  // totalOffset is added after the checks, which use the times as written in the file: with t at
  // 100 and an offset of 20 the checks see 100 and the entry gets 120.
  entry->timeEntry = IRCreateTimeEntryWithTimeOffsets(level->orsHasTimeRef != 0 ? level->orsTimeRef : IR_UTC,
                                                      level->orsHasWindow, t + level->totalOffset,
                                                      level->orsEarliest, level->orsLatest);
  return entry->timeEntry != nullptr;
}

bool readH5(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 254, "H5 record length too long")) return false;
  const std::string text = IRPORField(line, 2, 253);
  // The description is optional. When one is given, failing to copy it fails the whole record.
  if (text.empty()) return true;
  IRActionDef_t* definition = definitionOf(level);
  definition->label = IRCopyLabel(text.c_str(), kDescriptionSize, __FILE__, __LINE__);
  definition->hasLabel = definition->label != nullptr ? 1 : 0;
  return definition->hasLabel != 0;
}

// The event of an S1 record, with its count and delta; false after reporting.
struct S1Event {
  std::string id;
  std::string count;
  std::string delta;
};

bool eventOfS1(const S1Event& s1, IRFileLevelInfo_t* level) {
  IRTimelineEntry_s* entry = level->currentORS;
  if (!YRKCheckIfGlobalID(s1.id.c_str())) {
    IR_ERROR("Event ID %s is not a valid identifier", s1.id.c_str());
    return false;
  }
  // A request has one origin: a time from H4 excludes an event in S1.
  if (hasTime(entry)) {
    IR_ERROR("Event ID %s definition not allowed here", s1.id.c_str());
    IR_NOTE("Execution time has already been defined");
    return false;
  }
  if (level->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    IR_ERROR("Event %s not allowed in event based file", s1.id.c_str());
    IR_NOTE("Current file included from event %s", level->eventOrigin.eventLabel);
    return false;
  }
  int count = 0;
  double delta = 0;
  if (!s1.count.empty() && !IRPOREventCount(s1.count.c_str(), "Invalid event count %s", &count)) return false;
  if (!s1.delta.empty() && !IRPORReadTime(s1.delta.c_str(), false, "Invalid event delta time %s",
                                          "Delta time should be a relative time", &delta))
    return false;
  // A file with a relative time range needs the occurrence number, which other files may leave
  // out.
  if (s1.count.empty() && level->relativeTimeRange != 0) {
    IR_ERROR("Event based ORS has no event count");
    IR_NOTE("For POR with relative time range in header");
    return false;
  }
  // The delta flag follows the value, so a written delta of zero is treated like a blank one.
  // readZ tests this flag before it shifts the profile points.
  IREventEntry_t* event = IRCreateGenericEventEntry(s1.id.c_str(), delta != 0 ? 1 : 0,
                                                    level->orsHasTimeRef != 0 ? level->orsTimeRef : IR_UTC,
                                                    level->orsHasWindow, delta, level->orsEarliest, level->orsLatest);
  if (event == nullptr) return false;
  entry->eventEntry = event;
  entry->timeKind = IR_EVENT_ENTRY;
  if (!s1.count.empty()) {
    // The single occurrence of that number.
    event->kind = IR_COUNTED_EVENT;
    // A count of 3 in the record selects the third occurrence: countFrom is 3 and one event is
    // wanted.
    event->countFrom = count;
    event->countTo = 0;
    event->minNumber = event->maxNumber = 1;
  }
  return true;
}

// Number and separation go together: both blank means no repetition, and one without the other is
// refused. The definition is changed only after both have been checked.
bool repetition(const char* line, IRActionDef_t* definition) {
  const std::string repeats = IRPORField(line, 47, 51);
  const std::string separation = IRPORField(line, 53, 69);
  if (repeats.empty()) {
    if (separation.empty()) return true;
    IR_ERROR("Separation time %s not allowed here", separation.c_str());
    IR_NOTE("No number of repeats has been specified");
    return false;
  }
  int count = 0;
  if (!YRKCheckIfInt(repeats.c_str(), &count)) {
    IR_ERROR("Invalid number of repeats %s", repeats.c_str());
    return false;
  }
  // One is the smallest number accepted; zero and negative numbers are refused.
  if (count < 1) {
    IR_ERROR("Invalid number of repeats %s", repeats.c_str());
    IR_NOTE("Number of repeats must be >= 1");
    return false;
  }
  if (separation.empty()) {
    IR_ERROR("No separation time has been specified");
    IR_NOTE("Number of repeats was found previously");
    return false;
  }
  double value = 0;
  if (!IRPORReadTime(separation.c_str(), false, "Invalid separation time %s", "Separation time should be a relative time",
                     &value))
    return false;
  if (value <= 0) {
    IR_ERROR("Invalid separation time %s", separation.c_str());
    IR_NOTE("Separation time should be positive");
    return false;
  }
  definition->repeatCount = count;
  definition->separation = value;
  definition->hasRepeat = 1;
  return true;
}

bool readS1(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 70, "S1 record length too long")) return false;
  IRActionDef_t* definition = definitionOf(level);
  const std::string uniqueId = IRPORField(line, 2, 11);
  if (!uniqueId.empty()) {
    definition->uniqueId = IR_COPY_LABEL(uniqueId.c_str());
    if (definition->uniqueId == nullptr) return false;
    definition->hasUniqueId = 1;
  }
  // Copies of the fields, since each extraction reuses the same buffer. A blank column gives an
  // empty string, which the checks below take as not given.
  S1Event s1{IRPORField(line, 13, 16), IRPORField(line, 18, 27), IRPORField(line, 29, 45)};
  if (!IRPORSpare(line, 12) || !IRPORSpare(line, 17) || !IRPORSpare(line, 28) || !IRPORSpare(line, 46) ||
      !IRPORSpare(line, 52))
    return false;
  // Without an event ID a count or a delta has nothing to refer to, and the time must already have
  // come from H4.
  if (s1.id.empty()) {
    if (!s1.count.empty()) {
      IR_ERROR("Event count %s only allowed on event", s1.count.c_str());
      return false;
    }
    if (!s1.delta.empty()) {
      IR_ERROR("Event delta time %s only allowed on event", s1.delta.c_str());
      return false;
    }
    if (!hasTime(level->currentORS)) {
      IR_ERROR("No execution time nor event ID in ORS");
      return false;
    }
  } else if (!eventOfS1(s1, level)) {
    return false;
  }
  // Last, so the repetition is read once the request is known to have a time or an event.
  return repetition(line, definition);
}

bool readS2(const char* line, IRFileLevelInfo_t* level) {
  if (!IRPORLengthFits(line, 55, "S2 record length too long")) return false;
  const std::string created = IRPORField(line, 2, 21);
  double date = 0;
  if (!IRPORPresent(created, "Creation time not defined in S2") ||
      !IRPORReadTime(created.c_str(), true, "Invalid creation time %s", "Creation time should be an absolute time",
                     &date) ||
      !IRPORSpare(line, 22))
    return false;
  const std::string user = IRPORField(line, 23, 54);
  if (!IRPORPresent(user, "User name not defined in S2")) return false;
  IRActionDef_t* definition = definitionOf(level);
  definition->hasValue = 1;
  // The creation date is stored as read, without subtracting refDate as H4 does for the execution
  // time.
  definition->value = date;
  definition->text = IRCopyLabel(user.c_str(), kUserNameSize, __FILE__, __LINE__);
  definition->hasText = definition->text != nullptr ? 1 : 0;
  return definition->hasText != 0;
}

// A new request takes over the comments waiting in the level.
bool startRequest(IRFileLevelInfo_t* level) {
  // The entry is freed through the level if a later step fails, so it has to be stored there
  // before the result is tested.
  IRTimelineEntry_s* entry = IRNewStatementEntry(level);
  if (entry == nullptr) return false;
  entry->entryKind = IR_ACTION_ENTRY;
  entry->actionDef = IRCreateNewActionDefinition(IRCreateNewActionCall());
  level->currentORS = entry;
  // What H2 and H3 of the previous request left in the level must not reach the new one.
  level->orsParamsExpected = 0;
  level->orsHasTimeRef = 0;
  level->orsHasWindow = 0;
  return entry->actionDef != nullptr && entry->actionDef->actionCall != nullptr;
}

// A failed request: the rest of it is skipped up to the next H1.
void abandonRequest(IRFileLevelInfo_t* level) {
  // In this state IRPORAnalyseLine drops records until an H1 arrives. The null in currentORS below
  // keeps the freed entry from being used again.
  level->orsStatus = IR_ORS_SKIP;
  IRCleanupInfoMessages(level);
  IRFreeTimelineEntry(level->currentORS);
  level->currentORS = nullptr;
}

// Relies on H1 to S2 having consecutive values: H5 is followed by S1. From S2 on the state is P,
// so an R, E or Z record also leads back to P.
IRORSStatus_t nextState(IRORSStatus_t kind) { return kind >= IR_ORS_S2 ? IR_ORS_P : kind + 1; }

}  // namespace

bool IRPORReadRequestRecord(const char* line, IRORSStatus_t kind, IRFileLevelInfo_t* level) {
  switch (kind) {
    case IR_ORS_H1:
      return readH1(line, level);
    case IR_ORS_H2:
      return readH2(line, level);
    case IR_ORS_H3:
      return readH3(line, level);
    case IR_ORS_H4:
      return readH4(line, level);
    case IR_ORS_H5:
      return readH5(line, level);
    case IR_ORS_S1:
      return readS1(line, level);
    case IR_ORS_S2:
      return readS2(line, level);
    // Parameter, event and profile records are read by the other switch, which also refuses
    // unknown kinds.
    default:
      return IRPORReadParameterRecord(line, kind, level);
  }
}

// Handles one logical line: the line rules first, then the end of the previous request and the
// start of a new one on H1, then the record itself. A failure abandons the open request and leaves
// the file readable from the next H1 on.
void IRPORAnalyseORSRecord(char* line, IRFileLevelInfo_t* level, int nrOfLines, int* lineNumbers, int* lineOffsets) {
  YRKBool_t isData = 0;
  IRORSStatus_t kind = IR_ORS_NONE;
  if (IRPORAnalyseLine(line, level, &isData, &kind, nrOfLines, lineNumbers, lineOffsets) == 0) {
    abandonRequest(level);
    return;
  }
  // Comments, blank lines, CE lines, file references and skipped records are finished at this
  // point and leave the state as it is.
  if (isData == 0) return;
  if (kind == IR_ORS_H1) {
    // A failed completion concerns the previous request alone. Its waiting messages are cleared so
    // that they do not go to the new request, which is started all the same.
    if (level->currentORS != nullptr && IRCheckORSCompleted(level) == 0) {
      level->orsStatus = IR_ORS_SKIP;
      IRCleanupInfoMessages(level);
    }
    if (!startRequest(level)) {
      abandonRequest(level);
      return;
    }
  }
  // The record that gives the request its execution time (H4) or its event
  // (S1) is the request's place.
  const bool untimed = level->currentORS != nullptr && level->currentORS->timeEntry == nullptr &&
                       level->currentORS->eventEntry == nullptr;
  // `untimed` was determined before the record is read, so the place is still taken for the record
  // that sets the time or event, and not for those after it. The test of nrOfLines guards the
  // access to lineNumbers[0].
  if (!IRPORReadRequestRecord(line, kind, level) ||
      (untimed && nrOfLines > 0 && !IRTakeEntryPlace(level->currentORS, lineNumbers[0]))) {
    abandonRequest(level);
    return;
  }
  // Advances only after the record was accepted, and this also ends the skipping once a new H1 has
  // been read.
  level->orsStatus = nextState(kind);
}

// Must run after the last line, because a request is otherwise completed only by the H1 or CE line
// that follows it.
void IRPORFileCompleted(IRFileLevelInfo_t* level) {
  const int state = level->orsStatus;
  if (state == IR_ORS_NONE || state == IR_ORS_H1 || state == IR_ORS_SKIP) return;
  // The result is not needed: the call clears currentORS whether or not the request is accepted.
  if (state == IR_ORS_P) {
    IRCheckORSCompleted(level);
    return;
  }
  // The file ended between H2 and S2, so the request lacks headers and is freed without reaching
  // the timeline.
  IR_ERROR("Incomplete ORS found at end of POR file");
  IRFreeTimelineEntry(level->currentORS);
  level->currentORS = nullptr;
}
