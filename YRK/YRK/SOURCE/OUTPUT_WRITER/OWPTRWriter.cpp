// The PTR file writer in the engine's own pointing line syntax, the PTR
// summary of the ITL and POR orbit headers, and the custom attitude file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRTemplates.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWEventOptions.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDTimes.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTextFileHeader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Writes the pointing list either as engine lines or, request by request through
// OWPTRWriteFDRequest, as operations-centre blocks, and also writes the commented summary and the
// custom attitude records. The three entry points start with startFile, which clears the per-file
// state but keeps the options chosen through the setters. setReference must run before
// pointingTime is used, because the reference it stores is added to the written times. For each
// entry, writeRequest puts out the orbit header and annotations, tries the block form, and falls
// back to an engine line built column by column in a PTRLine.
const char* OWPTRNewLine = "\n";
char OWPTRCommentCharacter = '#';
bool OWPTRSummaryRequest = false;
bool OWPTRVOXAFormat = false;
int OWPTRFileType = 0;
int OWPTRCurrentOrbit = 0;
int OWPTRFileVersion = 1;
int OWPTRMTPNumber = 0;
IRTimelineEntry_s* OWPTRPreviousRequestPtr = nullptr;
int OWPTRBlockCount = 1;
bool OWPTRRequestIgnored = false;
bool OWPTRInsideRasterScan = false;
bool OWPTRRasterScanIgnored = false;
bool OWPTRLastRasterPoint = false;

