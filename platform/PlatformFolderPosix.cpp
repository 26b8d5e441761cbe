#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PlatformCallRefusals.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PlatformDescriptors.h"
#include "platform/PlatformFolder.h"
#include "platform/PlatformPosixCalls.h"

namespace qent::platform {

namespace {

namespace fs = std::filesystem;

constexpr int kMostLinksFollowed = 40;

// A folder on the way is only passed through: Linux opens it for that
// alone, so a folder the user may search but not list (0711) is passed as a
// path would pass it; elsewhere it is opened for reading.
#if defined(O_PATH)
constexpr int kPassThrough = O_PATH;
#elif defined(O_SEARCH)
constexpr int kPassThrough = O_SEARCH;
#else
constexpr int kPassThrough = O_RDONLY;
#endif

int openInFolder(int folder, const char* name, int flags, mode_t mode = 0) {
  return detail::aboveStandardDescriptors(::openat(folder, name, flags | O_CLOEXEC, mode));
}

// The entry's change time, which a rename of it sets.
bool sameChangeTime(const struct stat& one, const struct stat& other) {
#if defined(__APPLE__)
  return one.st_ctimespec.tv_sec == other.st_ctimespec.tv_sec && one.st_ctimespec.tv_nsec == other.st_ctimespec.tv_nsec;
#else
  return one.st_ctim.tv_sec == other.st_ctim.tv_sec && one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
#endif
}

int closedWith(int descriptor, int error) {
  if (descriptor >= 0) ::close(descriptor);
  errno = error;
  return -1;
}

// The names of `path` still to walk, the next one last.
void pushNames(const fs::path& path, std::vector<std::string>& rest) {
  const fs::path names = path.relative_path();
  std::vector<std::string> parts;
  for (const fs::path& part : names) parts.push_back(part.string());
  rest.insert(rest.end(), parts.rbegin(), parts.rend());
}

// The text of the folder reached once `part` is passed: ".." climbs in the
// text, above the start only where the start was the working folder.
fs::path reachedAfter(const fs::path& reached, const std::string& part) {
  if (part != "..") return reached / part;
  if (reached.empty() || reached.filename() == "..") return reached / part;
  return reached.has_relative_path() ? reached.parent_path() : reached;
}

}  // namespace

Folder Folder::open(const std::string& path, LinkRefused refused, std::string* refusedLink) {
  if (detail::callRefused(Call::open, path)) return Folder();
  const fs::path given(path.empty() ? std::string(".") : path);
  fs::path reached = given.root_path();
  int current = openInFolder(AT_FDCWD, reached.empty() ? "." : reached.c_str(), kPassThrough | O_DIRECTORY);
  if (current < 0) return Folder();
  std::vector<std::string> rest;
  pushNames(given, rest);
  int links = 0;
  const auto unopened = [&current](int error) {
    closedWith(current, error);
    return Folder();
  };
  while (!rest.empty()) {
    const std::string part = rest.back();
    rest.pop_back();
    if (part.empty() || part == ".") continue;
    struct stat info {};
    if (::fstatat(current, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return unopened(errno);
    if (S_ISLNK(info.st_mode)) {
      const std::string link = (reached / part).string();
      if (++links > kMostLinksFollowed) return unopened(ELOOP);
      struct stat folder {};
      if (::fstat(current, &folder) != 0) return unopened(errno);
      const LinkOnTheWay seen{link,
                              static_cast<unsigned long long>(info.st_uid),
                              info.st_uid == ::geteuid(),
                              static_cast<unsigned long long>(folder.st_uid),
                              static_cast<unsigned>(folder.st_mode & 07777),
                              folder.st_uid == ::geteuid()};
      if (refused != nullptr && refused(seen)) {
        if (refusedLink != nullptr) *refusedLink = link;
        return unopened(ELOOP);
      }
      char target[PATH_MAX];
      const ssize_t size = ::readlinkat(current, part.c_str(), target, sizeof target);
      if (size < 0 && errno == EINVAL) {
        rest.push_back(part);  // no link any more: looked at again
        continue;
      }
      if (size < 0) return unopened(errno);
      // The link read is the one judged only when nothing was renamed
      // under the name in between (a rename changes the entry's number, or
      // the moved file's change time).
      struct stat after {};
      if (::fstatat(current, part.c_str(), &after, AT_SYMLINK_NOFOLLOW) != 0 || after.st_ino != info.st_ino ||
          after.st_dev != info.st_dev || !sameChangeTime(after, info)) {
        rest.push_back(part);
        continue;
      }
      const fs::path linked(std::string(target, static_cast<std::size_t>(size)));
      if (linked.is_absolute()) {
        const int root = openInFolder(AT_FDCWD, "/", kPassThrough | O_DIRECTORY);
        if (root < 0) return unopened(errno);
        ::close(current);
        current = root;
        reached = linked.root_path();
      }
      pushNames(linked, rest);
      continue;
    }
    const int next = openInFolder(current, part.c_str(), kPassThrough | O_DIRECTORY | O_NOFOLLOW);
    if (next < 0 && errno == ELOOP && ++links <= kMostLinksFollowed) {
      rest.push_back(part);  // swapped for a link since the look: looked at again
      continue;
    }
    if (next < 0) return unopened(errno);
    ::close(current);
    current = next;
    reached = reachedAfter(reached, part);
  }
  // The folder reached, opened for reading: a flush needs a descriptor of it.
  const int folder = openInFolder(current, ".", O_RDONLY | O_DIRECTORY);
  if (folder < 0) return unopened(errno);
  ::close(current);
  return Folder(folder, reached.empty() ? std::string(".") : reached.string());
}

void Folder::close() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

int Folder::createExclusive(const std::string& entry, unsigned mode) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::create, pathOf(entry))) return -1;
  const int folder = static_cast<int>(handle_);
  constexpr int kCreate = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int created = ::openat(folder, entry.c_str(), kCreate, static_cast<mode_t>(mode));
  // A standard number that a thread of the host closed a moment ago: what it
  // writes there meanwhile goes into the new file, ahead of what the library
  // writes, and moving the file above the three would keep those bytes. The
  // file is removed and made again, the closed numbers held by the null
  // device meanwhile (and closed again after), so that no output ever holds
  // a byte written through 0, 1 or 2.
  // The host's thread may also have closed the number again meanwhile and
  // opened a file of its own there: the number is then the host's, and is
  // left open, while the entry made a moment ago under the fresh name is
  // still the library's, holding the host's bytes, and goes all the same.
  for (int attempt = 0; created >= 0 && created <= 2 && attempt < 3; ++attempt) {
    struct stat opened {};
    struct stat named {};
    const bool there = ::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    const bool same = there && ::fstat(created, &opened) == 0 && opened.st_dev == named.st_dev &&
                      opened.st_ino == named.st_ino;
    if (there && S_ISREG(named.st_mode)) ::unlinkat(folder, entry.c_str(), 0);
    if (same) ::close(created);
    const StandardNumbersHeld held;
    created = ::openat(folder, entry.c_str(), kCreate, static_cast<mode_t>(mode));
  }
  return detail::aboveStandardDescriptors(created);
}

