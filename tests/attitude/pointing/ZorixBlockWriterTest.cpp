#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "tests/attitude/pointing/WriterTesting.h"

namespace {

using qent_test::kDay;
using qent_test::OrbitEnvironment;
using Block = sims::BlockDefinition;
using MissionMode = Block::MissionPointingMode_e;
constexpr double kPi = 3.14159265358979323846;

const char* const kDefaultEventWarning =
    "BlockDefinition: No relTimeEventName was defined in .ini file to be used when writing relative times. "
    "Using default: A84F\n";

class ZorixBlockWriterTest : public qent_test::WriterFixture {
protected:
  void SetUp() override { useMission(sims::ConfigDefinitions::MISSION_ZORIX); }
};

TEST_F(ZorixBlockWriterTest, TheMetadataCarriesPlanningAntennasWheelsAndSolarArrays) {
  Block b(module.registry());
  b.setCurrentName("B1");
  b.setReferenceName("OBS_Z");
  sims::BlockMetadataPlanning& planning = *b.getBlockMetadataPlanning();
  planning.setMetadataPlanningSubNodes({{"status", "a<b"},
                                        {"comment", "not a planning item"},
                                        {"@segmentation", "<segmentation>\n  <slot>1</slot>\n</segmentation>\n"},
                                        {"origin", ""}});
  sims::BlockMetadataPlanning::BlockDefPlanningSourceMetadata_s source;
  source.instName = "CAM";
  source.unusedText = "never written";
  source.obsYrkEventState = "OBS_ON";
  planning.setPlanningSourceMetaData(source);
  planning.setMetadataObservations({{{"obs_id", "7"}, {"startDelta", "00:10:00"}}});
  b.setHGARequest(Block::HGARequest_e::TRACK_IF_POSSIBLE, false);
  b.setMGARequest(Block::MGARequest_e::STOW, false);
  b.addCommentText("first");
  b.setAllowResetWheelMomentum(true);
  sims::WMMReset_s reset;
  reset.wheels[0] = {true, 1.5};
  reset.wheels[1] = {true, -2.0};
  b.setResetWheelMomentumValues(&reset, true);
  b.setSArotAngle(kPi / 2.0);
  bool ok = false;
  EXPECT_EQ(block(b, ok, kDay, kDay + 3600.0, {}, 7),
            "<block name=\"B1\" ref=\"OBS_Z\">\n"
            "   <startTime> 2000-01-02T12:00:00 </startTime>\n"
            "   <endTime> 2000-01-02T13:00:00 </endTime>\n"
            "   <metadata>\n"
            "      <planning>\n"
            "         <status>a&lt;b</status>\n"
            "         <segmentation>\n"
            "           <slot>1</slot>\n"
            "         </segmentation>\n"
            "         <origin/>\n"
            "         <source>\n"
            "            <inst_name>CAM</inst_name>\n"
            "            <obsYrkEventState>OBS_ON</obsYrkEventState>\n"
            "         </source>\n"
            "         <observations>\n"
            "            <observation>\n"
            "               <obs_id>7</obs_id>\n"
            "               <startDelta>00:10:00</startDelta>\n"
            "               <startTime>2000-01-02T12:10:00</startTime>\n"
            "               <endTime>2000-01-02T13:00:00</endTime>\n"
            "            </observation>\n"
            "         </observations>\n"
            "      </planning>\n"
            "      <vstpNumber> 007 </vstpNumber>\n"
            "      <hgaRequest> track_if_possible </hgaRequest>\n"
            "      <mgaRequest> stow </mgaRequest>\n"
            "      <comment> first </comment>\n"
            "      <wheelMomentumTarget>\n"
            "         <wheelAssembly unit =\"Nms\">\n"
            "            <x> 1.5 </x>\n"
            "            <y> -2 </y>\n"
            "            <z> 0 </z>\n"
            "         </wheelAssembly>\n"
            "      </wheelMomentumTarget>\n"
            "      <solarArrays>\n"
            "         <fixedRotationAngle units=\"deg\">90</fixedRotationAngle>\n"
            "      </solarArrays>\n"
            "   </metadata>\n"
            "</block>\n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(module.texts(), kDefaultEventWarning);
}

TEST_F(ZorixBlockWriterTest, SmallMetadataItemsOpenTheMetadataOnTheirOwn) {
  const struct {
    const char* name;
    std::function<void(Block&)> build;
    const char* metadata;
  } cases[] = {
      // The Zorix grammar reads a fixed solar-array angle back: it must not be dropped.
      {"solar arrays", [](Block& b) { b.setSArotAngle(-0.5); },
       "      <solarArrays>\n         <fixedRotationAngle units=\"deg\">-28.6478898</fixedRotationAngle>\n"
       "      </solarArrays>\n"},
      {"wheels one by one",
       [](Block& b) {
         sims::WMMReset_s reset;
         reset.wheels[1] = {true, 0.25};
         reset.wheels[3] = {true, -4.0};
         b.setAllowResetWheelMomentum(true);
         b.setResetWheelMomentumValues(&reset, false);
       },
       // An observation's own permission to reset, which the reader wants before the target.
       "      <planning resetWheelMomentum=\"true\"/>\n"
       "      <wheelMomentumTarget>\n         <wheel number=\"2\" unit=\"Nms\"> 0.25 </wheel>\n"
       "         <wheel number=\"4\" unit=\"Nms\"> -4 </wheel>\n      </wheelMomentumTarget>\n"},
      {"medium-gain antenna", [](Block& b) { b.setMGARequest(Block::MGARequest_e::TRACK, false); },
       "      <mgaRequest> track </mgaRequest>\n"},
      {"maintenance number", [](Block& b) { b.setMaintBlockNumber(12); },
       "      <mntBlockNumber> 0012 </mntBlockNumber>\n"},
  };
  for (const auto& c : cases) {
    Block b(module.registry());
    c.build(b);
    bool ok = false;
    EXPECT_EQ(inner(b, ok), std::string("   <metadata>\n") + c.metadata + "   </metadata>\n") << c.name;
    EXPECT_TRUE(ok) << c.name;
  }
  // Wheel values not allowed for the block stay out.
  Block notAllowed(module.registry());
  sims::WMMReset_s reset;
  reset.wheels[0] = {true, 1.0};
  notAllowed.setResetWheelMomentumValues(&reset, false);
  bool ok = false;
  EXPECT_EQ(block(notAllowed, ok), "<block ref=\"OBS\" />\n");
}

TEST_F(ZorixBlockWriterTest, TheAttitudeCarriesTheMissionsOwnElements) {
  const double zeros[2] = {0.0, 0.0};
  const double deltaTimes[2] = {0.0, 30.0};
  const double angles[2] = {0.5, -1.0 / 3.0};
  const double rates[2] = {0.01, 0.02};
  Block::ReferenceTime_s refTimes;
  refTimes.compositeRefTime = kDay + 30.0;
  const struct {
    const char* name;
    std::function<void(Block&)> build;
    std::string expected;
  } cases[] = {
      {"track with an offset target",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::MARS), make.inertial(0.0, 1.0, 0.0), 2500.0);
         b.setTrackParamsDefined(true, true, true);
       },
       "   <attitude ref=\"track\">\n      <target ref=\"MARS\" />\n      <targetOffset>\n"
       "         <referenceDir frame=\"EME2000\">\n            <x> 0 </x>\n            <y> 1 </y>\n"
       "            <z> 0 </z>\n         </referenceDir>\n         <distance units=\"km\"> 2.5 </distance>\n"
       "      </targetOffset>\n   </attitude>\n"},
      {"align under Sun tracking: the azimuth alone",
       [&](Block& b) {
         b.setTrackPointing(make.object(OrbitEnvironment::SUN));
         b.setMissionPointingMode(MissionMode::SUN_TRACKING);
         b.setPhaseAngleAlignAxis(make.scAxis(1.0, 0.0, 0.0), make.inertial(0.0, 0.0, 1.0), 35.0, false);
       },
       "   <attitude ref=\"sunTracking\">\n      <azi units=\"deg\"> 35 </azi>\n   </attitude>\n"},
      {"custom offsets with z and an x axis",
       [&](Block& b) {
         b.setVelocityPointing(make.between(OrbitEnvironment::MARS, OrbitEnvironment::QENTSAT, true));
         b.setOffsetXAxis(make.scAxis(1.0, 0.0, 0.0), false);
         b.setCustomOffsetAngles(0.0, 2, deltaTimes, angles, rates, zeros, zeros, angles, rates);
         b.setCustomParamsDefined(true, true, false, false, false, true, false);
       },
       "   <attitude ref=\"velocity\">\n      <offsetXAxis frame=\"SC\">\n         <x> 1 </x>\n         <y> 0 </y>\n"
       "         <z> 0 </z>\n      </offsetXAxis>\n      <offsetAngles ref=\"custom\">\n"
       "         <startTime> 2000-01-02T12:00:30 </startTime>\n"
       "         <deltaTimes units=\"sec\"> 0 30 </deltaTimes>\n"
       "         <xAngles units=\"deg\"> 0.5 -0.333333333 </xAngles>\n"
       "         <zAngles units=\"deg\"> 0.5 -0.333333333 </zAngles>\n      </offsetAngles>\n   </attitude>\n"},
  };
  for (const auto& c : cases) {
    expectInner(c.name, c.build, c.expected, refTimes);
  }
}

