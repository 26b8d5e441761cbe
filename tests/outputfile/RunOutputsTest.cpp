// The last guard of a run's outputs, at the moment each is put in place: an
// output whose target has become a file the run read, or an output the run
// put in place already, is refused with the old file kept, whatever name
// reaches the file; outside a run, and in the next one, the same file is
// written again as before.
#include "outputfile/OutputFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inputfile/FileLocation.h"
#include "inputfile/FilesRead.h"
#include "platform/Utf8Paths.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

class RunOutputsTest : public ::testing::Test {
protected:
  void SetUp() override {
    qent::WriteFailures::reset();
    qent::FilesRead::reset();
    fs::create_directory(dir.path() / "in");
    fs::create_directory(dir.path() / "out");
  }
  void TearDown() override { qent::FilesRead::reset(); }
  qent::WriteReporter recorder() {
    return [this](const std::string& text) { reports.push_back(text); };
  }
  std::string refusal(const std::string& target, const std::string& reason) const {
    return "Cannot write the file \"" + target + "\": " + reason;
  }

  qent_test::TempDir dir;
  std::vector<std::string> reports;
};

const char* const kReadFile = "it would replace a file the run reads";
const char* const kWrittenBefore = "it would replace an output the run wrote before it";

// Each name of a file the run read: its own, one through "..", a hard link.
TEST_F(RunOutputsTest, AnOutputOverAFileTheRunReadIsRefusedUnderEachOfItsNames) {
  const std::string input = dir / "in/plan.itl";
  qent_test::writeText(input, "the timeline\n");
  fs::create_hard_link(input, dir / "out/linked.itl");
  const qent::RunOutputs run;
  qent::FilesRead::note(input);
  for (const std::string& target : {input, dir / "out/../in/plan.itl", dir / "out/linked.itl"}) {
    SCOPED_TRACE(target);
    reports.clear();
    qent::WriteFailures::reset();
    EXPECT_FALSE(qent::writeWholeFile(target, "an output\n", recorder()));
    EXPECT_EQ(reports, std::vector<std::string>{refusal(target, kReadFile)});
    EXPECT_EQ(qent::WriteFailures::count(), 1u);
  }
  EXPECT_EQ(qent_test::readText(input), "the timeline\n");
  // No temporary is left beside either name.
  EXPECT_EQ(qent_test::folderNames((dir.path() / "in").string()), std::vector<std::string>{"plan.itl"});
  EXPECT_EQ(qent_test::folderNames((dir.path() / "out").string()), std::vector<std::string>{"linked.itl"});
}

// Outputs opened before their target became the run's own: a file read
// after the output was opened, and an earlier output put in place after a
// later one was opened under the same file, through a stream, as a handed
// file, or in a group (whose other member stays unwritten).
TEST_F(RunOutputsTest, AnOutputWhoseTargetBecameTheRunsOwnIsRefusedWhenPutInPlace) {
  const std::string events = dir / "out/events.evf";
  const std::string data = dir / "out/data.csv";
  const std::string fresh = dir / "out/fresh.csv";
  qent_test::writeText(events, "old events\n");
  const qent::RunOutputs run;
  {
    qent::OutputFile late(events, recorder());
    late.stream() << "an output\n";
    qent::FilesRead::note(events);
    EXPECT_FALSE(late.commit());
  }
  EXPECT_EQ(qent_test::readText(events), "old events\n");
  qent::OutputFile second(data, recorder());
  second.stream() << "second\n";
  qent::HandedOutputFile handed(dir / "out/./data.csv", recorder());
  qent_test::writeText(handed.writeName(), "handed\n");
  qent::OutputFile grouped(data, recorder());
  grouped.stream() << "grouped\n";
  qent::OutputFile partner(fresh, recorder());
  partner.stream() << "partner\n";
  EXPECT_TRUE(qent::writeWholeFile(data, "first\n", recorder()));
  EXPECT_FALSE(second.commit());
  EXPECT_FALSE(handed.publish());
  EXPECT_FALSE(qent::commitTogether({partner, grouped}));
  EXPECT_EQ(qent_test::readText(data), "first\n");
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(reports, (std::vector<std::string>{
                         refusal(events, kReadFile), refusal(data, kWrittenBefore),
                         refusal(dir / "out/./data.csv", kWrittenBefore), refusal(data, kWrittenBefore),
                         "Cannot write the file \"" + fresh + "\": not written, since \"" + data +
                             "\" could not be written with it"}));
  EXPECT_EQ(qent::WriteFailures::count(), 5u);
  EXPECT_EQ(qent_test::folderNames((dir.path() / "out").string()), (std::vector<std::string>{"data.csv", "events.evf"}));
}

