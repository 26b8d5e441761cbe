#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "platform/PathTexts.h"
#include "tests/support/Fifo.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    qent_test::writeText(dir / "b/name.txt", "in b");
  }
  std::string list() const { return dir / "a" + ";" + dir / "b"; }
  // An entry made under a name of the first folder of the list that is no
  // regular file: it is passed over for the file of the second, and an
  // open by its own name fails, without waiting (a FIFO without a writer
  // would block the open for ever).
  void expectPassedOver(const std::function<bool(const std::string&)>& make) {
    const std::string name = dir / "a/name.txt";
    ASSERT_TRUE(make(name));
    EXPECT_EQ(YRKIsRegularFile(name.c_str()), 0);
    const auto readThroughTheList = [&] {
      FILE* in = YRKFileOpen(list().c_str(), "name.txt", 0);
      ASSERT_NE(in, nullptr);
      char text[16] = "";
      EXPECT_NE(std::fgets(text, sizeof text, in), nullptr);
      EXPECT_STREQ(text, "in b");
      YRKFileClose(in);
      EXPECT_EQ(qent_test::eitherSeparator(YRKGetFileDir(list().c_str(), "name.txt")),
                qent_test::eitherSeparator(dir / "b"));
      EXPECT_EQ(YRKFileOpen("x", name.c_str(), 0), nullptr);
    };
    EXPECT_TRUE(qent_test::returnsPromptly(name, readThroughTheList));
  }

  qent_test::TempDir dir;
};

TEST_F(FileUtilsTest, ReadingSearchesTheListWritingUsesTheFirstEntry) {
  FILE* in = YRKFileOpen(list().c_str(), "name.txt", 0);
  ASSERT_NE(in, nullptr);
  YRKFileClose(in);
  EXPECT_EQ(qent_test::eitherSeparator(YRKGetFileDir(list().c_str(), "name.txt")), qent_test::eitherSeparator(dir / "b"));
  FILE* out = YRKFileOpen(list().c_str(), "new.txt", 1);
  ASSERT_NE(out, nullptr);
  YRKFileClose(out);
  EXPECT_TRUE(std::filesystem::exists(dir / "a/new.txt"));
  EXPECT_EQ(YRKFileOpen(";;", "name.txt", 0), nullptr);
  FILE* absolute = YRKFileOpen("x;y", (dir / "b/name.txt").c_str(), 0);
  ASSERT_NE(absolute, nullptr);
  YRKFileClose(absolute);
}

TEST_F(FileUtilsTest, AFolderIsPassedOverAndOnlyRegularFilesAreRead) {
  expectPassedOver([](const std::string& name) { return std::filesystem::create_directories(name); });
  EXPECT_NE(YRKIsRegularFile((dir / "b/name.txt").c_str()), 0);
  EXPECT_EQ(YRKIsRegularFile((dir / "none.txt").c_str()), 0);
}

TEST_F(FileUtilsTest, AFifoOrALinkToADeviceIsPassedOverAndNothingWaits) {
  expectPassedOver(qent_test::makeFifo);
  std::filesystem::remove(dir / "a/name.txt");
  expectPassedOver([](const std::string& name) {
    std::error_code failed;
    std::filesystem::create_symlink("/dev/null", name, failed);
    return !failed;
  });
}

// Why a file was not found names the place as the opener looked there: in
// the long form ("\\?\C:\...") the system takes '/' for a character of a
// name, so the place is joined with '\\' there, as the opener joins it, and
// not shown as a name no opener tried.
#if defined(_WIN32)
TEST_F(FileUtilsTest, AFileNotFoundInALongFormFolderIsNamedAsTheOpenerLookedForIt) {
  std::string folder = std::filesystem::absolute(std::filesystem::u8path(dir / "b")).lexically_normal().u8string();
  folder = R"(\\?\)" + folder;
  ASSERT_EQ(YRKFileOpen(folder.c_str(), "absent.cfg", 0), nullptr);
  EXPECT_EQ(YRKReadFailure(folder.c_str(), "absent.cfg"), folder + R"(\absent.cfg: No such file or directory)");
  FILE* found = YRKFileOpen(folder.c_str(), "name.txt", 0);
  ASSERT_NE(found, nullptr);
  YRKFileClose(found);
}
#endif

