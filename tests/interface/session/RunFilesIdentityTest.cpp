// The run's file identities in both builds: an existing file is known by
// who it is (device and inode, on Windows volume serial number and file
// index), whatever name reaches it, so a second name of an input clashes and
// a copy of it, or any other file, does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interface/session/RunFiles.h"
#include "outputfile/PlatformFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

using qent::NamedFile;

TEST(RunFileIdentity, ASecondNameOfAnInputClashesAndOtherFilesDoNot) {
  qent_test::TempDir dir;
  fs::create_directories(dir.path() / "in");
  fs::create_directories(dir.path() / "out");
  qent_test::writeText(dir / "in/units.def", "units\n");
  qent_test::writeText(dir / "in/events.evf", "events\n");
  qent_test::writeText(dir / "out/copy.def", "units\n");
  // Outputs that exist already, as in a second run: each is a file of its own.
  qent_test::writeText(dir / "out/a.csv", "a\n");
  qent_test::writeText(dir / "out/b.csv", "b\n");
  ASSERT_EQ(qent::platform::linkFile(dir / "in/units.def", dir / "out/linked.def"), 0);
  const std::vector<NamedFile> inputs{{"\"unitFileName\"", dir / "in/units.def"},
                                      {"\"eventFile\"", dir / "in/events.evf"}};
  EXPECT_EQ(qent::outputClashes(inputs, {{"\"a\"", dir / "out/a.csv"},
                                         {"\"b\"", dir / "out/b.csv"},
                                         {"\"copy\"", dir / "out/copy.def"},
                                         {"\"new\"", dir / "out/new.csv"}}),
            std::vector<std::string>{});
  const std::vector<std::string> clashes = qent::outputClashes(inputs, {{"\"linked\"", dir / "out/linked.def"}});
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].rfind("\"linked\" would replace \"unitFileName\": ", 0), 0u) << clashes[0];
  // One existing output named twice, once through "..".
  const std::vector<std::string> twice =
      qent::outputClashes({}, {{"\"a\"", dir / "out/a.csv"}, {"\"again\"", dir.path() / "in" / ".." / "out" / "a.csv"}});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].rfind("\"again\" and \"a\" name one file: ", 0), 0u) << twice[0];
}

// A file named outside ASCII, by its UTF-8 text (as the readers list the
// files they open, and a host names its log) or by a path: both name one
// file, so an output over such an input clashes. On Windows the text was once
// made a path by widening its bytes one by one, which named no file, and the
// output would have replaced the input unseen.
TEST(RunFileIdentity, AFileNamedOutsideAsciiByItsTextIsTheFileItNames) {
  qent_test::TempDir dir;
  const fs::path folder = dir.path() / fs::u8path(u8"\u00dcbung d\u00e9mo");
  fs::create_directories(folder);
  const fs::path input = folder / fs::u8path(u8"donn\u00e9es_\u00e9.csv");
  std::ofstream(input) << "a,b\n";
  const std::vector<std::string> clashes =
      qent::outputClashes({{"\"a file the run reads\"", input.u8string()}}, {{"\"power\"", input}});
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].rfind("\"power\" would replace \"a file the run reads\": ", 0), 0u) << clashes[0];
  // Not written yet: where it would be created.
  const fs::path fresh = folder / fs::u8path(u8"r\u00e9sultat.csv");
  EXPECT_EQ(qent::outputClashes({}, {{"\"one\"", fresh.u8string()}, {"\"two\"", fresh}}).size(), 1u);
}

}  // namespace
