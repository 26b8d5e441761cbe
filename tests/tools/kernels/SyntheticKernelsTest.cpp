#include "tools/kernels/SyntheticKernels.h"
#include "tools/kernels/SyntheticAttitude.h"

#include "attitude/toolkit/CSpice.h"
#include "platform/PathTexts.h"
#include "tests/support/EntrySwapper.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/tools/kernels/LoadedKernelSet.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace kernels = qent_kernels;

using qent_test::ephemerisTime;

// Every file of the set is in `folder`.
void expectWholeSetIn(const std::filesystem::path& folder) {
  for (const char* file : {"qent_synthetic.tm", "qent_synthetic.tls", "qent_synthetic.tsc", "qent_synthetic.tf",
                           "qent_synthetic.tpc", "qent_synthetic.bsp", "qent_synthetic_attitude.bc"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file;
  }
}

// The loaded ephemeris puts the spacecraft 6000 km from the target, where
// the tool places it.
void expectSpacecraftAtItsDistance() {
  double state[6];
  double lightTime = 0.0;
  spkezr_c(kernels::kSpacecraftName, ephemerisTime("2031-06-01T12:00:00"), "J2000", "NONE", kernels::kTargetName,
           state, &lightTime);
  ASSERT_FALSE(failed_c()) << qent_test::toolkitMessage();
  EXPECT_NEAR(std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]), 6000.0, 1e-6);
}

TEST(SyntheticKernelsTest, SetCoversThePeriodWithItsMargins) {
  qent_test::TempDir dir;
  qent_test::writeAndLoad(dir / "set", {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c());
  for (const char* utc : {"2031-05-31T00:00:01", "2031-06-01T12:00:00", "2031-06-02T23:59:59"}) {
    double state[6];
    double lightTime = 0.0;
    spkezr_c(kernels::kSpacecraftName, ephemerisTime(utc), "J2000", "NONE", kernels::kTargetName, state, &lightTime);
    ASSERT_FALSE(failed_c()) << utc;
    EXPECT_NEAR(std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]), 6000.0, 1e-6);
  }
  double state[6];
  double lightTime = 0.0;
  spkezr_c(kernels::kSpacecraftName, ephemerisTime("2031-06-04T00:00:00"), "J2000", "NONE", kernels::kTargetName, state,
           &lightTime);
  EXPECT_TRUE(failed_c());
  reset_c();

  // One second is 65536 ticks of the clock.
  double ticks0 = 0.0;
  double ticks1 = 0.0;
  sce2c_c(kernels::kClockId, ephemerisTime("2031-06-01T00:00:00"), &ticks0);
  sce2c_c(kernels::kClockId, ephemerisTime("2031-06-01T00:00:01"), &ticks1);
  EXPECT_NEAR(ticks1 - ticks0, kernels::kClockTicksPerSecond, 1e-3);

  SpiceInt frame = 0;
  namfrm_c(kernels::kSaMinusFrame, &frame);
  EXPECT_EQ(frame, kernels::kSaMinusFrameId);
  kclear_c();
}

