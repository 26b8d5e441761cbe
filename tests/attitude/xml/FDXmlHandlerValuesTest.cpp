/*
 * Reads typed values from single XML elements and attributes: reals with units, lists, absolute
 * times, integers, booleans and strings. The fixture's open() clears the message buffer, parses a
 * text and returns its first node, which a handler reader then turns into a value. messages()
 * therefore covers what was reported since the last open(), and several reads on one node add up.
 * Refused reads are checked for messages and, in many places, for leaving the caller's variables
 * unchanged. Options set on the handler stay in force for the later reads of the same test.
 */
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using qent_test::messageLines;
using qent_test::TestXmlHandler;
using H = sims::FDXmlHandler;
using Lines = std::vector<std::string>;

// Angles are expected in degrees, so this factor converts the radian rows: 90 rad becomes 90 * 180
// / pi.
const double kPiRadians = std::acos(-1.0);
// 2030-01-01T00:00:00 in seconds past 2000-01-01T12:00:00: 10957.5 days.
const double kYear2030 = 10957.5 * 86400.0;

class FDXmlHandlerValuesTest : public ::testing::Test {
protected:
  Lines messages() const { return messageLines(*module.messages, "FDXmlHandler"); }
  // The text has to be well formed, since the result of the parse is followed at once without a
  // null check.
  const H::XmlNode* open(const std::string& text) {
    module.messages->resetMessageBuffer();
    return handler.open(text)->first_node();
  }

  qent_test::ModuleFixture module;
  TestXmlHandler handler{&module.registry};
};

struct RealCase {
  const char* xml;
  H::UnitType_e unitType;
  double expected;  // NaN: the read fails
  Lines messages;
};

