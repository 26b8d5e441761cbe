#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The system's calls on files by name and on open descriptors, one
// implementation per build (PlatformFilesPosix.cpp,
// PlatformFilesWindows.cpp): the opens of the files written in place and of
// the files read, reads and writes at an offset, a file's mode and owner, a
// file's copy, and the looks a writer takes before it writes.
// A change that a group of outputs makes goes through a folder opened once
// (PlatformFolder.h). Descriptors are the C library's: POSIX descriptors,
// or on Windows the C runtime's, always in binary mode (no line-end
// translation); each open is close-on-exec (Windows: not inherited by child
// processes) and lands above descriptors 0-2, which stay the host's. Every
// call fails as Errors.h says; the calls named in CallObserver.h ask the
// observer first. Paths are UTF-8 texts on both systems (Utf8Paths.h).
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
// All `size` bytes of `data` written (a write that stops short goes on, one
// EINTR asked again): 0, or -1 with errno set.
int writeAll(int descriptor, const char* data, std::size_t size);
// What the file open at `source` holds, from its start (read at its own
// offsets), written to `sink` where its offset stands: 0, or -1 with errno
// set (DescriptorCopies.cpp).
int copyContent(int source, int sink);
// 0, or -1 with errno set (a deferred write error of the file).
int closeFile(int descriptor);

int removeFile(const std::string& name);

// 0 when the existing file `name` may be replaced by a rename now, else -1
// with the refusal in errno. POSIX asks only the folder (0 here); Windows
// refuses while another program holds the file open without
// FILE_SHARE_DELETE, and a second name made for the file then could not be
// removed either until that program closes it.
int mayReplace(const std::string& name);

// 0 when the process may write the existing file `name` (the effective ids
// decide, as for an open), else -1 with the refusal in errno.
int mayWrite(const std::string& name);
// Gives the file open at `descriptor` the owner `owner` and the group
// `group` (POSIX fchown, which only root may do for another user; nothing
// on Windows, whose files have no such ids): 0, or -1 with errno set.
int giveOwnership(int descriptor, unsigned long long owner, unsigned long long group);
// Gives the file open at `descriptor` the permission bits `mode`: 0, or -1
// with errno set. Windows keeps no such bits: nothing is done there, a file
// the process may not write having been refused before.
int setMode(int descriptor, unsigned mode);

// The size in bytes of the file open as `stream`, whatever its position; -1
// (errno set) when the system cannot tell. A 64-bit count on both systems,
// where ftell's long holds only 2 GiB on Windows.
long long sizeOfOpen(std::FILE* stream);

// Opens a regular file as a C stream for reading without ever waiting: a
// FIFO, a directory or a device is refused (null, errno EISDIR for a
// directory, else EINVAL), as is an entry swapped in between the check and
// the open.
std::FILE* openRegularForReading(const std::string& name, const char* openMode);
// The same open as a descriptor of the layer, read with readAt.
int openRegularFile(const std::string& name);

// Whether growing a file to `size` bytes goes beyond the process's file-size
// limit (Windows has none), and whether the device under `descriptor` has no
// free block left for the process.
bool beyondFileSizeLimit(unsigned long long size);
bool deviceFull(int descriptor);

}  // namespace qent::platform
