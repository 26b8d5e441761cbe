#include "YRK/YRK/SOURCE/MDB_HANDLER/MHGeneratedFiles.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWTimelineWriters.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

namespace {

// The enumeration group of the template types in the configuration.
const int kTemplateTypeGroup = 11;

}  // namespace

void MHFixGenerationTime() {
  const double now = OWGetCurrentTime();
  OWSetITLCreationDate(now);
  OWSetPORCreationDate(now);
  OWSetPTRCreationDate(now);
  OWSetEVFCreationDate(now);
}

void MHResetGenerationTime() {
  OWResetITLCreationDate();
  OWResetPORCreationDate();
  OWResetPTRCreationDate();
  OWResetEVFCreationDate();
}

bool MHGeneratedFiles::write(unsigned templateType, const char* experiment, const char* kind,
                             const std::function<void(FILE*, const char*)>& writer, std::string* name) {
  const char* label = CRGetEnumerationLabel(kTemplateTypeGroup, static_cast<int>(templateType));
  if (CRFileTemplateDefined(templateType) == 0) {
    MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "File template %s not defined in CFG file", label);
    return false;
  }
  char built[YRK_FILE_NAME_SIZE] = "";
  // Fields the period does not give are out of their range: a template using
  // one cannot be converted.
  if (CRGetFileNameString(templateType, firstOrbit_, lastOrbit_, 0, 0, 0, '-', static_cast<unsigned>(-1), 0, '-', '-',
                          experiment, mtp_, 0, built) == 0) {
    MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not convert file template %s (%s)", label, built);
    return false;
  }
  *name = built;
  const std::string path = dir_ != nullptr ? std::string(dir_) + "/" + built : std::string(built);
  FILE* file = YRKFileOpen(dir_ != nullptr ? dir_ : "", built, 1);
  if (file == nullptr) {
    MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not open %s output file %s", kind, path.c_str());
    return false;
  }
  writer(file, built);
  return MHCloseOutputFile(file, path.c_str(), nullptr) != 0;
}
