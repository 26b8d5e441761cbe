// The run's file identities in both builds: an existing file is known by
// who it is (device and inode, on Windows volume serial number and file
// index), whatever name reaches it, so a second name of an input clashes and
// a copy of it, or any other file, does not.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
