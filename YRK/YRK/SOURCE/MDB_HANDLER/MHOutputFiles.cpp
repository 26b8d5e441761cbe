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

void MHReportOpenFailure(const char* format, const char* path, const char* context) {
  MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, path, YRKOutputFileFailure());
  if (context != nullptr) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, context);
}

int MHCloseOutputPair(FILE* first, const char* firstPath, FILE* second, const char* secondPath, const char* context) {
  if (std::fflush(first) != 0) {
    YRKOutputFileDiscard(second);
    return MHCloseOutputFile(first, firstPath, context);
  }
  if (std::fflush(second) != 0) {
    YRKOutputFileDiscard(first);
    return MHCloseOutputFile(second, secondPath, context);
  }
  if (MHCloseOutputFile(first, firstPath, context) == 0) {
    YRKOutputFileDiscard(second);
    return 0;
  }
  return MHCloseOutputFile(second, secondPath, context);
}
