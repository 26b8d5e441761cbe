#include "platform/CallObserver.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "platform/PlatformPathForms.h"
#include "platform/PlatformWindowsCalls.h"
#include "platform/Streams.h"
#include "platform/Utf8Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "outputfile/CommitRecord.h"
#include "outputfile/OutputFile.h"
#include "tests/support/ForkedWorker.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

namespace platform = qent::platform;
namespace fs = std::filesystem;

// The bytes of a file, read in binary mode.
std::string bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The files a folder holds, sorted: a temporary left behind shows here.
std::vector<std::string> namesIn(const fs::path& folder) { return qent_test::folderNames(folder.string()); }

// Each form of path a user may write, read by both systems' rules: whether it
// stands as it is (absolute), and whether Windows takes it from the current
// folder of a drive, which the library does not know, and whether it opens
// with the two separators of a share that folding slashes must keep.
struct PathForm {
  const char* path;
  bool absoluteOnPosix;
  bool absoluteOnWindows;
  bool driveRelativeOnWindows;
  bool twoSeparatorsOnWindows = false;
};

constexpr PathForm kPathForms[] = {
    {"/plans/p1", true, true, false},              // POSIX root; on Windows the current drive's root
    {"C:\\plans\\p1", true, true, false},          // drive and root, backslash: the engines' rule everywhere
    {"C:/plans/p1", false, true, false},           // drive and root, forward slash
    {"c:/plan.itl", false, true, false},           // a lower-case drive letter
    {"\\\\server\\share\\sa.csv", false, true, false, true},  // a share
    {"//server/share/sa.csv", true, true, false, true},  // a share written with '/'; on POSIX the root
    {"\\\\?\\C:\\plans\\sa.csv", false, true, false, true},  // the system's long form
    {"\\\\.\\COM1", false, true, false, true},           // the device namespace
    {"\\/server/share", false, true, false, true},  // a share opened with either separator
    {"\\plans", false, true, false},               // the current drive's root
    {"C:plans", false, false, true},               // a drive's current folder: joined, and refused by the system
    {"c:a.json", false, false, true},
    {"C:", false, false, true},
    {"1:/plans", false, false, false},             // no drive letter
    {"plans/p1", false, false, false},
    {"plans\\p1", false, false, false},
    {".", false, false, false},
    {"", false, false, false},
};

TEST(PlatformPaths, EachFormOfPathIsAbsoluteOrNotByTheRulesOfEachSystem) {
  for (const PathForm& form : kPathForms) {
    EXPECT_EQ(platform::isAbsolutePath(form.path, platform::PathRules::posix), form.absoluteOnPosix) << form.path;
    EXPECT_EQ(platform::isAbsolutePath(form.path, platform::PathRules::windows), form.absoluteOnWindows) << form.path;
    const bool here = platform::kPathRules == platform::PathRules::windows ? form.absoluteOnWindows : form.absoluteOnPosix;
    EXPECT_EQ(platform::isAbsolutePath(form.path), here) << form.path;
    EXPECT_EQ(platform::isDriveRelative(form.path, platform::PathRules::windows), form.driveRelativeOnWindows)
        << form.path;
    EXPECT_FALSE(platform::isDriveRelative(form.path, platform::PathRules::posix)) << form.path;
    EXPECT_EQ(platform::opensWithTwoSeparators(form.path, platform::PathRules::windows), form.twoSeparatorsOnWindows)
        << form.path;
    EXPECT_FALSE(platform::opensWithTwoSeparators(form.path, platform::PathRules::posix)) << form.path;
  }
}

// Windows drops the spaces and dots a path's last name ends with, and one
// dot only from a name inside a path: a folder named "plan 3 " is found, and
// no path joined to it ("plan 3 \Lage" keeps the space), where "plan 3." is
// "plan 3" in both places. Such a folder is named by its ending; the long
// form keeps every name, and "." and ".." are no names.
TEST(PlatformPaths, AFolderWhoseLastNameWindowsCutsIsNamedByItsEnding) {
  const struct {
    const char* path;
    const char* dropped;  // empty: the folder holds its files
  } cases[] = {
      {"C:\\Benutzer\\plan 3 ", " "},  {"plan 3..", ".."},     {"C:/plan 3/k. .", ". ."},
      {"C:plan ", " "},                  {"plan 3 .", " ."},     {"plan 3.", ""},
      {"C:\\plan 3 \\", ""},             {"C:\\plan 3\\.", ""},  {"..", ""},
      {"plan 3", ""},                    {"\\\\?\\C:\\plan 3 ", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::droppedNameEnding(c.path, platform::PathRules::windows), c.dropped) << c.path;
    EXPECT_EQ(platform::droppedNameEnding(c.path, platform::PathRules::posix), "") << c.path;
  }
}

// A session's path in a folder, by both systems' rules. In the long form
// ("\\?\") Windows resolves nothing: '/' is a character of a name there, and
// "." and ".." are names, so such a path is joined with '\' and resolved in
// its text, never above its drive or share. The device form ("\\.\", in any
// separators) is read as the long form: the system's own resolution of it
// climbs above the drive. Every other form is joined with '/' and left to
// the system, which resolves it.
struct JoinCase {
  const char* folder;
  const char* file;
  const char* onPosix;
  const char* onWindows;
};

constexpr JoinCase kJoins[] = {
    {R"(\\?\C:\r\ext)", "output/qentsat_attitude.bc", R"(\\?\C:\r\ext/output/qentsat_attitude.bc)",
     R"(\\?\C:\r\ext\output\qentsat_attitude.bc)"},
    {R"(\\?\C:\r\ext\attitude)", "../instrument/plan.itl", R"(\\?\C:\r\ext\attitude/../instrument/plan.itl)",
     R"(\\?\C:\r\ext\instrument\plan.itl)"},
    {R"(\\?\C:\r\ext\attitude\)", R"(.\a\.\b\..\c.csv)", R"(\\?\C:\r\ext\attitude\/.\a\.\b\..\c.csv)",
     R"(\\?\C:\r\ext\attitude\a\c.csv)"},
    // ".." stops at the drive's root and the share's, as the system's own resolution does.
    {R"(\\?\C:\r)", "../../../x.itl", R"(\\?\C:\r/../../../x.itl)", R"(\\?\C:\x.itl)"},
    {R"(\\?\UNC\srv\share\plans)", "../../up/x.itl", R"(\\?\UNC\srv\share\plans/../../up/x.itl)",
     R"(\\?\UNC\srv\share\up\x.itl)"},
    // A folder keeps the separator it ends with; a root keeps its own.
    {R"(\\?\C:\r)", "out/yrk/", R"(\\?\C:\r/out/yrk/)", R"(\\?\C:\r\out\yrk\)"},
    {R"(\\?\C:\r)", "..", R"(\\?\C:\r/..)", R"(\\?\C:\)"},
    // A file in the long form stands as written, resolved; on POSIX it is a relative name.
    {R"(C:\r)", R"(\\?\D:\plans\..\p2/a.itl)", R"(C:\r/\\?\D:\plans\..\p2/a.itl)", R"(\\?\D:\p2\a.itl)"},
    // The device form as the long form, its opening written with backslashes.
    {R"(\\.\C:\r)", "../x.itl", R"(\\.\C:\r/../x.itl)", R"(\\.\C:\x.itl)"},
    {R"(\\.\C:\r)", "../../../COM1", R"(\\.\C:\r/../../../COM1)", R"(\\.\C:\COM1)"},
    {"//./C:/r", "out/./a.csv", "//./C:/r/out/./a.csv", R"(\\.\C:\r\out\a.csv)"},
    {R"(\\.\UNC\srv\share)", "../../x.itl", R"(\\.\UNC\srv\share/../../x.itl)", R"(\\.\UNC\srv\share\x.itl)"},
    // The other forms are the system's to resolve: joined with '/', as they are.
    {R"(C:\r\ext)", "output/../a.csv", R"(C:\r\ext/output/../a.csv)", R"(C:\r\ext/output/../a.csv)"},
    {"/r/ext", "attitude/../plan.itl", "/r/ext/attitude/../plan.itl", "/r/ext/attitude/../plan.itl"},
    {R"(\\?\C:\r)", R"(C:\abs\a.csv)", R"(C:\abs\a.csv)", R"(C:\abs\a.csv)"},
    {"", "a/b.csv", "a/b.csv", "a/b.csv"},
};

