#pragma once

#include <sys/stat.h>

#include "platform/FileStatus.h"

// The POSIX calls the platform's POSIX files share (PlatformFilesPosix.cpp,
// PlatformFolderPosix.cpp), each the one form of its rule.
namespace qent::platform::detail {

// `descriptor`, or a copy of it above 0-2 when it landed on one of them (a
// number a thread of the host closed a moment ago), close-on-exec.
int aboveStandardDescriptors(int descriptor);
// The file's data on the disk (fdatasync; macOS F_FULLFSYNC, and fsync
// where the file system refuses that).
int dataToDisk(int descriptor);
// A folder's entries on the disk (fsync; macOS F_FULLFSYNC first, as above).
int entriesToDisk(int descriptor);
// Whether F_FULLFSYNC failed with `error` because the file system does not
// take the call (ENOTSUP, EINVAL, ENOTTY), where fsync serves instead; any
// other error fails the flush. Decided on every system, taken on macOS.
bool fullSyncRefused(int error);
// A flush's answer, a file system with nothing to flush (EINVAL) counting
// as done.
int flushed(int result);
// What the system said of an entry, as the layer tells it.
void copyStatus(const struct stat& info, EntryStatus& status);
void copyIdentity(const struct stat& info, FileIdentity& identity);
// The entry's kind and owner (of a link: the link's), as ownershipOf tells them.
void copyOwnership(const struct stat& info, EntryOwnership& ownership);

}  // namespace qent::platform::detail