TEST_F(FileUtilsTest, OverlongNamesAreRefusedNotCut) {
  // Cutting would open (and in write mode truncate) a different file.
  const std::string longName = std::string(640, 'n');
  const std::string cutName = longName.substr(0, 639);
  qent_test::writeText(dir / cutName.substr(0, 200), "keep");
  errno = 0;
  EXPECT_EQ(YRKFileOpen(dir.path().string().c_str(), longName.c_str(), 1), nullptr);
  EXPECT_EQ(errno, ENAMETOOLONG);
  const std::string longList = dir.path().string() + ";" + std::string(480, 'd');
  EXPECT_EQ(YRKFileOpen(longList.c_str(), "name.txt", 0), nullptr);
  EXPECT_STREQ(YRKGetFileDir(longList.c_str(), "name.txt"), "");
}

// A path as the JSON timeline's reader fixes it (YRKFixPath, then
// YRKNormalizeSlashes): on Windows the two separators a share opens with stay,
// folded they would name a folder at the root of the current drive; on POSIX
// a leading "//" is the root and folds like any other pair.
TEST(FoldedSlashes, AShareKeepsItsOpeningOnWindowsOnly) {
  struct Case {
    const char* path;
    const char* onPosix;
    const char* onWindows;
  };
  const Case cases[] = {
      {"a//b", "a/b", "a/b"},
      {"a///b", "a//b", "a//b"},
      {"//a//b", "/a/b", "//a/b"},
      {"\\\\server\\share\\x", "/server/share/x", "//server/share/x"},
      {"//server/share//x", "/server/share/x", "//server/share/x"},
      {"\\/server/share\\\\x", "/server/share/x", "//server/share/x"},
      // The long form keeps its backslashes; on POSIX they are separators too.
      {"\\\\?\\C:\\a\\b", "/?/C:/a/b", "\\\\?\\C:\\a\\b"},
      {"/", "/", "/"},
  };
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  for (const Case& c : cases) {
    char fixed[64];
    YRKFixPath(c.path, fixed);
    YRKNormalizeSlashes(fixed);
    EXPECT_STREQ(fixed, windows ? c.onWindows : c.onPosix) << c.path;
  }
}

