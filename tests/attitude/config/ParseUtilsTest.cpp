/*
 * Exercises the helpers that turn text into numbers, times, XML trees and log lines. Failures are
 * of two kinds: the parse functions and XML helpers throw, and errorOf turns the exception into
 * its text for comparison, while the date functions return without a result. Times are seconds
 * from 2000-01-01 noon throughout. Small doubles stand in for an attitude profile, so that the
 * expected output can be worked out by hand.
 */
#include "attitude/config/Logger.h"
#include "attitude/config/ParseUtils.h"
#include "attitude/config/TimeListUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/config/XmlUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace utils::parse;

namespace {

using qent_test::errorOf;

// A value that no date in these tests produces. If it is still there after a call, the date was
// refused and the output left alone.
constexpr double kUnset = -1.0e30;

double porDate(const char* text) {
  double time = kUnset;
  parsePORDate(text, time);
  return time;
}

// An attitude profile list double: a constant quaternion over [start, end).
struct FakeAttitudeValue {
  double q[4];
  const double* getQuaternion() const { return q; }
};

struct FakeProfileList {
  enum ValueType_e { QUATERNION = 0, ALL = 2 };
  bool empty = false;
  double start = 100.0;
  double end = 110.0;
  // The list is handed over by value: the value type asked is kept for all copies.
  static inline ValueType_e askedType = QUATERNION;
  // The time is written even for an empty list; only the result tells whether it counts.
  bool getStartTime(double& time) {
    time = start;
    return !empty;
  }
  bool getEndTime(double& time) {
    time = end;
    return !empty;
  }
  FakeAttitudeValue getAttitudeValue(double time, ValueType_e type) const {
    askedType = type;
    // The first component is the offset from the start, so each output line shows at which time it
    // was sampled.
    return {{time - start, 0.0, 0.0, 1.0}};
  }
};

}  // namespace

TEST(ParseUtils, BooleansIntegersAndDoubles) {
  EXPECT_TRUE(parseBool("TRUE"));
  EXPECT_FALSE(parseBool("False"));
  for (const char* bad : {"yes", "1", "", " true"}) {
    EXPECT_EQ(errorOf([&] { parseBool(bad); }), std::string("Can't parse to bool the value: ") + bad);
  }
  // A leading blank is accepted for integers, though not for booleans, and a trailing one is
  // refused.
  EXPECT_EQ(parseInt(" -7"), -7);
  EXPECT_EQ(parseInt("2147483647"), 2147483647);
  // The minimum is written as a difference because 2147483648 does not fit an int before the minus
  // sign is applied.
  EXPECT_EQ(parseInt("-2147483648"), -2147483647 - 1);
  // Beyond 32 bits a value would wrap (4294967296 to 0, an unlimited buffer), so it is refused.
  for (const char* bad : {"12 ", "1.5", "0x10", "", "2147483648", "-2147483649", "4294967296",
                          "99999999999999999999"}) {
    EXPECT_EQ(errorOf([&] { parseInt(bad); }), std::string("Can't parse to int the value: ") + bad);
    // isInt has to agree with parseInt, so that a text that passes the check can be parsed without
    // an exception.
    EXPECT_FALSE(isInt(bad));
  }
  EXPECT_EQ(parseDouble("1e-3"), 0.001);
  EXPECT_EQ(errorOf([] { parseDouble("2,5"); }), "Can't parse to double the value: 2,5");
  EXPECT_FALSE(isDouble("2.5 "));
  EXPECT_FALSE(isDouble(""));
  EXPECT_TRUE(isDouble("3"));
  EXPECT_FALSE(isInt("3.0"));
}

