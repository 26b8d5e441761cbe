#include "GrammarDocuments.h"
#include "attitude/model/AttitudeProfile.h"

#include <gtest/gtest.h>

#include <cmath>

// The mission grammar's block metadata: wheel-momentum targets, fixed
// solar-array angles, planning elements with their source, observations and
// further sub-nodes, and its position-error messages.

namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;
using Pairs = sims::BlockMetadataPlanning::NameValueList;

const char kMetadataContext[] = "I When parsing timeline block metadata";
const char kAllowReset[] = "<planning resetWheelMomentum='true'/>";

// An observation with the metadata, which may start on a line of its own.
std::string withMetadata(const std::string& metadata) {
  return "<block ref='OBS'>" + trackAttitude() + "<metadata>" + metadata + "</metadata></block>";
}

struct MetadataCase {
  const char* name;
  std::string metadata;
  Lines expected;  // before the metadata, block and single-block contexts
};

class FDXmlParserZorixMetadataTest : public ::testing::Test {
protected:
  FDXmlParserZorixMetadataTest() { m.parser->setFileTraceData("", "", "predefined.xml", "timeline.xml"); }
  void setWheelLimits(double low, double high, double assembly) {
    for (ParameterID_e id : {PID_AC_RW_WMM_MOMENTUMMIN, PID_AC_RW_WMM_MOMENTUMMAX}) {
      ParameterValue_s value(id, PT_VECRW);
      for (double& wheel : value.vecRwValue) wheel = id == PID_AC_RW_WMM_MOMENTUMMIN ? low : high;
      ASSERT_TRUE(m.pointing.module.config->setParameterValue(&value));
    }
    m.pointing.module.setDouble(PID_AC_RW_WMM_MAXASSMOMENTUM, assembly);
  }
  void runRefused(const std::vector<MetadataCase>& cases) {
    for (const MetadataCase& c : cases) {
      m.clear();
      B definition(m.pointing.registry());
      EXPECT_FALSE(m.parser->parseSingleBlock(withMetadata(c.metadata).c_str(), definition)) << c.name;
      Lines expected = c.expected;
      expected.insert(expected.end(), {kMetadataContext, kBlockAtLine1, kSingleContext});
      EXPECT_EQ(m.messages(), expected) << c.name;
    }
  }

  GrammarModule m{Grammar::ZORIX};
};

std::string wheel(int number, const std::string& value, const char* unit = "Nms") {
  return "<wheel number='" + std::to_string(number) + "' unit='" + unit + "'>" + value + "</wheel>";
}
std::string assembly(const char* x, const char* y, const char* z) {
  return std::string("<wheelAssembly unit='Nms'><x>") + x + "</x><y>" + y + "</y><z>" + z + "</z></wheelAssembly>";
}
std::string target(const std::string& content) {
  return std::string(kAllowReset) + "\n<wheelMomentumTarget>" + content + "</wheelMomentumTarget>";
}

TEST_F(FDXmlParserZorixMetadataTest, WheelMomentumTargets) {
  setWheelLimits(-10.0, 10.0, 5.0);
  // Wheels 1 and 3 (a unit in other letter case, a value at the limit).
  auto wheels = m.singleBlock(withMetadata(target(wheel(1, "-2.5", "nms") + wheel(3, "10"))));
  ASSERT_NE(wheels, nullptr);
  ASSERT_TRUE(wheels->hasResetWheelMomentumValues());
  EXPECT_FALSE(wheels->getResetRwAccMomIsAssMomentum());
  const sims::WMMReset_s* reset = wheels->getResetWheelMomentumValues();
  const bool set[4] = {true, false, true, false};
  const double values[4] = {-2.5, 0.0, 10.0, 0.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reset->wheels[i].set, set[i]) << i;
    EXPECT_EQ(reset->wheels[i].value, values[i]) << i;
  }
  // The assembly (3, 4, 0) has norm 5, the highest allowed.
  auto vector = m.singleBlock(withMetadata(target(assembly("3", "4", "0"))));
  ASSERT_NE(vector, nullptr);
  EXPECT_TRUE(vector->getResetRwAccMomIsAssMomentum());
  reset = vector->getResetWheelMomentumValues();
  EXPECT_TRUE(reset->wheels[0].set && reset->wheels[1].set && reset->wheels[2].set && !reset->wheels[3].set);
  EXPECT_EQ(reset->wheels[1].value, 4.0);

  runRefused({{"wheel number beyond four", target("\n" + wheel(5, "1")),
               {"E [timeline.xml:3] Invalid wheel number attribute value, must be in range 1 to 4"}},
              {"value above the wheel's maximum", target("\n" + wheel(2, "11")),
               {"E [timeline.xml:3] Invalid wheel node value: 11.000000, must be in range -10.000000 to 10.000000"}},
              {"wheel given twice", target(wheel(2, "1") + "\n" + wheel(2, "2")),
               {"E [timeline.xml:3] Wheel number already defined: 2"}},
              {"unit other than Nms", target("\n" + wheel(2, "1", "Nm")),
               {"E [timeline.xml:3] Invalid wheel unit attribute value: Nm, must be Nms"}},
              {"wheels and assembly", target(wheel(1, "1") + "\n" + assembly("1", "0", "0")),
               {"E [timeline.xml:3] wheelAssembly node not allowed if any wheel node has been defined"}},
              {"empty target", target(""),
               {"E [timeline.xml:2] wheelAssembly node or wheel nodes are required inside the wheelMomentumTarget node"}},
              {"assembly beyond the highest norm", target("\n" + assembly("3.6", "4.8", "0")),
               {"E [timeline.xml:3] Invalid wheelAssembly node vector norm value: 6.000000, must be in range 0 to "
                "5.000000"}},
              {"block that does not allow a reset", "\n<wheelMomentumTarget>" + wheel(1, "1") + "</wheelMomentumTarget>",
               {"E [timeline.xml:2] Node wheelMomentumTarget not allowed on block"}}});

  // Without configured limits the target fails, not the request.
  GrammarModule unconfigured(Grammar::ZORIX);
  unconfigured.parser->setFileTraceData("", "", "", "timeline.xml");
  B definition(unconfigured.pointing.registry());
  EXPECT_FALSE(unconfigured.parser->parseSingleBlock(withMetadata(target(wheel(1, "1"))).c_str(), definition));
  EXPECT_EQ(unconfigured.messages(),
            (Lines{"F [timeline.xml:2] Cannot get configuration parameter AC_RW_WMM_MOMENTUMMIN", kMetadataContext,
                   kBlockAtLine1, kSingleContext}));
}

