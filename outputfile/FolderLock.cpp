#include "outputfile/FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <tuple>

#include "outputfile/OutputFile.h"
#include "outputfile/SharedFolderLinks.h"
#include "inputfile/Environment.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "platform/Program.h"

namespace qent {

namespace {

constexpr std::chrono::seconds kDefaultWait{30};
constexpr long long kLongestWait = 86400;
// Between two tries: short against a commit's few renames, long enough not
// to keep a processor busy.
constexpr std::chrono::milliseconds kRetryPause{10};

bool sameFolder(const platform::FileIdentity& one, const platform::FileIdentity& other) {
  return one.device == other.device && one.index == other.index;
}

bool before(const platform::FileIdentity& one, const platform::FileIdentity& other) {
  return std::tie(one.device, one.index) < std::tie(other.device, other.index);
}

// A folder asked for: who it is, and the name it is known by in messages
// (the first of its names, sorted).
struct AskedFolder {
  platform::FileIdentity identity;
  std::string name;
};

// The folders of `names` that exist, each once, in the order of their
// identities. A folder not there cannot be locked: it is used unlocked.
std::vector<AskedFolder> askedFolders(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::vector<AskedFolder> folders;
  for (const std::string& name : names) {
    AskedFolder folder{{}, name};
    if (!platform::identityOf(name, folder.identity)) continue;
    const bool known = std::any_of(folders.begin(), folders.end(), [&](const AskedFolder& other) {
      return sameFolder(other.identity, folder.identity);
    });
    if (!known) folders.push_back(folder);
  }
  std::stable_sort(folders.begin(), folders.end(),
                   [](const AskedFolder& one, const AskedFolder& other) { return before(one.identity, other.identity); });
  return folders;
}

// The process's lock of a folder and how many takes hold it.
struct HeldFolder {
  platform::FileIdentity identity;
  int lock = -1;
  bool exclusive = false;
  int holders = 0;
};

std::mutex heldMutex;
std::vector<HeldFolder> heldFolders;

std::vector<HeldFolder>::iterator heldFolder(const platform::FileIdentity& identity) {
  return std::find_if(heldFolders.begin(), heldFolders.end(),
                      [&](const HeldFolder& held) { return sameFolder(held.identity, identity); });
}

enum class Take { granted, unlockable, heldElsewhere, readHere };

// Why the lock file may not stand for its folder, or "": it is a regular
// file of one name of the running user or of the folder's owner, none that
// another user could open and hold locked for ever, nor another file of the
// user's that a second name planted beside the folder's would have its mode
// changed.
std::string lockFileRefusal(const platform::EntryStatus& lockFile, const platform::EntryOwnership& names,
                            const platform::EntryStatus* folder) {
  if (lockFile.fifo) return "is a FIFO";
  if (lockFile.directory) return "is a folder";
  if (!lockFile.regular) return "is not a regular file";
  if (!lockFile.ownedByUser && (folder == nullptr || lockFile.owner != folder->owner))
    return "is another user's (uid " + std::to_string(lockFile.owner) + ")";
  if (names.links > 1) return "has " + std::to_string(names.links) + " names, one of them another file's";
  return std::string();
}

// The warning of a folder used unlocked for its lock file `path`, which
// `why`.
std::string untrustedLockFile(const std::string& path, const std::string& why) {
  return "the folder \"" + platform::parentFolder(path) + "\" is used unlocked: its lock file \"" + path + "\" " + why +
         ", and is left as it is";
}

// Whether the lock file just made is root's (a new file is its maker's) in a
// folder of another user, to whom it is then given.
bool madeByRootForAnother(const platform::EntryStatus& lockFile, const platform::EntryStatus* folder) {
  return lockFile.ownedByUser && lockFile.owner == 0 && folder != nullptr && folder->owner != 0;
}

// Closes the lock file, which then holds no lock: -1 with `error`.
int failedWith(int lock, int error) {
  platform::closeFile(lock);
  errno = error;
  return -1;
}

// The folder's path with every link replaced by its target, as its lock
// opens it (a link met there is judged again, lockFolderWithoutWaiting); empty
// when another user's link in a shared folder is on the way, and the folder
// is then used unlocked.
std::string lockablePath(const std::string& folder) {
  std::string resolved;
  return forbiddenLinkOnTheWay(folder, &resolved).empty() ? resolved : std::string();
}

// One try, without waiting: the process's own lock of the folder serves
// when it has one that grants `exclusive`; else the system's.
Take takeOnce(const AskedFolder& folder, bool exclusive, std::string& refusal) {
  const std::lock_guard<std::mutex> guard(heldMutex);
  const auto held = heldFolder(folder.identity);
  if (held != heldFolders.end()) {
    if (exclusive && !held->exclusive) return Take::readHere;
    ++held->holders;
    return Take::granted;
  }
  const std::string path = lockablePath(folder.name);
  if (path.empty()) return Take::unlockable;
  const int lock = lockFolderWithoutWaiting(path, exclusive, &refusal);
  if (lock >= 0) {
    heldFolders.push_back({folder.identity, lock, exclusive, 1});
    return Take::granted;
  }
  return errno == EWOULDBLOCK || errno == EAGAIN ? Take::heldElsewhere : Take::unlockable;
}

void letGo(const platform::FileIdentity& identity) {
  const std::lock_guard<std::mutex> guard(heldMutex);
  const auto held = heldFolder(identity);
  if (held == heldFolders.end() || --held->holders > 0) return;
  releaseFolderLock(held->lock);
  heldFolders.erase(held);
}

// What the holder of a folder that a take cannot lock does: it reads when a
// shared lock is granted at once.
std::string holdersWork(const std::string& folder, FolderAccess access) {
  if (access == FolderAccess::Write) {
    const std::string path = lockablePath(folder);
    const int probe = path.empty() ? -1 : lockFolderWithoutWaiting(path, false);
    if (probe >= 0) {
      releaseFolderLock(probe);
      return "reading";
    }
  }
  return "writing";
}

// Who holds the folder's lock, as far as the system tells: another
// process by its id; this process's own other open, or a holder the system
// does not name, as either.
std::string holderText(const std::string& folder) {
  const unsigned long long holder = platform::folderLockHolder(folder, kFolderLockFileName);
  if (holder == 0 || holder == platform::processId()) return "by this process or another";
  return "by process " + std::to_string(holder);
}

std::string waitedText(std::chrono::milliseconds waited) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count()) + " s";
}

