#include <gtest/gtest.h>

#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

TEST(LabelTest, EqualityAndOrderFoldCase) {
  EXPECT_EQ(YRKCompareLabels("Mode_A", "mode_a"), 1);
  EXPECT_EQ(YRKCompareLabels("AB", "ABC"), 0);
  EXPECT_EQ(YRKCompareLabels("", ""), 1);
  EXPECT_EQ(YRKStrCmpLabels("abc", "ABD"), -1);
  EXPECT_EQ(YRKStrCmpLabels("ab", "ab_"), -1);
  EXPECT_EQ(YRKStrCmpLabels("a-b", "a0"), -1);
  EXPECT_EQ(YRKStrCmpLabels("Z1", "z1"), 0);
  EXPECT_EQ(YRKStrCmpLabels("a_", "az"), 1);
}

TEST(LabelTest, NameChecks) {
  EXPECT_EQ(YRKCheckIfID("-x"), 0);
  EXPECT_EQ(YRKCheckIfID("a.b"), 0);
  EXPECT_EQ(YRKCheckIfID("a-b_1"), 1);
  EXPECT_EQ(YRKCheckIfGlobalID("ABCDEFGHI"), 0);
  EXPECT_EQ(YRKCheckIfGlobalID("ABCDEFGH"), 1);
  EXPECT_EQ(YRKCheckIfKeyword("Setting"), 1);
  EXPECT_EQ(YRKCheckIfKeyword("Set:"), 0);
  EXPECT_EQ(YRKContainsSpecial("a=b"), 1);
  EXPECT_EQ(YRKContainsSpecial(""), 0);
}

