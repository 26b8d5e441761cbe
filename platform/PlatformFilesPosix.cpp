#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#if defined(__linux__)
#include <sys/auxv.h>
#include <sys/sysmacros.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#include <sys/mount.h>
#include <sys/param.h>
#else
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Calendar.h"
#include "platform/PlatformCallRefusals.h"
#include "platform/CanonicalEquivalence.h"
#include "platform/CaseFolding.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformDescriptors.h"
#include "platform/PlatformPathForms.h"
#include "platform/PlatformPosixCalls.h"
#include "platform/PlatformStandardCopies.h"
#include "platform/Program.h"
#include "platform/SharedLibraries.h"
#include "platform/Streams.h"
#include "platform/Utf8Paths.h"

namespace qent::platform {

// A file the library opens never keeps 0, 1 or 2, free only because a thread
// of the host closed it a moment ago: what the host then printed to its
// standard output (or read from its input) would reach the file, and the
// host's next open, meant to take the number again, would not get it. The
// file moves above the three and the number is free again.
int detail::aboveStandardDescriptors(int descriptor) {
  if (descriptor < 0 || descriptor > 2) return descriptor;
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  ::close(descriptor);
  errno = error;
  return moved;
}

void detail::copyStatus(const struct stat& info, EntryStatus& status) {
  status.regular = S_ISREG(info.st_mode);
  status.directory = S_ISDIR(info.st_mode);
  status.mode = info.st_mode & 07777;
  status.owner = static_cast<unsigned long long>(info.st_uid);
  status.group = static_cast<unsigned long long>(info.st_gid);
  status.ownedByUser = info.st_uid == ::geteuid();
  status.fifo = S_ISFIFO(info.st_mode);
  status.size = static_cast<long long>(info.st_size);
}

void detail::copyIdentity(const struct stat& info, FileIdentity& identity) {
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.index = static_cast<unsigned long long>(info.st_ino);
}

namespace {

using detail::aboveStandardDescriptors;
using detail::copyIdentity;
using detail::copyStatus;

int openFile(const std::string& name, int flags, mode_t mode = 0) {
  return aboveStandardDescriptors(::open(name.c_str(), flags | O_CLOEXEC, mode));
}

// A folder opened for a flush, a lock or a listing: above the three too, for
// as long as it is open (a lock for a whole load of kernels).
int openFolder(const char* folder) {
  return aboveStandardDescriptors(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A folder's listing over such a descriptor (opendir takes the lowest number).
DIR* openListing(const char* folder) {
  const int descriptor = openFolder(folder);
  if (descriptor < 0) return nullptr;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) ::close(descriptor);
  return listing;
}

}  // namespace

std::string reason(int error) { return std::strerror(error); }

int createExclusive(const std::string& name) {
  if (detail::callRefused(Call::create, name)) return -1;
  return openFile(name, O_RDWR | O_CREAT | O_EXCL, 0666);
}

namespace {

// The descriptor, its O_NONBLOCK cleared: the flag only kept its open from
// waiting (for a FIFO's reader or writer), and its reads and writes go as
// usual. -1 (closed, errno kept) when the flag cannot be cleared.
int withoutNonBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

}  // namespace

int openTruncating(const std::string& name) {
  const int descriptor = openFile(name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK);
  return descriptor < 0 ? -1 : withoutNonBlocking(descriptor);
}

int openForReading(const std::string& name) { return openFile(name, O_RDONLY); }

int createExclusiveShared(const std::string& name) { return createExclusive(name); }

int openSharedForReading(const std::string& name) {
  // Once, never waiting (a FIFO swapped in under the name opens at once),
  // and read through this descriptor only: a second open by the name could
  // reach whatever was swapped in between.
  const int descriptor = openFile(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

int openForWriting(const std::string& name) { return openFile(name, O_WRONLY); }

int openForUpdate(const std::string& name) { return openFile(name, O_RDWR); }

long long writeSome(int descriptor, const char* data, std::size_t size) {
  if (detail::writeRefused(descriptor)) return -1;
  return ::write(descriptor, data, size);
}

long long readAt(int descriptor, char* data, std::size_t size, long long offset) {
  if (detail::readRefused(descriptor, size)) return -1;
  return ::pread(descriptor, data, size, static_cast<off_t>(offset));
}

long long writeAt(int descriptor, const char* data, std::size_t size, long long offset) {
  if (detail::writeRefused(descriptor)) return -1;
  return ::pwrite(descriptor, data, size, static_cast<off_t>(offset));
}

int closeFile(int descriptor) {
  // A refused close still lets the descriptor go, as a close that reports
  // a deferred write error does.
  const bool refused = detail::descriptorCallRefused(Call::close, descriptor);
  const int error = errno;
  const int closed = ::close(descriptor);
  if (!refused) return closed;
  errno = error;
  return -1;
}

int removeFile(const std::string& name) {
  if (detail::callRefused(Call::remove, name)) return -1;
  // One system call for every removal of the layer, by path or in a folder
  // opened once (PlatformFolderPosix.cpp), as for its renames: a trace of
  // the layer's removals, or a fault made at the N-th, counts them all.
  return ::unlinkat(AT_FDCWD, name.c_str(), 0);
}

int removeHeldFile(const std::string& name, const std::string&) { return removeFile(name); }

// A file system that has nothing to flush (EINVAL) has done it.
int detail::flushed(int result) { return result == 0 || errno == EINVAL ? 0 : -1; }

// A file system that does not take F_FULLFSYNC (a network or FUSE volume,
// a descriptor that is no file) refuses it with one of these; any other
// failure (a drive's EIO) is the write's own, which fsync must not hide.
bool detail::fullSyncRefused(int error) { return error == ENOTSUP || error == EINVAL || error == ENOTTY; }

// The file's data on the disk. macOS's fsync hands it to the drive, whose
// cache a power loss empties: F_FULLFSYNC has the drive write it, and fsync
// serves a file system that refuses that (fullSyncRefused). Linux's
// fdatasync reaches the disk, without the times no reader needs.
int detail::dataToDisk(int descriptor) {
#if defined(__APPLE__)
  if (::fcntl(descriptor, F_FULLFSYNC) == 0) return 0;
  return fullSyncRefused(errno) ? ::fsync(descriptor) : -1;
#else
  return ::fdatasync(descriptor);
#endif
}

// A folder's entries on the disk (fsync; on macOS F_FULLFSYNC, as above).
int detail::entriesToDisk(int descriptor) {
#if defined(__APPLE__)
  if (::fcntl(descriptor, F_FULLFSYNC) == 0) return 0;
  if (!fullSyncRefused(errno)) return -1;
#endif
  return ::fsync(descriptor);
}

namespace {

using detail::dataToDisk;
using detail::entriesToDisk;
using detail::flushed;

}  // namespace

int flushFile(const std::string& name) {
  if (detail::callRefused(Call::flushFile, name)) return -1;
  // Without the flush, a file system that orders no data before a rename
  // (XFS, btrfs, ext4 without auto_da_alloc) can show an empty file under
  // the name after a power loss.
  // Never waiting: a FIFO someone swapped in under the name opens at once.
  int descriptor = openFile(name, O_RDONLY | O_NONBLOCK);
  // A new file takes its old file's mode before the rename, and an old file
  // goes back under its name: one its owner may write but not read (0200)
  // is opened for writing, which changes nothing of it either.
  if (descriptor < 0 && errno == EACCES) descriptor = openFile(name, O_WRONLY | O_NONBLOCK);
  if (descriptor < 0) return -1;
  const int result = flushed(dataToDisk(descriptor));
  const int error = errno;
  ::close(descriptor);
  errno = error;
  return result;
}

int replaceFile(const std::string& from, const std::string& to) {
  if (flushFile(from) != 0 || detail::callRefused(Call::rename, from)) return -1;
  // renameat, as in a folder opened once: one call for every rename.
  return ::renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

int flushFolder(const std::string& folder) {
  if (detail::callRefused(Call::flushFolder, folder)) return -1;
  const int descriptor = openFolder(folder.c_str());
  if (descriptor < 0) return -1;
  const int result = flushed(entriesToDisk(descriptor));
  const int error = errno;
  ::close(descriptor);
  errno = error;
  return result;
}

int lockWithoutWaiting(int descriptor, bool exclusive) {
  if (detail::lockRefused(descriptor)) return -1;
  return ::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
}

unsigned long long folderLockHolder(const std::string& folder, const std::string& lockFile) {
#if defined(__linux__)
  struct stat lock {};
  if (::lstat(pathInFolder(folder, lockFile).c_str(), &lock) != 0) return 0;
  // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF", a waiter's line
  // with "->" after its number; the device's major and minor in hex.
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return 0;
  unsigned long long holder = 0;
  char line[512];
  while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    char kind[16] = {};
    unsigned long long process = 0;
    unsigned deviceMajor = 0;
    unsigned deviceMinor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line, "%*s %15s %*s %*s %llu %x:%x:%llu", kind, &process, &deviceMajor, &deviceMinor, &inode) == 5 &&
        std::strcmp(kind, "FLOCK") == 0 && deviceMajor == major(lock.st_dev) && deviceMinor == minor(lock.st_dev) &&
        inode == static_cast<unsigned long long>(lock.st_ino))
      holder = process;
  }
  std::fclose(locks);
  return holder;
#else
  (void)folder;
  (void)lockFile;
  return 0;
#endif
}

// Unlocked before the close: a copy of the descriptor in a child forked
// without exec (a host's worker) would keep a lock that goes with the last
// close alone.
int closeLocked(int descriptor) {
  ::flock(descriptor, LOCK_UN);
  return closeFile(descriptor);
}

int mayReplace(const std::string&) { return 0; }

int linkFile(const std::string& existing, const std::string& name) {
  if (detail::callRefused(Call::link, name)) return -1;
  return ::link(existing.c_str(), name.c_str());
}

int makeDirectory(const std::string& name) { return ::mkdir(name.c_str(), 0755); }

int statusOf(const std::string& name, EntryStatus& status) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return -1;
  copyStatus(info, status);
  return 0;
}

int statusOfOpen(int descriptor, EntryStatus& status) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return -1;
  copyStatus(info, status);
  return 0;
}

