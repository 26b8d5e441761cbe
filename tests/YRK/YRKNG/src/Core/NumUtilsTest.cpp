#include "YRK/YRKNG/src/Core/NumUtils.h"

#include <gtest/gtest.h>

namespace {

using yrkng::NumUtils;

TEST(NumUtils, TextConversionsReadTheStartAndNeverThrow) {
  EXPECT_TRUE(NumUtils::str2bool("1"));
  EXPECT_FALSE(NumUtils::str2bool("0"));
  EXPECT_TRUE(NumUtils::str2bool("2"));
  EXPECT_FALSE(NumUtils::str2bool("true"));
  EXPECT_EQ(NumUtils::bool2str(false), "false");
  EXPECT_EQ(NumUtils::str2int(" 42abc"), 42);
  EXPECT_EQ(NumUtils::str2int("abc"), 0);
  EXPECT_EQ(NumUtils::str2uint("17"), 17u);
  EXPECT_DOUBLE_EQ(NumUtils::str2double(" 2.5e3"), 2500.0);
  EXPECT_EQ(NumUtils::double2str(1234567.0), "1.23457e+06");
  EXPECT_EQ(NumUtils::double2str(0.5), "0.5");
  EXPECT_EQ(NumUtils::int2str(-12), "-12");
  EXPECT_EQ(NumUtils::uint2HexStr(255u), "ff");
  EXPECT_EQ(NumUtils::int2HexStr(-1), "ffffffff");
}

TEST(NumUtils, ToleranceComparisonsUseTheSmallerOrLargerMagnitude) {
  EXPECT_FALSE(NumUtils::essentiallyEqual(0.0, 1e-300));
  EXPECT_TRUE(NumUtils::essentiallyEqual(0.0, 0.0));
  EXPECT_TRUE(NumUtils::approximatelyEqual(1e6, 1e6 + 9));
  EXPECT_FALSE(NumUtils::approximatelyEqual(1e6, 1e6 + 11));
  EXPECT_TRUE(NumUtils::essentiallyEqual(100.0, 100.0009));
  EXPECT_FALSE(NumUtils::essentiallyEqual(100.0, 100.0011));
  EXPECT_TRUE(NumUtils::definitelyGreaterThan(1e6 + 11, 1e6));
  EXPECT_FALSE(NumUtils::definitelyGreaterThan(1e6 + 9, 1e6));
  EXPECT_TRUE(NumUtils::definitelyLessThan(1e6, 1e6 + 11));
  EXPECT_FALSE(NumUtils::definitelyLessThan(1e6 + 11, 1e6));
}

TEST(NumUtils, NumericMeansTheReadingReachesTheEnd) {
  const std::pair<const char*, bool> cases[] = {{"", true},    {"   ", true},  {"12", true}, {"12  ", true},
                                                {"-3.5", true}, {"12ab", false}, {"x", false}, {"1e5", true}};
  for (const auto& [text, numeric] : cases) EXPECT_EQ(NumUtils::isNumeric(text), numeric) << '"' << text << '"';
  EXPECT_FALSE(NumUtils::is_number<int>("1.5"));
  EXPECT_TRUE(NumUtils::is_number<double>("1.5"));
}

}  // namespace
