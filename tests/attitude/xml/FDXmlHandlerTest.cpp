/*
 * Runs the handler's structure checks, line tracing, parse errors and trace labels against small
 * XML texts. Most tests open a text through the handler, call a check or reader on the resulting
 * nodes, and compare both the return value and the exact message lines. Messages gather in the
 * buffer of the fixture's module until resetMessageBuffer is called, so the table-driven tests
 * clear it ahead of each row. Opening sets up the document that element() and the line functions
 * work on, so it has to come first wherever nodes are used.
 */
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using qent_test::messageLines;
using qent_test::TestXmlHandler;
using Handler = sims::FDXmlHandler;
using H = sims::FDXmlHandler;
using Rows = Handler::SubDefList;

class FDXmlHandlerTest : public ::testing::Test {
protected:
  std::vector<std::string> messages() const { return messageLines(*module.messages, "FDXmlHandler"); }

  // Must stay declared ahead of the handler: members are built in declaration order and destroyed
  // in reverse, so the registry whose address the handler receives exists before it and outlives
  // it.
  qent_test::ModuleFixture module;
  TestXmlHandler handler{&module.registry};
};

// One call of checkNode with the messages it must produce. There is no separate result flag: an
// empty message list means the check has to return true, so a row cannot describe a failure
// without a message.
struct CheckCase {
  const char* name;
  const char* document;
  bool onDocument;  // check the document node instead of the root element
  Rows attributes;
  Rows children;
  Handler::DataType_e data;
  std::vector<std::string> expected;
};

