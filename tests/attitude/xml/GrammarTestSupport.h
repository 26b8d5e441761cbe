#pragma once

#include "attitude/pointing/BlockHandler.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParserGen.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qent_test {

using Lines = std::vector<std::string>;

// 2030-01-01T00:00:00 in seconds past 2000-01-01T12:00:00.
constexpr double k2030 = 10957.5 * 86400.0;

// "2030-01-01Thh:mm:00" for a time of day in minutes.
inline std::string at(int minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "2030-01-01T%02d:%02d:00", minutes / 60, minutes % 60);
  return text;
}

inline double atTime(int minutes) { return k2030 + 60.0 * minutes; }

// A complete attitude: track of the target body, boresight +Z, power-optimised phase angle.
inline std::string trackAttitude(const std::string& extra = "") {
  return "<attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
         "<target ref='MARS'/><phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>" +
         extra + "</attitude>";
}

// An observation block of the timeline from `start` to `end` minutes (no time when negative).
inline std::string obsBlock(int start, int end, const std::string& metadata = "",
                            const std::string& attitude = trackAttitude()) {
  std::string text = "<block ref='OBS'>";
  if (start >= 0) text += "<startTime>" + at(start) + "</startTime>";
  if (end >= 0) text += "<endTime>" + at(end) + "</endTime>";
  text += attitude;
  if (!metadata.empty()) text += "<metadata>" + metadata + "</metadata>";
  return text + "</block>\n";
}

// The units a pointing request grammar fills: the pointing units, an
// external-event store, a timeline handler and the generic parser.
struct GrammarModule {
  PointingModule pointing;
  sims::ExtEventTimeline events;
  std::unique_ptr<sims::TimelineHandler> timeline;
  std::unique_ptr<sims::FDXmlParserGen> parser;

  GrammarModule() {
    pointing.module.registry.registerUnit(&events);
    timeline = std::make_unique<sims::TimelineHandler>(pointing.registry());
    pointing.module.registry.registerUnit(timeline.get());
    parser = std::make_unique<sims::FDXmlParserGen>(pointing.registry(), nullptr);
  }

  Lines messages() const { return messageLines(*pointing.module.messages, "FDXmlParser"); }
  void clear() { pointing.clearMessages(); }
  sims::BlockHandler& blocks() { return *pointing.blocks; }
  // The start and end of every timeline entry.
  std::vector<std::pair<double, double>> timelineRanges() const {
    std::vector<std::pair<double, double>> ranges;
    for (int i = 0; i < timeline->getNrOfPointingBlocks(); ++i) {
      const sims::PointingBlock* block = timeline->getPointingBlock(i);
      ranges.emplace_back(block->getStartTime(), block->getEndTime());
    }
    return ranges;
  }
};

}  // namespace qent_test
