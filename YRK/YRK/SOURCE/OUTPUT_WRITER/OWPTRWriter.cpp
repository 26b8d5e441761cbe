// The PTR file writer in the engine's own pointing line syntax, the PTR
// summary of the ITL and POR orbit headers, and the custom attitude file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWEventOptions.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTextFileHeader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

int OWPTRTimeType = 1;
int OWPTRTimeFormat = YRK_TIME_FORMAT_ITL;
int OWPTRAlignDate = 1;
int OWPTRNewLineDOS = 0;
int OWPTROrbitHeader = 0;
bool OWPTRHasFixedDate = false;
double OWPTRFixedDate = 0;

// Working state of one file.
const char* OWPTRNewLine = "\n";
char OWPTRCommentCharacter = '#';
double OWPTRReferenceDate = 0;
double OWPTRReferenceTime = 0;
int OWPTRCurrentOrbit = 0;
bool OWPTRSummaryRequest = false;

const double kMargin = 0.001;
// A custom record's event field and delta field hold 16 and 9 characters.
const size_t kEventFieldSize = 16;
const double kMaxCustomDelta = 86399.5;

const char* const kModeKeyword[14] = {"INVALID", "INERT",   "NADIR", "TRACK",   "LIMB",    "SPECULAR", "VELOCITY",
                                      "THRUST",  "WARMUP",  "MAINT", "MNT_WOL", "MNT_OCM", "MNT_SA",   "CUSTOM"};

YRKTimeFormat_t format() { return static_cast<YRKTimeFormat_t>(OWPTRTimeFormat); }

std::string dateText(double date, int aligned, int compact, YRKTimeFormat_t f = format()) {
  char text[88];
  YRKFormatDateValue(f, aligned, compact, text, date);
  return text;
}

std::string relativeText(double seconds, int aligned, int compact, YRKTimeFormat_t f = format()) {
  char text[88];
  YRKFormatTimeValue(f, aligned, compact, text, seconds);
  return text;
}

// A time relative to the pointing reference date, as written.
std::string pointingTime(double time, int aligned, int compact) {
  if (OWPTRTimeType == 1) return relativeText(time + OWPTRReferenceTime, aligned, compact);
  return dateText(time + OWPTRReferenceDate + OWPTRReferenceTime, aligned, compact);
}

void setReference() {
  const double reference = IRGetPointingRefDate();
  OWPTRReferenceDate = reference;
  OWPTRReferenceTime = 0;
  if (OWPTRTimeType == 1 && OWPTRAlignDate != 0 && CRITLHasNoHeader == 0)
    YRKSplitDateTime(&OWPTRReferenceDate, &OWPTRReferenceTime, reference);
}

// The ITL alignment columns of the configuration.
struct Columns {
  int c1 = 30;
  int c2 = 39;
  int c3 = 48;
};

Columns columns() {
  Columns result;
  for (const CROutputAlignment_t& alignment : CROutputAlignment)
    if (alignment.type == 0) result = {alignment.first, alignment.second, alignment.third};
  return result;
}

// One output line; in summary mode every line starts with the comment
// character and a blank, and the columns move two places to the right.
class PTRLine {
 public:
  explicit PTRLine(FILE* file) : file_(file) {
    if (OWPTRSummaryRequest) prefix();
  }
  int position() const { return position_; }
  void text(const std::string& text) {
    std::fputs(text.c_str(), file_);
    position_ += static_cast<int>(text.size());
  }
  void end() {
    std::fputs(OWPTRNewLine, file_);
    position_ = 0;
  }
  void advance(int column, bool wrap, const char* separator) {
    const int target = column + (OWPTRSummaryRequest ? 2 : 0);
    const int length = static_cast<int>(std::string(separator).size());
    if (target >= position_ + length) {
      if (position_ < target) text(std::string(static_cast<size_t>(target - position_), ' '));
    } else if (wrap) {
      std::fprintf(file_, " \\%s", OWPTRNewLine);
      position_ = 0;
      if (OWPTRSummaryRequest) prefix();
      text(std::string(static_cast<size_t>(target - position_), ' '));
    } else {
      text(separator);
    }
  }

 private:
  void prefix() { text(std::string(1, OWPTRCommentCharacter) + " "); }

  FILE* file_;
  int position_ = 0;
};

void separator(FILE* file) {
  if (OWPTRSummaryRequest)
    std::fprintf(file, "%c%s", OWPTRCommentCharacter, OWPTRNewLine);
  else
    std::fputs(OWPTRNewLine, file);
}

