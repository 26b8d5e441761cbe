#include "outputfile/OutputFile.h"
#include "platform/CallObserver.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CallHook.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/FileModes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) { return qent_test::folderNames(folder.string()); }

// A FIFO's reader that never blocks, so that what a writer sent waits in the
// pipe (Windows keeps no FIFO: -1 there).
int openReaderThatNeverBlocks(const std::string& fifo) {
#if defined(_WIN32)
  (void)fifo;
  return -1;
#else
  return ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class OutputFileTest : public ::testing::Test {
protected:
  void SetUp() override { qent::WriteFailures::reset(); }
  qent::WriteReporter recorder() {
    return [this](const std::string& text) { reports.push_back(text); };
  }

  qent_test::TempDir dir;
  std::vector<std::string> reports;
};

TEST_F(OutputFileTest, TheNewContentReplacesTheOldOnlyWhenCommitted) {
  const std::string path = dir / "data.csv";
  qent_test::writeText(path, "old run\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  {
    qent::OutputFile file(path, recorder());
    file.stream() << "new" << ',' << 1.5 << '\n';
    ASSERT_TRUE(file.flush());
    // While the run writes, the folder holds the old file and a temporary that says so.
    EXPECT_EQ(qent_test::readText(path), "old run\n");
    const auto names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "data.csv");
    EXPECT_TRUE(endsWith(names[1], ".partial")) << names[1];
    EXPECT_EQ(names[1].size(), std::string("data.csv").size() + qent::kTemporarySuffixLength);
    EXPECT_EQ(names[1].rfind("data.csv.", 0), 0u) << names[1];
    EXPECT_TRUE(file.commit());
    EXPECT_TRUE(file.committed());
  }
  EXPECT_EQ(qent_test::readText(path), "new,1.5\n");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"data.csv"});
  // The replaced file's permissions pass to its successor.
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  if (qent_test::kFileModesKept) {
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

TEST_F(OutputFileTest, AnOutputNotCommittedLeavesTheOldFileAndNoTemporary) {
  const std::string path = dir / "report.out";
  qent_test::writeText(path, "previous\n");
  {
    qent::OutputFile dropped(path);
    dropped.stream() << "half a report";
    dropped.flush();
  }
  {
    qent::OutputFile discarded(path);
    discarded.stream() << "another";
    discarded.discard();
    EXPECT_FALSE(discarded.commit());
  }
  EXPECT_EQ(qent_test::readText(path), "previous\n");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.out"});
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

// Each way a file cannot be written, with the system's reason in the message.
struct FailureCase {
  const char* name;
  // Prepares the folder; answers the target.
  std::function<std::string(const qent_test::TempDir&)> target;
  const char* reason;
};

class WriteFailureCases : public OutputFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureCases, AreReportedOnceNamingTheFileAndTheReason) {
  const FailureCase& c = GetParam();
  const std::string target = c.target(dir);
  const auto before = namesIn(dir.path());
  {
    qent::OutputFile file(target, recorder());
    // More than the buffer holds, in many writes: one message all the same.
    for (int line = 0; line < 2000; ++line) file.stream() << "line " << line << " of the output\n";
    file.flush();
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(file.commit());
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Cannot write the file \"" + target + "\": " + c.reason);
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
  // Nothing was left behind.
  EXPECT_EQ(namesIn(dir.path()), before);
}

const FailureCase kFailureCases[] = {
    {"FullDevice", [](const qent_test::TempDir&) { return std::string("/dev/full"); }, "No space left on device"},
    {"LinkToAFullDevice",
     [](const qent_test::TempDir& d) {
       fs::create_symlink("/dev/full", d / "simulation_data.csv");
       return d / "simulation_data.csv";
     },
     "No space left on device"},
    {"MissingFolder", [](const qent_test::TempDir& d) { return d / "no-such-folder/out.csv"; },
     "No such file or directory"},
    {"Folder",
     [](const qent_test::TempDir& d) {
       fs::create_directory(d / "out.csv");
       return d / "out.csv";
     },
     "Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailureCases, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& each) { return each.param.name; });

TEST_F(OutputFileTest, TheFailureCountGrowsOncePerOutput) {
  for (int k = 0; k < 3; ++k) {
    qent::OutputFile file("/dev/full");
    file.stream() << std::string(100000, 'x');
    file.commit();
  }
  EXPECT_EQ(qent::WriteFailures::count(), 3u);
  EXPECT_FALSE(qent::writeWholeFile(dir / "missing/x.txt", "text"));
  EXPECT_EQ(qent::WriteFailures::count(), 4u);
  qent::WriteFailures::reset();
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
  EXPECT_TRUE(qent::writeWholeFile(dir / "x.txt", "text"));
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
  EXPECT_EQ(qent_test::readText(dir / "x.txt"), "text");
}

// A file that grows past the process's file-size limit: the write fails with
// the system's reason and the old file is kept byte for byte.
TEST_F(OutputFileTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const std::string path = dir / "power.csv";
  const std::string old(3000, 'o');
  qent_test::writeText(path, old);
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        qent::OutputFile file(path, [&](const std::string& message) { text = message; });
        for (int row = 0; row < 1000; ++row) file.stream() << "2031-03-01T00:00:00,1234.5,1234.5\n";
        return file.commit() ? 0 : 1;
      },
      {4096, false});
  EXPECT_EQ(child.status, 1);
  EXPECT_EQ(child.text, "Cannot write the file \"" + path + "\": File too large");
  EXPECT_EQ(qent_test::readText(path), old);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"power.csv"});
}

