#pragma once

#include <string>

#include "interface/outputs/AngleCSVSubscriber.h"

namespace sims {

// The medium-gain antenna CSV file: a commented header written at
// construction, then one row per step with the antenna's elevation (dish
// rotation) and azimuth (boom rotation), rounded up to 0.001 degree, and its
// stowed flag; "NaN" three times at steps without antenna data.
class MgaCSVSubscriber : public AngleCSVSubscriber {
public:
  // A file that cannot be created or written is reported through `report`.
  MgaCSVSubscriber(const std::string& filePath, const std::string& versionText, int precision,
                   const std::string& separator, qent::WriteReporter report = {});

  void onSimulationTimestep(simulationTimestepData_s data) override;
};

}  // namespace sims