// A folder and a name by both systems' rules, and by the build's own (the
// Windows build's under wine): a folder that ends in a separator, a root
// among them, takes the name after it, since "//b" begins a share's name on
// Windows; a drive without its root ("C:") names its current folder, whose
// entry Windows names "C:b" ("C:/b" is one at the drive's root), while on
// POSIX "C:" is a folder's name. '\' separates only under the Windows rules.
TEST(PlatformPaths, AFolderAndANameAreJoinedByOneSeparator) {
  using platform::PathRules;
  constexpr JoinCase kFolderJoins[] = {
      {"a/", "b", "a/b", "a/b"},
      {"/", "b", "/b", "/b"},
      {"C:", "b", "C:/b", "C:b"},
      {"c:", "out/b.csv", "c:/out/b.csv", "c:out/b.csv"},
      {R"(C:\a\)", "b", R"(C:\a\/b)", R"(C:\a\b)"},
      {R"(C:\)", "b", R"(C:\/b)", R"(C:\b)"},
      {"C:/", "b", "C:/b", "C:/b"},
      {R"(\\server\share)", "b", R"(\\server\share/b)", R"(\\server\share/b)"},
      {R"(\\server\share\)", "b", R"(\\server\share\/b)", R"(\\server\share\b)"},
      {R"(\\?\C:\a)", "b", R"(\\?\C:\a/b)", R"(\\?\C:\a\b)"},
      {R"(\\?\C:\a\)", "b", R"(\\?\C:\a\/b)", R"(\\?\C:\a\b)"},
      {"a", "b", "a/b", "a/b"},
      {"/r/ext", "out/b.csv", "/r/ext/out/b.csv", "/r/ext/out/b.csv"},
      {R"(C:\r)", "b", R"(C:\r/b)", R"(C:\r/b)"},
      {"C:a", "b", "C:a/b", "C:a/b"},
      {"a/", "", "a/", "a/"},
      {"a", "", "a/", "a/"},
      {"", "b", "b", "b"},
      {"/a/", "/b", "/b", "/b"},
      {"C:", R"(\b)", R"(C:/\b)", R"(\b)"},
      {"a/", "C:b", "a/C:b", "a/C:b"},
  };
  for (const JoinCase& join : kFolderJoins) {
    SCOPED_TRACE(std::string(join.folder) + " + " + join.file);
    EXPECT_EQ(platform::joinedPath(join.folder, join.file, PathRules::posix), join.onPosix);
    EXPECT_EQ(platform::joinedPath(join.folder, join.file, PathRules::windows), join.onWindows);
    EXPECT_EQ(platform::joinedPath(join.folder, join.file),
              platform::kPathRules == PathRules::windows ? join.onWindows : join.onPosix);
  }
}

// A path joined from a folder and a relative path written with the other
// separator: under the Windows rules it is written in the folder's one
// separator, so that a message names it in one form ("...\demo\output/kernels\..."
// mixed them); under the POSIX rules '\' is a character of a name and the path
// stays as it is.
TEST(PlatformPaths, AJoinedPathIsWrittenInTheOneSeparatorOfItsFolder) {
  using platform::PathRules;
  EXPECT_EQ(platform::inSeparatorOf(R"(C:\demo)", R"(C:\demo\output/kernels)", PathRules::windows),
            R"(C:\demo\output\kernels)");
  EXPECT_EQ(platform::inSeparatorOf("C:/demo", R"(C:/demo\output\k)", PathRules::windows), "C:/demo/output/k");
  EXPECT_EQ(platform::inSeparatorOf(R"(C:\de/mo)", R"(C:\de/mo\k)", PathRules::windows), R"(C:\de/mo\k)");
  EXPECT_EQ(platform::inSeparatorOf("out", "out/k", PathRules::windows), "out/k");
  EXPECT_EQ(platform::inSeparatorOf(R"(/r\x)", R"(/r\x/k)", PathRules::posix), R"(/r\x/k)");
}

TEST(PlatformPaths, ASessionPathJoinsItsFolderAndTheLongFormIsResolvedInItsText) {
  using platform::PathRules;
  for (const JoinCase& join : kJoins) {
    EXPECT_EQ(platform::joinedPath(join.folder, join.file, PathRules::posix), join.onPosix) << join.folder << " " << join.file;
    EXPECT_EQ(platform::joinedPath(join.folder, join.file, PathRules::windows), join.onWindows)
        << join.folder << " " << join.file;
  }
  EXPECT_TRUE(platform::isLongForm(R"(\\?\C:\r)", PathRules::windows));
  EXPECT_FALSE(platform::isLongForm(R"(\\?\C:\r)", PathRules::posix));
  // Written with '/' it is the device form, as "\\.\" is.
  EXPECT_TRUE(platform::isLongForm("//?/C:/r", PathRules::windows));
  EXPECT_TRUE(platform::isLongForm(R"(\\.\C:\r)", PathRules::windows));
  EXPECT_FALSE(platform::isLongForm(R"(\\.\C:\r)", PathRules::posix));
  EXPECT_FALSE(platform::isLongForm(R"(\\server\share)", PathRules::windows));
  EXPECT_FALSE(platform::isLongForm(R"(\\..\x)", PathRules::windows));
}