// Killed half way: the output's name still holds the old file, and what was
// written lies under a name that says it is partial.
TEST_F(OutputFileTest, AKilledWriterLeavesTheOldFileAndAPartialOne) {
  const std::string path = dir / "attitude.txt";
  qent_test::writeText(path, "complete old file\n");
  const auto child = qent_test::runInChild([&](std::string&) -> int {
    qent::OutputFile file(path);
    file.stream() << "half of the new\n";
    file.flush();
    qent_test::endChildAtOnce();
  });
  EXPECT_EQ(child.status, -1);
  EXPECT_EQ(qent_test::readText(path), "complete old file\n");
  const auto names = namesIn(dir.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(endsWith(names[1], ".partial"));
  EXPECT_EQ(qent_test::readText(dir / names[1]), "half of the new\n");
}

// A folder the process may not write into: the system's reason, nothing created.
TEST_F(OutputFileTest, AFolderWithoutWritePermissionGivesItsReason) {
  const fs::path folder = dir.path() / "read-only";
  fs::create_directory(folder);
  qent_test::writeText((folder / "sc.csv").string(), "kept");
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        qent::OutputFile file((folder / "sc.csv").string(), [&](const std::string& message) { text = message; });
        file.stream() << "new";
        return file.commit() ? 0 : 1;
      },
      {-1, true});
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(child.status, 1);
  EXPECT_EQ(child.text, "Cannot write the file \"" + (folder / "sc.csv").string() + "\": Permission denied");
  EXPECT_EQ(qent_test::readText((folder / "sc.csv").string()), "kept");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"sc.csv"});
}