int Folder::createExclusiveShared(const std::string& entry) const { return createExclusive(entry); }

int Folder::openExisting(const std::string& entry, Access access) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::open, pathOf(entry))) return -1;
  const int mode = access == Access::read ? O_RDONLY : access == Access::write ? O_WRONLY : O_RDWR;
  const int descriptor = openInFolder(static_cast<int>(handle_), entry.c_str(), mode | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return closedWith(descriptor, errno);
  if (!S_ISREG(info.st_mode)) return closedWith(descriptor, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  // The flag only kept the open from waiting for a FIFO's writer.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return closedWith(descriptor, errno);
  return descriptor;
}

int Folder::openShared(const std::string& entry) const { return openExisting(entry, Access::read); }

namespace {

// The regular file `entry` opened for its flush. A new file takes its old
// file's mode before the rename, and an old file goes back under its name:
// one its owner may write but not read (0200) is opened for writing, which
// changes nothing of it either.
int openToFlush(const Folder& folder, const std::string& entry) {
  const int descriptor = folder.openExisting(entry, Folder::Access::read);
  return descriptor < 0 && errno == EACCES ? folder.openExisting(entry, Folder::Access::write) : descriptor;
}

}  // namespace

int Folder::flushFile(const std::string& entry, EntryStatus* status, FileIdentity* identity) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::flushFile, pathOf(entry))) return -1;
  const int descriptor = openToFlush(*this, entry);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (detail::flushed(detail::dataToDisk(descriptor)) != 0 || ::fstat(descriptor, &info) != 0)
    return closedWith(descriptor, errno);
  if (status != nullptr) detail::copyStatus(info, *status);
  if (identity != nullptr) detail::copyIdentity(info, *identity);
  ::close(descriptor);
  return 0;
}

int Folder::replace(const std::string& from, const Folder& into, const std::string& to) const {
  if (!isOpen() || !into.isOpen()) return closedWith(-1, EBADF);
  if (flushFile(from) != 0 || detail::callRefused(Call::rename, pathOf(from))) return -1;
  return ::renameat(static_cast<int>(handle_), from.c_str(), static_cast<int>(into.handle_), to.c_str());
}

int Folder::openToRename(const std::string& entry) const { return openToFlush(*this, entry); }