// With a unit type the units attribute is required and must belong to that type; with UNIT_NONE it
// must be absent. Unit names are matched without regard to case. Messages take the line of the
// item at fault: a units attribute on the second line gives 2, and so does a number that follows a
// line break inside the element.
TEST_F(FDXmlHandlerValuesTest, RealValuesWithUnits) {
  // NaN can serve as the mark for a refused read because the handler accepts no NaN, so no
  // successful row could need it.
  const double fails = std::nan("");
  // Results are in degrees, metres and seconds. 36 arcSec is 36 / 3600 = 0.01 degrees, and 3600
  // rad/hour is 1 rad per second, or 180 / pi degrees per second. In dhms, 01:30 means minutes and
  // seconds, 90 s; 001T00:00:10 is 86400 + 10 s; -00:01:00.500 gives -60 because the fraction is
  // dropped. 1e308 is finite as a number but overflows once multiplied by the length of an AU, so
  // it is refused as well.
  const std::vector<RealCase> cases = {
      {"<v units='rad'>90</v>", H::UNIT_ANGLE, 90.0 * 180.0 / kPiRadians, {}},
      {"<v units='DEG'>90</v>", H::UNIT_ANGLE, 90.0, {}},
      {"<v units='arcSec'>36</v>", H::UNIT_ANGLE, 0.01, {}},
      {"<v units='rad/hour'>3600</v>", H::UNIT_ANGULAR_VELOCITY, 180.0 / kPiRadians, {}},
      {"<v units='AU'>2</v>", H::UNIT_DISTANCE, 2.0 * 149597870700.0, {}},
      {"<v units='min'>1.5</v>", H::UNIT_DELTA_TIME, 90.0, {}},
      {"<v units='dhms'>01:30</v>", H::UNIT_DELTA_TIME, 90.0, {}},
      {"<v units='DHMS'>001T00:00:10</v>", H::UNIT_DELTA_TIME, 86410.0, {}},
      {"<v units='dhms'>-00:01:00.500</v>", H::UNIT_DELTA_TIME, -60.0, {}},
      {"<v units='Nm'>0x1p4</v>", H::UNIT_TORQUE, 16.0, {}},
      {"<v>12</v>", H::UNIT_NONE, 12.0, {}},
      {"<v>12</v>",
       H::UNIT_DISTANCE,
       fails,
       {"E [<predefined blocks>:1] Missing units, required explicitly here", "I Expected a unit value of type Distance",
        "I When parsing real value 12"}},
      {"<v\n units='m'>12</v>",
       H::UNIT_NONE,
       fails,
       {"E [<predefined blocks>:2] Units not allowed on dimensionless value", "I When parsing real value 12"}},
      {"<v units=''>1</v>",
       H::UNIT_DISTANCE,
       fails,
       {"E [<predefined blocks>:1] Missing units value, required explicitly here", "I When parsing real value 1"}},
      {"<v units='dhms'>1</v>",
       H::UNIT_ANGLE,
       fails,
       {"E [<predefined blocks>:1] Invalid unit dhms", "I Expected a unit value of type Angle",
        "I When parsing real value 1"}},
      {"<v units='km'>1</v>",
       H::UNIT_ANGLE,
       fails,
       {"E [<predefined blocks>:1] Invalid unit km", "I Expected a unit value of type Angle",
        "I When parsing real value 1"}},
      {"<v units='dhms'>90</v>",
       H::UNIT_DELTA_TIME,
       fails,
       {"E [<predefined blocks>:1] Invalid real value 90", "I Expected the value in relative time format"}},
      {"<v units='m'>\n1 2</v>",
       H::UNIT_DISTANCE,
       fails,
       {"E [<predefined blocks>:2] Invalid real value 1 2", "I Multiple values not allowed here"}},
      {"<v units='m'>1,5</v>", H::UNIT_DISTANCE, fails, {"E [<predefined blocks>:1] Invalid real value 1,5"}},
      // Infinity and NaN are no values: "below X" checks would pass them.
      {"<v units='m'>nan</v>", H::UNIT_DISTANCE, fails, {"E [<predefined blocks>:1] Invalid real value nan"}},
      {"<v units='sec'>-INF</v>", H::UNIT_DELTA_TIME, fails, {"E [<predefined blocks>:1] Invalid real value -INF"}},
      {"<v units='AU'>1e308</v>", H::UNIT_DISTANCE, fails, {"E [<predefined blocks>:1] Invalid real value 1e308"}},
      {"<v units='m' x='1'>1</v>",
       H::UNIT_DISTANCE,
       fails,
       {"E [<predefined blocks>:1] Unknown attribute \"x\" found in element <v>"}},
  };
  for (const RealCase& c : cases) {
    // No row expects -99, so finding it afterwards shows that a refused read did not write to the
    // output.
    double value = -99.0;
    const bool ok = handler.parseRealValue(open(c.xml), c.unitType, value);
    EXPECT_EQ(ok, !std::isnan(c.expected)) << c.xml;
    if (ok) {
      // The tolerance scales with the value: about 0.3 m for 2 AU, but 1e-14 for 0.01 degrees. A
      // row expecting zero would have to match exactly.
      EXPECT_NEAR(value, c.expected, 1e-12 * std::fabs(c.expected)) << c.xml;
    } else {
      EXPECT_EQ(value, -99.0) << c.xml;
    }
    EXPECT_EQ(messages(), c.messages) << c.xml;
  }
}

TEST_F(FDXmlHandlerValuesTest, RealValueWithoutUnits) {
  double value = 0.0;
  // This overload takes no unit type. Blanks around the number are skipped and exponents accepted,
  // so " -2.5e1 " reads as -25.
  EXPECT_TRUE(handler.parseRealValue(open("<x> -2.5e1 </x>"), value));
  EXPECT_EQ(value, -25.0);
  EXPECT_FALSE(handler.parseRealValue(open("<x>1 2</x>"), value));
  EXPECT_EQ(messages(), (Lines{"E [<predefined blocks>:1] Invalid real value 1 2", "I Multiple values not allowed here"}));
  EXPECT_FALSE(handler.parseRealValue(open("<x>inf</x>"), value));
  EXPECT_EQ(messages(), Lines{"E [<predefined blocks>:1] Invalid real value inf"});
}

// An empty list of values marks a refused read, so a row cannot describe a successful read of no
// values.
struct ListCase {
  const char* xml;
  H::UnitType_e unitType;
  std::vector<double> expected;  // empty: the read fails
  Lines messages;
};

