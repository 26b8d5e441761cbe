#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

// Pointing requests read with the generic and the mission grammar, written
// back by the block and definition writers of that grammar and read again give
// the same definitions with the same given flags; the second writing repeats
// the first to the letter.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

// Every given flag of a block, in one list.
std::vector<bool> givenFlags(const B::DefinedFlags_s& f) {
  std::vector<bool> all = {f.pointingModeDefined,        f.boresightDefined,          f.phaseAngleDefined,
                           f.phaseAngleAzimuthDefined,   f.inertialTargetDefined,     f.trackTargetDefined,
                           f.trackOffsetDistanceDefined, f.trackOffsetDirectionDefined, f.groundTrackTargetDefined,
                           f.limbTargetDefined,          f.limbHeightDefined,         f.limbSurfaceDefined,
                           f.specularSurfaceDefined,     f.terminatorSurfaceDefined,  f.illumPointSurfaceDefined,
                           f.gsepSunPointingDefined,     f.gsepEclipticDefined,       f.gsepNorthDefined,
                           f.offsetRefAxisDefined,       f.offsetXAxisDefined,        f.offsetYAxisDefined,
                           f.offsetZAxisDefined,         f.derPhaAngDefined,          f.derPhaAngAzimuthDefined,
                           f.maintBlockNumberDefined,    f.hgaRequestDefined,         f.mgaRequestDefined,
                           f.commentTextDefined};
  all.insert(all.end(), f.fixedParamsDefined.begin(), f.fixedParamsDefined.end());
  all.insert(all.end(), f.rasterParamsDefined.begin(), f.rasterParamsDefined.end());
  all.insert(all.end(), f.scanParamsDefined.begin(), f.scanParamsDefined.end());
  all.insert(all.end(), f.customParamsDefined.begin(), f.customParamsDefined.end());
  return all;
}

// The user definitions the requests below refer to.
const char kDefinitions[] =
    "<definition>"
    "<surface name='marsSurface' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396</a><b units='km'>3396</b>"
    "<c units='km'>3376</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA><axisB frame='IAU_MARS'><x>0</x>"
    "<y>1</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></surface>"
    "<dirVector name='sunDir'><origin ref='QENTSAT'/><target ref='SUN'/></dirVector>"
    "<dirVector name='tilted' ref='rotate'><axis frame='SC'><x>0</x><y>0</y><z>1</z></axis><rotationAxis frame='SC'>"
    "<x>1</x><y>0</y><z>0</z></rotationAxis><rotationAngle units='deg'>10</rotationAngle></dirVector>"
    "</definition>";

// What the mission grammar reads beyond the block comparison: the SPICE
// switch, antenna requests, comments, wheel-momentum targets, the fixed
// solar-array angle and the planning metadata, in one text.
std::string missionItems(B& b) {
  std::ostringstream os;
  bool flag = false;
  b.getSkipConstraintChecks(flag);
  os << "skipChecks " << flag;
  B::MGARequest_e mga = B::MGARequest_e::UNDEFINED;
  b.getMGARequest(mga);
  os << " mga " << static_cast<int>(mga);
  B::HGARequest_e hga = B::HGARequest_e::UNDEFINED;
  b.getHGARequest(hga);
  os << " hga " << static_cast<int>(hga);
  std::vector<std::string> comments;
  b.getCommentText(comments);
  for (const std::string& line : comments) os << " comment '" << line << "'";
  b.getAllowResetWheelMomentum(flag);
  os << " reset " << flag;
  if (b.hasResetWheelMomentumValues()) {
    os << (b.getResetRwAccMomIsAssMomentum() ? " assembly" : " wheels");
    for (const auto& wheel : b.getResetWheelMomentumValues()->wheels) os << ' ' << wheel.set << ':' << wheel.value;
  }
  if (b.isSaRotFixed()) os << " solar arrays " << b.getSaFixRotAngle(0.0);
  if (b.hasBlockMetadataPlanning()) {
    const sims::BlockMetadataPlanning& planning = *b.getBlockMetadataPlanning();
    for (const auto& node : planning.getMetadataPlanningSubNodes()) os << " node " << node.first << '=' << node.second;
    const auto source = planning.getPlanningSourceMetaData();
    os << " source " << source.instName << '/' << source.obsName << '/' << source.obsYrkEventState;
    for (const auto& observation : planning.getPlanningObservations(0.0, 0.0)) {
      os << " observation";
      for (const auto& pair : observation) os << ' ' << pair.first << '=' << pair.second;
    }
  }
  return os.str();
}

// A request of blocks, and a piece of text its first writing must hold.
struct RoundTripCase {
  const char* name;
  std::string blocks;
  const char* written = "";
};

