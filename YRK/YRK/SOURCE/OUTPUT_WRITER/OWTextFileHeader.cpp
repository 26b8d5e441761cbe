#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTextFileHeader.h"

#include <algorithm>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"

double OWGenerationTime(bool hasFixedDate, double fixedDate) {
  return hasFixedDate ? fixedDate : OWGetCurrentTime();
}

std::string OWHeaderLabel(const char* lead, const char* label) {
  std::string text = std::string(lead) + " " + label + ":";
  if (text.size() < 19) text.append(19 - text.size(), ' ');
  return text;
}

void OWWriteTemplateLines(FILE* file, const char* lead, const char* newLine, bool ptrReference) {
  const auto line = [&](const char* label, const char* value) {
    std::fprintf(file, "%s%s%s", OWHeaderLabel(lead, label).c_str(), value, newLine);
  };
  line("YRK Version", OW_ENGINE_VERSION);
  std::fprintf(file, "%s%s", lead, newLine);
  line("CFG Template", "v3.20");
  line("EDF Template", "v3.13");
  line("ITL Template", "v3.11");
  line("EVF Template", "v3.2");
  std::fprintf(file, "%s%s", lead, newLine);
  line("POR Definition", "CRID issue C4");
  line("EVF (VOXA FD)", "DDID appendix-H v2.1");
  if (ptrReference) line("PTR Definition", "PTR SSD issue 2.14");
  std::fprintf(file, "%s%s", lead, newLine);
}

void OWWriteInputLine(FILE* file, const char* lead, const char* newLine, const char* what, int readerKind,
                      const char* baseDirectory, const char* name) {
  const std::string caption = OWHeaderLabel(lead, (std::string("Input ") + what).c_str());
  OWWriteInputFileLine(file, newLine, caption.c_str(), readerKind, baseDirectory, name);
}

void OWWriteInputFileLines(FILE* file, const char* lead, const char* newLine, bool pointing) {
  YRKBool_t readTimeline = 0;
  YRKBool_t allowPointing = 0;
  YRKBool_t readPointing = 0;
  InputReaderGetInputType(&readTimeline, &allowPointing, &readPointing);
  if (!pointing)
    OWWriteInputLine(file, lead, newLine, "Timeline", OW_READER_TIMELINE, InputReaderGetBaseDir(),
                     InputReaderGetTimelineName(0));
  if (pointing && readPointing != 0)
    OWWriteInputLine(file, lead, newLine, "PTR", OW_READER_TIMELINE, InputReaderGetBaseDir(),
                     InputReaderGetPointingName(0));
  if (pointing && readTimeline != 0 && allowPointing != 0)
    OWWriteInputLine(file, lead, newLine, "ITL", OW_READER_TIMELINE, InputReaderGetBaseDir(),
                     InputReaderGetTimelineName(0));
  if (CRConfigFileLoaded != 0)
    OWWriteInputLine(file, lead, newLine, "CFG", OW_READER_CONFIG, ConfigReaderGetBaseDir(),
                     ConfigReaderGetFileName(0));
  if (DRGetNrOfExperiments() > 0) {
    OWWriteInputLine(file, lead, newLine, "EDF", OW_READER_DESCRIPTION, DescriptionReaderGetBaseDir(),
                     DescriptionReaderGetFileName(0));
    const DRMDBVersion_t* mdb = DRGetMDBVersion();
    if (mdb->defined != 0) {
      std::fprintf(file, "%s%s", OWHeaderLabel(lead, "MDB version").c_str(), mdb->label);
      // A description that cannot stand between quotes is left out of the comment.
      if (mdb->hasDescription != 0 && YRKCanBeQuoted(mdb->description))
        std::fprintf(file, " \"%s\"", mdb->description);
      std::fputs(newLine, file);
    }
  }
  if (EHExecutionState != 0)
    OWWriteInputLine(file, lead, newLine, "EVF", OW_READER_EVENTS, EventHandlerGetBaseDir(),
                     EventHandlerGetInFileName(0));
}

void OWWriteGlobalIncludes(FILE* file, const char* newLine, int count, IRInclude_t* const* includes,
                           const std::function<std::string(double)>& offsetText) {
  if (count <= 0) return;
  size_t width = 0;
  for (int i = 0; i < count; ++i)
    if (includes[i]->hasExperiment != 0 && includes[i]->experiment != nullptr)
      width = std::max(width, std::string(includes[i]->experiment).size());
  std::fprintf(file, "# Global Include Files%s# (%d include files)%s", newLine, count, newLine);
  for (int i = 0; i < count; ++i) {
    const IRInclude_t* include = includes[i];
    if (!YRKCanBeQuoted(include->fileName)) {
      std::fprintf(file, "# Include_file left out: its name holds a double quote or a line end%s", newLine);
      continue;
    }
    std::string line = "Include_file: ";
    if (include->hasExperiment != 0 && include->experiment != nullptr) {
      std::string label = include->experiment;
      label.resize(width, ' ');
      line += label + " ";
    }
    line += std::string("\"") + include->fileName + "\"";
    if (include->hasOffset != 0) line += " " + offsetText(include->offset);
    std::fprintf(file, "%s%s", line.c_str(), newLine);
  }
  std::fputs(newLine, file);
}