void commentLine(FILE* file, const std::string& text) {
  std::fprintf(file, "%c%s%s", OWPTRCommentCharacter, text.c_str(), OWPTRNewLine);
}

bool timeOf(const IRTimelineEntry_s* entry, double* time) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    if (entry->eventEntry == nullptr || entry->eventEntry->hasExecutionTime == 0) return false;
    *time = entry->eventEntry->executionTime;
    return true;
  }
  if (entry->timeEntry == nullptr) return false;
  *time = entry->timeEntry->time;
  return true;
}

std::string valueText(const DRParamValue_t& value) {
  std::string text;
  switch (value.valueType) {
    case DR_VALUE_INT:
      text = std::to_string(value.intValue);
      break;
    case DR_VALUE_REAL: {
      // All the digits a real needs: "%g" keeps six and would move the pointing.
      char number[64];
      YRKFormatRealValue(number, value.realValue);
      text = number;
      break;
    }
    case DR_VALUE_STRING:
      text = std::string("\"") + value.text + "\"";
      break;
    case DR_VALUE_TEXT:
      text = value.text;
      break;
    default:
      text = "INVALID";
  }
  if (value.hasUnit == 0 && value.fixed == 0) return text;
  text += " [";
  if (value.hasUnit != 0) text += YRKContainsSpecial(value.unit) ? std::string("\"") + value.unit + "\"" : value.unit;
  if (value.fixed != 0) text += value.hasUnit != 0 ? " FIXED" : "FIXED";
  return text + "]";
}

void timeField(PTRLine& line, const IRTimelineEntry_s* entry) {
  bool window = false;
  double earliest = 0;
  double latest = 0;
  if (entry->timeKind == IR_EVENT_ENTRY) {
    const IREventEntry_t* event = entry->eventEntry;
    line.text(event->eventLabel);
    const int compact = OWPTRTimeType == 1 ? 1 : 0;
    const OWEventOptions found =
        OWGetEventOptions(event, [compact](double time) { return pointingTime(time, 0, compact); });
    if (!found.options.empty()) {
      line.text(" (");
      for (size_t o = 0; o < found.options.size(); ++o) {
        line.advance(3, found.count > 2, o == 0 ? "" : " ");
        line.text(found.options[o]);
      }
      line.text(")");
    }
    line.advance(15, false, "   ");
    line.text(relativeText(event->hasDelta != 0 ? event->deltaTime : 0.0, 1, 1));
    window = event->hasWindow != 0;
    earliest = event->earliestOffset;
    latest = event->latestOffset;
  } else {
    line.text(pointingTime(entry->timeEntry->time, 1, 0));
    window = entry->timeEntry->hasWindow != 0;
    earliest = entry->timeEntry->earliestOffset;
    latest = entry->timeEntry->latestOffset;
  }
  if (window) {
    line.advance(30, false, "   ");
    line.text(relativeText(earliest, 1, 1) + " " + relativeText(latest, 1, 1));
  }
}

void requestStatement(PTRLine& line, const IRPointingDef_t* def) {
  const Columns c = columns();
  const int c1 = c.c1;
  const int c2 = c.c2;
  line.advance(c1, true, "   ");
  line.text(def->experimentGiven != 0 && def->experiment != nullptr ? def->experiment : CRGetSOCLabel());
  line.advance(c2, false, " ");
  const int mode = def->request.mode;
  std::string keyword = kModeKeyword[mode >= 1 && mode <= 13 ? mode : 0];
  if (def->requestKind == IR_POINTING_END)
    keyword += "_END";
  else if (def->durationGiven == 0)
    keyword += "_START";
  line.text(keyword);
  const int maximum = PointingHandlerGetMaxNrOfPars();
  std::unique_ptr<char[][PTR_LABEL_SIZE]> names(new char[maximum][PTR_LABEL_SIZE]);
  std::vector<DRParamValue_t> values(static_cast<size_t>(maximum));
  int count = 0;
  PointingHandlerGetParList(def, &count, names.get(), values.data());
  if (count == 0) {
    line.end();
    return;
  }
  line.text(" (");
  for (int p = 0; p < count; ++p) {
    line.advance(c2 + 3, true, p == 0 ? "" : " ");
    line.text(std::string(names[p]) + " = " + valueText(values[p]) + (p + 1 == count ? ")" : ""));
  }
  line.end();
}