int mayWrite(const std::string& name) { return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS); }

void detail::copyOwnership(const struct stat& info, EntryOwnership& ownership) {
  ownership.regular = S_ISREG(info.st_mode);
  ownership.link = S_ISLNK(info.st_mode);
  ownership.ownerKnown = true;
  ownership.ownedByUser = info.st_uid == ::geteuid();
  ownership.owner = static_cast<unsigned long long>(info.st_uid);
  ownership.links = static_cast<unsigned long long>(info.st_nlink);
  copyIdentity(info, ownership.identity);
}

int ownershipOf(const std::string& name, EntryOwnership& ownership) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) return -1;
  detail::copyOwnership(info, ownership);
  return 0;
}

int ownershipOfOpen(int descriptor, EntryOwnership& ownership) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return -1;
  detail::copyOwnership(info, ownership);
  return 0;
}

int giveOwnership(int descriptor, unsigned long long owner, unsigned long long group) {
  if (detail::descriptorCallRefused(Call::mode, descriptor)) return -1;
  return ::fchown(descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int linkTargetOf(const std::string& name, std::string& target) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t size = ::readlink(name.c_str(), text.data(), text.size());
    if (size < 0) return -1;
    // A text that fills the buffer may have been cut: read again, larger.
    if (static_cast<std::size_t>(size) < text.size()) {
      text.resize(static_cast<std::size_t>(size));
      target = std::move(text);
      return 0;
    }
    text.resize(text.size() * 2);
  }
}

