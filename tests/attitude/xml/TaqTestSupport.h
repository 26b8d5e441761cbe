#pragma once

#include "GrammarTestSupport.h"
#include "attitude/xml/FDXmlParserTaq.h"
#include "tests/attitude/pointing/TestVectors.h"

#include <gtest/gtest.h>

#include <string>

namespace qent_test {

using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using Block = sims::BlockDefinition;

// The Taq grammar on the grammar units, with a WOL duration of 120 s and a
// flip duration of 600 s configured (unless told otherwise), and the objects
// looked up.
struct TaqModule : GrammarModuleOf<sims::FDXmlParserTaq> {
  explicit TaqModule(bool configureDurations = true) {
    if (configureDurations) {
      setDuration(sims::ConfigDefinitions::PID_AC_WOLDURATION, 120.0);
      setDuration(sims::ConfigDefinitions::PID_AC_FLIPDURATION, 600.0);
    }
    parser->setFileTraceData("fixed.xml", "user.xml", "predefined.xml", "timeline.xml");
    parser->parsePTRData("", H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  void setDuration(sims::ConfigDefinitions::ParameterID_e id, double seconds) { pointing.module.setDouble(id, seconds); }
  // A text of the context and option read into an emptied timeline, messages cleared first.
  bool read(const std::string& text, H::ParseType_e context, P::ParseOption_e option) {
    clear();
    timeline->cleanup(false, false);
    return parser->parsePTRData(text.c_str(), context, option);
  }
  // One block of a single-block text; messages cleared first.
  bool single(const std::string& block, Block& definition) {
    clear();
    return parser->parseSingleBlock(block.c_str(), definition);
  }
};

// A direction element in a frame.
inline std::string direction(const char* element, double x, double y, double z, const char* frame = "SC") {
  auto number = [](double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  return std::string("<") + element + " frame='" + frame + "'><x>" + number(x) + "</x><y>" + number(y) + "</y><z>" +
         number(z) + "</z></" + element + ">";
}

// A Sun-tracking attitude, boresight +Y, at an azimuth in degrees.
inline std::string sunTracking(int azimuth = 30, const std::string& extra = "") {
  return "<attitude ref='sunTracking'>" + direction("boresight", 0, 1, 0) + "<azi units='deg'>" +
         std::to_string(azimuth) + "</azi>" + extra + "</attitude>";
}

// A timeline OBS block from `start` to `end` minutes of 2030-01-01.
inline std::string taqBlock(int start, int end, const std::string& metadata = "",
                            const std::string& attitude = sunTracking()) {
  return obsBlock(start, end, metadata, attitude);
}

// The coordinates of a direction given in a frame.
inline Vec coordinatesOf(sims::DirectionDefinition& direction, int& frame) {
  sims::DirectionDefinition::CoordinatesType_e type{};
  double values[3] = {0.0, 0.0, 0.0};
  double latitude = 0.0;
  double longitude = 0.0;
  EXPECT_TRUE(direction.getCoordinates(type, frame, values, latitude, longitude));
  return vec(values);
}

}  // namespace qent_test
