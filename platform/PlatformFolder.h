#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileStatus.h"
#include "platform/PathTexts.h"

// A folder opened once, and every change a group of outputs makes in it
// made through that one open: whatever is renamed, swapped or linked on the
// way to the folder after it was opened, the files created, renamed,
// linked, flushed and removed are the ones in the folder it opened.
//
// POSIX (Linux, macOS): a descriptor of the folder, reached from the root
// or the working folder one name at a time (openat, O_DIRECTORY |
// O_NOFOLLOW), each link met on the way read where it is (readlinkat),
// checked by the caller's rule and walked in its turn, 40 links at most; a
// name swapped for a link between the look and the open is looked at again,
// never followed by the open. Its entries are reached with openat,
// renameat, linkat, unlinkat and fstatat, none following a link. Windows:
// the folder's handle, shared for reading and writing but not for deletion
// (so the folder can be neither renamed nor removed while it is held), and
// the final path the system gives for that handle, by which every entry is
// named: one folder has one name whatever its spellings.
//
// Every member that changes something first asks the call observer as the
// path-based primitives do (detail::callRefused of PlatformCallRefusals.h, the entry named by its
// path in the folder), so a test stops or fails them at the same calls.
// Failures answer -1 (false) with errno set, as the primitives do.
namespace qent::platform {

// A link met on the way, as the walk saw it through the folder it holds:
// its path, its owner, and the owner and permission bits of the folder it
// is in. The walk reads the link only while it is still the entry seen, so
// the rule judges the link that is followed.
struct LinkOnTheWay {
  std::string path;
  unsigned long long owner = 0;
  bool ownedByUser = false;
  unsigned long long folderOwner = 0;
  unsigned folderMode = 0;
  bool folderOwnedByUser = false;
};
// Whether the link is one the folder's walk must not follow: the caller's
// rule (forbiddenSharedLink for a shared folder's links), so that this
// layer holds no rule of its own.
using LinkRefused = bool (*)(const LinkOnTheWay& link);

// How the rename of a file held open went (Folder::replaceOpened).
enum class OpenedFileMove { renamed, swapped, failed /* errno */ };

class Folder {
public:
  // No folder: every member fails (EBADF).
  Folder() = default;
  ~Folder() { close(); }
  Folder(Folder&& other) noexcept : handle_(other.handle_), name_(std::move(other.name_)) { other.handle_ = kNone; }
  Folder& operator=(Folder&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = other.handle_;
      name_ = std::move(other.name_);
      other.handle_ = kNone;
    }
    return *this;
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The existing folder `path` ("" is the working folder), opened once. A
  // link on the way that `refused` refuses ends the walk, unopened, errno
  // ELOOP and the link's path in `refusedLink`; so does a chain of more
  // than 40 links.
  static Folder open(const std::string& path, LinkRefused refused = nullptr, std::string* refusedLink = nullptr);

  bool isOpen() const { return handle_ != kNone; }
  // The folder's one name, for messages and paths handed to others (the
  // toolkit writes its files by path): the path as the walk reached it,
  // links resolved (POSIX), or its final path (Windows).
  const std::string& name() const { return name_; }
  // The path of the entry `entry` (a plain name) in the folder.
  std::string pathOf(const std::string& entry) const { return pathInFolder(name_, entry); }

