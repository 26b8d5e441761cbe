#pragma once

#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Opening files relative to a module's base directory (a list of directories
// separated by ';'), path conversion, directory creation and content checks.

#define YRK_DIRECTORY_LIST_SIZE 480
#define YRK_FILE_NAME_SIZE 640

// Mode 1 opens for writing, any other mode for reading ("rb"). A file opened
// for writing replaces the old one only when it is closed complete
// (YRKOutputFile.h): a write error keeps the old file. A list
// longer than 479 characters or a name longer than 639 is refused (null, errno
// ENAMETOOLONG) rather than cut, so that no other file is opened or truncated.
// For writing, such a refusal, a missing name and a list of separators only
// (no folder to write into, ENOENT) are outputs not written: reported and
// counted like a file the system refuses.
// For reading only a regular file opens: a FIFO, a directory or a device is
// passed over without waiting, as a missing file is.
FILE* YRKFileOpen(const char* directories, const char* name, int mode);
// Why YRKFileOpen(directories, name, 0) found no file to read: "PATH: REASON"
// for the first place of the list where there is an entry, or where the
// system refuses to look (a folder the user may not search: "Permission
// denied"), with the system's reason ("Permission denied", "Is a
// directory") or "not a regular file"; else the first place with "No such
// file or directory".
std::string YRKReadFailure(const char* directories, const char* name);
// How a reader's "Can not open ... file NAME" goes on: " at PATH: REASON"
// (YRKReadFailure), or ": REASON" alone when PATH is NAME itself (a name
// given whole).
std::string YRKReadFailureAfterName(const char* directories, const char* name);
// The file YRKFileOpen(directories, name, 1) writes; empty when it refuses to.
std::string YRKWritePath(const char* directories, const char* name);
// Whether the path names a regular file. Readers that open with their own
// streams ask first: a FIFO would block their open for ever without a writer.
YRKBool_t YRKIsRegularFile(const char* path);
// 0, or -1 when the file could not be written whole (the old one kept; the
// reason in YRKOutputFileFailure).
int YRKFileClose(FILE* stream);
int YRKFixPath(const char* path, char* result);
void YRKNormalizeSlashes(char* path);
YRKBool_t YRKCheckIfAbsPath(const char* path);
void YRKBuildAbsFileName(const char* directory, const char* name, char* result);
char* YRKBasename(const char* path);
int YRKGetFilenameExtensionLength(const char* name);
void YRKDirName(const char* path, char* result);
const char* YRKGetFileDir(const char* directories, const char* name);
YRKBool_t YRKCreateDirectory(const char* path);
YRKBool_t YRKCreateRecursiveDirectory(const char* path);
// Why the last folder the two above refused is not made or
// entered (another user's link on the way, a folder another user made
// first), naming the entry; "" when the system's error number says it all.
const char* YRKLastDirectoryRefusal();
// A module's base directory, chosen once per initialisation: the caller's
// directory when set, else the configured one, else the environment variable,
// else ".". Null arguments count as not given. Answers 0 (result ".") when the
// environment value has 480 characters or more; the module then reports "Too
// long environment variable %s" in its own buffer. The result holds 480.
YRKBool_t YRKChooseDataDirectory(const char* callerDirectory, const char* configuredDirectory, const char* variable,
                                 char* result);
// The per-mission variable: the mission label in upper case followed by the
// suffix ("_EDF_DATA", "_ITL_DATA", "_EVF_DATA"); the result holds 64.
void YRKMissionVariableName(const char* mission, const char* suffix, char* result);
#define YRK_VARIABLE_NAME_SIZE 64

YRKBool_t YRKCheckIfPOR(FILE* stream);
YRKBool_t YRKCheckIfEVF(FILE* stream);
YRKBool_t YRKCheckIfXMLFile(FILE* stream);