void includeStatement(PTRLine& line, const IRIncludeDef_t* include) {
  const Columns c = columns();
  const int c1 = c.c1;
  const int c2 = c.c2;
  const bool labelled = include->hasExperiment != 0 && include->experiment != nullptr;
  line.advance(c1, true, "   ");
  if (labelled) {
    line.text(include->experiment);
    line.advance(c2, false, " ");
  }
  line.text("INCLUDE");
  line.advance(labelled ? c.c3 : c2, false, " ");
  line.text(std::string("\"") + include->fileName + "\"");
  line.end();
}

void orbitHeader(FILE* file, const IRTimelineEntry_s* entry, bool first, bool* written) {
  double time = 0;
  if (!timeOf(entry, &time)) return;
  const double reference = IRGetPointingRefDate();
  const int orbit = CRGetOrbitNumber(reference + time);
  if (orbit <= 0 || orbit == OWPTRCurrentOrbit) return;
  OWPTRCurrentOrbit = orbit;
  if (OWPTROrbitHeader == 0) return;
  const auto when = [&](double date) {
    return OWPTRTimeType == 1 ? relativeText(date - reference + OWPTRReferenceTime, 1, 0) : dateText(date, 1, 0);
  };
  const double start = CRGetOrbitStartDate(orbit);
  const double end = CRGetOrbitEndDate(orbit);
  if (!first) separator(file);
  char number[32];
  std::snprintf(number, sizeof number, "%04d", orbit);
  commentLine(file, std::string(" Orbit number:     ") + number);
  commentLine(file, " Orbit start time: " + when(start));
  commentLine(file, " Pericenter time:  " + when(CRGetOrbitPeriDate(orbit)));
  commentLine(file, " Orbit end time:   " + when(end));
  separator(file);
  if (OWWriteTimelineEvents(file, OWPTRCommentCharacter, 0, 1, start, end) != 0) std::fputs(OWPTRNewLine, file);
  *written = true;
}

void annotations(FILE* file, const IRTimelineEntry_s* entry, bool first, bool* written) {
  if (entry->nrOfMessages <= 0) return;
  static const char* const kKeyword[3] = {"Comment:", "Operator_request:", "Description:"};
  if (!first && !*written) separator(file);
  const std::string lead = OWPTRSummaryRequest ? std::string(1, OWPTRCommentCharacter) + " " : "";
  for (int m = 0; m < entry->nrOfMessages; ++m) {
    const IRInfoMessage_t* message = entry->messages[m];
    if (message->kind < 0 || message->kind > 2) continue;
    if (YRKCanBeQuoted(message->text))
      std::fprintf(file, "%s%s \"%s\"%s", lead.c_str(), kKeyword[message->kind], message->text, OWPTRNewLine);
    else
      std::fprintf(file, "%c %s left out: its text holds a double quote or a line end%s", OWPTRCommentCharacter,
                   kKeyword[message->kind], OWPTRNewLine);
  }
  separator(file);
  *written = true;
}

int writeRequest(FILE* file, IRTimelineEntry_s* entry, bool first) {
  const bool timed = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry != nullptr : entry->timeEntry != nullptr;
  const bool pointing = entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr;
  const bool include = entry->entryKind == IR_INCLUDE_ENTRY && entry->includeFile != nullptr;
  if (!timed || (!pointing && !include)) return 1;
  bool written = false;
  orbitHeader(file, entry, first, &written);
  annotations(file, entry, first, &written);
  if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry->hasExecutionTime != 0) {
    if (!first && !written) separator(file);
    commentLine(file, " Expected execution time: " + pointingTime(entry->eventEntry->executionTime, 1, 0));
  }
  if (include && !YRKCanBeQuoted(entry->includeFile->fileName)) {
    commentLine(file, " INCLUDE left out: its name holds a double quote or a line end");
    return 1;
  }
  PTRLine line(file);
  timeField(line, entry);
  if (pointing)
    requestStatement(line, entry->pointingDef);
  else
    includeStatement(line, entry->includeFile);
  return 1;
}

void startFile() {
  OWPTRNewLine = OWPTRNewLineDOS != 0 ? "\r\n" : "\n";
  OWPTRCommentCharacter = '#';
  OWPTRCurrentOrbit = 0;
  OWPTRSummaryRequest = false;
}