// What the system is given for a path: the device form that reaches a
// drive's, a volume's or a share's files in the long form, resolved, so
// that the system resolves nothing again (its own resolution of the device
// form takes ".." above the drive, to the devices, and drops a last name's
// spaces); a device form that names a device, and every other form, as the
// library has it. POSIX hands every path over as it is.
TEST(PlatformPaths, TheDeviceFormOfAFileReachesTheSystemInTheLongForm) {
  using platform::PathRules;
  const std::pair<const char*, const char*> cases[] = {
      {R"(\\.\C:\a\..\b)", R"(\\?\C:\b)"},
      {R"(\\.\C:\..\COM1)", R"(\\?\C:\COM1)"},
      {R"(\\.\C:\plan 3 )", R"(\\?\C:\plan 3 )"},
      {"//./C:/r/x.csv", R"(\\?\C:\r\x.csv)"},
      {"//?/c:/r/x.csv", R"(\\?\c:\r\x.csv)"},
      {R"(\\.\C:\)", R"(\\?\C:\)"},
      {R"(\\.\UNC\srv\share\x.csv)", R"(\\?\UNC\srv\share\x.csv)"},
      {R"(\\.\Volume{0a1b}\out\x.csv)", R"(\\?\Volume{0a1b}\out\x.csv)"},
      {R"(\\?\C:\r/./x.csv)", R"(\\?\C:\r\x.csv)"},
      // Devices, as named.
      {R"(\\.\NUL)", R"(\\.\NUL)"},
      {R"(\\.\COM1)", R"(\\.\COM1)"},
      {R"(\\.\C:)", R"(\\.\C:)"},
      {R"(\\.\pipe\x)", R"(\\.\pipe\x)"},
      // The system's to resolve.
      {R"(C:\a\..\b)", R"(C:\a\..\b)"},
      {R"(\\srv\share\x.csv)", R"(\\srv\share\x.csv)"},
  };
  for (const auto& [path, given] : cases) {
    EXPECT_EQ(platform::systemPathText(path, PathRules::windows), given) << path;
    EXPECT_EQ(platform::systemPathText(path, PathRules::posix), path) << path;
  }
}

// A group commit's record cuts each file's path into its folder and its
// name, and joins them again: in the long form at its last '\', never inside
// its root, the text resolved first; other forms as the standard cuts them.
// mingw's std::filesystem lost one backslash of the form's opening there.
TEST(PlatformPaths, AFileInTheLongFormIsCutIntoItsFolderAndNameAndJoinedAgain) {
  using platform::PathRules;
  struct Cut {
    const char* file;
    const char* folder;
    const char* name;
  };
  const Cut cuts[] = {
      {R"(\\?\C:\work\x.json)", R"(\\?\C:\work)", "x.json"},
      {R"(\\?\C:\work/out/../x.json)", R"(\\?\C:\work)", "x.json"},
      {R"(\\?\C:\x.json)", R"(\\?\C:\)", "x.json"},
      {R"(\\?\UNC\srv\share\x.json)", R"(\\?\UNC\srv\share\)", "x.json"},
      {R"(\\?\UNC\srv\share\plans\x.json)", R"(\\?\UNC\srv\share\plans)", "x.json"},
      {R"(\\?\Volume{0a1b}\out\x.json)", R"(\\?\Volume{0a1b}\out)", "x.json"},
      {R"(\\.\C:\work/out/../x.json)", R"(\\.\C:\work)", "x.json"},
      {R"(\\?\C:\work\out\)", R"(\\?\C:\work\out)", ""},
  };
  for (const Cut& cut : cuts) {
    EXPECT_EQ(platform::parentFolder(cut.file, PathRules::windows), cut.folder) << cut.file;
    EXPECT_EQ(platform::entryName(cut.file, PathRules::windows), cut.name) << cut.file;
    if (*cut.name == '\0') continue;
    EXPECT_EQ(platform::pathInFolder(cut.folder, cut.name, PathRules::windows),
              platform::resolvedLongForm(cut.file, PathRules::windows))
        << cut.file;
  }
  // As the records name their folders: absolute, without a separator at the end but a root's.
  EXPECT_EQ(platform::absoluteFolder(R"(\\?\C:\work\out\.\)", PathRules::windows), R"(\\?\C:\work\out)");
  EXPECT_EQ(platform::absoluteFolder(R"(\\?\C:\)", PathRules::windows), R"(\\?\C:\)");
  EXPECT_EQ(platform::absoluteFolder(R"(\\?\UNC\srv\share\)", PathRules::windows), R"(\\?\UNC\srv\share\)");
  // On POSIX a backslash is a character of a name.
  if (platform::kPathRules != PathRules::posix) return;
  EXPECT_EQ(platform::parentFolder(R"(\\?\C:\work\x.json)"), "");
  EXPECT_EQ(platform::entryName(R"(\\?\C:\work\x.json)"), R"(\\?\C:\work\x.json)");
  EXPECT_EQ(platform::pathInFolder("/out", R"(C:\x.json)"), R"(/out/C:\x.json)");
  EXPECT_EQ(platform::absoluteFolder("/out/./a/../"), "/out");
}

// The toolkit's names and the attitude configuration's are cut at their last
// '/' or '\' on every system, a backslash a separator on POSIX too, and a
// drive no folder ("C:a.bsp" is one name).
TEST(PlatformPaths, ANameIsCutAfterItsLastSeparatorOfEitherKind) {
  const std::tuple<const char*, const char*, const char*> cuts[] = {
      {"/out/kernels/a.bsp", "/out/kernels/", "a.bsp"},
      {R"(C:\x\a.bsp)", R"(C:\x\)", "a.bsp"},
      {R"(plans\p1)", R"(plans\)", "p1"},
      {R"(a\b/c\d.xml)", R"(a\b/c\)", "d.xml"},
      {R"(a/b\c/d.xml)", R"(a/b\c/)", "d.xml"},
      {R"(\\?\C:\a.bsp)", R"(\\?\C:\)", "a.bsp"},
      {"/a", "/", "a"},
      {"out/", "out/", ""},
      {"C:a.bsp", "", "C:a.bsp"},
      {"a.bsp", "", "a.bsp"},
      {"", "", ""},
  };
  for (const auto& [path, folder, name] : cuts) {
    const platform::CutAtSeparator cut = platform::cutAtEitherSeparator(path);
    EXPECT_EQ(cut.folder, folder) << path;
    EXPECT_EQ(cut.name, name) << path;
  }
}

// The engine's readers name a file's folder without the separator it ends
// with, cut at either kind; a name at the root or alone is in no folder.
TEST(PlatformPaths, AFolderEndsBeforeTheLastSeparatorOfEitherKind) {
  const std::pair<const char*, const char*> folders[] = {
      {"/out/plans/a.json", "/out/plans"},
      {R"(C:\x\a.json)", R"(C:\x)"},
      {R"(a\b/c)", R"(a\b)"},
      {R"(a/b\c)", R"(a/b)"},
      {"out/", "out"},
      {"/a.json", ""},
      {"a.json", ""},
      {"", ""},
  };
  for (const auto& [path, folder] : folders) EXPECT_EQ(platform::cutAtEitherSeparator(path).folderBeforeSeparator(), folder) << path;
}

// The folder a lock guards and the names the engine's loaders are given are
// cut as the standard cuts a path on each system: the long form's drive root
// is its volume there, where parentFolder gives the root folder.
TEST(PlatformPaths, AFileIsCutAsTheStandardCutsItOnEachSystem) {
  const bool windows = platform::kPathRules == platform::PathRules::windows;
  struct Cut {
    const char* file;
    const char* folderOnPosix;
    const char* nameOnPosix;
    const char* folderOnWindows;
    const char* nameOnWindows;
  };
  const Cut cuts[] = {
      {"/out/x.json", "/out", "x.json", "/out", "x.json"},
      {R"(out\x.json)", "", R"(out\x.json)", "out", "x.json"},
      {R"(\\?\C:\x.json)", "", R"(\\?\C:\x.json)", R"(\\?\C:)", "x.json"},
      {R"(\\?\C:\work/out/../x.json)", R"(\\?\C:\work/out/..)", "x.json", R"(\\?\C:\work)", "x.json"},
      {"x.json", "", "x.json", "", "x.json"},
  };
  for (const Cut& cut : cuts) {
    EXPECT_EQ(platform::standardParentPath(cut.file), windows ? cut.folderOnWindows : cut.folderOnPosix) << cut.file;
    EXPECT_EQ(platform::standardFileName(cut.file), windows ? cut.nameOnWindows : cut.nameOnPosix) << cut.file;
  }
  if (windows) {
    EXPECT_EQ(platform::parentFolder(R"(\\?\C:\x.json)"), R"(\\?\C:\)");
  }
}

