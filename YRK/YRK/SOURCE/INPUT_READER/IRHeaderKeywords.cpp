// What each header keyword does once its items passed the generic check.
#include <cstdlib>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Carries out header keywords by routing each one to a handler that updates the current file level
// or the run-wide state. A gate first refuses keywords that don't belong in the current kind of
// file. Many handlers accept a value once and report a repeat, so the first one stays in force.
// Attitude-file keywords start another file read from here and hand over the messages waiting on
// the level.
const int kMaxVersion = 99999;

const char* label(IRKeywordID_t id) { return IRDataKeyword[id].label; }

void processVersion(const IRSyntaxItem_t* item) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level->versionFound != 0) {
    IR_ERROR("Version already found in current file");
    IRSetFileInError();
    return;
  }
  // Starting at -1 makes a text that yields no number fail the range check below.
  int version = -1;
  YRKCheckIfInt(item->text, &version);
  if (version < 0 || version > kMaxVersion) {
    IR_ERROR("Version number %s out of range", item->text);
    IRSetFileInError();
    return;
  }
  level->versionFound = 1;
  // A top-level file read without accumulation sets the reader-wide version in any case. Otherwise
  // the version counts just when none was found before, so even a nested file can supply it.
  if ((IRIsToplevelFile() && IRAccumulateFiles == 0) || IRTimelineVersionFound == 0) {
    IRTimelineVersion = version;
    IRTimelineVersionFound = 1;
  }
}

// "<event>_<count>": the text split at its last underscore.
bool splitEventCount(const char* text, std::string* event, int* count) {
  // Splitting at the last underscore lets the event name contain underscores: "A_B_12" gives "A_B"
  // and 12. "_5" fails for its empty name and "A_0" for its count.
  const char* underscore = std::strrchr(text, '_');
  if (underscore == nullptr) return false;
  *event = std::string(text, static_cast<size_t>(underscore - text));
  return !event->empty() && YRKCheckIfID(event->c_str()) && YRKCheckIfInt(underscore + 1, count) && *count > 0;
}

// Refers to the run-wide variables of one keyword, so that one function can serve both start and
// end. Writing a member changes the global, and `event` must point to a buffer of IR_LABEL_SIZE
// characters.
struct FDTime {
  YRKBool_t& defined;
  double& time;
  YRKBool_t& hasEvent;
  char* event;
  int& count;
  double& deltaTime;
  YRKBool_t& isResolved;
  const char* alreadyFound;
};

// The run-wide values of the start or of the end keyword.
FDTime fdTimeOf(IRKeywordID_t id) {
  if (id == IR_KW_VOXA_FD_START_TIME)
    return FDTime{IRVOXAFDStartDefined,  IRVOXAFDStartTime,       IRVOXAFDStartHasEvent,
                  IRVOXAFDStartEvent,    IRVOXAFDStartCount,      IRVOXAFDStartDeltaTime,
                  IRVOXAFDStartIsResolved, "VOXA FD start time already found"};
  return FDTime{IRVOXAFDEndDefined, IRVOXAFDEndTime,       IRVOXAFDEndHasEvent,   IRVOXAFDEndEvent,
                IRVOXAFDEndCount,   IRVOXAFDEndDeltaTime, IRVOXAFDEndIsResolved, "VOXA FD end time already found"};
}

void processFDTime(IRKeywordID_t id, FDTime fd, int nrOfItems, IRSyntaxItem_t** items) {
  if (fd.defined != 0) {
    IR_ERROR("%s", fd.alreadyFound);
    return;
  }
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  YRKTimeType_t type;
  double value = 0;
  // The first item is tried as a time, and a text that isn't one is then read as an event with a
  // count.
  if (IRParseTime(items[0]->text, &type, &value)) {
    double t = 0;
    if (IRCheckTime(items[0]->text, 0, &t) == 0) return;
    // Converts from the file's reference date to the pointing one: 50 in a file dated 2000, with a
    // pointing date of 1900, becomes 150.
    fd.time = t + level->refDate - IRPointingRefDate;
    fd.hasEvent = 0;
    fd.defined = 1;
    // The extra item is reported, but the time itself stays accepted.
    if (nrOfItems > 1) IR_ERROR("Delta time value not allowed on keyword %s", label(id));
    return;
  }
  std::string event;
  int count = 0;
  if (!splitEventCount(items[0]->text, &event, &count)) {
    IR_ERROR("Invalid event label and count number %s", items[0]->text);
    IR_NOTE("Expected event format is <event>_<count>");
    return;
  }
  YRKSafeStrCopy(fd.event, IR_LABEL_SIZE, event.c_str());
  fd.count = count;
  fd.deltaTime = 0;
  // The delta stays 0 when there is no second item or it doesn't parse as a time.
  if (nrOfItems > 1 && IRParseTime(items[1]->text, &type, &value)) fd.deltaTime = value;
  fd.hasEvent = 1;
  // An event gives no time yet, so the value is marked as unresolved while the keyword already
  // counts as defined.
  fd.isResolved = 0;
  fd.defined = 1;
}

