#pragma once

#include <string>

#include "YRK/YRKNG/src/Core/Singleton.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"

namespace yrkng {

// What the next-generation report headers show of the run: the orbit files
// and the simulated period and step. The registry fills the period and step
// when a run's writers are initialised; nothing in the engine names orbit
// files yet, so they stay empty.
class ExtAppMetaData : public Singleton<ExtAppMetaData> {
public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::ExtAppMetaData;

  const std::string& getOrbitDefinitionFile() const { return m_orbitDefinitionFile; }
  const std::string& getOrbitDataFile() const { return m_orbitDataFile; }
  double getSimulationStartTime() const { return m_simulationStartTime; }
  double getSimulationEndTime() const { return m_simulationEndTime; }
  double getSimulationTimeStep() const { return m_simulationTimeStep; }

  void setOrbitDefinitionFile(const std::string& name) { m_orbitDefinitionFile = name; }
  void setOrbitDataFile(const std::string& name) { m_orbitDataFile = name; }
  void setSimulationStartTime(double date) { m_simulationStartTime = date; }
  void setSimulationEndTime(double date) { m_simulationEndTime = date; }
  void setSimulationTimeStep(double seconds) { m_simulationTimeStep = seconds; }

private:
  std::string m_orbitDefinitionFile;
  std::string m_orbitDataFile;
  double m_simulationStartTime = 0.0;  // absolute, seconds past J2000
  double m_simulationEndTime = 0.0;
  double m_simulationTimeStep = 0.0;  // seconds
};

}  // namespace yrkng
