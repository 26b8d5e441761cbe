// The exported functions with a standard output that cannot be written: the
// messages are lost, but no export throws or ends the host process.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

enum ChildCode { kAllAnswered = 0, kWrongAnswer = 1, kExceptionEscaped = 2 };

int ignoreMessage(std::string) { return 0; }

// Runs every export in a child process whose standard output is unbuffered
// and redirected by `redirect`; the exit status tells how it went.
int exitStatusWithStdout(const std::function<void()>& redirect, const std::string& root, const std::string& session) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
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
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class UnwritableStdoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent_test::writeText(dir / "session.json", R"({"sessionConfiguration": {"simulationConfiguration":
        {"timeStep": 2, "outputTimeStep": 1}}})");
  }
  void expectEveryExportAnswers(const std::function<void()>& redirect) {
    const int status = exitStatusWithStdout(redirect, dir.path().string(), (dir / "session.json"));
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), kAllAnswered);
  }
  qent_test::TempDir dir;
};

TEST_F(UnwritableStdoutTest, ClosedDescriptor) {
  expectEveryExportAnswers([] { close(STDOUT_FILENO); });
}

TEST_F(UnwritableStdoutTest, FullDevice) {
  expectEveryExportAnswers([] {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) _exit(kWrongAnswer);
    dup2(full, STDOUT_FILENO);
    close(full);
  });
}

}  // namespace
