#include "attitude/pointing/XmlOutput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace Output = sims::OutputDefinitions;

// Sets the line end of the documents written while it lives, then restores it.
class EolScope {
public:
  explicit EolScope(int type) : saved(Output::currentEOLType) { Output::currentEOLType = type; }
  ~EolScope() { Output::currentEOLType = saved; }

private:
  int saved;
};

TEST(XmlOutputTest, EveryLineEndsInTheStyleOfTheDocument) {
  const struct {
    int type;
    const char* lineEnd;
  } cases[] = {{Output::EOL_DEFAULT, "\n"}, {Output::EOL_CRLF, "\r\n"}, {Output::EOL_LF, "\n"},
               {Output::EOL_CR, "\r"},      {7, "\n"}};
  for (const auto& c : cases) {
    EolScope eol(c.type);
    std::ostringstream os;
    os << "a" << sims::endls;
    sims::writeXmlNode(os, " ", "  ", "n", 3, "");
    EXPECT_EQ(os.str(), std::string("a") + c.lineEnd + "  <n> 3 </n>" + c.lineEnd) << "type " << c.type;
  }
}

TEST(XmlOutputTest, ValueElementsPutSpacingAttributesAndNumbersInPlace) {
  EolScope eol(Output::EOL_LF);
  std::ostringstream os;
  os.precision(9);
  sims::writeXmlNode(os, " ", "   ", "angle", 1.0 / 3.0, sims::xmlAttribute("units", "deg"));
  sims::writeXmlNode(os, "", "", "x", 1.5e-7, "");
  sims::writeXmlNode(os, " ", "", "count", -12, "");
  sims::writeXmlNode(os, " ", "", "comment", std::string("a < b & \"c\""), "");
  EXPECT_EQ(os.str(),
            "   <angle units=\"deg\"> 0.333333333 </angle>\n"
            "<x>1.5e-07</x>\n"
            "<count> -12 </count>\n"
            "<comment> a &lt; b &amp; &quot;c&quot; </comment>\n");
}

TEST(XmlOutputTest, VectorsGetSixDigitsAndSingleBlanks) {
  EXPECT_EQ(sims::vectorToString({}), "");
  EXPECT_EQ(sims::vectorToString({1.0, 0.5, 1234567.0}), "1 0.5 1.23457e+06");
  EXPECT_EQ(sims::vectorToString({1234.5678}), "1234.57");
}

TEST(XmlOutputTest, TextsAreEscapedAndCommentsCannotBeEnded) {
  EXPECT_EQ(sims::xmlEscape("plain"), "plain");
  EXPECT_EQ(sims::xmlEscape("<&>\"'"), "&lt;&amp;&gt;&quot;'");
  EXPECT_EQ(sims::xmlAttribute("name", "A\"B"), "name=\"A&quot;B\"");
  EXPECT_EQ(sims::xmlCommentText("a--b---c-"), "a- -b- - -c-");
  EXPECT_EQ(sims::xmlCommentText("-->"), "- ->");
  // Bytes that are not UTF-8 and control characters XML does not allow become
  // U+FFFD, also in comments.
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(sims::xmlEscape("M\xE4rz\x01<"), "M" + replacement + "rz" + replacement + "&lt;");
  EXPECT_EQ(sims::xmlAttribute("ref", "\x1F\tx"), "ref=\"" + replacement + "\tx\"");
  EXPECT_EQ(sims::xmlCommentText("a\x02--\xC0"), "a" + replacement + "- -" + replacement);
}

}  // namespace
