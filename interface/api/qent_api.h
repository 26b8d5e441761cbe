#pragma once

// The exported functions of libqent-if. Every returned text is allocated by
// the library with malloc and freed by the caller with free.

#include <string>

#if defined(_WIN32)
#define QENT_EXPORT __declspec(dllexport)
#else
#define QENT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// One call at a time: a call from another thread waits until the running
// call has returned. A call from inside a run (from the host callback) of
// qent_execute, qent_initStep, qent_executeStep, qent_writeFiles, qent_close
// or qent_writeJsonLog is refused with an ERROR (-1, or "isSuccessfull"
// false) and leaves the run as it was; the version getters and setCallBack
// may be called there. A process forked while a stepped session is open or a call
// runs has its calls refused with an ERROR, at once.

// Host callback: receives each message of a one-shot run as compact JSON text.
// What it throws is caught and fails the run; leaving it by longjmp is not
// supported.
typedef int (*QentCallback)(std::string);

// One-shot run of a whole session: 0 when it completed, -1 on any failure.
QENT_EXPORT int qent_execute(const char* rootPath, const char* sessionFile);

// Stepped session. Each answer is {"isSuccessfull":bool,"log":[records]}.
// Without a session (before qent_initStep, after qent_close) qent_executeStep
// and qent_writeFiles answer with a log that is an object, not an array:
// {"isSuccessfull":false,"log":{"ERROR":"QENT not initialised"}}.
QENT_EXPORT char* qent_initStep(const char* rootPath, const char* sessionFile);
QENT_EXPORT char* qent_executeStep();
// Exports the plan of the last qent_executeStep; false, both files left as
// they were, when none has run in the session or the last answered false.
QENT_EXPORT char* qent_writeFiles(const char* firstPath, const char* secondPath);
// Writes the records no answer has handed out yet to the file: 0 when they
// were written, or when there were none (the file is then checked and left as
// it is: the answers hold the session's log), or when there is no session;
// -1 when the file is refused (an input or an output of the session, a file
// of the last export, or a file that holds no log while the session has not
// read its timelines, which may include it) or could not be written in full.
QENT_EXPORT int qent_writeJsonLog(const char* path);
// Ends the session: 0, or -1 when its JSON log file or a file its engines
// write as they are released could not be written.
QENT_EXPORT int qent_close();

QENT_EXPORT char* qent_getHixVersion();
QENT_EXPORT char* qent_getAppVersion();
QENT_EXPORT char* qent_getYrkVersion();

// Registers the host callback (null removes it); it serves one-shot runs only.
// A run takes the one registered when it starts and keeps it to its end, which
// clears the registration when it still holds that one (except when an
// exception ends the run).
QENT_EXPORT void setCallBack(QentCallback callback);

}  // extern "C"