// A folder named outside ASCII, as a user's folder on Windows is: the set is
// written there under its own names (the folder made from the UTF-8 text,
// not from its bytes widened one by one), and the toolkit, whose narrow
// calls read a name in the ANSI code page on Windows, loads the meta-kernel
// and what it lists and reads the ephemeris: 6000 km from the target, as in
// the case above.
TEST(SyntheticKernelsTest, ASetInAFolderNamedOutsideAsciiIsWrittenThereAndLoads) {
  qent_test::TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::u8path(u8"\u00dcbung d\u00e9mo") / "kernels";
  const kernels::KernelSet set =
      qent_test::writeAndLoad(folder.u8string(), {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c()) << qent_test::toolkitMessage();
  expectWholeSetIn(folder);
  EXPECT_EQ(set.metaKernel, (folder / "qent_synthetic.tm").generic_u8string());
  expectSpacecraftAtItsDistance();
  furnsh_c(qent::toolkitFileName(set.predictedAttitude).c_str());
  EXPECT_FALSE(failed_c()) << qent_test::toolkitMessage();
  reset_c();
  kclear_c();
}

// A folder in Windows's long form, in which the system resolves nothing:
// the set's names are joined with '\\' there, the meta-kernel lists them so,
// and the toolkit loads it and what it lists.
TEST(SyntheticKernelsTest, ASetInAFolderInTheLongFormIsWrittenThereAndLoads) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's form";
  qent_test::TempDir dir;
  std::string folder = (dir.path() / "long" / "kernels").string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  const std::string longFolder = "\\\\?\\" + folder;
  const kernels::KernelSet set = qent_test::writeAndLoad(longFolder, {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c()) << qent_test::toolkitMessage();
  EXPECT_EQ(set.metaKernel, longFolder + "\\qent_synthetic.tm");
  EXPECT_EQ(set.predictedAttitude, longFolder + "\\qent_synthetic_attitude.bc");
  expectWholeSetIn(dir.path() / "long" / "kernels");
  expectSpacecraftAtItsDistance();
  reset_c();
  kclear_c();
}

// An attitude kernel named the null device ("NUL" on Windows, in any folder
// and in the long form too, "/dev/null" on POSIX) is written by the toolkit
// and discarded. Its temporary, made in the system's temporary folder, was
// named after it ("NUL.XXXXXX.partial"), which Windows takes for the device
// as well, and the toolkit refused to create it ("Attempt to create new file
// ..."). In the long form the kernel became a file named NUL.
TEST(SyntheticKernelsTest, AnAttitudeKernelNamedTheNullDeviceIsWrittenAndDiscarded) {
  qent_test::TempDir dir;
  qent_test::writeAndLoad(dir / "set", {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c()) << qent_test::toolkitMessage();
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const std::vector<std::string> devices =
      windows ? std::vector<std::string>{"NUL", "nul.bc", dir / "NUL", qent_test::longForm(dir / "NUL")}
              : std::vector<std::string>{"/dev/null"};
  for (const std::string& device : devices) {
    EXPECT_NO_THROW(kernels::writeInertialAttitude(device, ephemerisTime("2031-06-01T00:00:00"),
                                                   ephemerisTime("2031-06-02T00:00:00")))
        << device;
    EXPECT_FALSE(failed_c()) << device << ": " << qent_test::toolkitMessage();
    reset_c();
  }
  EXPECT_EQ(qent_test::folderNames(dir.path().string()), std::vector<std::string>{"set"});
  kclear_c();
}

TEST(SyntheticKernelsTest, ThePredictedAttitudeHoldsTheSpacecraftFrameOnJ2000) {
  qent_test::TempDir dir;
  const kernels::KernelSet set = qent_test::writeAndLoad(dir / "set", {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  // Not loaded by the meta-kernel: the frame is unknown until the kernel is furnished.
  double rotation[3][3];
  pxform_c("J2000", kernels::kSpacecraftFrame, ephemerisTime("2031-06-01T10:00:00"), rotation);
  EXPECT_TRUE(failed_c());
  reset_c();
  furnsh_c(set.predictedAttitude.c_str());
  for (const char* utc : {"2031-05-31T00:00:30", "2031-06-01T10:17:03", "2031-06-02T23:59:00"}) {
    pxform_c("J2000", kernels::kSpacecraftFrame, ephemerisTime(utc), rotation);
    ASSERT_FALSE(failed_c()) << utc;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(rotation[i][j], i == j ? 1.0 : 0.0, 1e-12) << utc;
    }
  }
  kclear_c();
}

TEST(SyntheticKernelsTest, RefusesAPeriodThatEndsBeforeItStarts) {
  qent_test::TempDir dir;
  EXPECT_THROW(kernels::writeKernelSet(dir / "set", {"2031-06-02T00:00:00", "2031-05-01T00:00:00"}),
               std::runtime_error);
  EXPECT_THROW(kernels::writeKernelSet(dir / "set", {"not a time", "2031-05-01T00:00:00"}), std::runtime_error);
  EXPECT_FALSE(failed_c());
  qent_test::writeText(dir / "file", "x");
  EXPECT_THROW(kernels::writeKernelSet(dir / "file"), std::runtime_error);
}

#if defined(__linux__)
// Another user (uid 1002) swaps a folder of its own on the way to the
// kernel folder, in a shared folder (mode 1777), with its link to the
// user's private folder, again and again: a folder checked and then made by
// its path was made in the private folder whenever the swap fell in
// between. Each folder is made in the one above it as that one was opened:
// the private folder gets nothing, whatever the tool made or refused. (The
// period is refused after the folders are made, so each try stops there.)
TEST(SyntheticKernelsTest, AFolderSwappedOnTheWayGetsNoFolderOfTheSet) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  namespace fs = std::filesystem;
  constexpr long long kForger = 1002;
  constexpr int kTries = 2000;
  qent_test::TempDir dir;
  const fs::path shared = dir.path() / "shared";
  const fs::path own = dir.path() / "own";
  fs::create_directories(shared / "d");
  fs::create_directories(own);
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(own, fs::perms::owner_all);
  fs::permissions(shared / "d", fs::perms::all);
  fs::create_symlink(own, shared / "e");
  ASSERT_EQ(::lchown((shared / "d").c_str(), kForger, kForger), 0);
  ASSERT_EQ(::lchown((shared / "e").c_str(), kForger, kForger), 0);
  const qent_test::EntrySwapper swapper(kForger, (shared / "d").string(), (shared / "e").string());
  if (!swapper.started()) GTEST_SKIP() << "cannot run as uid 1002";
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const std::string folder = (shared / "d" / ("k" + std::to_string(attempt)) / "set").string();
    EXPECT_THROW(kernels::writeKernelSet(folder, {"not a time", "2031-05-01T00:00:00"}), std::runtime_error);
    reset_c();
    kclear_c();
  }
  EXPECT_EQ(qent_test::folderNames(own.string()), std::vector<std::string>{});
}
#endif

// The session's defaults that no key changes (the spacecraft id -28 of every
// attitude kernel, the antenna kernel's frames -28042 and -28046) get names
// of the set's own, while the set's spacecraft keeps its id.
TEST(SyntheticKernelsTest, NamesTheSessionDefaultsOfItsOwn) {
  qent_test::TempDir dir;
  qent_test::writeAndLoad(dir / "set", {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c());
  SpiceChar name[64];
  SpiceBoolean found = 0;
  bodc2n_c(kernels::kDefaultSpacecraftId, sizeof name, name, &found);
  ASSERT_TRUE(found);
  EXPECT_STREQ(name, "QENT_DEFAULT_SPACECRAFT");
  SpiceInt id = 0;
  bodn2c_c(kernels::kSpacecraftName, &id, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(id, -951);
  for (const auto& [frameId, frameName] :
       {std::pair{-28042, "QENT_DEFAULT_MGA_BOOM"}, {-28046, "QENT_DEFAULT_MGA_DISH"}}) {
    frmnam_c(frameId, sizeof name, name);
    EXPECT_STREQ(name, frameName);
  }
  EXPECT_FALSE(failed_c());
  kclear_c();
}

// The frames the wings and the dish turn from stand fixed on their parents:
// pxform of each into its parent is the rotation, by hand, of its axes.
TEST(SyntheticKernelsTest, TheZeroFramesStandFixedOnTheirParents) {
  qent_test::TempDir dir;
  qent_test::writeAndLoad(dir / "set", {"2031-06-01T00:00:00", "2031-06-02T00:00:00"});
  ASSERT_FALSE(failed_c());
  struct Case {
    const char* frame;
    const char* parent;
    double rows[3][3];
  };
  const Case cases[] = {
      {"ZORIX_SA+Y_ZERO", "QENTSAT_SPACECRAFT", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      // Half a turn about +X: the wing's +Y along the body's -Y, its normal +X still along +X.
      {"ZORIX_SA-Y_ZERO", "QENTSAT_SPACECRAFT", {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
      {"ZORIX_MGA_APM", "QENTSAT_SPACECRAFT", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      // Its +X along the boom's -Z, +Y along the boom's +X, +Z along the boom's -Y.
      {"ZORIX_MGA_EL_ZERO", "QENT_DEFAULT_MGA_BOOM", {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    for (const char* utc : {"2031-06-01T00:00:00", "2031-06-01T17:31:07"}) {
      double rotation[3][3];
      pxform_c(c.frame, c.parent, ephemerisTime(utc), rotation);
      ASSERT_FALSE(failed_c()) << c.frame;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(rotation[i][j], c.rows[i][j], 1e-15) << c.frame << " " << i << j;
      }
    }
  }
  kclear_c();
}

}  // namespace
