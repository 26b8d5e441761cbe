#include "interface/time/AbsTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/KernelTexts.h"

namespace {

double parsed(const std::string& text) {
  AbsTime time;
  time.fromString(text);
  EXPECT_TRUE(time.isValid()) << text;
  return time.getSeconds();
}

TEST(AbsTime, UnsetUntilItsTextIsFormed) {
  AbsTime time;
  EXPECT_FALSE(time.isValid());
  time.setSeconds(0.0);  // same value: nothing changes
  EXPECT_FALSE(time.isValid());
  EXPECT_EQ(time.toString(), "2000-01-01T12:00:00Z");
  EXPECT_TRUE(time.isValid());
  EXPECT_TRUE(AbsTime(0.0).isValid());
}

TEST(AbsTime, CachedTextFollowsTheValue) {
  AbsTime time(1.0);
  EXPECT_EQ(time.toString(), "2000-01-01T12:00:01Z");
  time.setSeconds(1.0);
  EXPECT_EQ(time.toString(), "2000-01-01T12:00:01Z");
  time.setSeconds(61.0);
  EXPECT_EQ(time.toString(), "2000-01-01T12:01:01Z");
  AbsTime half(0.5);
  EXPECT_EQ(half.toString(), "2000-01-01T12:00:01Z");
  AbsTime minusHalf(-0.5);
  EXPECT_EQ(minusHalf.toString(), "2000-01-01T11:59:59Z");
}

TEST(AbsTime, ParsesTheSessionDateForms) {
  EXPECT_EQ(parsed("2000-01-01T12:00:00"), 0.0);
  const double base = parsed("2031-01-01T00:00:00");
  EXPECT_EQ(parsed("2031-01-01T00:00:00Z"), base);
  EXPECT_DOUBLE_EQ(parsed("2031-01-01T00:00:00.250"), base + 0.25);
  EXPECT_DOUBLE_EQ(parsed("2031-01-01T00:00:00.250Z"), base + 0.25);
  EXPECT_EQ(parsed("2032-02-29T00:00:00") - parsed("2032-02-28T00:00:00"), 86400.0);

  AbsTime kept;
  kept.fromString("2030-01-01T00:00:00.500Z");
  EXPECT_EQ(kept.toString(), "2030-01-01T00:00:00.500Z");
}

TEST(AbsTime, RefusesMalformedTextsAndKeepsTheOldValue) {
  for (const char* text : {"2030-01-01T24:00:00", "2030-02-29T00:00:00", "2030-01-01T00:00:00.5",
                           "2030-01-01 00:00:00", "2050-01-01T00:00:00", "2030-01-01T00:00:00Zx",
                           "2031-01-01T00:00:00+00:00", "1949-12-31T23:59:59", ""}) {
    AbsTime time(42.0);
    time.toString();
    time.fromString(text);
    EXPECT_FALSE(time.isValid()) << text;
    EXPECT_EQ(time.getSeconds(), 42.0) << text;
    EXPECT_EQ(time.toString(), "2000-01-01T12:00:42Z") << text;
  }
}

TEST(AbsTime, UnwritableYearsHaveNoText) {
  AbsTime late(parsed("2049-12-31T23:59:59") + 1.0);
  EXPECT_EQ(late.toString(), "");
  EXPECT_FALSE(late.isValid());
  AbsTime early(parsed("1950-01-01T00:00:00") - 1.0);
  EXPECT_EQ(early.toString(), "");
  // A value that is no number is no time: no text, and invalid.
  for (double seconds : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    AbsTime none(seconds);
    EXPECT_EQ(none.toString(), "") << seconds;
    EXPECT_FALSE(none.isValid()) << seconds;
  }
}

TEST(AbsTime, OrdersByPlainSeconds) {
  std::map<AbsTime, int> keys;
  keys[AbsTime(1.0)] = 1;
  keys[AbsTime(1.0 + 1e-9)] = 2;
  keys[AbsTime(1.0)] = 3;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.begin()->second, 3);
}

TEST(AbsTime, EphemerisTimeAddsDeltaEt) {
  qent_test::TempDir dir;
  const std::string kernel = dir / "leapseconds.tls";
  qent_test::writeText(kernel, qent_kernels::leapSecondsText());
  furnsh_c(kernel.c_str());
  ASSERT_FALSE(failed_c());
  const double seconds = parsed("2030-01-01T00:00:00");
  // 37 leap seconds plus TT - TAI (32.184 s) and the small periodic term.
  EXPECT_NEAR(AbsTime(seconds).et() - seconds, 69.184, 2e-3);
  AbsTime back;
  back.fromTimeStampET(AbsTime(seconds).et());
  EXPECT_NEAR(back.getSeconds(), seconds, 1e-6);
  EXPECT_NEAR(AbsTime(0.0).et(), 64.184, 2e-3);
  unload_c(kernel.c_str());
}

TEST(AbsTime, EphemerisTimeFollowsTheTimeAndTheLeapSecondsLoaded) {
  // Conversions are remembered: another time, or the same time under another
  // leap-seconds kernel, must not get an earlier answer.
  sims::returnOnToolkitErrors();
  qent_test::TempDir dir;
  const std::string kernel = dir / "leapseconds.tls";
  qent_test::writeText(kernel, qent_kernels::leapSecondsText());
  std::string shiftedText = qent_kernels::leapSecondsText();
  shiftedText.replace(shiftedText.find("32.184"), 6, "33.184");
  const std::string shifted = dir / "shifted.tls";
  qent_test::writeText(shifted, shiftedText);
  furnsh_c(kernel.c_str());
  ASSERT_FALSE(failed_c());
  // One second apart across the leap second that ends 2016: two seconds of ET.
  const double before = parsed("2016-12-31T23:59:59");
  const double after = parsed("2017-01-01T00:00:00");
  const double first = AbsTime(after).et();
  EXPECT_NEAR(first - AbsTime(before).et(), 2.0, 1e-6);
  EXPECT_EQ(AbsTime(after).et(), first);
  EXPECT_NEAR(first - after, 69.184, 2e-3);
  unload_c(kernel.c_str());
  furnsh_c(shifted.c_str());
  EXPECT_NEAR(AbsTime(after).et() - first, 1.0, 1e-9);
  // With no leap seconds left, the toolkit's error, not a remembered value.
  unload_c(shifted.c_str());
  AbsTime(after).et();
  EXPECT_TRUE(failed_c());
  reset_c();
}

}  // namespace
