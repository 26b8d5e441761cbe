// The standard descriptors a host closed, and the descriptors a started
// program inherits.
#include "platform/PlatformDescriptors.h"
#include "platform/PlatformStandardCopies.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ios>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "inputfile/InputFile.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PlatformFolder.h"
#include "platform/PlatformPathForms.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace platform = qent::platform;

#if defined(_WIN32)
bool isOpen(int descriptor) { return _get_osfhandle(descriptor) != -1; }
#else
bool isOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }
#endif

// Each standard descriptor closed in turn: once the layer has looked, a new
// file gets another number, the closed one is open again (on the null
// device), and the ones that were open are the same files as before.
TEST(PlatformDescriptors, AClosedStandardDescriptorIsOpenedBeforeAFileCanTakeIt) {
  qent_test::TempDir dir;
  for (const int closed : {0, 1, 2}) {
    SCOPED_TRACE(closed);
    std::fflush(nullptr);
    const int saved = dup(closed);
    ASSERT_GE(saved, 3);
    close(closed);
    platform::keepStandardDescriptorsOpen();
    const bool reopened = isOpen(closed);
    const std::string name = dir / ("file" + std::to_string(closed));
    const int file = platform::createExclusive(name);
#if !defined(_WIN32)
    char target[64] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(closed)).c_str(), target, sizeof target - 1);
#endif
    if (file >= 0) platform::closeFile(file);
    dup2(saved, closed);
    close(saved);
    EXPECT_TRUE(reopened);
    EXPECT_NE(file, closed) << "the new file took the closed descriptor";
    EXPECT_GE(file, 3);
#if !defined(_WIN32)
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(target), "/dev/null");
#endif
  }
}

#if !defined(_WIN32)
bool closeOnExec(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFD);
  return flags != -1 && (flags & FD_CLOEXEC) != 0;
}
#endif

// A file the layer opens while a thread of the host has just closed a
// standard descriptor never keeps that number: it lands above the three, and
// the number stays free for the host's next open. Kept there, the host's
// printing to its standard output went into the file (an output's
// temporary, a commit record).
TEST(PlatformDescriptors, AFileTheLayerOpensNeverTakesAStandardDescriptor) {
  qent_test::TempDir dir;
  const std::string name = (dir / "file.txt");
  qent_test::writeText(name, "content\n");
  struct Open {
    const char* name;
    int (*call)(const std::string&);
  };
  const std::string created = (dir / "created.txt");
  for (const int closed : {0, 1, 2}) {
    for (const Open& opening : {Open{"openForReading", platform::openForReading}, Open{"openForWriting", platform::openForWriting},
                             Open{"openForUpdate", platform::openForUpdate}, Open{"openTruncating", platform::openTruncating},
                             Open{"createExclusive", platform::createExclusive}}) {
      SCOPED_TRACE(std::string(opening.name) + " with " + std::to_string(closed) + " closed");
      std::filesystem::remove(created);
      std::fflush(nullptr);
      const int saved = dup(closed);
      ASSERT_GE(saved, 3);
      close(closed);
      const int file = opening.call(opening.call == platform::createExclusive ? created : name);
      const bool stillClosed = !isOpen(closed);
#if !defined(_WIN32)
      const bool kept = file >= 0 && closeOnExec(file);
#endif
      dup2(saved, closed);
      close(saved);
      EXPECT_GE(file, 3);
      EXPECT_TRUE(stillClosed) << "the number is not free again";
#if !defined(_WIN32)
      EXPECT_TRUE(kept) << "the moved descriptor is not close-on-exec";
#endif
      if (file >= 0 && file != closed) platform::closeFile(file);
    }
  }
}

