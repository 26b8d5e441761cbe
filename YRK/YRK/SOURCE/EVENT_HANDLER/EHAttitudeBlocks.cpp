// Custom and GSEP attitude blocks: custom records timed relative to events,
// the blocks' consistency, and the requests they must cover.
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPointingChecks.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolution.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

const double kSearchMargin = 0.5;
const char* const kCustomContext = "In resolving custom pointing record events";

std::string pointingDate(double time) { return EHDateText(IRPointingRefDate + time); }

// The messages that tell custom blocks from the blocks of a GSEP file.
struct BlockTexts {
  const char* fileName;  // null for custom blocks
  const char* tooFew;
  const char* notConsecutive;
  const char* consecutiveNote;
  const char* overlapping;
  const char* blockTimes;
};

const BlockTexts kCustom = {nullptr,
                            "Not enough records in custom pointing block",
                            "Invalid custom pointing record event %s",
                            "Event time %s not consecutive within block",
                            "Overlapping custom pointing block found",
                            "Custom block with start time %s end time %s"};

BlockTexts gsepTexts(const char* fileName) {
  return {fileName,
          "Not enough records in GSEP pointing block",
          "Invalid GSEP pointing record time %s",
          "Record time not consecutive within block",
          "Overlapping GSEP pointing block found",
          "GSEP block with start time %s end time %s"};
}

void fileLine(const BlockTexts& texts) {
  if (texts.fileName != nullptr) EH_NOTE("In GSEP pointing file %s", texts.fileName);
}

// "LABEL_count delta" of a record's resolved event.
std::string recordEvent(const IRTimeEntry_t* time) {
  char delta[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 0, delta, time->hasDelta != 0 ? time->deltaTime : 0);
  return std::string(time->eventLabel) + "_" + std::to_string(time->eventCount) + " " + delta;
}

bool overlaps(const IRCustomBlock_t* a, const IRCustomBlock_t* b) {
  return (a->startTime >= b->startTime && a->startTime < b->endTime) ||
         (a->endTime > b->startTime && a->endTime <= b->endTime) ||
         (a->startTime < b->startTime && a->endTime > b->endTime);
}

// Checks the blocks of one list (custom, or one GSEP file); false after an
// internal error (a record still without time).
bool validateBlocks(IRCustomBlock_t** blocks, int count, const BlockTexts& texts) {
  for (int b = 0; b < count; ++b) {
    IRCustomBlock_t* block = blocks[b];
    block->isValid = 0;
    if (block->nrOfRecords < 2) {
      EH_ERROR_NO_TRACE("%s", texts.tooFew);
      fileLine(texts);
      EH_NOTE("A block must contain at least 2 records");
      continue;
    }
    bool valid = true;
    for (int r = 0; r < block->nrOfRecords; ++r) {
      const IRCustomRecord_t* record = block->record[r];
      if (record->timeKind != IR_TIME_ENTRY || record->timeEntry == nullptr) {
        EHReportInternalError(6007);
        return false;
      }
      const double time = record->timeEntry->time;
      if (r == 0) {
        block->startTime = block->endTime = time;
      } else if (time > block->endTime) {
        block->endTime = time;
      } else {
        valid = false;
        const std::string shown = texts.fileName != nullptr ? pointingDate(time) : recordEvent(record->timeEntry);
        EH_ERROR_NO_TRACE(texts.notConsecutive, shown.c_str());
        fileLine(texts);
        EH_NOTE(texts.consecutiveNote, pointingDate(time).c_str());
      }
    }
    if (!valid) continue;
    block->isValid = 1;
    for (int earlier = b - 1; earlier >= 0; --earlier) {
      const IRCustomBlock_t* other = blocks[earlier];
      if (other->isValid == 0 || !overlaps(block, other)) continue;
      EH_ERROR_NO_TRACE("%s", texts.overlapping);
      fileLine(texts);
      EH_NOTE(texts.blockTimes, pointingDate(block->startTime).c_str(), pointingDate(block->endTime).c_str());
      EH_NOTE("overlaps with block start time %s end time %s", pointingDate(other->startTime).c_str(),
              pointingDate(other->endTime).c_str());
      break;
    }
  }
  return true;
}

bool covered(IRCustomBlock_t** blocks, int count, double start, double end) {
  for (int b = 0; b < count; ++b)
    if (blocks[b]->isValid != 0 && blocks[b]->startTime <= start && blocks[b]->endTime >= end) return true;
  return false;
}

// A request a block must cover: timed, not an END, of known duration.
bool coverable(const IRTimelineEntry_s* entry, double* start, double* end) {
  const IRPointingDef_t* pointing = entry->pointingDef;
  if (pointing == nullptr || pointing->requestKind == IR_POINTING_END || pointing->durationGiven == 0) return false;
  if (!EHRequestTime(entry, start)) return false;
  *end = *start + pointing->duration;
  return true;
}

void requestTimes(double start, double end) {
  EH_NOTE("For request with start time %s end time %s", pointingDate(start).c_str(), pointingDate(end).c_str());
}

// "DAP<e>N<n>H<h>": ecliptic and north 1 when TRUE, HGA 2 for HGA2.
std::string gsepFlags(const PTRRequest_t& r) {
  std::string flags = "DAP";
  flags += r.ecliptic == 2 ? '1' : '0';
  flags += 'N';
  flags += r.north == 2 ? '1' : '0';
  flags += 'H';
  flags += r.hga == 2 ? '2' : '1';
  return flags;
}

