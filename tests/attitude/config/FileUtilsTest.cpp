#include "attitude/config/FileData.h"
#include "attitude/config/FileUtils.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using sims::FileData;
using sims::FileUtils;

namespace {

std::string readError(const std::string& path) {
  return qent_test::errorOf([&] { FileUtils::readFile(path); });
}

}  // namespace

TEST(FileData, RefusesFilesWithNulBytes) {
  qent_test::TempDir dir;
  // Not "nul.xml": Windows reserves the name NUL, whatever its extension.
  const std::string path = dir / "with_nul.xml";
  qent_test::writeText(path, std::string("ab\0cd", 5));
  FileData file(path);
  EXPECT_FALSE(file.load());
  EXPECT_EQ(file.getData(), nullptr);

  qent_test::writeText(path, "<a/>");
  ASSERT_TRUE(file.load());
  EXPECT_STREQ(file.getData(), "<a/>");
  // A failed reload leaves nothing of the earlier text.
  EXPECT_FALSE(file.load(dir / "missing.xml"));
  EXPECT_EQ(file.getData(), nullptr);
  EXPECT_EQ(file.getFileName(), dir / "missing.xml");

  qent_test::writeText(path, "");
  ASSERT_TRUE(file.load(path));
  EXPECT_STREQ(file.getData(), "");
  file.unload();
  EXPECT_EQ(file.getData(), nullptr);
  EXPECT_FALSE(FileData().load());
}

TEST(FileUtils, ReadFileHandlesByteOrderMarks) {
  qent_test::TempDir dir;
  struct Case {
    std::string content;
    std::string expected;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF<x/>", std::string("<x/>\0", 5)},
      {"ab", std::string("ab\0", 3)},
      {"", ""},
      {"\xEF\xBB\xBF", ""},
  };
  for (const Case& c : cases) {
    qent_test::writeText(dir / "file.txt", c.content);
    EXPECT_EQ(FileUtils::readFile(dir / "file.txt"), c.expected);
  }

  qent_test::writeText(dir / "le.txt", std::string("\xFF\xFEx\0", 4));
  EXPECT_EQ(readError(dir / "le.txt"), "ENCODING UTF16LE not supported for file: " + (dir / "le.txt"));
  qent_test::writeText(dir / "be.txt", "\xFE\xFF");
  EXPECT_EQ(readError(dir / "be.txt"), "ENCODING UTF16BE not supported for file: " + (dir / "be.txt"));
  EXPECT_EQ(readError(dir / "none.txt"), "File not found: " + (dir / "none.txt"));
}

namespace {

void expectNotRead(const std::string& path) {
  EXPECT_FALSE(FileUtils::fileExists(path)) << path;
  EXPECT_EQ(readError(path), "File not found: " + path);
  FileData data(path);
  EXPECT_FALSE(data.load()) << path;
}

}  // namespace

TEST(FileUtils, AFolderIsNoFileToRead) {
  qent_test::TempDir dir;
  expectNotRead(dir.path().string());
}

TEST(FileUtils, AFifoIsNoFileToReadAndNothingWaitsForIt) {
  // Opening a FIFO without a writer would block for ever.
  qent_test::TempDir dir;
  const std::string fifo = dir / "fifo.xml";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  EXPECT_TRUE(qent_test::returnsPromptly(fifo, [&] { expectNotRead(fifo); }));
}

TEST(FileUtils, WriteReportsFailureAndRemoveDeletes) {
  qent_test::TempDir dir;
  const std::string path = dir / "out.txt";
  ASSERT_TRUE(FileUtils::writeFile(path, "text"));
  EXPECT_EQ(qent_test::readText(path), "text");
  EXPECT_FALSE(FileUtils::writeFile(dir / "no/such/dir/out.txt", "text"));
  EXPECT_TRUE(FileUtils::removeFile(path));
  EXPECT_FALSE(FileUtils::fileExists(path));
  EXPECT_FALSE(FileUtils::removeFile(path));
}

// Whether a folder may be put before a name: on Windows a name that starts at
// a drive or at its root stands on its own, and on Linux it is a relative name
// like any other.
TEST(FileUtils, AbsolutePathsAreTheirPlatformsOwn) {
#if defined(_WIN32)
  const bool windows = true;
#else
  const bool windows = false;
#endif
  const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"/dir/file.xml", true},     {"", false},
      {"file.xml", false},         {"./dir/file.xml", false},
      {"../file.xml", false},      {"dir:file", false},
      {"1:/dir", false},           {"C:\\dir\\file.xml", true},  // the engines' rule on every system
      {"c:/dir/file.xml", windows}, {"C:file.xml", false},      // a drive's current folder is not absolute
      {"\\dir\\file.xml", windows}, {"\\\\srv\\share\\file.xml", windows},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtils::isAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(FileUtils, PathsAndWorkingDirectory) {
  EXPECT_EQ(FileUtils::getDirFromPath("name.xml"), "name.xml");
  EXPECT_EQ(FileUtils::getDirFromPath("a\\b/c\\d.xml"), "a\\b/c");
  EXPECT_EQ(FileUtils::getDirFromPath("a/b\\c/d.xml"), "a/b\\c");

  qent_test::TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  qent_test::writeText(dir / "conf.xml", "x");
  const std::string previous = FileUtils::getWorkingDir();
  ASSERT_EQ(FileUtils::setWorkingDir(dir / "sub"), 0);
  const std::string expected = std::filesystem::canonical(dir / "conf.xml").generic_string();
  EXPECT_EQ(FileUtils::getPlatformValidPath("..\\sub\\..\\conf.xml"), expected);
  // A path that does not exist yet comes back slash-separated as given.
  EXPECT_EQ(FileUtils::getPlatformValidPath("..\\new\\out.xml"), "../new/out.xml");
  EXPECT_EQ(FileUtils::setWorkingDir(previous), 0);
  EXPECT_EQ(FileUtils::setWorkingDir(dir / "none"), -1);
}

#if defined(_WIN32)
// The Windows form: the drive letter stays, a path without one takes the
// working directory's drive, the separators come back as slashes, and a path
// that does not exist yet comes back as given with slashes.
TEST(FileUtils, PlatformValidPathOnWindowsKeepsTheDriveAndWritesSlashes) {
  qent_test::TempDir dir;
  std::filesystem::create_directories(dir / "sub");
  qent_test::writeText(dir / "conf.xml", "x");
  std::string folder = dir.path().string();
  for (char& c : folder)
    if (c == '\\') c = '/';
  ASSERT_EQ(folder[1], ':') << folder;
  const std::string drive = folder.substr(0, 2);
  const std::string withoutDrive = dir.path().string().substr(2);
  const std::string previous = FileUtils::getWorkingDir();
  ASSERT_EQ(FileUtils::setWorkingDir(dir / "sub"), 0);
  const struct {
    std::string given;
    std::string expected;
  } cases[] = {
      {dir.path().string() + "\\sub\\..\\conf.xml", folder + "/conf.xml"},
      {drive + "/" + folder.substr(3) + "/sub/../conf.xml", folder + "/conf.xml"},
      {withoutDrive + "\\conf.xml", folder + "/conf.xml"},
      {"..\\sub\\..\\conf.xml", folder + "/conf.xml"},
      {"..\\new\\out.xml", "../new/out.xml"},
      {dir.path().string() + "\\new\\out.xml", folder + "/new/out.xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtils::getPlatformValidPath(c.given), c.expected) << c.given;
  EXPECT_EQ(FileUtils::setWorkingDir(previous), 0);
}
#endif