// The cases, and those both grammars read alike: a slew between two
// observations and a GSEP block.
std::vector<RoundTripCase> withSharedCases(std::vector<RoundTripCase> cases) {
  cases.push_back({"slew between blocks", obsBlock(0, 60) + "<block ref='SLEW'/>" + obsBlock(70, 90)});
  cases.push_back({"GSEP", "<block ref='GSEP'><startTime>" + at(0) + "</startTime><endTime>" + at(60) +
                               "</endTime><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis>"
                               "<sunPointing>false</sunPointing><ecliptic>true</ecliptic><north>true</north></block>"});
  return cases;
}

class PointingRoundTripTest : public ::testing::Test {
protected:
  explicit PointingRoundTripTest(Grammar grammar = Grammar::GENERIC) : m(grammar) {}

  bool readBlocks(const std::string& blocks) {
    return m.parser->parsePTRData(blocks.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  // Every block of the timeline, written back one after the other.
  std::string writeTimeline(bool& ok) {
    std::string text;
    ok = true;
    for (int i = 0; i < m.timeline->getNrOfPointingBlocks(); ++i) {
      const char* block = nullptr;
      if (!m.blocks().writeSingleBlock(*m.timeline->getPointingBlock(i), block, "", 0, relativeTimes, {})) {
        ok = false;
        return text;
      }
      text += block;
    }
    return text;
  }
  // The timeline's blocks with their definitions, which the block handler keeps.
  std::vector<std::pair<sims::PointingBlock, B*>> timelineBlocks() {
    std::vector<std::pair<sims::PointingBlock, B*>> blocks;
    for (int i = 0; i < m.timeline->getNrOfPointingBlocks(); ++i) {
      const sims::PointingBlock& block = *m.timeline->getPointingBlock(i);
      B* definition = nullptr;
      if (block.getBlockReference() != sims::BlockReference::SLEW) {
        EXPECT_TRUE(m.blocks().resolvePointingBlock(block, definition)) << m.pointing.texts();
      }
      blocks.emplace_back(block, definition);
    }
    return blocks;
  }
  // Reads the request, writes it back, reads that and writes it again: the two
  // readings give the same blocks with the same given flags, the two writings
  // the same text.
  void roundTrip(const RoundTripCase& c) {
    const std::string& name = c.name;
    const std::string& request = c.blocks;
    m.clear();
    m.timeline->cleanup(false, false);
    ASSERT_TRUE(readBlocks(request)) << name << "\n" << m.pointing.texts();
    bool ok = false;
    const std::string written = writeTimeline(ok);
    ASSERT_TRUE(ok) << name << "\n" << m.pointing.texts();
    const auto first = timelineBlocks();
    m.timeline->cleanup(false, false);
    ASSERT_TRUE(readBlocks(written)) << name << "\n" << written << "\n" << m.pointing.texts();
    const auto second = timelineBlocks();
    ASSERT_EQ(first.size(), second.size()) << name;
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].first.getStartTime(), second[i].first.getStartTime()) << name;
      EXPECT_EQ(first[i].first.getEndTime(), second[i].first.getEndTime()) << name;
      ASSERT_EQ(first[i].second == nullptr, second[i].second == nullptr) << name;
      if (first[i].second == nullptr) continue;
      // SPICE pointings never compare equal: their attitude comes from the kernels.
      B::PointingMode_e mode = B::PointingMode_e::UNDEFINED;
      ASSERT_TRUE(first[i].second->getPointingMode(mode)) << name;
      bool equal = mode == B::PointingMode_e::SPICE;
      EXPECT_TRUE(equal || first[i].second->checkIfEqual(*second[i].second, equal)) << name;
      EXPECT_TRUE(equal) << name << "\n" << written;
      EXPECT_EQ(missionItems(*first[i].second), missionItems(*second[i].second)) << name << "\n" << written;
      EXPECT_EQ(givenFlags(first[i].second->getDefinedFlags()), givenFlags(second[i].second->getDefinedFlags()))
          << name << "\n" << written;
    }
    EXPECT_EQ(writeTimeline(ok), written) << name;
    EXPECT_TRUE(ok) << name;
    EXPECT_NE(written.find(c.written), std::string::npos) << name << "\n" << written;
  }

  void SetUp() override {
    ASSERT_TRUE(m.parser->parsePDXVData(kDefinitions, H::USER_DEFINITIONS)) << m.pointing.texts();
  }

  GrammarModule m;
  // Times written relative to the closest event occurrence.
  bool relativeTimes = false;
};

