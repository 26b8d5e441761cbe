// qent-kernels run as the user runs it, in a folder of its own.
#include "outputfile/FolderLock.h"
#include "platform/PathTexts.h"
#include "tests/support/FoldingDrive.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
#if defined(_WIN32)
    // cmd.exe: the folder in double quotes, its drive changed to as well.
    const std::string enter = "cd /d \"" + work.string() + "\" && ";
#else
    const std::string enter = "cd '" + work.string() + "' && ";
#endif
    return qent_test::runProgram(enter + before + QENT_KERNELS + " " + arguments, dir / "stderr.txt");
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

// A folder named outside ASCII on the command line, as a Windows user types
// it: the program reads its arguments in UTF-8 (on Windows from the wide
// command line, where the narrow one is in the ANSI code page) and writes the
// set there, under the folder's own name.
TEST_F(KernelsProgramTest, WritesTheSetIntoAFolderNamedOutsideAscii) {
  const ProgramRun run = kernels(u8"\"\u00dcbung d\u00e9mo\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  const fs::path set = work / fs::u8path(u8"\u00dcbung d\u00e9mo");
  for (const char* file : {"qent_synthetic.tm", "qent_synthetic.bsp", "qent_synthetic_attitude.bc"}) {
    EXPECT_TRUE(fs::is_regular_file(set / file)) << file;
  }
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(work)) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<fs::path>{fs::u8path(u8"\u00dcbung d\u00e9mo")});
}