// Entries that are not regular files are written in place: nothing is
// created beside them and they stay what they are.
TEST_F(OutputFileTest, DevicesAndFifosAreWrittenInPlace) {
  {
    qent::OutputFile null("/dev/null", recorder());
    null.stream() << std::string(100000, 'x');
    EXPECT_TRUE(null.commit());
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const std::string fifo = dir / "pack.csv";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  std::string received;
  std::thread reader([&] { received = qent_test::readText(fifo); });
  {
    qent::OutputFile file(fifo, recorder());
    file.stream() << "a,b\n1,2\n";
    EXPECT_TRUE(file.commit());
  }
  reader.join();
  EXPECT_EQ(received, "a,b\n1,2\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"pack.csv"});
  EXPECT_TRUE(reports.empty());
}

// A link is followed: the file it names is replaced and the link stays a link.
TEST_F(OutputFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  fs::create_directory(dir.path() / "store");
  qent_test::writeText(dir / "store/real.csv", "old");
  fs::create_symlink(dir.path() / "store/real.csv", dir.path() / "link.csv");
  EXPECT_TRUE(qent::writeWholeFile(dir / "link.csv", "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
  EXPECT_EQ(qent_test::readText(dir / "store/real.csv"), "new");
  EXPECT_EQ(namesIn(dir.path() / "store"), std::vector<std::string>{"real.csv"});
}

// A link whose file does not exist yet gets it, as writing through the link
// would; a chain of links (relative ones from their own folder) is followed
// to its end.
TEST_F(OutputFileTest, ALinkToAFileNotYetWrittenAndAChainOfLinksStayLinks) {
  fs::create_directory(dir.path() / "store");
  fs::create_symlink("store/fresh.csv", dir.path() / "dangling.csv");
  fs::create_symlink("dangling.csv", dir.path() / "chain.csv");
  EXPECT_TRUE(qent::writeWholeFile(dir / "chain.csv", "first"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.csv"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.csv"));
  EXPECT_EQ(qent_test::readText(dir / "store/fresh.csv"), "first");
  EXPECT_EQ(namesIn(dir.path() / "store"), std::vector<std::string>{"fresh.csv"});
  // A link into a folder that does not exist fails like any missing folder.
  fs::create_symlink(dir.path() / "nowhere/file.csv", dir.path() / "lost.csv");
  EXPECT_FALSE(qent::writeWholeFile(dir / "lost.csv", "x", recorder()));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("No such file or directory"), std::string::npos) << reports[0];
  EXPECT_TRUE(fs::is_symlink(dir.path() / "lost.csv"));
}

TEST_F(OutputFileTest, AHandedOutputIsPlacedWhenPublishedAndDroppedOtherwise) {
  const std::string path = dir / "sc.bc";
  qent_test::writeText(path, "old kernel");
  {
    qent::HandedOutputFile output(path, recorder());
    const std::string name = output.writeName();
    // A fresh name that the writer creates itself, in a folder beside the
    // target that is the writer's alone.
    EXPECT_EQ(fs::path(name).parent_path().parent_path(), dir.path());
#if !defined(_WIN32)
    EXPECT_EQ(fs::status(fs::path(name).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    EXPECT_TRUE(endsWith(fs::path(name).parent_path().string(), ".partial"));
    EXPECT_EQ(fs::path(name).filename(), "sc.bc");
    EXPECT_EQ(name.size(), path.size() + qent::kTemporarySuffixLength);
    EXPECT_FALSE(fs::exists(name));
    qent_test::writeText(name, "new kernel");
    EXPECT_EQ(qent_test::readText(path), "old kernel");
    EXPECT_TRUE(output.publish());
  }
  EXPECT_EQ(qent_test::readText(path), "new kernel");
  {
    qent::HandedOutputFile output(path, recorder());
    qent_test::writeText(output.writeName(), "cut kern");
    output.fail("the kernel was cut short");
  }
  {
    qent::HandedOutputFile output(path, recorder());
    qent_test::writeText(output.writeName(), "never published");
  }
  EXPECT_EQ(qent_test::readText(path), "new kernel");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"sc.bc"});
  EXPECT_EQ(reports, std::vector<std::string>{"Cannot write the file \"" + path + "\": the kernel was cut short"});
  EXPECT_EQ(qent::WriteFailures::count(), 1u);

  qent::HandedOutputFile missing(dir / "no-folder/sc.bc", recorder());
  EXPECT_EQ(missing.writeName(), "");
  EXPECT_FALSE(missing.publish());
  EXPECT_EQ(reports.back(), "Cannot write the file \"" + (dir / "no-folder/sc.bc") + "\": No such file or directory");
}

// A kernel named outside ASCII, in an ASCII folder and in one named outside
// ASCII: the SPICE toolkit's narrow calls (the ANSI code page on Windows) are
// handed an ASCII temporary in that folder, which a narrow fopen creates, and the
// kernel is then under its own UTF-8 name, nothing else left in the folder. A
// temporary named after the target had no short 8.3 form yet on Windows, and
// the kernel was lost after the whole run.
TEST_F(OutputFileTest, AKernelNamedOutsideAsciiIsWrittenByTheToolkitsNarrowCallsUnderItsOwnName) {
  const auto ascii = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
  };
  const std::pair<const char*, const char*> kernels[] = {
      {"", u8"lage_\u00e9.bc"},
      {u8"\u00dcbung d\u00e9mo", u8"solar_\u00f8.bc"},
      {u8"ck \u00e4", u8"antenne_\u00e4.bc"},
  };
  for (const auto& [folderName, kernelName] : kernels) {
    const fs::path folder = dir.path() / fs::u8path(folderName);
    fs::create_directories(folder);
    const std::string target = (folder / fs::u8path(kernelName)).u8string();
    qent::HandedOutputFile output(target, recorder());
    const std::string narrow = output.toolkitWriteName(255);
    ASSERT_FALSE(narrow.empty()) << kernelName << ": " << (reports.empty() ? "" : reports.back());
    // The temporary's own name is ASCII; on Windows its folder is given in its short form too, where Linux's
    // calls take the UTF-8 folder itself.
    EXPECT_TRUE(ascii(narrow.substr(narrow.find_last_of("/\\") + 1))) << narrow;
#if defined(_WIN32)
    EXPECT_TRUE(ascii(narrow)) << narrow;
#endif
    std::FILE* written = std::fopen(narrow.c_str(), "wb");
    ASSERT_NE(written, nullptr) << narrow;
    std::fputs(kernelName, written);
    ASSERT_EQ(std::fclose(written), 0);
    ASSERT_TRUE(output.publish()) << (reports.empty() ? "" : reports.back());
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_directory()) names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<fs::path>{fs::u8path(kernelName)}) << kernelName;
    std::ifstream back(fs::u8path(target), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()), kernelName);
  }
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(qent::WriteFailures::count(), 0u);
}