TEST_F(PointingRoundTripTest, BlocksReadBackAsTheyWereRead) {
  const std::string times = "<startTime>" + at(0) + "</startTime><endTime>" + at(60) + "</endTime>";
  const std::string boresight = "<boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>";
  const std::string powerOptimised = "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>";
  const std::string target = "<target ref='MARS'/>";
  const std::string offsetAxis = "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>";
  auto attitude = [&](const std::string& mode, const std::string& children,
                      const std::string& phaseAngle = "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>") {
    return "<attitude ref='" + mode + "'>" + boresight + children + phaseAngle + "</attitude>";
  };
  auto block = [&](const std::string& content, const std::string& metadata = "") {
    return "<block ref='OBS'>" + times + content + (metadata.empty() ? "" : "<metadata>" + metadata + "</metadata>") +
           "</block>";
  };
  const std::vector<RoundTripCase> cases = withSharedCases({
      {"inertial", block(attitude("inertial", "<target frame='EME2000'><x>0.6</x><y>0</y><z>-0.8</z></target>"))},
      {"track", block(attitude("track", target))},
      {"rotated boresight", block("<attitude ref='track'><boresight ref='tilted'/>" + target + powerOptimised + "</attitude>")},
      {"limb", block(attitude("limb", "<targetDir ref='sunDir'/><height units='km'>250</height>"
                                      "<surface ref='marsSurface'/>"))},
      {"velocity", block(attitude("velocity", ""))},
      {"specular", block(attitude("specular", "<surface ref='marsSurface'/>"))},
      {"terminator", block(attitude("terminator", "<surface ref='marsSurface'/>"))},
      {"illuminated point", block(attitude("illuminatedPoint", "<surface ref='marsSurface'/>"))},
      {"capture", block("<attitude ref='capture'><captureTime>" + at(5) + "</captureTime></attitude>")},
      {"power-optimised with an angle",
       block(attitude("track", target,
                      "<phaseAngle ref='powerOptimised'><yDir>false</yDir><angle units='deg'>42.5</angle></phaseAngle>"))},
      {"align", block(attitude("track", target,
                               "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
                               "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>"))},
      {"fixed power-optimised",
       block(attitude("track", target,
                      "<phaseAngle ref='fixedPowerOptimised'><refEpoch>" + at(10) +
                          "</refEpoch><deltaTime units='sec'>120</deltaTime></phaseAngle>"))},
      {"flip", block(attitude("track", target,
                              "<phaseAngle ref='flip'><flipType>pyNegRot</flipType><flipStartTime>" + at(20) +
                                  "</flipStartTime></phaseAngle>"))},
      {"derived phase angle",
       block("<attitude ref='phaseAngle'>" + boresight + powerOptimised + attitude("track", target, "") +
             "</attitude>")},
      {"derived align",
       block("<attitude ref='phaseAngle'>" + boresight +
             "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
             "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>" +
             attitude("inertial",
                      "<target frame='EME2000'><x>1</x><y>0</y><z>0</z></target>" + offsetAxis +
                          "<offsetAngles ref='fixed'><xAngle units='deg'>0.5</xAngle></offsetAngles>",
                      powerOptimised) +
             "</attitude>")},
      {"fixed offsets",
       block(attitude("track", target + "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>"
                                        "<offsetAngles ref='fixed'><xAngle units='deg'>0.5</xAngle>"
                                        "</offsetAngles>"))},
      {"raster offsets",
       block(attitude("track", target + offsetAxis + "<offsetAngles ref='raster'><startTime>" + at(5) +
                                        "</startTime><xPoints>2</xPoints><yPoints>2</yPoints>"
                                        "<xStart units='deg'>-0.5</xStart><yStart units='deg'>-0.5</yStart>"
                                        "<xDelta units='deg'>1</xDelta><yDelta units='deg'>1</yDelta>"
                                        "<pointSlewTime units='sec'>10</pointSlewTime>"
                                        "<lineSlewTime units='sec'>20</lineSlewTime>"
                                        "<dwellTime units='sec'>1234.5678</dwellTime><lineAxis>y</lineAxis>"
                                        "<keepLineDir>true</keepLineDir></offsetAngles>"))},
      {"scan offsets",
       block(attitude("track", target + offsetAxis + "<offsetAngles ref='scan'><startTime>" + at(5) +
                                        "</startTime><numberOfLines>2</numberOfLines>"
                                        "<numberOfScansPerLine>1</numberOfScansPerLine>"
                                        "<scanDelta units='deg'>1</scanDelta><lineDelta units='deg'>0.5</lineDelta>"
                                        "<scanSpeed units='deg/sec'>0.01</scanSpeed>"
                                        "<scanSlewTime units='sec'>30</scanSlewTime>"
                                        "<lineSlewTime units='sec'>40</lineSlewTime></offsetAngles>"))},
      {"custom offsets",
       block(attitude("track", target + offsetAxis + "<offsetAngles ref='custom'><startTime>" + at(5) +
                                        "</startTime><deltaTimes units='sec'>0 600 1200</deltaTimes>"
                                        "<xAngles units='deg'>0 0.5 0.25</xAngles><xRates units='deg/sec'>0 0 0</xRates>"
                                        "<yAngles units='deg'>0 -0.5 0.125</yAngles>"
                                        "<yRates units='deg/sec'>0 0 0</yRates></offsetAngles>"))},
      {"metadata", block(attitude("track", target), "<hgaRequest>track_when_possible</hgaRequest>"
                                                    "<comment>a &lt; b &amp; c</comment><comment>second</comment>")},
  });
  for (const RoundTripCase& c : cases) {
    roundTrip(c);
  }
}

