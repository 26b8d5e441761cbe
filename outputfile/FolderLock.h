#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileStatus.h"

// Locks on whole folders, so that files written as one group (the kernel
// set, an export and its summary) are never read or written half by one
// process while another puts the group in place. A reader of a group holds
// the shared lock of each of its folders while it reads them (the session
// loading its kernel set); a writer the exclusive one while it commits
// (commitTogether). Waiting is bounded: after folderLockWait() the take
// fails, naming the folder and what its holder does (writing or reading).
//
// A folder is known by its identity (device and inode; on Windows the
// volume and the file index), never by its spelling: "out", "out/." and
// "/work/out" are one folder, "C:\out", "C:/out", "\\?\C:\out" and its
// short form too. The process holds one lock of each folder, whatever
// number of its FolderLocks hold it under whatever names: the system's lock
// belongs to one open of the folder, and a second open of the same process
// would wait for the first. A take of a folder the process holds already is
// granted at once (a read inside the process's read or write, a write
// inside its write); a write asked while the process only reads the folder
// is refused at once, never waited for: the process's own reader holds it
// still, and the library runs one call at a time. Folders are locked in the order
// of their identities, which every process sees alike, so that two
// processes locking the same folders never wait for each other in a
// circle.
//
// A folder that cannot be locked at all (it does not exist yet, it cannot be
// opened, its file system takes no lock, a reader's folder without the lock
// file, a lock file that is not the user's or that the user may not open)
// is used unlocked: its reader or writer goes on, and names its own failure
// if there is one.
namespace qent {

enum class FolderAccess { Read, Write };

// The file of each folder whose lock stands for the folder's: created by the
// first writer, never removed (removed while another process opens it, there
// would be two locks), never a member of a group, and refused as an output.
constexpr const char* kFolderLockFileName = "qent-folder.lock";

// How long a lock is waited for: the environment variable
// QENT_FOLDER_LOCK_WAIT in whole seconds from 0 (not at all) to 86400, else
// 30 s.
std::chrono::milliseconds folderLockWait();
// Why QENT_FOLDER_LOCK_WAIT is not taken as it is written ("QENT_FOLDER_LOCK_WAIT
// is "5s", not a whole number of seconds from 0 to 86400: the folder locks
// are waited for 30 s"), or "" when it is (or not set). Each writer and
// reader that takes folder locks reports it where it reports its other
// warnings.
std::string folderLockWaitProblem();

// The folder whose lock guards the file `file`: the folder of the file it
// reaches (outputDestination, its links followed), also for a file not
// created yet.
std::string lockedFolderOf(const std::string& file);

// The system's lock of the folder `folder` (a path without links, as
// FolderLocks resolves and judges it link by link), taken once without
// waiting and apart from the process's count of FolderLocks: shared by any
// number of readers, or exclusive to one writer, on the folder's lock file
// opened through the folder opened once. Only an exclusive take creates the
// file (mode 0600; a reader leaves a folder as it found it: ENOENT); root's,
// made in another user's folder, is given to the folder's owner, whose own
// runs could not open it otherwise. The lock is taken only when the file is
// a regular file of one name of the running user or of the folder's owner
// (who may replace any file of the folder anyway), its permission bits made
// the owner's alone again when widened: anyone who could open it could hold
// the folder for ever, so a lock file of anyone else leaves the folder
// unlocked (EPERM), and so does a file of a second name, which may be any
// file of the user's whose mode would change. A link under the name is
// never followed (ELOOP). For an entry so refused `refusal`, when given, is
// told the folder is used unlocked, naming the entry and why. The
// descriptor (>= 0) holds the lock until releaseFolderLock or the process's
// end, however it ends; -1 with errno EWOULDBLOCK while another holder's
// lock conflicts (in this process or another), or with the reason the
// folder cannot be locked at all.
int lockFolderWithoutWaiting(const std::string& folder, bool exclusive, std::string* refusal = nullptr);
// Lets the lock go before it closes its file, whatever copies of it a fork
// made.
void releaseFolderLock(int lock);

// Whether this process holds the exclusive lock of `folder` (under any of
// its names) now.
bool holdsFolderExclusively(const std::string& folder);

// The locks this process took on a list of folders, released when it goes.
class FolderLocks {
public:
  FolderLocks() = default;
  ~FolderLocks();
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  // Takes `access` to every folder of `folders` (each folder once, however
  // many of its names are given), waiting at most folderLockWait() for
  // each; `waiting`, when given, is told the folder once when the take has
  // to wait for it. Empty when every folder is held (or cannot be locked at
  // all); else the reason, "the folder "<folder>" is locked (by this process
  // or another) for writing (waited N s)" (or "for reading"), and none of
  // them is held. Where the system names the holder, another process,
  // "(by process N)" stands for "(by this process or another)".
  std::string take(std::vector<std::string> folders, FolderAccess access,
                   const std::function<void(const std::string&)>& waiting = {});
  // The folders the last take uses unlocked because an entry stands under
  // the lock file's name that may not stand for the folder, each a warning
  // that names it and why ("the folder "F" is used unlocked: its lock file
  // "F/qent-folder.lock" is a FIFO, and is left as it is"): a link, a FIFO,
  // a folder, another user's file, or a file of more than one name. A
  // folder unlocked for want of a lock file, or of locks, is not told.
  const std::vector<std::string>& unlocked() const { return unlocked_; }
  // Lets every held folder go.
  void release();

private:
  std::vector<platform::FileIdentity> held_;
  std::vector<std::string> unlocked_;
};

}  // namespace qent
