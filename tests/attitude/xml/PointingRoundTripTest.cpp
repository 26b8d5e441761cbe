#include "GrammarTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

// Pointing requests read with the generic grammar, written back by the block
// and definition writers and read again give the same definitions with the
// same given flags; the second writing repeats the first to the letter.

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

class PointingRoundTripTest : public ::testing::Test {
protected:
  bool readBlocks(const std::string& blocks) {
    return m.parser->parsePTRData(blocks.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  // Every block of the timeline, written back one after the other.
  std::string writeTimeline(bool& ok) {
    std::string text;
    ok = true;
    for (int i = 0; i < m.timeline->getNrOfPointingBlocks(); ++i) {
      const char* block = nullptr;
      if (!m.blocks().writeSingleBlock(*m.timeline->getPointingBlock(i), block, "", 0, false, {})) {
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
  void roundTrip(const std::string& name, const std::string& request) {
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
      bool equal = false;
      EXPECT_TRUE(first[i].second->checkIfEqual(*second[i].second, equal)) << name;
      EXPECT_TRUE(equal) << name << "\n" << written;
      EXPECT_EQ(givenFlags(first[i].second->getDefinedFlags()), givenFlags(second[i].second->getDefinedFlags()))
          << name << "\n" << written;
    }
    EXPECT_EQ(writeTimeline(ok), written) << name;
    EXPECT_TRUE(ok) << name;
  }

  void SetUp() override {
    ASSERT_TRUE(m.parser->parsePDXVData(kDefinitions, H::USER_DEFINITIONS)) << m.pointing.texts();
  }

  GrammarModule m;
};

struct RequestCase {
  const char* name;
  std::string blocks;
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
  const std::vector<RequestCase> cases = {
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
      {"slew between blocks", block(attitude("track", target)) + "<block ref='SLEW'/>" +
                                  "<block ref='OBS'><startTime>" + at(70) + "</startTime><endTime>" + at(90) +
                                  "</endTime>" + attitude("track", target) + "</block>"},
      {"GSEP", "<block ref='GSEP'>" + times +
                   "<pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis><sunPointing>false</sunPointing>"
                   "<ecliptic>true</ecliptic><north>true</north></block>"},
  };
  for (const RequestCase& c : cases) {
    roundTrip(c.name, c.blocks);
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