int setMode(int descriptor, unsigned mode) {
  if (detail::descriptorCallRefused(Call::mode, descriptor)) return -1;
  return ::fchmod(descriptor, static_cast<mode_t>(mode));
}

bool identityOf(const std::string& name, FileIdentity& identity) {
  struct stat info {};
  if (detail::callRefused(Call::identity, name) || ::stat(name.c_str(), &info) != 0) return false;
  copyIdentity(info, identity);
  return true;
}

bool identityOfDescriptor(int descriptor, FileIdentity& identity) {
  struct stat info {};
  if (detail::callRefused(Call::identity, std::string()) || ::fstat(descriptor, &info) != 0) return false;
  copyIdentity(info, identity);
  return true;
}

std::string finalFolderPath(const std::string&) { return std::string(); }

namespace {

// An ASCII letter: the one kind of character whose other case a probe can spell.
bool hasOtherCase(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char swappedCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

std::string swappedCase(const std::string& name) {
  std::string swapped = name;
  for (char& c : swapped) c = swappedCase(c);
  return swapped;
}

// How many of the two names `folder` lists as entries of their own, spelled
// exactly so.
int countListed(const std::string& folder, const std::string& one, const std::string& other) {
  DIR* listing = openListing(folder.c_str());
  if (listing == nullptr) return 0;
  int found = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (one == entry->d_name || other == entry->d_name) ++found;
  }
  ::closedir(listing);
  return found;
}

// What a folder's file system type says of its names: a FAT or exFAT drive
// of the kernel folds case in every folder; a FUSE driver (an exFAT or FAT
// drive, or any other) is asked by a probe; other types fold nowhere or in
// some folders (a case-folding folder of ext4).
enum class FileSystem { foldingCase, fuse, other };

#if defined(__APPLE__)
// macOS names the type (f_fstypename) and answers whether a volume's names
// are case-sensitive: its own volumes (APFS, HFS+) fold case unless they were
// made case-sensitive, as FAT and exFAT drives do. A FUSE volume (macFUSE) is
// asked by a probe, as on Linux.
FileSystem fileSystemOf(const std::string& folder) {
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) return FileSystem::other;
  const std::string type = system.f_fstypename;
  if (type.find("fuse") != std::string::npos) return FileSystem::fuse;
  return ::pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0 ? FileSystem::foldingCase : FileSystem::other;
}
#else
FileSystem fileSystemOf(const std::string& folder) {
  constexpr long kFatMagic = 0x4d44;
  constexpr long kExfatMagic = 0x2011BAB0;
  constexpr long kFuseMagic = 0x65735546;
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) return FileSystem::other;
  const long type = static_cast<long>(system.f_type);
  if (type == kFatMagic || type == kExfatMagic) return FileSystem::foldingCase;
  return type == kFuseMagic ? FileSystem::fuse : FileSystem::other;
}
#endif

