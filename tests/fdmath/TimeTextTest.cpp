/*
 * Checks the text forms of times in both directions: format text is parsed into a TimePrintInfo,
 * day numbers are written as calendar, day-of-year or plain day-number text, and such text is read
 * back. Day numbers count from 2000-01-01T00:00:00, so 0.5 is noon of that day. Tables drive the
 * regular cases, and single tests cover the refusals and their messages. A refusal writes a trace
 * to standard error, so tests that expect one capture the stream, and stderrOf hands the trace
 * over where its content matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/TimeText.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/fdmath/WhatOf.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;
using fdmath_test::whatOf;
using fdmath_test::stderrOf;

namespace {


// One format text with the value expected from each getter after parsing. Parts left out of the
// format appear here with their defaults.
struct DescriptorCase {
  const char* format;
  unsigned int scale;
  const char* type;
  const char* ymd;
  const char* dh;
  const char* hms;
  const char* decimal;
  const char* suffix;
  unsigned int digits;
  // The full form, with defaults written out, so it is often longer than the format that was read.
  const char* text;  // what toString writes
};

class TimeFormats : public testing::TestWithParam<DescriptorCase> {};

TEST_P(TimeFormats, ReadFieldsAndWriteTheFormatBack) {
  const DescriptorCase c = GetParam();
  const TimePrintInfo info(c.format);
  EXPECT_EQ(info.getScale(), c.scale);
  EXPECT_EQ(info.getType(), c.type);
  EXPECT_EQ(info.getYmdDelimiter(), c.ymd);
  EXPECT_EQ(info.getDhDelimiter(), c.dh);
  EXPECT_EQ(info.getHmsDelimiter(), c.hms);
  EXPECT_EQ(info.getDecimalDelimiter(), c.decimal);
  EXPECT_EQ(info.getSuffix(), c.suffix);
  EXPECT_EQ(info.getNumFractionalDigits(), c.digits);
  EXPECT_EQ(info.toString(), c.text);
  // The written form must itself be a valid format and lead to the same text again, which keeps
  // toString and the parser in step.
  EXPECT_EQ(TimePrintInfo(info.toString()).toString(), c.text);
}

// The empty format stands for UTC.CAL with three digits, while a bare MJD leaves the scale at 0.
// Calendar and day-of-year formats list year-month-day, day-hour, hour-minute-second and decimal
// delimiters and then a suffix; MJD lists just the last two. A comma separates the list entries,
// so a decimal comma is spelled COMA. A digit count of 2.9 is cut to 2.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, TimeFormats,
    testing::Values(
        DescriptorCase{"", 1, "CAL", "-", "T", ":", ".", "", 3, "UTC.CAL.(-,T,:,.,).3"},
        DescriptorCase{"UTC.CAL.(-,T,:,.).3", 1, "CAL", "-", "T", ":", ".", "", 3, "UTC.CAL.(-,T,:,.,).3"},
        DescriptorCase{"(UTC.CAL.(-,T,:,.).3)", 1, "CAL", "-", "T", ":", ".", "", 3, "UTC.CAL.(-,T,:,.,).3"},
        DescriptorCase{"(UTC.CAL).3", 1, "CAL", "-", "T", ":", ".", "", 3, "UTC.CAL.(-,T,:,.,).3"},
        DescriptorCase{"TDB.MJD.6", 2, "MJD", "", "", "", ".", "", 6, "TDB.MJD.(.,).6"},
        DescriptorCase{"MJD", 0, "MJD", "", "", "", ".", "", 3, "MJD.(.,).3"},
        DescriptorCase{"UTC.CAL.(-,T,:,COMA).2", 1, "CAL", "-", "T", ":", ",", "", 2, "UTC.CAL.(-,T,:,COMA,).2"},
        DescriptorCase{"UTC.DOY.(-, ,:,.,Z)", 1, "DOY", "-", " ", ":", ".", "Z", 3, "UTC.DOY.(-, ,:,.,Z).3"},
        DescriptorCase{"UTC.MJD.(,)", 1, "MJD", "", "", "", "", "", 3, "UTC.MJD.(,).3"},
        DescriptorCase{"UTC.CAL.2.9", 1, "CAL", "-", "T", ":", ".", "", 2, "UTC.CAL.(-,T,:,.,).2"}),
    qent_test::namedBy([](const DescriptorCase& c) {
      // A format in parentheses reads as the same format without them.
      return std::string(c.format[0] == '(' ? "enclosed " : "") + c.format;
    }));

using TimeFormatFailures = QuietTrace;

// The type is mandatory even after a valid scale, and names match in upper case, so utc is
// refused.
TEST_F(TimeFormatFailures, BadFormatTexts) {
  EXPECT_EQ(whatOf([] { TimePrintInfo("UTC"); }), "Format type not found. Format type is mandatory");
  EXPECT_EQ(whatOf([] { TimePrintInfo("UTC."); }), "Format type not found. Format type is mandatory");
  EXPECT_EQ(whatOf([] { TimePrintInfo("UTC.C"); }), "Invalid value 'C' in 'input type sType'");
  EXPECT_EQ(whatOf([] { TimePrintInfo("utc.CAL"); }), "Invalid value 'utc' in 'input type'");
  EXPECT_EQ(whatOf([] { TimePrintInfo("UTC.CAL.()"); }), "No string surounded by delimiters found");
  // A calendar format needs at least four entries in its list, the suffix being optional, and MJD
  // takes at most two. Three entries are therefore too few here and too many in the next line.
  EXPECT_THROW(TimePrintInfo("UTC.CAL.(-,T,:)"), ExceptionOutOfRange<unsigned int>);
  EXPECT_THROW(TimePrintInfo("UTC.MJD.(.,s,x)"), ExceptionOutOfRange<unsigned int>);
  EXPECT_NE(whatOf([] { TimePrintInfo("UTC.CAL.abc"); }).find("cannot be parsed to double"), std::string::npos);
}

// The exception type alone would not tell the user which format was at fault, so the trace has to
// quote the text as it was given.
TEST(TimeFormatTrace, QuotesTheFormatText) {
  const std::string trace = stderrOf([] { TimePrintInfo("UTC.CAL.(-,T,:)"); });
  EXPECT_NE(trace.find("Input format string: UTC.CAL.(-,T,:) could not be understood. It should follow the pattern "
                       "UTC.CAL.(-,T,:,.).3 \n"),
            std::string::npos)
      << trace;
}

struct WriteCase {
  double value;
  const char* format;
  const char* text;
};

class TimeWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(TimeWriting, WritesTheTimeInTheFormat) {
  EXPECT_EQ(Time(GetParam().value).getStr(std::string(GetParam().format)), GetParam().text);
}

// Day 59.5 is noon of 29 February 2000, the 60th day of that year. With no fractional digits the
// calendar forms drop the decimal delimiter, but MJD keeps it, as in "12.". Rounding happens
// before the fields are split: 12:34:59.9996 to three digits becomes 12:35:00.000 and not a second
// of 60.000.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeWriting,
    testing::Values(WriteCase{0.0, "TDB.CAL", "2000-01-01T00:00:00.000"},
                    WriteCase{0.0, "TDB.CAL.0", "2000-01-01T00:00:00"},
                    WriteCase{59.5, "TDB.DOY.(-,T,:,.,Z).0", "2000-060T12:00:00Z"},
                    WriteCase{0.5, "TDB.MJD.3", "0.500"}, WriteCase{8765.4321, "TDB.MJD.3", "8765.432"},
                    WriteCase{-1.25, "TDB.MJD.(COMA,d).2", "-1,25d"}, WriteCase{12.25, "TDB.MJD.0", "12."},
                    WriteCase{9.9996, "TDB.MJD.3", "10.000"},
                    WriteCase{7364.0 + (23 * 3600 + 59 * 60 + 59.25) / 86400.0, "TDB.CAL", "2020-02-29T23:59:59.250"},
                    WriteCase{7364.0 + (23 * 3600 + 59 * 60 + 59.25) / 86400.0, "TDB.DOY", "2020-060T23:59:59.250"},
                    WriteCase{(12 * 3600 + 34 * 60 + 59.9996) / 86400.0, "TDB.CAL", "2000-01-01T12:35:00.000"}),
    qent_test::namedBy([](const WriteCase& c) { return qent_test::words(c.format, c.text); }));

// These functions take a number without a scale of its own, so a descriptor with scale 0 is
// accepted. The year is not padded to four digits: 999 stays three characters wide.
TEST(TimeWriting, DayNumberWritersIgnoreTheScale) {
  EXPECT_EQ(double2str(0.0, TimePrintInfo("CAL")), "2000-01-01T00:00:00.000");
  EXPECT_EQ(cal2str(999, 1, 2, 3, 4, 5.0, TimePrintInfo("TDB.CAL.0")), "999-01-02T03:04:05");
}

using TimeWritingFailures = QuietTrace;

TEST_F(TimeWritingFailures, RefusedDescriptors) {
  // Time::getStr has to convert to the scale of the format, so scale 0 is refused here although
  // double2str accepts it.
  EXPECT_EQ(whatOf([] { Time(0.0).getStr(std::string("CAL")); }), "Invalid value '0' in 'input argument iScale'");
  // Six fractional digits are too many for calendar text but fine for a day number, as the next
  // line shows.
  EXPECT_THROW(Time(0.0).getStr(std::string("TDB.CAL.6")), ExceptionOutOfRange<unsigned int>);
  EXPECT_EQ(Time(0.0).getStr(std::string("TDB.MJD.6")), "0.000000");
  // A digit count that wrapped around from a negative format number is refused, not written.
  EXPECT_THROW(Time(0.0).getStr(std::string("TDB.MJD.-1")), ExceptionOutOfRange<unsigned int>);
  // A time that is no number, or infinite, has no text: the format error.
  for (const char* format : {"TDB.CAL", "TDB.DOY.0", "TDB.MJD.3"}) {
    // The message quotes the format in its full form, so the expected text is built through
    // toString and not from the short format in the loop.
    EXPECT_EQ(whatOf([&] { Time(NAN).getStr(std::string(format)); }),
              "Input double nan cannot be represented with the format: " + TimePrintInfo(format).toString())
        << format;
    EXPECT_THROW(Time(INFINITY).getStr(std::string(format)), ExceptionString) << format;
    EXPECT_THROW(Time(-INFINITY).getStr(std::string(format)), ExceptionString) << format;
  }
  EXPECT_THROW(mjd2str(NAN, TimePrintInfo("TDB.MJD.3")), ExceptionString);
  // This descriptor is built from its fields and not from text. The refusal speaks of 'input
  // argument sType', where a bad type in a format text is reported as 'input type sType'.
  EXPECT_EQ(whatOf([] { double2str(0.0, TimePrintInfo(2, "XYZ", "", "", "", ".", "", 3)); }),
            "Invalid value 'XYZ' in 'input argument sType'");
  // The stream form is UTC text, which the orbit interface cannot give here.
  EXPECT_NE(whatOf([] {
              std::ostringstream os;
              os << Time(0.0);
            }).find("Unimplemented function"),
            std::string::npos);
}

// Reads text into separate fields without any conversion of scale. The same variables are reused
// for every call, so each check must follow its own read.
TEST(TimeReading, CalendarAndDayOfYearFields) {
  int y, m, d, h, mi;
  double s;
  str2cal("2020-02-29T23:59:59.250", TimePrintInfo("UTC.CAL"), y, m, d, h, mi, s);
  EXPECT_EQ(std::vector<int>({y, m, d, h, mi}), std::vector<int>({2020, 2, 29, 23, 59}));
  EXPECT_EQ(s, 59.25);
  // A decimal delimiter with no digits behind it counts as a zero fraction.
  str2cal("2020-02-29T23:59:59.", TimePrintInfo("UTC.CAL"), y, m, d, h, mi, s);
  EXPECT_EQ(s, 59.0);
  // With an empty delimiter the fields touch and are told apart by their fixed widths: 20200101
  // splits into 2020, 01 and 01.
  str2cal("20200101T12:34:56", TimePrintInfo("UTC.CAL.(,T,:,.)"), y, m, d, h, mi, s);
  EXPECT_EQ(std::vector<int>({y, m, d, h, mi}), std::vector<int>({2020, 1, 1, 12, 34}));
  str2cal("2020-01-0112:34:56", TimePrintInfo("UTC.CAL.(-,,:,.)"), y, m, d, h, mi, s);
  EXPECT_EQ(s, 56.0);
  // Even with the decimal delimiter empty, the point in the text is accepted and .5 is read as the
  // fraction.
  str2cal("20200101123456.5", TimePrintInfo("UTC.CAL.(,,,)"), y, m, d, h, mi, s);
  EXPECT_EQ(s, 56.5);
  str2cal("2020-01-01T00:00:00,5", TimePrintInfo("UTC.CAL.(-,T,:,COMA)"), y, m, d, h, mi, s);
  EXPECT_EQ(s, 0.5);
  str2doy("2020-060T12:00:00", TimePrintInfo("UTC.DOY"), y, d, h, mi, s);
  EXPECT_EQ(std::vector<int>({y, d, h, mi}), std::vector<int>({2020, 60, 12, 0}));
}

// 2020-01-01 is day 7305, being 20 years of 365 days plus the five leap days of 2000 to 2016. Day
// 60 at noon adds 59.5 and gives 7364.5. Without a scale in the format the number comes back
// unconverted.
TEST(TimeReading, DayNumbersAndTimes) {
  EXPECT_EQ(str2double("7000.25", "TDB.MJD"), 7000.25);
  EXPECT_EQ(str2double(" 7000.25 ", "TDB.MJD"), 7000.25);
  EXPECT_EQ(str2double("7000,25", "TDB.MJD.(COMA)"), 7000.25);
  EXPECT_EQ(Time("2020-01-01T00:00:00", tim::TDB).getTdb(), 7305.0);
  EXPECT_EQ(str2double("2020-01-01T00:00:00", "CAL"), 7305.0);
  EXPECT_EQ(ext::fromString<Time>("2020-060T12:00:00", "TDB.DOY").getTdb(), 7364.5);
  // The scale name may stand anywhere in the text, but its case must match.
  EXPECT_TRUE(ext::isFormatTime("XCRFX"));
  EXPECT_FALSE(ext::isFormatTime("utc.CAL"));
}

struct ReadFailure {
  const char* text;
  const char* format;
  // Compared as a prefix because the full message goes on to quote the time text and the format.
  const char* message;  // start of the failure
};

// Repeats the capture of QuietTrace instead of inheriting it: QuietTrace and TestWithParam both
// derive from testing::Test, and a fixture with two such bases would be ambiguous.
class TimeReadingFailures : public testing::TestWithParam<ReadFailure> {
protected:
  void SetUp() override { testing::internal::CaptureStderr(); }
  void TearDown() override { testing::internal::GetCapturedStderr(); }
};

TEST_P(TimeReadingFailures, RefusedTexts) {
  const ReadFailure c = GetParam();
  const std::string message = whatOf([&] { str2double(c.text, c.format); });
  // rfind with position 0 can match only at the start, so this tests for a prefix. On failure the
  // whole message is printed.
  EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TimeReadingFailures,
    testing::Values(ReadFailure{"2020-1-01T00:00:00.5", "UTC.CAL", "Invalid Month-Day delimiter: \n"},
                    ReadFailure{"2020-1-01T00:00:00", "UTC.CAL", "Invalid length for date string: \n"},
                    ReadFailure{"2020-01-01T00:00:001", "UTC.CAL", "Invalid format specifier for date string: \n"},
                    ReadFailure{"20200-01-01T00:00:00", "UTC.CAL", "Invalid format specifier for date string: \n"},
                    ReadFailure{"2020-01-01T00:00:00Z", "UTC.CAL", "Invalid format specifier for date string: \n"},
                    ReadFailure{"20200101T000000", "UTC.CAL", "Year-Month separator not found: \n"},
                    ReadFailure{"2020-60T12:00:00", "UTC.DOY", "Invalid length for date string: \n"},
                    ReadFailure{"7000,2,5", "TDB.MJD.(COMA)", "string \"7000.2,5\" cannot be parsed to double"},
                    // A delimiter that also stands in the digits leaves the fields beyond the cleaned
                    // text: refused in the library's own terms, not as a standard range error.
                    ReadFailure{"5555551234-01-01500:00:00", "UTC.CAL.(-,5,:,.)",
                                "Invalid format specifier for date string: \n"}),
    qent_test::namedBy([](const ReadFailure& c) { return qent_test::words(c.format, c.text); }));

TEST(TimeReadingTrace, MessageQuotesTextAndFormatAndTraceNamesEveryReader) {
  std::string message;
  const std::string trace = stderrOf([&] { message = whatOf([] { ext::fromString<Time>("2020-01-01x00:00:00", "UTC.CAL"); }); });
  EXPECT_EQ(message,
            "Invalid Day-Hour delimiter: \nTimeString   = 2020-01-01x00:00:00\nFormatString = UTC.CAL.(-,T,:,.,).3\n");
  // The trace lists callers from the inside out, so str2cal has to appear before the fromString
  // that reached it.
  const std::size_t cal = trace.find("... called by void str2cal( const std::string &sTime, const TimePrintInfo");
  const std::size_t from = trace.find("... called by Time ext::fromString( const std::string &sTime, const std::string &sFormat )");
  // Both positions must be real before they are compared, since npos is the largest value and
  // would make the order check meaningless.
  ASSERT_NE(cal, std::string::npos) << trace;
  ASSERT_NE(from, std::string::npos) << trace;
  EXPECT_LT(cal, from);
}

}  // namespace
