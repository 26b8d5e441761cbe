// The host callback a one-shot run takes: registrations and clearings made
// by another thread during the run, or by the callback itself, and a callback
// that throws wherever the run calls it.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/interface/api/HeldThreads.h"
#include "tests/interface/api/ScenarioCopy.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TextFiles.h"
#include "tests/support/TestNames.h"

namespace {

using json = nlohmann::json;
using qent_test::Copy;

using qent_test::CallbackCopy;

// The messages one callback was given.
struct Received {
  std::vector<json> logger;  // LOGGER messages, their "type" taken out
  std::vector<std::string> others;  // the constraint queries and data pack messages, whole

  void add(const std::string& text) {
    json message = json::parse(text);
    if (message.value("type", "") == "LOGGER") {
      message.erase("type");
      logger.push_back(message);
    } else {
      others.push_back(text);
    }
  }
};

Received g_first, g_second;
qent_test::FirstMessageHold* g_hold = nullptr;

int firstCallback(std::string text) {
  g_first.add(text);
  if (g_hold) g_hold->atFirstMessage();
  return 0;
}

int secondCallback(std::string text) {
  g_second.add(text);
  return 0;
}

// The test's callback clears the registration at its first message.
int clearingCallback(std::string text) {
  if (g_first.logger.empty() && g_first.others.empty()) setCallBack(nullptr);
  g_first.add(text);
  return 0;
}

class HostCallback : public ::testing::Test {
protected:
  void SetUp() override {
    g_first = Received();
    g_second = Received();
    g_hold = nullptr;
    setCallBack(nullptr);
  }
  void TearDown() override {
    g_hold = nullptr;
    setCallBack(nullptr);
  }
};

// Thread A runs with its callback, held at its first message until thread B
// has registered its own; B then runs (waiting for A's run): every message
// of each run goes to the callback of its own thread, and A's end leaves B's
// registration to B's run.
TEST_F(HostCallback, ARunKeepsItsCallbackWhenAnotherThreadRegistersOne) {
  const Copy first, second;
  qent_test::FirstMessageHold hold;
  g_hold = &hold;
  setCallBack(firstCallback);
  int firstStatus = -2;
  std::thread runner([&] { firstStatus = first.run(); });
  hold.waitUntilHeld();
  setCallBack(secondCallback);
  hold.release();
  const int secondStatus = second.run();
  runner.join();
  EXPECT_EQ(firstStatus, 0);
  EXPECT_EQ(secondStatus, 0);
  // Each callback was given its own run's log, whole and in order.
  EXPECT_EQ(json(g_first.logger), first.log());
  EXPECT_EQ(json(g_second.logger), second.log());
  EXPECT_GT(g_second.logger.size(), 10u);
}

// A meta-kernel the toolkit cannot parse: the toolkit's error, with the
// file and the line it names, reaches the callback as it reaches the log,
// and so does every other message of the run. It went to the log and the
// standard output alone, and the callback heard only "Error loading SPICE
// kernels".
TEST_F(HostCallback, GetsTheToolkitsErrorWithEveryOtherMessageOfTheRun) {
  const Copy copy;
  const std::string metaKernel = copy.files.dir / "kernels/qent_synthetic.tm";
  qent_test::writeText(metaKernel, "\\begindata\nKERNELS_TO_LOAD = = ( 'qent_synthetic.tls' )\n\\begintext\n");
  setCallBack(firstCallback);
  EXPECT_EQ(copy.run(), -1);
  const json log = copy.log();
  EXPECT_EQ(json(g_first.logger), log);
  std::vector<std::string> toolkitErrors;
  for (const json& record : g_first.logger) {
    if (record["module"] == "SPICE" && record["severity"] == "ERROR") toolkitErrors.push_back(record["text"]);
  }
  ASSERT_EQ(toolkitErrors.size(), 1u) << log.dump(1);
  const std::string error = qent_test::eitherSeparator(toolkitErrors.front());
  EXPECT_EQ(error.rfind(qent_test::eitherSeparator("Cannot load SPICE kernel " + metaKernel + ": SPICE(BADVARASSIGN)"), 0),
            0u)
      << error;
  EXPECT_NE(error.find("line 2 of the text kernel file"), std::string::npos) << error;
}

// The registration cleared during a run, by the callback itself or by
// another thread: the run still asks that callback every constraint query
// and sends it every data pack message, as a run that nobody clears.
struct Clearing {
  const char* name;
  int (*callback)(std::string);
  bool fromAnotherThread;
};
void PrintTo(const Clearing& clearing, std::ostream* out) { *out << clearing.name; }

class ClearedDuringTheRun : public HostCallback, public ::testing::WithParamInterface<Clearing> {};

TEST_P(ClearedDuringTheRun, StillServesTheRun) {
  const CallbackCopy copy;
  setCallBack(firstCallback);
  ASSERT_EQ(copy.run(), 0);
  const Received alone = g_first;
  const json aloneLog = copy.log();
  ASSERT_GT(alone.others.size(), 10u);
  g_first = Received();
  copy.clearOutputs();

  qent_test::FirstMessageHold hold;
  if (GetParam().fromAnotherThread) g_hold = &hold;
  setCallBack(GetParam().callback);
  int status = -2;
  std::thread runner([&] { status = copy.run(); });
  if (GetParam().fromAnotherThread) {
    hold.waitUntilHeld();
    setCallBack(nullptr);
    hold.release();
  }
  runner.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g_first.others, alone.others);
  // No constraint found in error, no data pack left out.
  EXPECT_EQ(copy.log(), aloneLog);
  EXPECT_EQ(json(g_first.logger), aloneLog);
}