TEST_F(FDXmlParserZorixMetadataTest, FixedSolarArrayAngles) {
  // An undefined limit fails the block that asks for it; the rest of the
  // request is still read.
  const std::string arrays = "<solarArrays>\n<fixedRotationAngle units='deg'>90</fixedRotationAngle></solarArrays>";
  const std::string timeline = obsBlock(0, 10, arrays) + obsBlock(10, 20);
  bool read = true;
  EXPECT_NO_THROW(read = m.parser->parsePTRData(timeline.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_FALSE(read);
  EXPECT_EQ(m.messages(), (Lines{"F [timeline.xml:1] Cannot get configuration parameter PID_AC_SA_ROT_MAX",
                                 kMetadataContext, kBlockAtLine1}));
  EXPECT_EQ(m.timelineRanges(), (std::vector<std::pair<double, double>>{{atTime(10), atTime(20)}}));

  m.pointing.module.setDouble(PID_AC_SA_ROT_MAX, 90.0);
  m.pointing.module.setDouble(PID_AC_SA_ROT_MIN, -90.0);
  auto block = m.singleBlock(withMetadata(arrays));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->isSaRotFixed());
  EXPECT_NEAR(block->getSaFixRotAngle(0.0), M_PI / 2.0, 1e-15);
  runRefused({{"angle beyond the limits", "<solarArrays>\n<fixedRotationAngle units='deg'>90.5</fixedRotationAngle>"
                                          "</solarArrays>",
               {"E [timeline.xml:2] Angle must be between -90 and 90 degree",
                "I When parsing Solar Array fixedRotationAngle"}},
              {"no angle", "\n<solarArrays/>",
               {"E [timeline.xml:2] Mandatory element <fixedRotationAngle> not found in parent element <solarArrays>"}}});
}

TEST_F(FDXmlParserZorixMetadataTest, PlanningSourceObservationsAndSubNodes) {
  auto block = m.singleBlock(withMetadata(
      "<planning><block_id>12</block_id><segmentation><part>1</part></segmentation>"
      "<source><inst_name>CAM</inst_name><obs_name>LIMB_SCAN</obs_name><obsYrkEventState>ON</obsYrkEventState></source>"
      "<observations designer='ops'><observation><startTime>x</startTime><instrument>CAM</instrument>"
      "<comment>a<b/></comment></observation><observation/></observations></planning>"));
  ASSERT_NE(block, nullptr);
  sims::BlockMetadataPlanning* planning = block->getBlockMetadataPlanning();
  EXPECT_EQ(planning->getMetadataPlanningSubNodes(),
            (Pairs{{"designer", "ops"}, {"block_id", "12"}, {"@segmentation", "<segmentation>\n\t<part>1</part>\n</segmentation>\n"}}));
  const auto source = planning->getPlanningSourceMetaData();
  EXPECT_EQ(source.instName, "CAM");
  EXPECT_EQ(source.obsName, "LIMB_SCAN");
  EXPECT_EQ(source.obsYrkEventState, "ON");
  const auto observations = planning->getPlanningObservations(0.0, 0.0);
  ASSERT_EQ(observations.size(), 2u);
  EXPECT_EQ(observations[0], (Pairs{{"instrument", "CAM"}, {"@comment", "<comment>\n\ta\n\t<b/>\n</comment>\n"}}));
  EXPECT_TRUE(observations[1].empty());

  const char* planningContext = "I When parsing timeline block metadata source";
  runRefused({{"empty observation name", "<planning><source>\n<obs_name></obs_name></source></planning>",
               {"E [timeline.xml:2] Node \"obs_name\" has been defined but the value is empty", planningContext}},
              {"observations without observation", "<planning>\n<observations designer='x'/></planning>",
               {"E [timeline.xml:2] Expected observations inside observation node at planning node.", planningContext}}});
}

TEST_F(FDXmlParserZorixMetadataTest, PredefinedPlanningIsCheckedAndOffsetsHaveSixDecimals) {
  const std::string predefined = "<block name='P' ref='OBS'>" + trackAttitude() +
                                 "<metadata>\n<planning hasInternalSlews='false' allowAttitude='true' "
                                 "allowHgaRequest='true'/></metadata></block>";
  EXPECT_FALSE(m.parser->parsePTRData(predefined.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [predefined.xml:2] Mandatory attribute \"isMaintenance\" not found in element <planning>",
                                 "I When parsing timeline block metadata source", "I When parsing predefined block metadata",
                                 "I [predefined.xml:1] When parsing predefined block"}));
  m.clear();
  const std::string document = positionErrorRequest("1", "-2.5", "1");
  EXPECT_FALSE(m.parser->parsePTRData(document.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  ASSERT_FALSE(m.messages().empty());
  EXPECT_EQ(m.messages()[0], errorAtMarker(document, "<crosstrack", "Cross track offset value -2.500000 out of range"));
}

}  // namespace