TEST_F(FDXmlHandlerValuesTest, ListsOfReals) {
  // One unit applies to the whole list: 60 and -30 arcMin become 1 and -0.5 degrees. One bad item
  // refuses everything, and the message quotes the full list instead of the item. With dhms each
  // item may use a different form: 01:00 is 60 s, 01:00:00.500 is 3600 s without its fraction, and
  // 1T00:00:00 is 86400 s.
  const std::vector<ListCase> cases = {
      {"<v units='km'>1 2 3</v>", H::UNIT_DISTANCE, {1000.0, 2000.0, 3000.0}, {}},
      {"<v units='m'>1.5\n 2</v>", H::UNIT_DISTANCE, {1.5, 2.0}, {}},
      {"<v units='arcMin'>60 -30</v>", H::UNIT_ANGLE, {1.0, -0.5}, {}},
      {"<v>4</v>", H::UNIT_NONE, {4.0}, {}},
      {"<v units='dhms'>01:00 01:00:00.500 1T00:00:00</v>", H::UNIT_DELTA_TIME, {60.0, 3600.0, 86400.0}, {}},
      {"<v units='km'>1 x</v>", H::UNIT_DISTANCE, {}, {"E [<predefined blocks>:1] Invalid real value list 1 x"}},
      {"<v units='km'>1 nan</v>", H::UNIT_DISTANCE, {}, {"E [<predefined blocks>:1] Invalid real value list 1 nan"}},
      {"<v>1 2</v>",
       H::UNIT_ANGLE,
       {},
       {"E [<predefined blocks>:1] Missing units, required explicitly here", "I Expected a unit value of type Angle",
        "I When parsing real value list"}},
      {"<v units='m'>1 2</v>",
       H::UNIT_NONE,
       {},
       {"E [<predefined blocks>:1] Units not allowed on dimensionless values", "I When parsing real value list"}},
      {"<v units='km/s'>1 2</v>",
       H::UNIT_DISTANCE,
       {},
       {"E [<predefined blocks>:1] Invalid unit km/s", "I Expected a unit value of type Distance",
        "I When parsing real value list"}},
      {"<v units='dhms'>01:00 xx</v>",
       H::UNIT_DELTA_TIME,
       {},
       {"E [<predefined blocks>:1] Invalid real value list 01:00 xx", "I Expected the values in relative time format"}},
  };
  for (const ListCase& c : cases) {
    // Both outputs start with values that a successful read would replace, so the failure branch
    // can tell that neither was touched.
    int count = -1;
    double* values = nullptr;
    const bool ok = handler.parseRealList(open(c.xml), c.unitType, count, values);
    // The reader allocates the array and the caller has to release it with delete[]. Ownership is
    // taken before the fatal check below, which could leave the test early. After a refused read
    // the pointer is null and nothing is released.
    const std::unique_ptr<double[]> owned(values);
    EXPECT_EQ(ok, !c.expected.empty()) << c.xml;
    if (ok) {
      // Fatal, because the loop uses count to index the expected values too.
      ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.xml;
      // This tolerance is absolute. Neighbouring doubles near 86400 lie about 1.5e-11 apart, so
      // that item has to match exactly.
      for (int i = 0; i < count; ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-12) << c.xml << " #" << i;
    } else {
      EXPECT_EQ(count, -1) << c.xml;
      EXPECT_EQ(values, nullptr) << c.xml;
    }
    EXPECT_EQ(messages(), c.messages) << c.xml;
  }
}

TEST_F(FDXmlHandlerValuesTest, AbsoluteTimesAndTheirOptions) {
  double time = -1.0;
  // Absolute times are returned as seconds past the noon epoch described at kYear2030, so this
  // text gives that constant plus 10.
  EXPECT_TRUE(handler.parseTimeValue(open("<t>2030-01-01T00:00:10</t>"), time));
  EXPECT_EQ(time, kYear2030 + 10.0);
  EXPECT_TRUE(handler.parseTimeValue(open("<t>2030-01-01T00:00:10.500</t>"), time));
  EXPECT_EQ(time, kYear2030 + 10.0);  // milliseconds read, not used
  // Reading a fraction and using it are separate options. By default .500 is accepted and dropped;
  // from here on it counts, giving 10.5 instead of 10.
  handler.shouldUseMsecsInAbsTimes(true);
  EXPECT_TRUE(handler.parseTimeValue(open("<t>2030-01-01T00:00:10.500</t>"), time));
  EXPECT_EQ(time, kYear2030 + 10.5);
  // With fractions no longer parsed, a text that has one is refused even though their use is still
  // switched on. The loop also covers a trailing Z, the last second of 1949 and the first second
  // of 2050, which are refused too.
  handler.shouldParseMsecsInAbsTimes(false);
  for (const char* refused : {"<t>2030-01-01T00:00:10.500</t>", "<t>2030-01-01T00:00:10Z</t>",
                              "<t>1949-12-31T23:59:59</t>", "<t>2050-01-01T00:00:00</t>"}) {
    EXPECT_FALSE(handler.parseTimeValue(open(refused), time)) << refused;
    // Cuts the bare time out of the element: 3 characters for the opening tag and 4 for the
    // closing one, 7 in all. From the 27 characters of the row ending in Z, 20 remain.
    const std::string text = std::string(refused).substr(3, std::string(refused).size() - 7);
    EXPECT_EQ(messages(), Lines{"E [<predefined blocks>:1] Invalid absolute time value " + text});
  }
  EXPECT_FALSE(handler.parseTimeValue(open("<t a='1'>2030-01-01T00:00:10</t>"), time));
  EXPECT_EQ(messages(), Lines{"E [<predefined blocks>:1] Unknown attribute \"a\" found in element <t>"});
}

