// The general header and the preamble that open every report file.
#include <cerrno>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWMessages.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWRunState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

void writeInputFiles(FILE* file, const char* nl) {
  OWWriteInputFileLine(file, nl, "# Input Timeline:  ", OW_READER_TIMELINE, IRGetBaseDirectory(), IRTimelineName);
  // The timeline line is written in every case; each of the other inputs needs its reader to have
  // something to report. File 0 stands for the reader's input here.
  if (CRGetNrOfLoadedFiles() > 0)
    OWWriteInputFileLine(file, nl, "# Input CFG:       ", OW_READER_CONFIG, ConfigReaderGetBaseDir(),
                         ConfigReaderGetFileName(0));
  if (DRGetNrOfExperiments() > 0) {
    OWWriteInputFileLine(file, nl, "# Input EDF:       ", OW_READER_DESCRIPTION, DescriptionReaderGetBaseDir(),
                         DescriptionReaderGetFileName(0));
    // The database version belongs to the experiment descriptions, so it appears only with the EDF
    // line, and its quoted text only when there is one.
    const DRMDBVersion_t* mdb = DRGetMDBVersion();
    if (mdb->defined != 0) {
      std::fprintf(file, "# MDB version:     %s", mdb->label);
      if (mdb->hasDescription != 0) std::fprintf(file, " \"%s\"", mdb->description);
      std::fputs(nl, file);
    }
  }
  if (EHAnySourceFromFiles() != 0)
    OWWriteInputFileLine(file, nl, "# Input EVF:       ", OW_READER_EVENTS, EventHandlerGetBaseDir(),
                         EventHandlerGetInFileName(0));
}

// A date as the preamble writes it: unaligned, no time of day at midnight.
void writeDate(FILE* file, const char* format, double date) {
  char text[88];
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(OWGetTimeFormat()), 0, 1, text, date);
  // `format` is used as the printf format and must hold exactly one %s, which takes the date text.
  std::fprintf(file, format, text);
  std::fputs(OWNewLine(), file);
}

// A timeline time, relative or as a date, formatted like the reference date.
void writeTimelineTime(FILE* file, const char* format, double time) {
  // The reference time is added in both forms. With a reference time of 20, a time of 100 becomes
  // 120 when relative, or the reference date plus 120 when written as a date.
  const double shifted = time + OWGetReferenceTime();
  char text[88];
  const auto timeFormat = static_cast<YRKTimeFormat_t>(OWGetTimeFormat());
  if (OWGetTimeType() == 1) {
    YRKFormatTimeValue(timeFormat, 0, 1, text, shifted);
  } else {
    YRKFormatDateValue(timeFormat, 0, 1, text, shifted + OWGetReferenceDate());
  }
  std::fprintf(file, format, text);
  std::fputs(OWNewLine(), file);
}

void writePreamble(FILE* file, int timeline) {
  const char* nl = OWNewLine();
  // The cast makes the argument match %u, which would otherwise depend on the declared type of the
  // version.
  if (timeline != 0) std::fprintf(file, "Version: %u%s", static_cast<unsigned>(IRTimelineVersion), nl);
  // The reference date is needed where times are relative, since a reader could not place them
  // otherwise. With full dates it is left out.
  if (OWGetTimeType() == 1) writeDate(file, OWGetUseCSVFormat() != 0 ? "#Ref_date: %s" : "Ref_date: %s",
                                      OWGetReferenceDate());
  if (timeline != 0) {
    writeTimelineTime(file, "Start_time: %s", IRTimelineStartTime);
    writeTimelineTime(file, "End_time: %s", IRTimelineEndTime);
  }
  // This empty line closes the preamble and is written even when no other preamble line was.
  std::fputs(nl, file);
}

}  // namespace

void OWWriteGeneralHeader(const char* fileName, const char* title, FILE* file) {
  const char* nl = OWNewLine();
  std::fprintf(file, "#%s# Output Filename: %s%s", nl, fileName, nl);
  std::fprintf(file, "# Generation Time: %s (UTC)%s", OWCurrentTimeText(), nl);
  std::fprintf(file, "# File Contents:   %s%s#%s", title, nl, nl);
  OWWriteVersionLines(file, nl);
  writeInputFiles(file, nl);
  // The second line end leaves an empty line between the header and what follows.
  std::fprintf(file, "#%s%s", nl, nl);
}

FILE* OWOpenOutputFile(const char* fileName, const char* directory, const char* title, int timeline,
                       int noPreamble) {
  FILE* file = YRKFileOpen(directory, fileName, 1);
  if (file == nullptr) {
    // errno is read as an argument, before the message function runs. A call put between the
    // failed open and this line could change it and give the wrong reason.
    OWReportMessage("Cannot open the report file %s/%s: %s", directory, fileName, std::strerror(errno));
    return nullptr;
  }
  // The header is written at once, so the caller gets a file placed at its first line of content.
  // The caller must test for null, which is returned after the message when the open fails.
  OWWriteOutputFileHeader(fileName, title, timeline, noPreamble, file);
  return file;
}

void OWWriteOutputFileHeader(const char* fileName, const char* title, int timeline, int noPreamble, FILE* file) {
  // With this setting off neither header nor preamble is written, whatever `noPreamble` says, and
  // the file starts with its data.
  if (CRGetYRKBooleanSetting(WRITE_FILES_HEADERS) == 0) return;
  OWWriteGeneralHeader(fileName, title, file);
  // Both switches must allow the preamble. CRITLHasNoHeader drops just this part and leaves the
  // general header in place.
  if (noPreamble == 0 && CRITLHasNoHeader == 0) writePreamble(file, timeline);
}