TEST_F(FDXmlHandlerTest, ElementCheckReportsEveryProblemOnceWithItsLine) {
  const std::vector<CheckCase> cases = {
      {"optional attribute three times", "<a x='1' x='2' x='3'/>", false, {{"x", H::SUB_OPTIONAL}}, {}, H::DATA_NONE,
       {"E [<predefined blocks>:1] Duplicate attribute \"x\" found in element <a>"}},
      {"names compared without case", "<a Ref='1'\n other='2'/>", false, {{"ref", H::SUB_MANDATORY}}, {},
       H::DATA_NONE, {"E [<predefined blocks>:2] Unknown attribute \"other\" found in element <a>"}},
      {"missing mandatory items at the parent's line", "\n<a>\n  <r/>\n  <R/>\n  <r/>\n</a>", false,
       {{"id", H::SUB_MANDATORY}}, {{"r", H::SUB_REPEATABLE}, {"m", H::SUB_MANDATORY}}, H::DATA_NONE,
       {"E [<predefined blocks>:2] Mandatory attribute \"id\" not found in element <a>",
        "E [<predefined blocks>:2] Mandatory element <m> not found in parent element <a>"}},
      {"second duplicate child only", "<a>\n<b/>\n<B/>\n<b/></a>", false, {}, {{"b", H::SUB_OPTIONAL}}, H::DATA_NONE,
       {"E [<predefined blocks>:3] Duplicate element <B> found in parent element <a>"}},
      {"unknown child", "<origin>\n  <frame/>\n</origin>", false, {}, {}, H::DATA_NONE,
       {"E [<predefined blocks>:2] Unknown element <frame> found in parent element <origin>"}},
      {"text split by a comment", "<a>one<!-- c -->\ntwo</a>", false, {}, {}, H::DATA_ONE,
       {"E [<predefined blocks>:2] Multiple data \"two\" not allowed in parent element <a>"}},
      {"text where none is allowed, reported once", "<a>x<b/>\ny</a>", false, {}, {{"b", H::SUB_OPTIONAL}},
       H::DATA_NONE, {"E [<predefined blocks>:1] Data \"x\" not allowed in element <a>"}},
      {"CDATA section", "<a>\n<![CDATA[raw]]></a>", false, {}, {}, H::DATA_NONE,
       {"E [<predefined blocks>:2] Invalid CDATA node found in parent element <a>"}},
      {"mandatory data", "<a/>", false, {}, {}, H::DATA_ONE,
       {"E [<predefined blocks>:1] Mandatory data not found in element <a>"}},
      {"data required", "<a><b/></a>", false, {}, {{"b", H::SUB_OPTIONAL}}, H::DATA_REQUIRED,
       {"E [<predefined blocks>:1] Mandatory data not found in element <a>"}},
      {"several data items allowed", "<a>x<b/>y</a>", false, {}, {{"b", H::SUB_OPTIONAL}}, H::DATA_REQUIRED, {}},
      {"wrong root", "<?xml version='1.0'?>\n<x/>", true, {}, {{"prm", H::SUB_MANDATORY}}, H::DATA_NONE,
       {"E [<predefined blocks>:2] Unknown element <x> defined as root element",
        "E [<predefined blocks>:0] Mandatory element <prm> not defined as root element"}},
      {"a valid element", "<a ref='x'><b/>text</a>", false, {{"ref", H::SUB_MANDATORY}}, {{"b", H::SUB_MANDATORY}},
       H::DATA_ONE, {}},
  };
  for (const CheckCase& c : cases) {
    // Without this, messages of earlier rows would be compared with this row's list.
    module.messages->resetMessageBuffer();
    // Fatal on purpose, because the next statement follows pointers into the opened document.
    ASSERT_NE(handler.open(c.document), nullptr) << c.name;
    const auto* node = c.onDocument ? handler.element()->parent() : handler.element();
    EXPECT_EQ(handler.checkNode(node, c.attributes, c.children, c.data), c.expected.empty()) << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
}

// Like CheckCase, but with two pairs of tables: the outer ones stand for the earlier, wider check,
// the others for the check under test.
struct WithinCase {
  const char* name;
  const char* document;
  Rows outerAttributes;
  Rows outerChildren;
  Rows attributes;
  Rows children;
  // Kept apart from the messages because a fault the outer tables already cover makes the check
  // fail without any text.
  bool valid;
  std::vector<std::string> expected;
};

// A node checked again within the wider tables it was checked against first:
// only what the narrower tables add is reported, while every fault, reported
// before or now, still fails the check.
TEST_F(FDXmlHandlerTest, ACheckWithinWiderTablesReportsOnlyWhatTheyAdd) {
  // The four children differ in what the outer check would have reported: a second <a> or <b>, or
  // a missing <m>, is already covered, while a second <r> passes there and is news to a narrower
  // table.
  const Rows outer = {{"a", H::SUB_OPTIONAL}, {"b", H::SUB_OPTIONAL}, {"r", H::SUB_REPEATABLE},
                      {"m", H::SUB_MANDATORY}};
  // Here y may repeat, whereas the inner table lists it as merely optional. A second y therefore
  // passes the outer table and is reported by the inner one. The attribute z exists in the inner
  // table alone and, being optional, may be absent.
  const Rows outerAttributes = {{"ref", H::SUB_MANDATORY}, {"x", H::SUB_OPTIONAL}, {"y", H::SUB_REPEATABLE}};
  const Rows attributes = {{"ref", H::SUB_MANDATORY}, {"y", H::SUB_OPTIONAL}, {"z", H::SUB_OPTIONAL}};
  const std::vector<WithinCase> cases = {
      {"what both admit", "<e ref='1'><a/><m/></e>", outerAttributes, outer, attributes,
       {{"a", H::SUB_OPTIONAL}, {"m", H::SUB_OPTIONAL}}, true, {}},
      {"a child neither lists: reported before", "<e ref='1'><m/>\n<q/></e>", outerAttributes, outer, attributes,
       {{"m", H::SUB_OPTIONAL}}, false, {}},
      {"a child only the outer tables list", "<e ref='1'><m/>\n<b/></e>", outerAttributes, outer, attributes,
       {{"m", H::SUB_OPTIONAL}}, false, {"E [<predefined blocks>:2] Unknown element <b> found in parent element <e>"}},
      {"a repeat the outer tables refuse: reported before", "<e ref='1'><m/><a/>\n<a/></e>", outerAttributes,
       outer, attributes, {{"a", H::SUB_OPTIONAL}, {"m", H::SUB_OPTIONAL}}, false, {}},
      {"a repeat only the outer tables allow", "<e ref='1'><m/><r/>\n<r/></e>", outerAttributes, outer,
       attributes, {{"r", H::SUB_OPTIONAL}, {"m", H::SUB_OPTIONAL}}, false,
       {"E [<predefined blocks>:2] Duplicate element <r> found in parent element <e>"}},
      {"a child only these tables require", "\n<e ref='1'><m/></e>", outerAttributes, outer, attributes,
       {{"m", H::SUB_OPTIONAL}, {"a", H::SUB_MANDATORY}}, false,
       {"E [<predefined blocks>:2] Mandatory element <a> not found in parent element <e>"}},
      {"a child both require: reported before", "<e ref='1'/>", outerAttributes, outer, attributes,
       {{"m", H::SUB_MANDATORY}}, false, {}},
      {"attributes: unknown to both, then known only to the outer tables", "<e ref='1' w='2'\n x='3'><m/></e>",
       outerAttributes, outer, attributes, {{"m", H::SUB_OPTIONAL}}, false,
       {"E [<predefined blocks>:2] Unknown attribute \"x\" found in element <e>"}},
      {"attributes: a repeat only the outer tables allow", "<e ref='1' y='2' y='3'><m/></e>", outerAttributes,
       outer, attributes, {{"m", H::SUB_OPTIONAL}}, false,
       {"E [<predefined blocks>:1] Duplicate attribute \"y\" found in element <e>"}},
      {"attributes: required by both", "<e><m/></e>", outerAttributes, outer, attributes, {{"m", H::SUB_OPTIONAL}},
       false, {}},
      {"attributes: required only here", "<e ref='1'><m/></e>", outerAttributes, outer,
       {{"ref", H::SUB_MANDATORY}, {"x", H::SUB_MANDATORY}}, {{"m", H::SUB_OPTIONAL}}, false,
       {"E [<predefined blocks>:1] Mandatory attribute \"x\" not found in element <e>"}},
      {"text and CDATA: reported before", "<e ref='1'>text<m/><![CDATA[raw]]></e>", outerAttributes, outer,
       attributes, {{"m", H::SUB_OPTIONAL}}, false, {}},
  };
  for (const WithinCase& c : cases) {
    module.messages->resetMessageBuffer();
    ASSERT_NE(handler.open(c.document), nullptr) << c.name;
    // The wider check itself is not run first. Which faults count as already reported follows from
    // the outer tables passed in, so callers must hand over the same tables they used before.
    EXPECT_EQ(handler.checkNodeWithin(handler.element(), c.outerAttributes, c.outerChildren, c.attributes,
                                      c.children, H::DATA_NONE),
              c.valid)
        << c.name;
    EXPECT_EQ(messages(), c.expected) << c.name;
  }
}

// Tables can also be grown at run time. The first row is read after the second was added, so its
// name and type must survive the growth of the list.
TEST_F(FDXmlHandlerTest, RowsGrownOneByOne) {
  Rows rows;
  rows.push_back(Handler::SubDefHelper::init("x", Handler::SUB_MANDATORY));
  rows.push_back(Handler::SubDefHelper::init("y", Handler::SUB_REPEATABLE));
  EXPECT_EQ(rows[0].name, "x");
  EXPECT_EQ(rows[0].type, Handler::SUB_MANDATORY);
  EXPECT_EQ(rows[1].name, "y");
}

// Lines of every element name and text of a document in its three line-end forms.
std::vector<int> linesOf(TestXmlHandler& handler, const std::string& text) {
  std::vector<int> lines;
  const auto* root = handler.open(text);
  // Follows first children only, so the texts given to it must nest in a single chain.
  for (const auto* node = root->first_node(); node != nullptr; node = node->first_node()) {
    lines.push_back(handler.traceLine(node, false));
    lines.push_back(handler.traceLine(node, true));
    // A text node ends the walk after both its numbers are stored; without it the last element
    // would end it by having no child.
    if (node->type() != rapidxml_ns::node_element) break;
  }
  return lines;
}

TEST_F(FDXmlHandlerTest, LineNumbersDoNotDependOnLineEnds) {
  const std::string lf = "<?xml version='1.0'?>\n<a>\n\n  <b>\n   <c>\n     text\n   </c></b></a>\n";
  std::string crlf;
  std::string cr;
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  // <a> on line 2 after the declaration; its value falls back on the name.
  const std::vector<int> expected = {2, 2, 4, 4, 5, 6, 6, 6};
  EXPECT_EQ(linesOf(handler, lf), expected);
  EXPECT_EQ(linesOf(handler, crlf), expected);
  EXPECT_EQ(linesOf(handler, cr), expected);
}

TEST_F(FDXmlHandlerTest, LineNumbersOfEarlierPositionsAfterLaterOnes) {
  handler.open("<a>\n<b/>\n<c/>\n<d/>\n</a>");
  const auto* d = handler.element({"d"});
  const auto* b = handler.element({"b"});
  EXPECT_EQ(handler.traceLine(d, false), 4);
  // Asks for a position before the one just looked up. A line count that could only move forward
  // from the last position would go wrong here, or on the return to <d>.
  EXPECT_EQ(handler.traceLine(b, false), 2);
  EXPECT_EQ(handler.traceLine(d, false), 4);
  EXPECT_EQ(handler.getLineNumber(nullptr), 0);
  // The document node has no line of its own and gives 0, as a null pointer does.
  EXPECT_EQ(handler.traceLine(handler.element()->parent(), false), 0);
}

TEST_F(FDXmlHandlerTest, ATextThatIsNotWellFormedIsReportedAtTheLineWhereReadingStopped) {
  EXPECT_EQ(handler.open("<a>\n<b>\n</c>\n</a>"), nullptr);
  // Fatal, so that the index below is not used on an empty list.
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "E [<predefined blocks>:3] Test parse error: invalid closing tag name");
}