// The Qyr, Kul and Taq missions write their requests with the generic writer:
// what it writes must read back with the mission's own grammar, whose keyword
// for the fixed power-optimised phase angle may differ from the generic one.
struct DialectCase {
  Grammar grammar;
  sims::ConfigDefinitions::Mission_e mission;
  const char* fixedPowerOptimised;
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << nameOf(c.grammar); }

class DialectRoundTripTest : public PointingRoundTripTest, public ::testing::WithParamInterface<DialectCase> {
protected:
  DialectRoundTripTest() : PointingRoundTripTest(GetParam().grammar) {
    m.pointing.module.config->setMissionID(GetParam().mission);
    m.pointing.module.setDouble(sims::ConfigDefinitions::PID_AC_WOLDURATION, 120.0);
    m.pointing.module.setDouble(sims::ConfigDefinitions::PID_AC_FLIPDURATION, 600.0);
  }
};

TEST_P(DialectRoundTripTest, BlocksReadBackWithTheMissionsGrammar) {
  const std::string head = "<attitude ref='inertial'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
                           "<target frame='EME2000'><x>0.6</x><y>0</y><z>-0.8</z></target>";
  const std::string keyword = GetParam().fixedPowerOptimised;
  const std::string fixed = "<phaseAngle ref='" + keyword + "'><refEpoch>" + at(10) +
                            "</refEpoch><deltaTime units='sec'>120</deltaTime></phaseAngle>";
  const std::vector<RoundTripCase> cases = {
      {"fixed power-optimised", obsBlock(0, 60, "", head + fixed + "</attitude>"),
       GetParam().fixedPowerOptimised},
      {"power-optimised",
       obsBlock(0, 60, "",
                head + "<phaseAngle ref='powerOptimised'><yDir>false</yDir><angle units='deg'>42.5</angle>"
                       "</phaseAngle></attitude>")},
      {"align", obsBlock(0, 60, "",
                         head + "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
                                "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis></phaseAngle>"
                                "</attitude>")},
      {"flip", obsBlock(0, 60, "",
                        head + "<phaseAngle ref='flip'><flipType>pyNegRot</flipType><flipStartTime>" + at(20) +
                            "</flipStartTime></phaseAngle></attitude>")},
  };
  // The Taq grammar reads its phase angles with its own pointing modes, none
  // of which takes a fixed power-optimised one: its blocks round-trip by mode.
  const std::string boresight = "<boresight frame='SC'><x>0</x><y>1</y><z>0</z></boresight>";
  const std::vector<RoundTripCase> taqCases = {
      {"Sun tracking", obsBlock(0, 60, "", "<attitude ref='sunTracking'>" + boresight +
                                               "<azi units='deg'>30</azi></attitude>")},
      {"nadir power-optimised", obsBlock(0, 60, "", "<attitude ref='nadirPowerOptimised'/>")},
      {"inertial with align", obsBlock(0, 60, "",
                                       head + "<phaseAngle ref='align'><SCAxis frame='SC'><x>0</x><y>1</y><z>0</z>"
                                              "</SCAxis><inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z>"
                                              "</inertialAxis></phaseAngle></attitude>")},
  };
  for (const RoundTripCase& c : GetParam().grammar == Grammar::TAQ ? taqCases : cases) roundTrip(c);
}

INSTANTIATE_TEST_SUITE_P(Missions, DialectRoundTripTest,
                         ::testing::Values(DialectCase{Grammar::QYR, sims::ConfigDefinitions::MISSION_QYRANTE,
                                                       "alignYCGSCSunNormal"},
                                           DialectCase{Grammar::KUL, sims::ConfigDefinitions::MISSION_ZAV,
                                                       "fixedPowerOptimised"},
                                           DialectCase{Grammar::TAQ, sims::ConfigDefinitions::MISSION_TAQUOLE,
                                                       "alignYCGSCSunNormal"}),
                         [](const ::testing::TestParamInfo<DialectCase>& param) {
                           return std::string(nameOf(param.param.grammar));
                         });