// The folder opens of the layer (a lock held for a whole load of kernels, a
// flush) never keep a standard number a thread of the host has just closed
// either: the lock's descriptor lands above the three and the number is free
// while the lock is held. Kept there, the host's next log opened on another
// number, and its writes to 1 reached the folder (failing).
TEST(PlatformDescriptors, AFolderTheLayerOpensNeverTakesAStandardDescriptor) {
  qent_test::TempDir dir;
  for (const int closed : {0, 1, 2}) {
    SCOPED_TRACE(closed);
    std::fflush(nullptr);
    const int saved = dup(closed);
    ASSERT_GE(saved, 3);
    close(closed);
    int lock = -1;
    bool freeWhileLocked = false;
    {
      const platform::Folder folder = platform::Folder::open(dir.path().string());
      bool created = false;
      lock = folder.openForLocking("folder.lock", true, 0600, created);
      if (lock >= 0 && platform::lockWithoutWaiting(lock, true) != 0) platform::closeLocked(std::exchange(lock, -1));
      freeWhileLocked = !isOpen(closed);
    }
    const bool freeOnceTheFolderGoes = !isOpen(closed);
    const int flushed = platform::flushFolder(dir.path().string());
    const bool freeAfterFlush = !isOpen(closed);
    if (lock >= 0) platform::closeLocked(lock);
    dup2(saved, closed);
    close(saved);
    EXPECT_GE(lock, 3);
    EXPECT_TRUE(freeWhileLocked) << "the lock or its folder holds the number";
    EXPECT_TRUE(freeOnceTheFolderGoes);
    EXPECT_EQ(flushed, 0);
    EXPECT_TRUE(freeAfterFlush);
  }
}

// (A type the library could not have before.) The standard numbers closed
// when it is made are held on the null device while it lives, so that a file
// another library opens meanwhile with a plain open lands above them; when it
// goes they are closed again, as the host left them, and an open one is the
// same file throughout. A number whose null device a thread of the host
// closed and replaced by a file of its own keeps the host's file.
TEST(PlatformDescriptors, ClosedStandardNumbersAreHeldForAWhileAndGivenBackClosed) {
  qent_test::TempDir dir;
  const std::string name = dir / "kernel.bsp";
  const std::string own = dir / "host.log";
  qent_test::writeText(name, "DAF/SPK");
  qent_test::writeText(own, "the host's\n");
  struct Case {
    std::vector<int> closed;
    bool hostReplacesTheFirst;  // a thread of the host closes the first held number and opens its file there
  };
  for (const Case& c : {Case{{1}, false}, Case{{0, 2}, false}, Case{{0, 1, 2}, false}, Case{{1}, true}}) {
    SCOPED_TRACE(::testing::PrintToString(c.closed) + (c.hostReplacesTheFirst ? ", replaced by the host" : ""));
    std::fflush(nullptr);
    std::vector<int> saved;
    for (const int standard : c.closed) saved.push_back(dup(standard));
    for (const int standard : c.closed) close(standard);
    int foreign = -1;
    int hostFile = -1;
    std::vector<bool> heldOnNull;
    std::vector<bool> closedAfter;
    {
      const platform::StandardNumbersHeld held;
      for (const int standard : c.closed) {
#if defined(_WIN32)
        heldOnNull.push_back(isOpen(standard));
#else
        char target[64] = {};
        const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(standard)).c_str(), target, sizeof target - 1);
        heldOnNull.push_back(length > 0 && std::string(target) == "/dev/null");
#endif
      }
      foreign = open(name.c_str(), O_RDONLY);
      if (c.hostReplacesTheFirst) {
        close(c.closed.front());
        hostFile = open(own.c_str(), O_RDONLY);
      }
    }
    for (const int standard : c.closed) closedAfter.push_back(!isOpen(standard));
    char first[10] = {};
    const bool hostFileKept = hostFile >= 0 && read(hostFile, first, 9) == 9;
    if (foreign >= 0) close(foreign);
    if (hostFile >= 0) close(hostFile);
    for (std::size_t i = 0; i < c.closed.size(); ++i) {
      dup2(saved[i], c.closed[i]);
      close(saved[i]);
    }
    EXPECT_EQ(heldOnNull, std::vector<bool>(c.closed.size(), true));
    EXPECT_GE(foreign, 3) << "the other library's file took a standard number";
    if (c.hostReplacesTheFirst) {
      EXPECT_EQ(hostFile, c.closed.front());
      EXPECT_TRUE(hostFileKept);
      EXPECT_STREQ(first, "the host'");
      EXPECT_FALSE(closedAfter.front()) << "the host's file was closed";
    } else {
      EXPECT_EQ(closedAfter, std::vector<bool>(c.closed.size(), true)) << "a held number was left open";
    }
  }
}