// A device receives a copy of the written file; its temporary goes to the
// system's temporary folder and is removed.
TEST_F(OutputFileTest, AHandedOutputOnADeviceIsCopiedIntoIt) {
  for (const char* device : {"/dev/null", "/dev/full"}) {
    SCOPED_TRACE(device);
    reports.clear();
    qent::HandedOutputFile output(device, recorder());
    const std::string name = output.writeName();
    EXPECT_EQ(fs::path(name).parent_path().parent_path(), fs::temp_directory_path());
    qent_test::writeText(name, "kernel bytes");
    const bool full = std::string(device) == "/dev/full";
    EXPECT_EQ(output.publish(), !full);
    EXPECT_FALSE(fs::exists(name));
    if (full) {
      EXPECT_EQ(reports, std::vector<std::string>{"Cannot write the file \"/dev/full\": No space left on device"});
    } else {
      EXPECT_TRUE(reports.empty());
    }
  }
}

// A previous output the writer may not write is refused as a plain open
// refuses it ("Permission denied"), although a rename in a writable folder
// would replace it; it stays as it was, and nothing is left beside it. As
// root the writer runs as an unprivileged user, for whom the check applies.
TEST_F(OutputFileTest, APreviousOutputTheWriterMayNotWriteIsRefusedUntouched) {
  const std::string path = dir / "sc.csv";
  const std::string kernel = dir / "sc.bc";
  qent_test::writeText(path, "kept rows");
  qent_test::writeText(kernel, "kept kernel");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(kernel.c_str(), 0444), 0);
  fs::permissions(dir.path(), fs::perms::all);
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        const qent::WriteReporter report = [&](const std::string& message) { text += message + "\n"; };
        const bool written = qent::writeWholeFile(path, "new rows", report);
        qent::HandedOutputFile handed(kernel, report);
        const bool named = !handed.writeName().empty();
        return written || named || qent::WriteFailures::count() != 2 ? 1 : 0;
      },
      {-1, true});
  if (child.status == 121) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(child.status, 0) << child.text;
  EXPECT_EQ(child.text, "Cannot write the file \"" + path + "\": Permission denied\nCannot write the file \"" + kernel +
                            "\": Permission denied\n");
  EXPECT_EQ(qent_test::readText(path), "kept rows");
  EXPECT_EQ(qent_test::readText(kernel), "kept kernel");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"sc.bc", "sc.csv"}));
}

// A loop of links under an output's name fails as a plain open fails, and
// the links stay links: no regular file takes the name's place.
TEST_F(OutputFileTest, ALoopOfLinksFailsAsAPlainOpenDoes) {
  fs::create_symlink("b.csv", dir.path() / "a.csv");
  fs::create_symlink("a.csv", dir.path() / "b.csv");
  EXPECT_FALSE(qent::writeWholeFile(dir / "a.csv", "rows", recorder()));
  qent::HandedOutputFile kernel(dir / "b.csv", recorder());
  EXPECT_EQ(kernel.writeName(), "");
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"" + (dir / "a.csv") + "\": Too many levels of symbolic links",
                         "Cannot write the file \"" + (dir / "b.csv") + "\": Too many levels of symbolic links"}));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "a.csv"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "b.csv"));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
}

// Outputs committed together are all put in place, or none is: a failed
// write of one keeps the others' old files, and each of them is reported as
// not written because of it.
TEST_F(OutputFileTest, OutputsCommittedTogetherAreAllWrittenOrNone) {
  const std::string first = dir / "export.json";
  const std::string second = dir / "summary.txt";
  qent_test::writeText(first, "old export");
  qent_test::writeText(second, "old summary");
  {
    qent::OutputFile a(first, recorder());
    qent::OutputFile b(second, recorder());
    a.stream() << "new export";
    b.stream() << "new summary";
    EXPECT_TRUE(qent::commitTogether({a, b}));
    EXPECT_TRUE(a.committed() && b.committed());
  }
  EXPECT_EQ(qent_test::readText(first), "new export");
  EXPECT_EQ(qent_test::readText(second), "new summary");
  EXPECT_TRUE(reports.empty());
  {
    qent::OutputFile a(first, recorder());
    qent::OutputFile full("/dev/full", recorder());
    a.stream() << "third export";
    full.stream() << "summary";
    EXPECT_FALSE(qent::commitTogether({a, full}));
    EXPECT_FALSE(a.committed());
  }
  EXPECT_EQ(qent_test::readText(first), "new export");
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"/dev/full\": No space left on device",
                         "Cannot write the file \"" + first + "\": not written, since \"/dev/full\" could not be "
                         "written with it"}));
  EXPECT_EQ(qent::WriteFailures::count(), 2u);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"export.json", "summary.txt"}));
}