// The mission grammar's requests, read with the mission parser and written
// back by the mission writer.
class ZorixRoundTripTest : public PointingRoundTripTest {
protected:
  ZorixRoundTripTest() : PointingRoundTripTest(Grammar::ZORIX) {
    using namespace sims::ConfigDefinitions;
    m.pointing.module.config->setMissionID(MISSION_ZORIX);
    m.pointing.module.config->setRelTimeEventName("PERI");
    for (ParameterID_e id : {PID_AC_RW_WMM_MOMENTUMMIN, PID_AC_RW_WMM_MOMENTUMMAX}) {
      ParameterValue_s value(id, PT_VECRW);
      for (double& wheel : value.vecRwValue) wheel = id == PID_AC_RW_WMM_MOMENTUMMIN ? -10.0 : 10.0;
      m.pointing.module.config->setParameterValue(&value);
    }
    m.pointing.module.setDouble(PID_AC_RW_WMM_MAXASSMOMENTUM, 5.0);
    m.pointing.module.setDouble(PID_AC_SA_ROT_MAX, 90.0);
    m.pointing.module.setDouble(PID_AC_SA_ROT_MIN, -90.0);
  }
  void SetUp() override {
    PointingRoundTripTest::SetUp();
    // A predefined block to capture and to refer to; it allows the wheel momentum to be reset.
    const std::string predefined =
        "<block name='CAPTURED' ref='OBS'>" + trackAttitude() +
        "<metadata><planning isMaintenance='false' hasInternalSlews='false' allowAttitude='true' "
        "allowHgaRequest='true' resetWheelMomentum='true'/></metadata></block>";
    ASSERT_TRUE(m.parser->parsePTRData(predefined.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts();
  }
};

TEST_F(ZorixRoundTripTest, BlocksReadBackAsTheyWereRead) {
  const std::string times = "<startTime>" + at(0) + "</startTime><endTime>" + at(60) + "</endTime>";
  const std::string target = "<target ref='MARS'/>";
  const std::string offsetAxis = "<offsetRefAxis frame='SC'><x>1</x><y>0</y><z>0</z></offsetRefAxis>";
  const std::string fixedOffset =
      offsetAxis + "<offsetAngles ref='fixed'><xAngle units='deg'>0.5</xAngle></offsetAngles>";
  const std::string align = "<SCAxis frame='SC'><x>0</x><y>1</y><z>0</z></SCAxis>"
                            "<inertialAxis frame='EME2000'><x>0</x><y>0</y><z>1</z></inertialAxis>";
  auto attitude = [&](const std::string& mode, const std::string& children,
                      const std::string& phaseAngle = kPowerOptimised) {
    return "<attitude ref='" + mode + "'>" + kBoresight + children + phaseAngle + "</attitude>";
  };
  auto block = [&](const std::string& content, const std::string& metadata = "", const std::string& ref = "OBS") {
    return "<block ref='" + ref + "'>" + times + content +
           (metadata.empty() ? "" : "<metadata>" + metadata + "</metadata>") + "</block>";
  };
  auto offsets = [&](const std::string& angles) { return attitude("track", target + offsetAxis + angles); };
  const std::string allowReset = "<planning resetWheelMomentum='true'/>";
  const std::vector<RoundTripCase> cases = withSharedCases({
      {"inertial", block(attitude("inertial", "<target frame='EME2000'><x>0.6</x><y>0</y><z>-0.8</z></target>"))},
      {"track", block(attitude("track", target))},
      {"track with a target offset",
       block(attitude("track", target + "<targetOffset><referenceDir frame='EME2000'><x>0</x><y>1</y><z>0</z>"
                                        "</referenceDir><distance units='km'>2.5</distance></targetOffset>")),
       "         <distance units=\"km\"> 2.5 </distance>\n      </targetOffset>\n"},
      {"limb at a distance", block(attitude("limb", "<targetDir ref='sunDir'/><height units='km'>250</height>"
                                                    "<surface ref='marsSurface'/>"))},
      {"limb at an angle",
       block(attitude("limb", "<targetDir ref='sunDir'/><height units='deg'>2</height><surface ref='marsSurface'/>")),
       "<height units=\"deg\"> 2 </height>"},
      {"velocity", block(attitude("velocity", ""))},
      {"specular", block(attitude("specular", "<surface ref='marsSurface'/>"))},
      {"terminator", block(attitude("terminator", "<surface ref='marsSurface'/>"))},
      {"illuminated point", block(attitude("illuminatedPoint", "<surface ref='marsSurface'/>"))},
      {"capture", block("<attitude ref='capture'><captureTime>" + at(5) +
                        "</captureTime><captureBlockRef>CAPTURED</captureBlockRef></attitude>"),
       "<captureBlockRef> CAPTURED </captureBlockRef>"},
      {"SPICE", block("<attitude ref='SPICE' skipChecks='true'/>"), "<attitude ref=\"SPICE\" skipChecks=\"true\" />"},
      {"power-optimised with an angle and an automatic Y direction",
       block(attitude("track", target,
                      "<phaseAngle ref='powerOptimised'><yDir auto='min_slew_before'>false</yDir>"
                      "<angle units='deg'>42.5</angle></phaseAngle>")),
       "<yDir auto=\"min_slew_before\"> false </yDir>"},
      {"align", block(attitude("track", target, "<phaseAngle ref='align'>" + align + "</phaseAngle>"))},
      {"fixed power-optimised",
       block(attitude("track", target,
                      "<phaseAngle ref='fixedPowerOptimised'><refEpoch>" + at(10) +
                          "</refEpoch><deltaTime units='sec'>120</deltaTime></phaseAngle>")),
       "<phaseAngle ref=\"fixedPowerOptimised\">"},
      {"flip", block(attitude("track", target,
                              "<phaseAngle ref='flip'><flipType>pyNegRot</flipType><flipStartTime>" + at(20) +
                                  "</flipStartTime></phaseAngle>"))},
      {"derived phase angle",
       block("<attitude ref='phaseAngle'>" + std::string(kBoresight) + kPowerOptimised +
             attitude("track", target + fixedOffset) + "</attitude>")},
      {"derived align",
       block("<attitude ref='phaseAngle'>" + std::string(kBoresight) + "<phaseAngle ref='align'>" + align +
             "</phaseAngle>" + attitude("inertial", "<target frame='EME2000'><x>1</x><y>0</y><z>0</z></target>" +
                                                        fixedOffset) +
             "</attitude>"),
       "</inertialAxis>\n      </phaseAngle>\n      <attitude ref=\"inertial\">"},
      {"derived fixed power-optimised",
       block("<attitude ref='phaseAngle'>" + std::string(kBoresight) +
             "<phaseAngle ref='fixedPowerOptimised'><refEpoch>" + at(15) +
             "</refEpoch><deltaTime units='sec'>60</deltaTime></phaseAngle>" + attitude("track", target + fixedOffset) +
             "</attitude>")},
      {"derived phase angle of its own element",
       block(attitude("track", target + fixedOffset,
                      std::string(kPowerOptimised) + "<derPhaseAngle ref='flip'><flipType>myPosRot</flipType>"
                                                     "<flipStartTime>" + at(25) + "</flipStartTime></derPhaseAngle>")),
       "   <attitude ref=\"phaseAngle\">\n"},
      {"derived phase angle of its own element without offsets",
       block(attitude("track", target,
                      std::string(kPowerOptimised) + "<derPhaseAngle ref='powerOptimised'><yDir>false</yDir>"
                                                     "</derPhaseAngle>")),
       "<derPhaseAngle ref=\"powerOptimised\">\n         <yDir> false </yDir>"},
      {"fixed offsets on offset axes",
       block(attitude("track", target + offsetAxis +
                                   "<offsetXAxis frame='SC'><x>0</x><y>1</y><z>0</z></offsetXAxis>"
                                   "<offsetYAxis frame='SC'><x>-1</x><y>0</y><z>0</z></offsetYAxis>"
                                   "<offsetZAxis frame='SC'><x>0</x><y>0</y><z>-1</z></offsetZAxis>"
                                   "<offsetAngles ref='fixed'><xAngle units='deg'>0.5</xAngle>"
                                   "<yAngle units='deg'>-0.25</yAngle><zAngle units='deg'>3</zAngle></offsetAngles>"))},
      {"raster offsets per point",
       block(offsets("<offsetAngles ref='raster'><startTime>" + at(5) +
                     "</startTime><xPoints>2</xPoints><yPoints>2</yPoints>"
                     "<xStart units='deg'>-0.5</xStart><yStart units='deg'>-0.5</yStart>"
                     "<xDelta units='deg'>1 1.5 2 2.5</xDelta><yDelta units='deg'>1</yDelta>"
                     "<pointSlewTime units='sec'>10 11 12 13</pointSlewTime><lineSlewTime units='sec'>20</lineSlewTime>"
                     "<dwellTime units='sec'>1234.5678 30 40 50</dwellTime><lineAxis>x</lineAxis>"
                     "<keepLineDir>true</keepLineDir></offsetAngles>")),
       "<dwellTime units=\"sec\"> 1234.5678 30 40 50 </dwellTime>"},
      {"scan offsets",
       block(offsets("<offsetAngles ref='scan'><startTime>" + at(5) +
                     "</startTime><numberOfLines>2</numberOfLines><numberOfScansPerLine>1</numberOfScansPerLine>"
                     "<scanDelta units='deg'>1</scanDelta><lineDelta units='deg'>0.5</lineDelta>"
                     "<scanSpeed units='deg/sec'>0.01</scanSpeed><scanSlewTime units='sec'>30</scanSlewTime>"
                     "<lineSlewTime units='sec'>40</lineSlewTime><borderSlewTime units='sec'>0</borderSlewTime>"
                     "<keepScanDir>true</keepScanDir></offsetAngles>"))},
      {"custom offsets with Z angles",
       block(offsets("<offsetAngles ref='custom'><startTime>" + at(5) +
                     "</startTime><deltaTimes units='sec'>0 600 1200</deltaTimes>"
                     "<xAngles units='deg'>0 0.5 0.25</xAngles><xRates units='deg/sec'>0 0 0</xRates>"
                     "<yAngles units='deg'>0 -0.5 0.125</yAngles><yRates units='deg/sec'>0 0 0</yRates>"
                     "<zAngles units='deg'>1 2 3</zAngles><zRates units='deg/sec'>0 0.001 0</zRates>"
                     "</offsetAngles>")),
       "<zAngles units=\"deg\"> 1 2 3 </zAngles>"},
      {"antenna requests and comments",
       block(attitude("track", target), "<hgaRequest>ele-090</hgaRequest><mgaRequest>stow</mgaRequest>"
                                        "<comment>a &lt; b &amp; c</comment><comment>second</comment>"),
       "<mgaRequest> stow </mgaRequest>"},
      {"planning with observations and sub-nodes",
       block(attitude("track", target),
             "<planning resetWheelMomentum='true'><block_id>12</block_id><status>a&lt;b</status>"
             "<segmentation><slot>1</slot><slot>2</slot></segmentation><origin/>"
             "<source><inst_name>CAM</inst_name><obs_name>PAN</obs_name><obsYrkEventState>OBS_ON</obsYrkEventState>"
             "</source><observations designer='ops'><observation><obs_id>7</obs_id><startDelta>00:10:00</startDelta>"
             "<endDelta>00:20:00</endDelta><pointing><mode>scan</mode></pointing></observation>"
             "<observation><obs_id>8</obs_id></observation></observations></planning>"
             "<wheelMomentumTarget><wheelAssembly unit='Nms'><x>1.5</x><y>-2</y><z>0.5</z></wheelAssembly>"
             "</wheelMomentumTarget>"),
       "<planning resetWheelMomentum=\"true\">\n         <designer>ops</designer>"},
      {"wheels one by one",
       block(attitude("track", target), allowReset + "<wheelMomentumTarget><wheel number='2' unit='Nms'>0.25</wheel>"
                                                      "<wheel number='4' unit='Nms'>-4</wheel></wheelMomentumTarget>"),
       "<planning resetWheelMomentum=\"true\"/>\n      <wheelMomentumTarget>"},
      {"wheels of a referenced block",
       block("", "<wheelMomentumTarget><wheel number='1' unit='Nms'>3</wheel></wheelMomentumTarget>", "CAPTURED"),
       "   <metadata>\n      <wheelMomentumTarget>"},
      {"fixed solar-array angle",
       block(attitude("track", target),
             "<solarArrays><fixedRotationAngle units='deg'>-30.5</fixedRotationAngle></solarArrays>"),
       "<fixedRotationAngle units=\"deg\">-30.5</fixedRotationAngle>"},
  });
  for (const RoundTripCase& c : cases) {
    roundTrip(c);
  }
  // Again with the times relative to the closest occurrence of the configured event.
  m.events.startBulkEventInsertion();
  m.events.inserBulktEvent(atTime(-30), "PERI", "PERI", 1);
  m.events.inserBulktEvent(atTime(45), "PERI", "PERI", 2);
  m.events.stopBulkEventInsertion();
  relativeTimes = true;
  for (const RoundTripCase& c : cases) {
    roundTrip(c);
  }
}

// Reads one time element as the grammars with event-relative times do.
class TimeElementReader : public sims::FDXmlParserGen {
public:
  using FDXmlParserGen::FDXmlParserGen;
  bool read(const std::string& element, sims::ExtEventTimeline& store, double& time) {
    text = element;
    parseType = TIMELINE_BLOCKS;
    const auto* document = openDocument(text.c_str(), "PTR parse error: ");
    return document != nullptr && document->first_node() != nullptr &&
           parseTimeNode(document->first_node(), TIMELINE_MODE, &store, time);
  }

private:
  std::string text;
};

TEST_F(PointingRoundTripTest, EventRelativeTimesReadBackToTheSameTimes) {
  m.events.startBulkEventInsertion();
  m.events.inserBulktEvent(atTime(-30), "PERI", "PERI", 1);
  m.events.inserBulktEvent(atTime(45), "PERI", "PERI", 2);
  m.events.inserBulktEvent(atTime(3 * 24 * 60), "PERI", "PERI", 3);
  m.events.stopBulkEventInsertion();
  const B definition(m.pointing.registry());
  TimeElementReader reader(m.pointing.registry(), nullptr);
  const sims::OutputDefinitions::OutputDefs_s defs;
  for (double time : {atTime(0), atTime(44), atTime(60) + 7.0, atTime(2 * 24 * 60 - 1), atTime(4 * 24 * 60 + 90)}) {
    std::ostringstream os;
    ASSERT_TRUE(definition.writeTime(os, defs, "", time, "startTime", true, "PERI")) << m.pointing.texts();
    double read = 0.0;
    EXPECT_TRUE(reader.read(os.str(), m.events, read)) << os.str() << "\n" << m.pointing.texts();
    EXPECT_EQ(read, time) << os.str();
  }
}

// Every user definition of the module as text, for a comparison across modules.
std::string dumpDefinitions(GrammarModule& m) {
  std::ostringstream os;
  m.blocks().dumpPositionDefList(os);
  m.blocks().dumpDirectionDefList(os);
  m.blocks().dumpSurfaceDefList(os);
  return os.str();
}

// The document without its generation time, which changes from one writing to the next.
std::string timeless(std::string document) {
  const std::string label = "Generation Time:";
  const std::size_t at = document.find(label);
  if (at != std::string::npos) document.erase(at + label.size(), document.find('\n', at) - at - label.size());
  return document;
}

TEST_F(PointingRoundTripTest, DefinitionsReadBackAsTheyWereRead) {
  const char* const definitions =
      "<definition>"
      "<orbit name='site'><origin ref='MARS'/><position frame='IAU_MARS'><x units='km'>1</x><y units='km'>-2</y>"
      "<z units='km'>3390</z></position></orbit>"
      "<orbit name='crater'><position surface='marsSurface'><lon units='deg'>10</lon><lat units='deg'>-20</lat>"
      "<altitude units='km'>1.5</altitude></position></orbit>"
      "<orbit name='earthAlias' ref='EARTH'/>"
      "<dirVector name='Q&amp;A' frame='SC'><x>1</x><y>0</y><z>0</z></dirVector>"
      "<dirVector name='sky' frame='EME2000'><lon units='deg'>30</lon><lat units='deg'>-12.5</lat></dirVector>"
      "<dirVector name='rotated' ref='rotate'><axis ref='Q&amp;A'/><rotationAxis frame='SC'><x>0</x><y>0</y>"
      "<z>1</z></rotationAxis><rotationAngle units='deg'>45</rotationAngle></dirVector>"
      "<dirVector name='toSite'><origin ref='QENTSAT'/><target ref='site'/></dirVector>"
      "<surface name='turned' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3400</a><b units='km'>3390</b>"
      "<c units='km'>3380</c><axisA frame='IAU_MARS'><x>0</x><y>1</y><z>0</z></axisA><axisB frame='IAU_MARS'>"
      "<x>-1</x><y>0</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z></axisC></surface>"
      "</definition>";
  ASSERT_TRUE(m.parser->parsePDXVData(definitions, H::USER_DEFINITIONS)) << m.pointing.texts();
  const char* text = nullptr;
  ASSERT_TRUE(m.blocks().writeDefinitions(text)) << m.pointing.texts();
  const std::string written = text;

  GrammarModule second;
  ASSERT_TRUE(second.parser->parsePDXVData(written.c_str(), H::USER_DEFINITIONS))
      << written << "\n" << second.pointing.texts();
  ASSERT_TRUE(second.blocks().writeDefinitions(text)) << second.pointing.texts();
  EXPECT_EQ(timeless(text), timeless(written));
  EXPECT_NE(written.find("<dirVector name=\"Q&amp;A\" frame=\"SC\">"), std::string::npos) << written;

  ASSERT_TRUE(m.blocks().validate()) << m.pointing.texts();
  ASSERT_TRUE(second.blocks().validate()) << second.pointing.texts();
  const std::string dump = dumpDefinitions(m);
  EXPECT_NE(dump.find("Found 3 position definitions"), std::string::npos) << dump;
  EXPECT_EQ(dumpDefinitions(second), dump);
}

}  // namespace
