#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The system's calls on files and folders by name and on open descriptors,
// one implementation per build (PlatformFilesPosix.cpp,
// PlatformFilesWindows.cpp). The POSIX form is the POSIX call itself.
// Descriptors are the C library's: POSIX descriptors, or on Windows the C
// runtime's, always in binary mode (no line-end translation) and not
// inherited by child processes. Every call fails as Errors.h says; the calls
// of a group commit are reported to the observer first (CallObserver.h).
// Paths are UTF-8 texts on both systems (Utf8Paths.h).
namespace qent::platform {

// A new file, created exclusively (fails with EEXIST when the name is taken),
// open for reading and writing, permissions 0666 less the umask.
int createExclusive(const std::string& name);
// An existing entry opened for writing and truncated, never through a link
// (ELOOP) and never waiting: a FIFO without a reader fails ENXIO (POSIX).
int openTruncating(const std::string& name);
int openForReading(const std::string& name);
// An existing file opened for writing (resp. reading and writing), not
// truncated.
int openForWriting(const std::string& name);
int openForUpdate(const std::string& name);
// The counts of bytes moved, or -1; EINTR is the caller's to retry. On
// Windows the writes are the system's own (WriteFile), whose code tells why
// a write stopped.
long long writeSome(int descriptor, const char* data, std::size_t size);
long long readAt(int descriptor, char* data, std::size_t size, long long offset);
long long writeAt(int descriptor, const char* data, std::size_t size, long long offset);
// 0, or -1 with errno set (a deferred write error of the file).
int closeFile(int descriptor);

int removeFile(const std::string& name);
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
// Removes `name`, which this process or another may hold open (an open of
// the calls above): once the call returns, no open by that name reaches the
// file. POSIX: unlink. Windows: a removal with POSIX semantics where the file
// system has one (Windows 10 and later on NTFS); elsewhere (an older
// system, FAT, wine) a file removed while open keeps its name until its last
// handle closes and opens by that name still reach it (wine does not even
// report the removal pending), so the file is first renamed to
// "<name>.removed" and removed under that name, which then goes with the
// last close (a rename refused: removed under its own name). A kill between
// the two leaves the file under that name, which a group's finisher knows.
constexpr const char* kHeldFileRemovedSuffix = ".removed";
int removeHeldFile(const std::string& name);

// 0 when the existing file `name` may be replaced by a rename now, else -1
// with the refusal in errno. POSIX asks only the folder (0 here); Windows
// refuses while another program holds the file open without
// FILE_SHARE_DELETE, and a second name made for the file then could not be
// removed either until that program closes it.
int mayReplace(const std::string& name);
// A second name of an existing file (a hard link).
int linkFile(const std::string& existing, const std::string& name);
int makeDirectory(const std::string& name);

// 0 when the process may write the existing file `name` (the effective ids
// decide, as for an open), else -1 with the refusal in errno.
int mayWrite(const std::string& name);
// Gives the file open at `descriptor` (resp. the file `name`) the permission
// bits `mode`. Windows keeps no such bits: nothing is done there, a file the
// process may not write having been refused before.
void setMode(int descriptor, unsigned mode);
void setMode(const std::string& name, unsigned mode);

// The size in bytes of the file open as `stream`, whatever its position; -1
// (errno set) when the system cannot tell. A 64-bit count on both systems,
// where ftell's long holds only 2 GiB on Windows.
long long sizeOfOpen(std::FILE* stream);

// Opens a regular file as a C stream for reading without ever waiting: a
// FIFO, a directory or a device is refused (null, errno EISDIR for a
// directory, else EINVAL), as is an entry swapped in between the check and
// the open.
std::FILE* openRegularForReading(const std::string& name, const char* openMode);

// Whether growing a file to `size` bytes goes beyond the process's file-size
// limit (Windows has none), and whether the device under `descriptor` has no
// free block left for the process.
bool beyondFileSizeLimit(unsigned long long size);
bool deviceFull(int descriptor);

}  // namespace qent::platform
