#include "DefinitionFileFixture.h"
#include "YRK/YRKNG/src/CommandGeneration/JsonPtrListParser.h"

namespace {

// Snippets as "<id> <kind> <start ref>/<delta> <end ref>/<delta> [<value>]".
std::string snippetsOf(const yrkng::ObservationDefinition* observation) {
  std::string text;
  for (const yrkng::ObsPTRSnippet& snippet : observation->getObsPTRSnippets()) {
    char line[256];
    std::snprintf(line, sizeof line, "%s %d %d/%g %d/%g [%s]; ", snippet.getId().c_str(), snippet.getType(),
                  snippet.getPtrStartTimeDelta().reference, snippet.getPtrStartTimeDelta().delta,
                  snippet.getPtrEndTimeDelta().reference, snippet.getPtrEndTimeDelta().delta,
                  snippet.getValue().c_str());
    text += line;
  }
  return text + "default " + observation->getDefaultObsPTRSnippet();
}

class ObservationPointingTest : public DefinitionFileFixture {};

TEST_F(ObservationPointingTest, SnippetsComeInlineFromAListOrFromAFile) {
  const struct {
    const char* body;
    const char* snippets;
  } cases[] = {
      // The delta creates the empty default; the block then fills it, keeping the delta.
      {"PTR_StartTimeDelta: CENTER   -00:00:30\nPTR_Start: # the block\n  <block>\n# skipped\n\t<a/># kept\n"
       "</block>PTR_End:\n",
       "DEFAULT 0 1/-30 2/0 [  <block>\t<a/># kept]; default DEFAULT"},
      {"PTR_Start:\n   \nPTR_End:\nPTR_Start:\n<b/>\nPTR_End:\n", "DEFAULT 0 0/0 2/0 [<b/>]; default DEFAULT"},
      {"PTR_Start:\n<b/>\nPTR_End:\nPTR_Include_File: extra.ptr\n",
       "DEFAULT 0 0/0 2/0 [<b/>]; DEFAULT 1 0/0 2/0 [extra.ptr]; default DEFAULT"},
      {"PTR_List_Start:\n{\"defaultPtrId\": \"B\", \"ptrList\": [\n"
       "  {\"id\": \"A\", \"startTimeDelta\": \"START 00:01:00\", \"endTimeDelta\": \"END -60\", \"content\": \"<a/>\"},\n"
       "  {\"content\": \"<b/>\", \"id\": \"B\", \"startTimeDelta\": \"CENTER 0\", \"endTimeDelta\": \"CENTER 10\"}]}\n"
       "PTR_List_End:\nPTR_EndTimeDelta: END 00:00:05\n",
       "A 0 0/60 2/-60 [<a/>]; B 0 1/0 1/10 [<b/>]; DEFAULT 0 0/0 2/5 []; default DEFAULT"}};
  for (const auto& c : cases) {
    reset();
    extension()->reset();
    ASSERT_TRUE(readObservation(c.body)) << c.body << joined(readerMessages());
    EXPECT_EQ(snippetsOf(observation("SCAN")), c.snippets) << c.body;
  }
}

TEST_F(ObservationPointingTest, ASecondBlockOrABadListIsRefused) {
  const std::string list = "PTR_List_Start:\n{\"defaultPtrId\": \"X\", \"ptrList\": [{\"id\": \"A\", \"startTimeDelta\": ";
  const struct {
    std::string body;
    std::string message;
    int line;
    const char* kept;
  } cases[] = {
      {"PTR_Start:\n<a/>\nPTR_End:\nPTR_List_Start:\n{}\nPTR_List_End:\n",
       "Observation already has a PTR_Start or a PTR_List_Start defined.", 7, "DEFAULT 0 0/0 2/0 [<a/>]; default DEFAULT"},
      {list + "\"START 0\", \"endTimeDelta\": \"END 0\", \"content\": \"<a/>\"}]}\nPTR_List_End:\n",
       "Value defaultPtrId: 'X' not matches any Id of the PTR List", 6, "A 0 0/0 2/0 [<a/>]; default "},
      {list + "\"start 0\", \"endTimeDelta\": \"END 0\", \"content\": \"<a/>\"}]}\nPTR_List_End:\n",
       "Wrong value for startTimeDelta Keyword. Expected values are: [START|CENTER|END] [[-][ddd.]hh:mm:ss]\n", 6,
       "default "},
      {"PTR_List_Start:\n{\"defaultPtrId\": \"X\", \"ptrList\": []}\nPTR_List_End:\n",
       "Not any Ptr definition was defined in JSON text between PTR_List_Start and PTR_List_End keywords", 6,
       "default "},
      {"PTR_List_Start:\n[1]\nPTR_List_End:\n",
       "Could not parse JSON text between PTR_List_Start and PTR_List_End keywords whilst parsing PTR, cause: JSON "
       "Object expected after parsing text.",
       6, "default "},
      {"PTR_End:\n", "No corresponding PTR_Start found for PTR_End entry.", 4, "default "},
      {"PTR_StartTimeDelta: START\t00:01:00\n",
       "Wrong value for PTR_StartTimeDelta Keyword. Expected values are: [START|CENTER|END] [[-][ddd.]hh:mm:ss]\n", 4,
       "default "},
      {"PTR_EndTimeDelta: END 01-Jan-2031\n", "Wrong [PTR_EndTimeDelta] time: '01-Jan-2031' is not relative", 4,
       "default "}};
  for (const auto& c : cases) {
    reset();
    extension()->reset();
    EXPECT_FALSE(readObservation(c.body)) << c.body;
    EXPECT_EQ(located(c.message), c.message + " @ In file obs.def at line " + std::to_string(c.line))
        << c.body << joined(readerMessages());
    EXPECT_EQ(snippetsOf(observation("SCAN")), c.kept) << c.body;
  }
  // A block left open is fatal and keeps nothing.
  reset();
  extension()->reset();
  EXPECT_FALSE(readObservation("PTR_Start:\n<a/>\n"));
  EXPECT_TRUE(logged("Could not find PTR_End keyword whilst parsing PTR")) << allLines();
  EXPECT_EQ(snippetsOf(observation("SCAN")), "default ");
}

TEST(JsonPtrListParser, RefusesAnythingButTheTwoMembersAndFourStringsPerSnippet) {
  const std::string head = "{\"defaultPtrId\": \"A\", \"ptrList\": [";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {head + "{\"id\": 1, \"startTimeDelta\": \"\", \"endTimeDelta\": \"\", \"content\": \"\"}]}",
       "Member type is wrong: Number , expected: String"},
      {head + "{\"id\": \"A\", \"startTimeDelta\": \"\", \"endTimeDelta\": \"\", \"content\": \"\", \"x\": 0}]}",
       "Unknown member x found."},
      {head + "{\"startTimeDelta\": \"\", \"endTimeDelta\": \"\"}]}", "Member content not found."},
      {head + "{\"id\": \"A\", \"id\": \"B\"}]}", "Member already defined: id"},
      {head + "7]}", "Element of ptrList is no object: Number"},
      {"{\"defaultPtrId\": \"A\"}", "Member ptrList not found."},
      {"[]", "JSON Object expected after parsing text."},
      {"{} x", "Unable to parse JSON text: The document root must not be followed by other values."},
      {"{", "Unable to parse JSON text: Missing a name for object member."},
      {"{\"defaultPtrId\": \"caf\xE9\"}", "Unable to parse JSON text: Invalid encoding in string."}};
  yrkng::JsonPtrListParser parser;
  ASSERT_TRUE(parser.parse(head + "{\"id\": \"A\", \"startTimeDelta\": \"START 0\", \"endTimeDelta\": \"END 0\", "
                                  "\"content\": \"<a/>\"}]}"));
  ASSERT_EQ(parser.getObsPTRSnippets().size(), 1u);
  EXPECT_EQ(parser.getObsPTRSnippets()[0].getPtrStartTimeDeltaStr(), "START 0");
  EXPECT_EQ(parser.getObsPTRSnippets()[0].getPtrEndTimeDeltaStr(), "END 0");
  for (const auto& c : cases) {
    EXPECT_FALSE(parser.parse(c.text)) << c.text;
    EXPECT_TRUE(parser.hasError());
    EXPECT_EQ(parser.getErrorMessage(), c.message) << c.text;
  }
  // A new text starts from nothing.
  EXPECT_TRUE(parser.parse("{\"ptrList\": [], \"defaultPtrId\": \"\"}"));
  EXPECT_FALSE(parser.hasError());
  EXPECT_TRUE(parser.getObsPTRSnippets().empty());
}

TEST(JsonPtrListParser, DeeplyNestedTextIsAParseErrorNotAStackOverflow) {
  // A snippet list comes from an observation definition file: nesting as
  // deep as a million arrays must end in a message, never in a crash.
  const std::size_t depth = 1000000;
  const std::string text = "{\"defaultPtrId\": \"A\", \"ptrList\": " + std::string(depth, '[') + "}";
  yrkng::JsonPtrListParser parser;
  EXPECT_FALSE(parser.parse(text));
  EXPECT_TRUE(parser.hasError());
  EXPECT_EQ(parser.getErrorMessage().rfind("Unable to parse JSON text: ", 0), 0u) << parser.getErrorMessage();
}

}  // namespace
