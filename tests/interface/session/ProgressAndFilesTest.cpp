#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "interface/reporting/ProgressReporter.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/FileUtils.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

std::string drawn(ProgressReporter& bar, int percent) {
  testing::internal::CaptureStdout();
  bar.reportProgress(percent);
  return testing::internal::GetCapturedStdout();
}

TEST(ProgressReporter, DrawsTheBarAndStopsAfterCompletion) {
  ProgressReporter bar(true);
  EXPECT_EQ(drawn(bar, 0), "[>" + std::string(99, ' ') + "] 0 %\r");
  EXPECT_EQ(drawn(bar, 50), "[" + std::string(50, '=') + ">" + std::string(49, ' ') + "] 50 %\r");
  EXPECT_EQ(drawn(bar, 100), "[" + std::string(100, '=') + "] 100 %\r\n");
  EXPECT_EQ(drawn(bar, 100), "");
  ProgressReporter silent(false);
  EXPECT_EQ(drawn(silent, 10), "");
}

class FileUtilsTest : public ::testing::Test {
protected:
  void SetUp() override { ReportHandler::resetErrorJson(); }
  ReportHandler handler;
  ReportHelper reporter{"QENT", &handler};
  qent_test::TempDir dir;
};

TEST_F(FileUtilsTest, OutputPathChecks) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(FileUtils::absFilePathChecks("out.csv", "Csv", &reporter));
  EXPECT_TRUE(qent_test::takeLog().empty());

  std::filesystem::create_directory(dir.path() / "a");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_FALSE(FileUtils::absFilePathChecks("a/out.csv", "Csv", &reporter));
  std::filesystem::current_path(previous);
  EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{"WARNING Csv file path \"a\" shall be absolute"});

  EXPECT_FALSE(FileUtils::absFilePathChecks("/no/such/dir/out.csv", "XmlPtr", &reporter));
  EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{"WARNING XmlPtr file path: \"/no/such/dir\" doesn't exist"});

  // A regular file where the folder should be is refused like a missing folder.
  qent_test::writeText(dir / "plain", "");
  EXPECT_FALSE(FileUtils::absFilePathChecks(dir.path() / "plain" / "out.csv", "Csv", &reporter));
  EXPECT_EQ(qent_test::takeLog(),
            std::vector<std::string>{"WARNING Csv file path: \"" + (dir.path() / "plain").string() + "\" is not a directory"});

  EXPECT_FALSE(FileUtils::absFilePathChecks(dir.path() / "a", "XmlPtr", &reporter));
  EXPECT_EQ(qent_test::takeLog(),
            std::vector<std::string>{"ERROR XmlPtr path \"" + (dir.path() / "a").string() + "\" should be a file"});
  testing::internal::GetCapturedStdout();
}

// An output at the root of a drive in the long form ("\\?\Z:\out.csv") is in
// that root, a folder: the standard's parent_path gave the volume "\\?\Z:",
// which is none, and the output was refused.
TEST_F(FileUtilsTest, AnOutputAtALongFormDriveRootIsInThatRoot) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's long form";
  const std::string output = "\\\\?\\" + std::filesystem::current_path().u8string().substr(0, 2) + "\\qent-not-written.csv";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(FileUtils::outputPathChecks(qent::platform::pathFromUtf8(output), "Csv", &reporter));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{});
}

// The folder of a kernel at a drive's root in the long or the device form
// ("\\?\C:\x.bc", "\\.\C:\x.bc", "//./C:/x.bc", "\\?\C:\sub\..\x.bc") is
// that root: the standard's parent gave the volume "\\?\C:", which no look
// finds, and an attitude kernel there was not written ("SC CK file path
// does't exist"). A folder that is not there, or a file in its place, holds
// no file.
TEST_F(FileUtilsTest, TheFolderOfAFileAtADrivesRootInTheLongOrDeviceFormIsThatRoot) {
  qent_test::writeText((dir.path() / "plain").string(), "");
  EXPECT_TRUE(FileUtils::folderOfFileExists((dir.path() / "x.bc").u8string()));
  EXPECT_FALSE(FileUtils::folderOfFileExists((dir.path() / "none" / "x.bc").u8string()));
  EXPECT_FALSE(FileUtils::folderOfFileExists((dir.path() / "plain" / "x.bc").u8string()));
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) return;
  const std::string drive = std::filesystem::current_path().u8string().substr(0, 2);
  for (const std::string& kernel : {"\\\\?\\" + drive + "\\x.bc", "\\\\.\\" + drive + "\\x.bc", "//./" + drive + "/x.bc",
                                    "\\\\?\\" + drive + "\\sub\\..\\x.bc"}) {
    EXPECT_TRUE(FileUtils::folderOfFileExists(kernel)) << kernel;
  }
  EXPECT_FALSE(FileUtils::folderOfFileExists("\\\\?\\" + drive + "\\qent-no-such-folder\\x.bc"));
}

TEST_F(FileUtilsTest, LoadsWholeFilesAndReportsFailures) {
  qent_test::writeText(dir / "empty.txt", "");
  qent_test::writeText(dir / "text.txt", "\xEF\xBB\xBFline\r\n");
  testing::internal::CaptureStdout();
  std::unique_ptr<char[]> empty(FileUtils::loadTextFromFile(dir / "empty.txt", &reporter));
  std::unique_ptr<char[]> text(FileUtils::loadTextFromFile(dir / "text.txt", &reporter));
  std::unique_ptr<char[]> none(FileUtils::loadTextFromFile("", &reporter));
  std::unique_ptr<char[]> missing(FileUtils::loadTextFromFile(dir / "missing.txt", &reporter));
  std::unique_ptr<char[]> directory(FileUtils::loadTextFromFile(dir.path().string(), &reporter));
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(empty && text && none);
  EXPECT_STREQ(empty.get(), "");
  EXPECT_STREQ(text.get(), "\xEF\xBB\xBFline\r\n");
  EXPECT_STREQ(none.get(), "");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(directory);
  const std::string folder = dir.path().string();
  EXPECT_EQ(qent_test::takeLog(),
            (std::vector<std::string>{"ERROR Error in reading the file: " + (dir / "missing.txt") +
                                          ": No such file or directory",
                                      "ERROR Error in reading the file: " + folder + ": Is a directory",
                                      "INFO Not a regular file: " + folder}));
}

// A FIFO without a writer would block the open for ever: it is refused before
// it is opened.
TEST_F(FileUtilsTest, FifoIsRefusedWithoutBlocking) {
  const std::string fifo = dir / "session.json";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  handler.setStdOutLogLevel("NONE");
  bool refused = false;
  EXPECT_TRUE(qent_test::returnsPromptly(fifo, [&] {
    refused = std::unique_ptr<char[]>(FileUtils::loadTextFromFile(fifo, &reporter)) == nullptr;
  }));
  EXPECT_TRUE(refused);
  EXPECT_EQ(qent_test::takeLog(), (std::vector<std::string>{"ERROR Error in reading the file: " + fifo + ": not a regular file",
                                                            "INFO Not a regular file: " + fifo}));
}

TEST_F(FileUtilsTest, PathExistsUsesAKnownStatus) {
  EXPECT_TRUE(FileUtils::pathExists("/no/such/file", std::filesystem::file_status(std::filesystem::file_type::regular)));
  EXPECT_FALSE(FileUtils::pathExists("/no/such/file"));
  EXPECT_TRUE(FileUtils::pathExists(dir.path()));
}

}  // namespace