// The identities a group's record gives (its folder's, its own file's) are
// what tells its writer's files from others; where the system gives none
// (here refused at the N-th look at an identity after the record's
// creation), no record is written and the group fails cleanly: the old
// files stay, nothing is left beside them, the failure names the first
// output and the system's reason.
class IdentityRefusedAfterTheRecord : public qent::platform::CallObserver {
public:
  explicit IdentityRefusedAfterTheRecord(int n) : n_(n) { qent::platform::observeCalls(this); }
  ~IdentityRefusedAfterTheRecord() override { qent::platform::observeCalls(nullptr); }
  int before(qent::platform::Call call, const std::string& name, int) override {
    const std::string record = ".commit.partial";
    if (call == qent::platform::Call::create && name.size() > record.size() &&
        name.compare(name.size() - record.size(), record.size(), record) == 0)
      created_ = true;
    return created_ && call == qent::platform::Call::identity && --n_ == 0 ? EIO : 0;
  }

private:
  int n_;
  bool created_ = false;
};

// Outputs committed while a call holds them (a single file, a whole text, a
// group, a handed kernel): each commit answers true and changes nothing of
// the user's, the written files waiting under their temporary names; then
// either all are put in place, in their order, or all dropped, every old file
// kept and no temporary left. A placement that fails (a folder has taken the
// destination's name since) is reported through the reporter given then, the
// writers' own gone, and the other outputs are put in place all the same.
TEST_F(OutputFileTest, HeldOutputsArePutInPlaceTogetherOrDropped) {
  struct Case {
    const char* name;
    bool putInPlace;
    bool destinationTaken;  // a folder in place of "single.csv" before the placement
  };
  const std::vector<std::string> files = {"single.csv", "whole.txt", "export.json", "summary.txt", "sc.bc"};
  for (const Case& c : {Case{"put in place", true, false}, Case{"dropped", false, false},
                        Case{"put in place, one refused", true, true}}) {
    SCOPED_TRACE(c.name);
    qent_test::TempDir folder;
    for (const std::string& file : files) qent_test::writeText(folder / file, "old " + file);
    reports.clear();
    qent::WriteFailures::reset();
    std::vector<std::string> placementReports;
    {
      qent::HeldOutputs held;
      {
        qent::OutputFile single(folder / "single.csv", recorder());
        single.stream() << "new single.csv";
        EXPECT_TRUE(single.commit());
        EXPECT_TRUE(single.committed());
        EXPECT_TRUE(qent::writeWholeFile(folder / "whole.txt", "new whole.txt", recorder()));
        qent::OutputFile a(folder / "export.json", recorder());
        qent::OutputFile b(folder / "summary.txt", recorder());
        a.stream() << "new export.json";
        b.stream() << "new summary.txt";
        EXPECT_TRUE(qent::commitTogether({a, b}));
        qent::HandedOutputFile kernel(folder / "sc.bc", recorder());
        qent_test::writeText(kernel.writeName(), "new sc.bc");
        EXPECT_TRUE(kernel.publish());
      }
      EXPECT_EQ(qent::HeldOutputs::count(), 5u);
      for (const std::string& file : files) EXPECT_EQ(qent_test::readText(folder / file), "old " + file) << file;
      EXPECT_EQ(namesIn(folder.path()).size(), 2 * files.size());
      if (c.destinationTaken) {
        fs::remove(folder / "single.csv");
        fs::create_directories(folder.path() / "single.csv" / "inside");
      }
      if (c.putInPlace) {
        EXPECT_EQ(held.putInPlace([&](const std::string& text) { placementReports.push_back(text); }),
                  !c.destinationTaken);
      }
    }
    EXPECT_EQ(qent::HeldOutputs::count(), 0u);
    for (const std::string& file : files) {
      if (c.destinationTaken && file == "single.csv") continue;
      EXPECT_EQ(qent_test::readText(folder / file), (c.putInPlace ? "new " : "old ") + file) << file;
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"export.json", "sc.bc", "single.csv", "summary.txt",
                                                                "whole.txt"}));
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
    if (c.destinationTaken) {
      ASSERT_EQ(placementReports.size(), 1u) << ::testing::PrintToString(placementReports);
      EXPECT_EQ(placementReports[0].rfind("Cannot write the file \"" + (folder / "single.csv") + "\": ", 0), 0u)
          << placementReports[0];
      EXPECT_EQ(qent::WriteFailures::count(), 1u);
    } else {
      EXPECT_TRUE(placementReports.empty()) << ::testing::PrintToString(placementReports);
      EXPECT_EQ(qent::WriteFailures::count(), 0u);
    }
  }
  // Once the hold is over, a commit puts its output in place at once.
  EXPECT_TRUE(qent::writeWholeFile(dir / "after.txt", "at once"));
  EXPECT_EQ(qent_test::readText(dir / "after.txt"), "at once");
}