enum class Spelling { unknown, folded, kept };

// Whether the existing entry `name` of `folder` and its case-swapped
// spelling are one entry (case folded): the same inode (a kernel driver that
// folds case), or two inodes of which the folder lists only one entry (a FUSE
// driver numbers each spelling it is asked for). Case kept when the swapped
// spelling is missing or an entry of its own; unknown for a name without
// letters or an entry that is not there.
Spelling swappedSpelling(const std::string& folder, const std::string& name) {
  const std::string swapped = swappedCase(name);
  struct stat entry {};
  struct stat other {};
  if (swapped == name || ::stat((folder + "/" + name).c_str(), &entry) != 0) return Spelling::unknown;
  if (::stat((folder + "/" + swapped).c_str(), &other) != 0) return Spelling::kept;
  if (entry.st_dev == other.st_dev && entry.st_ino == other.st_ino) return Spelling::folded;
  return countListed(folder, name, swapped) == 2 ? Spelling::kept : Spelling::folded;
}

// The first entry of `folder` with a letter in its name, or none.
std::string firstNameWithALetter(const std::string& folder) {
  DIR* listing = openListing(folder.c_str());
  if (listing == nullptr) return std::string();
  std::string found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && std::any_of(name.begin(), name.end(), hasOtherCase)) {
      found = name;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

// Whether the file system of `folder` folds case, asked of the folder by the
// cheapest probe that answers: the file system's type (the kernel's FAT and
// exFAT drivers), the names `one` and `other` where one of them exists, an
// entry of the folder, or else the folder's own name in its parent, when the
// parent is on the same file system.
bool foldsCase(const std::string& folder, const std::string& one, const std::string& other) {
  if (fileSystemOf(folder) == FileSystem::foldingCase) return true;
  for (const std::string& name : {one, other, firstNameWithALetter(folder)}) {
    if (name.empty()) continue;
    const Spelling answer = swappedSpelling(folder, name);
    if (answer != Spelling::unknown) return answer == Spelling::folded;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::canonical(folder, error);
  if (error || !absolute.has_parent_path() || absolute == absolute.parent_path()) return false;
  const std::string parent = absolute.parent_path().string();
  struct stat own {};
  struct stat above {};
  if (::stat(absolute.c_str(), &own) != 0 || ::stat(parent.c_str(), &above) != 0 || own.st_dev != above.st_dev)
    return false;
  return swappedSpelling(parent, absolute.filename().string()) == Spelling::folded;
}

// Whether the FUSE volume whose root is `root` folds case, asked of the
// entries the path from the root to `folder` names (they exist, and the
// first with an ASCII letter answers), else of the first entry with a letter
// in `folder` or in the root. Nothing to ask on a volume without such an
// entry: its names are not compared folded, and the guard at each rename
// asks again once the first spelling has been written.
bool fuseVolumeFoldsCase(const std::filesystem::path& root, const std::filesystem::path& folder) {
  std::filesystem::path parent = root;
  for (const std::filesystem::path& part : folder.lexically_relative(root)) {
    if (part == ".") continue;
    const Spelling answer = swappedSpelling(parent.string(), part.string());
    if (answer != Spelling::unknown) return answer == Spelling::folded;
    parent /= part;
  }
  for (const std::filesystem::path& listed : {folder, root}) {
    const std::string name = firstNameWithALetter(listed.string());
    if (name.empty()) continue;
    const Spelling answer = swappedSpelling(listed.string(), name);
    if (answer != Spelling::unknown) return answer == Spelling::folded;
  }
  return false;
}

// The deepest folder of `path` that exists (it holds the file or the folders
// still to be made for it), with what the system says of it; false when that
// entry is no folder.
bool nearestFolder(const std::filesystem::path& path, std::filesystem::path& folder, struct stat& info) {
  folder = path.parent_path();
  while (::stat(folder.c_str(), &info) != 0) {
    if (folder == folder.parent_path()) return false;
    folder = folder.parent_path();
  }
  return S_ISDIR(info.st_mode);
}

#if defined(__APPLE__)
// Whether the folder is on one of macOS's own volumes (APFS, HFS+), which
// take canonically equivalent spellings for one name.
bool normalisesNames(const std::string& folder) {
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) return false;
  const std::string type = system.f_fstypename;
  return type == "apfs" || type == "hfs";
}
#endif

// A path's text as its volume compares it: folded, and on macOS's own
// volumes canonically decomposed as well.
std::string foldedAsVolumeCompares(const std::string& folder, const std::string& text) {
#if defined(__APPLE__)
  if (normalisesNames(folder)) return nameAsMacosVolumeCompares(text, true);
#else
  (void)folder;
#endif
  return foldedCase(text);
}

}  // namespace

