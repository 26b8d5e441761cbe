#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/ISimulationSubscriber.h"
#include "interface/SimulationEngines.h"
#include "interface/SolarArrayPowerModel.h"

class AppConfiguration;
class ReportHandler;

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
};

using OutputSubscriberList = std::vector<std::unique_ptr<sims::ISimulationSubscriber>>;

// Creates the output subscribers the session asks for, once the timelines are
// loaded, and hands each to the plan manager in the fixed order: simulation
// data, solar arrays, antenna, mass-memory files, energy per pointing block,
// power CSV, then the data packs in session order. Each subscriber is kept in
// `attached`, which the run keeps until the plan manager is released.
//
// A missing configuration, a data pack that cannot be built and a CALLBACK
// data pack without host callback are reported under "QENT" and skipped; a
// solar-array, antenna, mass-memory or power file that cannot be created
// throws, which ends the run. `hostCallback` is the relay to the host's
// callback, null when the host registered none.
void attachOutputSubscribers(AppConfiguration& configuration, ISubscriberHost& planManager, ReportHandler& handler,
                             const std::string& sessionFile, int (*hostCallback)(std::string),
                             OutputSubscriberList& attached);
