#pragma once

#include <string>

#include "interface/outputs/AngleCSVSubscriber.h"

namespace sims {

// The solar-array CSV file: a commented header written at construction, then
// one row per step with the rotation angles of the +Y and -Y arrays (degrees,
// rounded up to 0.001).
class SolarArraysCSVSubscriber : public AngleCSVSubscriber {
public:
  // A file that cannot be created or written is reported through `report`.
  SolarArraysCSVSubscriber(const std::string& filePath, const std::string& versionText, int precision,
                           const std::string& separator, qent::WriteReporter report = {});

  void onSimulationTimestep(simulationTimestepData_s data) override;
};

}  // namespace sims