// A path in a message is shown resolved but as written otherwise: the
// standard's lexically_normal printed "\\?\Z:\a" as "\?\Z:\a" and "\\.\Z:\a"
// as "\Z:\a" on Windows.
TEST(PlatformPaths, TheSystemsOwnFormsKeepTheirOpeningWhenAPathIsNormalised) {
  const bool windows = platform::kPathRules == platform::PathRules::windows;
  // The path, and its normal form on POSIX (where '\' is a character of a name) and on Windows.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {R"(\\?\Z:\r\.\out\x\..\a.csv)", R"(\\?\Z:\r\.\out\x\..\a.csv)", R"(\\?\Z:\r\out\a.csv)"},
      {R"(\\.\Z:\r\.\out\x\..\a.csv)", R"(\\.\Z:\r\.\out\x\..\a.csv)", R"(\\.\Z:\r\out\a.csv)"},
      {R"(\\?\UNC\srv\share\a/b/../c.csv)", R"(\\?\UNC\srv\share\a/c.csv)", R"(\\?\UNC\srv\share\a\c.csv)"},
      {"out/./x/../a.csv", "out/a.csv", R"(out\a.csv)"},
  };
  for (const auto& [path, onPosix, onWindows] : cases) {
    // The texts are compared: two paths compare equal by their parts, whatever their separators.
    EXPECT_EQ(platform::utf8FromPath(platform::lexicallyNormal(platform::pathFromUtf8(path))), windows ? onWindows : onPosix)
        << path;
  }
}

TEST(PlatformPaths, WindowsReservesItsDeviceNamesInEveryFolderWhatEverTheirExtension) {
  using platform::PathRules;
  const std::pair<const char*, const char*> cases[] = {
      {"aux.json", "AUX"},        {"COM1", "COM1"},         {"out\\com1.csv", "COM1"},
      {"C:/out/Lpt9.txt", "LPT9"}, {"nul", "NUL"},           {"NUL.", "NUL"},
      {"con .csv", "CON"},        {"prn...", "PRN"},        {"C:aux", "AUX"},
      {"COM1:", "COM1"},          {"\\\\.\\COM3", "COM3"},  {"com0.csv", "COM0"},
      {"COM10", ""},              {"auxiliary.json", ""},   {"xaux.json", ""},
      // Port 0, and the superscript digits ¹, ² and ³ (U+00B9, U+00B2, U+00B3),
      // which Windows reads as the digits; not ⁴ (U+2074), nor a digit and more.
      {"LPT0", "LPT0"},           {u8"com\u00b9.json", u8"COM\u00b9"}, {u8"lpt\u00b2", u8"LPT\u00b2"},
      {u8"C:/out/Com\u00b3 .csv", u8"COM\u00b3"}, {u8"LPT\u00b9", u8"LPT\u00b9"}, {u8"COM\u2074", ""},
      {u8"com\u00b9\u00b2", ""}, {"COM", ""},
      {"aux\\data.csv", ""},      {"console.txt", ""},      {"", ""},
      // The console, in every folder as "CON" is.
      {"CONOUT$", "CONOUT$"},     {"out\\conin$", "CONIN$"}, {"C:/out/ConOut$.txt", "CONOUT$"},
      {"\\\\.\\CONOUT$", "CONOUT$"}, {"conout", ""},           {"CONOUT$1", ""},
      {"conin", ""},
      // The system's own forms whose root is no drive, volume or share are
      // devices themselves (a disk, a pipe, a drive's volume), however the
      // rest reads; "\\.\nul" is the null device.
      {R"(\\.\PhysicalDrive0)", "PhysicalDrive0"}, {R"(\\.\pipe\out.csv)", "pipe"},
      {R"(\\.\C:)", "C:"},     {R"(\\?\C:)", "C:"},      {"//./PhysicalDrive1", "PhysicalDrive1"},
      {R"(\\?\GLOBALROOT\Device\x.csv)", "GLOBALROOT"}, {R"(\\.\nul)", "NUL"},
      {R"(\\?\Volume{0a1b})", "Volume{0a1b}"},
      {R"(\\.\C:\out\x.csv)", ""}, {R"(\\.\C:\out\com1.csv)", "COM1"}, {R"(\\?\C:\)", ""},
      {R"(\\?\Volume{0a1b}\x.csv)", ""}, {R"(\\?\UNC\srv\share\x.csv)", ""},
      {R"(\\.\C:\..\COM1\x.csv)", ""},
  };
  for (const auto& [path, device] : cases) {
    EXPECT_EQ(platform::reservedDeviceName(path, PathRules::windows), device) << path;
    // Ordinary names on POSIX.
    EXPECT_EQ(platform::reservedDeviceName(path, PathRules::posix), "") << path;
  }
}

TEST(PlatformFiles, AFullDiskIsToldAsPosixTellsItAndOtherSystemCodesKeepTheirOwnText) {
  // 112 is ERROR_DISK_FULL, 39 ERROR_HANDLE_DISK_FULL, 5 ERROR_ACCESS_DENIED.
  EXPECT_EQ(platform::errorOfSystemCode(112), ENOSPC);
  EXPECT_EQ(platform::errorOfSystemCode(39), ENOSPC);
  EXPECT_EQ(platform::reason(platform::errorOfSystemCode(112)), std::strerror(ENOSPC));
  EXPECT_EQ(platform::errorOfSystemCode(5), platform::kSystemErrorBase + 5);
}

TEST(PlatformFiles, AWriteTheFileRefusesGivesTheSystemsReason) {
  qent_test::TempDir dir;
  writeBytes(dir / "in.txt", "kept");
  const int descriptor = platform::openForReading(dir / "in.txt");
  ASSERT_GE(descriptor, 0);
  errno = 0;
  EXPECT_EQ(platform::writeSome(descriptor, "x", 1), -1);
  const int refusal = errno;
  EXPECT_EQ(platform::writeAt(descriptor, "x", 1, 2), -1);
  EXPECT_EQ(errno, refusal);
  // POSIX: a descriptor not open for writing; Windows: the system's own code
  // (ERROR_ACCESS_DENIED), where the C runtime's _write says EBADF.
  EXPECT_EQ(refusal, platform::kPathRules == platform::PathRules::windows ? platform::kSystemErrorBase + 5 : EBADF)
      << platform::reason(refusal);
  platform::closeFile(descriptor);
  EXPECT_EQ(bytesOf(dir / "in.txt"), "kept");
}

