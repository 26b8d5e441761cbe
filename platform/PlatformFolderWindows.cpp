#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/PlatformCallRefusals.h"
#include "platform/Files.h"
#include "platform/PlatformFolder.h"
#include "platform/PlatformPathForms.h"
#include "platform/PlatformWindowsCalls.h"
#include "platform/Utf8Paths.h"

// Windows reaches entries by path alone: each is named by the folder's final
// path, taken from the handle held, which keeps the folder where it is
// (no share of deletion) for as long as it is open. Links on the way are
// the system's own (junctions) and followed as the system follows them.
namespace qent::platform {

namespace {

int unopened() {
  errno = EBADF;
  return -1;
}

}  // namespace

Folder Folder::open(const std::string& path, LinkRefused, std::string*) {
  if (detail::callRefused(Call::open, path)) return Folder();
  const std::intptr_t handle = detail::openFolderHandle(path.empty() ? std::string(".") : path);
  if (handle == kNone) return Folder();
  std::string name = detail::finalPathOfFolderHandle(handle);
  return Folder(handle, name.empty() ? absoluteFolder(path.empty() ? std::string(".") : path) : name);
}

void Folder::close() {
  if (handle_ != kNone) detail::closeFolderHandle(handle_);
  handle_ = kNone;
}

int Folder::createExclusive(const std::string& entry, unsigned) const {
  return isOpen() ? platform::createExclusive(pathOf(entry)) : unopened();
}

int Folder::createExclusiveShared(const std::string& entry) const {
  return isOpen() ? platform::createExclusiveShared(pathOf(entry)) : unopened();
}

namespace {

// 0 for a regular file or an entry not there (the open tells), else -1 with
// errno: a folder, a device, a pipe is no file of a group.
int regularOrMissing(const std::string& path) {
  EntryStatus status;
  if (statusOf(path, status) != 0 || status.regular) return 0;
  errno = status.directory ? EISDIR : EINVAL;
  return -1;
}

}  // namespace

int Folder::openExisting(const std::string& entry, Access access) const {
  if (!isOpen()) return unopened();
  const std::string path = pathOf(entry);
  if (detail::callRefused(Call::open, path) || regularOrMissing(path) != 0) return -1;
  return access == Access::read ? openForReading(path) : access == Access::write ? openForWriting(path) : openForUpdate(path);
}

int Folder::openShared(const std::string& entry) const {
  if (!isOpen()) return unopened();
  const std::string path = pathOf(entry);
  return detail::callRefused(Call::open, path) || regularOrMissing(path) != 0 ? -1 : openSharedForReading(path);
}

int Folder::flushFile(const std::string& entry, EntryStatus* status, FileIdentity* identity) const {
  if (!isOpen()) return unopened();
  const std::string path = pathOf(entry);
  if (platform::flushFile(path) != 0) return -1;
  if (status != nullptr && statusOf(path, *status) != 0) return -1;
  if (identity != nullptr && !identityOf(path, *identity)) return -1;
  return 0;
}

int Folder::replace(const std::string& from, const Folder& into, const std::string& to) const {
  return isOpen() && into.isOpen() ? replaceFile(pathOf(from), into.pathOf(to)) : unopened();
}

int Folder::openToRename(const std::string& entry) const {
  if (!isOpen()) return unopened();
  return detail::callRefused(Call::open, pathOf(entry)) ? -1 : detail::openToRename(pathOf(entry));
}

// By the handle held, never by the entry's name: no entry swapped in under
// that name is renamed, so none is ever `swapped`.
OpenedFileMove Folder::replaceOpened(int descriptor, const std::string& from, const std::string& to) const {
  if (!isOpen()) {
    unopened();
    return OpenedFileMove::failed;
  }
  return detail::renameHeld(descriptor, pathOf(from), pathOf(to)) == 0 ? OpenedFileMove::renamed
                                                                        : OpenedFileMove::failed;
}

int Folder::openForLocking(const std::string& entry, bool create, unsigned, bool& created) const {
  created = false;
  if (!isOpen()) return unopened();
  return detail::callRefused(Call::open, pathOf(entry)) ? -1 : detail::openForLocking(pathOf(entry), create, created);
}

int Folder::link(const std::string& existing, const std::string& entry) const {
  return isOpen() ? linkFile(pathOf(existing), pathOf(entry)) : unopened();
}

int Folder::remove(const std::string& entry) const { return isOpen() ? removeFile(pathOf(entry)) : unopened(); }

int Folder::removeHeld(const std::string& entry, const std::string& aside) const {
  return isOpen() ? removeHeldFile(pathOf(entry), pathOf(aside)) : unopened();
}

int Folder::flush() const { return isOpen() ? flushFolder(name_) : unopened(); }

int Folder::makeFolder(const std::string& entry, unsigned) const {
  if (!isOpen()) return unopened();
  if (detail::callRefused(Call::create, pathOf(entry))) return -1;
  return makeDirectory(pathOf(entry));
}

Folder Folder::openFolder(const std::string& entry) const {
  if (!isOpen()) {
    errno = EBADF;
    return Folder();
  }
  return open(pathOf(entry));
}

// Windows has no folder another user shares with the writer by its
// permissions alone (a user's folders are the user's): the folder made is
// the writer's.
int Folder::setMode(unsigned) const {
  if (!isOpen()) return unopened();
  return detail::callRefused(Call::mode, name_) ? -1 : 0;
}

int Folder::lock(bool) const {
  if (!isOpen()) return unopened();
  errno = EINVAL;
  return -1;
}

int Folder::removeFolder(const std::string& entry) const {
  if (!isOpen()) return unopened();
  if (detail::callRefused(Call::remove, pathOf(entry))) return -1;
  return detail::removeEmptyFolder(pathOf(entry));
}

int Folder::moveWithoutReplacing(const std::string& entry, const Folder& into, const std::string& to) const {
  if (!isOpen() || !into.isOpen()) return unopened();
  if (detail::callRefused(Call::move, pathOf(entry))) return -1;
  return detail::moveWithoutReplacing(pathOf(entry), into.pathOf(to));
}

int Folder::status(const std::string& entry, EntryStatus& status) const {
  return isOpen() ? statusOf(pathOf(entry), status) : unopened();
}

bool Folder::identity(const std::string& entry, FileIdentity& identity) const {
  return isOpen() && identityOf(pathOf(entry), identity);
}

int Folder::ownership(const std::string& entry, EntryOwnership& ownership) const {
  return isOpen() ? ownershipOf(pathOf(entry), ownership) : unopened();
}

bool Folder::identity(FileIdentity& identity) const {
  return isOpen() && !detail::callRefused(Call::identity, name_) && detail::identityOfFolderHandle(handle_, identity);
}

bool Folder::keepsIdentities() const { return true; }

std::vector<std::string> Folder::entries() const {
  std::vector<std::string> names;
  if (!isOpen()) return names;
  // The final path names the folder held, which cannot be renamed meanwhile.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(pathFromUtf8(name_), error), end; !error && entry != end;
       entry.increment(error))
    names.push_back(utf8FromPath(entry->path().filename()));
  return names;
}

}  // namespace qent::platform
