#pragma once

#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PointingBlock.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <sstream>
#include <string>

namespace qent_test {

// The pointing module and builder of the writer tests, with the writers'
// default settings and the stream precision that the document entry points set.
class WriterFixture : public BlockFixture {
protected:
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
  void useMission(sims::ConfigDefinitions::Mission_e mission) { module.module.config->setMissionID(mission); }

  Defs defs;
};

}  // namespace qent_test