// Names outside ASCII: the library's paths are UTF-8 texts, and the file is
// written under the very name they spell, as the folder's listing (the wide
// one on Windows) shows it. The names expected come from the standard's own
// UTF-8 conversion (u8path). On Windows the texts were once read in the ANSI
// code page: "données_é.csv" was written as "donnÃ©es_Ã©.csv".
#if !defined(_WIN32)
// A file's lock let go at its close (a commit record's) is let go for the
// copy of its descriptor a worker forked without exec holds too: another
// open of the file takes it while the worker lives.
TEST(PlatformFiles, AClosedLockIsNotKeptByAForkedCopyOfItsDescriptor) {
  qent_test::TempDir dir;
  const std::string file = dir / "record.commit";
  qent_test::writeText(file, "held");
  const int held = qent::platform::openSharedForReading(file);
  ASSERT_GE(held, 0);
  ASSERT_EQ(qent::platform::lockWithoutWaiting(held), 0);
  const qent_test::ForkedWorker worker;
  ASSERT_TRUE(worker.started());
  EXPECT_EQ(qent::platform::closeLocked(held), 0);
  const int other = qent::platform::openSharedForReading(file);
  ASSERT_GE(other, 0);
  EXPECT_EQ(qent::platform::lockWithoutWaiting(other), 0) << "the forked worker keeps the lock";
  qent::platform::closeLocked(other);
}
#endif

TEST(PlatformFiles, AFileNamedOutsideAsciiIsWrittenUnderThatName) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung d\u00e9mo");
  ASSERT_EQ(platform::makeDirectory(folder.u8string()), 0) << platform::reason(errno);
  const std::string file = (folder / fs::u8path(u8"donn\u00e9es_\u00e9.csv")).u8string();
  ASSERT_TRUE(qent::writeWholeFile(file, "a,b\n", {}));
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<fs::path>{fs::u8path(u8"donn\u00e9es_\u00e9.csv")});
  EXPECT_EQ(platform::pathFromUtf8(file), folder / fs::u8path(u8"donn\u00e9es_\u00e9.csv"));
  EXPECT_EQ(platform::utf8FromPath(platform::pathFromUtf8(file)), file);
  platform::EntryStatus status;
  ASSERT_EQ(platform::statusOf(file, status), 0) << platform::reason(errno);
  EXPECT_EQ(status.size, 4);
}

// The links refused with `linkError` and the reads with `readError` (0:
// let go) while one lives.
class LinksAndReadsRefused : public qent::platform::CallObserver {
public:
  LinksAndReadsRefused(int linkError, int readError) : linkError_(linkError), readError_(readError) {
    qent::platform::observeCalls(this);
  }
  ~LinksAndReadsRefused() override { qent::platform::observeCalls(nullptr); }
  LinksAndReadsRefused(const LinksAndReadsRefused&) = delete;
  LinksAndReadsRefused& operator=(const LinksAndReadsRefused&) = delete;
  int before(qent::platform::Call call, const std::string&, int) override {
    return call == qent::platform::Call::link ? linkError_ : call == qent::platform::Call::read ? readError_ : 0;
  }

private:
  int linkError_;
  int readError_;
};

// A second name under which an old file's content survives a rename over
// it: a link, or where the file system gives no file a second name (FAT,
// exFAT: the link refused, EPERM) a copy of its content; a name taken is
// refused and left as it is; a copy that cannot read its file is removed,
// the reason told.
TEST(PlatformFiles, ASecondNameIsALinkOrElseACopyOfTheContent) {
  struct Case {
    const char* what;
    int linkError;
    int readError;
    bool taken;
    int error;           // the call's errno, 0 when it succeeds
    bool oneFile;        // the second name is the file itself
  };
  const Case cases[] = {
      {"a link", 0, 0, false, 0, true},
      {"a copy where the link is refused", EPERM, 0, false, 0, false},
      {"a name taken", 0, 0, true, EEXIST, false},
      {"a name taken where the link is refused", EPERM, 0, true, EEXIST, false},
      {"a copy that cannot read the file", EPERM, EIO, false, EIO, false},
  };
  for (const Case& c : cases) {
    qent_test::TempDir dir;
    writeBytes(dir / "export.json", "old export");
    if (c.taken) writeBytes(dir / "export.json.kept", "taken");
    const platform::Folder folder = platform::Folder::open(dir.path().string());
    int result = 0;
    int error = 0;
    {
      const LinksAndReadsRefused refused(c.linkError, c.readError);
      errno = 0;
      result = folder.keepSecondName("export.json", "export.json.kept");
      error = result == 0 ? 0 : errno;
    }
    EXPECT_EQ(error, c.error) << c.what << ": " << platform::reason(error);
    EXPECT_EQ(result, c.error == 0 ? 0 : -1) << c.what;
    EXPECT_EQ(bytesOf(dir / "export.json"), "old export") << c.what;
    if (c.error == EEXIST) {
      EXPECT_EQ(bytesOf(dir / "export.json.kept"), "taken") << c.what;
    } else if (c.error != 0) {
      EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"export.json"}) << c.what;
    } else {
      EXPECT_EQ(bytesOf(dir / "export.json.kept"), "old export") << c.what;
      platform::FileIdentity file;
      platform::FileIdentity kept;
      ASSERT_TRUE(platform::identityOf(dir / "export.json", file)) << c.what;
      ASSERT_TRUE(platform::identityOf(dir / "export.json.kept", kept)) << c.what;
      EXPECT_EQ(file.device == kept.device && file.index == kept.index, c.oneFile) << c.what;
    }
  }
}

// The names of the removals asked of the observer while one lives, the
// `refused`-th (from 1) failed with `error`.
class RemovalsNoted : public qent::platform::CallObserver {
public:
  RemovalsNoted(int refused, int error) : refused_(refused), error_(error) { qent::platform::observeCalls(this); }
  ~RemovalsNoted() override { qent::platform::observeCalls(nullptr); }
  RemovalsNoted(const RemovalsNoted&) = delete;
  RemovalsNoted& operator=(const RemovalsNoted&) = delete;
  int before(qent::platform::Call call, const std::string& name, int) override {
    if (call != qent::platform::Call::remove) return 0;
    names.push_back(name);
    return static_cast<int>(names.size()) == refused_ ? error_ : 0;
  }
  std::vector<std::string> names;

private:
  int refused_;
  int error_;
};

