#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Locks on whole folders, so that files written as one group (the kernel
// set, an export and its summary) are never read or written half by one
// process while another puts the group in place. A reader of a group holds
// the shared lock of each of its folders while it reads them (the session
// loading its kernel set); a writer the exclusive one while it commits
// (commitTogether). Folders are locked in one order, their names sorted, so
// that two processes locking the same folders never wait for each other in
// a circle. Waiting is bounded: after folderLockWait() the take fails,
// naming the folder and the process that holds it (writing or reading).
//
// A folder that cannot be locked at all (it does not exist yet, it cannot be
// opened, its file system takes no lock, on Windows a folder without the
// lock file that takes none) is used unlocked, as before there were locks:
// its reader or writer goes on, and names its own failure if there is one.
namespace qent {

enum class FolderAccess { Read, Write };

// How long a lock is waited for: the environment variable
// QENT_FOLDER_LOCK_WAIT in whole seconds (0: not at all), else 30 s.
std::chrono::milliseconds folderLockWait();

// The folder whose lock guards the file `file`: the folder of the file it
// reaches (outputDestination, its links followed), also for a file not
// created yet.
std::string lockedFolderOf(const std::string& file);

// The locks this process took on a list of folders, released when it goes.
class FolderLocks {
public:
  FolderLocks() = default;
  ~FolderLocks();
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  // Takes `access` to every folder of `folders` (each once, in the sorted
  // order), waiting at most folderLockWait() for each; `waiting`, when
  // given, is told the folder once when the take has to wait for it. Empty
  // when every folder is held (or cannot be locked at all); else the reason,
  // "another process is writing the folder "<folder>"" (or "reading"), and
  // none of them is held.
  std::string take(std::vector<std::string> folders, FolderAccess access,
                   const std::function<void(const std::string&)>& waiting = {});
  // Lets every held folder go.
  void release();

private:
  std::vector<long long> held_;
};

}  // namespace qent
