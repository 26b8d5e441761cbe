/*
 * Runs XmlConfigParser on configuration files written to a temporary directory and checks both the
 * configuration it returns and the exact lines it logs. Most inputs are the minimal fixture with
 * one piece of text exchanged, so that each differs from a good file in a known way. A failed
 * parse gives a null pointer and an ERROR line naming the cause. The fixture class keeps one
 * logger, which parseText clears before each run, so a test must look at the log before it parses
 * again.
 */
#include "attitude/config/XmlConfigParser.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sims::ConfigDefinitions;
using hixconfig::HIXConfig;
using hixconfig::XmlConfigParser;

namespace {

// Keeps every line the reader logs.
class RecordingLogger : public logging::Logger {
public:
  RecordingLogger() : Logger("test") {}
  // Joins level and message into one string, which lets a test compare order and wording at once.
  void log(std::string level, std::string message) const override { lines += level + ": " + message + "\n"; }
  // Mutable because log is const in the base class and still has to record.
  mutable std::string lines;
};

std::string minimalConfig() { return qent_test::readText(qent_test::fixturePath("attitude/config/minimal_config.xml")); }

// The minimal configuration with every occurrence of a text replaced.
std::string variant(const std::string& from, const std::string& to) {
  std::string text = minimalConfig();
  // Guards against a fixture that has changed: without a match the text would stay valid and the
  // case would test nothing.
  EXPECT_NE(text.find(from), std::string::npos) << from;
  for (size_t position = text.find(from); position != std::string::npos; position = text.find(from, position)) {
    text.replace(position, from.size(), to);
    // Continues behind the inserted text. One case replaces "0.0,1.0, 0.0" with the same text plus
    // a comma; searching from the old position would find it again without end.
    position += to.size();
  }
  return text;
}

class XmlConfigParserTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture object for each test, so directory and log are not carried
  // over from one test to the next.
  qent_test::TempDir dir;
  RecordingLogger logger;

  // Goes through a real file because the parser takes a path, and that path appears in its
  // messages. The caller owns the result, which is null when the file is refused.
  std::unique_ptr<HIXConfig> parseText(const std::string& text, const std::string& basePath = "") {
    const std::string path = dir / "config.xml";
    qent_test::writeText(path, text);
    logger.lines.clear();
    return XmlConfigParser().parse(path, basePath, &logger);
  }
};

}  // namespace

TEST_F(XmlConfigParserTest, MinimalConfigurationReadsEverySection) {
  const auto config = parseText(minimalConfig());
  ASSERT_NE(config, nullptr) << logger.lines;
  const std::string path = dir / "config.xml";
  // Compares the whole log, so an extra warning on a good file would fail here too.
  EXPECT_EQ(logger.lines, "DEBUG: Parsing XML Configuration file: " + path +
                              "\nDEBUG: XML Configuration file parsed successfully\n");

  EXPECT_EQ(config->getIntegrationStringValue("MISSIONSETUP"), "zorix");
  // Identifiers are looked up without regard to case: two spellings of the same name are used here
  // and on the next line.
  EXPECT_TRUE(config->hasIntegrationBoolValue("checkptricdversion"));
  EXPECT_TRUE(config->getIntegrationBoolValue("checkPtrIcdVersion"));
  EXPECT_EQ(config->getIntegrationDoubleValue("SLEWMARGIN"), 2.5);
  EXPECT_FALSE(config->hasIntegrationStringValue("relTimeEventName"));

  const auto parameters = config->getParameterValuesMap();
  // Stops the test on a wrong count, before the lookups below throw for a missing key.
  ASSERT_EQ(parameters.size(), 6u);
  EXPECT_EQ(parameters.at("ER_MAXNROFMESSAGES").intValue, 50);
  EXPECT_EQ(parameters.at("ER_SEVERITYTHRESHOLD").intValue, 3);
  EXPECT_EQ(parameters.at("SE_SLEWPATH").intValue, SP_NORMAL_TO_X_AVOID_PY);
  EXPECT_EQ(parameters.at("AG_SOLARARRAYSDIR").vec3Value[1], 1.0);
  // The numbers of the mask are read in pairs: 10, 5, 20, 5 gives two points, the second with
  // azimuth 20.
  ASSERT_EQ(parameters.at("AC_HGASHADEMASK").maskValue.size(), 2u);
  EXPECT_EQ(parameters.at("AC_HGASHADEMASK").maskValue[1].azimuth, 20.0);
  EXPECT_EQ(parameters.at("AC_RW_WMM_GGT_TGT_OBJ").id, PID_AC_RW_WMM_GGT_TGT_OBJ);
  EXPECT_STREQ(parameters.at("AC_RW_WMM_GGT_TGT_OBJ").stringValue, "EARTH");
  EXPECT_EQ(config->getParameterValues().front().id, PID_AC_HGASHADEMASK);

  const auto objects = config->getObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].mnemonic, "EARTH");
  EXPECT_TRUE(objects[0].isReferenceObj);
  EXPECT_FALSE(objects[0].isBodyDefined);
  EXPECT_EQ(objects[1].spiceName, "-999");
  // The fixture writes bufferPos as TRUE, so this also shows that upper case is accepted for a
  // boolean.
  EXPECT_TRUE(objects[1].bufferPos && objects[1].isTargetObj);
  EXPECT_EQ(objects[1].gravity, 3.5);
  EXPECT_EQ(objects[1].orbitingName, "Earth");
  const auto frames = config->getFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].mnemonic, "EME");
  EXPECT_TRUE(frames[0].isReferenceFrame);
  EXPECT_FALSE(frames[1].isReferenceFrame);
  EXPECT_EQ(frames[1].bufferAttTimeStep, 1.0);
}