TEST_F(FDXmlHandlerTest, DocumentsNestedBeyondTheParsersDepthAreRefused) {
  std::string deep;
  for (int i = 0; i < 1200; ++i) deep += "<a>";
  for (int i = 0; i < 1200; ++i) deep += "</a>";
  EXPECT_EQ(handler.open(deep), nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{"E [<predefined blocks>:1] Test parse error: elements nested too deeply"});
}

TEST_F(FDXmlHandlerTest, TraceFileFollowsTheParseContext) {
  // Indexed by the numeric value of ParseType_e, so the order here must follow the order of the
  // enumeration.
  const char* labels[] = {"<fixed definitions>", "<user definitions>", "<predefined blocks>",
                          "<timeline blocks>",   "<event definitions>", "<attitude schedule>"};
  for (int context = 0; context < 6; ++context) {
    handler.parseType = static_cast<Handler::ParseType_e>(context);
    EXPECT_EQ(handler.traceFile(), labels[context]);
  }
  // Texts are stored per context: both are set before parseType changes, and each appears once its
  // own context is selected.
  handler.setTraceFile(Handler::TIMELINE_BLOCKS, "");
  handler.setTraceFile(Handler::USER_DEFINITIONS, "user.xml");
  handler.parseType = Handler::TIMELINE_BLOCKS;
  EXPECT_EQ(handler.traceFile(), "");
  handler.parseType = Handler::USER_DEFINITIONS;
  EXPECT_EQ(handler.traceFile(), "user.xml");
  // Outside the six contexts the last text stays.
  handler.parseType = static_cast<Handler::ParseType_e>(9);
  EXPECT_EQ(handler.traceFile(), "user.xml");
}

TEST_F(FDXmlHandlerTest, EmptyAttributeTextIsRefused) {
  handler.open("<a\n name=''/>");
  std::string value = "kept";
  // The attribute is found although the case differs, the message uses the spelling and line from
  // the text, and the output string keeps its former content.
  EXPECT_FALSE(handler.parseString(handler.getAttribute(handler.element(), "NAME"), value));
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(messages(), (std::vector<std::string>{"E [<predefined blocks>:2] No value defined for attribute name",
                                                  "I When parsing string value"}));
}

}  // namespace
