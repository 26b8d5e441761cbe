#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"

const char* MHNewLine(int dos) { return dos != 0 ? "\r\n" : "\n"; }

int MHCloseOutputFile(FILE* stream, const char* path, const char* context) {
  if (stream == nullptr) return 0;
  if (YRKFileClose(stream) == 0) return 1;
  MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not write output file %s: %s", path,
                      YRKOutputFileFailure());
  if (context != nullptr) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, context);
  return 0;
}
