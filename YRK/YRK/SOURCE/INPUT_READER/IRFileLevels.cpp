// Opening and closing file levels, file states and the end-of-file checks.
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPORAnalyser.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

IRFileLevelInfo_t** IRFileLevelInfo = nullptr;
int IRNrOfFileLevels = 0;
IRFileLevelInfo_t* IRCurrentFileLevelInfo = nullptr;

namespace {

bool readsTimelineDate(int fileType) {
  return fileType == IR_FILE_POR || fileType == IR_FILE_XML || fileType == IR_FILE_ITL || fileType == IR_FILE_JSON;
}

// A top-level ITL or PTR file read without header gets a header of zeros.
void assumeEmptyHeader(IRFileLevelInfo_t* level) {
  level->versionFound = 1;
  level->refDate = level->startTime = level->endTime = 0;
  level->refDateDefined = level->refDateFound = 1;
  level->startDefined = level->startFound = level->endDefined = level->endFound = 1;
  if (IRAccumulateFiles == 0 || IRTimelineVersionFound == 0) {
    IRTimelineVersion = 0;
    IRTimelineVersionFound = 1;
  }
  struct Range {
    double* date;
    YRKBool_t* dateDefined;
    YRKBool_t* dateFound;
    double* start;
    YRKBool_t* startFound;
    double* end;
    YRKBool_t* endFound;
  };
  const Range ranges[2] = {{&IRTimelineRefDate, &IRTimelineRefDateDefined, &IRTimelineRefDateFound,
                            &IRTimelineStartTime, &IRTimelineStartTimeFound, &IRTimelineEndTime,
                            &IRTimelineEndTimeFound},
                           {&IRPointingRefDate, &IRPointingRefDateDefined, &IRPointingRefDateFound,
                            &IRPointingStartTime, &IRPointingStartTimeFound, &IRPointingEndTime,
                            &IRPointingEndTimeFound}};
  for (const Range& range : ranges) {
    if (*range.dateDefined == 0 && *range.dateFound == 0) {
      *range.date = 0;
      *range.dateDefined = *range.dateFound = 1;
    }
    if (*range.startFound == 0) {
      *range.start = 0;
      *range.startFound = 1;
    }
    if (*range.endFound == 0) {
      *range.end = 0;
      *range.endFound = 1;
    }
  }
  IRNoTimelineHeader = IRNoPointingHeader = 1;
}

// A further top-level file read while accumulating behaves like a GLOBAL
// include of the common reference date.
void joinAccumulatedRead(IRFileLevelInfo_t* level, double offset) {
  if (level->fileType == IR_FILE_PTR) {
    if (IRPointingRefDateDefined != 0) {
      level->refDate = IRPointingRefDate + offset;
      level->refDateDefined = 1;
      level->refDateFound = 0;
      IRPointingRefDateFound = 0;
    }
    return;
  }
  if (!readsTimelineDate(level->fileType)) return;
  IRHasRelativeTimeRange = IRUseRelativeTimeRange = 0;
  if (IRTimelineRefDateDefined != 0) {
    level->refDate = IRTimelineRefDate + offset;
    level->refDateDefined = 1;
    level->refDateFound = 0;
    IRTimelineRefDateFound = 0;
  }
}

// Shifts the inherited window by d: the date grows, start and end shrink.
void inheritWindow(IRFileLevelInfo_t* level, const IRFileLevelInfo_t* parent, double d) {
  if (parent->refDateDefined != 0) {
    level->refDate = parent->refDate + d;
    level->refDateDefined = 1;
  }
  if (parent->startDefined != 0) {
    level->startTime = parent->startTime - d;
    level->startDefined = 1;
  }
  if (parent->endDefined != 0) {
    level->endTime = parent->endTime - d;
    level->endDefined = 1;
  }
}

bool openNested(IRFileLevelInfo_t* level, const IRFileLevelInfo_t* parent, const IREventEntry_t* eventOrigin,
                double offset) {
  if (!IRCopyStepNumber(&parent->lastStepNumber, &level->baseStepNumber) ||
      !IRCopyStepNumber(&parent->lastStepNumber, &level->lastStepNumber))
    return false;
  level->originOffset = offset;
  level->totalOffset = parent->totalOffset + offset;
  if (level->includeType != IR_INCLUDE_EVENT_RELATIVE) {
    inheritWindow(level, parent, offset);
    return true;
  }
  if (eventOrigin != nullptr) level->eventOrigin = *eventOrigin;
  if (parent->includeType == IR_INCLUDE_EVENT_RELATIVE) {
    const double own = level->eventOrigin.hasDelta != 0 ? level->eventOrigin.deltaTime : 0.0;
    const double including = parent->eventOrigin.hasDelta != 0 ? parent->eventOrigin.deltaTime : 0.0;
    inheritWindow(level, parent, own - including);
  }
  return true;
}

void popLevel() {
  IRRemoveLast(IRFileLevelInfo, IRNrOfFileLevels);
  if (IRNrOfFileLevels == 0) {
    IRFreeSafeMemory(reinterpret_cast<void**>(&IRFileLevelInfo));
    IRCurrentFileLevelInfo = nullptr;
  } else {
    IRCurrentFileLevelInfo = IRFileLevelInfo[IRNrOfFileLevels - 1];
  }
}

// End checks of an ITL or PTR file; false when the header check failed.
void checkTextFileEnd(IRFileLevelInfo_t* level) {
  if (level->fileState < IR_STATE_BODY && IRCheckAndSetFileState(IR_STATE_BODY) == 0) return;
  if (level->fdBlock.blockOpen != 0) {
    IR_ERROR("Incomplete VOXA FD pointing request block");
    IR_NOTE("No END directive found");
  }
  if (level->mosaicState == 1 || level->mosaicState == 2) IR_ERROR("Unexpected end of mosaic request");
  if (level->inCustomBlock != 0 && level->customBlockEnded == 0) {
    IR_ERROR("Incomplete custom pointing block");
    IR_NOTE("No BLOCK_END directive found");
  }
  if (level->isGSEPFile == 0 || level->gsepRejected != 0) return;
  if (level->gsepHeaderFound == 0) {
    IR_ERROR("Invalid or no header in GSEP file");
    IR_NOTE("No %s directive found", "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION");
  } else if (level->gsepBlockStarted == 0 && level->gsepDataFound == 0) {
    IR_ERROR("No GSEP block found in GSEP file");
  } else if (level->gsepBlockStarted != 0 && level->gsepMetaStopFound == 0) {
    IR_ERROR("Incomplete GSEP block header");
    IR_NOTE("No META_STOP directive found");
  }
}

void checkPORFileEnd(IRFileLevelInfo_t* level) {
  if (level->fileState == IR_POR_PRIMARY_HEADER) {
    IR_ERROR("Primary POR header not found");
  } else if (level->fileState == IR_POR_SECONDARY_HEADER) {
    IR_ERROR("Secondary POR header not found");
  } else {
    IRPORFileCompleted(level);
    if (level->nrOfORSFound < level->nrOfORSExpected) {
      IR_ERROR("Not enough ORS (%d of %d) found in POR file", level->nrOfORSFound, level->nrOfORSExpected);
    } else if (level->nrOfORSFound > level->nrOfORSExpected) {
      IR_ERROR("Too many ORS (%d of %d) found in POR file", level->nrOfORSFound, level->nrOfORSExpected);
    }
  }
}

}  // namespace

