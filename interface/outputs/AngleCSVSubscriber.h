#pragma once

#include <string>

#include "attitude/config/csvfile.h"
#include "interface/planmanager/ISimulationSubscriber.h"

namespace sims {

// A CSV file of angles, one row per simulation step, behind a commented
// header written at construction: a title, the generation date, the version
// text, then lines that draw how the angles are measured. The file replaces
// an old one at the end of the run, when written complete; a writer destroyed
// before (a run that failed) leaves the old file.
class AngleCSVSubscriber : public ISimulationSubscriber {
public:
  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationEnd(AbsTime) override { file_.close(); }
  void onEventStateChanged(simulationEventState_t) override {}

protected:
  // A file that cannot be created or written is reported through `report`.
  AngleCSVSubscriber(const std::string& filePath, int precision, const std::string& separator, const char* title,
                     const std::string& versionText, const char* const* firstLine, const char* const* endLine,
                     qent::WriteReporter report);

  csvfile file_;
};

}  // namespace sims