// A kernel folder "n2-simout" beside "n2-simout2", which wine gives the same
// short 8.3 name, below a folder named outside ASCII: the meta-kernel's
// PATH_VALUES names the folder with the short form of the name outside ASCII
// alone, so that it reaches that folder, whichever of the two the shared
// short name reaches. It listed the shared form ("R:/KERN~MFH/N2-S~ATZ").
TEST_F(KernelsProgramTest, TheMetaKernelNamesItsFolderWithoutAShortNameItShares) {
  const fs::path above = work / fs::u8path(u8"Kerne_\u00f1");
  fs::create_directories(above / "n2-simout2");
  const ProgramRun run = kernels(u8"\"Kerne_\u00f1/n2-simout\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream read(above / "n2-simout" / "qent_synthetic.tm", std::ios::binary);
  const std::string meta{std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>()};
  const std::size_t start = meta.find("PATH_VALUES");
  ASSERT_NE(start, std::string::npos) << meta;
  // Its quoted parts up to the ')', each ending with '+' but the last.
  std::string listed;
  for (std::size_t at = meta.find('\'', start); at < meta.find(')', start); at = meta.find('\'', at + 1)) {
    const std::size_t close = meta.find('\'', at + 1);
    ASSERT_NE(close, std::string::npos) << meta;
    listed += meta.substr(at + 1, close - at - 1);
    if (!listed.empty() && listed.back() == '+') listed.pop_back();
    at = close;
  }
  EXPECT_EQ(listed.substr(listed.size() - std::string("/n2-simout").size()), "/n2-simout") << listed;
  std::error_code failed;
  EXPECT_TRUE(fs::equivalent(fs::u8path(listed), above / "n2-simout", failed)) << listed;
}

// A folder in Windows's long form ("\\?\C:\...") or in the device form
// ("\\.\C:\...", read as the long form), its parents not made yet, and one
// named outside ASCII: the set is written there and the meta-kernel's path
// printed in that form. The standard's create_directories refused the long
// form ("Cannot create the kernel folder ...: Not a directory"), and a folder
// named outside ASCII in the device form was refused as having no short 8.3
// form, which it has.
TEST_F(KernelsProgramTest, WritesTheSetIntoAFolderInTheSystemsOwnForms) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's form";
  std::string folder = work.string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const struct {
    const char* opening;
    const char* parent;  // a folder of `work`, made by the program
    const char* name;    // the set's own folder in it
  } cases[] = {{"\\\\?\\", "long", "k"},
               {"\\\\.\\", "device", "k"},
               {"\\\\.\\", "device", u8"\u00dcbung d\u00e9mo"},
               {"\\\\?\\", "long", u8"\u00dcbung d\u00e9mo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opening) + c.parent + "\\" + c.name);
    const std::string inForm = c.opening + folder + "\\" + c.parent + "\\" + c.name;
    const ProgramRun run = kernels("\"" + inForm + "\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(run.out, inForm + "\\qent_synthetic.tm\n");
    const fs::path set = work / c.parent / fs::u8path(c.name);
    for (const char* file : {"qent_synthetic.tm", "qent_synthetic.tls", "qent_synthetic.bsp", "qent_synthetic_attitude.bc"}) {
      EXPECT_TRUE(fs::is_regular_file(set / file)) << file;
    }
    // Nothing else: no temporary, no record, no folder named after the form's opening.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(set))
      entries += entry.path().filename() != qent::kFolderLockFileName ? 1 : 0;
    EXPECT_EQ(entries, 7u);
  }
  EXPECT_EQ(qent_test::folderNames(work.string()), (std::vector<std::string>{"device", "long"}));
}

// A folder spelled through one that does not exist ("Nirgendwo_ß\.."),
// which Windows resolves in the text, into one named outside ASCII: the set
// is written there, and the missing folder is not made. It was refused as
// having no short 8.3 form, which it has.
TEST_F(KernelsProgramTest, AFolderThatClimbsThroughAMissingOneIsWrittenWhereWindowsResolvesIt) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows resolves \"..\" in the text";
  std::string folder = work.string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const ProgramRun run = kernels("\"" + folder + u8"\\Nirgendwo_\u00df\\..\\\u00dcbung \u03a9\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  const fs::path set = work / fs::u8path(u8"\u00dcbung \u03a9");
  for (const char* file : {"qent_synthetic.tm", "qent_synthetic.bsp", "qent_synthetic_attitude.bc"}) {
    EXPECT_TRUE(fs::is_regular_file(set / file)) << file;
  }
  EXPECT_EQ(qent_test::folderNames(work.string()), std::vector<std::string>{u8"\u00dcbung \u03a9"});
}

// A folder named from a drive's current folder ("C:Kernel_x"), which the
// program would resolve from the folder the process keeps for that drive (from
// another drive, its root), is refused as sessions and exports refuse such
// names, and nothing is written. It wrote the set into C:\Kernel_x.
TEST_F(KernelsProgramTest, AFolderFromADrivesCurrentFolderIsRefused) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's drives";
  const std::string name = "qent_test_drive_relative_kernels";
  const fs::path atRoot = fs::path("C:\\") / name;
  const ProgramRun run = kernels("C:" + name + " 2031-03-01T00:00:00 2031-03-02T00:00:00");
  const bool written = fs::exists(atRoot);
  std::error_code ignored;
  fs::remove_all(atRoot, ignored);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.err, "The kernel folder 'C:" + name + "' names a path from the current folder of the drive C:, which "
                     "the kernel tool does not know: give it with its root (C:\\...)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(written);
  EXPECT_TRUE(workIsEmpty());
}

// A folder whose last name ends with a space (or dots that Windows drops
// from a last name but not from one inside a path): "set " was found, or
// made, as "set", and then every kernel joined to it failed ("...\set
// \qent_synthetic.tls"). Refused at once, naming it and its ending, and
// nothing is written, whether the folder without the ending exists or not.
TEST_F(KernelsProgramTest, AFolderWhoseNameWindowsCutsIsRefused) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows drops the ending";
  fs::create_directory(work / "set");
  const struct {
    const char* folder;
    const char* dropped;
  } cases[] = {{"set ", " "}, {"set..", ".."}, {"new .", " ."}};
  for (const auto& c : cases) {
    const ProgramRun run = kernels(std::string("\"") + c.folder + "\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
    EXPECT_EQ(run.status, 1) << c.folder << "\n" << run.out;
    EXPECT_EQ(run.err, std::string("The kernel folder '") + c.folder + "' ends with \"" + c.dropped +
                           "\", which Windows drops from the folder's name but not from the paths joined to it\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(qent_test::folderNames(work.string()), std::vector<std::string>{"set"}) << c.folder;
    EXPECT_TRUE(fs::is_empty(work / "set")) << c.folder;
  }
}

// A folder named as Windows names a device ("lpt²", whose superscript digit
// Windows reads as 2), or in the system's own forms under a root that is a
// device (a pipe, the object namespace's root): refused by name before
// anything opens the folder, and nothing is written. Only devices that the
// build's wine prefix has none of, or a pipe nobody serves, are named here.
TEST_F(KernelsProgramTest, AFolderThatNamesADeviceIsRefusedBeforeAnythingOpensIt) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's devices";
  const struct {
    const char* folder;
    const char* device;
  } cases[] = {{u8"lpt\u00b2", u8"LPT\u00b2"},
               {R"(\\.\pipe\qent-test-none)", "pipe"},
               {R"(\\?\GLOBALROOT\qent-test-none\k)", "GLOBALROOT"}};
  for (const auto& c : cases) {
    const ProgramRun run = kernels(std::string("\"") + c.folder + "\" 2031-03-01T00:00:00 2031-03-02T00:00:00");
    EXPECT_EQ(run.status, 1) << c.folder << "\n" << run.out;
    EXPECT_EQ(run.err, std::string("The kernel folder '") + c.folder + "' names the device " + c.device +
                           ", which takes no files\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(workIsEmpty()) << c.folder;
  }
}

// Every entry of a folder: a file's bytes, where a link leads, or what a
// folder holds.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : qent_test::folderNames(folder.string())) {
    const fs::path entry = folder / name;
    if (fs::is_symlink(entry)) {
      entries[name] = "-> " + fs::read_symlink(entry).string();
    } else if (fs::is_directory(entry)) {
      for (const auto& [inner, bytes] : folderBytes(entry)) entries[name + "/" + inner] = bytes;
      entries[name + "/"] = "folder";
    } else {
      entries[name] = qent_test::readText(entry.string());
    }
  }
  return entries;
}

