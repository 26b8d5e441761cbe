#pragma once

#include <string>

#include "outputfile/FolderLock.h"

namespace qent_test {

// A folder's lock held as another process (or the host itself, with a lock
// of its own) holds it: an open of the folder apart from the library's
// FolderLocks, which the process's own takes do not share, so that a test
// needs no second process to stand for one. Held when `held()`.
class ForeignFolderLock {
public:
  ForeignFolderLock(const std::string& folder, qent::FolderAccess access)
      : lock_(qent::lockFolderWithoutWaiting(folder, access == qent::FolderAccess::Write)) {}
  ~ForeignFolderLock() { release(); }
  ForeignFolderLock(const ForeignFolderLock&) = delete;
  ForeignFolderLock& operator=(const ForeignFolderLock&) = delete;

  bool held() const { return lock_ >= 0; }
  void release() {
    if (lock_ >= 0) qent::releaseFolderLock(lock_);
    lock_ = -1;
  }

private:
  int lock_;
};

}  // namespace qent_test
