/*
 * Checks duration texts in both directions: a format text is parsed into a DeltaTimePrintInfo, a
 * DeltaTime holding days is written with it, and texts are read back into days. Parameterised
 * tables drive the format parsing and the writing, while reading and the refusals are spelled out
 * call by call. Refusals are compared by exact message, or by exception type where one loop covers
 * several formats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "fdmath/DeltaTimeText.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooSmallSize.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/fdmath/WhatOf.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;
using fdmath_test::whatOf;

namespace {


// One second in days, the unit a DeltaTime is built from, so 0.25 * kSecond is a quarter of a
// second.
const double kSecond = 1.0 / 86400.0;

// A format text with the fields expected from it. Blanks inside delimiters and suffixes count, as
// in "d " and " min".
struct DurationDescriptorCase {
  const char* format;
  const char* type;
  const char* dh;
  const char* hms;
  const char* decimal;
  const char* suffix;
  unsigned int dayDigits;
  unsigned int fractionalDigits;
};

class DurationFormats : public testing::TestWithParam<DurationDescriptorCase> {};

TEST_P(DurationFormats, ReadFieldsAndWriteTheFormatBack) {
  const DurationDescriptorCase c = GetParam();
  const DeltaTimePrintInfo info(c.format);
  EXPECT_EQ(info.getType(), c.type);
  EXPECT_EQ(info.getDhDelimiter(), c.dh);
  EXPECT_EQ(info.getHmsDelimiter(), c.hms);
  EXPECT_EQ(info.getDecimalDelimiter(), c.decimal);
  EXPECT_EQ(info.getSuffix(), c.suffix);
  EXPECT_EQ(info.getNumDaysDigits(), c.dayDigits);
  EXPECT_EQ(info.getNumFractionalDigits(), c.fractionalDigits);
  // The second parse is compared with the first one's text, not with c.format, because toString()
  // writes defaults out in full: "SEC" becomes "SEC.(.,).3".
  const DeltaTimePrintInfo again(info.toString());
  EXPECT_EQ(again.toString(), info.toString());
  EXPECT_EQ(again.getSuffix(), c.suffix);
}

// The rows vary what a format may leave out or add: a lower case type, brackets round the whole
// text, a count directly after the delimiter list, blanks round a count. COMA gives a decimal
// comma, since a plain comma separates the list entries. For DHMS the first count is for days and
// the second for decimals, so "DHMS.0.1" gives 0 and 1; the other types take decimals only and
// report 3 day digits.
INSTANTIATE_TEST_SUITE_P(Descriptors, DurationFormats,
                         testing::Values(DurationDescriptorCase{"SEC", "SEC", "", "", ".", "", 3, 3},
                                         DurationDescriptorCase{"sec.6", "SEC", "", "", ".", "", 3, 6},
                                         DurationDescriptorCase{"HOUR.(.,h).2", "HOUR", "", "", ".", "h", 3, 2},
                                         DurationDescriptorCase{"MIN.(COMA, min)", "MIN", "", "", ",", " min", 3, 3},
                                         DurationDescriptorCase{"(DAY.1)", "DAY", "", "", ".", "", 3, 1},
                                         DurationDescriptorCase{"DHMS", "DHMS", "T", ":", ".", "", 3, 3},
                                         DurationDescriptorCase{"DHMS.0.1", "DHMS", "T", ":", ".", "", 0, 1},
                                         DurationDescriptorCase{"DHMS.(d ,:,COMA, s).2.0", "DHMS", "d ", ":", ",", " s",
                                                                2, 0},
                                         DurationDescriptorCase{"S.2", "S", "", "", ".", "", 3, 2},
                                         DurationDescriptorCase{"SEC.(.,s)4", "SEC", "", "", ".", "s", 3, 4},
                                         DurationDescriptorCase{"SEC. 2 ", "SEC", "", "", ".", "", 3, 2}),
                         qent_test::namedBy([](const DurationDescriptorCase& c) { return std::string(c.format); }));

TEST(DurationFormats, DefaultTextsAndTheFormatTest) {
  EXPECT_EQ(DeltaTimePrintInfo("SEC").toString(), "SEC.(.,).3");
  EXPECT_EQ(DeltaTimePrintInfo("DHMS").toString(), "DHMS.(T,:,.,).3.3");
  // The constructor taking separate fields accepts "sec" without raising; the type it does not
  // know shows up as an empty text. Parsing a format text, by contrast, turns "sec" into SEC.
  EXPECT_EQ(DeltaTimePrintInfo(3, 3, "sec", "", "", ".", "").toString(), "");
  // The predicate is not the parser: "S.2" parses as a format but is not recognised here, while
  // "xDAYx" is recognised although DAY is only part of it.
  EXPECT_FALSE(ext::isFormatDeltaTime("S.2"));
  EXPECT_TRUE(ext::isFormatDeltaTime("xDAYx"));
  EXPECT_FALSE(ext::isFormatDeltaTime("sec"));
}

using DurationFormatFailures = QuietTrace;

TEST_F(DurationFormatFailures, BadFormatTexts) {
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo("SECONDS"); }), "Invalid value 'SECONDS' in 'input type'");
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo(""); }), "Invalid value '' in 'input type'");
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo("(SEC"); }), "String delimiter not found");
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo("SEC.()"); }), "No string surounded by delimiters found");
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo("SEC.x"); }), "string \"x\" cannot be parsed to double");
  EXPECT_EQ(whatOf([] { DeltaTimePrintInfo("DHMS.(T,:,.)2.3"); }), "string \"\" cannot be parsed to double");
  // SEC takes at most two list entries and one count, DHMS at least three entries and, if any, two
  // counts. Each text here is one off.
  for (const char* format : {"SEC.(.,s,x)", "DHMS.(T,:)", "SEC.2.5", "DHMS.3"}) {
    // The braces matter: as a statement, DeltaTimePrintInfo(format) would declare a new variable
    // named format instead of parsing the text.
    EXPECT_THROW(DeltaTimePrintInfo{format}, ExceptionOutOfRange<unsigned int>) << format;
  }
}

struct DurationText {
  double days;
  const char* format;
  std::string text;
};

class DurationWriting : public testing::TestWithParam<DurationText> {};

TEST_P(DurationWriting, WritesTheDurationInTheFormat) {
  EXPECT_EQ(DeltaTime(GetParam().days).getStr(std::string(GetParam().format)), GetParam().text);
}

// Rounding happens before the split into fields: 3599.9996 s at three decimals is 3600.000 s and
// must carry to 01:00:00.000, never show 60 seconds. With no day digits the days move into the
// hours, so 2.125 days is 2 * 24 + 3 = 51 hours. A day count wider than its field widens it, as
// 123 does with two digits. Negative zero is written without a sign. Several rows share a format,
// so the case name includes the text as well.
INSTANTIATE_TEST_SUITE_P(
    Texts, DurationWriting,
    testing::Values(DurationText{1.5 + 0.25 * kSecond, "DHMS", "001T12:00:00.250"},
                    DurationText{-(3723.5 * kSecond), "DHMS", "-000T01:02:03.500"},
                    DurationText{2.125, "DHMS.0.3", "51:00:00.000"}, DurationText{12.5, "DHMS.2.0", "12T12:00:00"},
                    DurationText{123.0, "DHMS.2.0", "123T00:00:00"},
                    DurationText{(3599.9996) * kSecond, "DHMS", "000T01:00:00.000"},
                    DurationText{(86399.9996) * kSecond, "DHMS", "001T00:00:00.000"},
                    DurationText{1.0, "SEC.3", "86400.000"}, DurationText{9.5 * kSecond, "SEC.3", " 9.500"},
                    DurationText{-2.25 * kSecond, "SEC.3", "-2.250"}, DurationText{12.4 * kSecond, "SEC.0", "12"},
                    DurationText{1.5, "HOUR.(.,h).2", "36.00h"}, DurationText{1.5, "HOUR.(COMA,h).1", "36,0h"},
                    DurationText{-0.0, "SEC.1", "0.0"},
                    // Seconds rounded to more decimals than a double carries stay as they are.
                    DurationText{0.5, "DHMS.3.17", "000T12:00:00." + std::string(17, '0')},
                    DurationText{1.0 / 3.0, "SEC.17", "28800.00000000000000000"},
                    DurationText{4.0, "DHMS.17.0", std::string(16, '0') + "4T00:00:00"},
                    // Days beyond 32 bits are counted in full.
                    DurationText{5000000000.25, "DHMS.1.0", "5000000000T06:00:00"}),
    qent_test::namedBy([](const DurationText& c) { return qent_test::words(c.format, c.text); }));

TEST(DurationReading, ClockAndSingleUnitTexts) {
  EXPECT_NEAR(DeltaTime::str2double("001T12:00:00.250", "DHMS"), 1.5 + 0.25 * kSecond, 1e-15);
  EXPECT_NEAR(DeltaTime::str2double("1T02:03:04.5", "DHMS"), 1.0 + (2 * 3600 + 3 * 60 + 4.5) * kSecond, 1e-15);
  // Fields are missing from the left: 03:04.5 is 3 minutes and 4.5 seconds, 184.5 s in all, and a
  // lone 4.5 is seconds.
  EXPECT_NEAR(DeltaTime::str2double("03:04.5", "DHMS"), 184.5 * kSecond, 1e-15);
  EXPECT_NEAR(DeltaTime::str2double("4.5", "DHMS"), 4.5 * kSecond, 1e-15);
  EXPECT_EQ(DeltaTime::str2double("-1T00:00:00", "DHMS"), -1.0);
  // Minutes above 59 are not refused but counted in full, here as 75 of the day's 1440 minutes.
  EXPECT_NEAR(DeltaTime::str2double("00:75:00", "DHMS"), 75.0 / 1440.0, 1e-15);
  // The suffix may be absent from the text even though the format names one; 36 hours / 24 gives
  // 1.5 days.
  EXPECT_EQ(DeltaTime("36,0", "HOUR.(COMA,h).1").getDouble(), 1.5);
  EXPECT_NEAR(ext::fromString<DeltaTime>(" 90.5 ", "MIN.2").getDouble(), 90.5 / 1440.0, 1e-15);
  // A single-unit text written with its suffix reads back.
  EXPECT_EQ(DeltaTime("36.00h", "HOUR.(.,h).2").getDouble(), 1.5);
  // 5.25 s fits the three default decimals exactly, so writing and reading back loses no more than
  // floating-point rounding.
  const DeltaTime d(2.0 + 5.25 * kSecond);
  EXPECT_NEAR(DeltaTime(d.getStr(std::string("DHMS")), "DHMS").getDouble(), d.getDouble(), 1e-12);
}

using DurationReadingFailures = QuietTrace;

TEST_F(DurationReadingFailures, RefusedTexts) {
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("1:2:3:4", "DHMS"); }),
            "There must be at most two hour/minute/second delimitor ");
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("1T2T3:04:05", "DHMS"); }),
            "There must be at most one day/hour delimitor ");
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("1x:02:03", "DHMS"); }), "Not possible to parse \"1x\" as integer.");
  // The third list entry makes the decimal delimiter a colon too, so a colon in the text could not
  // be told apart.
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("00:00:01", "DHMS.(T,:,:)"); }),
            "Day-hour delimitor and second/decimal delimitor must be different from the hour/minute/second "
            "delimitor");
  // Only the first comma becomes a decimal point, which is why the message shows "36.0,5" and not
  // the text passed in.
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("36,0,5", "HOUR.(COMA,h).1"); }),
            "string \"36.0,5\" cannot be parsed to real");
  EXPECT_EQ(whatOf([] { DeltaTime::str2double("90.5min", "MIN.2"); }), "string \"90.5min\" cannot be parsed to real");
  // Five days are 120 hours, too wide for the two-digit hour field. In the next case 178956971 *
  // 24 is 4294967304, which in 32 bits would wrap to 8 and fit.
  EXPECT_EQ(whatOf([] { DeltaTime(5.0).getStr(std::string("DHMS.0.3")); }),
            "Input integer 120 cannot be represented with the format: I2.2");
  // Without a day field the days go into the hours in full: they never wrap
  // round into a small, plausible number of hours.
  EXPECT_EQ(whatOf([] { DeltaTime(178956971.0).getStr(std::string("DHMS.0.3")); }),
            "Input integer 4294967304 cannot be represented with the format: I2.2");
  // Digit counts are capped as a double shows them; a count wrapped round from
  // a negative number would ask for gigabytes.
  for (const char* format : {"DHMS.3.18", "DHMS.18.3", "SEC.18", "DHMS.-1.3", "MIN.2000000000"}) {
    // 17 digits are still written in the DurationWriting table, so 18 is the first count refused.
    EXPECT_THROW(DeltaTime(1.0).getStr(std::string(format)), ExceptionOutOfRange<unsigned int>) << format;
  }
  // A duration that is no number, or infinite, has no text; nor has a clock
  // text days beyond a 64-bit count.
  const std::vector<std::pair<const char*, std::vector<double>>> unwritable = {
      {"DHMS", {NAN, INFINITY, -INFINITY, 1e20, -1e20}}, {"DHMS.0.0", {NAN, 1e20}}, {"SEC.3", {NAN, -INFINITY}}};
  for (const auto& [format, values] : unwritable) {
    for (double days : values) {
      // The name is captured by an explicit copy because a lambda cannot capture a structured
      // binding before C++20. The message quotes the format as toString() gives it, so "DHMS"
      // appears with its delimiters and counts.
      EXPECT_EQ(whatOf([&, name = format] { DeltaTime(days).getStr(std::string(name)); }),
                "Input double " + ext::toString(days, "") + " cannot be represented with the format: " +
                    DeltaTimePrintInfo(format).toString())
          << format << " " << days;
    }
  }
  // Building the descriptor from separate fields let the lower case type through; writing with it
  // is where it is refused.
  EXPECT_EQ(whatOf([] { DeltaTime(1.0).getStr(DeltaTimePrintInfo(3, 3, "sec", "", "", ".", "")); }),
            "Invalid value 'sec' in 'input argument sType'");
}

}  // namespace
