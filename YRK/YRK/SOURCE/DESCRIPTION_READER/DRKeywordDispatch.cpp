// Dispatch of a parsed statement: the keyword's row, the stack of open
// sections, the keyword statuses, the item check, and the hand-over to the
// keyword processing.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRProcessing.h"

int DRKeywordStatus[DR_NR_OF_KEYWORDS];
DRSectionItem_t** DRSection = nullptr;
int DRSectionLevel = -1;

namespace {

int DRSectionCount = 0;  // entries of DRSection in use (DRSectionLevel + 1)

// Every keyword of the section, and those allowed anywhere, get the status.
void setSectionStatus(int section, int status) {
  for (int k = 0; k < DR_NR_OF_KEYWORDS; ++k)
    if (DRDataKeyword[k].section == section || DRDataKeyword[k].section == DR_SECTION_ANY) DRKeywordStatus[k] = status;
}

DRSectionItem_t* pushSection(int section) {
  DRSectionItem_t* level = DRNewRecord(DRSection, DRSectionCount);
  if (level == nullptr) return nullptr;
  level->section = section;
  DRSectionLevel = DRSectionCount - 1;
  return level;
}

void popSection() {
  DRFreeMemory(DRSection[DRSectionLevel]);
  DRSection[DRSectionLevel] = nullptr;
  --DRSectionCount;
  --DRSectionLevel;
}

void inheritIgnoreFlags(DRSectionItem_t* level, const DRSectionItem_t* below) {
  level->skip = below != nullptr ? below->skip : 0;
  level->excluded = below != nullptr ? below->excluded : 0;
}

const DRSectionItem_t* levelBelow() { return DRSectionLevel > 0 ? DRSection[DRSectionLevel - 1] : nullptr; }

int findKeyword(const char* keyword) {
  if (YRKCompareLabels(keyword, "Parameter_update")) return DR_KW_PARAMETER_UWR;
  for (int k = 0; k < DR_NR_OF_KEYWORDS; ++k)
    if (YRKCompareLabels(DRDataKeyword[k].label, keyword)) return k;
  return -1;
}

// The parent section in which a link to the section must stand.
int linkParent(int section) {
  switch (section) {
    case DR_SECTION_EXPERIMENT:
      return DR_SECTION_TOPLEVEL;
    case DR_SECTION_MODULE_STATE:
      return DR_SECTION_MODULE;
    case DR_SECTION_PARAMETER_VALUE:
      return DR_SECTION_PARAMETER;
    default:
      return DR_SECTION_EXPERIMENT;
  }
}

bool fitsAt(const DRDataKeyword_t& row, int section) {
  if (section == row.section) return true;
  // Instances fit in a further instance of their section; a plain keyword
  // may name a second section in which it also stands.
  if (row.kind == DR_KIND_INSTANCE) return section == row.ownSection;
  return row.kind == DR_KIND_PLAIN && row.ownSection != DR_SECTION_ANY && section == row.ownSection;
}

// The level at which the statement fits, or -1.
int fittingLevel(const DRDataKeyword_t& row, int linkedSection) {
  for (int level = DRSectionLevel; level >= 0; --level) {
    const int section = DRSection[level]->section;
    if (linkedSection >= 0) {
      if (section == linkParent(linkedSection)) return level;
    } else if (row.section == DR_SECTION_ANY || fitsAt(row, section)) {
      return level;
    }
  }
  return -1;
}

void processLink(DRSyntaxData_t* syntax, int linkedSection) {
  DRSectionItem_t* level = pushSection(linkedSection);
  if (level == nullptr) return;
  inheritIgnoreFlags(level, levelBelow());
  setSectionStatus(linkedSection, DR_STATUS_ALLOWED);
  if (linkedSection == DR_SECTION_EXPERIMENT && syntax->nrOfItems > 1 && CRCheckIfIncluded(syntax->item[1]->text) == 0)
    level->excluded = 1;
  if (level->skip == 0 && level->excluded == 0)
    DRProcessKeywordItems(DR_KW_LINK_SECTION, syntax->nrOfItems, syntax->item);
}

// Returns false when the statement is dropped.
bool openCounter(const DRDataKeyword_t& row) {
  if (DRKeywordStatus[row.id] == DR_STATUS_UNCOUNTED) {
    DR_ERROR("Instances already found for keyword %s", row.label);
    return false;
  }
  DRSectionItem_t* level = pushSection(row.ownSection);
  if (level == nullptr) return false;
  inheritIgnoreFlags(level, levelBelow());
  level->counted = level->skip == 0 && level->excluded == 0 ? 1 : 0;
  // Only the section's instance keyword may follow its counter.
  setSectionStatus(row.ownSection, DR_STATUS_NOT_ALLOWED);
  return true;
}

// Returns false when the statement is dropped.
bool openInstance(const DRDataKeyword_t& row) {
  const int counter = row.id - 1;
  if (DRSection[DRSectionLevel]->section != row.ownSection) {
    if (DRKeywordStatus[counter] == DR_STATUS_GIVEN) {
      DR_ERROR("Not allowed to define new section %s", DRSectionLabel[row.ownSection]);
      DR_NOTE("Keyword %s has already been encountered", DRDataKeyword[counter].label);
      return false;
    }
    if (pushSection(row.ownSection) == nullptr) return false;
    if (DRKeywordStatus[counter] == DR_STATUS_ALLOWED) DRKeywordStatus[counter] = DR_STATUS_UNCOUNTED;
  }
  DRSectionItem_t* level = DRSection[DRSectionLevel];
  inheritIgnoreFlags(level, levelBelow());
  if (DRKeywordStatus[row.id] == DR_STATUS_GIVEN) DRKeywordStatus[row.id] = DR_STATUS_ALLOWED;
  setSectionStatus(row.ownSection, DR_STATUS_ALLOWED);
  if (level->counted != 0 && level->found >= level->expected) {
    DR_ERROR("Too many instances in section %s", DRSectionLabel[row.ownSection]);
    DR_NOTE("Exceeded maximum of %d, instance ignored", level->expected);
    level->skip = 1;
    return false;
  }
  ++level->found;
  return true;
}

void refuseItems(const DRDataKeyword_t& row) {
  if (row.kind == DR_KIND_COUNTER) {
    if (DRSectionLevel > 0) popSection();
    if (DRKeywordStatus[row.id] == DR_STATUS_GIVEN) DRKeywordStatus[row.id] = DR_STATUS_ALLOWED;
  } else if (row.kind == DR_KIND_INSTANCE) {
    DRSection[DRSectionLevel]->skip = 1;
    DRSection[DRSectionLevel]->counted = 0;
  }
}

}  // namespace

