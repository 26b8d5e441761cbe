// What a run read, told from what it is at the run's end: each kind of change
// is named, a file read again is taken as it is then, and an untouched one
// (even rewritten with its own bytes earlier) is not named.
#include "inputfile/InputStamps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(InputStamps, EachKindOfChangeIsNamed) {
  qent_test::TempDir dir;
  struct Change {
    const char* name;
    std::function<void(const std::string& file)> make;
    std::string what;  // empty: nothing changed
  };
  const Change changes[] = {
      {"untouched", [](const std::string&) {}, ""},
      {"grown", [](const std::string& file) { std::ofstream(file, std::ios::app | std::ios::binary) << "HOST LINE\n"; },
       "its size went from 8 to 18 bytes"},
      // Written over in place, as a line at the kernel's current offset is:
      // the size stays, the modification time moves on (here by 2 s more,
      // for a file system that counts whole seconds).
      {"overwritten",
       [](const std::string& file) {
         std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << "HOST";
         fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
       },
       "its modification time changed"},
      {"replaced",
       [&dir](const std::string& file) {
         qent_test::writeText(dir / "other", "12345678");
         fs::rename(dir / "other", file);
       },
       "another file has taken its name"},
      {"removed", [](const std::string& file) { fs::remove(file); }, "it is no longer there"},
  };
  qent::InputStamps::reset();
  for (const Change& change : changes) {
    const std::string file = dir / change.name;
    qent_test::writeText(file, "ABCDEFGH");
    qent::InputStamps::note(file);
  }
  // A file read again is taken as it is then.
  const std::string readAgain = dir / "read again";
  qent_test::writeText(readAgain, "first");
  qent::InputStamps::note(readAgain);
  qent_test::writeText(readAgain, "second text");
  qent::InputStamps::note(readAgain);
  for (const Change& change : changes) change.make(dir / change.name);

  std::vector<std::string> expected;
  for (const Change& change : changes) {
    if (!change.what.empty()) expected.push_back("\"" + (dir / change.name) + "\": " + change.what);
  }
  EXPECT_EQ(qent::InputStamps::changes(), expected);
  qent::InputStamps::reset();
  EXPECT_EQ(qent::InputStamps::changes(), std::vector<std::string>{});
}

// A stepped session's later reading: a file of an earlier reading alone (the
// session file, kept in memory) is no change of this one but a kept change,
// told once; a file read again, and a kernel read as the run goes, are this
// reading's.
TEST(InputStamps, AFileOfAnEarlierReadingAloneIsAKeptChangeToldOnce) {
  qent_test::TempDir dir;
  const std::string session = dir / "session.json";
  const std::string kernel = dir / "ephemeris.bsp";
  const std::string timeline = dir / "plan.itl";
  for (const std::string& file : {session, kernel, timeline}) qent_test::writeText(file, "ABCDEFGH");
  qent::InputStamps::reset();
  qent::InputStamps::note(session);
  qent::InputStamps::note(kernel, true);
  qent::InputStamps::newReading();
  qent::InputStamps::note(timeline);
  for (const std::string& file : {session, kernel, timeline}) {
    std::ofstream(file, std::ios::app | std::ios::binary) << "X";
  }
  const std::string grown = "\": its size went from 8 to 9 bytes";
  EXPECT_EQ(qent::InputStamps::changes(), (std::vector<std::string>{"\"" + kernel + grown, "\"" + timeline + grown}));
  EXPECT_EQ(qent::InputStamps::keptChanges(), std::vector<std::string>{"\"" + session + grown});
  EXPECT_EQ(qent::InputStamps::keptChanges(), std::vector<std::string>{});
  // Noted by a reader too, a kernel is still read as the run goes.
  qent::InputStamps::newReading();
  qent::InputStamps::note(kernel);
  qent::InputStamps::newReading();
  std::ofstream(kernel, std::ios::app | std::ios::binary) << "Y";
  EXPECT_EQ(qent::InputStamps::changes(), std::vector<std::string>{"\"" + kernel + "\": its size went from 9 to 10 bytes"});
  qent::InputStamps::reset();
}

}  // namespace