// A record held open and removed (Folder::removeHeld). Where the system
// removes no held file's name at once (Windows without a removal of POSIX
// semantics, as wine) the file goes by way of its aside name, which it still
// has while it is held: the observer is asked before the rename and again
// before the aside name's removal, and a failure there leaves the file
// whole under its aside name, its own name gone. Elsewhere the one removal
// is asked once.
TEST(PlatformFiles, AHeldFileRemovedByWayOfItsAsideNameIsAskedForBeforeEachOfItsTwoCalls) {
  for (const int error : {0, EIO}) {
    SCOPED_TRACE(error == 0 ? "let go" : "its second call failed");
    qent_test::TempDir dir;
    const platform::Folder folder = platform::Folder::open(dir.path().string());
    const int held = folder.createExclusiveShared("export.json.a1b2c3.commit");
    ASSERT_GE(held, 0) << platform::reason(errno);
    ASSERT_EQ(platform::writeSome(held, "record", 6), 6) << platform::reason(errno);
    int result = 0;
    int failure = 0;
    std::vector<std::string> asked;
    {
      RemovalsNoted noted(2, error);
      result = folder.removeHeld("export.json.a1b2c3.commit", "export.json.a1b2c3.commit.removed");
      failure = errno;
      asked = noted.names;
    }
    platform::EntryStatus status;
    const bool aside = folder.status("export.json.a1b2c3.commit.removed", status) == 0;
    EXPECT_NE(folder.status("export.json.a1b2c3.commit", status), 0);
    std::vector<std::string> expected = {folder.pathOf("export.json.a1b2c3.commit")};
    if (aside) expected.push_back(folder.pathOf("export.json.a1b2c3.commit.removed"));
    EXPECT_EQ(asked, expected);
    if (aside && error != 0) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(failure, error) << platform::reason(failure);
      EXPECT_EQ(bytesOf(dir / "export.json.a1b2c3.commit.removed"), "record");
    } else {
      EXPECT_EQ(result, 0) << platform::reason(failure);
    }
    platform::closeFile(held);
    if (aside && error != 0) {
      EXPECT_EQ(folder.remove("export.json.a1b2c3.commit.removed"), 0);
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
  }
}

TEST(PlatformFiles, ReplaceFilePutsTheNewFileInPlaceOfAnExistingOne) {
  qent_test::TempDir dir;
  writeBytes(dir / "target.txt", "old content");
  writeBytes(dir / "new.tmp", "new");
  ASSERT_EQ(platform::replaceFile(dir / "new.tmp", dir / "target.txt"), 0) << platform::reason(errno);
  EXPECT_EQ(bytesOf(dir / "target.txt"), "new");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"target.txt"});
}