// The shell's file-size limit for a set in which only `failed` reaches it:
// the limit counts blocks of 512 bytes, and the texts and the attitude
// kernel of the second period stay well below it.
std::string fileSizeLimitFor(const fs::path& set, const std::string& failed) {
  std::uintmax_t largestOther = 0;
  for (const auto& entry : fs::directory_iterator(set)) {
    if (entry.path().filename() != failed) largestOther = std::max(largestOther, entry.file_size());
  }
  const std::uintmax_t blocks = 2 * largestOther / 512 + 4;
  EXPECT_LT(blocks * 512, fs::file_size(set / failed) / 2);
  return "ulimit -f " + std::to_string(blocks) + " && ";
}

// A set that cannot be written whole fails loudly, the file named with the
// system's reason, and leaves the earlier set as it was, byte for byte (the
// attitude kernel and the meta-kernel of another period included, and the
// leap seconds and the clock as their user edited them), with no temporary
// left: a full device behind a text kernel's name (refused while written, or
// for the leap seconds, which the toolkit reads before the set is in place,
// when its copy into the device is refused after the other renames), a
// file-size limit that only the ephemeris passes, with the signal it raises
// at its default as an interactive shell leaves it (the tool ignores it
// itself), the ephemeris's name taken by a folder, which fails only when the
// files written before it would have been put in place, and a period that
// ends before it starts. (The leap seconds and the clock once went in place
// first, and a failure after them lost the user's.)
TEST_F(KernelsProgramTest, ASetThatCannotBeWrittenWholeKeepsTheEarlierOne) {
  enum class Fault { FullDevice, FileSizeLimit, Folder, ReversedPeriod };
  const struct {
    Fault fault;
    const char* failed;
    const char* reason;
  } cases[] = {
      {Fault::FullDevice, "qent_synthetic.tf", "No space left on device"},
      {Fault::FullDevice, "qent_synthetic.tls", "No space left on device"},
      {Fault::FileSizeLimit, "qent_synthetic.bsp", "File too large"},
      {Fault::Folder, "qent_synthetic.bsp", "Is a directory"},
      {Fault::ReversedPeriod, "", "The period ends before it starts"},
  };
  const fs::path set = work / "set";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + " " + c.failed);
    fs::remove_all(set);
    const ProgramRun first = kernels("set 2031-03-01T00:00:00 2031-03-02T00:00:00");
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* edited : {"qent_synthetic.tls", "qent_synthetic.tsc"}) {
      const std::string file = (set / edited).string();
      qent_test::writeText(file, qent_test::readText(file) + "\nEdited by its user.\n");
    }
    std::string limit;
    std::string period = "2031-04-01T00:00:00 2031-04-03T00:00:00";
    switch (c.fault) {
      case Fault::FullDevice:
        fs::remove(set / c.failed);
        fs::create_symlink("/dev/full", set / c.failed);
        break;
      case Fault::FileSizeLimit:
        limit = fileSizeLimitFor(set, c.failed);
        break;
      case Fault::Folder:
        fs::remove(set / c.failed);
        fs::create_directory(set / c.failed);
        qent_test::writeText((set / c.failed / "inside.txt").string(), "kept");
        break;
      case Fault::ReversedPeriod:
        period = "2031-04-03T00:00:00 2031-04-01T00:00:00";
        break;
    }
    const std::map<std::string, std::string> earlier = folderBytes(set);
    // A kernel for a name that is not a regular file is written in the
    // system's temporary folder first.
    const fs::path temporaries = dir.path() / "tmp";
    fs::create_directory(temporaries);
    limit = "TMPDIR='" + temporaries.string() + "' && export TMPDIR && " + limit;
    // The tool inherits the disposition; a test runner that ignores the
    // signal would hide what the tool does itself.
    [[maybe_unused]] const qent_test::FileSizeSignalAtDefault fileSizeSignal;
    const ProgramRun run = kernels("set " + period, limit);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string named =
        *c.failed == '\0' ? std::string(c.reason)
                           : "Cannot write the file \"" + (set / c.failed).string() + "\": " + c.reason;
    EXPECT_EQ(run.err.rfind(named, 0), 0u) << run.err;
    EXPECT_TRUE(folderBytes(set) == earlier) << "the earlier set changed or temporaries were left";
    EXPECT_TRUE(fs::is_empty(temporaries));
  }
}

