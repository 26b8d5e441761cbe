#pragma once

#include "attitude/pointing/BlockHandler.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParserGen.h"
#include "attitude/xml/FDXmlParserKul.h"
#include "attitude/xml/FDXmlParserQyr.h"
#include "attitude/xml/FDXmlParserTaq.h"
#include "attitude/xml/FDXmlParserZorix.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"

#include <gtest/gtest.h>
#include <rapidxml_ns/rapidxml_ns.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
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

// Context lines of a single block that failed in its attitude: the
// attitude's, the block's as the mission grammar reports it (at the element,
// a block of timeline.xml starting on line 1) and the entry point's.
const char kAttitudeContext[] = "I When parsing timeline block attitude";
const char kBlockAtLine1[] = "I [timeline.xml:1] When parsing timeline block";
const char kSingleContext[] = "I When parsing single pointing block";

// The boresight +Z and the power-optimised phase angle on +Y of an attitude.
const char kBoresight[] = "<boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>";
const char kPowerOptimised[] = "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle>";

// A complete attitude: track of the target body, boresight +Z, power-optimised phase angle.
inline std::string trackAttitude(const std::string& extra = "") {
  return "<attitude ref='track'>" + std::string(kBoresight) + "<target ref='MARS'/>" + kPowerOptimised + extra +
         "</attitude>";
}

// The orbit environment at a time: positions and velocities of the planet and
// the spacecraft, and the planet's body-fixed frame (columns: its axes).
struct OrbitState {
  double planet[3];
  double planetVelocity[3];
  double spacecraft[3];
  double spacecraftVelocity[3];
  double bodyFixed[3][3];
  explicit OrbitState(double t) {
    OrbitEnvironment::state(t, OrbitEnvironment::MARS, planet, planetVelocity);
    OrbitEnvironment::state(t, OrbitEnvironment::QENTSAT, spacecraft, spacecraftVelocity);
    OrbitEnvironment::marsFixed(t, bodyFixed);
  }
};

// The unit vector from a to b, an independent reference for the pointing geometry.
inline void unitFrom(const double a[3], const double b[3], double out[3]) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int k = 0; k < 3; ++k) out[k] = d[k] / n;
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

// The pointing request grammars.
// TAQ, a grammar of blocks of its own, is not among the grammars every test reads.
enum class Grammar { GENERIC, QYR, KUL, ZORIX, TAQ };
const Grammar kAllGrammars[] = {Grammar::GENERIC, Grammar::QYR, Grammar::KUL, Grammar::ZORIX};

inline const char* nameOf(Grammar grammar) {
  const char* names[] = {"generic", "Qyr", "Kul", "Zorix", "Taq"};
  return names[static_cast<int>(grammar)];
}

inline std::unique_ptr<sims::FDXmlParser> makeParser(Grammar grammar, const sims::ModuleRegistryIF* registry) {
  switch (grammar) {
    case Grammar::QYR:
      return std::make_unique<sims::FDXmlParserQyr>(registry, nullptr);
    case Grammar::KUL:
      return std::make_unique<sims::FDXmlParserKul>(registry, nullptr);
    case Grammar::ZORIX:
      return std::make_unique<sims::FDXmlParserZorix>(registry, nullptr);
    case Grammar::TAQ:
      return std::make_unique<sims::FDXmlParserTaq>(registry, nullptr);
    default:
      return std::make_unique<sims::FDXmlParserGen>(registry, nullptr);
  }
}

// The units a pointing request grammar fills: the pointing units, an
// external-event store, a timeline handler and a parser of the grammar.
// A grammar's own class, or the pointing request parser of any grammar when
// Parser is the abstract FDXmlParser (the generic grammar unless chosen).
template <class Parser>
struct GrammarModuleOf {
  PointingModule pointing;
  sims::ExtEventTimeline events;
  std::unique_ptr<sims::TimelineHandler> timeline;
  std::unique_ptr<Parser> parser;

  GrammarModuleOf() : GrammarModuleOf(Grammar::GENERIC) {}
  explicit GrammarModuleOf(Grammar grammar) {
    pointing.module.registry.registerUnit(&events);
    timeline = std::make_unique<sims::TimelineHandler>(pointing.registry());
    pointing.module.registry.registerUnit(timeline.get());
    if constexpr (std::is_abstract_v<Parser>) {
      parser = makeParser(grammar, pointing.registry());
    } else {
      parser = std::make_unique<Parser>(pointing.registry(), nullptr);
    }
  }

  Lines messages() const { return messageLines(*pointing.module.messages, "FDXmlParser"); }
  void clear() { pointing.clearMessages(); }
  // The block of a single-block text, or null (a test failure naming the
  // messages) when the text is refused.
  std::unique_ptr<sims::BlockDefinition> singleBlock(const std::string& xml) {
    clear();
    auto definition = std::make_unique<sims::BlockDefinition>(pointing.registry());
    if (parser->parseSingleBlock(xml.c_str(), *definition)) return definition;
    ADD_FAILURE() << xml << "\n" << pointing.texts();
    return nullptr;
  }
  // Replaces the orbit environment's setup (its objects and frames, renamed or removed).
  void useSetup(const sims::EnvironmentIF::EnvironmentSetup_s& setup) {
    ASSERT_TRUE(pointing.environment->setEnvironmentSetup(setup, &pointing.orbit));
    ASSERT_TRUE(pointing.environment->initialise(PointingModule::kStart, PointingModule::kEnd));
  }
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

using GrammarModule = GrammarModuleOf<sims::FDXmlParser>;

}  // namespace qent_test