namespace {

// A rename in one folder with its flags: Linux's renameat2
// (RENAME_EXCHANGE, RENAME_NOREPLACE), macOS's renameatx_np (RENAME_SWAP,
// RENAME_EXCL). Where there is none, each such rename answers EINVAL, as a
// file system without it does.
#if defined(__linux__) && defined(RENAME_EXCHANGE)
constexpr unsigned kExchange = RENAME_EXCHANGE;
constexpr unsigned kNoReplace = RENAME_NOREPLACE;
int renameInFolder(int folder, const char* from, const char* to, unsigned flags) {
  return ::renameat2(folder, from, folder, to, flags);
}
#elif defined(__APPLE__) && defined(RENAME_SWAP)
constexpr unsigned kExchange = RENAME_SWAP;
constexpr unsigned kNoReplace = RENAME_EXCL;
int renameInFolder(int folder, const char* from, const char* to, unsigned flags) {
  return ::renameatx_np(folder, from, folder, to, flags);
}
#else
constexpr unsigned kExchange = 0;
constexpr unsigned kNoReplace = 0;
int renameInFolder(int, const char*, const char*, unsigned) {
  errno = EINVAL;
  return -1;
}
#endif

// Whether a rename with flags failed for want of them (Linux: EINVAL,
// macOS: ENOTSUP), not for the entries.
bool renameFlagsRefused(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// Whether the entry `entry` is the file `opened` (a link not followed).
bool holds(int folder, const char* entry, const struct stat& opened) {
  struct stat placed {};
  return ::fstatat(folder, entry, &placed, AT_SYMLINK_NOFOLLOW) == 0 && placed.st_dev == opened.st_dev &&
         placed.st_ino == opened.st_ino;
}

bool isFolder(int folder, const char* entry) {
  struct stat info {};
  return ::fstatat(folder, entry, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Exchanged, not renamed over `to`: until the entry moved is known to be
// the file held, the old file is kept, under `from`.
OpenedFileMove Folder::replaceOpened(int descriptor, const std::string& from, const std::string& to) const {
  if (!isOpen()) {
    errno = EBADF;
    return OpenedFileMove::failed;
  }
  const int folder = static_cast<int>(handle_);
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0 || detail::callRefused(Call::flushFile, pathOf(from)) ||
      detail::flushed(detail::dataToDisk(descriptor)) != 0 || detail::callRefused(Call::rename, pathOf(from)))
    return OpenedFileMove::failed;
  if (renameInFolder(folder, from.c_str(), to.c_str(), kExchange) == 0) {
    const bool placed = holds(folder, to.c_str(), opened);
    // A folder at `to` is refused as renameat refuses a file over it.
    if (placed && !isFolder(folder, from.c_str())) {
      // The old file's name alone: part of the one replacement. A kill
      // before it leaves the old file under `from` too, which a finisher
      // tells from its record; a failure leaves that name, the file in place.
      if (!detail::callRefused(Call::remove, pathOf(from))) ::unlinkat(folder, from.c_str(), 0);
      return OpenedFileMove::renamed;
    }
    renameInFolder(folder, from.c_str(), to.c_str(), kExchange);
    if (placed) errno = EISDIR;
    return placed ? OpenedFileMove::failed : OpenedFileMove::swapped;
  }
  int moved = errno == ENOENT ? renameInFolder(folder, from.c_str(), to.c_str(), kNoReplace) : -1;
  if (moved != 0 && renameFlagsRefused(errno)) moved = ::renameat(folder, from.c_str(), folder, to.c_str());
  if (moved != 0) return OpenedFileMove::failed;
  if (holds(folder, to.c_str(), opened)) return OpenedFileMove::renamed;
  const int error = errno;
  ::renameat(folder, to.c_str(), folder, from.c_str());
  errno = error;
  return OpenedFileMove::swapped;
}

int Folder::openForLocking(const std::string& entry, bool create, unsigned mode, bool& created) const {
  created = false;
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::open, pathOf(entry))) return -1;
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK;
  const int folder = static_cast<int>(handle_);
  const int descriptor = openInFolder(folder, entry.c_str(), kFlags);
  if (descriptor >= 0 || errno != ENOENT || !create) return descriptor;
  const int made = openInFolder(folder, entry.c_str(), kFlags | O_CREAT | O_EXCL, static_cast<mode_t>(mode));
  created = made >= 0;
  // Another process made it a moment ago.
  return made < 0 && errno == EEXIST ? openInFolder(folder, entry.c_str(), kFlags) : made;
}

int Folder::link(const std::string& existing, const std::string& entry) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::link, pathOf(entry))) return -1;
  const int folder = static_cast<int>(handle_);
  return ::linkat(folder, existing.c_str(), folder, entry.c_str(), 0);
}

int Folder::remove(const std::string& entry) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::remove, pathOf(entry))) return -1;
  return ::unlinkat(static_cast<int>(handle_), entry.c_str(), 0);
}