TEST(ParseUtils, DayOfYearDates) {
  EXPECT_EQ(porDate("2000-001T12:00:00Z"), 0.0);
  // The two-digit year 01 is read as 2001. The 366 days of 2000 lie between, less the half day by
  // which the zero point follows midnight.
  EXPECT_EQ(porDate("01-001T00:00:00Z"), 366 * 86400.0 - 43200.0);
  double leapDay = 0.0;
  ASSERT_TRUE(YRKDateToJulian(2004, 2, 29, leapDay));
  // Day 60 of a leap year is 29 February: 31 days of January plus 29.
  EXPECT_EQ(porDate("2004-060T00:00:00.5Z"), leapDay + 0.5);
  // The digits after the point are a decimal fraction, so the zero in .05 must count.
  EXPECT_EQ(porDate("2004-060T00:00:00.05Z"), leapDay + 0.05);
  // Each text breaks one rule: day 366 of a common year, day 0, hour 24, no Z, a trailing blank, a
  // three-digit year, the year 2050, and a point without digits.
  for (const char* bad : {"2001-366T00:00:00Z", "2001-000T00:00:00Z", "2001-010T24:00:00Z", "2001-010T00:00:00",
                          "2001-010T00:00:00Z ", "200-010T00:00:00Z", "2050-001T00:00:00Z", "2001-010T00:00:00.Z"}) {
    EXPECT_EQ(porDate(bad), kUnset) << bad;
  }
  double time = 0.0;
  EXPECT_TRUE(YRKDateToJulian(1999, 12, 31, time));
  // Midnight of 31 December is one and a half days before the zero point: 1.5 * 86400 = 129600.
  EXPECT_EQ(time, -129600.0);
  EXPECT_FALSE(YRKDateToJulian(2050, 1, 1, time));
  EXPECT_FALSE(YRKDateToJulian(2001, 2, 29, time));
  // 1900 is a common year by the century rule, 365 * 86400, while 2000 is divisible by 400 and has
  // 366 days.
  EXPECT_EQ(YRKSecondsInYear(1900), 31536000);
  EXPECT_EQ(YRKSecondsInYear(2000), 31622400);
  // Months count from zero here, so 1 is February, whereas YRKDateToJulian takes 2 for it.
  EXPECT_EQ(sims::TimeUtils::daysInMonth(2000, 1), 29);
}

// The days of the year either side of each month's end that the months'
// lengths decide, in a common and in a leap year (seconds past J2000 noon,
// from Python's datetime).
TEST(ParseUtils, DayOfYearDatesCrossTheMonthsAsTheCalendarDoes) {
  const struct {
    const char* text;
    double time;
  } rows[] = {{"2023-031T00:00:00Z", 728395200}, {"2023-032T00:00:00Z", 728481600},
              {"2023-059T00:00:00Z", 730814400}, {"2023-060T00:00:00Z", 730900800},
              {"2023-365T00:00:00Z", 757252800}, {"2024-059T00:00:00Z", 762350400},
              {"2024-060T00:00:00Z", 762436800}, {"2024-061T00:00:00Z", 762523200},
              {"2024-366T00:00:00Z", 788875200}, {"2000-060T00:00:00Z", 5054400},
              {"2000-061T00:00:00Z", 5140800},   {"2023-366T00:00:00Z", kUnset},
              {"2024-367T00:00:00Z", kUnset}};
  // Whole seconds of this size are exact in a double, so equality needs no tolerance.
  for (const auto& row : rows) EXPECT_EQ(porDate(row.text), row.time) << row.text;
}

TEST(ParseUtils, MinAndMaxOfTimeTexts) {
  using utils::hixUtils::getMaxTimeFromStrVec;
  using utils::hixUtils::getMinTimeFromStrVec;
  // An empty list yields 0.0, which a caller cannot tell from noon of 2000-01-01.
  EXPECT_EQ(getMinTimeFromStrVec({}), 0.0);
  // J2000 noon is a time like any other, not an unset value.
  const std::vector<std::string> texts = {"2000-01-01T12:00:00", "2000-01-01T13:00:00.999", "1999-12-31T12:00:00"};
  EXPECT_EQ(getMinTimeFromStrVec(texts), -86400.0);
  // The fraction .999 is dropped, leaving exactly one hour.
  EXPECT_EQ(getMaxTimeFromStrVec(texts), 3600.0);
  EXPECT_EQ(getMaxTimeFromStrVec({"1999-12-31T12:00:00", "2000-01-01T12:00:00"}), 0.0);
  // If 0.0 were taken for an unset minimum, the second time would replace it and the result would
  // be 86400.
  EXPECT_EQ(getMinTimeFromStrVec({"2000-01-01T12:00:00", "2000-01-02T12:00:00"}), 0.0);
  EXPECT_EQ(errorOf([] { getMinTimeFromStrVec({"2000-01-01T12:00:00", "noon"}); }),
            "getMinTimeFromStrVec: Cannot parse absolute time for index: 1");
  EXPECT_EQ(errorOf([] { getMaxTimeFromStrVec({"2000-01-01T12:00:00Z"}); }),
            "getMaxTimeFromStrVec: Cannot parse absolute time for index: 0");
}

