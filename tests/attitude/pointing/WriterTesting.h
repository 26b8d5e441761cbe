#pragma once

#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PointingBlock.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace qent_test {

// Seconds past J2000 of 2000-01-02T12:00:00, a start time for blocks.
constexpr double kDay = 86400.0;

// The pointing module and builder of the writer tests, with the writers'
// default settings and the stream precision that the document entry points set.
class WriterFixture : public BlockFixture {
protected:
  // Block definitions made from now on find the external events of `events`.
  // The tests compose outside a document, whose entry point would set the line
  // end: it is the default's, whatever the last document of the process used.
  WriterFixture() {
    module.module.registry.registerUnit(&events);
    sims::OutputDefinitions::currentEOLType = sims::OutputDefinitions::EOL_DEFAULT;
  }

  // Stores occurrences (time, state, count) of external events.
  void addEvents(const std::vector<std::tuple<double, std::string, int>>& occurrences) {
    events.startBulkEventInsertion();
    for (const auto& o : occurrences) {
      events.inserBulktEvent(std::get<0>(o), std::get<1>(o), std::get<1>(o), std::get<2>(o));
    }
    events.stopBulkEventInsertion();
  }

  using Defs = sims::OutputDefinitions::OutputDefs_s;

  // What `write` puts in a fresh stream; `ok` receives its result.
  template <class Write>
  std::string written(Write write, bool& ok) {
    std::ostringstream os;
    os.precision(defs.precision);
    ok = write(os);
    return os.str();
  }
  template <class Definition>
  std::string written(const Definition& definition, const std::string& element, const std::string& indent,
                      bool& ok) {
    return written([&](std::ostream& os) { return definition.writeDefinition(os, defs, element, indent); }, ok);
  }

  // The block element of the definition in the grammar of the configured
  // mission, for a pointing block over [start, end] with the reference times.
  std::string block(const sims::BlockDefinition& definition, bool& ok, double start = 0.0, double end = 0.0,
                    const sims::BlockDefinition::ReferenceTime_s& refTimes = {}, int vstpNumber = 0,
                    std::vector<sims::TimelineDefinitions::PositionError_s> errors = {}, bool relative = false,
                    const std::string& indent = "") {
    sims::PointingBlock timed(start, end);
    timed.setTimeRange(start, end, &refTimes);
    return written(
        [&](std::ostream& os) {
          return definition.writeDefinition(timed, os, defs, vstpNumber, errors, indent, relative);
        },
        ok);
  }
  // The lines between the block's own two, for an unnamed block without times
  // or metadata that refers to no definition.
  std::string inner(const sims::BlockDefinition& b, bool& ok, const sims::BlockDefinition::ReferenceTime_s& refTimes = {},
                    bool relative = false) {
    const std::string text = block(b, ok, 0.0, 0.0, refTimes, 0, {}, relative);
    const std::string head = "<block ref=\"OBS\">\n";
    const std::string tail = "</block>\n";
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
      return "unexpected block: " + text;
    }
    return text.substr(head.size(), text.size() - head.size() - tail.size());
  }
  using Build = std::function<void(sims::BlockDefinition&)>;
  // A block made by `build` is written whole, its attitude being `expected`.
  void expectInner(const char* name, const Build& build, const std::string& expected,
                   const sims::BlockDefinition::ReferenceTime_s& refTimes = {}, bool relative = false) {
    sims::BlockDefinition b(module.registry());
    build(b);
    bool ok = false;
    EXPECT_EQ(inner(b, ok, refTimes, relative), expected) << name;
    EXPECT_TRUE(ok) << name;
  }
  // A block made by `build`, starting at `start`, fails: the text stops short
  // and the messages name why.
  void expectFailure(const char* name, const Build& build, double start, const std::string& text,
                     const std::string& messages) {
    sims::BlockDefinition b(module.registry());
    build(b);
    module.clearMessages();
    bool ok = true;
    EXPECT_EQ(block(b, ok, start), text) << name;
    EXPECT_FALSE(ok) << name;
    EXPECT_EQ(module.texts(), messages) << name;
  }
  void useMission(sims::ConfigDefinitions::Mission_e mission) { module.module.config->setMissionID(mission); }

  sims::ExtEventTimeline events;
  Defs defs;
};

}  // namespace qent_test
