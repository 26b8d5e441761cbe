// The exported functions with a standard output that cannot be written: the
// messages are lost, but no export throws or ends the host process.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

enum ChildCode { kAllAnswered = 0, kWrongAnswer = 1, kExceptionEscaped = 2, kEndedBySignal = 3 };

int ignoreMessage(std::string) { return 0; }

// Every export, with standard output unbuffered and redirected by
// `redirect`; the code tells how it went.
int everyExportAnswers(const std::function<void()>& redirect, const std::string& root, const std::string& session) {
  int code = kAllAnswered;
  try {
    redirect();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const auto answered = [&](char* text) {
      if (!text) code = kWrongAnswer;
      std::free(text);
    };
    // Printed before any file is opened, so a closed descriptor stays closed.
    answered(qent_executeStep());
    setCallBack(ignoreMessage);
    if (qent_execute((root + "/missing").c_str(), session.c_str()) != -1) code = kWrongAnswer;
    if (qent_execute(root.c_str(), session.c_str()) != -1) code = kWrongAnswer;
    answered(qent_initStep(root.c_str(), session.c_str()));
    answered(qent_initStep(root.c_str(), session.c_str()));
    answered(qent_executeStep());
    // The export writes its two files: into the test's folder.
    answered(qent_writeFiles((root + "/a.json").c_str(), (root + "/b.json").c_str()));
    if (qent_writeJsonLog((root + "/log.json").c_str()) != 0 || qent_close() != 0) code = kWrongAnswer;
    answered(qent_getAppVersion());
  } catch (...) {
    code = kExceptionEscaped;
  }
  return code;
}

#if defined(_WIN32)
// Windows has no fork: the exports run in the test's own process, whose
// standard output comes back when they are done.
int codeWithStdout(const std::function<void()>& redirect, const std::string& root, const std::string& session) {
  std::fflush(nullptr);
  const int saved = dup(1);
  const int code = everyExportAnswers(redirect, root, session);
  dup2(saved, 1);
  close(saved);
  return code;
}
#else
// In a child process, whose exit status tells how it went.
int codeWithStdout(const std::function<void()>& redirect, const std::string& root, const std::string& session) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(everyExportAnswers(redirect, root, session));
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal;
}
#endif

class UnwritableStdoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_test::writeText(dir / "session.json", R"({"sessionConfiguration": {"simulationConfiguration":
        {"timeStep": 2, "outputTimeStep": 1}}})");
  }
  void expectEveryExportAnswers(const std::function<void()>& redirect) {
    EXPECT_EQ(codeWithStdout(redirect, dir.path().string(), (dir / "session.json")), kAllAnswered);
  }
  qent_test::TempDir dir;
};

TEST_F(UnwritableStdoutTest, ClosedDescriptor) {
  expectEveryExportAnswers([] { close(1); });
}

#if defined(_WIN32)
// Windows has no full device: a file open for reading alone refuses every
// write as well.
TEST_F(UnwritableStdoutTest, ReadOnlyFile) {
  const std::string file = dir / "read-only.txt";
  qent_test::writeText(file, "");
  expectEveryExportAnswers([&file] {
    const int readOnly = open(file.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    dup2(readOnly, 1);
    close(readOnly);
  });
}
#else
TEST_F(UnwritableStdoutTest, FullDevice) {
  expectEveryExportAnswers([] {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) _exit(kWrongAnswer);
    dup2(full, STDOUT_FILENO);
    close(full);
  });
}
#endif

}  // namespace
