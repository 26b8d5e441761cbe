// A host written in C++ that includes every header a macOS host is given and
// binds each function to a pointer of the type it expects (a declaration of
// another type or linkage stops the compile). Compiled, never linked, by
// CompileShippedHeaders.cmake against those headers alone.
#include <string>

#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "interface/api/qent_api.h"

extern "C" {
typedef int (*Runner)(const char*, const char*);
typedef char* (*Stepper)(const char*, const char*);
typedef char* (*Answer)();
typedef int (*Writer)(const char*);
typedef int (*Closer)();
typedef void (*Registration)(int (*)(std::string));
typedef void (*Sequences)(const char*, int, const char*);
typedef void (*FeedbackRegistration)(MHFeedbackHandler_t, void*);
typedef int (*Feedback)(int, int, const char*, int*);
}

Runner execute = qent_execute;
Stepper initStep = qent_initStep, writeFiles = qent_writeFiles;
Answer executeStep = qent_executeStep, hixVersion = qent_getHixVersion, appVersion = qent_getAppVersion,
             yrkVersion = qent_getYrkVersion;
Writer writeJsonLog = qent_writeJsonLog;
Closer closeSession = qent_close;
Registration registerCallback = setCallBack;
Sequences writeSequences = MDBHandlerWriteSequences;
FeedbackRegistration registerFeedback = MHRegisterFeedbackHandler;
Feedback reportFeedback = MHReportFeedback;
int kinds[] = {MH_FEEDBACK_PROGRESS_START, MH_FEEDBACK_FILE_EXISTS, MH_FEEDBACK_GENERATION_END};
