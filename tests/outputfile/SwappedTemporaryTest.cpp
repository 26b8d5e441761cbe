// A killed group's new file, checked at the one open through which its
// finisher renames it, moved away and another file put under its name
// before that rename (as anyone may in a folder anyone may write into, not
// sticky): the entry swapped in never takes the output's place. POSIX
// renames by name, finds the entry renamed is not the file checked and puts
// both back, naming the file; Windows renames the file it holds, which lands
// at the output whatever its name by then.
#include "outputfile/CommitRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/CallObserver.h"
#include "tests/support/CallHook.h"
#include "tests/support/KilledRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const std::string& file) { return fs::exists(file) ? qent_test::readText(file) : "(none)"; }

TEST(SwappedTemporaryTest, AKilledGroupsNewFileSwappedForAnotherBeforeItsRenameIsNeverReplacedByTheOther) {
  qent_test::TempDir dir;
  const std::string target = dir / "export.json";
  const std::string temporary = target + ".k3x9qa.partial";
  const std::string moved = dir / "held.partial";
  qent_test::writeText(target, "old export");
  qent_test::writeText(temporary, "new export");
  qent_test::leaveRecordsAsAKill({qent_test::newFileOutput(target, ".k3x9qa.partial")});
  qent::InterruptedCommits found;
  {
    // Once the record is read and the file checked: the rename is next.
    const qent_test::BeforeFirstCall swapped(qent::platform::Call::rename, [&] {
      fs::rename(temporary, moved);
      qent_test::writeText(temporary, "swapped in");
    });
    found = qent::finishInterruptedCommits({target});
  }
  EXPECT_EQ(contentOf(temporary), "swapped in");
#if defined(_WIN32)
  EXPECT_EQ(found.failure, "");
  EXPECT_EQ(found.finished.size(), 1U);
  EXPECT_EQ(contentOf(target), "new export");
  EXPECT_EQ(contentOf(moved), "(none)");
#else
  EXPECT_NE(found.failure.find("k3x9qa.partial\" was swapped for another entry while it was renamed"), std::string::npos)
      << found.failure;
  EXPECT_NE(found.failure.find("\"" + target + "\" cannot be put in place"), std::string::npos) << found.failure;
  EXPECT_EQ(found.finished.size(), 0U);
  EXPECT_EQ(contentOf(target), "old export");
  EXPECT_EQ(contentOf(moved), "new export");
#endif
}

}  // namespace