INSTANTIATE_TEST_SUITE_P(EachWay, ClearedDuringTheRun,
                         ::testing::Values(Clearing{"ByTheCallback", clearingCallback, false},
                                           Clearing{"ByAnotherThread", firstCallback, true}),
                         qent_test::namedBy([](const Clearing& param) { return std::string(param.name); }));

// A callback that throws at every message of one type: wherever the run
// called it from (its end's constraint clean-up comes from the engines'
// destructors), the run fails with an ERROR naming the exception and the
// message, and its log is written.
std::string g_throwAt;
int throwingCallback(std::string text) {
  if (json::parse(text).value("type", "") == g_throwAt) throw std::runtime_error("thrown at " + g_throwAt);
  return 0;
}

int notStandardThrowingCallback(std::string text) {
  if (json::parse(text).value("type", "") == g_throwAt) throw 7;
  return 0;
}

class CallbackThrowing : public HostCallback, public ::testing::WithParamInterface<const char*> {};

TEST_P(CallbackThrowing, FailsTheRunWithItsLogWritten) {
  const CallbackCopy copy;
  g_throwAt = GetParam();
  setCallBack(throwingCallback);
  testing::internal::CaptureStdout();
  EXPECT_EQ(copy.run(), -1);
  testing::internal::GetCapturedStdout();
  std::vector<std::string> errors;
  for (const json& record : copy.log()) {
    if (record["severity"] == "ERROR") errors.push_back(record["text"]);
  }
  const std::string named = "qent_execute error: the host callback threw an exception (thrown at " + g_throwAt +
                            ") at a \"" + g_throwAt + "\" message, ";
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [&](const std::string& error) { return error.rfind(named, 0) == 0; }))
      << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(EachMessage, CallbackThrowing,
                         ::testing::Values("EC_cleanup", "EC_resetConstraintFlags", "EC_getInError", "LOGGER",
                                           "QENT_SIMULATION_STEP"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

TEST_F(HostCallback, AnExceptionOfNoStandardTypeFailsTheRunToo) {
  const CallbackCopy copy;
  g_throwAt = "EC_cleanup";
  setCallBack(notStandardThrowingCallback);
  EXPECT_EQ(copy.run(), -1);
  const std::string last = copy.log().back()["text"];
  EXPECT_EQ(last.rfind("qent_execute error: the host callback threw an exception (not a standard exception) at a "
                       "\"EC_cleanup\" message, ",
                       0),
            0u)
      << last;
}

}  // namespace
