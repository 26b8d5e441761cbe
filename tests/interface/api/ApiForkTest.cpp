// A process forked from the host calls the exported functions: with a stepped
// session open in the parent, and during the parent's run. The child's calls
// are refused at once and touch nothing of the parent's.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/interface/api/HeldThreads.h"
#include "tests/interface/api/ScenarioCopy.h"

namespace {

using json = nlohmann::json;
using qent_test::Copy;
using qent_test::take;

// Runs `calls` in a forked child, which writes their answers to a pipe, one
// a line, and ends with _exit. The answers, or a finding when the child did
// not end within a minute (it waits for a lock no thread of its own holds).
std::vector<std::string> answersOfAChild(const std::function<std::vector<std::string>()>& calls) {
  int ends[2];
  if (pipe(ends) != 0) return {"no pipe"};
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string text;
    for (const std::string& answer : calls()) text += answer + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t wrote = write(ends[1], text.data() + written, text.size() - written);
      if (wrote <= 0) _exit(2);
      written += static_cast<std::size_t>(wrote);
    }
    std::fflush(stdout);
    _exit(0);
  }
  close(ends[1]);
  std::string text;
  bool ended = false;
  pollfd readable{ends[0], POLLIN, 0};
  while (poll(&readable, 1, 60000) > 0) {
    char buffer[4096];
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got <= 0) {
      ended = true;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended) return {"the child did not end"};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the child failed: " + std::to_string(status)};
  return qent_test::splitLines(text);
}

std::string refusedStep(const std::string& text) {
  return json{{"isSuccessfull", false}, {"log", {{{"module", "QENT"}, {"severity", "ERROR"}, {"time", ""},
                                                  {"text", text}}}}}
      .dump();
}

std::string sessionRefusal(const std::string& name, pid_t parent, pid_t child) {
  return name + " refused: called from process " + std::to_string(child) + ", but the stepped session belongs to " +
         "process " + std::to_string(parent) + ", which opened it (a forked process shares its files); nothing is done";
}

std::string compact(const std::string& answer) { return json::parse(answer).dump(); }

class ForkedProcess : public ::testing::Test {
protected:
  void SetUp() override {
    qent_close();
    setCallBack(nullptr);
  }
  void TearDown() override {
    qent_close();
    setCallBack(nullptr);
  }
};

// The parent's session has run a step: every call of the child is refused
// with the ERROR naming both processes, the parent's outputs stay as they
// were, and the parent's session goes on.
TEST_F(ForkedProcess, IsRefusedTheSessionItsParentOpened) {
  const Copy copy, other;
  ASSERT_TRUE(json::parse(copy.init())["isSuccessfull"] == true);
  ASSERT_TRUE(json::parse(take(qent_executeStep()))["isSuccessfull"] == true);
  const qent_test::Outputs before = copy.outputs();
  const qent_test::Outputs otherInputs = other.inputs();
  const pid_t parent = getpid();
  const std::vector<std::string> answers = answersOfAChild([&] {
    return std::vector<std::string>{
        std::to_string(getpid()),
        compact(take(qent_executeStep())),
        compact(take(qent_writeFiles((copy.out() / "e.json").c_str(), (copy.out() / "e.txt").c_str()))),
        std::to_string(qent_writeJsonLog((copy.out() / "log.json").c_str())),
        std::to_string(other.run()),
        compact(other.init()),
        std::to_string(qent_close()),
    };
  });
  ASSERT_EQ(answers.size(), 7u) << ::testing::PrintToString(answers);
  const pid_t child = static_cast<pid_t>(std::stol(answers[0]));
  EXPECT_NE(child, parent);
  EXPECT_EQ(answers[1], refusedStep(sessionRefusal("qent_executeStep", parent, child)));
  EXPECT_EQ(answers[2], refusedStep(sessionRefusal("qent_writeFiles", parent, child)));
  EXPECT_EQ(answers[3], "-1");
  EXPECT_EQ(answers[4], "-1");
  EXPECT_EQ(answers[5], refusedStep(sessionRefusal("qent_initStep", parent, child)));
  EXPECT_EQ(answers[6], "-1");
  qent_test::expectSameOutputs(copy.outputs(), before);
  EXPECT_TRUE(other.outputs().empty());
  EXPECT_TRUE(other.inputs() == otherInputs);
  // The parent's session is its own still.
  EXPECT_TRUE(json::parse(take(qent_executeStep()))["isSuccessfull"] == true);
  qent_test::expectSameOutputs(copy.outputs(), before);
  EXPECT_EQ(qent_close(), 0);
}

// A run holds at its first message while the test forks: the child's calls
// are refused at once instead of waiting for a lock that no thread of the
// child will ever release, and the parent's run ends as it does alone.
qent_test::FirstMessageHold* g_forkHold = nullptr;

int holdForkAtFirstMessage(std::string) {
  g_forkHold->atFirstMessage();
  return 0;
}

TEST_F(ForkedProcess, IsRefusedWithoutWaitingDuringItsParentsRun) {
  const Copy copy, other;
  ASSERT_EQ(copy.run(), 0);
  const qent_test::Outputs alone = copy.outputs();
  copy.clearOutputs();
  qent_test::FirstMessageHold hold;
  g_forkHold = &hold;
  setCallBack(holdForkAtFirstMessage);
  int status = -2;
  std::thread runner([&] { status = copy.run(); });
  hold.waitUntilHeld();
  const pid_t parent = getpid();
  const std::vector<std::string> answers = answersOfAChild([&] {
    return std::vector<std::string>{std::to_string(getpid()), std::to_string(other.run()),
                                    compact(other.init()), std::to_string(qent_close())};
  });
  hold.release();
  runner.join();
  g_forkHold = nullptr;
  ASSERT_EQ(answers.size(), 4u) << ::testing::PrintToString(answers);
  const std::string child = answers[0];
  EXPECT_EQ(answers[1], "-1");
  EXPECT_EQ(answers[2], refusedStep("qent_initStep refused: called from process " + child + ", forked while process " +
                                    std::to_string(parent) + " was in a call of the library; nothing is done"));
  EXPECT_EQ(answers[3], "-1");
  EXPECT_TRUE(other.outputs().empty());
  EXPECT_EQ(status, 0);
  qent_test::expectSameOutputs(copy.outputs(), alone);
}

}  // namespace