TEST(NumberTest, UnsignedForms) {
  struct Case {
    const char* text;
    int ok;
    unsigned value;
  } cases[] = {{"0", 1, 0},          {"007", 1, 7},   {"0x1F", 1, 31},
               {"+12", 1, 12},        {"08", 1, 8},    {"1+2", 0, 0},
               {"019", 1, 19},        {"09", 1, 9},    {"0x", 0, 0},
               {"", 0, 0},            // beyond 32 bits the value is held at the largest, never wrapped
               {"4294967296", 1, 4294967295u}, {"0x100000001", 1, 4294967295u}, {"040000000001", 1, 4294967295u}};
  for (const Case& c : cases) {
    unsigned value = 99;
    EXPECT_EQ(YRKCheckIfUInt(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(NumberTest, RealAndIntForms) {
  struct Case {
    const char* text;
    int ok;
    double value;
  } cases[] = {{"010", 1, 8.0}, {"0x10", 1, 16.0}, {"-3", 1, -3.0}, {"1e5", 1, 100000.0}, {"1.5e-3", 1, 0.0015},
               {"1e5.0", 0, 0}, {"1..2", 0, 0},    {"abc", 0, 0},   {"1.5+3", 1, 1.5},    {"+", 0, 0},
               {"5000000000", 1, 5e9}, {"-3000000000", 1, -3e9},
               // too large for a double: no value; too small: zero
               {"1e999", 0, 0}, {"-1e999", 0, 0}, {"1e-999", 1, 0.0}};
  for (const Case& c : cases) {
    double value = 99;
    EXPECT_EQ(YRKCheckIfReal(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  int value = 5;
  EXPECT_EQ(YRKCheckIfInt("-0", &value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(YRKCheckIfInt("--1", &value), 0);
  EXPECT_EQ(YRKCheckIfInt("1-", &value), 0);
  // Beyond 32 bits there is no signed 32-bit value (never the nearest bound)
  // and the value is left as it was; the bounds themselves are values.
  for (const char* text : {"2147483648", "4294967297", "99999999999", "-2147483649", "-99999999999999999999"}) {
    value = 5;
    EXPECT_EQ(YRKCheckIfInt(text, &value), 0) << text;
    EXPECT_EQ(value, 5) << text;
  }
  EXPECT_EQ(YRKCheckIfInt("2147483647", &value), 1);
  EXPECT_EQ(value, 2147483647);
  EXPECT_EQ(YRKCheckIfInt("-2147483648", &value), 1);
  EXPECT_EQ(value, -2147483647 - 1);
}

TEST(NumberTest, HexOctalAndPORRadixForms) {
  unsigned value = 0;
  EXPECT_EQ(YRKCheckIfHex("0X0a", &value), 1);
  EXPECT_EQ(value, 10u);
  EXPECT_EQ(YRKCheckIfHex("x1", &value), 0);
  EXPECT_EQ(YRKCheckIfHex("0x1x", &value), 0);
  EXPECT_EQ(YRKCheckIfHex("019", &value), 0) << "a leading zero alone is not hexadecimal";
  EXPECT_EQ(YRKCheckIfHex("0", &value), 0);
  EXPECT_EQ(YRKGetPORHex("ff", &value), 1);
  EXPECT_EQ(value, 255u);
  EXPECT_EQ(YRKGetPORHex("0xff", &value), 1);
  EXPECT_EQ(YRKGetPORHex("1x2", &value), 0);
  EXPECT_EQ(YRKGetPOROctal("17", &value), 1);
  EXPECT_EQ(value, 15u);
  EXPECT_EQ(YRKIsAnyOctal("09"), 1);
  EXPECT_EQ(YRKIsInvalidOctal("09"), 1);
  EXPECT_EQ(YRKIsInvalidOctal("07"), 0);
  int negative = 0;
  EXPECT_EQ(YRKCheckIfUIntInt("-5", &value, &negative), 1);
  EXPECT_EQ(negative, 1);
}

TEST(NumberTest, BooleansAndOctetStrings) {
  int value = -1;
  EXPECT_EQ(YRKCheckIfBool("yes", &value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(YRKCheckIfBool("Off", &value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(YRKCheckIfBool("DISABLE", &value), 1);
  EXPECT_EQ(YRKCheckIfBool("1", &value), 0);
  EXPECT_EQ(YRKCheckIfBool("true ", &value), 0);
  int count = 0;
  EXPECT_EQ(YRKCheckIfOctetString("0A 1b\nFF", &count), 1);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(YRKCheckIfOctetString(std::string(513, 'a').c_str(), &count), 0);
}

TEST(TextTest, CompactRealText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {1e6, "1e+06"},
               {999999.5, "999999.5"},
               {-0.0001, "-0.0001"},
               {2.5e-5, "2.5e-05"},
               {1234567, "1.234567e+06"},
               {1e-5, "1e-05"},
               {0.5, "0.5"},
               {100, "100"}};
  for (const Case& c : cases) {
    char buffer[32];
    const int length = YRKFormatRealValue(buffer, c.value);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
}

TEST(TextTest, FileVersionsAndRevisions) {
  int version = 0;
  EXPECT_EQ(YRKGetFileVersion("/data/ITL_A_00012.itl", &version), 1);
  EXPECT_EQ(version, 12);
  EXPECT_EQ(YRKGetFileVersion("/data/_00012.itl", &version), 0);
  EXPECT_EQ(YRKGetFileVersion("ITL_A_0a012.itl", &version), 0);
  EXPECT_EQ(YRKGetFileVersion("dir/", &version), 0);
  const char* standard = "ITLS_SSSDDD_XXXXXXXXXXXXXXX_00345.itl";
  EXPECT_EQ(YRKGetFileVersion(standard, &version), 1);
  EXPECT_EQ(version, 345);
  char name[64];
  EXPECT_EQ(YRKReplaceSrcDst(standard, "ABCDEF", name), 1);
  EXPECT_STREQ(name, "ITLS_ABCDEF_XXXXXXXXXXXXXXX_00345.itl");
  char revision[40];
  EXPECT_EQ(YRKGetCVSRevision("# Revision  1.12", revision), 1);
  EXPECT_STREQ(revision, "1.12");
  EXPECT_EQ(YRKGetCVSRevision("#Revision  1.12", revision), 0);
  EXPECT_EQ(YRKGetCVSRevision("# Revision 1.13\r\n", revision), 1);
  EXPECT_STREQ(revision, "1.13");
  EXPECT_EQ(YRKGetCVSRevision("# Revision\n", revision), 0);
  EXPECT_EQ(YRKCheckIfCVSLogTag("# $Log: yrk.cfg,v $"), 1);
  EXPECT_EQ(YRKCheckIfCVSLogTag("# $Lo$"), 0);
  EXPECT_EQ(YRKCheckIfCVSLogTag("# $Log: never closed"), 0);
  int major = 0, minor = 0, build = 0;
  EXPECT_EQ(YRKGetMDBVersion("01020345", &major, &minor, &build), 1);
  EXPECT_EQ(major * 10000 + minor * 1000 + build, 12345);
  EXPECT_EQ(YRKGetMDBVersion("0102034", &major, &minor, &build), 0);
}

TEST(TextTest, CopiesAndEdits) {
  EXPECT_STREQ(YRKConvertToID("ab --cd"), "ab_cd");
  EXPECT_EQ(std::string(YRKConvertToID(std::string(50, 'a').c_str())).size(), 39u);
  EXPECT_STREQ(YRKConvertToID2("a#b\tc"), "a_b_c");
  char one[4] = "xyz";
  YRKSafeStrCopy(one, 1, "abc");
  EXPECT_STREQ(one, "");
  EXPECT_STREQ(YRKRemoveLeadingZeros("0012"), "12");
  EXPECT_STREQ(YRKRemoveLeadingZeros("000"), "0");
  char text[] = "a \"b\"\nc";
  EXPECT_EQ(YRKCheckDoubleQuotes(text), 1);
  YRKStripSpaces(text);
  EXPECT_STREQ(text, "a'b'c");
  char* held = nullptr;
  ASSERT_NE(YRKDinStringCopy(0, &held, "first"), nullptr);
  EXPECT_EQ(YRKDinStringCopy(0, &held, held), nullptr);
  EXPECT_STREQ(held, "first");
  YRKFreeMemory(held);
}

}  // namespace
