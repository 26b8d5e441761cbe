/*
 * Exercises the wrapper against the real toolkit and the synthetic kernel set: kernel lists, pool
 * values, CK comments, names and pending errors. The fixture loads the set before each test and
 * unloads it afterwards, because the toolkit keeps kernels and error state for the whole process.
 * Comments are written through the wrapper but read back through the toolkit directly, so the
 * check of the written lines does not depend on the wrapper's own reading.
 */
#include "attitude/spice/SPICEWrapper.h"

#include "attitude/toolkit/CSpice.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qent_test::SyntheticKernelSet;
using sims::SPICEWrapper;

class SPICEWrapperTest : public ::testing::Test {
protected:
  void SetUp() override { SyntheticKernelSet::load(); }
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  // Opens (or creates) a CK, adds the comment lines and one small segment
  // (the toolkit closes no CK without segments), and closes it.
  void writeCommentedKernel(const std::string& file, const std::vector<std::string>& lines) const {
    std::int64_t handle = 0;
    wrapper.spice_ckopn_append(file.c_str(), file.c_str(), 0, &handle);
    // A fatal assertion in this helper ends only the helper; the calling test carries on to its
    // own checks.
    ASSERT_FALSE(wrapper.spice_failed());
    for (const std::string& line : lines) {
      wrapper.spice_dafac(handle, line);
    }
    // Two identity quaternions of four numbers each fill the 8 packet values, one per tick time.
    // The single interpolation interval starts at ticks[0], so the array of times also serves as
    // the list of interval starts.
    const double ticks[2] = {1.0e6, 2.0e6};
    const double packets[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    wrapper.spice_ckw05(handle, SPICEWrapper::CK05_LAGRANGE_QUATERNIONS, 1, ticks[0], ticks[1],
                        qent_kernels::kSpacecraftFrameId, "J2000", false, "test", 2, ticks, packets,
                        1.0 / 65536, 1, ticks);
    ASSERT_FALSE(wrapper.spice_failed());
    wrapper.spice_ckcls(handle);
    ASSERT_FALSE(wrapper.spice_failed());
  }

  static std::vector<std::string> readComments(const std::string& file) {
    SpiceInt handle = 0;
    dafopr_c(file.c_str(), &handle);
    if (failed_c()) {
      reset_c();
      ADD_FAILURE() << "cannot open " << file;
      return {};
    }
    std::vector<std::string> lines;
    SpiceBoolean done = 0;
    while (!done) {
      // Each row holds 1000 characters and the terminator, so a comment line of the full 1000
      // comes back uncut. The toolkit continues where the previous call stopped, ten lines at a
      // time, until it sets done.
      char buffer[10][1001];
      SpiceInt n = 0;
      dafec_c(handle, 10, 1001, &n, buffer, &done);
      if (failed_c()) {
        ADD_FAILURE() << "cannot read the comments of " << file;
        // The reset must come before the close below: with an error pending, dafcls_c would return
        // at once and leave the file open.
        reset_c();
        break;
      }
      for (SpiceInt i = 0; i < n; ++i) {
        lines.emplace_back(buffer[i]);
      }
    }
    dafcls_c(handle);
    return lines;
  }

  SPICEWrapper wrapper;
  // Destroyed after TearDown has run, so a CK loaded from this folder is already unloaded by then.
  qent_test::TempDir dir;
};

TEST_F(SPICEWrapperTest, LoadedKernelsAreSortedByDescendingType) {
  const std::string ck = dir / "empty.bc";
  writeCommentedKernel(ck, {"x"});
  wrapper.spice_furnsh(ck.c_str());
  char message[1841] = {0};
  wrapper.spice_getmsg("LONG", sizeof message, message);
  ASSERT_FALSE(wrapper.spice_failed()) << message;

  const std::vector<sims::SPICE_kernel_info_t> kernels = wrapper.getLoadedKernels();
  std::vector<std::string> types;
  for (const auto& kernel : kernels) {
    types.push_back(kernel.type);
  }
  // Descending order is alphabetical on the type name, not load order: TEXT, SPK, META, CK. That
  // puts the meta-kernel at index 5 and the CK, loaded last, at index 6.
  EXPECT_EQ(types, (std::vector<std::string>{"TEXT", "TEXT", "TEXT", "TEXT", "SPK", "META", "CK"}));
  EXPECT_EQ(kernels[5].file, SyntheticKernelSet::files().metaKernel);
  EXPECT_EQ(kernels[6].file, ck);
}

TEST_F(SPICEWrapperTest, NoLoadedKernelGivesAnEmptyList) {
  wrapper.spice_kclear();
  EXPECT_TRUE(wrapper.getLoadedKernels().empty());
}

TEST_F(SPICEWrapperTest, PoolVariableGivesTheFirstTextValueCutAt79Characters) {
  std::string value = "unchanged";
  ASSERT_TRUE(wrapper.getPoolVariable("MK_IDENTIFIER", value));
  EXPECT_EQ(value, qent_kernels::kMetaKernelIdentifier);

  const std::string longText(100, 'L');
  pcpool_c("QENT_LONG_TEXT", 1, static_cast<SpiceInt>(longText.size() + 1), longText.c_str());
  ASSERT_TRUE(wrapper.getPoolVariable("QENT_LONG_TEXT", value));
  EXPECT_EQ(value, std::string(79, 'L'));

  // A numeric variable and an absent one are both refused, with the caller's string untouched and
  // no toolkit error left pending.
  value = "unchanged";
  EXPECT_FALSE(wrapper.getPoolVariable("BODY499_RADII", value));
  EXPECT_FALSE(wrapper.getPoolVariable("NO_SUCH_VARIABLE", value));
  EXPECT_EQ(value, "unchanged");
  EXPECT_FALSE(wrapper.spice_failed());
}

// The room given is 3, yet one value is expected: n is 1 and values[1] keeps its initial -1. The
// start index counts from zero, so 1 asks for the variable's second value.
TEST_F(SPICEWrapperTest, IntegerPoolReadWritesOneValueWhateverTheRoom) {
  std::int64_t values[2] = {-1, -1};
  std::int64_t n = 0;
  bool found = false;
  wrapper.spice_gipool("SCLK01_MODULI_951", 1, 3, &n, &values[0], &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(values[0], qent_kernels::kClockTicksPerSecond);
  EXPECT_EQ(values[1], -1);
}

// The 2004-character line comes back as pieces of 1000, 1000 and 4, while the line of exactly 1000
// stays whole. The empty line is not among the lines read back.
TEST_F(SPICEWrapperTest, CommentLinesUpToTheLimitAreWrittenWholeAndLongerOnesSplit) {
  const std::string file = dir / "comments.bc";
  const std::string exact(1000, 'a');
  const std::string longer = std::string(1000, 'b') + std::string(1000, 'c') + "tail";
  writeCommentedKernel(file, {"first", "", exact, longer});
  EXPECT_EQ(readComments(file),
            (std::vector<std::string>{"first", exact, std::string(1000, 'b'), std::string(1000, 'c'), "tail"}));
}

// The second call finds the file already there, so its comment must follow the first one instead
// of replacing it.
TEST_F(SPICEWrapperTest, OpenForAppendKeepsAnExistingKernel) {
  const std::string file = dir / "append.bc";
  writeCommentedKernel(file, {"one"});
  writeCommentedKernel(file, {"two"});
  EXPECT_EQ(readComments(file), (std::vector<std::string>{"one", "two"}));
}

TEST_F(SPICEWrapperTest, ToolkitFailureStaysPendingUntilReset) {
  wrapper.spice_furnsh((dir / "missing.bsp").c_str());
  EXPECT_TRUE(wrapper.spice_failed());
  EXPECT_TRUE(wrapper.spice_return());
  // Short messages have at most 25 characters, plus the terminator. The text is fetched before the
  // reset, which clears it.
  char message[26] = {0};
  wrapper.spice_getmsg("SHORT", sizeof message, message);
  EXPECT_STREQ(message, "SPICE(NOSUCHFILE)");
  wrapper.spice_reset();
  EXPECT_FALSE(wrapper.spice_failed());
  EXPECT_FALSE(wrapper.spice_return());
}

TEST_F(SPICEWrapperTest, NamesAndIdsOfTheSyntheticSet) {
  std::int64_t code = 0;
  bool found = false;
  wrapper.spice_bodn2c(qent_kernels::kSpacecraftName, &code, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(code, qent_kernels::kSpacecraftId);
  char name[36] = {0};
  wrapper.spice_bodc2s(qent_kernels::kSpacecraftId, name);
  EXPECT_STREQ(name, qent_kernels::kSpacecraftName);
  wrapper.spice_frmnam(qent_kernels::kMgaDishFrameId, name);
  EXPECT_STREQ(name, qent_kernels::kMgaDishFrame);
  // An unknown frame is reported by the code 0, as this call has no found flag.
  wrapper.spice_namfrm("NO_SUCH_FRAME", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(wrapper.spice_exists(SyntheticKernelSet::files().ephemeris.c_str()));
  EXPECT_FALSE(wrapper.spice_exists((dir / "none").c_str()));
}

TEST(SPICEWrapperInstance, IsOneInstanceAndSetsTheErrorActionToReturn) {
  EXPECT_EQ(&sims::spiceWrapperInstance(), &sims::spiceWrapperInstance());
  char action[20] = {0};
  // GET reads the current error action into the buffer and changes nothing.
  sims::spiceWrapperInstance().spice_erract("GET", sizeof action, action);
  EXPECT_STREQ(action, "RETURN");
}

}  // namespace
