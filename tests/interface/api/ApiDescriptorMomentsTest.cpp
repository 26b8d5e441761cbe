// A stepped session beside a host thread that closes standard descriptors at
// a moment of a call (DescriptorMoments.h: the moment is made, not waited
// for). Each case runs in a forked child, the host; POSIX only.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/interface/api/DescriptorMoments.h"
#include "tests/interface/api/ScenarioCopy.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using json = nlohmann::json;
using qent_test::OpenedBy;

// Every message printed, so that a kernel the log reached would get lines.
void printEverything(json& session) { session["logging"]["stdOutLogLevel"] = "DEBUG"; }

bool answeredTrue(const std::string& answer) {
  const json result = json::parse(answer, nullptr, false);
  return result.is_object() && result.value("isSuccessfull", false);
}

// Whether a text holds a line of the printed log ("[INFO]    <MOD > ...").
bool holdsPrintedLog(const std::string& text) {
  return text.find("[DEBUG]") != std::string::npos || text.find("[INFO]") != std::string::npos;
}

// The temporaries (".partial" entries) under `folder`: none once a call has
// ended, whichever way it ended.
std::vector<std::string> temporariesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().find(".partial") != std::string::npos) names.push_back(entry.path().string());
  }
  return names;
}

// The host's standard output sent into `file` (created empty); false when it cannot be.
bool standardOutputInto(const std::string& file) {
  const int output = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (output < 0 || dup2(output, 1) != 1) return false;
  close(output);
  return true;
}

// Runs `host` in a child process and gives its exit status (-1 when it did not exit).
template <typename Host>
int inAChild(Host host) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(host());
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Whether spiceypy loads the session's kernels and reads the ephemeris's
// coverage of the spacecraft: the kernels are whole SPICE files.
std::string outsideReadingOfTheKernels(const qent_test::Copy& copy) {
  const std::string kernels = (copy.files.dir.path() / "kernels").string();
  const qent_test::PythonRun read = qent_test::runPython(
      "import sys, spiceypy\n"
      "spiceypy.furnsh(sys.argv[1] + '/qent_synthetic.tm')\n"
      "spiceypy.furnsh(sys.argv[1] + '/qent_synthetic_attitude.bc')\n"
      "cover = spiceypy.spkcov(sys.argv[1] + '/qent_synthetic.bsp', -951)\n"
      "assert spiceypy.wncard(cover) >= 1, 'no coverage'\n"
      "print('read')\n",
      {kernels});
  return read.status == 0 ? std::string() : read.output;
}

