#pragma once

#include <string>

// Locks without waiting on an open file, and who holds one: a group
// commit's record and a folder's lock file (outputfile/FolderLock.h, which
// opens it through Folder::openForLocking). Each goes with its holder's
// close or the process's end, however it ends.
namespace qent::platform {

// Locks the file open at `descriptor` for this open alone, without waiting:
// exclusive to it, or shared with the other shared locks (a folder's
// readers). 0, or -1 with errno EWOULDBLOCK while another open of the file
// (in this process or another) holds a lock that conflicts. The lock goes
// with the descriptor's close or the process's end, however it ends (flock
// on POSIX, LockFileEx on Windows). Other opens may still read the file:
// Windows' locks are mandatory for the bytes they cover, so the lock there
// covers one byte far past any content.
int lockWithoutWaiting(int descriptor, bool exclusive = true);
// Closes a descriptor locked by lockWithoutWaiting, its lock let go first
// (flock's LOCK_UN on POSIX): a child forked without exec holds a copy of
// the descriptor, and the lock would otherwise stay with that copy until
// the child ends.
int closeLocked(int descriptor);
// The process that holds the lock of the file `lockFile` in `folder`, where
// the system tells (on Linux /proc/locks, by the file's device and inode),
// else 0.
unsigned long long folderLockHolder(const std::string& folder, const std::string& lockFile);

}  // namespace qent::platform
