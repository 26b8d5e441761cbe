// qent-host run as a separate program with the library of this build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/OutsideReaders.h"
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

// The answer's records are printed by the library, not again by the host;
// the log file holds them, although the answer handed them out.
TEST_F(HostTest, SteppedSessionWritesTheJsonLog) {
  const std::string log = dir / "log.json";
  const HostRun run = host("--stepped --json-log " + log + " " + rootAndSession());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("qent_initStep: false\n"), std::string::npos) << run.out;
  const std::string error = "\"simulationConfiguration.timeStep\" cannot be bigger than";
  EXPECT_EQ(count(run.out, error), 1u) << run.out;
  EXPECT_EQ(qent_test::outsideReaderComplaint(log, "json"), "");
  const nlohmann::json records = nlohmann::json::parse(qent_test::readText(log));
  ASSERT_TRUE(records.is_array());
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0]["text"], "QENT Version 2.7.4");
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const nlohmann::json& record) {
    return record["severity"] == "ERROR" && record["text"].get<std::string>().find(error) != std::string::npos;
  })) << records.dump(2);
}

// A log that cannot be written fails the run with the system's reason (the
// host's: the library's check writes nothing), and leaves nothing beside the
// name it was given.
TEST_F(HostTest, ASteppedLogThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directory(dir.path() / "folder");
  const HostRun run = host("--stepped --json-log " + (dir / "folder") + " " + rootAndSession());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("qent-host: Cannot write the file \"" + (dir / "folder") + "\": Is a directory"),
            std::string::npos)
      << run.err;
  const std::string missing = dir / "no/such/folder/log.json";
  const HostRun second = host("--stepped --json-log " + missing + " " + rootAndSession());
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("qent-host: Cannot write the file \"" + missing + "\": No such file or directory"),
            std::string::npos)
      << second.err;
  // session.json, stderr.txt and the folder: no temporary left.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 3);
}

// An earlier log gives way to the session's records, written as the library
// writes its own log.
TEST_F(HostTest, ASteppedLogReplacesAnEarlierOne) {
  const std::string log = dir / "log.json";
  qent_test::writeText(log, "[]\n");
  const HostRun run = host("--stepped --json-log " + log + " " + rootAndSession());
  EXPECT_EQ(run.status, 1);
  const nlohmann::json records = nlohmann::json::parse(qent_test::readText(log));
  EXPECT_GE(records.size(), 4u);
  // Four blanks of indentation.
  EXPECT_EQ(qent_test::readText(log).substr(0, 7), "[\n    {");
}

// A log that cannot be written whole (here past a shell's file-size limit of
// one block, 512 bytes in sh's unit or 1 KiB in bash's; the session's records
// take 905 bytes) leaves the previous log byte for byte: the library's check
// writes nothing there, and the host writes the whole log once.
TEST_F(HostTest, ASteppedLogCutByAFileSizeLimitLeavesThePreviousOne) {
  const std::string log = dir / "log.json";
  const std::string previous = "[\n    {\n        \"module\": \"QENT\",\n        \"severity\": \"INFO\",\n"
                               "        \"text\": \"the previous session's record\",\n"
                               "        \"time\": \"\"\n    }\n]\n";
  qent_test::writeText(log, previous);
  [[maybe_unused]] const qent_test::FileSizeSignalAtDefault fileSizeSignal;
  const HostRun run = qent_test::runProgram("ulimit -f 1 && exec " + std::string(QENT_HOST) + " --library " +
                                                QENT_LIBRARY + " --stepped --json-log " + log + " " + rootAndSession(),
                                            dir / "stderr.txt");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("qent-host: Cannot write the file \"" + log + "\": File too large"), std::string::npos)
      << run.err;
  EXPECT_EQ(qent_test::readText(log), previous);
}

// The session's log may not replace a file of the session: the library
// refuses it (the same check as for its own outputs), the host writes nothing
// and fails.
TEST_F(HostTest, ASteppedLogOverTheSessionFileIsRefused) {
  const std::string session = dir / "session.json";
  const std::string bytes = qent_test::readText(session);
  const HostRun run = host("--stepped --json-log " + session + " " + rootAndSession());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("qent_writeJsonLog refused: the JSON log file would replace the session file: " + session),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("qent-host: the log of the session is not written to \"" + session + "\""), std::string::npos)
      << run.err;
  EXPECT_EQ(qent_test::readText(session), bytes);
}

}  // namespace