void checkGSEPRequest(const PTRRequest_t& r, double start, double end) {
  const char* undefined = nullptr;
  if (r.ecliptic == 0) {
    undefined = "Ecliptic flag undefined for GSEP request";
  } else if (r.north == 0) {
    undefined = "North flag undefined for GSEP request";
  } else if (r.hga == 0) {
    undefined = "HGA selected flag undefined for GSEP request";
  }
  if (undefined != nullptr) {
    EH_ERROR_NO_TRACE("%s", undefined);
    return requestTimes(start, end);
  }
  for (int f = 0; f < IRNrOfGSEPFiles; ++f) {
    const IRGSEPFile_t* file = IRGSEPFile[f];
    if (file->eclipticFlag != r.ecliptic || file->northFlag != r.north || file->hgaFlag != r.hga ||
        file->version != r.gsepVersion)
      continue;
    if (covered(file->block, file->nrOfBlocks, start, end)) return;
    EH_ERROR_NO_TRACE("GSEP pointing request not covered in file");
    EH_NOTE("In GSEP pointing file %s", file->fileName);
    return requestTimes(start, end);
  }
  char version[16];
  std::snprintf(version, sizeof version, "%05d", r.gsepVersion);
  EH_ERROR_NO_TRACE("No matching GSEP pointing file found");
  EH_NOTE("With flags %s and version %s", gsepFlags(r).c_str(), version);
  requestTimes(start, end);
}

}  // namespace

bool EHBelowExecutionLevel() { return EHGetErrorSeverity() < EHExecutionLevel && EHExecutionState != EH_STATE_ERROR; }

void EHResolveCustomPointing() {
  if (!EHAnySourceFromFiles()) return;
  double maxOffset = 0;
  double minOffset = 0;
  for (int b = 0; b < IRNrOfCustomBlocks; ++b)
    for (int r = 0; r < IRCustomBlock[b]->nrOfRecords; ++r) {
      const IRCustomRecord_t* record = IRCustomBlock[b]->record[r];
      if (record->timeKind != IR_EVENT_ENTRY || record->eventEntry == nullptr) continue;
      const double delta = record->eventEntry->hasDelta != 0 ? record->eventEntry->deltaTime : 0;
      if (delta > maxOffset) maxOffset = delta;
      if (delta < minOffset) minOffset = delta;
    }
  const double listStart = EHListStart(EH_POINTING_ENTRY);
  const double listEnd = EHListEnd(EH_POINTING_ENTRY);
  double resolverStart = 0;
  double resolverEnd = 0;
  if (!EHCheckResolverWindow(listStart, listEnd, maxOffset, minOffset, kCustomContext, &resolverStart, &resolverEnd))
    return;
  for (int b = 0; b < IRNrOfCustomBlocks; ++b)
    for (int r = 0; r < IRCustomBlock[b]->nrOfRecords; ++r) {
      IRCustomRecord_t* record = IRCustomBlock[b]->record[r];
      if (record->timeKind != IR_EVENT_ENTRY || record->eventEntry == nullptr) continue;
      EHResolveRequest_t request{};
      request.eventEntry = record->eventEntry;
      request.type = EH_POINTING_ENTRY;
      request.index = -1;
      request.item = EHGetEventState(record->eventEntry->eventLabel, nullptr, nullptr, nullptr, &request.state);
      if (request.item == nullptr) return EHReportInternalError(6006);
      request.listStart = listStart;
      request.listEnd = listEnd;
      request.lower = resolverStart - kSearchMargin;
      request.upper = resolverEnd + kSearchMargin;
      request.minNumber = request.maxNumber = 1;
      request.counted = 1;
      request.countFrom = record->eventEntry->countFrom;
      request.countTo = record->eventEntry->countTo;
      request.record = record;
      EHResolveToTimeEntries(request);
    }
}

void EHValidateCustomPointing() {
  if (!EHAnySourceFromFiles()) return;
  if (!validateBlocks(IRCustomBlock, IRNrOfCustomBlocks, kCustom) || !EHBelowExecutionLevel()) return;
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    const IRTimelineEntry_s* entry = IRPointingRequest[i];
    double start = 0;
    double end = 0;
    if (!coverable(entry, &start, &end) || entry->pointingDef->request.mode != PTR_MODE_CUSTOM) continue;
    if (covered(IRCustomBlock, IRNrOfCustomBlocks, start, end)) continue;
    EH_ERROR_NO_TRACE("Custom pointing request not covered in file");
    requestTimes(start, end);
  }
}

void EHCheckGSEPPointing() {
  for (int f = 0; f < IRNrOfGSEPFiles; ++f) {
    IRGSEPFile_t* file = IRGSEPFile[f];
    if (file->nrOfBlocks == 0) EH_ERROR_NO_TRACE("No blocks in GSEP pointing file %s", file->fileName);
    if (!validateBlocks(file->block, file->nrOfBlocks, gsepTexts(file->fileName))) return;
  }
  if (!EHBelowExecutionLevel()) return;
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    const IRTimelineEntry_s* entry = IRPointingRequest[i];
    double start = 0;
    double end = 0;
    if (!coverable(entry, &start, &end) || entry->pointingDef->request.gsepVersionGiven == 0) continue;
    checkGSEPRequest(entry->pointingDef->request, start, end);
  }
}

int EHCheckGSEPData() {
  EHResetErrorBuffer();
  EHValidateCustomPointing();
  EHJudgeErrorBuffer();
  return EHGetErrorSeverity() < EHExecutionLevel ? 1 : 0;
}
