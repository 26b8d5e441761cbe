#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"

void MDBHandlerWriteSequences(const char* outputDir, int mode, const char* name) {
  MHWriteSequences(outputDir, mode, name);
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
