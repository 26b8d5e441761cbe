// qent-host run as a separate program with the library of this build.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using HostRun = qent_test::ProgramRun;

class HostTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The session fails its check of the time steps: the run logs an error.
    qent_test::writeText(dir / "session.json", R"({"sessionConfiguration": {"simulationConfiguration":
        {"timeStep": 2, "outputTimeStep": 1}}})");
  }
  HostRun host(const std::string& arguments) {
    return qent_test::runProgram(std::string(QENT_HOST) + " --library " + QENT_LIBRARY + " " + arguments,
                                 dir / "stderr.txt");
  }
  static std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string rootAndSession() const { return dir.path().string() + " " + (dir / "session.json"); }
  qent_test::TempDir dir;
};

// The library prints its log messages itself; the host's callback prints only
// event messages, so each log message appears once.
TEST_F(HostTest, OneShotRunPrintsEachMessageOnce) {
  const HostRun run = host(rootAndSession());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(count(run.out, "Error validating configuration..."), 1u) << run.out;
  EXPECT_EQ(count(run.out, "QENT Version 2.7.4"), 1u) << run.out;
  EXPECT_EQ(count(run.out, "LOGGER"), 0u) << run.out;
  EXPECT_NE(run.out.find("qent_execute: -1"), std::string::npos) << run.out;
}

TEST_F(HostTest, SteppedOptionsWithoutSteppedAreAUsageError) {
  for (const std::string options : {"--json-log log.json", "--export a.json b.json"}) {
    const HostRun run = host(options + " " + rootAndSession());
    EXPECT_EQ(run.status, 2) << options;
    EXPECT_NE(run.err.find("--export and --json-log apply to a stepped session only: add --stepped"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Usage: qent-host"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(HostTest, SteppedSessionWritesTheJsonLog) {
  const std::string log = dir / "log.json";
  const HostRun run = host("--stepped --json-log " + log + " " + rootAndSession());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("qent_initStep: {\"isSuccessfull\":false"), std::string::npos) << run.out;
  EXPECT_TRUE(nlohmann::json::parse(qent_test::readText(log)).is_array());
}

}  // namespace