#if !defined(_WIN32)
// A link another user (uid 1002) made in a shared folder (mode 1777) to the
// user's own kernel folder: the tool given the link as its folder, or a
// folder to be made below it, makes and writes nothing through it, names
// the link, and the user's set stays as it was.
TEST_F(KernelsProgramTest, AnotherUsersLinkToTheFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the link to another user";
  const ProgramRun first = kernels("own 2031-03-01T00:00:00 2031-03-02T00:00:00");
  ASSERT_EQ(first.status, 0) << first.err;
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(work / "own", shared / "d");
  ASSERT_EQ(::lchown((shared / "d").c_str(), 1002, 1002), 0);
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(work / "own"))
    before[entry.path().filename().string()] = qent_test::readText(entry.path().string());
  // The folder itself, and one to be made below it.
  for (const std::string& folder : {(shared / "d").string(), (shared / "d" / "new").string()}) {
    const ProgramRun run = kernels("'" + folder + "' 2031-04-01T00:00:00 2031-04-03T00:00:00");
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("the link \"" + (shared / "d").string() +
                           "\" is another user's in a folder anyone may write into, and is not followed"),
              std::string::npos)
        << run.err;
  }
  std::map<std::string, std::string> after;
  for (const auto& entry : fs::directory_iterator(work / "own"))
    after[entry.path().filename().string()] = qent_test::readText(entry.path().string());
  EXPECT_TRUE(after == before) << "the set changed through the link";
}

// A FIFO another user (uid 1002) made under the meta-kernel's name in a
// shared kernel folder (mode 1777): the tool opened it to write in place
// and waited for a reader for good, holding the folder's lock. It is
// refused at once, naming the FIFO, and the set is not put in place. (A
// tool that still waits is ended after a minute, and fails the test.)
TEST_F(KernelsProgramTest, AnotherUsersFifoUnderAKernelsNameIsRefusedWithoutWaiting) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the FIFO to another user";
  const fs::path set = dir.path() / "shared";
  fs::create_directory(set);
  fs::permissions(set, fs::perms::all | fs::perms::sticky_bit);
  const std::string fifo = (set / "qent_synthetic.tm").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(::lchown(fifo.c_str(), 1002, 1002), 0);
  const ProgramRun run = kernels("'" + set.string() + "' 2031-04-01T00:00:00 2031-04-03T00:00:00", "timeout 60 ");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("Cannot write the file \"" + fifo + "\": the FIFO \"" + fifo +
                         "\" is another user's, and is not written into"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_FALSE(fs::exists(set / "qent_synthetic.bsp"));
}
// A folder another user (uid 1002) made first under the kernel folder's name
// in a shared folder (mode 1777), with a link in it to a file of the user's:
// the tool wrote the set through the link, the user's file replaced. It is
// refused, naming the folder and its owner. A team folder that user owns
// and made in a folder of their own is written into, but that user's link
// in it is not followed, whoever owns the folder. The user's file stays as
// it was, its bytes and its mode.
TEST_F(KernelsProgramTest, AFolderAnotherUserMadeFirstIsRefusedAndNoLinkOfTheirsIsFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the folders to another user";
  const fs::path notes = work / "notes.txt";
  qent_test::writeText(notes.string(), "my notes");
  fs::permissions(notes, fs::perms(0600));
  const fs::path shared = dir.path() / "shared";
  const fs::path team = dir.path() / "team";
  for (const fs::path& made : {shared, team}) fs::create_directory(made);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown(team.c_str(), 1002, 1002), 0);
  struct Case {
    fs::path folder;
    unsigned mode;
    bool link;
    std::string expected;  // in the tool's errors; "" when the set is written
  };
  const fs::path made = shared / "kernels";
  const fs::path teamKernels = team / "kernels";
  const Case cases[] = {
      {made, 0777, true,
       "Cannot create the kernel folder '" + made.string() + "': the folder \"" + made.string() +
           "\" is another user's (uid 1002), made in a folder others may write into, and is not entered"},
      {teamKernels, 0755, true,
       "Cannot write the file \"" + (teamKernels / "qent_synthetic.tm").string() + "\": the link \"" +
           (teamKernels / "qent_synthetic.tm").string() +
           "\" is another user's in a folder another user may write into, and is not followed"},
      {team / "open", 0777, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    fs::create_directory(c.folder);
    fs::permissions(c.folder, fs::perms(c.mode));
    ASSERT_EQ(::chown(c.folder.c_str(), 1002, 1002), 0);
    if (c.link) {
      fs::create_symlink(notes, c.folder / "qent_synthetic.tm");
      ASSERT_EQ(::lchown((c.folder / "qent_synthetic.tm").c_str(), 1002, 1002), 0);
    }
    const ProgramRun run = kernels("'" + c.folder.string() + "' 2031-04-01T00:00:00 2031-04-03T00:00:00");
    if (c.expected.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(fs::is_regular_file(c.folder / "qent_synthetic_attitude.bc"));
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(c.folder / "qent_synthetic.bsp"));
    }
  }
  EXPECT_EQ(qent_test::readText(notes.string()), "my notes");
  EXPECT_EQ(fs::status(notes).permissions(), fs::perms(0600));
}

