// The ITL file writer: settings, header, file-level keywords and the loop over
// the timeline entries.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWBlockExpansion.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWITLState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTextFileHeader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"

int OWITLTimeType = 1;
int OWITLTimeFormat = YRK_TIME_FORMAT_ITL;
int OWITLAlignDate = 1;
int OWITLUseEDFData = 1;
int OWITLKeepLabels = 1;
int OWITLForceAliases = 0;
int OWITLNewLineDOS = 0;
int OWITLOrbitHeader = 0;
int OWITLPTRSummary = 0;
int OWITLExpandBlocks = 0;
int OWITLWritePartial = 1;

const char* OWITLNewLine = "\n";
double OWITLReferenceDate = 0;
double OWITLReferenceTime = 0;
int OWITLCurrentOrbit = 0;

namespace {

bool OWITLHasFixedDate = false;
double OWITLFixedDate = 0;

YRKTimeFormat_t format() { return static_cast<YRKTimeFormat_t>(OWITLTimeFormat); }

void header(FILE* file, const char* fileName, const std::string& generated) {
  const char* nl = OWITLNewLine;
  std::fprintf(file, "#%s# ITL Filename:    %s%s", nl, fileName, nl);
  std::fprintf(file, "# Generation Time: %s (UTC)%s#%s", generated.c_str(), nl, nl);
  OWWriteTemplateLines(file, "#", nl, false);
  OWWriteInputFileLines(file, "#", nl);
  std::fprintf(file, "#%s%s", nl, nl);
}

void fileKeywords(FILE* file) {
  const char* nl = OWITLNewLine;
  std::fprintf(file, "# File Version%s# (mandatory at top level)%s", nl, nl);
  std::fprintf(file, "Version: %u%s%s", static_cast<unsigned>(IRGetTimelineVersion()), nl, nl);
  if (OWITLTimeType == 1) {
    std::fprintf(file, "# Reference Date%s# (mandatory when using relative times)%s", nl, nl);
    std::fprintf(file, "Ref_date: %s%s%s", OWITLDate(OWITLReferenceDate, 0, 1).c_str(), nl, nl);
  }
  std::fprintf(file, "# Time Window%s# (mandatory at top level)%s", nl, nl);
  std::fprintf(file, "Start_time: %s%s", OWITLEntryTime(IRGetTimelineStartTime(), 0, 1).c_str(), nl);
  std::fprintf(file, "End_time: %s%s%s", OWITLEntryTime(IRGetTimelineEndTime(), 0, 1).c_str(), nl, nl);
}

void initialSettings(FILE* file) {
  const char* nl = OWITLNewLine;
  if (IRGetNrOfInitModes() > 0) {
    std::fprintf(file, "# Initial Mode Settings%s# (%d initial modes)%s", nl, IRGetNrOfInitModes(), nl);
    for (int i = 0; i < IRGetNrOfInitModes(); ++i)
      std::fprintf(file, "Init_mode: %s %s%s", IRGetInitMode(i)->experiment, IRGetInitMode(i)->mode, nl);
    std::fputs(nl, file);
  }
  if (IRGetNrOfInitMSs() > 0) {
    std::fprintf(file, "# Initial Module State Settings%s# (%d initial module states)%s", nl, IRGetNrOfInitMSs(), nl);
    for (int i = 0; i < IRGetNrOfInitMSs(); ++i) {
      const IRInitMS_t* ms = IRGetInitMS(i);
      std::fprintf(file, "Init_MS: %s %s %s%s", ms->experiment, ms->module, ms->moduleState, nl);
    }
    std::fputs(nl, file);
  }
  if (IRGetNrOfInitMemories() > 0) {
    std::fprintf(file, "# Initial Memory Settings%s# (%d initial memory states)%s", nl, IRGetNrOfInitMemories(), nl);
    for (int i = 0; i < IRGetNrOfInitMemories(); ++i) {
      const IRInitMemory_t* m = IRGetInitMemory(i);
      std::fprintf(file, "Init_memory: %s %g [%s] %g [%s]%s", m->experiment, m->localMemory, "Mbytes",
                   m->accumulatedData, "Mbytes", nl);
    }
    std::fputs(nl, file);
  }
  if (IRGetNrOfInitDataStores() > 0) {
    std::fprintf(file, "# Initial Data Store Settings%s# (%d initial data store states)%s", nl,
                 IRGetNrOfInitDataStores(), nl);
    for (int i = 0; i < IRGetNrOfInitDataStores(); ++i) {
      const IRInitDataStore_t* d = IRGetInitDataStore(i);
      std::fprintf(file, "Init_data_store: %s %s %g [%s] %g [%s]%s", d->experiment, d->dataStore, d->localMemory,
                   "Mbytes", d->accumulatedData, "Mbytes", nl);
    }
    std::fputs(nl, file);
  }
}

const char* const kPTRMTLCommands[5] = {"", "MANDATORY", "OPTIONAL", "IGNORE", "NEVER"};

void includesAndSources(FILE* file) {
  const char* nl = OWITLNewLine;
  const int commands = IRGetPTRMTLCommands();
  if (commands >= 1 && commands <= 4)
    std::fprintf(file, "# PTR MTL Commands Type%sPTR_MTL_commands: %s%s%s", nl, kPTRMTLCommands[commands], nl, nl);
  OWWriteGlobalIncludes(file, nl, IRNrOfTimelineIncludes, IRTimelineInclude,
                        [](double offset) { return OWITLRelativeTime(offset, 0, 1); });
  if (CRGetYRKBooleanSetting(WRITE_ITL_SOURCE_FILES) != 0 && IRGetNrOfSourceFiles() > 0) {
    std::fprintf(file, "# Timeline Source Files%s# (%d source files)%s", nl, IRGetNrOfSourceFiles(), nl);
    for (int i = 0; i < IRGetNrOfSourceFiles(); ++i) {
      const char* name = IRGetSourceFile(i);
      if (YRKCanBeQuoted(name))
        std::fprintf(file, "Source_file: \"%s\"%s", name, nl);
      else
        std::fprintf(file, "# Source_file left out: its name holds a double quote or a line end%s", nl);
    }
    std::fputs(nl, file);
  }
}

// The block of an entry that is written as its members.
DRAction_s* expandable(const IRTimelineEntry_s* entry) {
  return OWITLUseEDFData != 0 && OWITLExpandBlocks != 0 ? OWExpandableBlock(entry) : nullptr;
}

void writeExpanded(FILE* stream, int index, DRAction_s* block, bool first) {
  IRTimelineEntry_s* entry = IRGetTimelineEntry(index);
  std::vector<OWBlockMember> members = OWExpandBlock(index, block, OW_LISTED_VALUES);
  OWExpandedEntry expanded(entry);
  for (size_t m = 0; m < members.size(); ++m) {
    expanded.place(members[m]);
    OWWriteITLEntry(stream, entry, first && m == 0 ? 1 : 0);
  }
}

int entryCount() {
  int count = 0;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    const IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    if (entry->entryKind == IR_INCLUDE_ENTRY) {
      ++count;
    } else if (entry->entryKind == IR_ACTION_ENTRY && entry->actionDef != nullptr &&
               entry->actionDef->operationType != 1) {
      const DRAction_s* block = expandable(entry);
      count += block != nullptr ? OWBlockLeafCount(block, entry->actionDef->experiment) : 1;
    }
  }
  return count;
}

}  // namespace