void header(FILE* file, const char* fileName, bool custom) {
  const char* nl = OWPTRNewLine;
  const std::string generated = dateText(OWGenerationTime(OWPTRHasFixedDate, OWPTRFixedDate), 0, 0);
  const auto line = [&](const char* label, const std::string& value) {
    std::fprintf(file, "%s%s%s", OWHeaderLabel("#", label).c_str(), value.c_str(), nl);
  };
  std::fprintf(file, "#%s", nl);
  line(custom ? "Custom Filename" : "PTR Filename", fileName);
  line("Generation Time", generated + " (UTC)");
  std::fprintf(file, "#%s", nl);
  line("YRK Version", OW_ENGINE_VERSION);
  std::fprintf(file, "#%s", nl);
  line("PTR Definition", "PTR SSD issue 2.14");
  std::fprintf(file, "#%s", nl);
  line("CFG Template", "v3.20");
  line("EDF Template", "v3.13");
  line("ITL Template", "v3.11");
  line("EVF Template", "v3.2");
  std::fprintf(file, "#%s", nl);
  OWWriteInputFileLines(file, "#", nl, true);
  std::fprintf(file, "#%s%s", nl, nl);
}

void fileKeywords(FILE* file) {
  const char* nl = OWPTRNewLine;
  if (IRHasCustomFile != 0) {
    if (YRKCanBeQuoted(IRCustomFile))
      std::fprintf(file, "# Custom Attitude File%sCustom_file: \"%s\"%s%s", nl, IRCustomFile, nl, nl);
    else
      std::fprintf(file, "# Custom_file left out: its name holds a double quote or a line end%s%s", nl, nl);
  }
  if (IRNrOfGSEPFiles > 0) {
    std::fprintf(file, "# GSEP Attitude Files%s", nl);
    for (int g = 0; g < IRNrOfGSEPFiles; ++g) {
      if (YRKCanBeQuoted(IRGSEPFile[g]->fileName))
        std::fprintf(file, "GSEP_file: \"%s\"%s", IRGSEPFile[g]->fileName, nl);
      else
        std::fprintf(file, "# GSEP_file left out: its name holds a double quote or a line end%s", nl);
    }
    std::fputs(nl, file);
  }
  setReference();
  if (CRITLHasNoHeader != 0) return;
  if (OWPTRTimeType == 1)
    std::fprintf(file, "# Reference Date%s# (mandatory when using relative times)%sRef_date: %s%s%s", nl, nl,
                 dateText(OWPTRReferenceDate, 0, 1).c_str(), nl, nl);
  std::fprintf(file, "# Time Window%s# (mandatory at top level)%s", nl, nl);
  std::fprintf(file, "Start_time: %s%s", pointingTime(IRGetPointingStartTime(), 0, 1).c_str(), nl);
  std::fprintf(file, "End_time: %s%s%s", pointingTime(IRGetPointingEndTime(), 0, 1).c_str(), nl, nl);
  if (IRVOXAFDStartDefined != 0 || IRVOXAFDEndDefined != 0) {
    std::fprintf(file, "# VOXA FD Output Time Window%s# (optional at top level)%s", nl, nl);
    const auto limit = [&](const char* keyword, bool defined, bool hasEvent, const char* event, int count,
                           double delta, double time) {
      if (!defined) return;
      if (hasEvent) {
        std::fprintf(file, "%s: %s_%d", keyword, event, count);
        if (delta != 0) std::fprintf(file, " %s", relativeText(delta, 0, 1).c_str());
      } else {
        std::fprintf(file, "%s: %s", keyword, pointingTime(time, 0, 1).c_str());
      }
      std::fputs(nl, file);
    };
    limit("VOXA_FD_start_time", IRVOXAFDStartDefined != 0, IRVOXAFDStartHasEvent != 0, IRVOXAFDStartEvent,
          IRVOXAFDStartCount, IRVOXAFDStartDeltaTime, IRVOXAFDStartTime);
    limit("VOXA_FD_end_time", IRVOXAFDEndDefined != 0, IRVOXAFDEndHasEvent != 0, IRVOXAFDEndEvent, IRVOXAFDEndCount,
          IRVOXAFDEndDeltaTime, IRVOXAFDEndTime);
    std::fputs(nl, file);
  }
  if (IRCoolingEndDefined != 0)
    std::fprintf(file, "# Thermal Checker Cooling Period End%sCooling_end_time: %s%s%s", nl,
                 dateText(IRCoolingEndDate, 0, 0).c_str(), nl, nl);
}

void includesAndCount(FILE* file) {
  const char* nl = OWPTRNewLine;
  OWWriteGlobalIncludes(file, nl, IRNrOfPointingIncludes, IRPointingInclude,
                        [](double offset) { return relativeText(offset, 0, 1); });
  int count = 0;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
    const IRTimelineEntry_s* entry = IRGetPointingRequest(i);
    if (entry->entryKind == IR_INCLUDE_ENTRY ||
        (entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr &&
         entry->pointingDef->requestKind != IR_POINTING_END))
      ++count;
  }
  std::fprintf(file, "# PTR List Start%s# (%d pointing requests)%s%s", nl, count, nl, nl);
}