  // A new regular file `entry` (EEXIST when the name is taken), open for
  // reading and writing, with the permission bits `mode` less the umask;
  // close-on-exec and never on 0-2.
  int createExclusive(const std::string& entry, unsigned mode = 0666) const;
  // The same, after which the file may still be renamed and removed by name
  // while it is open (a group commit's record, held locked from its creation
  // to its removal): createExclusiveShared in the folder.
  int createExclusiveShared(const std::string& entry) const;
  // The existing regular file `entry` opened once, never waiting and never
  // through a link (ELOOP; a FIFO or device EINVAL, a folder EISDIR), for
  // reading, writing or both.
  enum class Access { read, write, update };
  int openExisting(const std::string& entry, Access access) const;
  // The existing regular file `entry` opened once for reading, as
  // openExisting does, after which it may still be renamed and removed by
  // name while it is open (a record a finisher reads and locks while its
  // writer may still be at it): Windows shares deletion too.
  int openShared(const std::string& entry) const;
  // The regular file `entry`'s content on the disk, through one open that
  // also tells what it flushed (either pointer may be null), as flushFile
  // does by path.
  int flushFile(const std::string& entry, EntryStatus* status = nullptr, FileIdentity* identity = nullptr) const;
  // `from` flushed (flushFile) and renamed to `to` in the folder `into`
  // (this one or another), replacing a file there in one step; on failure
  // `to` is as it was. As replaceFile does by path.
  int replace(const std::string& from, const Folder& into, const std::string& to) const;
  // The existing entry `entry` opened once to be renamed while it is held
  // (replaceOpened), so that what the caller checks through the open
  // (ownershipOfOpen) is the file renamed. POSIX: as openExisting opens it
  // (never through a link, ELOOP; a FIFO or device EINVAL, never waited
  // for; a folder EISDIR), for reading, or for writing where its owner may
  // only write it (0200). Windows: the entry itself, a link not followed (a
  // link or a folder is opened, and tells what it is), for its owner and
  // attributes, deletion (its rename) and, where the file allows it,
  // writing (its flush), sharing every access, deletion too.
  int openToRename(const std::string& entry) const;
  // The entry `from`, open at `descriptor` (openToRename), flushed through
  // that open and renamed to `to` in this folder, replacing a file there in
  // one step, as replace does. Whoever may rename entries in the folder (one
  // anyone may write into without the sticky bit) may have put another
  // entry under the name `from` between the open and the rename. POSIX
  // renames by name: the entry under `from` is exchanged with the one at
  // `to` (Linux's RENAME_EXCHANGE, macOS's RENAME_SWAP; with nothing at
  // `to`, a rename that replaces nothing), and when it is not the file open at `descriptor` the
  // same exchange puts both back (`swapped`): the swapped-in entry under
  // `from`, the old file at `to`; else the old file's name `from` is
  // removed (a kill in between leaves the old file under it). Where the
  // file system has no such rename, a plain rename, a swapped-in entry put
  // back under `from` and the file it replaced gone. Windows renames the handle held itself
  // (SetFileInformationByHandle, FileRenameInfo): the file checked is the
  // file renamed, wherever its name went, and nothing is `swapped`.
  OpenedFileMove replaceOpened(int descriptor, const std::string& from, const std::string& to) const;
  // The entry `entry` opened to hold a lock of it (lockWithoutWaiting),
  // never through a link (ELOOP) and never waiting (a FIFO opens at once:
  // the caller looks at what it opened, statusOfOpen), for reading. When
  // `create`, made where it is not there (O_EXCL, the permission bits `mode`
  // less the umask; Windows: hidden), `created` then set, and opened again
  // when another process made it a moment ago. Windows: shared with every
  // access, for reading and writing, for reading alone where the user may
  // not write it.
  int openForLocking(const std::string& entry, bool create, unsigned mode, bool& created) const;
  // A second name `entry` under which the content of the existing regular
  // file `existing` survives a rename over it: a hard link, or where the
  // file system gives no file a second name (FAT, exFAT), a copy created as
  // createExclusive creates (a copy that fails is removed). EEXIST for a
  // taken name (DescriptorCopies.cpp).
  int keepSecondName(const std::string& existing, const std::string& entry) const;
  int remove(const std::string& entry) const;
  // Removes `entry`, which may be held open: once it returns, no open by
  // that name reaches the file (removeHeldFile in the folder, by way of the
  // name `aside` where the system removes no open file's name at once). The
  // call observer is asked before the removal (`remove`, of `entry`) and,
  // where it goes by way of `aside`, again between the rename and that
  // name's removal (`remove`, of `aside`), so that a stop between the two is
  // tried: it leaves the file under `aside`.
  int removeHeld(const std::string& entry, const std::string& aside) const;
  // The folder's entries on the disk (flushFolder of this folder).
  int flush() const;

  // A new folder `entry` (EEXIST when the name is taken) with the permission
  // bits `mode` less the umask, made in this folder.
  int makeFolder(const std::string& entry, unsigned mode) const;
  // The folder `entry` of this folder, opened through it, never through a
  // link (ELOOP; Windows: the system's own links followed).
  Folder openFolder(const std::string& entry) const;
  // The permission bits of the folder opened set to `mode` through its
  // open (fchmod; nothing on Windows, whose folders have none). A file
  // system that keeps no modes (FAT, exFAT) may take the call and change
  // nothing: the caller looks again (status(".")).
  int setMode(unsigned mode) const;
  // Removes the empty folder `entry`.
  int removeFolder(const std::string& entry) const;
  // The folder opened locked for this open alone, without waiting, as
  // lockWithoutWaiting locks a file (Locks.h; EWOULDBLOCK while another
  // open holds a lock that conflicts): POSIX flock of its descriptor. Windows
  // locks no folder (EINVAL); its folder is held where it is while open.
  int lock(bool exclusive) const;
  // The file `entry` given the name `to` in the folder `into` (on the same
  // volume) in place of its own, never replacing an entry there (EEXIST): a
  // hard link and the old name removed, or where the file system has none a
  // rename to a name seen free. The call observer is asked before the move
  // (`move`) and before the removal of the old name that follows its link
  // (`remove`), so that a stop between the two is tried.
  int moveWithoutReplacing(const std::string& entry, const Folder& into, const std::string& to) const;

  // What the entry `entry` is, a link not followed (status: neither regular
  // nor a directory; on Windows the system's own links followed), and who: 0 / true, or -1 / false with errno set.
  int status(const std::string& entry, EntryStatus& status) const;
  bool identity(const std::string& entry, FileIdentity& identity) const;
  // What a record needs to know of the entry before it acts on it, a link
  // not followed, as ownershipOf says it by path.
  int ownership(const std::string& entry, EntryOwnership& ownership) const;
  // Who the folder opened is.
  bool identity(FileIdentity& identity) const;
  // Whether the identities of the folder's files outlive the volume's
  // mount: not on a FAT or exFAT drive, nor on any FUSE volume, whose driver
  // numbers files anew at each mount (always on Windows, whose file indexes
  // are the volume's own).
  bool keepsIdentities() const;
  // The names of the folder's entries ("." and ".." left out), read through
  // the folder opened (POSIX: a new open of it, from its descriptor);
  // empty when it cannot be listed.
  std::vector<std::string> entries() const;

private:
  static constexpr std::intptr_t kNone = -1;
  Folder(std::intptr_t handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void close();
  // A second name `entry` of the existing file `existing` (a hard link; a
  // link at `existing` is not followed), EEXIST for a taken name: the first
  // try of keepSecondName.
  int link(const std::string& existing, const std::string& entry) const;

  std::intptr_t handle_ = kNone;  // POSIX: the descriptor; Windows: the HANDLE
  std::string name_;
};

}  // namespace qent::platform