int IRSetNewFileLevel(int includeType, const IREventEntry_t* eventOrigin, YRKBool_t hasExperiment,
                      const char* experiment, int fileType, YRKBool_t pointingAllowed, double offset,
                      int nrOfPendingMessages, IRInfoMessage_t** pendingMessages, YRKBool_t isCustomFile,
                      YRKBool_t isGSEPFile, const char* fileName) {
  const IRFileLevelInfo_t* parent = IRCurrentFileLevelInfo;
  const bool topLevel = IRNrOfFileLevels == 0;
  if (topLevel && includeType != IR_INCLUDE_GLOBAL) {
    IRFreeInfoMessages(&nrOfPendingMessages, &pendingMessages);
    IRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Toplevel include type should be GLOBAL");
    return 0;
  }
  IRFileLevelInfo_t* level = IRNewRecord(IRFileLevelInfo, IRNrOfFileLevels);
  if (level == nullptr) {
    IRFreeInfoMessages(&nrOfPendingMessages, &pendingMessages);
    return 0;
  }
  IRCurrentFileLevelInfo = level;
  level->includeType = includeType;
  level->hasExperiment = hasExperiment != 0 && experiment != nullptr ? 1 : 0;
  if (level->hasExperiment != 0) YRKSafeStrCopy(level->experiment, sizeof level->experiment, experiment);
  level->fileType = fileType;
  level->pointingAllowed = pointingAllowed;
  level->isCustomFile = isCustomFile;
  level->isGSEPFile = isGSEPFile;
  level->eventOrigin.sourceLine = -1;
  YRKSafeStrCopy(level->fileName, sizeof level->fileName, fileName != nullptr ? fileName : "");
  level->nrOfPendingMessages = nrOfPendingMessages;
  level->pendingMessages = pendingMessages;
  if (topLevel) {
    if (CRITLHasNoHeader != 0 && (fileType == IR_FILE_ITL || fileType == IR_FILE_PTR)) assumeEmptyHeader(level);
    level->originOffset = level->totalOffset = offset;
    if (IRAccumulateFiles != 0) joinAccumulatedRead(level, offset);
  } else if (!openNested(level, parent, eventOrigin, offset)) {
    IRResetFileLevel(1);
    return 0;
  }
  if (isGSEPFile != 0) {
    level->gsepHeaderFound = 0;
    if (IRCheckGSEPFileName(level->fileName) == 0) level->gsepRejected = 1;
  }
  return 1;
}