void DRFreeSectionStack() {
  DRFreeList(DRSection, DRSectionCount, +[](DRSectionItem_t* level) { DRFreeMemory(level); });
  DRSectionLevel = -1;
}

void DRInitialiseSyntaxData() {
  DRInitialiseRecords();
  pushSection(DR_SECTION_TOPLEVEL);
  for (int k = 0; k < DR_NR_OF_KEYWORDS; ++k) {
    const int section = DRDataKeyword[k].section;
    DRKeywordStatus[k] = section == DR_SECTION_ANY || section == DR_SECTION_TOPLEVEL ? DR_STATUS_ALLOWED
                                                                                      : DR_STATUS_NOT_ALLOWED;
  }
}

DRSectionItem_t* DRTopSection() { return DRSectionLevel >= 0 ? DRSection[DRSectionLevel] : nullptr; }

void DRCloseSections(int level) {
  while (DRSectionLevel > level && DRSectionLevel >= 0) {
    const DRSectionItem_t* open = DRSection[DRSectionLevel];
    if (open->counted != 0 && open->found < open->expected) {
      // The section closes at the line after its last instance, or at the end
      // of the files: the place of the count is its counter's line.
      const bool inExperiment = open->experiment[0] != '\0';
      DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                          "Not enough instances in section %s: %d counted, %d found (%s%s%s%s)",
                          DRSectionLabel[open->section], open->expected, open->found,
                          inExperiment ? "experiment " : "", open->experiment, inExperiment ? " " : "",
                          open->position);
      DR_NOTE("Expected %d instances but only got %d", open->expected, open->found);
    }
    popSection();
  }
  if (DRSectionLevel < 0) DRFreeSectionStack();
}

void DRProcessSyntaxData(DRSyntaxData_t* syntax) {
  if (DRSectionLevel < 0 || DRLoadStopped != 0) return;
  const int id = findKeyword(syntax->keyword);
  if (id < 0) {
    DR_ERROR("Unknown keyword %s found", syntax->keyword);
    return;
  }
  const DRDataKeyword_t& row = DRDataKeyword[id];
  int linkedSection = -1;
  if (row.kind == DR_KIND_LINK) {
    int code = 0;
    if (!DRCheckKeywordItems(id, syntax->nrOfItems, syntax->item)) return;
    // Only the sections with a label in the group can be linked.
    if (!DRCheckEnumeration(syntax->item[0]->text, DR_ENUM_SECTION, &code)) return;
    linkedSection = code;
  }
  const int level = fittingLevel(row, linkedSection);
  if (level < 0) {
    const char* current = DRSectionLabel[DRSection[DRSectionLevel]->section];
    if (linkedSection >= 0) {
      DR_ERROR("Link section %s not allowed in section %s", DRSectionLabel[linkedSection], current);
    } else {
      DR_ERROR("Keyword %s not allowed in section %s", row.label, current);
    }
    return;
  }
  DRCloseSections(level);
  if (linkedSection >= 0) {
    processLink(syntax, linkedSection);
    return;
  }
  const DRSectionItem_t* current = DRSection[DRSectionLevel];
  const bool ignored = current->skip != 0 || current->excluded != 0;
  if (row.kind == DR_KIND_PLAIN && ignored && row.section == current->section) return;
  if (DRKeywordStatus[id] == DR_STATUS_NOT_ALLOWED) {
    DR_ERROR("Keyword %s not yet allowed, ignored", row.label);
    return;
  }
  if (DRKeywordStatus[id] == DR_STATUS_GIVEN) {
    DR_ERROR("Keyword %s already encountered, ignored", row.label);
    return;
  }
  if (DRKeywordStatus[id] == DR_STATUS_ALLOWED && row.section != DR_SECTION_ANY) DRKeywordStatus[id] = DR_STATUS_GIVEN;
  if (row.kind == DR_KIND_COUNTER && !openCounter(row)) return;
  if (row.kind == DR_KIND_INSTANCE && !openInstance(row)) return;
  if (row.kind == DR_KIND_PLAIN && syntax->nrOfItems == 0) return;
  const DRSectionItem_t* target = DRSection[DRSectionLevel];
  if (target->skip != 0 || target->excluded != 0) return;
  if (!DRCheckKeywordItems(id, syntax->nrOfItems, syntax->item)) {
    refuseItems(row);
    return;
  }
  DRProcessKeywordItems(id, syntax->nrOfItems, syntax->item);
}
