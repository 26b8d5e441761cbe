// Writers of one group at the same time, each a process of its own (two
// stepped exports into one folder): each commit holds the group's folders
// alone, so the later writer waits for the earlier one instead of failing
// on its commit record, and the group is always one writer's whole.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

TEST(ConcurrentCommitTest, WritersOfOneGroupAtOnceGoOneAfterTheOther) {
  qent_test::TempDir dir;
  const std::string first = dir / "export.json";
  const std::string second = dir / "export.txt";
  constexpr int kWriters = 4;
  // Each writer in the background, then each one's exit status in turn. The
  // wait for the folder is the longest allowed, so that a machine loaded by
  // another build never makes a writer give up.
  std::string command;
  for (int writer = 0; writer < kWriters; ++writer) {
    const std::string text = "writer " + std::to_string(writer);
    command += "QENT_FOLDER_LOCK_WAIT=86400 " + std::string(QENT_GROUP_WRITER) + " " + inQuotes(first) + " " + inQuotes(text + " json") + " " +
               inQuotes(second) + " " + inQuotes(text + " txt") + " & p" + std::to_string(writer) + "=$!; ";
  }
  for (int writer = 0; writer < kWriters; ++writer) command += "wait $p" + std::to_string(writer) + "; echo $?; ";
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const qent_test::ProgramRun run = qent_test::runProgram(command, dir / "err.txt");
    EXPECT_EQ(run.out, "0\n0\n0\n0\n") << run.err;
    const std::string json = qent_test::readText(first);
    ASSERT_GT(json.size(), 5u);
    EXPECT_EQ(qent_test::readText(second), json.substr(0, json.size() - 4) + "txt") << "a mixed group";
    EXPECT_EQ(qent_test::folderNames(dir.path().string()),
              (std::vector<std::string>{"err.txt", "export.json", "export.txt"}));
  }
}

}  // namespace
