/*
 * Checks the helpers shared by the parsers: structure checks of a node against tables of allowed
 * children, line numbers, name comparison and the reading of single values. Each test loads a
 * small document into the recording parser, fetches nodes by element name, calls one helper on
 * them and compares both the result and the recorded messages. The order of the messages is part
 * of what is checked, since whole lists are compared.
 */
#include <gtest/gtest.h>

#include "RecordingParser.h"
#include "tests/support/TestNames.h"

namespace {

using namespace yrkng;
typedef std::vector<std::string> Lines;

class ParsersCommonTest : public ::testing::Test {
 protected:
  RecordingParser parser;
};

TEST_F(ParsersCommonTest, CheckNodeReportsEveryViolationInItsOrderAndLine) {
  parser.load(
      "<root>\n"
      "<item a=\"1\" a=\"2\" a=\"3\" zz=\"x\">text\n"
      "<sub/><sub/><sub/><any/><many/><many/><![CDATA[raw]]>\n"
      "more</item>\n"
      "</root>\n");
  const SubDefTable attributes = {{"A", SUB_OPTIONAL}, {"needed", SUB_MANDATORY}};
  const SubDefTable elements = {{"SUB", SUB_OPTIONAL}, {"many", SUB_MULTIPLE}, {"missing", SUB_MANDATORY}};
  EXPECT_FALSE(parser.checkNode(parser.element("item"), attributes, elements, DATA_SINGLE, ATTRS_REPORT_UNKNOWN));
  EXPECT_EQ(parser.messages,
            Lines({"Error: Duplicate attribute \"a\" found in element <item> @2",
                   "Error: Unknown attribute \"zz\" found in element <item> @2",
                   "Error: Mandatory attribute \"needed\" not found in element <item> @2",
                   "Error: Duplicate element <sub> found in parent element <item> @3",
                   "Error: Unknown element <any> found in parent element <item> @3",
                   "Error: Invalid CDATA node found in parent element <item> @3",
                   "Error: Multiple data \"more\" not allowed in parent element <item> @4",
                   "Error: Mandatory element <missing> not found in parent element <item> @2"}));
}

TEST_F(ParsersCommonTest, CheckNodeOfTheDocumentAndOfTextSpeaksOfTheRoot) {
  parser.load("<other>\n  \n</other>");
  EXPECT_FALSE(parser.checkNode(&parser.document, {}, {{"planningData", SUB_MANDATORY}}, DATA_NONE,
                                ATTRS_REPORT_UNKNOWN));
  EXPECT_FALSE(parser.checkNode(parser.element("other"), {}, {}, DATA_SINGLE, ATTRS_IGNORE_UNKNOWN));
  EXPECT_EQ(parser.messages, Lines({"Error: Unknown element <other> defined as root element @1",
                                    "Error: Mandatory element <planningData> not defined as root element @0",
                                    "Error: Mandatory data not found in element <other> @1"}));
  parser.messages.clear();
  parser.load("<a>x<b/>y</a>");
  // With DATA_NONE only the first piece of text, x, is reported; y after the child adds no second
  // message.
  EXPECT_FALSE(parser.checkNode(parser.element("a"), {}, {{"b", SUB_OPTIONAL}}, DATA_NONE, ATTRS_REPORT_UNKNOWN));
  EXPECT_EQ(parser.messages, Lines({"Error: Data \"x\" not allowed in element <a> @1"}));
}

TEST_F(ParsersCommonTest, LinesAreTheSameWhateverTheLineEndsAndTheCacheGoesBack) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    parser.load("<a>" + e + e + "<b>" + e + "<c x=\"1\"/>" + e + "</b></a>");
    const XmlNode* c = parser.element("c");
    const XmlNode* b = parser.element("b");
    EXPECT_EQ(parser.traceLine(c, false), 4);
    EXPECT_EQ(parser.traceLine(c->first_attribute(), true), 4);
    EXPECT_EQ(parser.traceLine(b, false), 3);  // before the cached line
    EXPECT_EQ(parser.traceLine(c, false), 4);
    EXPECT_EQ(parser.traceLine(&parser.document, false), 0);
  }
  // A second text starts counting afresh, however far the first one went.
  parser.load("<a><b/></a>");
  EXPECT_EQ(parser.traceLine(parser.element("b"), false), 1);
}

// The third argument asks for an exact match of case. Blanks are not trimmed here, so a trailing
// one makes two names differ.
TEST_F(ParsersCommonTest, NamesCompareIgnoringTheCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(ParsersCommon::stringEquals("planningData", "PLANNINGDATA", false));
  EXPECT_FALSE(ParsersCommon::stringEquals("planningData", "PLANNINGDATA", true));
  EXPECT_FALSE(ParsersCommon::stringEquals("POR", "POR ", false));
  EXPECT_FALSE(ParsersCommon::stringEquals("[", "{", false));  // 0x5B and 0x7B differ by 32 but are no letters
}

struct ValueCase {
  const char* text;
  bool accepted;
  // Compared only when the text is accepted; a refused case carries 0 here as a filler.
  double value;
  Lines messages;
};

// A number text as a case name: its points and signs spelt out, so that ".5"
// and "5." are two names.
std::string valueName(const ValueCase& c) {
  std::string text = "text ";
  // A point becomes a word because GoogleTest accepts only letters, digits and underscores in a
  // case name: "4.2" turns into "text 4 point 2" before namedBy gets it.
  for (const char* p = c.text; *p != '\0'; ++p) text += *p == '.' ? std::string(" point ") : std::string(1, *p);
  return text;
}