bool sameEntryName(const std::string& folder, const std::string& one, const std::string& other) {
  if (one == other) return true;
#if defined(__APPLE__)
  if (normalisesNames(folder)) {
    const bool folds = ::pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0;
    return nameAsMacosVolumeCompares(one, folds) == nameAsMacosVolumeCompares(other, folds);
  }
#endif
  return foldedCase(one) == foldedCase(other) && foldsCase(folder, one, other);
}

NameComparison nameComparisonAt(const std::string& path) {
#if defined(__APPLE__)
  std::error_code error;
  const std::filesystem::path given = std::filesystem::absolute(path, error);
  std::filesystem::path folder;
  struct stat info {};
  if (error || !nearestFolder(given, folder, info) || !normalisesNames(folder.string())) return NameComparison::bytes;
  return ::pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0 ? NameComparison::canonicalFolded
                                                               : NameComparison::canonical;
#else
  (void)path;
  return NameComparison::bytes;
#endif
}

bool placeOnFoldingVolume(const std::string& name, FoldedPlace& place) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path given = fs::absolute(name, error);
  struct stat info {};
  fs::path folder;
  if (error || !nearestFolder(given, folder, info)) return false;
  const FileSystem system = fileSystemOf(folder.string());
  if (system == FileSystem::other) return false;
  // The path as the volume holds it: "..", "." and links resolved.
  const fs::path path = fs::weakly_canonical(given, error);
  if (error || !nearestFolder(path, folder, info)) return false;
  // The volume's root: the highest folder above it on the same device.
  fs::path root = folder;
  struct stat rootInfo = info;
  while (root != root.parent_path()) {
    struct stat above {};
    if (::stat(root.parent_path().c_str(), &above) != 0 || above.st_dev != info.st_dev) break;
    root = root.parent_path();
    rootInfo = above;
  }
  if (system == FileSystem::fuse && !fuseVolumeFoldsCase(root, folder)) return false;
  copyIdentity(rootInfo, place.volume);
  place.path = foldedAsVolumeCompares(folder.string(), path.lexically_relative(root).string());
  return true;
}

