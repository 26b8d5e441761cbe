/*
 * Compares the XML that the block handler writes, character by character, for a whole definitions
 * document and for single blocks. The fixture copies definitions to the heap and adds them to the
 * handler, marking some as predefined so that they stay out of the document. Both write calls
 * return their text through a pointer that stays unchanged on failure, so the tests copy the
 * earlier text before a call that is expected to fail. Messages are compared in order, from the
 * cause outwards.
 */
#include "attitude/config/HixVersion.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "tests/attitude/pointing/WriterTesting.h"


namespace {

using qent_test::OrbitEnvironment;
using Block = sims::BlockDefinition;

class BlockHandlerWriterTest : public qent_test::WriterFixture {
protected:
  sims::BlockHandler& handler() { return *module.blocks; }

  // Takes the definition by value and adds a heap copy, so later changes to a test's local object
  // do not reach the handler. Use the returned reference to alter the stored one.
  template <class Definition>
  Definition& add(Definition definition, const std::string& name, bool predefined = false) {
    auto* owned = new Definition(definition);
    owned->setCurrentName(name);
    owned->setIsPredefined(predefined);
    handler().addItem(*owned);
    return *owned;
  }
};

TEST_F(BlockHandlerWriterTest, AnEmptyDocumentHasItsHeaderAndStatistics) {
  // The clock may tick while the document is written, so the time is read before and after and
  // either is accepted. The stamp found in the text then goes into the expected document.
  std::string before;
  ASSERT_TRUE(sims::TimeUtils::formatCurrentTime(before));
  const char* text = nullptr;
  ASSERT_TRUE(handler().writeDefinitions(text));
  std::string after;
  ASSERT_TRUE(sims::TimeUtils::formatCurrentTime(after));
  const std::string document = text;
  const std::string label = "Generation Time: ";
  const std::size_t at = document.find(label);
  ASSERT_NE(at, std::string::npos) << document;
  const std::string time = document.substr(at + label.size(), before.size());
  EXPECT_TRUE(time == before || time == after) << time;
  EXPECT_EQ(document,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "\n"
            "<!-- Pointing Definitions Header\n"
            "Output Filename: <undefined>\n"
            "Generation Time: " +
                time +
                " (UTC)\n"
                "HIX Version:     TULQA_HIX_" +
                sims::kHixVersion +
                "\n"
                "-->\n"
                "\n"
                "<!-- Pointing Definitions Statistics\n"
                "Total User Definitions:        0\n"
                "   User Position Definitions:  0\n"
                "   User Direction Definitions: 0\n"
                "   User Surface Definitions:   0\n"
                "-->\n"
                "\n"
                "<definition>\n"
                "\n"
                "</definition>\n");
}

TEST_F(BlockHandlerWriterTest, UserDefinitionsAreWrittenInListOrderWithTheDocumentsLineEnds) {
  // Of the five definitions added, SUN_POS and FIXED_DIR are predefined, which leaves one of each
  // kind in the totals and in the text.
  add(make.object(OrbitEnvironment::SUN), "SUN_POS", true);
  add(make.object(OrbitEnvironment::EARTH), "EARTH_POS");
  add(make.scAxis(0.0, 1.0, 0.0), "SC_Y");
  // The radius goes in as 3.4e6 and comes out as 3400 km, so the writer scales it by 1000. The
  // identity attitude set below gives the three unit vectors as axes.
  sims::SurfaceDefinition surface = make.marsSphere(3.4e6);
  const double identity[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
  surface.setEllipsoidAttitude(identity);
  add(surface, "MARS_SPHERE");
  add(make.inertial(0.0, 0.0, 1.0), "FIXED_DIR", true);
  // XML allows no double hyphen inside a comment, so the name is written as defs- -1; the angle
  // brackets do no harm there and stay.
  handler().setDefinitionsFileName("defs--1<b>.xml");
  handler().setEOLType(sims::OutputDefinitions::EOL_CRLF);
  const char* text = nullptr;
  ASSERT_TRUE(handler().writeDefinitions(text));
  const std::string document = text;
  // The file name cannot end its comment.
  EXPECT_NE(document.find("Output Filename: defs- -1<b>.xml\r\n"), std::string::npos);
  EXPECT_NE(document.find("Total User Definitions:        3\r\n"
                          "   User Position Definitions:  1\r\n"
                          "   User Direction Definitions: 1\r\n"
                          "   User Surface Definitions:   1\r\n"),
            std::string::npos);
  // Cutting at the root element leaves out the header, whose generation time changes from run to
  // run.
  const std::string definitions = document.substr(document.find("<definition>"));
  EXPECT_EQ(definitions,
            "<definition>\r\n"
            "\r\n"
            "   <orbit name=\"EARTH_POS\" ref=\"EARTH\" />\r\n"
            "\r\n"
            "   <dirVector name=\"SC_Y\" frame=\"SC\">\r\n"
            "      <x> 0 </x>\r\n      <y> 1 </y>\r\n      <z> 0 </z>\r\n"
            "   </dirVector>\r\n"
            "\r\n"
            "   <surface name=\"MARS_SPHERE\" frame=\"IAU_MARS\">\r\n"
            "      <origin ref=\"MARS\" />\r\n"
            "      <a units=\"km\"> 3400 </a>\r\n      <b units=\"km\"> 3400 </b>\r\n      <c units=\"km\"> 3400 </c>\r\n"
            "      <axisA frame=\"IAU_MARS\">\r\n         <x> 1 </x>\r\n         <y> 0 </y>\r\n         <z> 0 </z>\r\n"
            "      </axisA>\r\n"
            "      <axisB frame=\"IAU_MARS\">\r\n         <x> 0 </x>\r\n         <y> 1 </y>\r\n         <z> 0 </z>\r\n"
            "      </axisB>\r\n"
            "      <axisC frame=\"IAU_MARS\">\r\n         <x> 0 </x>\r\n         <y> 0 </y>\r\n         <z> 1 </z>\r\n"
            "      </axisC>\r\n"
            "   </surface>\r\n"
            "\r\n"
            "</definition>\r\n");
  // The first line feed must directly follow a carriage return; a bare line feed before it would
  // make the two positions differ.
  EXPECT_EQ(document.find('\n'), document.find("\r\n") + 1);
  EXPECT_EQ(module.texts(), "");
}

TEST_F(BlockHandlerWriterTest, AFailedDocumentKeepsTheLastOne) {
  const char* first = nullptr;
  ASSERT_TRUE(handler().writeDefinitions(first));
  const std::string firstText = first;
  sims::DirectionDefinition noFrame(module.registry());
  noFrame.setCoordinates(1.0, 0.0, 0.0, -1);
  add(noFrame, "BROKEN");
  const char* second = first;
  EXPECT_FALSE(handler().writeDefinitions(second));
  EXPECT_EQ(second, first);
  EXPECT_EQ(std::string(first), firstText);
  EXPECT_EQ(module.texts(),
            "EnvironmentHandler: Invalid environment frame\n"
            "DirectionDefinition: Getting coordinates frame name to write direction definition\n"
            "BlockHandler: When writing definitions file data\n");
}

TEST_F(BlockHandlerWriterTest, SingleBlocksAreResolvedAndWrittenOneAtATime) {
  Block& named = add(Block(module.registry()), "OBS_A");
  // Set through the reference after adding, so it changes the handler's own block. The time 86400
  // is one day in seconds and is written as 2000-01-02T12:00:00, which puts time zero at noon on
  // the day before.
  named.setCapturePointing(86400.0, nullptr, true);
  const char* text = nullptr;
  const sims::PointingBlock slew(sims::BlockReference::SlewType_e::SLEW, 0.0, 60.0);
  ASSERT_TRUE(handler().writeSingleBlock(slew, text, "    ", 0, false, {}));
  EXPECT_STREQ(text, "    <block ref=\"SLEW\" />\n");

  const sims::PointingBlock byName("OBS_A", 86400.0, 90000.0, nullptr);
  // The number 3 appears as 003 in the metadata. The slew above is written without its times,
  // although it has them.
  ASSERT_TRUE(handler().writeSingleBlock(byName, text, "", 3, false, {}));
  EXPECT_STREQ(text,
               "<block name=\"OBS_A\" ref=\"OBS\">\n"
               "   <startTime> 2000-01-02T12:00:00 </startTime>\n"
               "   <endTime> 2000-01-02T13:00:00 </endTime>\n"
               "   <attitude ref=\"capture\">\n"
               "      <captureTime> 2000-01-02T12:00:00 </captureTime>\n"
               "   </attitude>\n"
               "   <metadata>\n"
               "      <vstpNumber> 003 </vstpNumber>\n"
               "   </metadata>\n"
               "</block>\n");

  const std::string kept = text;
  const char* unchanged = text;
  const sims::PointingBlock unknown("NO_SUCH_BLOCK", 0.0, 60.0, nullptr);
  EXPECT_FALSE(handler().writeSingleBlock(unknown, unchanged, "", 0, false, {}));
  EXPECT_EQ(unchanged, text);
  EXPECT_EQ(std::string(text), kept);
  // The list is compared whole, so it also shows that the two successful writes logged nothing.
  EXPECT_EQ(module.texts(),
            "BlockHandler: Block definition not found\n"
            "BlockHandler: Getting block definition from pointing block\n"
            "BlockHandler: When resolving block definition referenced in pointing block\n");
}

}  // namespace