TEST_F(ZorixBlockWriterTest, RelativeTimesSpareThePositionErrorEpochs) {
  module.module.config->setRelTimeEventName("PERI");
  addEvents({{kDay - 600.0, "PERI", 12}});
  Block b(module.registry());
  b.setWolTime({60.0}, {30.0});
  bool ok = false;
  const std::string text = block(b, ok, kDay, kDay + 60.0, {}, 0, {{kDay + 30.0, 10.0, 20.0, 30.0}}, true);
  EXPECT_TRUE(ok);
  const auto relative = [](const char* tag, const char* delta, const std::string& indent) {
    return indent + "<" + tag + " ref=\"fromEvent\">\n" + indent + "   <event> PERI </event>\n" + indent +
           "   <count> 12 </count>\n" + indent + "   <eventDelta units=\"dhms\"> " + delta + " </eventDelta>\n" +
           indent + "</" + tag + ">\n";
  };
  EXPECT_EQ(text, "<block ref=\"OBS\">\n" + relative("startTime", "000T00:10:00", "   ") +
                      relative("endTime", "000T00:11:00", "   ") +
                      "   <metadata>\n      <positionError>\n"
                      "         <epoch units=\"dhms\"> 2000-01-02T12:00:30 </epoch>\n"
                      "         <alongtrack units=\"km\"> 0.01 </alongtrack>\n"
                      "         <crosstrack units=\"km\"> 0.02 </crosstrack>\n"
                      "         <radial units=\"km\"> 0.03 </radial>\n      </positionError>\n"
                      "      <wolTimes>\n" +
                      relative("epoch", "000T00:11:00", "         ") + "      </wolTimes>\n   </metadata>\n</block>\n");
  // The configured event name raises no warning.
  EXPECT_EQ(module.texts(), "");
}