// Another writer (a second export into the folder) replaces an output of the
// run, and the file system gives the number that frees to a file of its own
// (ext4 takes the lowest free number of the folder's group). That file is not
// the run's output: the run writes it. Before, the run took the number it
// remembered for its output's and refused "qentsat_mga.bc". The output's own
// place stays the run's, and so does its file under another name while it
// is the run's file.
TEST_F(RunOutputsTest, AFileThatGotTheNumberOfAReplacedOutputIsNotTheRuns) {
  const std::string placed = dir / "out/power.csv";
  const std::string alias = dir / "out/power_alias.csv";
  const std::string kernel = dir / "out/qentsat_mga.bc";
  const qent::RunOutputs run;
  ASSERT_TRUE(qent::writeWholeFile(placed, "the run's\n", recorder()));
  fs::create_hard_link(placed, alias);
  EXPECT_FALSE(qent::writeWholeFile(alias, "through a second name\n", recorder()));
  fs::remove(alias);
  qent::platform::FileIdentity number;
  ASSERT_TRUE(qent::platform::identityOf(placed, number));
  // The other writer's own rename over the output frees its number.
  const std::string other = dir / "out/power.csv.other";
  qent_test::writeText(other, "the other writer's\n");
  fs::rename(other, placed);
  // Its new files, until one gets the freed number (each kept, so that the
  // next takes the next free one).
  bool reused = false;
  for (int attempt = 0; attempt < 256 && !reused; ++attempt) {
    const std::string fresh = dir / ("out/new" + std::to_string(attempt));
    qent_test::writeText(fresh, "the other writer's kernel\n");
    qent::platform::FileIdentity identity;
    ASSERT_TRUE(qent::platform::identityOf(fresh, identity));
    reused = identity.device == number.device && identity.index == number.index;
    if (reused) fs::rename(fresh, kernel);
  }
  if (!reused) GTEST_SKIP() << "the file system gave the freed number to no new file";
  reports.clear();
  EXPECT_TRUE(qent::writeWholeFile(kernel, "the run's kernel\n", recorder()));
  EXPECT_EQ(qent_test::readText(kernel), "the run's kernel\n");
  EXPECT_FALSE(qent::writeWholeFile(placed, "again\n", recorder()));
  EXPECT_EQ(qent_test::readText(placed), "the other writer's\n");
  EXPECT_EQ(reports, std::vector<std::string>{refusal(placed, kWrittenBefore)});
}

// The guard is the run's: outside one nothing is refused, the next run starts
// with no output of its own, and a run opened inside another (a call from its
// callback) keeps the outer run's record.
TEST_F(RunOutputsTest, EachRunHasItsOwnOutputsAndNoRunRefusesNothing) {
  const std::string report = dir / "out/power_avg.out";
  const std::string input = dir / "in/units.def";
  qent_test::writeText(input, "units\n");
  qent::FilesRead::note(input);
  EXPECT_TRUE(qent::writeWholeFile(input, "units 2\n", recorder()));
  EXPECT_TRUE(qent::writeWholeFile(report, "1\n", recorder()));
  EXPECT_TRUE(qent::writeWholeFile(report, "2\n", recorder()));
  for (const char* content : {"3\n", "4\n"}) {
    const qent::RunOutputs run;
    EXPECT_TRUE(qent::writeWholeFile(report, content, recorder()));
    {
      const qent::RunOutputs inner;
      EXPECT_FALSE(qent::writeWholeFile(report, "inner\n", recorder()));
    }
    EXPECT_FALSE(qent::writeWholeFile(report, "again\n", recorder()));
  }
  EXPECT_EQ(qent_test::readText(report), "4\n");
  EXPECT_EQ(reports, std::vector<std::string>(4, refusal(report, kWrittenBefore)));
}

// Two files whose folders are not there yet, on a volume that takes
// canonically equivalent spellings for one name (macOS's APFS and HFS+):
// compared byte for byte, "né" with its accent as one character (C3 A9) and
// as "e" with a combining accent (65 CC 81) passed the session's check on a
// case-sensitive volume and clashed only once the first was written. They
// are one file there, telling case apart or not; on a volume that compares
// bytes they are two, and so are two that differ in case on one that
// tells it apart.
TEST(FileLocationTest, FilesWhoseFoldersAreMissingAreComparedAsTheirVolumeComparesNames) {
  using qent::platform::NameComparison;
  const std::string precomposed = "/v/n\xC3\xA9/a.csv";
  const std::string decomposed = "/v/ne\xCC\x81/a.csv";
  const std::string upper = "/v/N\xC3\x89/a.csv";
  const struct {
    NameComparison comparison;
    std::string one;
    std::string other;
    bool same;
  } cases[] = {
      {NameComparison::canonical, precomposed, decomposed, true},
      {NameComparison::canonicalFolded, precomposed, decomposed, true},
      {NameComparison::canonicalFolded, upper, decomposed, true},
      {NameComparison::canonical, upper, decomposed, false},
      {NameComparison::canonical, "/v/ne/a.csv", precomposed, false},
      {NameComparison::bytes, precomposed, decomposed, false},
      {NameComparison::bytes, precomposed, precomposed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.one + " " + c.other + " " + std::to_string(static_cast<int>(c.comparison)));
    qent::FileLocation one;
    qent::FileLocation other;
    one.place = qent::platform::pathFromUtf8(c.one);
    other.place = qent::platform::pathFromUtf8(c.other);
    one.placeNames = other.placeNames = c.comparison;
    EXPECT_EQ(qent::sameFile(one, other), c.same);
    EXPECT_EQ(qent::sameFile(other, one), c.same);
  }
}

}  // namespace