TEST_F(FDXmlHandlerValuesTest, ListsOfAbsoluteTimes) {
  int count = 0;
  double* times = nullptr;
  ASSERT_TRUE(handler.parseTimeList(open("<e>2030-01-01T00:00:10 2030-01-01T00:01:00</e>"), count, times));
  // Takes over the array from the reader, so it is released even if the fatal size check ends the
  // test.
  std::unique_ptr<double[]> owned(times);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(times[0], kYear2030 + 10.0);
  EXPECT_EQ(times[1], kYear2030 + 60.0);
  // Cleared so that the null check after the refused read means something. The first array still
  // belongs to the smart pointer.
  times = nullptr;
  // Month 13 spoils the second item and with it the whole list. The message shows a single blank
  // where the text has a line break.
  EXPECT_FALSE(handler.parseTimeList(open("<e>2030-01-01T00:00:10\n2030-13-01T00:01:00</e>"), count, times));
  EXPECT_EQ(times, nullptr);
  EXPECT_EQ(messages(), Lines{"E [<predefined blocks>:1] Invalid absolute time value "
                              "2030-01-01T00:00:10 2030-13-01T00:01:00"});
}

TEST_F(FDXmlHandlerValuesTest, IntegersAndBooleans) {
  struct Case {
    const char* xml;
    bool ok;
    Lines messages;
  };
  // The smallest 32-bit value is accepted, while 2147483648, one above the largest, is refused
  // rather than wrapped. A leading plus sign is refused as well, although a minus sign is allowed.
  const std::vector<Case> integers = {
      {"<i>-2147483648</i>", true, {}},
      {"<i>+5</i>", false, {"E [<predefined blocks>:1] Invalid integer value +5"}},
      {"<i>2147483648</i>", false, {"E [<predefined blocks>:1] Invalid integer value 2147483648"}},
      {"<i>1 2</i>", false, {"E [<predefined blocks>:1] Invalid integer value 1 2", "I Multiple values not allowed here"}},
      {"<i n='7'>1</i>", false, {"E [<predefined blocks>:1] Unknown attribute \"n\" found in element <i>"}},
  };
  for (const Case& c : integers) {
    int value = 0;
    EXPECT_EQ(handler.parseInteger(open(c.xml), value), c.ok) << c.xml;
    EXPECT_EQ(messages(), c.messages) << c.xml;
  }
  int value = 0;
  ASSERT_TRUE(handler.parseInteger(open("<i>-2147483648</i>"), value));
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
  // not be an int literal.
  EXPECT_EQ(value, -2147483647 - 1);

  const auto* node = open("<a n='42' m='1 2'\n e=''/>");
  EXPECT_TRUE(handler.parseInteger(handler.getAttribute(node, "n"), value));
  EXPECT_EQ(value, 42);
  // Both refusals come from one opened text, so their messages appear together below in call
  // order, and the value keeps the 42 read before. The attribute e sits on the second line, hence
  // the 2 in its message.
  EXPECT_FALSE(handler.parseInteger(handler.getAttribute(node, "m"), value));
  EXPECT_FALSE(handler.parseInteger(handler.getAttribute(node, "e"), value));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(messages(), (Lines{"E [<predefined blocks>:1] Invalid integer value 1 2", "I Multiple values not allowed here",
                               "E [<predefined blocks>:2] No value defined for attribute e",
                               "I When parsing integer value"}));

  bool flag = false;
  EXPECT_TRUE(handler.parseBoolean(open("<b>TRUE</b>"), flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(handler.parseBoolean(open("<b>False</b>"), flag));
  EXPECT_FALSE(flag);
  // Letter case does not matter for true and false, but other words such as yes and no are
  // refused.
  EXPECT_FALSE(handler.parseBoolean(open("<b>yes</b>"), flag));
  EXPECT_EQ(messages(), Lines{"E [<predefined blocks>:1] Invalid boolean value yes"});
  node = open("<a f='tRuE' g='' h='no'/>");
  EXPECT_TRUE(handler.parseBoolean(handler.getAttribute(node, "f"), flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(handler.parseBoolean(handler.getAttribute(node, "g"), flag));
  EXPECT_FALSE(handler.parseBoolean(handler.getAttribute(node, "h"), flag));
  // Still true from the attribute f: the two refused reads in between left the flag alone.
  EXPECT_TRUE(flag);
  EXPECT_EQ(messages(), (Lines{"E [<predefined blocks>:1] No value defined for attribute g",
                               "I When parsing boolean value", "E [<predefined blocks>:1] Invalid boolean value no"}));
}

TEST_F(FDXmlHandlerValuesTest, StringsAndUnitTypes) {
  std::string text;
  // Outer blanks are removed and inner runs shrink to one, so the text becomes "two words". An
  // element without text is refused next and leaves that result in place.
  EXPECT_TRUE(handler.parseString(open("<s>  two   words </s>"), text));
  EXPECT_EQ(text, "two words");
  EXPECT_FALSE(handler.parseString(open("<s/>"), text));
  EXPECT_EQ(text, "two words");

  // The type passed in is returned just for the element with neither units nor text. Text without
  // units gives UNIT_NONE, and so does dhms, even though parseRealValue accepts dhms for a time
  // span.
  EXPECT_EQ(handler.getNodeUnitType(open("<v units='KM'>1</v>"), H::UNIT_TORQUE), H::UNIT_DISTANCE);
  EXPECT_EQ(handler.getNodeUnitType(open("<v units='dhms'>1</v>"), H::UNIT_TORQUE), H::UNIT_NONE);
  EXPECT_EQ(handler.getNodeUnitType(open("<v>1</v>"), H::UNIT_TORQUE), H::UNIT_NONE);
  EXPECT_EQ(handler.getNodeUnitType(open("<v/>"), H::UNIT_TORQUE), H::UNIT_TORQUE);

  // These names match the units in which the real readers return their results, so a value read
  // earlier can be shown with its default unit without conversion.
  const std::pair<H::UnitType_e, const char*> defaults[] = {{H::UNIT_ANGLE, "deg"},
                                                            {H::UNIT_ANGULAR_VELOCITY, "deg/sec"},
                                                            {H::UNIT_DISTANCE, "m"},
                                                            {H::UNIT_DELTA_TIME, "sec"},
                                                            {H::UNIT_TORQUE, "Nm"}};
  for (const auto& [unitType, name] : defaults) {
    std::string unit;
    EXPECT_TRUE(H::getDefaultUnit(unitType, unit));
    EXPECT_EQ(unit, name);
  }
  std::string unit = "kept";
  // A dimensionless type has no default unit: the call returns false and the string keeps its
  // content.
  EXPECT_FALSE(H::getDefaultUnit(H::UNIT_NONE, unit));
  EXPECT_EQ(unit, "kept");
}

TEST_F(FDXmlHandlerValuesTest, UnitConversionWithoutALine) {
  double result = 0.0;
  EXPECT_TRUE(handler.convertToUnit(H::UNIT_DELTA_TIME, "DAY", 0.5, result, 3));
  EXPECT_EQ(result, 43200.0);
  // A line of -1 leaves the bracketed source and line out of the message. The unit deg exists, but
  // not for a time span, so it is refused like an unknown name.
  EXPECT_FALSE(handler.convertToUnit(H::UNIT_DELTA_TIME, "deg", 1.0, result, -1));
  EXPECT_EQ(messages(), (Lines{"E Invalid unit deg", "I Expected a unit value of type Delta time"}));
}

}  // namespace
