// What timeline and pointing files hold besides statements: the lines of open
// pointing blocks, which the pointing handler reads, the one-word lines that
// open and close blocks, and the header parameters of pointing files.
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char IRPTRHeaderParams[IR_NR_OF_PTR_HEADER_PARAMS][IR_LABEL_SIZE] = {
    "FILENAME",  "VERSION", "CREATION_DATE", "FILE_CREATION_DATE", "PLANBEGIN",
    "PLANEND",   "ORBIT_FILE", "EVENT_FILE", "TMSS_FILE",          "CUSTOM_FILE"};

namespace {

enum { kPlanBegin = 4, kPlanEnd = 5, kCustomFile = 9 };

// The blocks of a timeline without pointing permission are read and dropped,
// reported unless pointing statements in timelines are to be ignored.
bool refusedInTimeline(const IRFileLevelInfo_t* level, const char* keyword) {
  if (level->fileType != IR_FILE_ITL || level->pointingAllowed != 0) return false;
  if (InputReaderGetPTRInITL() == 0) IR_ERROR("%s statement not allowed in timeline file", keyword);
  return true;
}

bool oneWord(IRSyntaxData_t* line, const char* word) {
  return line->nrOfItems == 1 && IRIsItemOfClass(line->items, 0, IR_ITEM_LABEL) &&
         YRKCompareLabels(line->items[0]->text, word);
}

// A finished flight-dynamics block leaves its requests in its record: its
// own entry, or the entries of its mosaic points instead, then its END entry
// when one is wanted.
void takeFDBlock(IRFileLevelInfo_t* level) {
  IRVOXAFDBlock_t& block = level->fdBlock;
  if (block.nrOfMosaicPoints > 0) {
    IRFreeTimelineEntry(block.entry);
    for (int i = 0; i < block.nrOfMosaicPoints; ++i) {
      IRAcceptPointingRequest(level, block.mosaicPoint[i]->entry);
      IRFreeMemory(block.mosaicPoint[i]);
    }
    IRFreeSafeMemory(reinterpret_cast<void**>(&block.mosaicPoint));
    block.nrOfMosaicPoints = 0;
  } else {
    IRAcceptPointingRequest(level, block.entry);
  }
  block.entry = nullptr;
  if (block.endEntryWanted != 0) IRAcceptPointingRequest(level, block.endEntry);
  block.endEntry = nullptr;
  block.endEntryWanted = 0;
}

bool continueBlock(IRSyntaxData_t* line, IRFileLevelInfo_t* level) {
  if (level->fdBlock.blockOpen != 0) {
    if (IRProcessVOXAFDRequest(line, level) != 0) takeFDBlock(level);
    return true;
  }
  if (level->inCustomBlock != 0) {
    IRProcessCustomPointing(line, level);
    return true;
  }
  if (level->isGSEPFile != 0) {
    IRProcessGSEPFileRecord(line, level);
    return true;
  }
  return false;
}

void openCustomBlock(IRFileLevelInfo_t* level, bool refused) {
  if (level->nrOfPendingMessages > 0) {
    IR_ERROR("Messages not allowed on custom pointing block");
    IRCleanupInfoMessages(level);
  }
  level->inCustomBlock = 1;
  level->customBlockEnded = 0;
  level->customBlockRefused = refused ? 1 : 0;
  if (!refused && IRNewRecord(IRCustomBlock, IRNrOfCustomBlocks) == nullptr) level->customBlockRefused = 1;
  if (level->isCustomFile == 0) IRCustomBlockFound = 1;
}

// A BEGIN that is not allowed opens a failed block: its lines are read and
// its END drops it. The skipping that a "C--" line asked for ends with its block.
void openFDBlock(IRFileLevelInfo_t* level, bool refused) {
  IRTimelineEntry_s* entry = IRNewStatementEntry(level);
  if (entry == nullptr) return;
  level->fdBlock.ignoreParameters = 0;
  IRBeginVOXAFDBlock(&level->fdBlock, entry, refused ? 1 : 0);
  if (level->fdBlock.blockOpen == 0) IRFreeTimelineEntry(entry);
}

int headerParameter(IRSyntaxData_t* line) {
  if (line->nrOfItems != 1) return -1;
  const IRSyntaxItem_t* item = line->items[0];
  if (item->isLabel == 0 || item->hasValue == 0 || item->hasUnit != 0 || item->rawEng != IR_RAW_ENG_NONE ||
      item->isFixed != 0 || item->nrOfParameters > 0)
    return -1;
  for (int p = 0; p < IR_NR_OF_PTR_HEADER_PARAMS; ++p)
    if (YRKCompareLabels(item->text, IRPTRHeaderParams[p])) return p;
  return -1;
}

void readCustomFileParameter(const IRSyntaxItem_t* item) {
  if (IRHasCustomFile != 0) {
    IR_ERROR("Custom attitude file already found");
    return;
  }
  const char* name = IRGetItemValue(item);
  if (item->valueCut != 0 || std::strlen(name) > IR_MAX_TOKEN) {
    IR_ERROR("File name %.99s... too long", name);
    IR_NOTE("A file name holds at most %d characters", IR_MAX_TOKEN);
    return;
  }
  IRReadAttitudeFile(name, true);
}

void processHeaderParameter(IRFileLevelInfo_t* level, const IRSyntaxItem_t* item, int parameter) {
  if (level->fileType == IR_FILE_ITL) {
    IR_ERROR("%s statement not allowed in timeline file", IRPTRHeaderParams[parameter]);
    return;
  }
  const char* value = IRGetItemValue(item);
  if (parameter == kPlanBegin) {
    if (IRProcessPlanBegin(value) == 0) level->inError = 1;
  } else if (parameter == kPlanEnd) {
    if (IRProcessPlanEnd(value) == 0) level->inError = 1;
  } else if (parameter == kCustomFile) {
    readCustomFileParameter(item);
  }
}

}  // namespace

bool IRProcessPointingLines(IRSyntaxData_t* line, IRFileLevelInfo_t* level) {
  if (continueBlock(line, level)) return true;
  const bool begin = oneWord(line, "BEGIN");
  const bool blockStart = oneWord(line, "BLOCK_START");
  bool refused = false;
  if (begin || blockStart) {
    refused = refusedInTimeline(level, begin ? "BEGIN" : "BLOCK_START");
  } else if (oneWord(line, "BLOCK_END")) {
    if (level->isCustomFile != 0) {
      IR_ERROR("BLOCK_END found without previous BLOCK_START");
      return true;
    }
  } else if (oneWord(line, "FILE_END")) {
    if (level->fileType == IR_FILE_ITL) IR_ERROR("%s statement not allowed in timeline file", "FILE_END");
    return true;
  }
  const int parameter = headerParameter(line);
  if (parameter >= 0) {
    processHeaderParameter(level, line->items[0], parameter);
    return true;
  }
  if (blockStart) {
    openCustomBlock(level, refused);
    return true;
  }
  if (level->isCustomFile != 0) {
    IR_ERROR("Pointing request not allowed in custom file");
    return true;
  }
  if (begin) {
    openFDBlock(level, refused);
    return true;
  }
  return false;
}
