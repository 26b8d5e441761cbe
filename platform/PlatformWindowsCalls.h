#pragma once

#include <cstdint>
#include <string>

#include "platform/FileStatus.h"

// The Windows calls the platform's Windows files share
// (PlatformFilesWindows.cpp, PlatformFolderWindows.cpp), a HANDLE passed as
// an integer so that this header needs no <windows.h>: the layer's own
// header, whose rules its tests try on either system.
namespace qent::platform {

// A failed Windows call's code is reported as errno kSystemErrorBase plus the
// code, above every errno value of the C runtime (Errors.h, reason).
constexpr int kSystemErrorBase = 0x10000;

// The errno a failed Windows call's code (GetLastError) is reported with: a
// full disk as ENOSPC ("No space left on device"), as POSIX says it, any
// other code as kSystemErrorBase plus the code. Built on both
// systems (PlatformRules.cpp).
int errorOfSystemCode(unsigned long code);

}  // namespace qent::platform

namespace qent::platform::detail {

// The existing folder `folder` opened, shared for reading and writing but
// not for deletion (FILE_FLAG_BACKUP_SEMANTICS); -1 with errno set (ENOENT,
// ENOTDIR as POSIX says them, else the system's code).
std::intptr_t openFolderHandle(const std::string& folder);
// The final path of the folder open at `handle`, in the usual form where
// that form reaches the same folder (finalFolderPath), or empty.
std::string finalPathOfFolderHandle(std::intptr_t handle);
bool identityOfFolderHandle(std::intptr_t handle, FileIdentity& identity);
void closeFolderHandle(std::intptr_t handle);
// RemoveDirectoryW: 0, or -1 with errno set.
int removeEmptyFolder(const std::string& folder);
// MoveFileExW without replacing (EEXIST for a taken name), written through.
int moveWithoutReplacing(const std::string& from, const std::string& to);

// The entry `path` opened for its owner and attributes, to be flushed and
// renamed through that open (renameHeld), a link not followed, sharing
// every access (Folder::openToRename): a C runtime descriptor, or -1 with
// errno set (ENOENT for an entry not there).
int openToRename(const std::string& path);
// The file open at `descriptor` (openToRename), flushed and renamed to the
// path `to` by its handle, replacing a file there (SetFileInformationByHandle,
// FileRenameInfo): whatever entry is under its name `from` by then, the file
// held is the one renamed. 0, or -1 with errno set.
int renameHeld(int descriptor, const std::string& from, const std::string& to);
// The file `path` opened to hold its lock (Folder::openForLocking).
int openForLocking(const std::string& path, bool create, bool& created);

}  // namespace qent::platform::detail
