#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attitude/xmltext/XmlText.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

// Each byte that starts no well-formed sequence is replaced once; the
// well-formed sequences around it stay.
TEST(XmlText, InvalidUtf8BecomesTheReplacementCharacterBytePerByte) {
  struct Case {
    std::string text;
    std::string valid;
    size_t replaced;
  };
  const std::vector<Case> cases = {
      {"plain ASCII", "plain ASCII", 0},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0", 0},  // é € 🛰
      {"caf\xE9", "caf" + kFFFD, 1},                                  // Latin-1 é
      {"\xC0\xAF", kFFFD + kFFFD, 2},                                 // overlong "/"
      {"\xE0\x80\xAF", kFFFD + kFFFD + kFFFD, 3},                     // overlong, three bytes
      {"\xED\xA0\x80", kFFFD + kFFFD + kFFFD, 3},                     // a surrogate, U+D800
      {"\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD, 4},         // U+110000
      {"\xE2\x82", kFFFD + kFFFD, 2},                                 // cut short at the end
      {"a\xE2\x82" "b", "a" + kFFFD + kFFFD + "b", 2},                // cut short inside
      {"\x80x", kFFFD + "x", 1},                                      // a lone continuation byte
      {"\xEF\xBF\xBF", "\xEF\xBF\xBF", 0},                            // U+FFFF is UTF-8, not XML
  };
  for (const Case& c : cases) {
    size_t replaced = 99;
    EXPECT_EQ(utils::xml::validUtf8(c.text, &replaced), c.valid) << c.text;
    EXPECT_EQ(replaced, c.replaced) << c.text;
  }
}

TEST(XmlText, CharactersXmlDoesNotAllowAreReplacedAndTheRestEscaped) {
  size_t replaced = 0;
  EXPECT_EQ(utils::xml::xmlCharacters(std::string("a\x01" "b\tc\nd\re\x1F\x7F", 11), &replaced),
            "a" + kFFFD + "b\tc\nd\re" + kFFFD + "\x7F");
  EXPECT_EQ(replaced, 2u);
  EXPECT_EQ(utils::xml::xmlCharacters(std::string("\0\xEF\xBF\xBE\xEF\xBF\xBF", 7), &replaced), kFFFD + kFFFD + kFFFD);
  EXPECT_EQ(replaced, 3u);
  EXPECT_EQ(utils::xml::escapeXmlText("<a href=\"x\">'&'\x02", true),
            "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;" + kFFFD);
  EXPECT_EQ(utils::xml::escapeXmlText("'&'", false), "'&amp;'");
  EXPECT_EQ(utils::xml::xmlCommentText("a--b---c"), "a- -b- - -c");
  EXPECT_EQ(utils::xml::xmlCommentText("x\x03-"), "x" + kFFFD + "-");
}

// A document built from hostile texts reads with an outside reader.
TEST(XmlText, ADocumentOfReplacedTextsIsWellFormedForOutsideReaders) {
  const std::string hostile = std::string("caf\xE9 \x01\x02\x1B[0m \xC0\xAF <x> & \"q\" 'a' --", 30) + std::string(1, '\0');
  qent_test::TempDir dir;
  const std::string path = dir / "hostile.xml";
  qent_test::writeText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + utils::xml::xmlCommentText(hostile) +
                                 "\n-->\n<doc name=\"" + utils::xml::escapeXmlText(hostile, true) + "\">" +
                                 utils::xml::escapeXmlText(hostile, false) + "</doc>\n");
  EXPECT_EQ(qent_test::outsideReaderComplaint(path, "xml"), "");
  // The unreplaced text is refused by the same reader: the check can fail.
  qent_test::writeText(path, "<doc>" + hostile + "</doc>\n");
  EXPECT_NE(qent_test::outsideReaderComplaint(path, "xml"), "");
}

}  // namespace