void processCoolingEnd(const IRSyntaxItem_t* item) {
  if (IRCoolingEndDefined != 0) {
    IR_ERROR("Cooling period end time already found");
    return;
  }
  YRKTimeType_t type;
  double value = 0;
  IRParseTime(item->text, &type, &value);
  if (type == YRK_RELATIVE_TIME) {
    const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
    // The stored value is an absolute date, so a relative one needs the file's reference date: 300
    // in a file dated 2000 gives 2300.
    if (level->refDateDefined == 0) {
      IR_ERROR("Relative time value %s not allowed", item->text);
      IR_NOTE("File reference date not defined");
      return;
    }
    value += level->refDate;
  }
  IRCoolingEndDate = value;
  IRCoolingEndDefined = 1;
}

void processPluginParameter(const IRSyntaxItem_t* item) {
  char name[IR_PLUGIN_TEXT_SIZE];
  char value[IR_PLUGIN_TEXT_SIZE];
  // Both texts are cut to the buffer size before the search, so the duplicate test uses the same
  // name that is passed on. Two long names that differ only after the cut count as duplicates.
  YRKSafeStrCopy(name, sizeof name, item->text);
  YRKSafeStrCopy(value, sizeof value, IRGetItemValue(item));
  for (int i = 0; i < IRNrOfPluginParameters; ++i) {
    if (YRKCompareLabels(IRPluginParameters[i]->name, name)) {
      IR_ERROR("Duplicated plugin parameter %s", name);
      return;
    }
  }
  IRAddPluginParameter(name, value);
}

void processMTLCommands(const IRSyntaxItem_t* item) {
  if (IRPTRMTLCommands != IR_MTL_UNSET) {
    IR_ERROR("PTR MTL commands type already defined");
    return;
  }
  // The order must follow the IR_MTL_ constants from IR_MTL_MANDATORY upwards, because the index
  // is added to it: "IGNORE" gives IR_MTL_MANDATORY + 2.
  static const char* const policies[4] = {"MANDATORY", "OPTIONAL", "IGNORE", "NEVER"};
  for (int i = 0; i < 4; ++i) {
    if (YRKCompareLabels(item->text, policies[i])) {
      IRPTRMTLCommands = IR_MTL_MANDATORY + i;
      return;
    }
  }
  IR_ERROR("Invalid PTR MTL commands type %s", item->text);
  IR_NOTE("Expected MANDATORY, OPTIONAL, IGNORE or NEVER");
}

// "Comment", "Operator_request" and "Description": a message waiting for the
// next statement, with an optional step number before the text.
void processInfoMessage(int kind, int nrOfItems, IRSyntaxItem_t** items) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  IRStepNumber_t step{0, nullptr};
  const IRSyntaxItem_t* text = items[0];
  // A label counts as a step number just when another item follows; a label on its own is the
  // message text.
  if (items[0]->isLabel != 0 && nrOfItems > 1) {
    IRGetStepNumber(items[0]->text, &step);
    text = items[1];
  }
  IRInfoMessage_t* message = IRNewRecord(level->pendingMessages, level->nrOfPendingMessages);
  if (message == nullptr) {
    // No message took over the step, so it has to be freed here.
    IRFreeStepNumber(&step);
    return;
  }
  message->kind = kind;
  YRKSafeStrCopy(message->text, sizeof message->text, text->text);
  // The message now owns whatever the step points to, so the local copy must not be freed.
  message->step = step;
}

bool refusedHere(IRKeywordID_t id) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  // Custom and GSEP files refuse every keyword that gets this far, whatever its id.
  if (level->isCustomFile != 0) {
    IR_ERROR("Keyword %s not allowed in custom file", label(id));
    return true;
  }
  if (level->isGSEPFile != 0) {
    IR_ERROR("Keyword %s not allowed in GSEP file", label(id));
    return true;
  }
  const bool ptr = level->fileType == IR_FILE_PTR;
  // The range test relies on the order of the keyword ids: one placed between IR_KW_INIT_MODE and
  // IR_KW_INIT_DS_FILE is refused in PTR files too. This is the one refusal here that also marks
  // the file in error.
  if (ptr && (id == IR_KW_VERSION || (id >= IR_KW_INIT_MODE && id <= IR_KW_INIT_DS_FILE) ||
              id == IR_KW_INIT_FTS_DATAVOLUME)) {
    IR_ERROR("Keyword %s not allowed in PTR file", label(id));
    IRSetFileInError();
    return true;
  }
  const bool pointingOnly = id == IR_KW_CUSTOM_FILE || id == IR_KW_GSEP_FILE || id == IR_KW_VOXA_FD_START_TIME ||
                            id == IR_KW_VOXA_FD_END_TIME || id == IR_KW_COOLING_END_TIME;
  if (!ptr && pointingOnly) {
    IR_ERROR("Keyword %s only allowed in PTR file", label(id));
    return true;
  }
  return false;
}

}  // namespace

