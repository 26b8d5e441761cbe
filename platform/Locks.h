#pragma once

#include <string>

// Locks without waiting: on an open file, and on a whole folder through its
// lock file. Each goes with its holder's close or the process's end,
// however it ends.
namespace qent::platform {

// Locks the file open at `descriptor` for this open alone, without waiting:
// 0, or -1 with errno EWOULDBLOCK while another open of the file (in this
// process or another) holds its lock. The lock goes with the descriptor's
// close or the process's end, however it ends (flock on POSIX, LockFileEx on
// Windows). Other opens may still read the file: Windows' locks are
// mandatory for the bytes they cover, so the lock there covers one byte far
// past any content.
int lockWithoutWaiting(int descriptor);
// Closes a descriptor locked by lockWithoutWaiting, its lock let go first
// (flock's LOCK_UN on POSIX): a child forked without exec holds a copy of
// the descriptor, and the lock would otherwise stay with that copy until
// the child ends. releaseFolderLock does the same.
int closeLocked(int descriptor);
// A lock that stands for a whole folder (FolderLock.h), taken without
// waiting: shared by any number of readers, or exclusive to one writer. The
// handle (>= 0) holds it until `releaseFolderLock` (which lets the lock go
// before it closes the handle, whatever copies of it a fork made), or the
// process's end however it ends; -1 with errno EWOULDBLOCK while another holder's lock
// conflicts with it (in this process or another), or with the reason the
// folder cannot be locked at all. The lock is held on the lock file
// `lockFile` in the folder (its name is the caller's: outputfile/'s
// kFolderLockFileName), never removed (removing it while
// another process opens it would give two lock files, two locks). Only an
// exclusive lock creates it: a shared one in a folder without it answers
// that the folder cannot be locked (ENOENT). POSIX: flock of the file,
// opened through the folder opened once (O_DIRECTORY | O_NOFOLLOW: `folder`
// is a path without links, as its caller checked and resolved it link by
// link, FolderLock.cpp), created
// O_EXCL | O_NOFOLLOW with mode 0600 (by root in another user's folder,
// given to the folder's owner), and taken only when it is a regular file of
// the running user or of the folder's owner (EPERM otherwise): a folder
// anyone may read can no longer be locked for ever by anyone. Windows,
// whose LockFileEx takes no folder: created hidden, opened with every share
// mode, for reading alone where the folder takes no new file.
long long lockFolderWithoutWaiting(const std::string& folder, bool exclusive, const std::string& lockFile);
void releaseFolderLock(long long handle);
// The process that holds the lock of `folder` on its `lockFile`, where the
// system tells (on Linux /proc/locks, by the lock file's device and inode),
// else 0.
unsigned long long folderLockHolder(const std::string& folder, const std::string& lockFile);

}  // namespace qent::platform
