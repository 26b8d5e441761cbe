// qent-kernels run as the user runs it, in a folder of its own.
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using qent_test::ProgramRun;

class KernelsProgramTest : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directory(work); }

  // Runs the program with the arguments (shell words) in the folder `work`.
  ProgramRun kernels(const std::string& arguments) {
    return qent_test::runProgram("cd '" + work.string() + "' && " + QENT_KERNELS + " " + arguments,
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

}  // namespace
