#include "outputfile/FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "outputfile/OutputFile.h"
#include "outputfile/PlatformFiles.h"

namespace qent {

namespace {

constexpr std::chrono::seconds kDefaultWait{30};
// Between two tries: short against a commit's few renames, long enough not
// to keep a processor busy.
constexpr std::chrono::milliseconds kRetryPause{10};

bool heldByAnother() { return errno == EWOULDBLOCK || errno == EAGAIN; }

// Who holds a folder that a writer cannot lock: readers when a shared lock
// is granted at once.
std::string holder(const std::string& folder, FolderAccess access) {
  if (access == FolderAccess::Write) {
    const long long probe = platform::lockFolderWithoutWaiting(folder, false);
    if (probe >= 0) {
      platform::releaseFolderLock(probe);
      return "reading";
    }
  }
  return "writing";
}

std::string waitedText(std::chrono::milliseconds waited) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count()) + " s";
}

}  // namespace

std::chrono::milliseconds folderLockWait() {
  const char* text = std::getenv("QENT_FOLDER_LOCK_WAIT");
  if (text == nullptr || *text == '\0') return kDefaultWait;
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text, &end, 10);
  // A value that is not a whole number of seconds, or one past a day, is a mistake: the default.
  if (*end != '\0' || errno != 0 || seconds < 0 || seconds > 86400) return kDefaultWait;
  return std::chrono::seconds(seconds);
}

std::string lockedFolderOf(const std::string& file) {
  const std::string folder = platform::utf8FromPath(platform::pathFromUtf8(outputDestination(file)).parent_path());
  return folder.empty() ? std::string(".") : folder;
}

FolderLocks::~FolderLocks() { release(); }

void FolderLocks::release() {
  for (const long long handle : held_) platform::releaseFolderLock(handle);
  held_.clear();
}

std::string FolderLocks::take(std::vector<std::string> folders, FolderAccess access,
                              const std::function<void(const std::string&)>& waiting) {
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  const std::chrono::milliseconds bound = folderLockWait();
  for (const std::string& folder : folders) {
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
      const long long handle = platform::lockFolderWithoutWaiting(folder, access == FolderAccess::Write);
      if (handle >= 0) {
        held_.push_back(handle);
        break;
      }
      if (!heldByAnother()) break;  // a folder that takes no lock is used unlocked
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      if (waited >= bound) {
        const std::string reason = "another process is " + holder(folder, access) + " the folder \"" + folder +
                                   "\" (waited " + waitedText(bound) + ")";
        release();
        return reason;
      }
      if (!told && waiting) waiting(folder);
      told = true;
      std::this_thread::sleep_for(kRetryPause);
    }
  }
  return {};
}

}  // namespace qent