long long sizeOfOpen(std::FILE* stream) {
  struct stat info {};
  if (::fstat(fileno(stream), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

int openRegularFile(const std::string& name) {
  const int descriptor = openFile(name, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return withoutNonBlocking(descriptor);
}

std::FILE* openRegularForReading(const std::string& name, const char* openMode) {
  const int descriptor = openRegularFile(name);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = ::fdopen(descriptor, openMode);
  if (stream == nullptr) ::close(descriptor);
  return stream;
}

bool beyondFileSizeLimit(unsigned long long size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

bool deviceFull(int descriptor) {
  struct statvfs space {};
  return ::fstatvfs(descriptor, &space) == 0 && (::geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0;
}

namespace {

// The descriptors open now, in increasing order: the entries of the
// process's descriptor folder (Linux, or /dev/fd), else every number below
// the process's limit that the system knows.
std::vector<int> openDescriptors() {
  std::vector<int> open;
  for (const char* folder : {"/proc/self/fd", "/dev/fd"}) {
    DIR* listing = openListing(folder);
    if (listing == nullptr) continue;
    const int own = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
      char* end = nullptr;
      const long number = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || number < 0 || number > INT_MAX) continue;
      if (static_cast<int>(number) != own) open.push_back(static_cast<int>(number));
    }
    ::closedir(listing);
    std::sort(open.begin(), open.end());
    return open;
  }
  const long limit = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
  for (int descriptor = 0; descriptor < limit; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1) open.push_back(descriptor);
  }
  return open;
}

}  // namespace

namespace {

bool isClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// Opens the null device once for each of 0, 1 and 2 that is closed. It takes
// the lowest free number: one of the three while one of them is free, and
// then it stays, open across an exec as a standard descriptor is; above them
// all three are taken (by a thread of the host, maybe, since the look), and
// it goes again. It is never put over a number with dup2, which would close
// whatever file holds that number by then. `held`, when given, notes the
// numbers it took.
void openNullOnClosedStandards(bool* held) {
  int closed = 0;
  for (int standard = 0; standard <= 2; ++standard) closed += isClosed(standard) ? 1 : 0;
  for (; closed > 0; --closed) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null == -1) return;
    if (null > 2) {
      ::close(null);
      return;
    }
    if (held != nullptr) held[null] = true;
  }
}

// Whether `descriptor` still holds the null device as the library opened it
// there (read and write, inherited across an exec): not a file a thread of
// the host opened on the number after closing the library's.
bool holdsOwnNull(int descriptor, unsigned long long device) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  if (static_cast<unsigned long long>(info.st_rdev) != device) return false;
  const int flags = ::fcntl(descriptor, F_GETFD);
  const int status = ::fcntl(descriptor, F_GETFL);
  return flags != -1 && (flags & FD_CLOEXEC) == 0 && status != -1 && (status & O_ACCMODE) == O_RDWR;
}

// The standard numbers on which a file another library opened in a call of
// the library was found (NewDescriptorsKeptFromChildren), with that file:
// the library's log is never printed there.
struct ForeignFileOnStandard {
  bool set = false;
  unsigned long long device = 0;
  unsigned long long index = 0;
};
std::mutex g_foreignMutex;
ForeignFileOnStandard g_foreign[3];

void noteForeignFileOnStandard(int standard, const struct stat& info) {
  const std::lock_guard<std::mutex> lock(g_foreignMutex);
  g_foreign[standard] = {true, static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

// Whether the standard number still holds the file another library opened
// there; a number that holds another file since is forgotten.
bool holdsForeignFile(int standard) {
  const std::lock_guard<std::mutex> lock(g_foreignMutex);
  ForeignFileOnStandard& noted = g_foreign[standard];
  if (!noted.set) return false;
  struct stat info {};
  if (::fstat(standard, &info) == 0 && static_cast<unsigned long long>(info.st_dev) == noted.device &&
      static_cast<unsigned long long>(info.st_ino) == noted.index) {
    return true;
  }
  noted = ForeignFileOnStandard{};
  return false;
}

}  // namespace

void keepStandardDescriptorsOpen() { openNullOnClosedStandards(nullptr); }

StandardNumbersHeld::StandardNumbersHeld() {
  const int saved = errno;
  openNullOnClosedStandards(held_);
  for (int standard = 0; standard <= 2; ++standard) {
    struct stat info {};
    if (held_[standard] && ::fstat(standard, &info) == 0) mark_[standard] = static_cast<unsigned long long>(info.st_rdev);
  }
  errno = saved;
}

StandardNumbersHeld::~StandardNumbersHeld() {
  const int saved = errno;
  for (int standard = 0; standard <= 2; ++standard) {
    if (held_[standard] && holdsOwnNull(standard, mark_[standard])) ::close(standard);
  }
  errno = saved;
}

int privateCopyOfStandard(int standard) {
  if (holdsForeignFile(standard)) return -1;
  return ::fcntl(standard, F_DUPFD_CLOEXEC, 3);
}

void writeToPrivateCopy(int copy, const char* data, std::size_t size) {
  if (copy < 0) return;
  while (size > 0) {
    const ssize_t written = ::write(copy, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void closePrivateCopy(int copy) {
  if (copy >= 0) ::close(copy);
}

namespace {

bool sameFileAs(const struct stat& info, const std::vector<struct stat>& files) {
  return std::any_of(files.begin(), files.end(), [&info](const struct stat& file) {
    return file.st_dev == info.st_dev && file.st_ino == info.st_ino;
  });
}

// The standard number `standard`, which holds the file `name` (`info`) open
// for writing, given a read-only open of that same file in its place: dup2
// replaces the open in one step, so the number is never free for another
// open meanwhile. The new open is put at the old one's offset, which the C
// library's stream over the number takes for its own. Whether it was done.
bool readOnlyInPlace(int standard, const std::string& name, const struct stat& info) {
  const int status = ::fcntl(standard, F_GETFL);
  if (status != -1 && (status & O_ACCMODE) == O_RDONLY) return true;
  const int readOnly = openFile(name, O_RDONLY);
  if (readOnly < 0) return false;
  struct stat opened {};
  const bool same = ::fstat(readOnly, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
  const off_t offset = ::lseek(standard, 0, SEEK_CUR);
  const bool placed = same && offset >= 0 && ::lseek(readOnly, offset, SEEK_SET) == offset;
  const bool moved = placed && ::dup2(readOnly, standard) == standard;
  ::close(readOnly);
  return moved;
}

}  // namespace

NewDescriptorsKeptFromChildren::NewDescriptorsKeptFromChildren(std::vector<std::string> files, Use use)
    : files_(std::move(files)), use_(use) {
  const int saved = errno;
  for (const int descriptor : openDescriptors()) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) continue;
    before_.push_back({descriptor, static_cast<unsigned long long>(info.st_dev),
                       static_cast<unsigned long long>(info.st_ino)});
  }
  errno = saved;
}

NewDescriptorsKeptFromChildren::~NewDescriptorsKeptFromChildren() { settle(); }

int NewDescriptorsKeptFromChildren::settle() {
  if (settled_) return writableStandard_;
  settled_ = true;
  const int saved = errno;
  // Who the files are once the call is over: a kernel it created is there
  // only now.
  std::vector<struct stat> kernels;
  std::vector<const std::string*> names;
  for (const std::string& name : files_) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) continue;
    kernels.push_back(info);
    names.push_back(&name);
  }
  if (!kernels.empty()) {
    for (const int descriptor : openDescriptors()) {
      struct stat info {};
      if (::fstat(descriptor, &info) != 0 || !sameFileAs(info, kernels)) continue;
      // The host's own when its number held this file before the call: a
      // number alone would take a kernel the toolkit opened on a number the
      // host closed meanwhile for the host's.
      const bool held = std::any_of(before_.begin(), before_.end(), [&](const Held& old) {
        return old.descriptor == descriptor && old.device == static_cast<unsigned long long>(info.st_dev) &&
               old.index == static_cast<unsigned long long>(info.st_ino);
      });
      if (held) continue;
      // Taken between the look at the standard numbers and the other
      // library's open: what is printed later must not go there, nor what
      // the host writes to the number.
      if (descriptor <= 2) {
        noteForeignFileOnStandard(descriptor, info);
        const std::size_t at = static_cast<std::size_t>(
            std::find_if(kernels.begin(), kernels.end(),
                         [&info](const struct stat& file) { return file.st_dev == info.st_dev && file.st_ino == info.st_ino; }) -
            kernels.begin());
        if (use_ == Use::write || !readOnlyInPlace(descriptor, *names[at], info)) writableStandard_ = descriptor;
      }
      const int flags = ::fcntl(descriptor, F_GETFD);
      if (flags != -1 && (flags & FD_CLOEXEC) == 0) ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
  }
  errno = saved;
  return writableStandard_;
}

unsigned long long processId() { return static_cast<unsigned long long>(::getpid()); }

std::string workingFolder() {
  std::string folder(256, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

int changeWorkingFolder(const std::string& folder) { return ::chdir(folder.c_str()); }

bool environmentValue(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

bool runsWithOthersRights() {
#if defined(__linux__)
  // What secure_getenv asks: the kernel sets it for set-user-ID and
  // set-group-ID programs and for programs given capabilities.
  return ::getauxval(AT_SECURE) != 0;
#elif defined(__APPLE__)
  return ::issetugid() != 0;
#else
  return ::getuid() != ::geteuid() || ::getgid() != ::getegid();
#endif
}

bool systemTemporaryFolder(std::string&) { return false; }

CapturedStream::CapturedStream() : stream_(::open_memstream(&buffer_, &size_)) {}

CapturedStream::~CapturedStream() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::free(buffer_);
}

bool CapturedStream::take(std::string& text) {
  if (stream_ == nullptr) return false;
  std::fclose(stream_);
  stream_ = nullptr;
  text.assign(buffer_ != nullptr ? buffer_ : "", size_);
  return true;
}

// ---- The texts of paths, the program's arguments, shared libraries ----

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::string shortPathName(const std::string&) { return std::string(); }

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string runningProgramFile() {
  std::error_code ignored;
#if defined(__APPLE__)
  // macOS has no /proc: dyld tells the path the program was started by,
  // which may name links and "..": the file itself is its canonical path.
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return std::string();
  path.resize(std::strlen(path.c_str()));
  return std::filesystem::canonical(path, ignored).string();
#else
  return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
#endif
}

std::string sharedLibraryFileName(const std::string& name) {
#if defined(__APPLE__)
  return "lib" + name + ".dylib";
#else
  return "lib" + name + ".so";
#endif
}

void* openLibrary(const std::string& fileName, bool bindNow) {
  // The loader opens the file, and the libraries it needs, on the lowest free number.
  const StandardNumbersHeld held;
  return ::dlopen(fileName.c_str(), bindNow ? RTLD_NOW | RTLD_LOCAL : RTLD_LAZY);
}

bool closeLibrary(void* library) { return ::dlclose(library) == 0; }

void* librarySymbol(void* library, const char* symbol) { return ::dlsym(library, symbol); }

LibraryFailure lastLibraryFailure(const std::string&) {
  const char* text = ::dlerror();
  LibraryFailure failure;
  failure.text = text != nullptr ? text : "";
  return failure;
}

namespace {

const char* parseWithStrptime(const char* text, const char* format, std::tm* calendar) {
  return ::strptime(text, format, calendar);
}

}  // namespace

CalendarParser systemCalendarParser() { return parseWithStrptime; }

namespace {

#if defined(__APPLE__)
// macOS's C library opens a stream over functions with funopen.
int writeToSink(void* sink, const char* data, int size) {
  return static_cast<SinkStream::Sink*>(sink)->write(data, static_cast<std::size_t>(size)) ? size : -1;
}
#else
ssize_t writeToSink(void* sink, const char* data, size_t size) {
  return static_cast<SinkStream::Sink*>(sink)->write(data, size) ? static_cast<ssize_t>(size) : 0;
}
#endif

int closeSink(void* sink) { return static_cast<SinkStream::Sink*>(sink)->close(); }

}  // namespace

SinkStream::SinkStream(Sink& sink) : sink_(sink) {
#if defined(__APPLE__)
  stream_ = ::funopen(&sink_, nullptr, writeToSink, nullptr, closeSink);
#else
  cookie_io_functions_t functions{};
  functions.write = writeToSink;
  functions.close = closeSink;
  stream_ = ::fopencookie(&sink_, "w", functions);
#endif
}

namespace {

// The text a stream of openTextStream reads, and where it stands.
struct HeldText {
  std::string text;
  std::size_t at = 0;
};

std::size_t takeText(HeldText& held, char* data, std::size_t size) {
  const std::size_t count = std::min(size, held.text.size() - std::min(held.at, held.text.size()));
  if (count > 0) std::memcpy(data, held.text.data() + held.at, count);
  held.at += count;
  return count;
}

// The new place, or -1 (EINVAL) for one before the start.
long long seekText(HeldText& held, long long offset, int whence) {
  const long long base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<long long>(held.at)
                                              : static_cast<long long>(held.text.size());
  if (base + offset < 0) {
    errno = EINVAL;
    return -1;
  }
  held.at = static_cast<std::size_t>(base + offset);
  return base + offset;
}

int closeText(void* held) {
  delete static_cast<HeldText*>(held);
  return 0;
}

#if defined(__APPLE__)
int readText(void* held, char* data, int size) {
  return static_cast<int>(takeText(*static_cast<HeldText*>(held), data, static_cast<std::size_t>(size)));
}
fpos_t seekTextStream(void* held, fpos_t offset, int whence) {
  return static_cast<fpos_t>(seekText(*static_cast<HeldText*>(held), static_cast<long long>(offset), whence));
}
#else
ssize_t readText(void* held, char* data, size_t size) {
  return static_cast<ssize_t>(takeText(*static_cast<HeldText*>(held), data, size));
}
int seekTextStream(void* held, off64_t* offset, int whence) {
  const long long place = seekText(*static_cast<HeldText*>(held), static_cast<long long>(*offset), whence);
  if (place < 0) return -1;
  *offset = static_cast<off64_t>(place);
  return 0;
}
#endif

}  // namespace

std::FILE* openTextStream(std::string text) {
  auto* held = new HeldText{std::move(text), 0};
#if defined(__APPLE__)
  std::FILE* stream = ::funopen(held, readText, nullptr, seekTextStream, closeText);
#else
  cookie_io_functions_t functions{};
  functions.read = readText;
  functions.seek = seekTextStream;
  functions.close = closeText;
  std::FILE* stream = ::fopencookie(held, "rb", functions);
#endif
  if (stream == nullptr) delete held;
  return stream;
}

SinkStream::~SinkStream() = default;

bool SinkStream::handOver() { return true; }

int SinkStream::close() {
  // The sink's close, run by fclose, may destroy this object.
  std::FILE* stream = stream_;
  stream_ = nullptr;
  return std::fclose(stream) == 0 ? 0 : -1;
}

}  // namespace qent::platform