TEST_F(OutputFileTest, AGroupWhoseRecordCannotTellItsIdentitiesIsNotWritten) {
  const std::string first = dir / "export.json";
  const std::string second = dir / "summary.txt";
  qent_test::writeText(first, "old export");
  // The folder's identity, then the record's own.
  for (int n : {1, 2}) {
    reports.clear();
    {
      qent::OutputFile a(first, recorder());
      qent::OutputFile b(second, recorder());
      a.stream() << "new export";
      b.stream() << "new summary";
      const IdentityRefusedAfterTheRecord refused(n);
      EXPECT_FALSE(qent::commitTogether({a, b})) << n;
    }
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Cannot write the file \"" + first + "\": " + qent::platform::reason(EIO),
                           "Cannot write the file \"" + second + "\": not written, since \"" + first +
                               "\" could not be written with it"}))
        << n;
    EXPECT_EQ(qent_test::readText(first), "old export") << n;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"export.json"}) << n;
  }
}

// A group takes the longest name a single output takes (its temporary's
// name, ".XXXXXX.partial" longer, the longest the file system takes): the
// group's record beside it, named after the first output, may not need a
// longer name, or the group would fail after the whole run.
// (POSIX: a Windows path of that length is longer than the system's usual
// limit of a whole path.)
#if !defined(_WIN32)
TEST_F(OutputFileTest, OutputsCommittedTogetherTakeTheLongestNameASingleOutputTakes) {
  const long longestName = pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longestName, static_cast<long>(qent::kTemporarySuffixLength) + 8);
  const std::size_t stem = static_cast<std::size_t>(longestName) - qent::kTemporarySuffixLength - 4;
  const std::string name = std::string(stem, 'e') + ".csv";
  const std::string first = dir / name;
  const std::string second = dir / "summary.txt";
  ASSERT_TRUE(qent::writeWholeFile(first, "single", recorder())) << (reports.empty() ? "" : reports.back());
  {
    qent::OutputFile a(first, recorder());
    qent::OutputFile b(second, recorder());
    a.stream() << "new export";
    b.stream() << "new summary";
    EXPECT_TRUE(qent::commitTogether({a, b}));
  }
  EXPECT_EQ(qent_test::readText(first), "new export");
  EXPECT_EQ(qent_test::readText(second), "new summary");
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{name, "summary.txt"}));
}
#endif

// A group is recorded in each of its folders; when one folder takes no
// record, the failure names that folder's output, not the group's first: the
// record of "y" refused as a full disk refuses it. The first output was
// named.
TEST_F(OutputFileTest, AGroupNamesTheOutputWhoseFolderTakesNoRecord) {
  // Refuses to create the records named after "y" (ENOSPC).
  class RecordOfYRefused : public qent::platform::CallObserver {
  public:
    int before(qent::platform::Call call, const std::string& name, int) override {
      const std::string entry = qent::platform::entryName(name);
      const std::string record = ".commit.partial";
      const bool recordOfY = entry.rfind("y.", 0) == 0 && entry.size() > record.size() &&
                             entry.compare(entry.size() - record.size(), record.size(), record) == 0;
      return call == qent::platform::Call::create && recordOfY ? ENOSPC : 0;
    }
  } refused;
  const std::string deep = dir / "summaries";
  fs::create_directories(deep);
  const std::string first = dir / "x.json";
  const std::string second = deep + "/y";
  {
    qent::OutputFile a(first, recorder());
    qent::OutputFile b(second, recorder());
    a.stream() << "export";
    b.stream() << "summary";
    EXPECT_TRUE(a.flush() && b.flush());
    qent::platform::observeCalls(&refused);
    EXPECT_FALSE(qent::commitTogether({a, b}));
    qent::platform::observeCalls(nullptr);
  }
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"" + second + "\": " + qent::platform::reason(ENOSPC),
                         "Cannot write the file \"" + first + "\": not written, since \"" + second +
                             "\" could not be written with it"}));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(qent_test::folderNames(deep).empty());
}

// A folder made under the record's name as the record is about to be put in
// place (by anyone who watches the folder's names): the failure names the
// record and the entry in its way, not the bare "Is a directory" of the
// group's first output; the old files stay and the folder is left as it is.
TEST_F(OutputFileTest, AnEntryInTheWayOfAGroupsRecordIsNamed) {
  const std::string first = dir / "x.json";
  const std::string second = dir / "y.txt";
  qent_test::writeText(first, "old export");
  qent_test::writeText(second, "old summary");
  std::string planted;
  {
    qent::OutputFile a(first, recorder());
    qent::OutputFile b(second, recorder());
    a.stream() << "export";
    b.stream() << "summary";
    // The first rename of a group is its record's.
    const qent_test::BeforeFirstCall plant(qent::platform::Call::rename, [&] {
      for (const std::string& name : namesIn(dir.path())) {
        const std::string suffix = ".commit.partial";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
          planted = dir / name.substr(0, name.size() - std::string(".partial").size());
      }
      fs::create_directory(planted);
    });
    EXPECT_FALSE(qent::commitTogether({a, b}));
  }
  ASSERT_FALSE(planted.empty());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "Cannot write the file \"" + first + "\": the record of its group \"" + planted +
                                 "\" cannot be written: \"" + planted + "\" is in its way (a folder)");
  EXPECT_EQ(qent_test::readText(first), "old export");
  EXPECT_EQ(qent_test::readText(second), "old summary");
  EXPECT_TRUE(fs::is_directory(planted));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"x.json", fs::path(planted).filename().string(), "y.txt"}));
}