// Reads the file as a pointing file with global inclusion and no offset, passing on the experiment
// of the current level. Exactly one of the custom and GSEP flags is set.
void IRReadAttitudeFile(const char* name, bool custom) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (custom) {
    YRKSafeStrCopy(IRCustomFile, sizeof IRCustomFile, name);
    IRHasCustomFile = 1;
  }
  const int nrOfMessages = level->nrOfPendingMessages;
  IRInfoMessage_t** messages = level->pendingMessages;
  // The list is detached before the call, because the new level takes over the messages and frees
  // them if the file is refused. Keeping the pointer here would leave two owners.
  level->nrOfPendingMessages = 0;
  level->pendingMessages = nullptr;
  IRFileReaderProcessFile(name, IR_INCLUDE_GLOBAL, nullptr, level->hasExperiment, level->experiment, 1, 0, 1,
                          nrOfMessages, messages, custom ? 1 : 0, custom ? 0 : 1);
  if (custom) IRCustomFileLoaded = 1;
}

bool IRRefuseCutFileName(const IRSyntaxItem_t* item) {
  // A cut name could match a different file, so it is refused before anything is opened.
  if (item->textCut == 0) return false;
  IR_ERROR("File name %s... too long", item->text);
  IR_NOTE("A file name holds at most %d characters", IR_MAX_TOKEN);
  return true;
}

void IRProcessKeywordItems(IRKeywordID_t id, int nrOfItems, IRSyntaxItem_t** items) {
  if (refusedHere(id)) return;
  switch (id) {
    case IR_KW_VERSION:
      processVersion(items[0]);
      break;
    case IR_KW_CUSTOM_FILE:
      // One custom file is allowed per run-wide state, while the GSEP keyword below has no such
      // limit here.
      if (IRHasCustomFile != 0) {
        IR_ERROR("Custom attitude file already found");
      } else if (!IRRefuseCutFileName(items[0])) {
        IRReadAttitudeFile(items[0]->text, true);
      }
      break;
    case IR_KW_GSEP_FILE:
      if (!IRRefuseCutFileName(items[0])) IRReadAttitudeFile(items[0]->text, false);
      break;
    case IR_KW_REF_DATE: {
      YRKTimeType_t type;
      double date = 0;
      IRParseTime(items[0]->text, &type, &date);
      IRProcessRefDate(date);
      break;
    }
    case IR_KW_START_TIME:
      IRProcessStartTime(items[0]->text);
      break;
    case IR_KW_END_TIME:
      IRProcessEndTime(items[0]->text);
      break;
    case IR_KW_VOXA_FD_START_TIME:
    case IR_KW_VOXA_FD_END_TIME:
      processFDTime(id, fdTimeOf(id), nrOfItems, items);
      break;
    case IR_KW_COOLING_END_TIME:
      processCoolingEnd(items[0]);
      break;
    case IR_KW_PLUGIN_PARAMETER:
      processPluginParameter(items[0]);
      break;
    case IR_KW_PTR_MTL_COMMANDS:
      processMTLCommands(items[0]);
      break;
    case IR_KW_INCLUDE_FILE:
    case IR_KW_INCLUDE:
      IRProcessIncludeKeyword(nrOfItems, items);
      break;
    case IR_KW_COMMENT:
      processInfoMessage(IR_MESSAGE_COMMENT, nrOfItems, items);
      break;
    case IR_KW_OPERATOR_REQUEST:
      processInfoMessage(IR_MESSAGE_OPERATOR_REQUEST, nrOfItems, items);
      break;
    case IR_KW_DESCRIPTION:
      processInfoMessage(IR_MESSAGE_DESCRIPTION, nrOfItems, items);
      break;
    case IR_KW_SOURCE_FILE:
      IRAddSourceFile(items[0]->text);
      break;
    default:
      // Ids without a case of their own are handed on as initial-state keywords, so a new keyword
      // needs its own case above to be treated differently.
      IRProcessInitialStateKeyword(id, nrOfItems, items);
      break;
  }
}
