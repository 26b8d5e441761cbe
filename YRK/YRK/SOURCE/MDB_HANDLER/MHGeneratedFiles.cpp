#include "YRK/YRK/SOURCE/MDB_HANDLER/MHGeneratedFiles.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "platform/PathTexts.h"

namespace {

// The enumeration group of the template types in the configuration.
const int kTemplateTypeGroup = 11;

std::string joined(const char* first, const char* second) {
  if (first != nullptr && second != nullptr) return qent::platform::slashJoined(first, second);
  if (first != nullptr) return first;
  if (second != nullptr) return second;
  return "";
}

}  // namespace

void MHFixGenerationTime() {
  const double now = OWGetCurrentTime();
  OWSetITLCreationDate(now);
  OWSetPORCreationDate(now);
  OWSetPTRCreationDate(now);
  OWSetXMLCreationDate(now);
  OWSetEVFCreationDate(now);
}

void MHResetGenerationTime() {
  OWResetITLCreationDate();
  OWResetPORCreationDate();
  OWResetPTRCreationDate();
  OWResetXMLCreationDate();
  OWResetEVFCreationDate();
}

bool MHFileName(unsigned templateType, const MHNameFields& f, const char* experiment, std::string* name) {
  const char* label = CRGetEnumerationLabel(kTemplateTypeGroup, static_cast<int>(templateType));
  if (CRFileTemplateDefined(templateType) == 0) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "File template %s not defined in CFG file", label);
    return false;
  }
  char built[YRK_FILE_NAME_SIZE] = "";
  if (CRGetFileNameString(templateType, f.a, f.b, f.c, f.m, f.n, f.p, f.q, f.t, f.u, f.v, experiment, f.y, f.z,
                          built) == 0) {
    MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not convert file template %s (%s)", label, built);
    return false;
  }
  *name = built;
  return true;
}

bool MHWriteFile(const char* outputDir, const char* subDir, const std::string& name, const char* kind,
                 const MHFileWriter_t& writer, bool ask) {
  const std::string directory = joined(outputDir, subDir);
  const std::string path = qent::platform::joinedPath(directory, name);
  if (ask) {
    FILE* existing = YRKFileOpen(directory.c_str(), name.c_str(), 0);
    if (existing != nullptr) {
      YRKFileClose(existing);
      int answer = 1;
      if (MHReportFeedback(MH_FEEDBACK_FILE_EXISTS, 0, name.c_str(), &answer) == 0) return false;
      if (answer == 0) return true;
    }
  }
  FILE* file = YRKFileOpen(directory.c_str(), name.c_str(), 1);
  if (file == nullptr) {
    MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not open %s output file %s: %s", kind, path.c_str(),
                        YRKOutputFileFailure());
    return false;
  }
  writer(file, name.c_str());
  return MHCloseOutputFile(file, path.c_str(), nullptr) != 0;
}

int MHWriteITLFile(const char* outputDir, const std::string& name, const char* subDir) {
  return MHWriteFile(outputDir, subDir, name, "ITL", OWWriteITLFile, true) ? 1 : 0;
}

int MHWritePORFile(const char* outputDir, const std::string& name, const char* subDir) {
  return MHWriteFile(outputDir, subDir, name, "POR", OWWritePORFile, true) ? 1 : 0;
}

int MHWriteXMLFile(const char* outputDir, const std::string& name, const char* subDir, int nrOfEvents,
                   EHEventItem_t* const* events) {
  if (OWXMLWriterRegistered() == 0) {
    MHReportError(YRK_SEVERITY_FATAL, YRK_TRACE_NONE, "Could not write XML output data");
    MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "XML writing function not registered");
    return 0;
  }
  // The document is built before the file is opened: one that its own POR
  // reader would refuse is reported and leaves no file, nor touches one there.
  const char* text = OWBuildXMLFile(name.c_str(), nrOfEvents, events);
  const char* const* refusals = nullptr;
  const int nrOfRefusals = OWGetXMLRefusals(&refusals);
  if (nrOfRefusals > 0) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "XML file %s not written: a POR file cannot hold it",
                        name.c_str());
    for (int i = 0; i < nrOfRefusals; ++i) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, refusals[i]);
    return 0;
  }
  if (OWGetXMLReplacedCharacters() > 0)
    MHReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_NONE,
                        "XML file %s: %d characters that are not UTF-8 or not allowed in XML written as U+FFFD",
                        name.c_str(), OWGetXMLReplacedCharacters());
  const auto writer = [text](FILE* file, const char*) { std::fputs(text != nullptr ? text : "", file); };
  return MHWriteFile(outputDir, subDir, name, "XML", writer, true) ? 1 : 0;
}
