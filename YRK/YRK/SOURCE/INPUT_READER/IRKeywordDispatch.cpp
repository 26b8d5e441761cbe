// Line dispatch: statements to the statement module, keywords through their
// placement and the generic item check to their effects.
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatements.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKKeywordLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const IRDataKeyword_t* findKeyword(const char* label) {
  for (const IRDataKeyword_t& row : IRDataKeyword)
    if (YRKCompareLabels(row.label, label)) return &row;
  return nullptr;
}

void diagnose(const IRDataKeyword_t* keyword) {
  IR_NOTE("Keyword %s expects %s", keyword->label,
          YRKKeywordExpectation(keyword->minDatasets, keyword->maxDatasets, keyword->nrOfItems,
                                IRDataTypeLabel[keyword->item[0].type])
              .c_str());
  if (keyword->nrOfItems == 1) return;
  std::string items;
  for (int i = 0; i < keyword->nrOfItems; ++i) {
    if (i > 0) items += " | ";
    const char* label = IRDataTypeLabel[keyword->item[i].type];
    items += keyword->item[i].mandatory != 0 ? std::string(label) : "[" + std::string(label) + "]";
  }
  IR_NOTE("%s", items.c_str());
}

int fail(const IRDataKeyword_t* keyword) {
  diagnose(keyword);
  return 0;
}

// Placement of a keyword in the current file; false when the line ends here.
bool placed(const IRDataKeyword_t* keyword, IRFileLevelInfo_t* level, int fdPtrFile) {
  if (level->fileType == IR_FILE_POR) {
    if (keyword->allowedInPOR != 0) return true;
    IR_ERROR("Keyword %s not allowed in POR file", keyword->label);
    return false;
  }
  if (fdPtrFile != 0) {
    if (keyword->allowedInFDPTR != 0) return true;
    IR_ERROR("Keyword %s not allowed in VOXA FD PTR file", keyword->label);
    return false;
  }
  if (keyword->fileState > level->fileState) return IRCheckAndSetFileState(keyword->fileState) != 0;
  if (keyword->fileState == level->fileState) return true;
  if (level->fileState == IR_STATE_INCLUDES) {
    IR_ERROR("Keyword %s not allowed outside file header", keyword->label);
  } else {
    IR_ERROR("Keyword %s not allowed in timeline body", keyword->label);
  }
  return false;
}

}  // namespace

int IRCheckKeywordItems(const IRDataKeyword_t* keyword, int nrOfItems, IRSyntaxItem_t** items) {
  const int maximum = keyword->maxDatasets;
  int t = 0;
  int i = 0;
  int d = 0;
  while (t < nrOfItems) {
    if (d == maximum) {
      d = maximum + 1;
      break;
    }
    IRDataItem_t expected = keyword->item[i];
    // An unmatched trailing token of the last dataset is an error, not a skip.
    if (d == maximum - 1 && i == keyword->nrOfItems - 1) expected.mandatory = 1;
    if (IRCheckItem(t, items, &expected) != 0) {
      t += 1 + items[t]->nrOfParameters;
    } else if (expected.mandatory != 0) {
      return fail(keyword);
    }
    if (++i == keyword->nrOfItems) {
      i = 0;
      ++d;
    }
  }
  if (d <= maximum && i > 0) {
    while (i < keyword->nrOfItems && keyword->item[i].mandatory == 0) ++i;
    if (i < keyword->nrOfItems) {
      IR_ERROR("Missing %s item in dataset", IRDataTypeLabel[keyword->item[i].type]);
      return fail(keyword);
    }
    ++d;
  }
  const bool single = keyword->nrOfItems == 1;
  if (d < keyword->minDatasets) {
    IR_ERROR("%s", single ? "Not enough items found" : "Not enough datasets found");
    return fail(keyword);
  }
  if (d > maximum) {
    IR_ERROR("%s", single ? "Too many items found" : "Too many datasets found");
    return fail(keyword);
  }
  return 1;
}

void IRProcessSyntaxData(IRSyntaxData_t* line, int fdPtrFile, IRTimelineType_t type) {
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level == nullptr || level->inError != 0 || line->nrOfItems == 0) return;
  if (line->isKeyword == 0) {
    if (level->fileType == IR_FILE_POR) {
      IR_ERROR("Timeline entry not allowed in POR file");
    } else if (fdPtrFile != 0) {
      IR_ERROR("Pointing request not allowed in VOXA FD PTR");
    } else {
      IRProcessTimelineEntry(line, type);
    }
    return;
  }
  const IRDataKeyword_t* keyword = findKeyword(line->keyword);
  if (keyword == nullptr) {
    IR_ERROR("Unknown keyword %s found", line->keyword);
    return;
  }
  if (!placed(keyword, level, fdPtrFile)) return;
  if (IRCheckKeywordItems(keyword, line->nrOfItems, line->items) != 0) {
    IRProcessKeywordItems(static_cast<IRKeywordID_t>(keyword->id), line->nrOfItems, line->items);
    return;
  }
  if (keyword->headerCritical != 0) level->inError = 1;
  if (keyword->id == IR_KW_INCLUDE_FILE || keyword->id == IR_KW_INCLUDE) IRCleanupInfoMessages(level);
}