int Folder::removeHeld(const std::string& entry, const std::string&) const { return remove(entry); }

int Folder::flush() const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::flushFolder, name_)) return -1;
  return detail::flushed(detail::entriesToDisk(static_cast<int>(handle_)));
}

int Folder::makeFolder(const std::string& entry, unsigned mode) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::create, pathOf(entry))) return -1;
  return ::mkdirat(static_cast<int>(handle_), entry.c_str(), static_cast<mode_t>(mode));
}

Folder Folder::openFolder(const std::string& entry) const {
  if (!isOpen()) {
    errno = EBADF;
    return Folder();
  }
  if (detail::callRefused(Call::open, pathOf(entry))) return Folder();
  const int folder = openInFolder(static_cast<int>(handle_), entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (folder < 0) return Folder();
  std::string name = entry == "." ? name_ : entry == ".." ? parentFolder(name_) : pathOf(entry);
  return Folder(folder, name.empty() ? std::string(".") : name);
}

int Folder::setMode(unsigned mode) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::mode, name_)) return -1;
  return ::fchmod(static_cast<int>(handle_), static_cast<mode_t>(mode));
}

int Folder::lock(bool exclusive) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  return lockWithoutWaiting(static_cast<int>(handle_), exclusive);
}

int Folder::removeFolder(const std::string& entry) const {
  if (!isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::remove, pathOf(entry))) return -1;
  return ::unlinkat(static_cast<int>(handle_), entry.c_str(), AT_REMOVEDIR);
}

int Folder::moveWithoutReplacing(const std::string& entry, const Folder& into, const std::string& to) const {
  if (!isOpen() || !into.isOpen()) return closedWith(-1, EBADF);
  if (detail::callRefused(Call::move, pathOf(entry))) return -1;
  const int from = static_cast<int>(handle_);
  const int folder = static_cast<int>(into.handle_);
  if (::linkat(from, entry.c_str(), folder, to.c_str(), 0) == 0) {
    // The second call of the move: a stop here leaves the file under both names.
    if (!detail::callRefused(Call::remove, pathOf(entry)) && ::unlinkat(from, entry.c_str(), 0) == 0) return 0;
    // A file of two names is no temporary of a group.
    const int error = errno;
    ::unlinkat(folder, to.c_str(), 0);
    errno = error;
    return -1;
  }
  if (errno == EEXIST) return -1;
  // FAT and exFAT give no file a second name.
  struct stat info {};
  if (::fstatat(folder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return closedWith(-1, EEXIST);
  if (errno != ENOENT) return -1;
  return ::renameat(from, entry.c_str(), folder, to.c_str());
}

int Folder::status(const std::string& entry, EntryStatus& status) const {
  struct stat info {};
  if (!isOpen()) return closedWith(-1, EBADF);
  if (::fstatat(static_cast<int>(handle_), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  detail::copyStatus(info, status);
  if (S_ISLNK(info.st_mode)) status.regular = status.directory = false;
  return 0;
}

bool Folder::identity(const std::string& entry, FileIdentity& identity) const {
  struct stat info {};
  if (!isOpen() || detail::callRefused(Call::identity, pathOf(entry)) ||
      ::fstatat(static_cast<int>(handle_), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  detail::copyIdentity(info, identity);
  return true;
}

int Folder::ownership(const std::string& entry, EntryOwnership& ownership) const {
  struct stat info {};
  if (!isOpen()) return closedWith(-1, EBADF);
  if (::fstatat(static_cast<int>(handle_), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  detail::copyOwnership(info, ownership);
  return 0;
}

bool Folder::identity(FileIdentity& identity) const {
  return isOpen() && identityOfDescriptor(static_cast<int>(handle_), identity);
}

bool Folder::keepsIdentities() const {
  struct statfs system {};
  if (!isOpen() || ::fstatfs(static_cast<int>(handle_), &system) != 0) return true;
#if defined(__APPLE__)
  const std::string type = system.f_fstypename;
  return type != "msdos" && type != "exfat" && type.find("fuse") == std::string::npos;
#else
  constexpr long kFatMagic = 0x4d44;
  constexpr long kExfatMagic = 0x2011BAB0;
  constexpr long kFuseMagic = 0x65735546;
  const long type = static_cast<long>(system.f_type);
  return type != kFatMagic && type != kExfatMagic && type != kFuseMagic;
#endif
}

std::vector<std::string> Folder::entries() const {
  std::vector<std::string> names;
  // A new open of the folder: a copy of the descriptor would share its
  // position with every later listing.
  const int descriptor = isOpen() ? openInFolder(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY) : -1;
  if (descriptor < 0) return names;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return names;
  }
  while (const struct dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

}  // namespace qent::platform