TEST_F(XmlConfigParserTest, BadVariantsReturnNoConfiguration) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // Each row breaks one thing and names the message it must cause. The last row closes a section
  // with the wrong tag, so the XML itself is malformed; its reason is left empty and only the
  // common prefix is compared.
  const Case cases[] = {
      {variant("Frames>", "Framez>"), "No parent node found for node list with name: Frame"},
      {variant("HIXConfig>", "Config>"), "No root node found with name: HIXConfig"},
      {variant("bufferPos=\"TRUE\"", "bufferPos=\"yes\""), "Can't parse to bool the value: yes"},
      {variant("bufferVel=\"false\" bufferVelTimeStep=\"10\"", "bufferVel=\"false\""),
       "Node attribute not found: bufferVelTimeStep"},
      {variant("spiceName=\"J2000\"", "spiceName=\" \""), "Empty spiceName for environment frame: J2000"},
      {variant("type=\"double\"", "type=\"float\""), "Unknown Integration node type: FLOAT for node id: SLEWMARGIN"},
      {variant("  </Parameters>", "  <Stray/>\n  </Parameters>"), "Node attribute not found: id"},
      {variant("0.0,1.0, 0.0", "0.0,1.0, 0.0,"),
       "Wrong VEC3 dimensions for node id: AG_SOLARARRAYSDIR, node value: 0.0,1.0, 0.0,"},
      {variant("10, 5, 20, 5", "10, 5, 20"), "Wrong PT_MASK dimensions for node id: AC_HGASHADEMASK, node value: 10, 5, 20"},
      {variant("\"ER_MAXNROFMESSAGES\"", "\"PID_ER_MAXNROFMESSAGES\""),
       "Unknown ParameterID_e for node id: PID_ER_MAXNROFMESSAGES"},
      {variant(">warning<", ">MS_WARNING<"),
       "Unknown PT_SEVERITY value for node id: ER_SEVERITYTHRESHOLD, node value: MS_WARNING"},
      {variant("type=\"PT_INT\"", "type=\"PT_TOTAL\""), "Wrong ParameterType_e defined for node id: ER_MAXNROFMESSAGES"},
      {variant("type=\"PT_INT\"", "type=\"PT_INTEGER\""),
       "Unknown ParameterType_e for node id: ER_MAXNROFMESSAGES, node type: PT_INTEGER"},
      {variant("</Frames>", "</Frame>"), ""},
  };
  const std::string prefix = "ERROR: Error parsing config file: " + (dir / "config.xml") + ", cause:";
  for (const Case& c : cases) {
    EXPECT_EQ(parseText(c.text), nullptr) << c.reason;
    // Searches instead of comparing the whole log, because other lines may stand beside the error.
    EXPECT_NE(logger.lines.find(prefix + c.reason), std::string::npos) << logger.lines;
  }
}

TEST_F(XmlConfigParserTest, SectionOrderAndCommentsDoNotMatter) {
  // Also covers empty sections, attributes in single quotes and a comment inside a section, none
  // of which may cause a refusal.
  const std::string text =
      "<HIXConfig><Frames/><Objects/>"
      "<Parameters><!-- tuned --><Param id='SE_DURATIONMIN' type='PT_DOUBLE'>1e1</Param></Parameters>"
      "<IntegrationValues/></HIXConfig>";
  const auto config = parseText(text);
  ASSERT_NE(config, nullptr) << logger.lines;
  // The text 1e1 shows that exponent notation is read as a double.
  EXPECT_EQ(config->getParameterValuesMap().at("SE_DURATIONMIN").doubleValue, 10.0);
  EXPECT_TRUE(config->getObjects().empty());
}

TEST_F(XmlConfigParserTest, MissingFileAndBasePathMarker) {
  logger.lines.clear();
  EXPECT_EQ(XmlConfigParser().parse(dir / "none.xml", "", &logger), nullptr);
  EXPECT_EQ(logger.lines, "ERROR: Config file cannot be opened: " + (dir / "none.xml") + ": No such file or directory\n");

  std::filesystem::create_directories(dir / "data");
  // The file has to exist: std::filesystem::canonical, used below for the expected path, fails on
  // a missing one.
  qent_test::writeText(dir / "data/kernels.tm", "x");
  // Adds two entries after an existing one: a path with a detour through "..", and a text that
  // holds the marker twice and is not a path.
  const auto config = parseText(variant("zorix</Integration>",
                                        "zorix</Integration><Integration id='kernels' type='STRING'>"
                                        "@BASE_PATH@/data/../data/kernels.tm</Integration>"
                                        "<Integration id='twice' type='STRING'>@BASE_PATH@:@BASE_PATH@</Integration>"),
                                dir.path().string());
  ASSERT_NE(config, nullptr) << logger.lines;
  // The marker is replaced by the base path and the detour is resolved, so data/../data/kernels.tm
  // comes back as data/kernels.tm.
  EXPECT_EQ(config->getIntegrationStringValue("KERNELS"),
            std::filesystem::canonical(dir / "data/kernels.tm").generic_string());
  const std::string base = dir.path().generic_string();
  // Both markers must be replaced, not just the first, and the colon between them is kept.
  EXPECT_EQ(config->getIntegrationStringValue("twice"), base + ":" + base);
}

TEST(XmlConfigParser, FallbackLoggerWritesToStandardOutput) {
  // The capture must start before the parse, or the line would go to the real output and the
  // comparison would see nothing.
  testing::internal::CaptureStdout();
  EXPECT_EQ(XmlConfigParser().parse("/no/such/config.xml", "", nullptr), nullptr);
  // Without a logger from the caller the message carries the prefix "XmlConfigParser -> ", which
  // the recorded logs above do not have.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: XmlConfigParser -> Config file cannot be opened: /no/such/config.xml: No such file or directory\n");
}
