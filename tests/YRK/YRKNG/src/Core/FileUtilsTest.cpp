#include "YRK/YRKNG/src/Core/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/PathTexts.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fu = yrkng::fileutils;

TEST(FileUtils, AbsolutePathsAndJoins) {
  // A drive written with '/' is absolute on Windows, a name in the folder on
  // POSIX; "C:\\" is absolute on both. A base that ends in '/', the root
  // among them, takes the path after its own ("//plan.itl" would be a share
  // on Windows).
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  struct Case {
    const char* base;
    const char* path;
    const char* joined;
    bool absolute;
  };
  const Case cases[] = {{"/data", "plan.itl", "/data/plan.itl", false},
                        {"/data", "\\\\srv\\share\\plan.itl",
                         windows ? "\\\\srv\\share\\plan.itl" : "/data/\\\\srv\\share\\plan.itl", windows},
                        {"/data/", "plan.itl", "/data/plan.itl", false},
                        {"/", "plan.itl", "/plan.itl", false},
                        {"/data", "/abs/plan.itl", "/abs/plan.itl", true},
                        {"/data", "C:\\plan.itl", "C:\\plan.itl", true},
                        {"/data", "C:/plan.itl", windows ? "C:/plan.itl" : "/data/C:/plan.itl", windows},
                        {"/data", "1:\\plan", "/data/1:\\plan", false},
                        {"", "plan.itl", "plan.itl", false},
                        {"/data", "", "/data", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(fu::appendPathToAbsPath(c.base, c.path), c.joined) << c.path;
    EXPECT_EQ(fu::isAbsolute(c.path), c.absolute) << c.path;
    EXPECT_EQ(fu::isRelative(c.path), !c.absolute) << c.path;
  }
}

TEST(FileUtils, PathPartsAcceptBothSeparators) {
  EXPECT_EQ(fu::getPathWithoutFilename("dir\\sub/file.itl"), "dir\\sub");
  EXPECT_EQ(fu::getPathWithoutFilename("/file.itl"), "");
  EXPECT_EQ(fu::getPathWithoutFilename("file.itl"), "");
  EXPECT_EQ(fu::getBasename("dir/sub\\file.itl"), "file.itl");
  EXPECT_EQ(fu::getBasename("file.itl"), "file.itl");
  EXPECT_EQ(fu::getFileExtension("plan.v2.itl"), "itl");
  EXPECT_EQ(fu::getFileExtension("plan"), "");
  EXPECT_FALSE(fu::hasFileExtension("plan."));
  EXPECT_TRUE(fu::hasFileExtension("dir.d/plan"));
}

TEST(FileUtils, FixPathTurnsBackslashesAndFoldsDoubleSlashes) {
  EXPECT_EQ(fu::fixPath("a\\b\\ c\\"), "a/b\\ c/");
  EXPECT_EQ(fu::fixPath("a//b"), "a/b");
  EXPECT_EQ(fu::fixPath("a///b"), "a//b");
  EXPECT_EQ(fu::fixPath("a////b"), "a//b");
  // Longer than the core's customary 3008-character buffer.
  std::string longPath;
  for (int i = 0; i < 1200; ++i) longPath += "dir\\";
  const std::string fixed = fu::fixPath(longPath);
  EXPECT_EQ(fixed.size(), longPath.size());
  EXPECT_EQ(fixed.substr(fixed.size() - 8), "dir/dir/");
}

// On Windows the two separators a share opens with stay through fixPath,
// in either separator, and the rest folds; on POSIX a leading "//" is the
// root and folds like any other pair.
TEST(FileUtils, FixPathKeepsAShareOpeningOnWindowsOnly) {
  struct Case {
    const char* path;
    const char* onPosix;
    const char* onWindows;
  };
  const Case cases[] = {
      {"//a//b", "/a/b", "//a/b"},
      {"\\\\server\\share\\x", "/server/share/x", "//server/share/x"},
      {"//server/share//x", "/server/share/x", "//server/share/x"},
      {"\\/server//share", "/server/share", "//server/share"},
      {"//server////share", "/server//share", "//server//share"},
      // The long form keeps its backslashes; on POSIX they are separators too.
      {"\\\\?\\C:\\a\\b", "/?/C:/a/b", "\\\\?\\C:\\a\\b"},
      {"a//b", "a/b", "a/b"},
  };
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  for (const Case& c : cases) EXPECT_EQ(fu::fixPath(c.path), windows ? c.onWindows : c.onPosix) << c.path;
}

TEST(FileUtils, ExistenceChecksNameTheFile) {
  qent_test::TempDir dir;
  qent_test::writeText(dir / "present.def", "x");
  EXPECT_TRUE(fu::fileExist(dir / "present.def"));
  EXPECT_TRUE(fu::checkFileExists(dir / "present.def"));
  EXPECT_FALSE(fu::checkFileExists(dir / "absent.def"));
  try {
    fu::checkFile(dir / "absent.def", "definition file");
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Invalid definition file, file does not exist: <" + (dir / "absent.def") + ">");
  }
}

TEST(FileUtils, ReadsAWholeFileThroughADirectoryList) {
  qent_test::TempDir dir;
  std::string content = "first\r\nsecond\n";
  content += std::string(5000, 'x');
  content += std::string("\0tail\n", 6);
  qent_test::writeText(dir / "defs.txt", content);
  // The first directory of the list does not hold the file.
  EXPECT_EQ(fu::readYRKFile("/nonexistent;" + dir.path().string(), "defs.txt"), content);
  try {
    fu::readYRKFile(dir.path().string(), "missing.txt");
    ADD_FAILURE() << "read";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Could not open file " + dir.path().string() + "/missing.txt: No such file or directory");
  }
}

TEST(FileUtils, AFifoIsNoFileAndNothingWaitsForIt) {
  qent_test::TempDir dir;
  const std::string fifo = dir / "fifo.def";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  const auto readers = [&] {
    EXPECT_FALSE(fu::fileExist(fifo));
    qent::InputFile stream;
    fu::openRegularFile(stream, fifo);
    EXPECT_FALSE(stream.is_open());
    try {
      fu::readYRKFile(dir.path().string(), "fifo.def");
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Could not open file " + fifo + ": not a regular file");
    }
  };
  EXPECT_TRUE(qent_test::returnsPromptly(fifo, readers));
}

}  // namespace
