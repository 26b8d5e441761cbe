#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/planmanager/SubscriberHost.h"

class AppConfiguration;
class ReportHandler;

using OutputSubscriberList = std::vector<std::unique_ptr<sims::ISimulationSubscriber>>;

// Creates the output subscribers the session asks for, once the timelines are
// loaded, and hands each to the plan manager in the fixed order: simulation
// data, solar arrays, antenna, mass-memory files, energy per pointing block,
// power CSV, then the data packs in session order. Each subscriber is kept in
// `attached`, which the run keeps until the plan manager is released.
//
// A missing configuration, a data pack that cannot be built and a CALLBACK
// data pack without host callback are reported under "QENT" and skipped. A
// file that cannot be created or written is an ERROR naming it and the
// system's reason ("QENT", "HIX" for the power file), counted in
// qent::WriteFailures; its subscriber writes nothing more and the run goes
// on. `hostCallback` is the relay to the host's callback, null when the host
// registered none.
void attachOutputSubscribers(AppConfiguration& configuration, ISubscriberHost& planManager, ReportHandler& handler,
                             const std::string& sessionFile, int (*hostCallback)(std::string),
                             OutputSubscriberList& attached);
