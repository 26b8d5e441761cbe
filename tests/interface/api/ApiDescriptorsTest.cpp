// The run and the host's descriptors: a host with its standard output closed
// (a daemon, a shell's >&-), and a program the host starts from its callback
// during a run. POSIX only: the cases need fork and exec.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/interface/api/ScenarioCopy.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using json = nlohmann::json;

int ignoreMessage(std::string) { return 0; }

// Every message of the run printed, so that a standard output the first
// kernel took would get lines.
void printEverything(json& session) { session["logging"]["stdOutLogLevel"] = "DEBUG"; }

struct ClosedCase {
  const char* name;
  std::vector<int> closed;
};

// The run prints its log while the toolkit holds the kernels open: with
// descriptor 1 closed the first kernel opened took it, and every line went
// into that input (the run still answered 0). The inputs stay as they were,
// byte for byte, and the run's JSON log is whole.
TEST(RunDescriptors, AClosedStandardDescriptorTakesNoFileOfTheRun) {
  for (const ClosedCase& c : {ClosedCase{"standard output", {1}}, ClosedCase{"standard output and error", {1, 2}}}) {
    SCOPED_TRACE(c.name);
    qent_test::Copy copy;
    copy.editSession(printEverything);
    const qent_test::Outputs before = copy.inputs();
    ASSERT_FALSE(before.empty());
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (const int descriptor : c.closed) close(descriptor);
      setCallBack(ignoreMessage);
      _exit(copy.run() == 0 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const qent_test::Outputs after = copy.inputs();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    const json log = json::parse(qent_test::readText((copy.out() / "log.json").string()), nullptr, false);
    EXPECT_FALSE(log.is_discarded()) << "the run's JSON log is not whole";
  }
}

// What a thread of the host does to the standard descriptors while a run goes
// on, made at a fixed point of the run: at the run's first message it closes
// them (the next file the run opens would take their numbers), and at the
// first message that is not a log line it opens a log of its own, which
// takes the lowest number free then.
struct HostDuringTheRun {
  std::vector<int> closed;
  std::string ownLog;
  bool closedThem = false;
  int ownDescriptor = -1;
};
HostDuringTheRun g_host;

int closeThenOpenItsOwnLog(std::string text) {
  if (!g_host.closedThem) {
    g_host.closedThem = true;
    for (const int descriptor : g_host.closed) close(descriptor);
  } else if (g_host.ownDescriptor == -1 && text.find("\"LOGGER\"") == std::string::npos) {
    g_host.ownDescriptor = open(g_host.ownLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  return 0;
}

// Whether a text holds a line of the printed log ("[INFO]    <MOD > ...").
bool holdsPrintedLog(const std::string& text) {
  return text.find("[DEBUG]") != std::string::npos || text.find("[INFO]") != std::string::npos;
}

// A thread of the host closed descriptor 1 during a run (and opened its new
// log later): the file the run opened next, an input kernel or an output's
// temporary, took the number, and every line printed went into it, the run
// answering 0. The log goes on where standard output pointed when the call
// began; the inputs stay as they were, byte for byte, no output and not the
// host's new log holds a line of it, and the run answers 0 with its outputs.
TEST(RunDescriptors, AStandardOutputClosedDuringTheRunSendsNoLineIntoAFile) {
  struct Case {
    const char* name;
    std::vector<int> closed;
  };
  for (const Case& c : {Case{"standard output", {1}}, Case{"all three", {0, 1, 2}}}) {
    SCOPED_TRACE(c.name);
    qent_test::CallbackCopy copy;
    copy.editSession(printEverything);
    const qent_test::Outputs before = copy.inputs();
    qent_test::TempDir host;
    const std::string printed = host / "stdout.txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      const int output = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (output < 0 || dup2(output, 1) != 1) _exit(2);
      close(output);
      g_host = HostDuringTheRun{c.closed, host / "own.log"};
      setCallBack(closeThenOpenItsOwnLog);
      _exit(copy.run() == 0 && g_host.ownDescriptor != -1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run failed, or the host opened no log of its own";
    const qent_test::Outputs after = copy.inputs();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    for (const auto& [name, bytes] : copy.outputs()) EXPECT_FALSE(holdsPrintedLog(bytes)) << name;
    EXPECT_FALSE(holdsPrintedLog(qent_test::readText(host / "own.log")));
    // Every record of the run was printed where standard output was.
    const json log = copy.log();
    ASSERT_GT(log.size(), 10u);
    const std::string stdoutText = qent_test::readText(printed);
    std::size_t missing = 0;
    for (const json& record : log) missing += stdoutText.find(record.value("text", "(no text)")) == std::string::npos;
    EXPECT_EQ(missing, 0u) << "of " << log.size() << " records";
  }
}

// The descriptors a started program holds, as `ls -l /proc/self/fd` lists
// them ("N -> target"), each once: number and target.
std::vector<std::pair<int, std::string>> descriptorsOfAStartedProgram() {
  std::vector<std::pair<int, std::string>> held;
  int channel[2];
#if defined(__linux__)
  if (pipe2(channel, O_CLOEXEC) != 0) return held;
#else
  // macOS has pipe2 from macOS 27 on only.
  if (pipe(channel) != 0) return held;
  for (const int end : channel) fcntl(end, F_SETFD, FD_CLOEXEC);
#endif
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], 1);
    execl("/bin/ls", "ls", "-l", "/proc/self/fd", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(channel[1]);
  std::string listing;
  char block[4096];
  for (ssize_t size; (size = read(channel[0], block, sizeof block)) > 0;) listing.append(block, static_cast<std::size_t>(size));
  close(channel[0]);
  int status = -1;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return held;
  for (const std::string& line : qent_test::splitLines(listing)) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::size_t number = line.rfind(' ', arrow - 1);
    held.emplace_back(std::stoi(line.substr(number + 1, arrow - number - 1)), line.substr(arrow + 4));
  }
  return held;
}

std::vector<std::pair<int, std::string>> g_heldMessages;
bool g_listed = false;

// At the first message that is not a log line (a constraint query or a data
// pack's time), when the run's kernels are loaded, the host starts a program.
int startAProgram(std::string text) {
  if (!g_listed && text.find("\"LOGGER\"") == std::string::npos) {
    g_listed = true;
    g_heldMessages = descriptorsOfAStartedProgram();
  }
  return 0;
}

// A program the host starts (fork and exec) from its callback inherited the
// run's kernels, open read-write. It holds its standard descriptors and the
// folder `ls` reads, but nothing of the session's folder: no input, no
// output, no log.
TEST(RunDescriptors, AProgramStartedFromTheCallbackHoldsNoFileOfTheRun) {
  qent_test::CallbackCopy copy;
  g_heldMessages.clear();
  g_listed = false;
  setCallBack(startAProgram);
  EXPECT_EQ(copy.run(), 0);
  setCallBack(nullptr);
  ASSERT_TRUE(g_listed) << "the run called the host with no query";
  ASSERT_FALSE(g_heldMessages.empty()) << "ls listed nothing";
  const std::string folder = std::filesystem::canonical(copy.files.dir.path()).string() + "/";
  for (const auto& [number, target] : g_heldMessages) {
    EXPECT_NE(target.rfind(folder, 0), 0u) << "descriptor " << number << " of the started program: " << target;
  }
  // Its own three are there.
  for (const int standard : {0, 1, 2}) {
    bool found = false;
    for (const auto& held : g_heldMessages) found = found || held.first == standard;
    EXPECT_TRUE(found) << standard;
  }
}

}  // namespace