namespace {

// With 1, times are written relative to the reference date; with another value they are written as
// full dates.
int OWPTRTimeType = 1;
int OWPTRTimeFormat = YRK_TIME_FORMAT_ITL;
int OWPTRAlignDate = 1;
int OWPTRNewLineDOS = 0;
int OWPTROrbitHeader = 0;
bool OWPTRHasFixedDate = false;
double OWPTRFixedDate = 0;

// Working state of one file.
double OWPTRReferenceDate = 0;
// Seconds split off the reference date by setReference, and zero when no split is made. With 21600
// here, a request at 60 s is written as 21660 s after the aligned date.
double OWPTRReferenceTime = 0;
// A request without block form in a type-1 file: its engine line is a comment.
bool OWPTRErrorRequest = false;

// Read when a PTRLine is constructed and again at each column step, so both flags must be settled
// before the line is begun and stay unchanged until it ends.
bool commented() { return OWPTRSummaryRequest || OWPTRErrorRequest; }
bool strictOutput() { return CRPTRStricktVOXAOutput != 0; }
// The comment character as a text, for the shared header helpers.
std::string lead() { return std::string(1, OWPTRCommentCharacter); }

// Seconds of tolerance at both ends of the summary interval, so that rounding does not drop a
// request lying exactly on a limit.
const double kPtrMargin = 0.001;
// A custom record's event field and delta field hold 16 and 9 characters.
const size_t kEventFieldSize = 16;
// Half a second short of the 86400 s of a day, so a delta that would round up to 24 hours is
// refused too: 86399.4 passes, 86399.5 does not.
const double kMaxCustomDelta = 86399.5;

// Indexed by the request's mode number, so the order must follow those numbers. Slot 0 serves
// modes out of range, and the bound of 13 in requestStatement has to grow with the table.
const char* const kModeKeyword[14] = {"INVALID", "INERT",   "NADIR", "TRACK",   "LIMB",    "SPECULAR", "VELOCITY",
                                      "THRUST",  "WARMUP",  "MAINT", "MNT_WOL", "MNT_OCM", "MNT_SA",   "CUSTOM"};

YRKTimeFormat_t ptrTimeFormat() { return static_cast<YRKTimeFormat_t>(OWPTRTimeFormat); }

// The default format is evaluated at each call, so a change through OWSetPTRTimeFormat takes
// effect on the next text written.
std::string ptrDateText(double date, int aligned, int compact, YRKTimeFormat_t f = ptrTimeFormat()) {
  char text[88];
  YRKFormatDateValue(f, aligned, compact, text, date);
  return text;
}

std::string relativeText(double seconds, int aligned, int compact, YRKTimeFormat_t f = ptrTimeFormat()) {
  char text[88];
  YRKFormatTimeValue(f, aligned, compact, text, seconds);
  return text;
}

// A time relative to the pointing reference date, as written.
std::string pointingTime(double time, int aligned, int compact) {
  if (OWPTRTimeType == 1) return relativeText(time + OWPTRReferenceTime, aligned, compact);
  // The two parts are added again here, which makes the result the same whether or not
  // setReference has split the reference.
  return ptrDateText(time + OWPTRReferenceDate + OWPTRReferenceTime, aligned, compact);
}

// The split is made only for relative times in a file with a header: that header's Ref_date line
// gives the aligned date, and without it a reader could not know that the times count from there.
void setReference() {
  const double reference = IRGetPointingRefDate();
  OWPTRReferenceDate = reference;
  OWPTRReferenceTime = 0;
  if (OWPTRTimeType == 1 && OWPTRAlignDate != 0 && CRITLHasNoHeader == 0)
    YRKSplitDateTime(&OWPTRReferenceDate, &OWPTRReferenceTime, reference);
}

// The ITL alignment columns of the configuration.
struct Columns {
  // Defaults that stand when the configuration has no alignment of type 0. Columns count the
  // characters before a field, so 30 means that the field starts after 30 characters.
  int c1 = 30;
  int c2 = 39;
  int c3 = 48;
};

Columns columns() {
  Columns result;
  // With several alignments of type 0 the last one wins.
  for (const CROutputAlignment_t& alignment : CROutputAlignment)
    if (alignment.type == 0) result = {alignment.first, alignment.second, alignment.third};
  return result;
}

// One output line; in summary mode every line starts with the comment
// character and a blank, and the columns move two places to the right.
class PTRLine {
 public:
  // The comment prefix is written at construction, so a PTRLine must not be created before it is
  // certain that a line follows.
  explicit PTRLine(FILE* file) : file_(file) {
    if (commented()) prefix();
  }
  int position() const { return position_; }
  // The length is added to the column count as it stands, so a line end inside the text would
  // upset the columns that follow.
  void text(const std::string& text) {
    std::fputs(text.c_str(), file_);
    position_ += static_cast<int>(text.size());
  }
  // No prefix is written for a next line. In commented output each statement therefore needs a
  // PTRLine of its own.
  void end() {
    std::fputs(OWPTRNewLine, file_);
    position_ = 0;
  }
  // Moves to a column if at least the separator's width is free before it; otherwise it continues
  // on a new line or just writes the separator. For column 30 and three blanks, position 27 is
  // padded to 30, while position 28 is already too far.
  void advance(int column, bool wrap, const char* separator) {
    const int target = column + (commented() ? 2 : 0);
    const int length = static_cast<int>(std::string(separator).size());
    if (target >= position_ + length) {
      if (position_ < target) text(std::string(static_cast<size_t>(target - position_), ' '));
    } else if (wrap) {
      // Written directly and not through text(), since the column count restarts. The prefix has
      // to be repeated, or the continuation of a commented statement would be read as live input.
      std::fprintf(file_, " \\%s", OWPTRNewLine);
      position_ = 0;
      if (commented()) prefix();
      // The prefix adds two to both target and position_, so the padding equals the column itself,
      // which must not be negative.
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

// In the summary an empty line must still be a comment, so the comment character stands alone on
// it.
void separator(FILE* file) {
  if (OWPTRSummaryRequest)
    std::fprintf(file, "%c%s", OWPTRCommentCharacter, OWPTRNewLine);
  else
    std::fputs(OWPTRNewLine, file);
}

// Adds no blank after the comment character, which is why the callers begin their texts with one.
void commentLine(FILE* file, const std::string& text) {
  std::fprintf(file, "%c%s%s", OWPTRCommentCharacter, text.c_str(), OWPTRNewLine);
}

// An event without a resolved execution time yields false and leaves the time untouched. Such an
// entry gets no orbit header and is passed over by the summary.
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
  // The unit and the FIXED mark share one pair of brackets: 5 with unit deg and the mark becomes 5
  // [deg FIXED], without a unit 5 [FIXED], and with neither just 5.
  if (value.hasUnit == 0 && value.fixed == 0) return text;
  text += " [";
  if (value.hasUnit != 0) text += YRKContainsSpecial(value.unit) ? std::string("\"") + value.unit + "\"" : value.unit;
  if (value.fixed != 0) text += value.hasUnit != 0 ? " FIXED" : "FIXED";
  return text + "]";
}

// Relies on the check in writeRequest that the event or time entry matching timeKind is not null.
void timeField(PTRLine& line, const IRTimelineEntry_s* entry) {
  bool window = false;
  double earliest = 0;
  double latest = 0;
  if (entry->timeKind == IR_EVENT_ENTRY) {
    const IREventEntry_t* event = entry->eventEntry;
    line.text(event->eventLabel);
    const int compact = OWPTRTimeType == 1 ? 1 : 0;
    // The shared helper gets the time formatting as a callback, so that times inside the options
    // follow this file's time type and reference.
    const OWEventOptions found =
        OWGetEventOptions(event, [compact](double time) { return pointingTime(time, 0, compact); });
    if (!found.options.empty()) {
      line.text(" (");
      for (size_t o = 0; o < found.options.size(); ++o) {
        // When found.count is above two, an option that would start beyond column 3 moves to a
        // continuation line; otherwise the options stay on one line, parted by a blank.
        line.advance(3, found.count > 2, o == 0 ? "" : " ");
        line.text(found.options[o]);
      }
      line.text(")");
    }
    line.advance(15, false, "   ");
    // The delta is written even when the event has none, as a zero time, so the field is present
    // for every event request.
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
    // The window takes the place where the statement normally starts. With the default first
    // column of 30, requestStatement and includeStatement then find it passed and wrap onto a
    // continuation line.
    line.advance(30, false, "   ");
    line.text(relativeText(earliest, 1, 1) + " " + relativeText(latest, 1, 1));
  }
}

void requestStatement(PTRLine& line, const IRPointingDef_t* def) {
  const Columns c = columns();
  const int c1 = c.c1;
  const int c2 = c.c2;
  line.advance(c1, true, "   ");
  // A request without an experiment of its own is written under the configured SOC label, so the
  // field is not left out.
  line.text(def->experimentGiven != 0 && def->experiment != nullptr ? def->experiment : CRGetSOCLabel());
  line.advance(c2, false, " ");
  const int mode = def->request.mode;
  std::string keyword = kModeKeyword[mode >= 1 && mode <= 13 ? mode : 0];
  // The end suffix goes before the duration test. Mode NADIR gives NADIR_END for an end request
  // whatever its duration, NADIR_START when no duration is given, and plain NADIR otherwise.
  if (def->requestKind == IR_POINTING_END)
    keyword += "_END";
  else if (def->durationGiven == 0)
    keyword += "_START";
  line.text(keyword);
  const int maximum = PointingHandlerGetMaxNrOfPars();
  // PointingHandlerGetParList is told no capacity, so both arrays are sized by the handler's own
  // maximum. The names and values at one index belong together.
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
    // The keyword starts at the second column or later and has at least five letters, so column c2
    // + 3 is already passed. Each parameter, the first included, therefore lands on a continuation
    // line of its own.
    line.advance(c2 + 3, true, p == 0 ? "" : " ");
    // The closing bracket is joined to the last value so that it cannot be wrapped onto a separate
    // line.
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
  // An experiment label pushes the INCLUDE keyword to the second column, and the file name then
  // moves on to the third.
  line.advance(labelled ? c.c3 : c2, false, " ");
  line.text(std::string("\"") + include->fileName + "\"");
  line.end();
}

// Writes the orbit's limits and events before the first request that falls in another orbit than
// the request before it. The flag tells the later steps that a separation already stands in the
// file.
void orbitHeader(FILE* file, const IRTimelineEntry_s* entry, bool first, bool* written) {
  double time = 0;
  if (!timeOf(entry, &time)) return;
  const double reference = IRGetPointingRefDate();
  const int orbit = CRGetOrbitNumber(reference + time);
  // A number of zero or less writes nothing and leaves the current orbit as it is, so the next
  // request in the same orbit causes no second header.
  if (orbit <= 0 || orbit == OWPTRCurrentOrbit) return;
  // Stored before the option is tested, because the variable is shared with the other writers and
  // must follow the list even when no headers are wanted.
  OWPTRCurrentOrbit = orbit;
  if (OWPTROrbitHeader == 0) return;
  // Takes an absolute date. In relative mode the full reference is subtracted and its split-off
  // time added back: with 21600 s split off, a date 60 s after the reference becomes 21660 s.
  const auto when = [&](double date) {
    return OWPTRTimeType == 1 ? relativeText(date - reference + OWPTRReferenceTime, 1, 0) : ptrDateText(date, 1, 0);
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
  // No separation is needed at the start of the list or directly after an orbit header, which ends
  // with one.
  if (!first && !*written) separator(file);
  const std::string lead = OWPTRSummaryRequest ? std::string(1, OWPTRCommentCharacter) + " " : "";
  for (int m = 0; m < entry->nrOfMessages; ++m) {
    const IRInfoMessage_t* message = entry->messages[m];
    // The kind indexes the three keywords, so a message of another kind is passed over.
    if (message->kind < 0 || message->kind > 2) continue;
    // A text that would break the quoted form is replaced by a comment, so the lines after it
    // still parse.
    if (YRKCanBeQuoted(message->text))
      std::fprintf(file, "%s%s \"%s\"%s", lead.c_str(), kKeyword[message->kind], message->text, OWPTRNewLine);
    else
      std::fprintf(file, "%c %s left out: its text holds a double quote or a line end%s", OWPTRCommentCharacter,
                   kKeyword[message->kind], OWPTRNewLine);
  }
  separator(file);
  *written = true;
}

// The notice before the commented engine line of a request that has no block
// form in a type-1 file.
void noBlockForm(FILE* file, bool first, bool* written) {
  // Set before the summary test, because the flag also decides the return value of writeRequest.
  // Summary lines are comments anyway and need no notice.
  OWPTRErrorRequest = true;
  if (OWPTRSummaryRequest) return;
  if (!first && !*written) separator(file);
  commentLine(file, " *** Request could not be written in the");
  commentLine(file, " *** VOXA FD defined and accepted format");
  commentLine(file, "");
  *written = true;
}

// Returns 0 only for a pointing request that had to become a commented engine line, which
// OWWritePTRFile counts. Entries that are skipped, includes and block requests return 1.
int writeRequest(FILE* file, IRTimelineEntry_s* entry, bool first, int index) {
  // The field functions below use these pointers without testing them, so an incomplete entry is
  // dropped here before anything is written.
  const bool timed = entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry != nullptr : entry->timeEntry != nullptr;
  const bool pointing = entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr;
  const bool include = entry->entryKind == IR_INCLUDE_ENTRY && entry->includeFile != nullptr;
  if (!timed || (!pointing && !include)) return 1;
  bool written = false;
  orbitHeader(file, entry, first, &written);
  if (!strictOutput()) annotations(file, entry, first, &written);
  // Cleared for each request, since the early return for an include name that cannot be quoted
  // leaves it set.
  OWPTRErrorRequest = false;
  if (OWPTRFileType == 1 && pointing) {
    // A true result means that the block writer has dealt with the request, so no engine line may
    // follow.
    if (OWPTRWriteFDRequest(file, entry, index, first || written)) return 1;
    noBlockForm(file, first, &written);
  }
  // A type-1 file holds no include statement: its include entries stay as comments.
  if (OWPTRFileType == 1 && include) OWPTRErrorRequest = true;
  // The line itself gives only the event and its delta, so the resolved time is added as a comment
  // for the reader.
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
  // Saved before the flag is cleared. An include entry counts as written even when its line is a
  // comment in a type-1 file.
  const bool normal = !OWPTRErrorRequest;
  OWPTRErrorRequest = false;
  return normal || include ? 1 : 0;
}

// The per-file state; the comment character is 'C' in strict
// operations-centre files.
void startFile(const char* fileName, bool operationsCentre) {
  // The line end and comment character are fixed here for the whole file, so a setter called while
  // a file is being written leaves them unchanged.
  OWPTRNewLine = OWPTRNewLineDOS != 0 ? "\r\n" : "\n";
  OWPTRVOXAFormat = strictOutput();
  OWPTRCommentCharacter = operationsCentre && strictOutput() ? 'C' : '#';
  // Zero differs from every valid orbit number, so the first request with a known orbit gets its
  // header.
  OWPTRCurrentOrbit = 0;
  OWPTRSummaryRequest = false;
  OWPTRErrorRequest = false;
  OWPTRResetBlockState();
  int version = 1;
  // Without a file name, or with one that YRKGetFileVersion finds no version in, the version is 1.
  OWPTRFileVersion = fileName != nullptr && YRKGetFileVersion(fileName, &version) != 0 ? version : 1;
}

// Uses absolute dates only, and can therefore be written before setReference has run.
void ptrHeader(FILE* file, const char* fileName, bool custom) {
  const char* nl = OWPTRNewLine;
  const char c = OWPTRCommentCharacter;
  const std::string generated = ptrDateText(OWGenerationTime(OWPTRHasFixedDate, OWPTRFixedDate), 0, 0);
  const auto line = [&](const char* label, const std::string& value) {
    std::fprintf(file, "%s%s%s", OWHeaderLabel(lead().c_str(), label).c_str(), value.c_str(), nl);
  };
  std::fprintf(file, "%c%s", c, nl);
  line(custom ? "Custom Filename" : "PTR Filename", fileName);
  line("Generation Time", generated + " (UTC)");
  std::fprintf(file, "%c%s", c, nl);
  line("YRK Version", OW_ENGINE_VERSION);
  std::fprintf(file, "%c%s", c, nl);
  line("PTR Definition", "PTR SSD issue 2.14");
  std::fprintf(file, "%c%s", c, nl);
  line("CFG Template", "v3.20");
  line("EDF Template", "v3.13");
  line("ITL Template", "v3.11");
  line("EVF Template", "v3.2");
  std::fprintf(file, "%c%s", c, nl);
  OWWriteInputFileLines(file, lead().c_str(), nl, true);
  std::fprintf(file, "%c%s%s", c, nl, nl);
}

// The keyword header of strict operations-centre files and custom files.
void keywordHeader(FILE* file, const char* fileName, bool custom) {
  const char* nl = OWPTRNewLine;
  const char c = OWPTRCommentCharacter;
  const OWFDFormat_e format = OWGetFDFormat();
  const bool mission = format != OW_FD_PLAIN;
  const bool kib = format == OW_FD_KIB;
  const YRKTimeFormat_t f = OWPTRVOXAFormat ? YRK_TIME_FORMAT_PTR : YRK_TIME_FORMAT_POR;
  char replaced[512];
  // YRKReplaceSrcDst is told no buffer size, so the name's length is limited first: 479 characters
  // leave 33 of the 512 bytes for a longer label and the terminator. A longer name is written
  // unchanged.
  if (CRPTRSrcDstDefined != 0 && std::strlen(fileName) <= 479 &&
      YRKReplaceSrcDst(fileName, CRPTRSrcDstLabel, replaced) != 0) {
    std::fprintf(file, "FILENAME = '%s'%s", replaced, nl);
    if (strictOutput() && mission && !kib) std::fprintf(file, "CS PTR_FILENAME = '%s'%s", fileName, nl);
  } else {
    std::fprintf(file, "FILENAME = '%s'%s", fileName, nl);
  }
  if (!kib && !custom) std::fprintf(file, "VERSION = %d%s", OWPTRFileVersion, nl);
  std::fprintf(file, "%s = %s%s%s", mission ? "FILE_CREATION_DATE" : "CREATION_DATE",
               ptrDateText(OWGenerationTime(OWPTRHasFixedDate, OWPTRFixedDate), 0, 0, f).c_str(), nl, nl);
  // The custom file ends its header here. What follows concerns the pointing list and uses the
  // reference, which OWWriteCustomFile does not set.
  if (custom) return;
  if (mission && CRITLHasNoHeader == 0) {
    // The limits of the pointing list are the starting values, which the two window calls can
    // replace through their arguments. Both are relative times, so the full reference is added
    // before printing.
    double begin = IRGetPointingStartTime();
    double end = IRGetPointingEndTime();
    OWFDWindowStart(begin);
    OWFDWindowEnd(end);
    const double base = OWPTRReferenceDate + OWPTRReferenceTime;
    std::fprintf(file, "%c Plan Time Window%sPLANBEGIN = %s%sPLANEND = %s%s%s", c, nl,
                 ptrDateText(base + begin, 0, 0, f).c_str(), nl, ptrDateText(base + end, 0, 0, f).c_str(), nl, nl);
  }
  if (IRCoolingEndDefined != 0) {
    const std::string full = ptrDateText(IRCoolingEndDate, 0, 0, f);
    // The comment shows the date as the configuration file takes it, without the trailing Z, while
    // the keyword line below keeps the full form.
    std::string bare = full;
    if (!bare.empty() && bare.back() == 'Z') bare.pop_back();
    std::fprintf(file, "%c Thermal Checker Cooling Period End%s%c (use %s in configuration file)%s", c, nl, c,
                 bare.c_str(), nl);
    std::fprintf(file, "%c (when running the Thermal Checker stand-alone)%sCE Cooling_end_time: %s%s%s", c, nl,
                 full.c_str(), nl, nl);
  }
  if (!kib) return;
  std::fprintf(file, "%c Reference Files%s", c, nl);
  if (CRReferenceFile[0].defined != 0) std::fprintf(file, "ORBIT_FILE = '%s'%s", CRReferenceFile[0].text, nl);
  // A configured event file takes precedence; otherwise the first input event file is named, if
  // there is one.
  if (CRReferenceFile[1].defined != 0)
    std::fprintf(file, "EVENT_FILE = '%s'%s", CRReferenceFile[1].text, nl);
  else if (EHNrOfInputEvents > 0 && EventHandlerGetInFileName(0) != nullptr)
    std::fprintf(file, "EVENT_FILE = '%s'%s", EventHandlerGetInFileName(0), nl);
  if (CRReferenceFile[2].defined != 0) std::fprintf(file, "TMSS_FILE = '%s'%s", CRReferenceFile[2].text, nl);
  if (IRHasCustomFile != 0) std::fprintf(file, "CUSTOM_FILE = '%s'%s", IRCustomFile, nl);
  std::fputs(nl, file);
}

void quotedKeyword(FILE* file, const char* prefix, const char* keyword, const char* name) {
  if (YRKCanBeQuoted(name))
    std::fprintf(file, "%s%s: \"%s\"%s", prefix, keyword, name, OWPTRNewLine);
  else
    std::fprintf(file, "%c %s left out: its name holds a double quote or a line end%s", OWPTRCommentCharacter, keyword,
                 OWPTRNewLine);
}

// Writes the keywords that stand before the request list. An engine file gets all that apply,
// whereas a type-1 file gets a choice that depends on its format and on strict output.
void ptrFileKeywords(FILE* file, const char* fileName) {
  const char* nl = OWPTRNewLine;
  const char c = OWPTRCommentCharacter;
  const bool type0 = OWPTRFileType != 1;
  const bool kib = OWGetFDFormat() == OW_FD_KIB;
  // In strict KIB files the custom file is named by keywordHeader instead, so it is left out here
  // to avoid naming it twice.
  if (IRHasCustomFile != 0 && (type0 || (kib && !strictOutput()))) {
    std::fprintf(file, "%c Custom Attitude File%s", c, nl);
    quotedKeyword(file, "", "Custom_file", IRCustomFile);
    std::fputs(nl, file);
  }
  if (IRNrOfGSEPFiles > 0 && (type0 || kib)) {
    std::fprintf(file, "%c GSEP Attitude Files%s", c, nl);
    for (int g = 0; g < IRNrOfGSEPFiles; ++g)
      quotedKeyword(file, !type0 && strictOutput() ? "CE " : "", "GSEP_file", IRGSEPFile[g]->fileName);
    std::fputs(nl, file);
  }
  // Has to come before the time window below and before keywordHeader, both of which use the
  // reference.
  setReference();
  if (CRITLHasNoHeader == 0 && (type0 || !strictOutput())) {
    // Full dates need no reference, so the line appears only for relative times. It gives the
    // aligned date, matching the times written with the split-off part added.
    if (OWPTRTimeType == 1)
      std::fprintf(file, "%c Reference Date%s%c (mandatory when using relative times)%sRef_date: %s%s%s", c, nl, c, nl,
                   ptrDateText(OWPTRReferenceDate, 0, 1).c_str(), nl, nl);
    std::fprintf(file, "%c Time Window%s%c (mandatory at top level)%s", c, nl, c, nl);
    std::fprintf(file, "Start_time: %s%s", pointingTime(IRGetPointingStartTime(), 0, 1).c_str(), nl);
    std::fprintf(file, "End_time: %s%s%s", pointingTime(IRGetPointingEndTime(), 0, 1).c_str(), nl, nl);
    if (IRVOXAFDStartDefined != 0 || IRVOXAFDEndDefined != 0) {
      std::fprintf(file, "%c VOXA FD Output Time Window%s%c (optional at top level)%s", c, nl, c, nl);
      // A limit set by an event keeps that form and is not resolved: label PERI with count 12
      // gives PERI_12, followed by the delta unless that is zero. A limit that is not defined
      // writes nothing.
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
      limit("VOXA_FD_end_time", IRVOXAFDEndDefined != 0, IRVOXAFDEndHasEvent != 0, IRVOXAFDEndEvent,
            IRVOXAFDEndCount, IRVOXAFDEndDeltaTime, IRVOXAFDEndTime);
      std::fputs(nl, file);
    }
    if (IRCoolingEndDefined != 0)
      std::fprintf(file, "%c Thermal Checker Cooling Period End%sCooling_end_time: %s%s%s", c, nl,
                   ptrDateText(IRCoolingEndDate, 0, 0).c_str(), nl, nl);
  }
  if (!type0 && strictOutput()) {
    std::fprintf(file, "%c Pointing Timeline Request Header%s", c, nl);
    keywordHeader(file, fileName, false);
  }
}

// Whether a request of a type-1 file counts: not an END request, not a later
// raster point, and not wholly outside the known output window.
bool countedBlock(IRTimelineEntry_s* entry) {
  IRPointingDef_t* def = entry->pointingDef;
  const int point = OWFDRasterPoint(def);
  if (point == PH_MOSAIC_INTER || point == PH_MOSAIC_END) return false;
  double start = 0;
  double windowEnd = 0;
  // Excludes a request only when both its start and the window's end are known; a start exactly at
  // the end is already outside.
  if (OWFDRequestTime(entry, true, start) && OWFDWindowEnd(windowEnd) && start >= windowEnd) return false;
  return OWCheckFDEndTime(entry, def, 0, nullptr) == 0;
}

void includesAndCount(FILE* file) {
  const char* nl = OWPTRNewLine;
  const char c = OWPTRCommentCharacter;
  const bool type0 = OWPTRFileType != 1;
  // A type-1 file cannot carry the global includes, so it only reports how many were left out.
  if (!type0 && IRNrOfPointingIncludes > 0)
    std::fprintf(file, "%c Error: Global include files ignored%s%c (%d include files)%s%s", c, nl, c,
                 IRNrOfPointingIncludes, nl, nl);
  if (type0)
    OWWriteGlobalIncludes(file, nl, IRNrOfPointingIncludes, IRPointingInclude,
                          [](double offset) { return relativeText(offset, 0, 1); });
  if (!type0 && CRGetYRKBooleanSetting(PTR_WRITE_SRC_FILES) != 0 && IRGetNrOfSourceFiles() > 0) {
    std::fprintf(file, "%c Timeline Source Files%s%c (%d source files)%s", c, nl, c, IRGetNrOfSourceFiles(), nl);
    for (int i = 0; i < IRGetNrOfSourceFiles(); ++i) {
      const char* name = IRGetSourceFile(i);
      if (YRKCanBeQuoted(name))
        std::fprintf(file, "%c Source file: \"%s\"%s", c, name, nl);
      else
        std::fprintf(file, "%c Source file left out: its name holds a double quote or a line end%s", c, nl);
    }
    std::fputs(nl, file);
  }
  int count = 0;
  int includes = 0;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
    IRTimelineEntry_s* entry = IRGetPointingRequest(i);
    if (entry->entryKind == IR_INCLUDE_ENTRY) {
      // In an engine file an include is a list entry like the others and joins the total; in a
      // type-1 file it is counted apart for the notice below.
      ++(type0 ? count : includes);
      continue;
    }
    if (entry->entryKind != IR_POINTING_ENTRY || entry->pointingDef == nullptr ||
        entry->pointingDef->requestKind == IR_POINTING_END)
      continue;
    if (type0 || countedBlock(entry)) ++count;
  }
  // The total stands ahead of the list, so it comes from a pass of its own before any request is
  // written.
  std::fprintf(file, "%c PTR List Start%s%c (%d pointing requests)%s%s", c, nl, c, count, nl, nl);
  if (includes > 0)
    std::fprintf(file, "%c Error: Pointing include files ignored%s%c (%d include requests)%s%s", c, nl, c, includes,
                 nl, nl);
}

// The time field of a custom attitude record, or empty when the record does
// not fit its fixed columns (an event field over 16 characters or a delta of a
// day or more would be cut into another reference).
bool customTime(const IRCustomRecord_t* record, std::string& text) {
  const YRKTimeFormat_t f = CRPTRStricktVOXAOutput != 0 ? YRK_TIME_FORMAT_PTR : YRK_TIME_FORMAT_POR;
  const bool strict = CRPTRStricktVOXAOutput != 0;
  if (record->timeKind != IR_EVENT_ENTRY) {
    // Strict output accepts only records relative to events, so a record with a plain time is
    // reported as not fitting.
    if (strict || record->timeEntry == nullptr) return false;
    text = ptrDateText(IRGetPointingRefDate() + record->timeEntry->time, 0, 0, f);
    return true;
  }
  const IREventEntry_t* event = record->eventEntry;
  if (event == nullptr) return false;
  // Label and count are joined into one field: PERI with count 12 becomes PERI_12, seven of the
  // sixteen characters.
  const std::string reference = std::string(event->eventLabel) + "_" + std::to_string(event->countFrom);
  const double delta = event->hasDelta != 0 ? event->deltaTime : 0.0;
  // Tested before formatting, because the fixed widths below would cut a longer reference without
  // notice and so point to another event.
  if (reference.size() > kEventFieldSize || std::fabs(delta) >= kMaxCustomDelta) return false;
  // Strict output narrows this further, to counted events whose label has at most four characters.
  if (strict && (std::string(event->eventLabel).size() >= 5 || event->kind != IR_COUNTED_EVENT)) return false;
  char field[64];
  // Sixteen characters, a blank and nine more make 26, the width of the time column in
  // OWWriteCustomFile. The two formats must be changed together.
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
// The date stays in force for later files until OWResetPTRCreationDate clears the flag; the stored
// value is then ignored.
void OWSetPTRCreationDate(double date) {
  OWPTRFixedDate = date;
  OWPTRHasFixedDate = true;
}
void OWResetPTRCreationDate() { OWPTRHasFixedDate = false; }

// Read by both OWWritePTRFile and OWWritePTRSummary when they start, so it must be set before
// either is called.
void OWSetPTRFileType(int fileType) { OWPTRFileType = fileType; }
void OWSetPTRMTPNumber(int mtp) { OWPTRMTPNumber = mtp; }

void OWPTRResetBlockState() {
  OWPTRPreviousRequestPtr = nullptr;
  OWPTRBlockCount = 1;
  OWPTRRequestIgnored = false;
  OWPTRInsideRasterScan = false;
  OWPTRRasterScanIgnored = false;
  OWPTRLastRasterPoint = false;
}

// Returns the number of pointing requests that could be written only as comments; 0 means that
// none had to be.
int OWWritePTRFile(FILE* file, const char* fileName) {
  const bool operationsCentre = OWPTRFileType == 1;
  startFile(fileName, operationsCentre);
  // Runs before the list is written, because a START point's block needs a scan duration that is
  // known only once the scan's END point has been reached.
  if (operationsCentre) OWCheckRasterScans();
  ptrHeader(file, fileName, false);
  ptrFileKeywords(file, fileName);
  includesAndCount(file);
  int commentedRequests = 0;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i)
    if (writeRequest(file, IRGetPointingRequest(i), i == 0, i) == 0) ++commentedRequests;
  if (operationsCentre && strictOutput())
    std::fprintf(file, "%s%c Pointing Timeline Request Trailer%sFILE_END%s", OWPTRNewLine, OWPTRCommentCharacter,
                 OWPTRNewLine, OWPTRNewLine);
  return commentedRequests;
}

// The interval is given in absolute dates. Returns 1 when at least one entry fell inside it and 0
// otherwise.
int OWWritePTRSummary(FILE* file, double start, double end) {
  startFile(nullptr, false);
  // Set after startFile, which has just chosen the other character. Unlike in the file itself, a
  // type-1 summary uses C even without strict output.
  OWPTRCommentCharacter = OWPTRFileType == 1 ? 'C' : '#';
  if (OWPTRFileType == 1) OWCheckRasterScans();
  // The summary has no keyword section that would set the reference, so it is set here before the
  // first time is written.
  setReference();
  // Must follow startFile, which clears it, and is cleared again after the loop so that later
  // output is not turned into comments.
  OWPTRSummaryRequest = true;
  const double reference = IRGetPointingRefDate();
  bool first = true;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
    IRTimelineEntry_s* entry = IRGetPointingRequest(i);
    double time = 0;
    if (!timeOf(entry, &time)) continue;
    // Entry times are relative, so the reference is taken off the limits. With a start 100 s after
    // the reference, an entry at 99.9995 s is kept and one at 99.998 s is not.
    if (time < start - reference - kPtrMargin || time > end - reference + kPtrMargin) continue;
    writeRequest(file, entry, first, i);
    // Cleared only after an entry has passed the interval test, so the first one inside gets no
    // separation before it, wherever it stands in the list.
    first = false;
  }
  OWPTRSummaryRequest = false;
  return first ? 0 : 1;
}

// Returns the number of records left out because their time did not fit the fixed columns.
int OWWriteCustomFile(FILE* file, const char* fileName) {
  startFile(fileName, false);
  ptrHeader(file, fileName, true);
  const char* nl = OWPTRNewLine;
  std::fprintf(file, "# Custom Pointing Header%s", nl);
  keywordHeader(file, fileName, true);
  int unwritten = 0;
  for (int b = 0; b < IRNrOfCustomBlocks; ++b) {
    const IRCustomBlock_t* block = IRCustomBlock[b];
    std::fprintf(file, "BLOCK_START%s", nl);
    for (int r = 0; r < block->nrOfRecords; ++r) {
      const IRCustomRecord_t* record = block->record[r];
      std::string time;
      // The record is counted and dropped, but its block markers remain, so a block can come out
      // shorter than its input or even empty.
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
