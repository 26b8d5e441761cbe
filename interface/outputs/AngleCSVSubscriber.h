#pragma once

#include <string>

#include "attitude/config/csvfile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

namespace sims {

// A CSV file of angles, one row per simulation step, behind a commented
// header written at construction: a title, the generation date, the version
// text, then lines that draw how the angles are measured. The file stays open
// until the writer is destroyed.
class AngleCSVSubscriber : public ISimulationSubscriber {
public:
  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationEnd(AbsTime) override {}
  void onEventStateChanged(simulationEventState_t) override {}

protected:
  // Throws std::ios_base::failure naming the file when it cannot be created.
  AngleCSVSubscriber(const std::string& filePath, int precision, const std::string& separator, const char* title,
                     const std::string& versionText, const char* const* firstLine, const char* const* endLine);

  csvfile file_;
};

}  // namespace sims
