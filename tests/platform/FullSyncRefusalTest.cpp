// macOS's flush to the disk (F_FULLFSYNC) falls back to fsync only where
// the file system does not take the call: a drive's error is the flush's
// failure, never hidden by an fsync that answers 0.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/PlatformPosixCalls.h"

namespace {

TEST(FullSync, OnlyARefusalOfTheCallFallsBackToFsync) {
  struct Case {
    int error;
    bool refused;
    const char* what;
  };
  const Case cases[] = {
      {ENOTSUP, true, "a file system without the call (a network or FUSE volume)"},
      {EINVAL, true, "a file system that takes no such request"},
      {ENOTTY, true, "a descriptor the request does not apply to"},
      {EIO, false, "the drive failed the write"},
      {ENOSPC, false, "no room left for the data"},
      {EDQUOT, false, "the user's quota reached"},
      {EBADF, false, "a descriptor that is not open"},
      {EINTR, false, "a signal during the flush"},
      {0, false, "no error"},
  };
  for (const Case& c : cases) EXPECT_EQ(qent::platform::detail::fullSyncRefused(c.error), c.refused) << c.what;
}

}  // namespace
