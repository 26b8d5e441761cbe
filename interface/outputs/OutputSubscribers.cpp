// The one-shot run's attachment of its output subscribers.
#include "interface/outputs/OutputSubscribers.h"

#include <exception>
#include <memory>

#include <fmt/core.h>

#include "interface/outputs/DataPackSubscriber.h"
#include "interface/outputs/MgaCSVSubscriber.h"
#include "interface/outputs/PowerCSVSubscriber.h"
#include "interface/outputs/PtrPowerSubscriber.h"
#include "interface/outputs/SSMMFilesCSVSubscriber.h"
#include "interface/outputs/SimDataCSVSubscriber.h"
#include "interface/outputs/SimulationCallbackSubscriber.h"
#include "interface/outputs/SolarArraysCSVSubscriber.h"
#include "interface/planmanager/Versions.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"

namespace {

const char* const kModule = "QENT";
const char* const kNoAttitude = " will not be created, attitudeSimulationConfiguration was not specified.";

class Attacher {
public:
  Attacher(AppConfiguration& configuration, ISubscriberHost& planManager, ReportHandler& handler,
           OutputSubscriberList& attached)
      : configuration_(configuration), planManager_(planManager), handler_(handler), attached_(attached) {}

  // The session record, read afresh for each output.
  sessionConfiguration_s session() const { return configuration_.getSessionConfig(); }
  void add(std::unique_ptr<sims::ISimulationSubscriber> subscriber) {
    planManager_.addSubscriber(subscriber.get());
    attached_.push_back(std::move(subscriber));
  }
  void error(const std::string& text) { ReportHelper::LOG_ERROR(text, kModule, &handler_); }
  // How an output file tells that it cannot be written, for the whole run:
  // the attacher is gone by then, the handler is not.
  qent::WriteReporter reporter() {
    ReportHandler* handler = &handler_;
    return [handler](const std::string& text) { ReportHelper::LOG_ERROR(text, kModule, handler); };
  }
  void warning(const std::string& text) { ReportHelper::LOG_WARN(text, kModule, &handler_); }

  void simulationData();
  void solarArrays(const std::string& version);
  void antenna(const std::string& version);
  void massMemoryFiles();
  void power(const std::string& version);
  void dataPacks(const std::string& sessionFile, int (*hostCallback)(std::string));

private:
  template <typename Writer>
  void angleFile(std::filesystem::path outputFiles_s::*file, const std::string& key, bool unitConfigured,
                 const std::string& unitMissing, const std::string& version);