#if defined(_WIN32)
// A group's folder is held while the group is put in place: renamed away
// in the middle of its commit (at its first second name), it is refused,
// and the group goes into the folder it opened, under its own name.
TEST_F(OutputFileTest, AGroupsFolderCannotBeRenamedAwayDuringItsCommit) {
  const fs::path work = dir.path() / "work";
  fs::create_directories(work);
  qent_test::writeText((work / "export.json").string(), "old export");
  std::error_code renamed;
  {
    qent::OutputFile a((work / "export.json").string(), recorder());
    qent::OutputFile b((work / "summary.txt").string(), recorder());
    a.stream() << "new export";
    b.stream() << "new summary";
    const qent_test::BeforeFirstCall moved(qent::platform::Call::link,
                                           [&] { fs::rename(work, dir.path() / "moved", renamed); });
    EXPECT_TRUE(qent::commitTogether({a, b}));
  }
  EXPECT_TRUE(renamed) << "the folder was renamed during its commit";
  EXPECT_EQ(qent_test::readText((work / "export.json").string()), "new export");
  EXPECT_EQ(qent_test::folderNames(work.string()), (std::vector<std::string>{"export.json", "summary.txt"}));
  EXPECT_EQ(reports, std::vector<std::string>{});
}
#endif

// A handed output (the toolkit's kernel) for the null device is written in
// the system's temporary folder under a name that is no device's there, and
// discarded: on Windows "NUL", with any extension, names the device in every
// folder, and its temporary "NUL.XXXXXX.partial" was the device again, which
// the toolkit refused to create.
TEST_F(OutputFileTest, AHandedOutputForTheNullDeviceIsWrittenAsAFileAndDiscarded) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const std::vector<std::string> devices =
      windows ? std::vector<std::string>{"NUL", "nul.bc", dir / "Nul.bc"} : std::vector<std::string>{"/dev/null"};
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    qent::HandedOutputFile output(device, recorder());
    const std::string name = output.writeName();
    ASSERT_FALSE(name.empty()) << (reports.empty() ? "" : reports.back());
    EXPECT_EQ(qent::platform::reservedDeviceName(name, qent::platform::PathRules::windows), "") << name;
    qent::platform::EntryStatus status;
    EXPECT_NE(qent::platform::statusOf(name, status), 0) << name << " is there before it is written";
    qent_test::writeText(name, "kernel bytes");
    ASSERT_EQ(qent::platform::statusOf(name, status), 0) << name;
    EXPECT_TRUE(status.regular) << name;
    EXPECT_TRUE(output.publish());
    EXPECT_NE(qent::platform::statusOf(name, status), 0) << name << " is left";
  }
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
}

// When a later output cannot be put in place (its name taken by a folder
// after it was opened), those already in place get their old content back,
// and one that did not exist before is removed again.
TEST_F(OutputFileTest, OutputsCommittedTogetherPutBackWhatALaterRenameCouldNotReplace) {
  const std::string replaced = dir / "export.json";
  const std::string created = dir / "fresh.json";
  const std::string blocked = dir / "summary.txt";
  qent_test::writeText(replaced, "old export");
  ASSERT_EQ(chmod(replaced.c_str(), 0640), 0);
  {
    qent::OutputFile a(replaced, recorder());
    qent::OutputFile b(created, recorder());
    qent::OutputFile c(blocked, recorder());
    a.stream() << "new export";
    b.stream() << "new file";
    c.stream() << "new summary";
    fs::create_directory(blocked);
    qent_test::writeText(dir / "summary.txt/inside", "x");
    EXPECT_FALSE(qent::commitTogether({a, b, c}));
  }
  EXPECT_EQ(qent_test::readText(replaced), "old export");
  struct stat info {};
  ASSERT_EQ(stat(replaced.c_str(), &info), 0);
  if (qent_test::kFileModesKept) {
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_FALSE(fs::exists(created));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], "Cannot write the file \"" + blocked + "\": Is a directory");
  EXPECT_EQ(reports[1], "Cannot write the file \"" + replaced + "\": not written, since \"" + blocked +
                            "\" could not be written with it");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"export.json", "summary.txt"}));
}