TEST_F(FileUtilsTest, PathHelpers) {
  char result[200];
  YRKFixPath("a\\b\\ c", result);
  EXPECT_STREQ(result, "a/b\\ c");
  char slashes[] = "a///b";
  YRKNormalizeSlashes(slashes);
  EXPECT_STREQ(slashes, "a//b");
  EXPECT_EQ(YRKCheckIfAbsPath("c:\\x"), 1);
  EXPECT_EQ(YRKCheckIfAbsPath("x/y"), 0);
  EXPECT_EQ(YRKGetFilenameExtensionLength("file.evf"), 3);
  EXPECT_EQ(YRKGetFilenameExtensionLength("file"), 0);
  EXPECT_EQ(YRKGetFilenameExtensionLength(".evf"), 0);
  char* base = YRKBasename("/data/x.itl");
  EXPECT_STREQ(base, "x.itl");
  YRKFreeMemory(base);
  YRKDirName("name", result);
  EXPECT_STREQ(result, "");
  YRKDirName("d\\e/f", result);
  EXPECT_STREQ(result, "d\\e");
  EXPECT_EQ(YRKCreateDirectory(dir.path().string().c_str()), 1);
  EXPECT_EQ(YRKCreateRecursiveDirectory((dir / "a/x/y/z").c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/x/y/z"));
}

#if !defined(_WIN32)
// A link another user (uid 1002) made in a shared folder (mode 1777) to a
// folder of the user's: the session's report folder below it ("yrk") was
// made where the link leads before the session refused its outputs there.
// Neither it nor a folder below it is made; the user's folder stays empty.
TEST_F(FileUtilsTest, NoFolderIsMadeThroughAnotherUsersLinkInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
  namespace fs = std::filesystem;
  const fs::path shared = dir.path() / "shared";
  const fs::path own = dir.path() / "own";
  fs::create_directories(shared);
  fs::create_directories(own);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(own, shared / "d");
  ASSERT_EQ(::lchown((shared / "d").c_str(), 1002, 1002), 0);
  errno = 0;
  EXPECT_EQ(YRKCreateDirectory((shared / "d/yrk").c_str()), 0);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(YRKCreateRecursiveDirectory((shared / "d/yrk/run").c_str()), 0);
  EXPECT_EQ(qent_test::folderNames(own.string()), std::vector<std::string>{});
}

// The session's report folder ("yrk") that another user (uid 1002) made
// first in the user's shared output folder (mode 1777) was entered, and that
// user's links in it followed. It is refused, naming it and its owner; one
// that user made in a team folder of their own, shared on purpose, is the
// run's to use.
TEST_F(FileUtilsTest, AReportFolderAnotherUserMadeFirstIsRefusedByName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the folders to another user";
  namespace fs = std::filesystem;
  const fs::path shared = dir.path() / "shared";
  const fs::path team = dir.path() / "team";
  for (const fs::path& made : {shared / "yrk", team / "yrk"}) {
    fs::create_directories(made);
    fs::permissions(made, fs::perms::all);
    ASSERT_EQ(::chown(made.c_str(), 1002, 1002), 0);
  }
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown(team.c_str(), 1002, 1002), 0);
  // Named with a separator or a "." at its end, it is the same folder.
  for (const char* ending : {"", "/", "/.", "//./"}) {
    SCOPED_TRACE(ending);
    errno = 0;
    EXPECT_EQ(YRKCreateDirectory(((shared / "yrk").string() + ending).c_str()), 0);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(std::string(YRKLastDirectoryRefusal()), "the folder \"" + (shared / "yrk").string() +
                                                          "\" is another user's (uid 1002), made in a folder others "
                                                          "may write into, and is not entered");
  }
  EXPECT_EQ(YRKCreateDirectory((team / "yrk").c_str()), 1) << YRKLastDirectoryRefusal();
  EXPECT_EQ(YRKCreateDirectory((team / "yrk/run").c_str()), 1) << YRKLastDirectoryRefusal();
}
#endif

// A path of 1,712 one-letter components: one stack frame per component
// would need more stack than a thread has.
// A path as deep as the system takes as one path: 4,096 bytes on Linux,
// MAX_PATH (260) on Windows.
#if defined(_WIN32)
constexpr std::size_t kDeepPathLength = 250;
#else
constexpr std::size_t kDeepPathLength = 3425;
#endif

TEST_F(FileUtilsTest, RecursiveCreationOfAVeryDeepPath) {
  std::string path = dir.path().string();
  while (path.size() < kDeepPathLength) path += "/d";
  ASSERT_LT(path.size(), 4000u);
  errno = 0;
  EXPECT_EQ(YRKCreateRecursiveDirectory(path.c_str()), 1) << std::strerror(errno);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(YRKCreateRecursiveDirectory(path.c_str()), 1);  // exists already
  // Removed here level by level: a recursive removal would hold a directory
  // open per level.
  for (std::string level = path; level.size() > dir.path().string().size(); level.resize(level.size() - 2))
    std::filesystem::remove(level);
  qent_test::writeText(dir / "file", "");
  EXPECT_EQ(YRKCreateRecursiveDirectory((dir / "file").c_str()), 1);  // of whatever kind
  EXPECT_EQ(YRKCreateRecursiveDirectory((dir / "file/sub").c_str()), 0);
  errno = 0;
  EXPECT_EQ(YRKCreateRecursiveDirectory(nullptr), 0);
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(FileUtilsTest, ContentChecks) {
  struct Case {
    const char* text;
    int por, evf, xml;
  } cases[] = {
      {"C comment\n# only comment\nPOR_ ABCDE 0001\n", 1, 0, 0},
      {"\n   <!-- hello -->\n", 0, 0, 1},
      {"<?XML version=\"1.0\"?>\n", 0, 0, 1},
      {"Ref_date:   01-Jan-2000  L  x                        x  \n", 0, 0, 0},
      {"2000  0123456789  L  abcdefghijabcdefghij  rest\n", 0, 1, 0},
      // the record layout has nothing at column 19
      {"AOS            1     2031-001T02:00:00Z              MAD_70 pass start\n", 0, 1, 0},
      {"AOS            1     2031-001T02:00:00Z  x           MAD_70 pass start\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    qent_test::writeText(dir / "check.txt", c.text);
    FILE* stream = std::fopen((dir / "check.txt").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(YRKCheckIfPOR(stream), c.por) << c.text;
    EXPECT_EQ(YRKCheckIfEVF(stream), c.evf) << c.text;
    EXPECT_EQ(YRKCheckIfXMLFile(stream), c.xml) << c.text;
    std::fclose(stream);
  }
}

}  // namespace