// The value interface is added beside the plain fixture, so the parameterised tests share its
// parser with the others.
class IntegerValues : public ParsersCommonTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(IntegerValues, AreReadWholeOrRefusedWithTheirReason) {
  const ValueCase& c = GetParam();
  parser.load(std::string("<v>") + c.text + "</v>");
  // The start value shows whether the parser writes on failure: a refused text must leave -999 in
  // place.
  int value = -999;
  EXPECT_EQ(parser.parseInteger(parser.element("v"), value, true), c.accepted);
  EXPECT_EQ(value, c.accepted ? static_cast<int>(c.value) : -999);
  EXPECT_EQ(parser.messages, c.messages);
}

// Blanks around a number are trimmed and leading zeros do not make it octal, so " 007 " is 7.
// 2147483648 is one more than a 32-bit int holds and is refused, not wrapped. A colon or an inner
// blank adds an Info line that tells the reason and carries no line number.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerValues,
    ::testing::Values(
        ValueCase{"+42", true, 42, {}}, ValueCase{"-7", true, -7, {}}, ValueCase{" 007 ", true, 7, {}},
        ValueCase{"4.2", false, 0, {"Error: Invalid integer value 4.2 @1"}},
        ValueCase{"0x10", false, 0, {"Error: Invalid integer value 0x10 @1"}},
        ValueCase{"2147483648", false, 0, {"Error: Invalid integer value 2147483648 @1"}},
        ValueCase{"12:30",
                  false,
                  0,
                  {"Error: Invalid integer value 12:30 @1", "Info: relative time values not allowed here"}},
        ValueCase{"1 2", false, 0, {"Error: Invalid integer value 1 2 @1", "Info: Multiple values not allowed here"}}),
    qent_test::namedBy(valueName));

class RealValues : public ParsersCommonTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RealValues, AreReadInTheClassicLocale) {
  const ValueCase& c = GetParam();
  parser.load(std::string("<v a=\"") + c.text + "\"/>");
  double value = -999;
  EXPECT_EQ(parser.parseRealValue(parser.element("v")->first_attribute(), value, true), c.accepted);
  EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -999);
  EXPECT_EQ(parser.messages, c.messages);
}

// Too small and too large are treated differently: 1e-400 is accepted as 0, 1e400 is refused. A
// decimal comma and "inf" are refused too. A value of blanks counts as no value, and the message
// then names the attribute.
INSTANTIATE_TEST_SUITE_P(
    Texts, RealValues,
    ::testing::Values(
        ValueCase{"1.5e3", true, 1500, {}}, ValueCase{".5", true, 0.5, {}}, ValueCase{"5.", true, 5, {}},
        ValueCase{"-0.25", true, -0.25, {}}, ValueCase{"1e-400", true, 0, {}},
        ValueCase{"1,5", false, 0, {"Error: Invalid real value 1,5 @1"}},
        ValueCase{"inf", false, 0, {"Error: Invalid real value inf @1"}},
        ValueCase{"1e400", false, 0, {"Error: Invalid real value 1e400 @1"}},
        ValueCase{"1\t2", false, 0, {"Error: Invalid real value 1\t2 @1"}},
        ValueCase{"  ", false, 0, {"Error: No value defined for attribute a @1", "Info: When parsing real value"}}),
    qent_test::namedBy(valueName));

TEST_F(ParsersCommonTest, BooleansStringsAndTheReportFlag) {
  parser.load("<r><a v=\"  TRUE \"/><b>true false</b><c>yes</c><d s=\"  abc  \"/></r>");
  bool flag = false;
  EXPECT_TRUE(parser.parseBoolean(parser.element("a")->first_attribute(), flag, true));
  EXPECT_TRUE(flag);
  // The last argument is the report flag. With it cleared, "yes" fails silently, but "true false"
  // still leaves its two messages.
  EXPECT_FALSE(parser.parseBoolean(parser.element("b"), flag, false));
  EXPECT_FALSE(parser.parseBoolean(parser.element("c"), flag, false));
  std::string text;
  EXPECT_TRUE(parser.parseString(parser.element("d")->first_attribute(), text));
  EXPECT_EQ(text, "abc");
  // Only the blank inside a boolean is reported with the flag cleared.
  EXPECT_EQ(parser.messages,
            Lines({"Error: Invalid boolean value true false @1", "Info: Multiple values not allowed here"}));
}

TEST_F(ParsersCommonTest, DatesAndTimesRefuseEachOther) {
  parser.load("<r><d>2030-001T00:00:10Z</d><t>001.00:00:10</t><i>01-Jan-2030_00:00:10</i></r>");
  double date = 0;
  double time = 0;
  EXPECT_TRUE(parser.parseDateValue(parser.element("d"), date, true));
  EXPECT_TRUE(parser.parseTimeValue(parser.element("t"), time, true));
  // The field before the point counts whole days: 1 * 86400 + 10 = 86410 seconds.
  EXPECT_DOUBLE_EQ(time, 86410);
  double itl = 0;
  EXPECT_TRUE(parser.parseDateValue(parser.element("i"), itl, true));
  // 01-Jan-2030 and day 001 of 2030 are the same day, so both notations must give the same date.
  EXPECT_DOUBLE_EQ(itl, date);
  EXPECT_FALSE(parser.parseDateValue(parser.element("t"), date, true));
  EXPECT_FALSE(parser.parseTimeValue(parser.element("d"), time, true));
  EXPECT_EQ(parser.messages, Lines({"Error: Invalid absolute time value 001.00:00:10 @1", "Info: Relative time type found",
                                    "Error: Invalid relative time value 2030-001T00:00:10Z @1",
                                    "Info: Absolute time type found"}));
}

}  // namespace