// An old output its owner may write but not read (mode 0200) is replaced,
// as a plain open for writing replaces it: the new file takes that mode
// before its rename, and the flush before the rename may not need to read
// it. The roll-back of a group gives such an old file back as any other.
TEST_F(OutputFileTest, AnOldOutputItsWriterMayWriteButNotReadIsReplacedAndGivenBack) {
  if (!qent_test::kFileModesKept) GTEST_SKIP() << "no permission bits";
  const std::string single = dir / "single.csv";
  const std::string replaced = dir / "export.json";
  const std::string blocked = dir / "summary.txt";
  fs::permissions(dir.path(), fs::perms::all);
  const auto child = qent_test::runInChild(
      [&](std::string& text) {
        const qent::WriteReporter report = [&](const std::string& message) { text += message + "\n"; };
        qent_test::writeText(single, "old rows");
        qent_test::writeText(replaced, "old export");
        if (chmod(single.c_str(), 0200) != 0 || chmod(replaced.c_str(), 0200) != 0) return 2;
        if (!qent::writeWholeFile(single, "new rows", report)) return 3;
        qent::OutputFile a(replaced, report);
        qent::OutputFile c(blocked, report);
        a.stream() << "new export";
        c.stream() << "new summary";
        fs::create_directory(blocked);
        qent_test::writeText(dir / "summary.txt/inside", "x");
        return qent::commitTogether({a, c}) ? 1 : 0;
      },
      {-1, true});
  if (child.status == 121) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(child.status, 0) << child.text;
  EXPECT_EQ(qent_test::readText(single), "new rows");
  EXPECT_EQ(qent_test::readText(replaced), "old export");
  for (const std::string& file : {single, replaced}) {
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0200u) << file;
  }
  EXPECT_EQ(child.text, "Cannot write the file \"" + blocked + "\": Is a directory\nCannot write the file \"" +
                            replaced + "\": not written, since \"" + blocked + "\" could not be written with it\n");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"export.json", "single.csv", "summary.txt"}));
}

// A kernel the toolkit wrote goes with the text files of its set: when it
// cannot be copied into the device its name leads to, the files renamed
// before it get their old content back, and its temporary goes.
TEST_F(OutputFileTest, AHandedOutputThatFailsLastTakesTheRenamedOnesBack) {
  const std::string text = dir / "set.tm";
  qent_test::writeText(text, "old meta-kernel");
  std::string kernelName;
  {
    qent::OutputFile meta(text, recorder());
    meta.stream() << "new meta-kernel";
    qent::HandedOutputFile kernel("/dev/full", recorder());
    kernelName = kernel.writeName();
    qent_test::writeText(kernelName, "kernel bytes");
    EXPECT_FALSE(qent::commitTogether({kernel, meta}));
  }
  EXPECT_EQ(qent_test::readText(text), "old meta-kernel");
  EXPECT_FALSE(fs::exists(kernelName));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"set.tm"});
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"/dev/full\": No space left on device",
                         "Cannot write the file \"" + text + "\": not written, since \"/dev/full\" could not be "
                         "written with it"}));
}

// An entry written in place cannot be taken back: it receives its copy only
// once every rename of its group succeeded. Here a later rename fails (the
// name taken by a folder after it was opened), and the FIFO's reader gets
// nothing, whatever the order the outputs were given in.
TEST_F(OutputFileTest, AnEntryWrittenInPlaceReceivesNothingWhenARenameOfItsGroupFails) {
  const std::string fifo = dir / "pack.bc";
  ASSERT_TRUE(qent_test::makeFifo(fifo));
  // A reader that never blocks: the copy's open finds it, and what was
  // written waits in the pipe.
  const int reader = openReaderThatNeverBlocks(fifo);
  ASSERT_GE(reader, 0);
  const std::string blocked = dir / "summary.txt";
  std::string kernelName;
  {
    qent::HandedOutputFile kernel(fifo, recorder());
    kernelName = kernel.writeName();
    qent_test::writeText(kernelName, "kernel bytes");
    qent::OutputFile summary(blocked, recorder());
    summary.stream() << "new summary";
    fs::create_directory(blocked);
    EXPECT_FALSE(qent::commitTogether({kernel, summary}));
  }
  char received[64];
  const auto size = ::read(reader, received, sizeof received);
  ::close(reader);
  EXPECT_LE(size, 0) << std::string(received, size > 0 ? static_cast<std::size_t>(size) : 0);
  EXPECT_FALSE(fs::exists(kernelName));
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Cannot write the file \"" + blocked + "\": Is a directory",
                         "Cannot write the file \"" + fifo + "\": not written, since \"" + blocked +
                             "\" could not be written with it"}));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"pack.bc", "summary.txt"}));
}

}  // namespace