void IRResetFileLevel(int aborted) {
  IRFileLevelInfo_t* level = IRCurrentFileLevelInfo;
  if (level == nullptr) return;
  if (aborted != 0 || level->inError != 0) {
    IRCleanupInfoMessages(level);
    if (level->fileType != IR_FILE_POR) IRFreeVOXAFDBlock(&level->fdBlock);
    IRFreeTimelineEntry(level->currentORS);
    level->currentORS = nullptr;
  } else {
    if (level->nrOfPendingMessages > 0) IR_ERROR("Messages found after last timeline entry");
    IRCleanupInfoMessages(level);
    if (level->fileType == IR_FILE_ITL || level->fileType == IR_FILE_PTR) {
      checkTextFileEnd(level);
      IRFreeVOXAFDBlock(&level->fdBlock);
    } else if (level->fileType == IR_FILE_POR) {
      checkPORFileEnd(level);
    }
  }
  IRFreeStepNumber(&level->baseStepNumber);
  IRFreeStepNumber(&level->lastStepNumber);
  popLevel();
}

int IRCheckAndSetFileState(IRFileLevelState_t state) {
  IRFileLevelInfo_t* level = IRCurrentFileLevelInfo;
  if (level == nullptr) return 0;
  if (IRNrOfFileLevels == 1 && level->fileState == IR_STATE_HEADER && state != IR_STATE_HEADER) {
    if (level->fileType == IR_FILE_ITL) {
      const struct {
        const char* keyword;
        YRKBool_t found;
      } mandatory[3] = {{"Version", IRTimelineVersionFound},
                        {"Start_time", IRTimelineStartTimeFound},
                        {"End_time", IRTimelineEndTimeFound}};
      for (const auto& keyword : mandatory) {
        if (keyword.found != 0) continue;
        IR_ERROR("Keyword %s not found in timeline header", keyword.keyword);
        level->inError = 1;
      }
    } else if (level->fileType == IR_FILE_PTR && CRPTRStricktVOXAInput == 0) {
      if (IRPointingStartTimeFound == 0) {
        IR_ERROR("Keyword %s not found in pointing header", "Start_time");
        level->inError = 1;
      }
      if (IRPointingEndTimeFound == 0) {
        IR_ERROR("Keyword %s not found in pointing header", "End_time");
        level->inError = 1;
      }
    }
    if (level->inError != 0) return 0;
  }
  level->fileState = state;
  return 1;
}

IRFileLevelInfo_t* IRGetCurrentFileLevel() { return IRCurrentFileLevelInfo; }

int IRIsToplevelFile() { return IRNrOfFileLevels == 1 ? 1 : 0; }

void IRSetFileInError() {
  if (IRCurrentFileLevelInfo != nullptr) IRCurrentFileLevelInfo->inError = 1;
}

void IRCleanupInfoMessages(IRFileLevelInfo_t* level) {
  IRFreeInfoMessages(&level->nrOfPendingMessages, &level->pendingMessages);
}

void IRFreeInfoMessages(int* count, IRInfoMessage_t*** messages) {
  for (int i = 0; i < *count; ++i) {
    IRFreeStepNumber(&(*messages)[i]->step);
    IRFreeMemory((*messages)[i]);
  }
  IRFreeSafeMemory(reinterpret_cast<void**>(messages));
  *count = 0;
}

void IRFreeStepNumber(IRStepNumber_t* number) {
  IRFreeSafeMemory(reinterpret_cast<void**>(&number->number));
  number->nrOfNumbers = 0;
}

YRKBool_t IRCopyStepNumber(const IRStepNumber_t* source, IRStepNumber_t* target) {
  target->nrOfNumbers = 0;
  target->number = nullptr;
  if (source->nrOfNumbers == 0) return 1;
  size_t capacity = 0;
  void* numbers = IRMaxAllocateMemory(nullptr, source->nrOfNumbers - 1, &capacity, static_cast<int>(sizeof(int)),
                                      __FILE__, __LINE__);
  if (numbers == nullptr) return 0;
  std::memcpy(numbers, source->number, sizeof(int) * static_cast<size_t>(source->nrOfNumbers));
  target->number = static_cast<int*>(numbers);
  target->nrOfNumbers = source->nrOfNumbers;
  return 1;
}

void IRIgnoreRemainingParams() {
  IRFileLevelInfo_t* level = IRCurrentFileLevelInfo;
  if (level != nullptr && level->fdBlock.blockOpen != 0) level->fdBlock.ignoreParameters = 1;
}