// The library's copy of standard output lands above the three and writes
// where descriptor 1 pointed when it was made, though another file holds 1
// since; of a closed descriptor there is none.
TEST(PlatformDescriptors, APrivateCopyOfStandardOutputWritesWhereItPointedWhenMade) {
  qent_test::TempDir dir;
  const std::string then = dir / "stdout.txt";
  const std::string since = dir / "other.txt";
  std::fflush(nullptr);
  const int saved = dup(1);
  ASSERT_GE(saved, 3);
  const int first = platform::createExclusive(then);
  const int second = platform::createExclusive(since);
  dup2(first, 1);
  const int copy = platform::privateCopyOfStandard(1);
  dup2(second, 1);
  platform::writeToPrivateCopy(copy, "a line\n", 7);
  platform::closePrivateCopy(copy);
  close(1);
  const int ofClosed = platform::privateCopyOfStandard(1);
  dup2(saved, 1);
  close(saved);
  platform::closeFile(first);
  platform::closeFile(second);
  EXPECT_GE(copy, 3);
  EXPECT_EQ(qent_test::readText(then), "a line\n");
  EXPECT_EQ(qent_test::readText(since), "");
  EXPECT_EQ(ofClosed, -1);
}

#if !defined(_WIN32)
// What another library opens inside the scope (the toolkit's kernels, here
// plain opens without the flag) is close-on-exec when the scope ends; what
// was open before it, as the host's files, is left as it was, and one the
// call opened with the flag keeps it.
TEST(PlatformDescriptors, DescriptorsOpenedInTheScopeAreCloseOnExecAndTheOthersAreLeftAlone) {
  qent_test::TempDir dir;
  const std::string name = (dir / "kernel.bsp");
  qent_test::writeText(name, "DAF/SPK");
  const int host = open(name.c_str(), O_RDONLY);
  ASSERT_GE(host, 0);
  int inside[3] = {-1, -1, -1};
  {
    const platform::NewDescriptorsKeptFromChildren kept({name});
    inside[0] = open(name.c_str(), O_RDWR);
    inside[1] = open(name.c_str(), O_RDONLY);
    inside[2] = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    // Still inheritable while the call goes on.
    EXPECT_FALSE(closeOnExec(inside[0]));
  }
  EXPECT_FALSE(closeOnExec(host));
  for (const int descriptor : inside) {
    EXPECT_TRUE(closeOnExec(descriptor)) << descriptor;
    close(descriptor);
  }
  close(host);
}