// A file held to be renamed (Folder::openToRename), moved away and another
// file put under its name before its rename, over an old file or none.
// POSIX renames by name: the entry renamed is found not to be the file held
// and both go back, the old file at the destination; Windows renames the
// handle held: the file held lands at the destination, the swapped-in one
// stays under the name it took.
TEST(PlatformFiles, AFileSwappedOutFromUnderItsHeldNameIsTheOneRenamedOrNoneIs) {
  for (const char* old : {"old export", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(old != nullptr ? "over an old file" : "over none");
    qent_test::TempDir dir;
    writeBytes(dir / "export.json.partial", "new export");
    if (old != nullptr) writeBytes(dir / "export.json", old);
    const platform::Folder folder = platform::Folder::open(dir.path().string());
    const int held = folder.openToRename("export.json.partial");
    ASSERT_GE(held, 0) << platform::reason(errno);
    fs::rename(dir / "export.json.partial", dir / "held.partial");
    writeBytes(dir / "export.json.partial", "swapped in");
    const platform::OpenedFileMove move = folder.replaceOpened(held, "export.json.partial", "export.json");
    platform::closeFile(held);
    std::map<std::string, std::string> left;
    for (const std::string& name : namesIn(dir.path())) left[name] = bytesOf(dir / name);
#if defined(_WIN32)
    EXPECT_EQ(move, platform::OpenedFileMove::renamed);
    const std::map<std::string, std::string> expected = {{"export.json", "new export"},
                                                         {"export.json.partial", "swapped in"}};
#else
    EXPECT_EQ(move, platform::OpenedFileMove::swapped);
    std::map<std::string, std::string> expected = {{"export.json.partial", "swapped in"}, {"held.partial", "new export"}};
    if (old != nullptr) expected["export.json"] = old;
#endif
    EXPECT_EQ(left, expected);
  }
}

TEST(PlatformFiles, AnOutputWrittenTwiceHoldsTheSecondTextByteForByte) {
  qent_test::TempDir dir;
  std::vector<std::string> reports;
  const auto report = [&reports](const std::string& text) { reports.push_back(text); };
  ASSERT_TRUE(qent::writeWholeFile(dir / "out.csv", "first\n", report));
  // Line ends are written as given: no carriage return comes in front.
  ASSERT_TRUE(qent::writeWholeFile(dir / "out.csv", "a\nb\r\n\x1a" "c\n", report));
  EXPECT_EQ(bytesOf(dir / "out.csv"), "a\nb\r\n\x1a" "c\n");
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.csv"});
}

TEST(PlatformFiles, IdentityTellsFilesApartAndKnowsASecondNameOfOne) {
  qent_test::TempDir dir;
  writeBytes(dir / "a.txt", "same text");
  writeBytes(dir / "b.txt", "same text");
  ASSERT_EQ(platform::linkFile(dir / "a.txt", dir / "also_a.txt"), 0) << platform::reason(errno);
  platform::FileIdentity a, b, alsoA, opened;
  ASSERT_TRUE(platform::identityOf(dir / "a.txt", a));
  ASSERT_TRUE(platform::identityOf(dir / "b.txt", b));
  ASSERT_TRUE(platform::identityOf(dir / "also_a.txt", alsoA));
  EXPECT_FALSE(a.device == b.device && a.index == b.index);
  EXPECT_TRUE(a.device == alsoA.device && a.index == alsoA.index);
  const int descriptor = platform::openForReading(dir / "also_a.txt");
  ASSERT_GE(descriptor, 0) << platform::reason(errno);
  EXPECT_TRUE(platform::identityOfDescriptor(descriptor, opened));
  platform::closeFile(descriptor);
  EXPECT_TRUE(opened.device == a.device && opened.index == a.index);
  EXPECT_FALSE(platform::identityOf(dir / "missing.txt", opened));
}

// What a commit record's finisher asks of a file before it acts on it: a
// file the process created is its user's regular file, with one name until
// a second is made; a folder is no regular file; a missing one is refused.
TEST(PlatformFiles, OwnershipTellsTheUsersOwnRegularFileAndCountsItsNames) {
  qent_test::TempDir dir;
  writeBytes(dir / "a.txt", "text");
  platform::EntryOwnership own;
  ASSERT_EQ(platform::ownershipOf(dir / "a.txt", own), 0) << platform::reason(errno);
  EXPECT_TRUE(own.regular);
  EXPECT_FALSE(own.link);
  EXPECT_TRUE(own.ownerKnown);
  EXPECT_TRUE(own.ownedByUser);
  EXPECT_EQ(own.links, 1U);
  platform::FileIdentity identity;
  ASSERT_TRUE(platform::identityOf(dir / "a.txt", identity));
  EXPECT_TRUE(own.identity.device == identity.device && own.identity.index == identity.index);
  ASSERT_EQ(platform::linkFile(dir / "a.txt", dir / "also_a.txt"), 0) << platform::reason(errno);
  ASSERT_EQ(platform::ownershipOf(dir / "also_a.txt", own), 0);
  EXPECT_EQ(own.links, 2U);
  platform::EntryOwnership folder;
  ASSERT_EQ(platform::ownershipOf(dir.path().string(), folder), 0);
  EXPECT_FALSE(folder.regular);
  // A temporary renamed already is missing, not a file the finisher cannot
  // look at: the same answer on both systems.
  EXPECT_NE(platform::ownershipOf(dir / "missing.txt", own), 0);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_NE(platform::ownershipOf((dir.path() / "missing" / "a.txt").string(), own), 0);
  EXPECT_EQ(errno, ENOENT);
}

// The names a folder takes for one entry: Windows compares them without case
// and without the trailing dots and spaces it drops; a case-sensitive POSIX
// file system (the temporary folder here) only the same text, also where the
// other spelling exists as a file of its own.
TEST(PlatformFiles, TheNamesAFolderTakesForOneEntry) {
  qent_test::TempDir dir;
#if defined(_WIN32)
  const bool foldsCase = true;
#else
  const bool foldsCase = false;
  writeBytes(dir / "Both.csv", "one");
  writeBytes(dir / "both.csv", "other");
#endif
  struct Case {
    const char* one;
    const char* other;
    bool oneEntryOnWindows;
  };
  const Case cases[] = {{"sim.csv", "SIM.CSV", true},  {"pw.csv", "pw.csv.", true},    {"pw.csv", "pw.csv . ", true},
                        {"Both.csv", "both.csv", true}, {"pw.csv", "pw.csvx", false}, {"pw.csv", ".pw.csv", false},
                        {"a b", "a  b", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sameEntryName(dir.path().string(), c.one, c.other), foldsCase && c.oneEntryOnWindows)
        << c.one << " | " << c.other;
  }
  EXPECT_TRUE(platform::sameEntryName(dir.path().string(), "pw.csv", "pw.csv"));
}

TEST(PlatformFiles, AFolderNamedWithASeparatorAtItsEndIsAFolderAndAFileSoNamedIsNot) {
  qent_test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  writeBytes(dir / "file.txt", "x");
  platform::EntryStatus status;
  ASSERT_EQ(platform::statusOf(dir / "sub/", status), 0);
  EXPECT_TRUE(status.directory);
  EXPECT_FALSE(status.regular);
  EXPECT_EQ(platform::statusOf(dir / "file.txt/", status), -1);
  EXPECT_EQ(errno, ENOTDIR);
  ASSERT_EQ(platform::statusOf(dir / "file.txt", status), 0);
  EXPECT_TRUE(status.regular);
  EXPECT_EQ(status.size, 1);
}

// A file created under a regular file, as under a folder, is refused as
// POSIX refuses it: "Not a directory", not a folder that is missing.
TEST(PlatformFiles, AFileCreatedUnderARegularFileIsRefusedAsNotADirectory) {
  qent_test::TempDir dir;
  writeBytes(dir / "file.txt", "x");
  for (const std::string& name : {dir / "file.txt/new.txt", dir / "file.txt/deeper/new.txt"}) {
    SCOPED_TRACE(name);
    errno = 0;
    EXPECT_EQ(platform::createExclusive(name), -1);
    EXPECT_EQ(errno, ENOTDIR);
  }
  errno = 0;
  EXPECT_EQ(platform::createExclusive(dir / "none/new.txt"), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(bytesOf(dir / "file.txt"), "x");
}

TEST(PlatformFiles, ACapturedStreamGivesBackWhatWasPrintedIntoIt) {
  platform::CapturedStream captured;
  ASSERT_NE(captured.stream(), nullptr);
  std::fprintf(captured.stream(), "line %d\nnext\n", 7);
  std::string text;
  ASSERT_TRUE(captured.take(text));
  EXPECT_EQ(text, "line 7\nnext\n");
  EXPECT_EQ(captured.stream(), nullptr);
}

TEST(PlatformFiles, TheSizeOfAnOpenFileIsCountedPastTwoGibibytes) {
  // A sparse file: its size costs no disk. A 32-bit count (ftell's long on
  // Windows) cannot hold it.
  qent_test::TempDir dir;
  const std::string path = dir / "large.bin";
  writeBytes(path, "head");
  const unsigned long long size = (5ULL << 30) + 3;
  fs::resize_file(path, size);
  std::FILE* stream = platform::openRegularForReading(path, "rb");
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(std::fgetc(stream), 'h');
  EXPECT_EQ(platform::sizeOfOpen(stream), static_cast<long long>(size));
  std::fclose(stream);
}

TEST(PlatformFiles, AMissingFolderIsRefusedWithTheSystemsReasonAndNothingIsLeft) {
  qent_test::TempDir dir;
  std::vector<std::string> reports;
  EXPECT_FALSE(qent::writeWholeFile(dir / "none/out.txt", "x",
                                    [&reports](const std::string& text) { reports.push_back(text); }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot write the file \"" + (dir / "none/out.txt") + "\": " + std::strerror(ENOENT));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
}

// A folder where a file is to be written is refused as a folder ("Is a
// directory") whether it is opened or is the target of a rename: Windows
// itself would only say that access is denied.
TEST(PlatformFiles, AFolderOpenedForWritingOrReplacedIsRefusedAsAFolder) {
  qent_test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  writeBytes(dir / "new.tmp", "new");
  int (*const opens[])(const std::string&) = {platform::openTruncating, platform::openForWriting,
                                              platform::openForUpdate};
  for (const auto open : opens) {
    errno = 0;
    EXPECT_EQ(open(dir / "sub"), -1);
    EXPECT_EQ(errno, EISDIR) << platform::reason(errno);
  }
  errno = 0;
  EXPECT_EQ(platform::replaceFile(dir / "new.tmp", dir / "sub"), -1);
  EXPECT_EQ(errno, EISDIR) << platform::reason(errno);
  EXPECT_EQ(bytesOf(dir / "new.tmp"), "new");
  std::vector<std::string> reports;
  EXPECT_FALSE(
      qent::writeWholeFile(dir / "sub", "x", [&reports](const std::string& text) { reports.push_back(text); }));
  EXPECT_EQ(reports,
            std::vector<std::string>{"Cannot write the file \"" + (dir / "sub") + "\": " + std::strerror(EISDIR)});
}

#if defined(_WIN32)

std::wstring widened(const std::string& path) { return fs::path(path).wstring(); }

// Windows refuses to replace a file that another handle holds open without
// FILE_SHARE_DELETE: the output fails with the system's reason, and the old
// file stays whole.
TEST(PlatformFilesWindows, AnOutputOverAFileHeldOpenWithoutShareDeleteFailsAndKeepsTheOldFile) {
  qent_test::TempDir dir;
  const std::string target = dir / "held.csv";
  writeBytes(target, "old content\n");
  HANDLE held = CreateFileW(widened(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::vector<std::string> reports;
  const bool written =
      qent::writeWholeFile(target, "new content\n", [&reports](const std::string& text) { reports.push_back(text); });
  CloseHandle(held);
  EXPECT_FALSE(written);
  ASSERT_EQ(reports.size(), 1u);
  const std::string prefix = "Cannot write the file \"" + target + "\": ";
  EXPECT_EQ(reports[0].rfind(prefix, 0), 0u) << reports[0];
  const std::string reason = reports[0].substr(prefix.size());
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(reason.find("Unknown error"), std::string::npos) << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  EXPECT_EQ(bytesOf(target), "old content\n");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"held.csv"});
}

// A group whose second output's old file another program holds open without
// FILE_SHARE_DELETE: neither output is written, and once the holder closes
// the file nothing of the commit is left (no second name of an old file).
TEST(PlatformFilesWindows, AGroupOverAFileHeldOpenWithoutShareDeleteLeavesNothingBehind) {
  qent_test::TempDir dir;
  const std::string first = dir / "export.txt";
  const std::string second = dir / "summary.txt";
  writeBytes(first, "old export\n");
  writeBytes(second, "old summary\n");
  HANDLE held = CreateFileW(widened(second).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::vector<std::string> reports;
  const auto report = [&reports](const std::string& text) { reports.push_back(text); };
  bool written = true;
  {
    qent::OutputFile a(first, report);
    qent::OutputFile b(second, report);
    a.stream() << "new export\n";
    b.stream() << "new summary\n";
    written = qent::commitTogether({a, b});
  }
  CloseHandle(held);
  EXPECT_FALSE(written);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(bytesOf(first), "old export\n");
  EXPECT_EQ(bytesOf(second), "old summary\n");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"export.txt", "summary.txt"}));
}

// The export and its summary in Windows's long form, in one folder and in
// two, with a first output in the usual form: each group is put in place and
// leaves nothing beside its outputs. The record named after the first output
// was created as "C:\?\C:\...\x.json.XXXXXX.commit.partial" ("Invalid
// argument"), and the failure named the first output whatever folder took no
// record.
TEST(PlatformFilesWindows, OutputsInTheLongFormAreCommittedTogether) {
  qent_test::TempDir dir;
  fs::create_directories(dir.path() / "a");
  fs::create_directories(dir.path() / "b");
  std::string folder = dir.path().string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const std::string longFolder = "\\\\?\\" + folder;
  const std::pair<std::string, std::string> groups[] = {
      {longFolder + "\\a\\x.json", longFolder + "\\a\\y.txt"},
      {folder + "\\a\\x.json", longFolder + "\\b\\y.txt"},
      {longFolder + "\\a\\x.json", folder + "\\b\\y.txt"},
      {longFolder + "/b/../a/x.json", longFolder + "/b/y.txt"},
  };
  for (const auto& [first, second] : groups) {
    SCOPED_TRACE(first + " " + second);
    std::vector<std::string> reports;
    const auto report = [&reports](const std::string& text) { reports.push_back(text); };
    bool written = false;
    {
      qent::OutputFile a(first, report);
      qent::OutputFile b(second, report);
      a.stream() << "export of " << second << "\n";
      b.stream() << "summary\n";
      written = qent::commitTogether({a, b});
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(reports, std::vector<std::string>{});
    EXPECT_EQ(bytesOf(dir / "a/x.json"), "export of " + second + "\n");
    const bool twoFolders = second.find("\\b\\") != std::string::npos || second.find("/b/") != std::string::npos;
    EXPECT_EQ(bytesOf(dir / (twoFolders ? "b/y.txt" : "a/y.txt")), "summary\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "b"}));
    const std::vector<std::string> inA = twoFolders ? std::vector<std::string>{"x.json"}
                                                    : std::vector<std::string>{"x.json", "y.txt"};
    EXPECT_EQ(namesIn(dir.path() / "a"), inA);
    fs::remove(dir.path() / "a" / "y.txt");
  }
}

// A group's commit that its writer left after its record went in place, in
// a folder in the long form: the next use of the file finds the record in
// that folder and finishes the commit forward.
TEST(PlatformFilesWindows, ACommitLeftInTheLongFormIsFoundAndFinished) {
  qent_test::TempDir dir;
  std::string folder = dir.path().string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const std::string destination = "\\\\?\\" + folder + "\\x.json";
  writeBytes(dir / "x.json", "old export");
  writeBytes(dir / "x.json.abcdef.partial", "new export");
  // The writer killed before its rename: its record stays, and nobody holds
  // it any more (a living writer's record, held, is left to it).
  qent_test::leaveRecordsAsAKill({qent_test::newFileOutput(destination, ".abcdef.partial")});
  EXPECT_EQ(namesIn(dir.path()).size(), 3u);  // the output, its temporary, the record
  const qent::InterruptedCommits found = qent::finishInterruptedCommits({destination});
  EXPECT_EQ(found.failure, "");
  EXPECT_EQ(found.finished.size(), 1u);
  EXPECT_EQ(bytesOf(dir / "x.json"), "new export");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"x.json"});
}

// The null device named in the long form ("\\?\C:\...\NUL", with an
// extension too) discards what it is given, as "NUL" and "C:\...\nul.txt"
// do: a single output, a handed one (the toolkit's kernel) and the export's
// first file in a group. Each became a file named NUL (or nul.txt), which
// ordinary tools can neither open nor remove.
TEST(PlatformFilesWindows, TheNullDeviceInTheLongFormDiscardsItsOutputs) {
  qent_test::TempDir dir;
  std::vector<std::string> reports;
  const auto report = [&reports](const std::string& text) { reports.push_back(text); };
  for (const char* name : {"NUL", "nul.txt", "Nul.bc"}) {
    const std::string device = qent_test::longForm(dir / name);
    SCOPED_TRACE(device);
    EXPECT_TRUE(qent::writeWholeFile(device, "discarded\n", report));
    {
      qent::HandedOutputFile kernel(device, report);
      const std::string written = kernel.writeName();
      ASSERT_FALSE(written.empty());
      writeBytes(written, "kernel bytes");
      EXPECT_TRUE(kernel.publish());
    }
    {
      qent::OutputFile exported(device, report);
      qent::OutputFile summary(qent_test::longForm(dir / "summary.txt"), report);
      exported.stream() << "export\n";
      summary.stream() << "summary\n";
      EXPECT_TRUE(qent::commitTogether({exported, summary}));
    }
    EXPECT_EQ(reports, std::vector<std::string>{});
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"summary.txt"});
    EXPECT_EQ(bytesOf(dir / "summary.txt"), "summary\n");
    fs::remove(dir.path() / "summary.txt");
  }
}

