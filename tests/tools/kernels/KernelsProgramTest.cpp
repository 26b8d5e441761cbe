// qent-kernels run as the user runs it, in a folder of its own.
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using qent_test::ProgramRun;

class KernelsProgramTest : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directory(work); }

  // Runs the program with the arguments (shell words) in the folder `work`,
  // after the shell commands `before` (each ended by "&&").
  ProgramRun kernels(const std::string& arguments, const std::string& before = "") {
    return qent_test::runProgram("cd '" + work.string() + "' && " + before + QENT_KERNELS + " " + arguments,
                                 dir / "stderr.txt");
  }

  bool workIsEmpty() const { return fs::is_empty(work); }

  qent_test::TempDir dir;
  const fs::path work = dir.path() / "work";
};

const std::string kUsageLine = "Usage: qent-kernels OUTPUT_FOLDER [START_UTC END_UTC]";

TEST_F(KernelsProgramTest, HelpPrintsTheUsageAndWritesNothing) {
  for (const std::string arguments : {"--help", "-h", "out --help", "-h out 2031-03-01T00:00:00 2031-03-02T00:00:00"}) {
    const ProgramRun run = kernels(arguments);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    EXPECT_EQ(run.out.rfind(kUsageLine + "\n", 0), 0u) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("default 2030-01-01T00:00:00 to 2030-01-04T00:00:00"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << arguments << "\n" << run.err;
    EXPECT_TRUE(workIsEmpty()) << arguments;
  }
}

TEST_F(KernelsProgramTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const struct {
    const char* arguments;
    const char* message;  // before the usage line; empty for none
  } cases[] = {
      {"-x", "qent-kernels: unknown option -x\n"},
      {"--output out", "qent-kernels: unknown option --output\n"},
      {"out -v 2031-03-01T00:00:00 2031-03-02T00:00:00", "qent-kernels: unknown option -v\n"},
      {"--", "qent-kernels: unknown option --\n"},
      {"-", "qent-kernels: unknown option -\n"},
      {"", ""},
      {"out 2031-03-01T00:00:00", ""},
      {"out 2031-03-01T00:00:00 2031-03-02T00:00:00 extra", ""},
  };
  for (const auto& c : cases) {
    const ProgramRun run = kernels(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, std::string(c.message) + kUsageLine + "\n") << c.arguments;
    EXPECT_TRUE(run.out.empty()) << c.arguments << "\n" << run.out;
    EXPECT_TRUE(workIsEmpty()) << c.arguments;
  }
}

// A folder whose name begins with '-' is still reachable, by a path that does not.
TEST_F(KernelsProgramTest, WritesTheSetIntoTheFolderNamed) {
  const ProgramRun run = kernels("./-set 2031-03-01T00:00:00 2031-03-02T00:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  const fs::path metaKernel = work / "-set" / "qent_synthetic.tm";
  EXPECT_EQ(fs::weakly_canonical(work / fs::path(run.out.substr(0, run.out.find('\n')))),
            fs::weakly_canonical(metaKernel))
      << run.out;
  EXPECT_NE(qent_test::readText(metaKernel.string()).find("QENT_SYNTHETIC_V01"), std::string::npos);
  for (const char* file : {"qent_synthetic.tls", "qent_synthetic.bsp", "qent_synthetic_attitude.bc"}) {
    EXPECT_TRUE(fs::is_regular_file(work / "-set" / file)) << file;
  }
}

// Every entry of a folder: a file's bytes, or where a link leads.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : qent_test::folderNames(folder.string())) {
    const fs::path entry = folder / name;
    entries[name] = fs::is_symlink(entry) ? "-> " + fs::read_symlink(entry).string() : qent_test::readText(entry.string());
  }
  return entries;
}

// A set that cannot be written whole fails loudly, the file named with the
// system's reason, and leaves the earlier set as it was, byte for byte (the
// attitude kernel and the meta-kernel of another period included): a full
// device behind one kernel's name, and a file-size limit (its signal ignored,
// as a host does) that only the ephemeris passes.
TEST_F(KernelsProgramTest, ASetThatCannotBeWrittenWholeKeepsTheEarlierOne) {
  const fs::path set = work / "set";
  for (const std::string failed : {"qent_synthetic.tf", "qent_synthetic.bsp"}) {
    fs::remove_all(set);
    const ProgramRun first = kernels("set 2031-03-01T00:00:00 2031-03-02T00:00:00");
    ASSERT_EQ(first.status, 0) << first.err;
    std::string limit;
    if (failed == "qent_synthetic.tf") {
      fs::remove(set / failed);
      fs::create_symlink("/dev/full", set / failed);
    } else {
      std::uintmax_t largestOther = 0;
      for (const auto& entry : fs::directory_iterator(set)) {
        if (entry.path().filename() != failed) largestOther = std::max(largestOther, entry.file_size());
      }
      // The shell's limit counts blocks of 512 bytes; the texts and the
      // attitude kernel of the second period stay well below it.
      const std::uintmax_t blocks = 2 * largestOther / 512 + 4;
      ASSERT_LT(blocks * 512, fs::file_size(set / failed) / 2);
      limit = "trap '' XFSZ && ulimit -f " + std::to_string(blocks) + " && ";
    }
    const std::map<std::string, std::string> earlier = folderBytes(set);
    const ProgramRun run = kernels("set 2031-04-01T00:00:00 2031-04-03T00:00:00", limit);
    EXPECT_EQ(run.status, 1) << failed << "\n" << run.err;
    EXPECT_EQ(run.out, "") << failed;
    const std::string named = "Cannot write the file \"" + (set / failed).string() + "\": ";
    EXPECT_EQ(run.err.rfind(named + (failed == "qent_synthetic.tf" ? "No space left on device" : "File too large"), 0),
              0u)
        << run.err;
    EXPECT_TRUE(folderBytes(set) == earlier) << failed << ": the earlier set changed or temporaries were left";
  }
}

}  // namespace
