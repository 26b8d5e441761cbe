#pragma once

#include "GrammarTestSupport.h"

#include <algorithm>
#include <string>

namespace qent_test {

// Documents of the generic grammar that every grammar reads alike.

const char kDefinitions[] =
    "<?xml version='1.0'?>\n"
    "<definition>\n"
    "  <orbit name='lander'><position frame='IAU_MARS'><x units='km'>1</x><y units='km'>0</y><z units='km'>0</z>"
    "</position><origin ref='MARS'/></orbit>\n"
    "  <dirVector name='sunDir'><origin ref='QENTSAT'/><target ref='SUN'/></dirVector>\n"
    "  <surface name='marsSurface' frame='IAU_MARS'><origin ref='MARS'/><a units='km'>3396</a><b units='km'>3396</b>"
    "<c units='km'>3376</c><axisA frame='IAU_MARS'><x>1</x><y>0</y><z>0</z></axisA>"
    "<axisB frame='IAU_MARS'><x>0</x><y>1</y><z>0</z></axisB><axisC frame='IAU_MARS'><x>0</x><y>0</y><z>1</z>"
    "</axisC></surface>\n"
    "</definition>\n";

// A predefined observation with internal slews, and a maintenance block.
const std::string kPredefinedBlocks =
    "<block name='OBS_PRE' ref='OBS'>" + trackAttitude() +
    "<metadata><planning isMaintenance='false' hasInternalSlews='true' allowAttitude='true' allowHgaRequest='true'>"
    "<intSlewDurationBefore units='sec'>10</intSlewDurationBefore><intSlewDurationAfter units='min'>1"
    "</intSlewDurationAfter></planning><comment>predefined</comment></metadata></block>\n"
    "<block name='MNT' ref='OBS'>" +
    trackAttitude() +
    "<metadata><planning isMaintenance='true' hasInternalSlews='false' allowAttitude='false' "
    "allowHgaRequest='false'/></metadata></block>\n";

// A request of the given segments, each piece on lines of its own.
inline std::string request(const std::string& segments,
                           const std::string& header = "<header><RORL>r</RORL><ICDversion>1.6</ICDversion></header>\n") {
  return "<prm>\n" + header + "<body>\n" + segments + "</body>\n</prm>\n";
}

inline std::string segment(const std::string& name, const std::string& timeline,
                           const std::string& metadata = "<metadata><include href='f.fddf'/></metadata>\n") {
  return "<segment name='" + name + "'>\n" + metadata + "<data>\n" + timeline + "</data>\n</segment>\n";
}

inline std::string timelineOf(const std::string& content, const std::string& frame = "SC") {
  return "<timeline frame='" + frame + "'>\n" + content + "</timeline>\n";
}

// Two blocks, the first opening a sub-period.
const std::string kBlocks = obsBlock(0, 60, "<vstpNumber>1</vstpNumber>") + obsBlock(60, 90);

// A request whose one block carries a position error with the three offsets
// (metres), each on a line of its own.
inline std::string positionErrorRequest(const std::string& alongTrack, const std::string& crossTrack,
                                        const std::string& radial) {
  return request(segment(
      "MTP_001", timelineOf(obsBlock(0, 60,
                                     "<vstpNumber>1</vstpNumber><positionError>\n<alongtrack units='m'>" + alongTrack +
                                         "</alongtrack>\n<crosstrack units='m'>" + crossTrack +
                                         "</crosstrack>\n<radial units='m'>" + radial + "</radial></positionError>"))));
}

// The line of the document holding the text, -1 when none does.
inline int lineOf(const std::string& document, const std::string& text) {
  const std::size_t position = document.find(text);
  return position == std::string::npos
             ? -1
             : 1 + static_cast<int>(std::count(document.begin(), document.begin() + position, '\n'));
}

// "E [timeline.xml:n] text", n the line of the marker in the document.
inline std::string errorAtMarker(const std::string& document, const std::string& marker, const std::string& text,
                                 char severity = 'E') {
  return std::string(1, severity) + " [timeline.xml:" + std::to_string(lineOf(document, marker)) + "] " + text;
}

// Expected messages of a document: pairs of a marker and a text. An empty
// marker is an info without file and line ("!text": an error); "#file:line"
// an error at that place; "@marker" an info at the marker's line; any other
// marker an error at its line in timeline.xml.
using MarkedLines = std::vector<std::pair<std::string, std::string>>;

inline Lines expectedLines(const std::string& document, const MarkedLines& marked) {
  Lines expected;
  for (const auto& [marker, text] : marked) {
    if (marker.empty()) {
      expected.push_back(text[0] == '!' ? "E " + text.substr(1) : "I " + text);
    } else if (marker[0] == '#') {
      expected.push_back("E [" + marker.substr(1) + "] " + text);
    } else if (marker[0] == '@') {
      expected.push_back(errorAtMarker(document, marker.substr(1), text, 'I'));
    } else {
      expected.push_back(errorAtMarker(document, marker, text));
    }
  }
  return expected;
}

}  // namespace qent_test
