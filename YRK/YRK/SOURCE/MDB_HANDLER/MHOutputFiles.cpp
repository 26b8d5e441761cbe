#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"

const char* MHNewLine(int dos) { return dos != 0 ? "\r\n" : "\n"; }

int MHCloseOutputFile(FILE* stream, const char* path, const char* context) {
  if (stream == nullptr) return 0;
  const bool failed = std::ferror(stream) != 0;
  const bool closeFailed = std::fclose(stream) != 0;
  if (!failed && !closeFailed) return 1;
  MHReportErrorString(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not write output file %s", path);
  if (context != nullptr) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, context);
  return 0;
}