const char* OWITLLineEnd() { return OWITLNewLineDOS != 0 ? "\r\n" : "\n"; }

std::string OWITLRelativeTime(double seconds, int aligned, int compact) {
  char text[88];
  YRKFormatTimeValue(format(), aligned, compact, text, seconds);
  return text;
}

std::string OWITLDate(double date, int aligned, int compact) {
  char text[88];
  YRKFormatDateValue(format(), aligned, compact, text, date);
  return text;
}

std::string OWITLEntryTime(double time, int aligned, int compact) {
  if (OWITLTimeType == 1) return OWITLRelativeTime(time + OWITLReferenceTime, aligned, compact);
  return OWITLDate(time + OWITLReferenceDate + OWITLReferenceTime, aligned, compact);
}

void OWSetITLTimeType(int timeType) { OWITLTimeType = timeType; }
void OWSetITLTimeFormat(int timeFormat) { OWITLTimeFormat = timeFormat; }
void OWSetITLAlignDate(int align) { OWITLAlignDate = align; }
void OWSetITLUseEDFData(int use) { OWITLUseEDFData = use; }
void OWSetITLLabelPolicy(int keepLabels, int forceAliases) {
  OWITLKeepLabels = keepLabels;
  OWITLForceAliases = forceAliases;
}
void OWSetITLNewLineDOS(int dos) { OWITLNewLineDOS = dos; }
void OWSetITLOrbitHeader(int header) { OWITLOrbitHeader = header; }
void OWSetITLPTRSummary(int summary) { OWITLPTRSummary = summary; }
void OWSetITLExpandBlocks(int expand) { OWITLExpandBlocks = expand; }
void OWSetITLWritePartial(int partial) { OWITLWritePartial = partial; }
void OWSetITLCreationDate(double date) {
  OWITLFixedDate = date;
  OWITLHasFixedDate = true;
}
void OWResetITLCreationDate() { OWITLHasFixedDate = false; }
void OWSetWriteObservationComments() {}

void OWWriteITLFile(FILE* stream, const char* fileName) {
  const std::string generated = OWITLDate(OWGenerationTime(OWITLHasFixedDate, OWITLFixedDate), 0, 0);
  OWITLNewLine = OWITLLineEnd();
  const char* nl = OWITLNewLine;
  header(stream, fileName, generated);
  const double reference = IRGetTimelineRefDate();
  OWITLReferenceDate = reference;
  OWITLReferenceTime = 0;
  if (OWITLTimeType == 1 && OWITLAlignDate != 0 && CRITLHasNoHeader == 0)
    YRKSplitDateTime(&OWITLReferenceDate, &OWITLReferenceTime, reference);
  if (CRITLHasNoHeader == 0) fileKeywords(stream);
  initialSettings(stream);
  includesAndSources(stream);
  std::fprintf(stream, "# Timeline Start%s# (%d timeline entries)%s%s", nl, entryCount(), nl, nl);
  OWITLCurrentOrbit = 0;
  for (int i = 0; i < IRGetNrOfTimelineEntries(); ++i) {
    IRTimelineEntry_s* entry = IRGetTimelineEntry(i);
    DRAction_s* block = expandable(entry);
    if (block != nullptr)
      writeExpanded(stream, i, block, i == 0);
    else
      OWWriteITLEntry(stream, entry, i == 0 ? 1 : 0);
  }
}
