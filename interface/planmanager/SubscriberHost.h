#pragma once

#include <filesystem>
#include <memory>

#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/engines/interfaces/SolarArrayPowerModel.h"
#include "interface/planmanager/ISimulationSubscriber.h"

// What attaching the output subscribers needs of the run's plan manager,
// beside the engines the subscribers read.
class ISubscriberHost : public ISimulationEngines {
public:
  // Appends the subscriber to the ones the loop calls; the host does not own it.
  virtual void addSubscriber(sims::ISimulationSubscriber* subscriber) = 0;
  virtual void setNotifiyEventsToSubscribers(bool notify) = 0;
  // The attitude configuration defines the solar arrays, the medium-gain antenna.
  virtual bool isAgeSaConfigured() = 0;
  virtual bool isAgeMgaConfigured() = 0;
  // A solar-array model over the session, the attitude configuration and the
  // environment engine of the run.
  virtual std::unique_ptr<ISolarArrayPowerModel> createSolarArrayModel(bool keepFixedRotation) = 0;
  // An output subscriber has written its file whole during the run; the
  // plan manager reports the power CSV file as generated only then.
  virtual void setOutputFileWritten(const std::filesystem::path& file) = 0;
};