  AppConfiguration& configuration_;
  ISubscriberHost& planManager_;
  ReportHandler& handler_;
  OutputSubscriberList& attached_;
};

void Attacher::simulationData() {
  const sessionConfiguration_s config = session();
  const auto& path = config.outputFiles.simDataFilePath;
  if (path.empty()) return;
  if (!config.attitudeSimulationConfigured) return error(std::string("simDataFilePath") + kNoAttitude);
  add(std::make_unique<sims::SimDataCSVSubscriber>(path.string(), reporter()));
}

// An angle file of the attitude engine's unit, written with 12 digits.
template <typename Writer>
void Attacher::angleFile(std::filesystem::path outputFiles_s::*file, const std::string& key, bool unitConfigured,
                         const std::string& unitMissing, const std::string& version) {
  const sessionConfiguration_s config = session();
  const auto& path = config.outputFiles.*file;
  if (path.empty()) return;
  if (!config.attitudeSimulationConfigured) return error(key + kNoAttitude);
  if (!unitConfigured) return error(key + " will not be created, " + unitMissing);
  add(std::make_unique<Writer>(path.string(), version, 12, ",", reporter()));
}

void Attacher::solarArrays(const std::string& version) {
  angleFile<sims::SolarArraysCSVSubscriber>(&outputFiles_s::saDataFilePath, "saDataFilePath",
                                            planManager_.isAgeSaConfigured(),
                                            "HIX Solar Arrays configuration is not properly defined.", version);
}

void Attacher::antenna(const std::string& version) {
  angleFile<sims::MgaCSVSubscriber>(&outputFiles_s::mgaDataFilePath, "mgaDataFilePath",
                                    planManager_.isAgeMgaConfigured(),
                                    "HIX Medium Gain Antenna configuration is not properly defined.", version);
}

void Attacher::massMemoryFiles() {
  const sessionConfiguration_s config = session();
  const auto& path = config.outputFiles.ssmmFilesFilePath;
  if (path.empty()) return;
  if (!config.instrumentSimulationConfigured) {
    return error("ssmmFilesFilePath will not be created, instrumentSimulationConfiguration was not specified.");
  }
  const std::string version =
      fmt::format("{} / {}", qent::kYrkVersion, qent::kQentVersion);
  add(std::make_unique<sims::SSMMFilesCSVSubscriber>(path.string(), &planManager_, version, ",", reporter()));
}

void Attacher::power(const std::string& version) {
  const sessionConfiguration_s config = session();
  // Unlike the other outputs, a path naming only a directory still counts.
  if (config.outputFiles.powerFilePath.empty()) return;
  if (!config.attitudeSimulationConfigured) return error(std::string("powerFilePath") + kNoAttitude);
  ISubscriberHost* host = &planManager_;
  // The frames the model needs are checked once, here: without them every
  // step of both outputs would fail alike. The model checked serves the first
  // output that asks for one like it.
  const bool keepFixedRotation = !config.outputFiles.powerOptimized;
  auto checked = std::make_shared<std::unique_ptr<ISolarArrayPowerModel>>(host->createSolarArrayModel(keepFixedRotation));
  if (*checked) {
    const std::string missing = (*checked)->missingFrames();
    if (!missing.empty()) return error("powerFilePath will not be created, " + missing);
  }
  const SolarArrayModelFactory solarArrays = [host, checked, keepFixedRotation](bool keep) {
    if (*checked && keep == keepFixedRotation) return std::move(*checked);
    return host->createSolarArrayModel(keep);
  };
  add(std::make_unique<sims::PtrPowerSubscriber>(&configuration_, solarArrays, &handler_));
  const std::filesystem::path file = config.outputFiles.powerFilePath;
  add(std::make_unique<sims::PowerCSVSubscriber>(&configuration_, solarArrays, version, &handler_,
                                                 [host, file] { host->setOutputFileWritten(file); }));
}

void Attacher::dataPacks(const std::string& sessionFile, int (*hostCallback)(std::string)) {
  const std::vector<dataPack_s> packs = session().outputFiles.dataPacks;
  if (packs.empty()) return;
  bool notify = false;
  for (const dataPack_s& pack : packs) {
    if (pack.type == dataPackType_e::CSV) {
      try {
        add(std::make_unique<sims::DataPackSubscriber>(pack, &planManager_, sessionFile,
                                                       configuration_.getKernelsList(), qent::kQentVersion,
                                                       reporter()));
      } catch (const std::exception& e) {
        error(fmt::format("Error preparing CSV datapack: {} , error: {}", pack.filePath.string(), e.what()));
      }
    } else if (pack.type == dataPackType_e::CALLBACK) {
      if (!hostCallback) {
        warning("Simulation callback function was not set before calling qent_execute(), CALLBACK datapack IGNORED!");
        continue;
      }
      try {
        add(std::make_unique<sims::SimulationCallbackSubscriber>(pack, hostCallback, &planManager_));
        notify = true;
      } catch (const std::exception& e) {
        error(fmt::format("Error preparing CALLBACK datapack: {} , error: {}", pack.filePath.string(), e.what()));
      }
    }
  }
  planManager_.setNotifiyEventsToSubscribers(notify);
}

}  // namespace

void attachOutputSubscribers(AppConfiguration& configuration, ISubscriberHost& planManager, ReportHandler& handler,
                             const std::string& sessionFile, int (*hostCallback)(std::string),
                             OutputSubscriberList& attached) {
  Attacher attacher(configuration, planManager, handler, attached);
  const std::string attitudeVersion =
      fmt::format("{} / {}", qent::kHixVersion, qent::kQentVersion);
  attacher.simulationData();
  attacher.solarArrays(attitudeVersion);
  attacher.antenna(attitudeVersion);
  attacher.massMemoryFiles();
  attacher.power(attitudeVersion);
  attacher.dataPacks(sessionFile, hostCallback);
}