TEST(ParseUtils, QuaternionListSamplesFromTheStart) {
  using utils::hixUtils::attitudeProfileListToQuaternionListStr;
  FakeProfileList list;
  list.start = 0.0;
  list.end = 10.0;
  // There is one sample for each whole step in the duration: 10 / 3 gives 3, at 0, 3 and 6
  // seconds, and none at 9.
  EXPECT_EQ(attitudeProfileListToQuaternionListStr(list, 3.0, ";"),
            "2000-01-01T12:00:00;0;0;0;1\n2000-01-01T12:00:03;3;0;0;1\n2000-01-01T12:00:06;6;0;0;1\n");
  EXPECT_EQ(list.askedType, FakeProfileList::ALL);
  // A step as long as the profile still gives one sample, at the start; 11 seconds is refused
  // below.
  EXPECT_EQ(attitudeProfileListToQuaternionListStr(list, 10.0, ","), "2000-01-01T12:00:00,0,0,0,1\n");
  const std::string where = "attitudeProfileListToQuaternionListStr: ";
  EXPECT_EQ(errorOf([&] { attitudeProfileListToQuaternionListStr(list, 11.0, ","); }),
            where + "timeStep must be smaller than profile duration");
  EXPECT_EQ(errorOf([&] { attitudeProfileListToQuaternionListStr(list, 0.0, ","); }),
            where + "timeStep must be greater than 0");
  list.empty = true;
  EXPECT_EQ(errorOf([&] { attitudeProfileListToQuaternionListStr(list, 1.0, ","); }),
            where + "Cannot get start time from attitudeProfileList");
}

TEST(XmlUtils, DocumentsAndAttributes) {
  qent_test::TempDir dir;
  // The text starts with a UTF-8 byte order mark, which must not disturb the parser, and the
  // attribute is padded to show that only its outer white space is removed.
  qent_test::writeText(dir / "doc.xml", "\xEF\xBB\xBF<root id=\"  a b \n\"><child/></root>");
  const auto document = utils::xml::getXMLDocument(dir / "doc.xml");
  // The node belongs to the document, which therefore has to stay alive while root is used.
  const rapidxml_ns::xml_node<>* root = document->document().first_node("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(utils::xml::getAttributeValue(root, "id"), "a b");
  EXPECT_EQ(errorOf([&] { utils::xml::getAttributeValue(root, "ID"); }), "Node attribute not found: ID");
  EXPECT_EQ(errorOf([] { utils::xml::getAttributeValue(nullptr, "id"); }),
            "Null node value when looking for attribute: id");
  EXPECT_EQ(errorOf([&] { utils::xml::getXMLDocument(dir / "none.xml"); }), "File cannot be opened: " + (dir / "none.xml"));
  qent_test::writeText(dir / "bad.xml", "<root><a></b></root>");
  // Only the fact of an error is checked, as its wording comes from the parser.
  EXPECT_NE(errorOf([&] { utils::xml::getXMLDocument(dir / "bad.xml"); }), "no error");
}

TEST(XmlUtils, DeepNestingIsRefusedBeforeTheRecursiveParse) {
  auto nested = [](int depth, const std::string& inner) {
    std::string text;
    // The quoted > inside the attribute must not be taken for the end of the tag when the depth is
    // counted.
    for (int k = 0; k < depth; ++k) text += "<a x='>'>";
    text += inner;
    for (int k = 0; k < depth; ++k) text += "</a>";
    return text;
  };
  // Comments, CDATA and closed tags do not count as nesting.
  // 999 levels and the element <e> inside make exactly the limit.
  const std::string fine = nested(999, "<!-- <b> --><![CDATA[<c>]]><d/><e></e>");
  EXPECT_NO_THROW(utils::xml::XmlDocument{fine});
  // Deep enough to overflow the stack of the recursive parser.
  const std::string deep = nested(300000, "");
  EXPECT_THROW(utils::xml::XmlDocument{deep}, rapidxml_ns::parse_error);
  EXPECT_EQ(errorOf([&] { utils::xml::XmlDocument document(nested(1001, "")); }), "elements nested too deeply");
}

TEST(Logger, LinesNameTheLevelAndTheLogger) {
  // Capturing has to begin before the first log call, since lines written earlier would be missing
  // from the text.
  testing::internal::CaptureStdout();
  logging::Logger named("XmlConfigParser");
  named.info("Parsing");
  named.warn("");
  named.error("Failed", std::runtime_error("bad value"));
  // An empty name keeps the separator, which is why two blanks follow FATAL: in the expected text.
  logging::Logger unnamed("");
  unnamed.fatal("x");
  named.debug("d");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "INFO: XmlConfigParser -> Parsing\n"
            "WARN: XmlConfigParser -> \n"
            "ERROR: XmlConfigParser -> Failed, cause:bad value\n"
            "FATAL:  -> x\n"
            "DEBUG: XmlConfigParser -> d\n");
}
