// Header lines common to the report files and the output event file.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

namespace {

// Versions of the input templates the engine reads.
const char* const kCFGTemplate = "v3.20";
const char* const kEDFTemplate = "v3.13";
const char* const kITLTemplate = "v3.11";
const char* const kEVFTemplate = "v3.2";
// The documents that define the POR format and the flight-dynamics event files.
const char* const kPORDefinition = "Planning Interface Control Document, issue 5.1";
const char* const kEVFDefinition = "Flight Dynamics Interface Document, appendix C, version 2.4";

}  // namespace

void OWWriteVersionLines(FILE* file, const char* newLine) {
  std::fprintf(file, "# YRK Version:     %s%s#%s", OW_ENGINE_VERSION, newLine, newLine);
  std::fprintf(file, "# CFG Template:    %s%s", kCFGTemplate, newLine);
  std::fprintf(file, "# EDF Template:    %s%s", kEDFTemplate, newLine);
  std::fprintf(file, "# ITL Template:    %s%s", kITLTemplate, newLine);
  std::fprintf(file, "# EVF Template:    %s%s#%s", kEVFTemplate, newLine, newLine);
  std::fprintf(file, "# POR Definition:  %s%s", kPORDefinition, newLine);
  std::fprintf(file, "# EVF (VOXA FD):   %s%s#%s", kEVFDefinition, newLine, newLine);
}

void OWWriteInputFileLine(FILE* file, const char* newLine, const char* caption, int readerKind,
                          const char* baseDirectory, const char* name) {
  std::fputs(caption, file);
  if (CRGetYRKBooleanSetting(WRITE_FILE_DIRS) != 0) std::fprintf(file, "%s/", baseDirectory);
  std::fputs(name, file);
  char version[128];
  if (OWGetFileVersion(name, readerKind, version) != 0) std::fprintf(file, " (%s)", version);
  std::fputs(newLine, file);
}
