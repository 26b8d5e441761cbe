#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

namespace {

using namespace yrkng;

std::string failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST(YRKValueTest, CheckedAccessNamesTheTypeOrTheBounds) {
  YRKValueImpl value(DT_DOUBLE, 3);
  value.setDouble(2.5, 2);
  EXPECT_EQ(value.getDouble(2), 2.5);
  EXPECT_EQ(value.getDouble(1), 0);
  EXPECT_TRUE(value.isUpdated());
  value.resetUpdateFlag();
  EXPECT_EQ(failure([&] { value.getDouble(3); }), "Error: Attempt to get Double out of bounds = 3, array size = 3");
  EXPECT_EQ(failure([&] { value.setDouble(1, 3); }), "Error: Attempt to set Double out of bounds = 3, array size = 3");
  EXPECT_EQ(failure([&] { value.getUInt(0); }), "Error: Attempt to get UInt type when type = DT_DOUBLE");
  EXPECT_EQ(failure([&] { value.getString(); }), "Error: Attempt to get String type when type = DT_DOUBLE");
  EXPECT_EQ(failure([&] { value.setString("x"); }), "Error: Attempt to set String type when type = DT_DOUBLE");
  EXPECT_FALSE(value.isUpdated());
  double read = 0;
  value.getValue(read, 2);
  EXPECT_EQ(read, 2.5);
}

TEST(YRKValueTest, TextsGrowBeyondTheirSizeAndSizesRenewTheStorage) {
  YRKValueImpl text(DT_STRING, 5);
  EXPECT_STREQ(text.getString(), "     ");
  text.setString(std::string("eighteen"));
  EXPECT_STREQ(text.getString(), "eighteen");
  EXPECT_EQ(text.getSize(), 5u);
  YRKValueImpl flags(DT_BOOL, 1);
  flags.setBool(true, 0);
  flags.setSize(4);
  EXPECT_EQ(flags.getSize(), 4u);
  EXPECT_FALSE(flags.getBool(0));
  EXPECT_FALSE(flags.getBool(3));
  EXPECT_EQ(YRKValue::typeAsStr(DT_OCTET), "DT_UNKNOWN");
  EXPECT_EQ(YRKValue::typeAsStr(DT_ANY), "DT_ANY");
}

TEST(YRKValueTest, OneProfileAtATime) {
  YRKValueImpl value(DT_DOUBLE, 1);
  double offsets[] = {0, 60};
  double values[] = {1, 2};
  value.setProfile(offsets, values, 0);
  EXPECT_FALSE(value.profileInProgress());
  value.setProfile(offsets, values, 2);
  EXPECT_TRUE(value.profileInProgress());
  EXPECT_EQ(value.getProfile().at(1), std::make_pair(60.0, 2.0));
  EXPECT_EQ(failure([&] { value.setProfile(offsets, values, 2); }),
            "Attempt to set a new profile when one is already ongoing");
  value.disableProfile();
  EXPECT_EQ(failure([&] { value.setProfile(offsets, values, 1); }), "");
}

}  // namespace
