// A standard descriptor that a thread of the host takes between the layer's
// look at it and its open of the null device. The moment is made, not waited
// for: this program is linked with the system's open wrapped (--wrap=open,
// tests/platform/CMakeLists.txt), and the wrapper opens the host's file
// itself just before the layer's open of "/dev/null" goes on, as the host's
// thread would in between. POSIX only.
#include "platform/PlatformDescriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

// While watching: the host's file to open at the next open of the null
// device (none when empty), the number it got, and the numbers each open of
// the null device got.
bool g_watching = false;
std::string g_hostFile;
int g_hostDescriptor = -1;
std::vector<int> g_nullDescriptors;

}  // namespace

extern "C" int __real_open(const char* path, int flags, ...);

extern "C" int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  if (!g_watching || std::strcmp(path, "/dev/null") != 0) return __real_open(path, flags, mode);
  if (!g_hostFile.empty()) {
    g_hostDescriptor = __real_open(g_hostFile.c_str(), O_RDONLY);
    g_hostFile.clear();
  }
  const int null = __real_open(path, flags, mode);
  g_nullDescriptors.push_back(null);
  return null;
}

namespace {

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

struct Case {
  std::vector<int> closed;  // in increasing order; the host's file takes the first
};

// The host's file keeps the number it took: its reads give its content, not
// the end of the null device, which the old way put over it (dup2). The other
// closed numbers are on the null device, and no null device is left open
// above them.
TEST(PlatformDescriptors, AStandardNumberTheHostTakesInTheMeantimeKeepsTheHostsFile) {
  qent_test::TempDir dir;
  const std::string host = dir / "host.txt";
  qent_test::writeText(host, "the host's own\n");
  struct stat hostFile {};
  struct stat null {};
  ASSERT_EQ(stat(host.c_str(), &hostFile), 0);
  ASSERT_EQ(stat("/dev/null", &null), 0);
  for (const Case& c : {Case{{0}}, Case{{1}}, Case{{2}}, Case{{0, 2}}, Case{{0, 1, 2}}}) {
    SCOPED_TRACE(::testing::PrintToString(c.closed));
    std::fflush(nullptr);
    std::vector<int> saved;
    for (const int standard : c.closed) {
      saved.push_back(fcntl(standard, F_DUPFD_CLOEXEC, 3));
      close(standard);
    }
    g_hostDescriptor = -1;
    g_nullDescriptors.clear();
    g_hostFile = host;
    g_watching = true;
    qent::platform::keepStandardDescriptorsOpen();
    g_watching = false;
    // What each closed number holds now, looked at before any of them is
    // given back (the test's own output goes to 1 and 2).
    std::vector<struct stat> held(c.closed.size());
    std::vector<bool> open(c.closed.size());
    for (std::size_t i = 0; i < c.closed.size(); ++i) open[i] = fstat(c.closed[i], &held[i]) == 0;
    char first[9] = {};
    const ssize_t read = pread(c.closed.front(), first, 8, 0);
    std::vector<bool> leftOpen;
    for (const int number : g_nullDescriptors) leftOpen.push_back(number > 2 && fcntl(number, F_GETFD) != -1);
    for (std::size_t i = 0; i < c.closed.size(); ++i) {
      dup2(saved[i], c.closed[i]);
      close(saved[i]);
    }
    for (std::size_t i = 0; i < leftOpen.size(); ++i) {
      if (leftOpen[i]) close(g_nullDescriptors[i]);
    }

    EXPECT_EQ(g_hostDescriptor, c.closed.front());
    ASSERT_TRUE(open[0]);
    EXPECT_TRUE(sameFile(held[0], hostFile)) << "the host's file was replaced";
    EXPECT_EQ(read, 8);
    EXPECT_STREQ(first, "the host");
    for (std::size_t i = 1; i < c.closed.size(); ++i) {
      ASSERT_TRUE(open[i]) << c.closed[i];
      EXPECT_TRUE(S_ISCHR(held[i].st_mode) && held[i].st_rdev == null.st_rdev) << c.closed[i];
    }
    EXPECT_EQ(leftOpen, std::vector<bool>(g_nullDescriptors.size(), false)) << "a null device left open";
  }
}

}  // namespace
