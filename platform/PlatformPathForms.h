#pragma once

#include <string>

// The calls by path that only this layer makes: the Windows folder
// (PlatformFolderWindows.cpp) names every entry by its path and makes its
// changes through them. The POSIX folder makes its changes relative to its
// open (PlatformFolderPosix.cpp) and calls none of them: the POSIX forms are
// built so that the layer's own tests try the same promises on either
// system. Every other part of the library makes these changes through a
// folder opened once (PlatformFolder.h), so that nothing renamed or swapped
// on the way is obeyed; this header is the layer's own, included by no other
// part of the library nor by the tests of another part. The calls fail as
// Files.h says.
namespace qent::platform {

// Puts `from` in place of `to`, replacing a file there in one step; on
// failure `to` is as it was. The content of `from` reaches the disk first
// (POSIX: fdatasync, Windows: FlushFileBuffers), so that a machine losing
// power after the rename shows the whole new file or the old one, never an
// empty one; on Windows the move is written through as well (MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
int replaceFile(const std::string& from, const std::string& to);
// The content of the existing file `name` on the disk (POSIX: fdatasync,
// Windows: FlushFileBuffers), as replaceFile does before its rename; a file
// system that cannot flush (EINVAL) counts as done. A group commit flushes
// every member before its record makes the commit's point durable.
int flushFile(const std::string& name);
// The folder's entries (the names created, renamed and removed in it) on the
// disk: fsync of the folder on POSIX; nothing on Windows, whose moves are
// written through. A file system that cannot flush a folder (EINVAL) counts
// as done.
int flushFolder(const std::string& folder);

// Opens after which the file may still be renamed (replaceFile) and removed
// (removeHeldFile) by name, by this process or another, while the open lasts:
// a group commit's record, which its writer holds locked from its creation
// until after its removal, and a finisher while it reads, locks and removes
// it. POSIX: createExclusive and openForReading. Windows: CreateFileW sharing
// read, write and delete access (the C runtime's opens share no delete
// access, so that a file it holds open can be neither renamed nor removed),
// as a C runtime descriptor; a name taken fails with EEXIST, a missing one
// with ENOENT, as the runtime's opens say them. openSharedForReading opens
// a regular file alone, once: on POSIX without following a link (ELOOP) nor
// waiting (a FIFO swapped in under the name is refused at once, EINVAL), so
// that what is read is what was checked.
int createExclusiveShared(const std::string& name);
int openSharedForReading(const std::string& name);

// Removes `name`, which this process or another may hold open (a group
// commit's record, Folder::createExclusiveShared, Folder::openShared): once
// the call returns, no open by that name reaches the file. POSIX: unlink.
// Windows: a removal with POSIX semantics where the file system has one
// (Windows 10 and later on NTFS); elsewhere (an older
// system, FAT, wine) a file removed while open keeps its name until its last
// handle closes and opens by that name still reach it (wine does not even
// report the removal pending), so the file is first renamed to `aside` (the
// caller's name for a file on its way out) and removed under that name,
// which then goes with the last close (a rename refused: removed under its
// own name). The call observer is asked before the removal (`remove`, of
// `name`) and again before the removal of `aside` (`remove`, of `aside`):
// a stop between the two, as a kill there, leaves the file under `aside`,
// and a failure there answers -1, the file under `aside` all the same.
int removeHeldFile(const std::string& name, const std::string& aside);

// A second name of an existing file (a hard link).
int linkFile(const std::string& existing, const std::string& name);
int makeDirectory(const std::string& name);

}  // namespace qent::platform