TEST(PlatformFilesWindows, AReadOnlyFileIsRefusedWithTheSystemsReasonAndStaysAsItWas) {
  qent_test::TempDir dir;
  const std::string target = dir / "read_only.txt";
  writeBytes(target, "kept");
  ASSERT_NE(SetFileAttributesW(widened(target).c_str(), FILE_ATTRIBUTE_READONLY), 0);
  std::vector<std::string> reports;
  const bool written =
      qent::writeWholeFile(target, "replaced", [&reports](const std::string& text) { reports.push_back(text); });
  SetFileAttributesW(widened(target).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(written);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot write the file \"" + target + "\": " +
                            platform::reason(platform::kSystemErrorBase + ERROR_ACCESS_DENIED));
  EXPECT_EQ(bytesOf(target), "kept");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"read_only.txt"});
}

TEST(PlatformFilesWindows, ASystemCodeReadsAsTheSystemsOwnTextOnOneLine) {
  const struct {
    DWORD code;
  } cases[] = {{ERROR_FILE_NOT_FOUND}, {ERROR_ACCESS_DENIED}, {ERROR_SHARING_VIOLATION}, {ERROR_DISK_FULL}};
  for (const auto& c : cases) {
    const std::string text = platform::reason(platform::kSystemErrorBase + static_cast<int>(c.code));
    EXPECT_FALSE(text.empty()) << c.code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << c.code << ": " << text;
    EXPECT_EQ(text.rfind("System error", 0), std::string::npos) << c.code << ": " << text;
  }
  // The C runtime's numbers read as strerror gives them.
  EXPECT_EQ(platform::reason(ENOENT), std::strerror(ENOENT));
}

#endif

}  // namespace