// The time field of a custom attitude record, or empty when the record does
// not fit its fixed columns (an event field over 16 characters or a delta of a
// day or more would be cut into another reference).
bool customTime(const IRCustomRecord_t* record, std::string& text) {
  const YRKTimeFormat_t f = CRPTRStricktVOXAOutput != 0 ? YRK_TIME_FORMAT_PTR : YRK_TIME_FORMAT_POR;
  const bool strict = CRPTRStricktVOXAOutput != 0;
  if (record->timeKind != IR_EVENT_ENTRY) {
    if (strict || record->timeEntry == nullptr) return false;
    text = dateText(IRGetPointingRefDate() + record->timeEntry->time, 0, 0, f);
    return true;
  }
  const IREventEntry_t* event = record->eventEntry;
  if (event == nullptr) return false;
  const std::string reference = std::string(event->eventLabel) + "_" + std::to_string(event->countFrom);
  const double delta = event->hasDelta != 0 ? event->deltaTime : 0.0;
  if (reference.size() > kEventFieldSize || std::fabs(delta) >= kMaxCustomDelta) return false;
  if (strict && (std::string(event->eventLabel).size() >= 5 || event->kind != IR_COUNTED_EVENT)) return false;
  char field[64];
  std::snprintf(field, sizeof field, "%-16.16s %9.9s", reference.c_str(), relativeText(delta, 0, 1, f).c_str());
  text = field;
  return true;
}

}  // namespace

void OWSetPTRTimeType(int timeType) { OWPTRTimeType = timeType; }
void OWSetPTRTimeFormat(int timeFormat) { OWPTRTimeFormat = timeFormat; }
void OWSetPTRAlignDate(int align) { OWPTRAlignDate = align; }
void OWSetPTRNewLineDOS(int dos) { OWPTRNewLineDOS = dos; }
void OWSetPTROrbitHeader(int header) { OWPTROrbitHeader = header; }
void OWSetPTRCreationDate(double date) {
  OWPTRFixedDate = date;
  OWPTRHasFixedDate = true;
}
void OWResetPTRCreationDate() { OWPTRHasFixedDate = false; }

int OWWritePTRFile(FILE* file, const char* fileName) {
  startFile();
  header(file, fileName, false);
  fileKeywords(file);
  includesAndCount(file);
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) writeRequest(file, IRGetPointingRequest(i), i == 0);
  return 0;
}

int OWWritePTRSummary(FILE* file, double start, double end) {
  startFile();
  setReference();
  OWPTRSummaryRequest = true;
  const double reference = IRGetPointingRefDate();
  bool first = true;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
    IRTimelineEntry_s* entry = IRGetPointingRequest(i);
    double time = 0;
    if (!timeOf(entry, &time)) continue;
    if (time < start - reference - kMargin || time > end - reference + kMargin) continue;
    writeRequest(file, entry, first);
    first = false;
  }
  OWPTRSummaryRequest = false;
  return first ? 0 : 1;
}

int OWWriteCustomFile(FILE* file, const char* fileName) {
  startFile();
  header(file, fileName, true);
  const char* nl = OWPTRNewLine;
  const double generated = OWGenerationTime(OWPTRHasFixedDate, OWPTRFixedDate);
  const YRKTimeFormat_t f = CRPTRStricktVOXAOutput != 0 ? YRK_TIME_FORMAT_PTR : YRK_TIME_FORMAT_POR;
  std::fprintf(file, "# Custom Pointing Header%sFILENAME = '%s'%sCREATION_DATE = %s%s%s", nl, fileName, nl,
               dateText(generated, 0, 0, f).c_str(), nl, nl);
  int unwritten = 0;
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) {
    const IRCustomBlock_t* block = IRCustomBlock[b];
    std::fprintf(file, "BLOCK_START%s", nl);
    for (int r = 0; r < block->nrOfRecords; ++r) {
      const IRCustomRecord_t* record = block->record[r];
      std::string time;
      if (!customTime(record, time)) {
        ++unwritten;
        continue;
      }
      std::fprintf(file, "%-26.26s %11.8f %11.8f %11.8f %11.8f%s", time.c_str(), record->quaternion[0],
                   record->quaternion[1], record->quaternion[2], record->quaternion[3], nl);
    }
    std::fprintf(file, "BLOCK_END%s%s", nl, nl);
  }
  return unwritten;
}