// The wait the variable asks for, or -1 when it asks for none that can be had.
long long askedWait(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || seconds < 0 || seconds > kLongestWait) return -1;
  return seconds;
}

}  // namespace

int lockFolderWithoutWaiting(const std::string& folder, bool exclusive, std::string* refusal) {
  const platform::Folder opened = platform::Folder::open(folder, forbiddenSharedLink);
  if (!opened.isOpen()) return -1;
  platform::EntryStatus folderStatus;
  const platform::EntryStatus* folderKnown = opened.status(".", folderStatus) == 0 ? &folderStatus : nullptr;
  bool created = false;
  const int lock = opened.openForLocking(kFolderLockFileName, exclusive, 0600, created);
  if (lock < 0) {
    const int error = errno;
    platform::EntryStatus entry;
    // A link under the name (another user's, or one to any file of the
    // user's) is never opened, nor anything where it leads.
    if (refusal != nullptr && error == ELOOP && opened.status(kFolderLockFileName, entry) == 0)
      *refusal = untrustedLockFile(opened.pathOf(kFolderLockFileName), "is a link, which is not followed");
    errno = error;
    return -1;
  }
  platform::EntryStatus status;
  platform::EntryOwnership names;
  if (platform::statusOfOpen(lock, status) != 0 || platform::ownershipOfOpen(lock, names) != 0)
    return failedWith(lock, errno);
  const std::string why = lockFileRefusal(status, names, folderKnown);
  if (!why.empty()) {
    if (refusal != nullptr) *refusal = untrustedLockFile(opened.pathOf(kFolderLockFileName), why);
    return failedWith(lock, EPERM);
  }
  if (created && madeByRootForAnother(status, folderKnown))
    (void)platform::giveOwnership(lock, folderStatus.owner, folderStatus.group);
  if ((status.mode & 077) != 0) platform::setMode(lock, status.mode & 0700);
  return platform::lockWithoutWaiting(lock, exclusive) == 0 ? lock : failedWith(lock, errno);
}

void releaseFolderLock(int lock) { platform::closeLocked(lock); }

std::chrono::milliseconds folderLockWait() {
  const auto text = environmentVariable("QENT_FOLDER_LOCK_WAIT");
  if (!text || text->empty()) return kDefaultWait;
  const long long seconds = askedWait(text->c_str());
  return seconds < 0 ? std::chrono::milliseconds(kDefaultWait) : std::chrono::seconds(seconds);
}

std::string folderLockWaitProblem() {
  const auto text = environmentVariable("QENT_FOLDER_LOCK_WAIT");
  if (!text || text->empty() || askedWait(text->c_str()) >= 0) return std::string();
  return "QENT_FOLDER_LOCK_WAIT is \"" + *text + "\", not a whole number of seconds from 0 to " +
         std::to_string(kLongestWait) + ": the folder locks are waited for " + waitedText(kDefaultWait);
}

std::string lockedFolderOf(const std::string& file) {
  const std::string folder = platform::standardParentPath(outputDestination(file));
  return folder.empty() ? std::string(".") : folder;
}

bool holdsFolderExclusively(const std::string& folder) {
  platform::FileIdentity identity;
  if (!platform::identityOf(folder, identity)) return false;
  const std::lock_guard<std::mutex> guard(heldMutex);
  const auto held = heldFolder(identity);
  return held != heldFolders.end() && held->exclusive;
}

FolderLocks::~FolderLocks() { release(); }

void FolderLocks::release() {
  for (const platform::FileIdentity& identity : held_) letGo(identity);
  held_.clear();
}

std::string FolderLocks::take(std::vector<std::string> folders, FolderAccess access,
                              const std::function<void(const std::string&)>& waiting) {
  const bool exclusive = access == FolderAccess::Write;
  const std::chrono::milliseconds bound = folderLockWait();
  unlocked_.clear();
  for (const AskedFolder& folder : askedFolders(std::move(folders))) {
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
      std::string refusal;
      const Take taken = takeOnce(folder, exclusive, refusal);
      if (taken == Take::granted) held_.push_back(folder.identity);
      if (taken == Take::unlockable && !refusal.empty()) unlocked_.push_back(refusal);
      if (taken == Take::granted || taken == Take::unlockable) break;
      if (taken == Take::readHere) {
        release();
        return "this process reads the folder \"" + folder.name + "\" and cannot write it meanwhile";
      }
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      if (waited >= bound) {
        const std::string reason = "the folder \"" + folder.name + "\" is locked (" + holderText(folder.name) + ") for " +
                                   holdersWork(folder.name, access) + " (waited " + waitedText(bound) + ")";
        release();
        return reason;
      }
      if (!told && waiting) waiting(folder.name);
      told = true;
      std::this_thread::sleep_for(kRetryPause);
    }
  }
  return {};
}

}  // namespace qent