// Entries another user (uid 1002) left under the lock file's name in a
// shared kernel folder (mode 1777): a second name of a file of the user's
// shared on purpose (mode 0666), which the tool took as its lock and made
// 0600; a FIFO, a link to that file, a folder, each of which left the
// folder unlocked without a word. The set is written, unlocked, the tool
// warning that it is and naming the entry and why; the entry and the
// user's file stay as they were.
TEST_F(KernelsProgramTest, AnEntryUnderTheLockFilesNameIsNamedAndNothingChangesThroughIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the entries to another user";
  const fs::path notes = work / "shared-notes.txt";
  qent_test::writeText(notes.string(), "shared notes");
  fs::permissions(notes, fs::perms(0666));
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* why;
  };
  const Case cases[] = {
      {"hard", [&](const fs::path& lock) { fs::create_hard_link(notes, lock); },
       "has 2 names, one of them another file's"},
      {"fifo", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }, "is a FIFO"},
      {"link", [&](const fs::path& lock) { fs::create_symlink(notes, lock); }, "is a link, which is not followed"},
      {"folder", [](const fs::path& lock) { fs::create_directory(lock); }, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path set = dir.path() / c.name;
    fs::create_directory(set);
    fs::permissions(set, fs::perms::all | fs::perms::sticky_bit);
    const fs::path lock = set / qent::kFolderLockFileName;
    c.plant(lock);
    if (!fs::is_regular_file(fs::symlink_status(lock))) {
      ASSERT_EQ(::lchown(lock.c_str(), 1002, 1002), 0);
    }
    const fs::file_type kind = fs::symlink_status(lock).type();
    const ProgramRun run = kernels("'" + set.string() + "' 2031-04-01T00:00:00 2031-04-03T00:00:00", "timeout 60 ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("WARNING: the folder \"" + set.string() + "\" is used unlocked: its lock file \"" +
                           lock.string() + "\" " + c.why + ", and is left as it is"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_regular_file(set / "qent_synthetic_attitude.bc"));
    EXPECT_EQ(fs::symlink_status(lock).type(), kind);
    EXPECT_EQ(qent_test::readText(notes.string()), "shared notes");
    EXPECT_EQ(fs::status(notes).permissions(), fs::perms(0666));
  }
}

// On an exFAT drive mounted for everyone (umask=0: every file open to all,
// its mode unchangeable), the folder the toolkit writes each kernel in could
// not be made the user's alone, and every set failed "Operation not
// permitted". A drive with no modes to keep, on which no folder has another
// owner, takes the set; nothing of its writing is left beside it.
TEST_F(KernelsProgramTest, ASetIsWrittenOnADriveMountedForEveryone) {
  const qent_test::FoldingDrive drive(dir.path(), qent_test::FoldingDrive::Kind::exfat);
  if (!drive.mounted()) GTEST_SKIP() << "no exFAT image could be mounted here (root, FUSE and a loop device needed)";
  const std::string set = drive / "kernels";
  const ProgramRun run = kernels("'" + set + "' 2031-04-01T00:00:00 2031-04-03T00:00:00");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(set)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"qent-folder.lock", "qent_synthetic.bsp", "qent_synthetic.tf",
                                             "qent_synthetic.tls", "qent_synthetic.tm", "qent_synthetic.tpc",
                                             "qent_synthetic.tsc", "qent_synthetic_attitude.bc"}));
}
#endif

}  // namespace
