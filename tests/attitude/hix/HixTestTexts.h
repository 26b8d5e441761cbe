#pragma once

#include "attitude/config/TimeUtils.h"

#include <string>

namespace qent_test {

// Pointing request texts of the generic grammar for the facade's tests.
// Times are seconds past J2000.
inline std::string timeText(double t) { return sims::TimeUtils::absoluteTimeToStr(t); }

// An observation block pointing the boresight (+Z) along an inertial
// direction, power optimised; the first block of a segment carries its sub-period.
inline std::string inertialBlock(double start, double end, const std::string& target, bool firstOfSegment = false) {
  return "<block ref='OBS'><startTime>" + timeText(start) + "</startTime><endTime>" + timeText(end) +
         "</endTime><attitude ref='inertial'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
         "<target frame='EME2000'>" +
         target +
         "</target><phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude>" +
         (firstOfSegment ? "<metadata><vstpNumber>1</vstpNumber></metadata>" : "") + "</block>\n";
}

// A request of one planning period (MTP 1) holding the blocks.
inline std::string request(const std::string& blocks, const std::string& header = "<header/>") {
  return "<prm>\n" + header +
         "\n<body>\n<segment name='MTP_001'>\n<metadata><include href='defs.fddf'/></metadata>\n"
         "<data><timeline frame='SC'>\n" + blocks +
         "</timeline></data>\n</segment>\n</body>\n</prm>\n";
}

}  // namespace qent_test
