#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHCrossCheck.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFGenerator.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "platform/CallLocale.h"

// Each entry point is a call of the host: the thread is in the C locale for
// its length (qent::CallLocale), as in every export of the library.

namespace {

// Whether the generators may run: not after a refused description (a label
// given twice stops the session's initialisation), whose records hold what
// was read up to there, from which a generator would write files from half a
// description without a word; then the Error naming why, published as a
// generator publishes its findings. With no description loaded at all the
// generators run and give their own answers (no planning periods, an unknown
// experiment or sequence), which a host may match.
bool descriptionUsable(const char* entryPoint) {
  if (DescriptionReaderState() != DR_DESCRIPTION_REFUSED) return true;
  MHResetErrorBuffer();
  MHReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                      "%s refused: the experiment description %s was refused when it was read; nothing is generated",
                      entryPoint, DescriptionReaderGetFileName(0));
  MHPublishFindings();
  return false;
}

}  // namespace

void MDBHandlerWriteSequences(const char* outputDir, int mode, const char* name) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerWriteSequences")) MHWriteSequences(outputDir, mode, name);
  MHResetErrorBuffer();
}

void MDBHandlerDoCrossCheck(const char* mdbDir, int checkSequences, int checkCommands, const char* experiment) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerDoCrossCheck")) MHDoCrossCheck(mdbDir, checkSequences, checkCommands, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGenerateEDF(const char* mdbDir, const char* outputDir, const char* fileName, const char* discardedName,
                           int generateSequences, int generateCommands, const char* experiment, const char* commandLine) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerGenerateEDF")) {
    MHGenerateEDF(mdbDir, outputDir, fileName, discardedName, generateSequences, generateCommands, experiment,
                  commandLine);
  }
  MHResetErrorBuffer();
}

void MDBHandlerWriteSeqPars(const char* outputDir, const char* fileName, const char* experiment) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerWriteSeqPars")) MHWriteSeqPars(outputDir, fileName, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGenerateITLPTR(const char* outputDir, int mtp, const char* experiment) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerGenerateITLPTR")) MHGenerateITLPTR(outputDir, mtp, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGeneratePIOR(const char* outputDir, int mtp, int cp, int mmValue, char pValue, int qValue, int ttValue,
                            char uValue, char vValue, const char* experiment, int reset) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerGeneratePIOR")) {
    MHGeneratePIOR(outputDir, mtp, cp, mmValue, pValue, qValue, ttValue, uValue, vValue, experiment);
  }
  if (reset != 0) MHResetErrorBuffer();
}

void MDBHandlerGeneratePORG(const char* outputDir, int firstCP, int lastCP, int mmValue, int porl, int firstNumber,
                            int ttValue, char uValue, char vValue, const char* experiment, int reset) {
  const qent::CallLocale locale;
  if (descriptionUsable("MDBHandlerGeneratePORG")) {
    MHGeneratePORG(outputDir, firstCP, lastCP, mmValue, porl, firstNumber, ttValue, uValue, vValue, experiment);
  }
  if (reset != 0) MHResetErrorBuffer();
}
