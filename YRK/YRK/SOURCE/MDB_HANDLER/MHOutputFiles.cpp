/*
 * Closes the writers' output files and turns a failed open or close into an Error naming the path
 * and reason, followed by the context line if there is one. Single and paired closes share one
 * failure report, so both return 1 for success and 0 for failure.
 */
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"

const char* MHNewLine(int dos) { return dos != 0 ? "\r\n" : "\n"; }

namespace {

// An output the writer finished that could not be put in place.
void reportNotWritten(const char* path, const char* context) {
  MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Could not write output file %s: %s", path,
                       YRKOutputFileFailure());
  if (context != nullptr) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, context);
}

}  // namespace

int MHCloseOutputFile(FILE* stream, const char* path, const char* context) {
  // A null stream gives 0 without a message.
  if (stream == nullptr) return 0;
  if (YRKFileClose(stream) == 0) return 1;
  reportNotWritten(path, context);
  return 0;
}

void MHReportOpenFailure(const char* format, const char* path, const char* context) {
  MHReportErrorString2(YRK_SEVERITY_ERROR, YRK_TRACE_NONE, format, path, YRKOutputFileFailure());
  if (context != nullptr) MHReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, context);
}

int MHCloseOutputPair(FILE* first, const char* firstPath, FILE* second, const char* secondPath, const char* context) {
  FILE* const pair[] = {first, second};
  const int failed = YRKOutputFileCloseTogether(pair, 2);
  // A negative result means both files are in place; otherwise it is the index in `pair` of the
  // file that failed, 0 or 1.
  if (failed < 0) return 1;
  reportNotWritten(failed == 0 ? firstPath : secondPath, context);
  return 0;
}
