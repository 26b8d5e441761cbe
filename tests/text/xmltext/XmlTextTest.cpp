#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/xmltext/XmlText.h"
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

// The kernels' comment form: printable ASCII stays, the rest is escaped, and
// a text that looks like an escape has its backslash escaped, so each escaped
// text stands for one text only. Python's "unicode_escape" reads the escapes
// of a valid text back into it.
TEST(XmlText, AsciiEscapingKeepsEveryCharacterUnambiguously) {
  struct Case {
    std::string text;
    std::string ascii;
    size_t escapes;
  };
  const std::vector<Case> cases = {
      {"plain ASCII ~", "plain ASCII ~", 0},
      {"Zo\xC3\xAB's", "Zo\\u00eb's", 1},                               // ë
      {"\xC3\x89quipe \xE2\x82\xAC", "\\u00c9quipe \\u20ac", 2},         // É €
      {"\xF0\x9F\x98\x80!", "\\U0001f600!", 1},                          // beyond the first plane
      {"C:\\plan\\u00eb", "C:\\\\plan\\\\u00eb", 2},                     // backslashes, a look-alike
      {"caf\xE9", "caf\\xe9", 1},                                        // Latin-1 é
      {"\xC0\xAF", "\\xc0\\xaf", 2},                                     // overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", 3},                            // a surrogate
      {std::string("a\0b\x01\x7F", 5), "a\\u0000b\\u0001\\u007f", 3},    // control characters
  };
  for (const Case& c : cases) {
    size_t escapes = 99;
    const std::string ascii = utils::xml::asciiEscaped(c.text, &escapes);
    EXPECT_EQ(ascii, c.ascii);
    EXPECT_EQ(escapes, c.escapes) << c.ascii;
    size_t units = 0;
    for (size_t at = 0; at < ascii.size(); at += utils::xml::asciiEscapeLength(ascii, at)) {
      if (ascii[at] == '\\') ++units;
    }
    EXPECT_EQ(units, c.escapes) << c.ascii;
  }
  const qent_test::PythonRun run = qent_test::runPython(
      "import sys\nprint(sys.argv[1].encode('ascii').decode('unicode_escape') == 'Zo\\u00eb \\\\ \\U0001f600')",
      {utils::xml::asciiEscaped("Zo\xC3\xAB \\ \xF0\x9F\x98\x80")});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "True\n");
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
