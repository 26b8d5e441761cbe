#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHCrossCheck.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFGenerator.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"

void MDBHandlerWriteSequences(const char* outputDir, int mode, const char* name) {
  MHWriteSequences(outputDir, mode, name);
  MHResetErrorBuffer();
}

void MDBHandlerDoCrossCheck(const char* mdbDir, int checkSequences, int checkCommands, const char* experiment) {
  MHDoCrossCheck(mdbDir, checkSequences, checkCommands, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGenerateEDF(const char* mdbDir, const char* outputDir, const char* fileName, const char* discardedName,
                           int generateSequences, int generateCommands, const char* experiment, const char* commandLine) {
  MHGenerateEDF(mdbDir, outputDir, fileName, discardedName, generateSequences, generateCommands, experiment, commandLine);
  MHResetErrorBuffer();
}

void MDBHandlerWriteSeqPars(const char* outputDir, const char* fileName, const char* experiment) {
  MHWriteSeqPars(outputDir, fileName, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGenerateITLPTR(const char* outputDir, int mtp, const char* experiment) {
  MHGenerateITLPTR(outputDir, mtp, experiment);
  MHResetErrorBuffer();
}

void MDBHandlerGeneratePIOR(const char* outputDir, int mtp, int cp, int mmValue, char pValue, int qValue, int ttValue,
                            char uValue, char vValue, const char* experiment, int reset) {
  MHGeneratePIOR(outputDir, mtp, cp, mmValue, pValue, qValue, ttValue, uValue, vValue, experiment);
  if (reset != 0) MHResetErrorBuffer();
}

void MDBHandlerGeneratePORG(const char* outputDir, int firstCP, int lastCP, int mmValue, int porl, int firstNumber,
                            int ttValue, char uValue, char vValue, const char* experiment, int reset) {
  MHGeneratePORG(outputDir, firstCP, lastCP, mmValue, porl, firstNumber, ttValue, uValue, vValue, experiment);
  if (reset != 0) MHResetErrorBuffer();
}