// A thread of the host rotates its log during qent_initStep: it closes
// descriptor 1 and, once the call is over, opens its new log, which takes
// the lowest free number. The toolkit's ephemeris took the closed number and
// kept it for the session, and the next calls printed their log into it
// (answering true; every later run failed with SPICE(DAFBEGGTEND)). Closed
// before the toolkit's load, the number stays free: the kernels land above
// the three and the host's new log takes 1, where the later calls print.
// Closed in the very moment of the toolkit's open, the kernel takes 1
// whatever the library does: the later calls then print nothing there.
// Either way every input stays byte for byte as it was and reads whole.
TEST(RunDescriptorMoments, AStandardOutputClosedDuringTheInitialisationSendsNoLineIntoAKernel) {
  struct Case {
    const char* name;
    OpenedBy who;
    bool newLogIsStandardOutput;  // the host's new log took descriptor 1
  };
  for (const Case& c : {Case{"closed as the library checks the ephemeris", OpenedBy::library, true},
                        Case{"closed in the toolkit's open of the ephemeris", OpenedBy::toolkit, false}}) {
    SCOPED_TRACE(c.name);
    qent_test::Copy copy;
    copy.editSession(printEverything);
    const qent_test::Outputs before = copy.inputs();
    qent_test::TempDir host;
    const std::string printed = host / "stdout.txt";
    const std::string newLog = host / "new.log";
    const std::string report = host / "report.txt";
    const int status = inAChild([&] {
      if (!standardOutputInto(printed)) return 2;
      qent_test::closeAtTheOpenOf(c.who, "qent_synthetic.bsp", {1});
      const bool initialised = answeredTrue(copy.init());
      const bool closed = qent_test::momentCame();
      const int own = open(newLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const bool executed = answeredTrue(qent_test::take(qent_executeStep()));
      const bool ended = qent_close() == 0;
      qent_test::writeText(report, "moment " + std::to_string(closed) + "\ninit " + std::to_string(initialised) +
                                       "\nstep " + std::to_string(executed) + "\nclose " + std::to_string(ended) +
                                       "\nnew log on " + std::to_string(own) + "\n");
      return 0;
    });
    ASSERT_EQ(status, 0);
    const std::string outcome = qent_test::readText(report);
    EXPECT_EQ(outcome.substr(0, outcome.find("new log on")), "moment 1\ninit 1\nstep 1\nclose 1\n");
    const qent_test::Outputs after = copy.inputs();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    EXPECT_EQ(outsideReadingOfTheKernels(copy), "");
    for (const auto& [name, bytes] : copy.outputs()) EXPECT_FALSE(holdsPrintedLog(bytes)) << name;
    // The initialisation printed where standard output was when it began.
    const std::string printedText = qent_test::readText(printed);
    EXPECT_NE(printedText.find("Attitude Generation Module initialization completed"), std::string::npos);
    const std::string newLogText = qent_test::readText(newLog);
    if (c.newLogIsStandardOutput) {
      EXPECT_NE(outcome.find("new log on 1\n"), std::string::npos) << outcome;
      EXPECT_NE(newLogText.find("STARTING SIMULATION"), std::string::npos) << "the execution did not print there";
    } else {
      EXPECT_EQ(outcome.find("new log on 1\n"), std::string::npos) << outcome;
      EXPECT_FALSE(holdsPrintedLog(newLogText));
    }
    // Nothing of the later calls went to the old standard output either.
    EXPECT_EQ(printedText.find("STARTING SIMULATION"), std::string::npos);
  }
}

// A thread of the host closes descriptor 1 and prints a line there: as the
// toolkit opens the ephemeris at the initialisation (the kernel takes the
// number; the line comes once the call is over), as the library creates the
// temporary of an execution's first output (the line at once, before the
// library writes a byte), or as the toolkit creates the spacecraft kernel's
// temporary (at once too). The line reaches no input and no output: the
// ephemeris on 1 is read-only there, so the host's write fails, and the
// session's later execution reads it as before (its outputs those of a run
// nobody disturbed); the output's temporary is made again above the three;
// the kernel the toolkit writes through 1 fails its execution, named, and
// no output is put in place. The line had gone into the user's ephemeris,
// and into the output, ahead of its content.
TEST(RunDescriptorMoments, AHostLineThroughAClosedStandardOutputReachesNoKernelAndNoOutput) {
  const std::string line = "HOST LINE written through descriptor 1\n";
  struct Case {
    const char* name;
    OpenedBy who;
    const char* fileEnd;
    bool atTheExecution;  // else at the initialisation
    bool lineAtOnce;      // else once the call returned
    bool executes;        // the execution answers true
  };
  for (const Case& c : {Case{"the toolkit's open of the ephemeris", OpenedBy::toolkit, "qent_synthetic.bsp", false, false, true},
                        Case{"the library's creation of an output", OpenedBy::library, ".partial", true, true, true},
                        Case{"the toolkit's creation of a kernel", OpenedBy::toolkit, "sc.bc", true, true, false}}) {
    SCOPED_TRACE(c.name);
    qent_test::Copy copy;
    copy.editSession([](json& session) {
      session["outputFiles"]["ckAttitudeFilePath"] = "sc.bc";
      session["outputFiles"]["ckConfig"] = {{"ckSclkId", -951}, {"ckFrameId", -951000}, {"ckTimeStep", 60}};
    });
    const qent_test::Outputs before = copy.inputs();
    qent_test::TempDir host;
    const std::string printed = host / "stdout.txt";
    const std::string report = host / "report.txt";
    const int status = inAChild([&] {
      if (!standardOutputInto(printed)) return 2;
      const auto hostPrints = [&line] {
        if (write(1, line.data(), line.size()) < 0) {
          // Refused: the line goes nowhere.
        }
      };
      const auto arm = [&] { qent_test::closeAtTheOpenOf(c.who, c.fileEnd, {1}, c.lineAtOnce ? line : ""); };
      if (!c.atTheExecution) arm();
      const bool initialised = answeredTrue(copy.init());
      if (!c.atTheExecution && !c.lineAtOnce) hostPrints();
      if (c.atTheExecution) arm();
      const std::string step = qent_test::take(qent_executeStep());
      const bool executed = answeredTrue(step);
      const bool closed = qent_close() == 0;
      qent_test::writeText(report, "moment " + std::to_string(qent_test::momentCame()) + "\ninit " +
                                       std::to_string(initialised) + "\nstep " + std::to_string(executed) +
                                       "\nclose " + std::to_string(closed) + "\n" + step);
      return 0;
    });
    ASSERT_EQ(status, 0);
    const std::string outcome = qent_test::readText(report);
    EXPECT_EQ(outcome.substr(0, outcome.find("close")),
              "moment 1\ninit 1\nstep " + std::to_string(c.executes) + "\n")
        << outcome;
    if (!c.executes) {
      EXPECT_NE(outcome.find("was opened on the standard descriptor 1, where the host's writes would go into it"),
                std::string::npos)
          << outcome;
    }
    const qent_test::Outputs after = copy.inputs();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    EXPECT_EQ(outsideReadingOfTheKernels(copy), "");
    const qent_test::Outputs written = copy.outputs();
    for (const auto& [name, bytes] : written) {
      EXPECT_EQ(bytes.find("HOST LINE"), std::string::npos) << name;
    }
    EXPECT_EQ(temporariesIn(copy.files.dir.path()), std::vector<std::string>{});
    if (!c.executes) {
      EXPECT_EQ(written.count("sc.bc"), 0u);
      continue;
    }
    EXPECT_EQ(written.count("sc.bc"), 1u);
    // The same outputs as a session nobody disturbed.
    copy.clearOutputs();
    ASSERT_TRUE(answeredTrue(copy.init()));
    ASSERT_TRUE(answeredTrue(qent_test::take(qent_executeStep())));
    ASSERT_EQ(qent_close(), 0);
    qent_test::Outputs undisturbed = copy.outputs();
    qent_test::Outputs disturbed = written;
    undisturbed.erase("log.json");
    disturbed.erase("log.json");
    // The kernel's comment names the second it was made in.
    const std::regex made("created[\\s\\S]{0,120} on [0-9]{4}-[A-Z]{3}-[0-9]{2} [0-9:]{8}\\.");
    for (qent_test::Outputs* outputs : {&undisturbed, &disturbed}) {
      (*outputs)["sc.bc"] = std::regex_replace((*outputs)["sc.bc"], made, "created (when)");
    }
    qent_test::expectSameOutputs(disturbed, undisturbed);
  }
}

// A thread of the host closes descriptor 1 as the library creates an
// output's temporary, which takes the number, writes a line there and
// rotates its log once more: it closes 1 and opens its log, which takes the
// number back. The temporary that holds the line is removed all the same
// and made again above the three, the host's log stays open on 1 (the
// library closes no descriptor the host holds), the execution answers true
// and no temporary stays. The temporary was left behind holding the host's
// line, the output failed, and the library closed the host's log.
TEST(RunDescriptorMoments, AHostThatTakesTheNumberBackKeepsItsLogAndGetsNoTemporary) {
  const std::string line = "HOST LINE written through descriptor 1\n";
  qent_test::Copy copy;
  qent_test::TempDir host;
  const std::string printed = host / "stdout.txt";
  const std::string hostLog = host / "host.log";
  const std::string report = host / "report.txt";
  const int status = inAChild([&] {
    if (!standardOutputInto(printed)) return 2;
    const bool initialised = answeredTrue(copy.init());
    qent_test::closeAtTheOpenOf(OpenedBy::library, ".partial", {1}, line, hostLog);
    const bool executed = answeredTrue(qent_test::take(qent_executeStep()));
    const bool closed = qent_close() == 0;
    const std::string later = "the host's next line\n";
    const bool logged = write(1, later.data(), later.size()) == static_cast<ssize_t>(later.size());
    qent_test::writeText(report, "moment " + std::to_string(qent_test::momentCame()) + "\ninit " +
                                     std::to_string(initialised) + "\nstep " + std::to_string(executed) +
                                     "\nclose " + std::to_string(closed) + "\nlogged " + std::to_string(logged) + "\n");
    return 0;
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(qent_test::readText(report), "moment 1\ninit 1\nstep 1\nclose 1\nlogged 1\n");
  EXPECT_NE(qent_test::readText(hostLog).find("the host's next line"), std::string::npos);
  EXPECT_EQ(temporariesIn(copy.files.dir.path()), std::vector<std::string>{});
  for (const auto& [name, bytes] : copy.outputs()) EXPECT_EQ(bytes.find("HOST LINE"), std::string::npos) << name;
}

// The standard numbers open after each call of a stepped session, as
// "after CALL: N -> TARGET" lines: none when the host left them closed.
std::string openStandardNumbers(const char* call) {
  std::string open;
  for (int standard = 0; standard <= 2; ++standard) {
    char target[512] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(standard)).c_str(), target, sizeof target - 1);
    if (length > 0) open += std::string("after ") + call + ": " + std::to_string(standard) + " -> " + target + "\n";
  }
  return open;
}

// A host whose standard descriptors are closed, before the session (a
// daemon) or by a thread of its own during the initialisation, finds them
// closed after each call: the library kept none of its files there (the
// kernel folder's lock held for the load, its listings of descriptors), nor
// the toolkit its kernels, nor SQLite the read-only null device it puts on a
// low number it refuses (for the rest of the process), nor the library the
// null device it held them with during the call. A number the library kept
// was the one the host's next log took.
TEST(RunDescriptorMoments, NoFileOfTheLibraryOrItsLibrariesKeepsAStandardNumberAfterACall) {
  struct Case {
    const char* name;
    bool closedBefore;  // else during the initialisation, as it reads the session
  };
  for (const Case& c : {Case{"closed before the session", true}, Case{"closed as the session is read", false}}) {
    SCOPED_TRACE(c.name);
    qent_test::Copy copy;
    qent_test::TempDir host;
    const std::string report = host / "report.txt";
    const int status = inAChild([&] {
      const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (out < 3) return 2;
      if (c.closedBefore) {
        for (const int standard : {0, 1, 2}) close(standard);
      } else {
        qent_test::closeAtTheOpenOf(OpenedBy::library, "session.json", {0, 1, 2});
      }
      std::string found;
      const bool initialised = answeredTrue(copy.init());
      found += openStandardNumbers("qent_initStep");
      const bool executed = answeredTrue(qent_test::take(qent_executeStep()));
      found += openStandardNumbers("qent_executeStep");
      const bool ended = qent_close() == 0;
      found += openStandardNumbers("qent_close");
      if (!initialised || !executed || !ended || (!c.closedBefore && !qent_test::momentCame())) found += "a call failed\n";
      if (write(out, found.data(), found.size()) != static_cast<ssize_t>(found.size())) return 3;
      close(out);
      return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(qent_test::readText(report), "");
  }
}

}  // namespace
