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

// Host callback: receives each message of a one-shot run as compact JSON text.
typedef int (*QentCallback)(std::string);

// One-shot run of a whole session: 0 when it completed, -1 on any failure.
QENT_EXPORT int qent_execute(const char* rootPath, const char* sessionFile);

// Stepped session. Each answer is {"isSuccessfull":bool,"log":[records]}.
QENT_EXPORT char* qent_initStep(const char* rootPath, const char* sessionFile);
QENT_EXPORT char* qent_executeStep();
QENT_EXPORT char* qent_writeFiles(const char* firstPath, const char* secondPath);
QENT_EXPORT int qent_writeJsonLog(const char* path);
QENT_EXPORT int qent_close();

QENT_EXPORT char* qent_getHixVersion();
QENT_EXPORT char* qent_getAppVersion();
QENT_EXPORT char* qent_getYrkVersion();

// Registers the host callback (null removes it); it serves one-shot runs only.
QENT_EXPORT void setCallBack(QentCallback callback);

}  // extern "C"