// Whether a program started now (fork and exec) holds descriptor `number`.
bool aStartedProgramHolds(int number) {
  std::fflush(nullptr);
  const std::string probe = "[ -e /dev/fd/" + std::to_string(number) + " ]";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", probe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A kernel that takes descriptor 1 inside the scope all the same (a thread of
// the host closed it between the scope's look at the standard numbers and the
// other library's open) is never taken for standard output: the library's
// copy of it is refused while 1 holds that kernel, and made again once 1
// holds another file.
TEST(PlatformDescriptors, AKernelOnStandardOutputIsNeverTheLibrarysStandardOutput) {
  qent_test::TempDir dir;
  const std::string kernel = dir / "kernel.bsp";
  const std::string log = dir / "host.log";
  qent_test::writeText(kernel, "DAF/SPK");
  std::fflush(nullptr);
  const int saved = dup(1);
  ASSERT_GE(saved, 3);
  int onOne = -1;
  {
    const platform::NewDescriptorsKeptFromChildren kept({kernel});
    close(1);
    onOne = open(kernel.c_str(), O_RDWR);
  }
  const int refused = platform::privateCopyOfStandard(1);
  close(1);
  const int hostLog = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int copy = platform::privateCopyOfStandard(1);
  platform::writeToPrivateCopy(copy, "a line\n", 7);
  platform::closePrivateCopy(copy);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(onOne, 1);
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(hostLog, 1);
  EXPECT_GE(copy, 3);
  EXPECT_EQ(qent_test::readText(kernel), "DAF/SPK");
  EXPECT_EQ(qent_test::readText(log), "a line\n");
}

// The kernel on descriptor 1, opened for reading and writing as the toolkit
// opens it: loaded, it is made read-only there, at the offset it had, so that
// the toolkit's next read goes on where it was and the host's line written
// to 1 is refused, the kernel's bytes unchanged; written by the call (a
// kernel it creates), it stays, and the scope names the number for the
// caller to fail it.
TEST(PlatformDescriptors, AKernelOnAStandardNumberIsMadeReadOnlyThereOrNamed) {
  using Use = platform::NewDescriptorsKeptFromChildren::Use;
  for (const Use use : {Use::read, Use::write}) {
    SCOPED_TRACE(use == Use::read ? "loaded" : "written");
    qent_test::TempDir dir;
    const std::string kernel = dir / "kernel.bsp";
    qent_test::writeText(kernel, "DAF/SPK records");
    std::fflush(nullptr);
    const int saved = dup(1);
    ASSERT_GE(saved, 3);
    int onOne = -1;
    int named = -2;
    {
      platform::NewDescriptorsKeptFromChildren kept({kernel}, use);
      close(1);
      onOne = open(kernel.c_str(), O_RDWR);
      lseek(onOne, 4, SEEK_SET);
      named = kept.settle();
    }
    const int access = fcntl(1, F_GETFL) & O_ACCMODE;
    const bool closeOnExec = (fcntl(1, F_GETFD) & FD_CLOEXEC) != 0;
    char next[3] = {};
    const ssize_t read = ::read(1, next, sizeof next);
    const ssize_t written = write(1, "HOST", 4);
    dup2(saved, 1);
    close(saved);
    EXPECT_EQ(onOne, 1);
    EXPECT_TRUE(closeOnExec);
    EXPECT_EQ(read, 3);
    EXPECT_EQ(std::string(next, sizeof next), "SPK");
    if (use == Use::read) {
      EXPECT_EQ(named, -1);
      EXPECT_EQ(access, O_RDONLY);
      EXPECT_EQ(written, -1);
      EXPECT_EQ(qent_test::readText(kernel), "DAF/SPK records");
    } else {
      EXPECT_EQ(named, 1);
      EXPECT_EQ(access, O_RDWR);
    }
  }
}

// A descriptor of the host open when the toolkit's load begins is closed by
// another thread of the host during it, and the toolkit's kernel takes its
// number: remembered by number alone, the kernel was taken for the host's
// descriptor and left to every program the host started. A descriptor of the
// host on its own file that took a number the host closed meanwhile is
// left alone.
TEST(PlatformDescriptors, AKernelOnTheNumberOfAHostDescriptorClosedMeanwhileIsKeptFromChildren) {
  qent_test::TempDir dir;
  const std::string kernel = (dir / "kernel.bsp");
  const std::string own = (dir / "host.log");
  qent_test::writeText(kernel, "DAF/SPK");
  qent_test::writeText(own, "the host's\n");
  const int reused = open(own.c_str(), O_RDONLY);
  const int reopened = open(own.c_str(), O_RDONLY);
  ASSERT_GE(reused, 0);
  ASSERT_GE(reopened, 0);
  {
    const platform::NewDescriptorsKeptFromChildren kept({kernel});
    // The host's threads close both; the toolkit's open takes the first
    // number, a file of the host's the second.
    close(reused);
    close(reopened);
    const int toolkit = open(kernel.c_str(), O_RDWR);
    ASSERT_EQ(toolkit, reused) << "the toolkit's open took another number";
    ASSERT_EQ(open(own.c_str(), O_RDWR | O_APPEND), reopened);
  }
  EXPECT_TRUE(closeOnExec(reused));
  EXPECT_FALSE(aStartedProgramHolds(reused)) << "a started program holds the kernel";
  EXPECT_FALSE(closeOnExec(reopened));
  EXPECT_TRUE(aStartedProgramHolds(reopened));
  close(reused);
  close(reopened);
}

// While the toolkit loads a kernel (or creates one), a thread of the host
// opens a pipe for a program it starts and a file of its own, all without the
// flag: they stay inheritable, and only the call's kernels are marked, the
// one it read and the one it created. Marking every descriptor new since the
// call began left the program the thread started without its pipe.
TEST(PlatformDescriptors, OnlyTheCallsKernelsAreMarkedNotWhatAnotherThreadOpensMeanwhile) {
  qent_test::TempDir dir;
  const std::string loaded = (dir / "kernel.bsp");
  const std::string created = (dir / "attitude.bc");
  const std::string own = (dir / "host.log");
  qent_test::writeText(loaded, "DAF/SPK");
  qent_test::writeText(own, "the host's\n");
  int kernels[2] = {-1, -1};
  int channel[2] = {-1, -1};
  int hostFile = -1;
  {
    const platform::NewDescriptorsKeptFromChildren kept({loaded, created});
    kernels[0] = open(loaded.c_str(), O_RDONLY);
    std::thread host([&channel, &hostFile, &own] {
      ASSERT_EQ(pipe(channel), 0);
      hostFile = open(own.c_str(), O_RDWR | O_APPEND);
    });
    host.join();
    kernels[1] = open(created.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
  }
  ASSERT_GE(hostFile, 0);
  for (const int descriptor : kernels) {
    EXPECT_TRUE(closeOnExec(descriptor)) << "the kernel at " << descriptor;
    close(descriptor);
  }
  for (const int descriptor : {channel[0], channel[1], hostFile}) {
    EXPECT_FALSE(closeOnExec(descriptor)) << "the host's descriptor " << descriptor;
    close(descriptor);
  }
}

// The readers' stream: its descriptor is close-on-exec, and it reads as
// std::ifstream does (from the start, from the end with `ate`, a missing
// file failing with the system's reason).
TEST(InputFile, ReadsAsAFileStreamDoesWithADescriptorKeptFromStartedPrograms) {
  qent_test::TempDir dir;
  const std::string name = (dir / "plan.itl");
  qent_test::writeText(name, "first line\nsecond\n");
  struct Case {
    std::ios::openmode mode;
    long long position;
    std::string firstLine;
  };
  for (const Case& c : {Case{std::ios::in, 0, "first line"}, Case{std::ios::in | std::ios::binary, 0, "first line"},
                        Case{std::ios::in | std::ios::binary | std::ios::ate, 18, ""}}) {
    const int probe = dup(0);
    close(probe);  // the number the stream's descriptor takes
    qent::InputFile file(name, c.mode);
    ASSERT_TRUE(file.is_open());
    EXPECT_TRUE(closeOnExec(probe));
    EXPECT_EQ(static_cast<long long>(file.tellg()), c.position);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, c.firstLine);
    file.close();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(fcntl(probe, F_GETFD), -1) << "the close closed the descriptor";
  }
  errno = 0;
  qent::InputFile missing((dir / "missing.itl"));
  EXPECT_FALSE(missing.is_open());
  EXPECT_TRUE(missing.fail());
  EXPECT_EQ(errno, ENOENT);
}
#endif

}  // namespace
