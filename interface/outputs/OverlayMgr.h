#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "attitude/model/TimelineDefinitions.h"
#include "interface/engines/interfaces/PowerValues.h"
#include "interface/outputs/Overlays.h"
#include "interface/time/AbsTime.h"

class ISimulationEngines;
class IExperimentEngineQueries;
class IPointingBlockQueries;

namespace Overlays {

// The fields of one data pack and the computation of their texts: the column
// header and unit of each field, and its value at a step, resolved against the
// run's engines. One per data pack, owned by its writer.
//
// Calling order: construct; notifyEnvironmentReady once, when the simulation
// starts and the engines exist; then headers, units and values in any order.
class OverlayMgr {
public:
  // One field of a data pack.
  struct dataPackField_s {
    std::int32_t type = 0;  // 0 a time field; 1 and 2 overlay fields ("TULQA", "QENT"), alike here
    std::string format;     // time fields: the session's time format
    OverlayID_e overlayId = NO_OVERLAY;
    std::string label;
    std::int32_t precision = -1;                  // decimals of numeric values; -1 for a time field
    double precisionScale = 0.1;                  // 10 to the precision, set by notifyEnvironmentReady
    std::optional<std::array<double, 3>> vector;  // the session's "vector", read only
    std::int32_t hixEventIndex = -1;
    std::int32_t hixEventMode = 0;  // 0 not given, 1 "STATE", 2 "VALUE"
    std::string parameter1;
    std::string parameter2;
    // What the field reads of the experiment engine, resolved by
    // notifyEnvironmentReady; records the engine keeps for the whole run.
    const void* source = nullptr;
    const void* secondarySource = nullptr;
    std::string unit;         // the unit the user wants the value in
    double unitFactor = 1.0;  // default units to the field's unit
  };

  struct dataPack_s {
    std::filesystem::path filePath;
    double timeStep = 1.0;
    std::vector<dataPackField_s> fields;
  };

  // One simulation step, as the plan manager's step record carries it.
  struct dataPackTimestepData_s {
    AbsTime time;
    const powerValues_t* powerValues = nullptr;
    sims::TimelineDefinitions::AttitudeData_s attitude;
    std::int32_t attitudeDataConfig = 0;
    bool hixAvailable = false;
    bool eseAvailable = false;
    bool yrkAvailable = false;
    bool attitudeValid = false;
    double solarFlux = 0.0;
  };

  OverlayMgr(dataPack_s dataPack, ISimulationEngines* engine);

  std::string getFilePath() const { return filePath_.string(); }
  std::string getFileName() const { return filePath_.filename().string(); }
  std::vector<dataPackField_s> getFields() const { return fields_; }
  const std::vector<dataPackField_s>& fields() const { return fields_; }
  double getTimeStep() const { return timeStep_; }

  // The catalogue's unit of an overlay field; the format of a time field.
  std::string getDefaultFieldUnit(const dataPackField_s& field) const;
  std::string getFieldHeader(const dataPackField_s& field) const;
  std::string getFieldUnit(const dataPackField_s& field) const;

  // The identifier whose mnemonic equals the text exactly; NO_OVERLAY when none.
  static OverlayID_e parseOverlayMnemonic(const std::string& mnemonic);
  static std::string getBlockTypeStr(sims::TimelineDefinitions::BlockType_e type);
  // What a pointing block points with: its definition's name, or its pointing
  // mode with the mission mode, asked through the pointing module.
  static std::string getPointingModeStr(const IPointingBlockQueries* blocks, const sims::PointingBlock* block);
  // The text as one quoted CSV cell; line ends become blanks.
  static std::string jsonToCsvString(const std::string& text);

  // Prepares every field: rounding, unit factor and the experiment-engine
  // record it reads. Throws std::runtime_error at the first field that cannot
  // be prepared; the fields before it stay prepared.
  void notifyEnvironmentReady();
  // The value text of the field at the step; throws std::runtime_error when it
  // cannot be computed.
  std::string getFieldValue(const dataPackField_s& field, const dataPackTimestepData_s& step);

  // Experiment look-ups; each throws naming the overlay when nothing is found.
  const double* getYrkExperiment(const std::string& experiment, OverlayID_e overlay) const;
  const double* getYrkExperimentModule(const std::string& experiment, const std::string& module,
                                       OverlayID_e overlay) const;
  int getYrkExperimentId(const std::string& experiment, OverlayID_e overlay) const;

  // Attitude and environment values.
  void checkAgeAttitudeDataValid(OverlayID_e overlay, const dataPackTimestepData_s& step) const;
  void checkAgeModuleAvailable(bool configured, const std::string& unitName, OverlayID_e overlay,
                               const dataPackTimestepData_s& step) const;
  // The body-face normal of a Sun-panel, Sun-angle or flux overlay.
  static bool getVectorFromOverlayId(OverlayID_e overlay, double* normal);
  // The Sun's elevation over the plane of the body-frame normal, degrees.
  double computePanelAngle(const double* normal, const dataPackTimestepData_s& step);
  // The solar flux on that plane, W/m2.
  double computePanelFlux(const double* normal, const dataPackTimestepData_s& step);
  double getBodyRatesOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getBodyAccOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getBodyQuatsOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getHgaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getMgaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getWMMOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getSaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getHixProfileValue(const dataPackField_s& field, const dataPackTimestepData_s& step);
  std::string getHixAttitudeChecksValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  std::string getMgaLookatValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;

  // Experiment-engine values.
  void checkIseModuleAvailable(OverlayID_e overlay, const dataPackTimestepData_s& step) const;
  double getYrkTotalValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkResourceReport(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkExperimentValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkExperimentHouseKeepingValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkExperimentDatastoreValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkExperimentStateParamValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkTotalDataBusRate(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkDataBusRate(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  double getYrkMtlTcs(const dataPackField_s& field, const dataPackTimestepData_s& step) const;
  std::string getYrkExperimentDatastoreFiles(const dataPackField_s& field, const dataPackTimestepData_s& step) const;

private:
  void prepareField(dataPackField_s& field) const;
  void resolveUnit(dataPackField_s& field) const;
  void resolveSource(dataPackField_s& field) const;
  // The experiment-engine facade, null when the run has none.
  IExperimentEngineQueries* experiment() const;
  // The facade once the step says the run has one; throws otherwise.
  IExperimentEngineQueries& availableExperiment(OverlayID_e overlay, const dataPackTimestepData_s& step) const;
  std::string formatNumber(double value, const dataPackField_s& field) const;

  std::filesystem::path filePath_;
  double timeStep_;
  std::vector<dataPackField_s> fields_;
  ISimulationEngines* engine_;  // the run's plan manager, not owned
};

// The catalogue mnemonic of an identifier; empty for NO_OVERLAY.
std::string mnemonicOf(OverlayID_e overlay);

}  // namespace Overlays
