// qent-kernels with one read of its run failed (EIO, injected by strace,
// which the case skips without): it answers success only with the set an
// undisturbed run writes. The toolkit reads back records of a kernel it is
// writing through reads that take a failure for an end of file, and closed
// such a kernel as whole. POSIX only.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/KilledRuns.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/tools/kernels/LoadedKernelSet.h"

namespace {

namespace fs = std::filesystem;

using qent_test::filesOf;

// A traced read ("PID  read(7</k/x.partial/a.bsp>, "..."..., 4096) = 0"):
// the file it reads and what it answered.
struct TracedRead {
  std::string file;
  std::string answer;
};
std::vector<TracedRead> tracedReads(const std::string& trace) {
  std::vector<TracedRead> reads;
  for (const std::string& line : qent_test::splitLines(trace)) {
    const std::size_t call = line.find(" read(");
    if (call == std::string::npos) continue;
    const std::size_t open = line.find('<', call);
    const std::size_t close = line.find('>', open);
    const std::size_t equals = line.rfind(" = ");
    TracedRead read;
    if (open != std::string::npos && close != std::string::npos) read.file = line.substr(open + 1, close - open - 1);
    if (equals != std::string::npos) read.answer = line.substr(equals + 3);
    reads.push_back(read);
  }
  return reads;
}

// The reads of the run to fail: each read of a kernel the toolkit is writing
// right after it found the kernel's end (it reads back the record it has
// just added, where a failure left the record as garbage), the first read of
// each file (the leap seconds and the clock the toolkit loads among them),
// and every 60th of the others, the tool's own read-backs among them.
std::vector<int> readsToFail(const std::vector<TracedRead>& reads, int& readBacks) {
  std::vector<int> chosen;
  readBacks = 0;
  std::map<std::string, std::string> lastAnswer;
  for (std::size_t k = 0; k < reads.size(); ++k) {
    const TracedRead& read = reads[k];
    const bool kernel = read.file.find(".partial/") != std::string::npos;
    const auto last = lastAnswer.find(read.file);
    const bool first = kernel && last == lastAnswer.end();
    const bool afterTheEnd = kernel && last != lastAnswer.end() && last->second == "0";
    if (afterTheEnd) ++readBacks;
    if (afterTheEnd || first || (k + 1) % 60 == 0) chosen.push_back(static_cast<int>(k + 1));
    lastAnswer[read.file] = read.answer;
  }
  return chosen;
}

TEST(FailedReadKernelSet, AFailedReadNeverAnswersSuccessOverAnotherSet) {
  if (!qent_test::straceAvailable()) GTEST_SKIP() << "strace is not installed";
  qent_test::TempDir dir;
  const fs::path set = dir.path() / "set";
  const std::string command = std::string(QENT_KERNELS) + " '" + set.string() + "'";
  ASSERT_EQ(qent_test::runProgram(command, (dir.path() / "err.txt").string()).status, 0);
  const std::map<std::string, std::string> undisturbed = filesOf(set);
  fs::remove_all(set);
  const std::vector<TracedRead> reads = tracedReads(qent_test::tracedCalls(command, "read", dir.path()));
  int readBacks = 0;
  const std::vector<int> chosen = readsToFail(reads, readBacks);
  ASSERT_GT(readBacks, 0) << "no read after a kernel's end was traced";
  int failures = 0;
  for (int n : chosen) {
    SCOPED_TRACE("read " + std::to_string(n) + " of " + std::to_string(reads.size()) + " failed (" +
                 reads[static_cast<std::size_t>(n - 1)].file + ")");
    fs::remove_all(set);
    const qent_test::ProgramRun run =
        qent_test::injectedRun(command, {"read:error=EIO:when=" + std::to_string(n)}, "read", dir.path());
    if (run.status == 0) {
      EXPECT_TRUE(filesOf(set) == undisturbed) << "a set other than the undisturbed one, answered as written";
    } else {
      ++failures;
      EXPECT_FALSE(qent_test::readText((dir.path() / "injected.err").string()).empty()) << "failed without a word";
    }
    // No temporary of the run stays, whichever way it ended.
    if (fs::exists(set)) {
      for (const auto& entry : fs::directory_iterator(set)) {
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
      }
    }
  }
  EXPECT_GT(failures, 0);
}

}  // namespace

#endif