TEST_F(ZorixBlockWriterTest, FailuresNameTheCauseAndTheBlock) {
  const std::string closing = "BlockDefinition: When writing timeline block definition\n";
  const struct {
    const char* name;
    std::function<void(Block&)> build;
    std::string text;
    std::string messages;
  } cases[] = {
      // A capture names the captured block: it cannot be written without one.
      {"capture without its block", [&](Block& b) { b.setCapturePointing(kDay, nullptr, true); },
       "<block ref=\"OBS\">\n   <attitude ref=\"capture\">\n      <captureTime> 2000-01-02T12:00:00 </captureTime>\n",
       "BlockDefinition: Undefined captured block definition found\n" + closing},
      {"nadir kind of the generic grammar",
       [&](Block& b) {
         b.setNadirPointing(make.object(OrbitEnvironment::MARS));
         b.setMissionPointingMode(MissionMode::NADIR_MINUS_Y);
       },
       "<block ref=\"OBS\">\n", "BlockDefinition: Invalid mission specific pointing mode found\n" + closing},
      {"unknown MGA request", [&](Block& b) { b.setMGARequest(static_cast<Block::MGARequest_e>(3), false); },
       "<block ref=\"OBS\">\n   <metadata>\n", "BlockDefinition: Invalid MGA request found\n" + closing},
      {"fixed power-optimised angle without its epoch",
       [&](Block& b) {
         b.setInertialPointing(make.inertial(1.0, 0.0, 0.0));
         b.setPhaseAngleFixedPowOpt(0.0, 10.0, false);
       },
       "<block ref=\"OBS\">\n   <attitude ref=\"inertial\">\n      <phaseAngle ref=\"fixedPowerOptimised\">\n",
       "BlockDefinition: Undefined phase angle reference epoch found\n" + closing},
  };
  for (const auto& c : cases) {
    expectFailure(c.name, c.build, 0.0, c.text, kDefaultEventWarning + c.messages);
  }
}

}  // namespace
