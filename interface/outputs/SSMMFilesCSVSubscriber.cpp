#include "interface/outputs/SSMMFilesCSVSubscriber.h"

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/outputs/OutputText.h"

namespace sims {

namespace {

bool isSet(double time) { return IExperimentEngineQueries::hasYRKDate(time); }

const char* fileStatus(const DataStoreFile_s& file) {
  if (!isSet(file.closingTime)) return "Open";
  if (!isSet(file.downlinkStartTime) && !isSet(file.deletionTime)) return "Closed";
  if (isSet(file.deletionTime) && !isSet(file.downlinkTime)) return "Deleted";
  if (isSet(file.downlinkStartTime) && !isSet(file.downlinkTime)) return "Downlinking";
  return "Downlinked";
}

}  // namespace

SSMMFilesCSVSubscriber::SSMMFilesCSVSubscriber(const std::string& filePath, ISimulationEngines* planManager,
                                               const std::string& versionText, const std::string& separator,
                                               qent::WriteReporter report)
    : planManager_(planManager), file_(filePath, separator, 0, std::move(report)) {
  file_.writeLine("# SSMM Datastore Files");
  file_.writeLine("# Generation date: " + OutputText::generationDate());
  file_.writeLine("# YRK/QENT version: " + versionText);
  file_.writeLine("# ");
  file_.writeLine(
      "# SSMM Experiment, Datastore name, Filename, File Status, File Size (Bytes), Downlinked Size (Bytes), "
      "Creation Date, Closing date, Downlink Start Date, Downlink Date, Delete Date");
}

void SSMMFilesCSVSubscriber::onSimulationEnd(AbsTime) {
  const IExperimentEngineQueries* engine = planManager_ ? planManager_->getExperimentQueries() : nullptr;
  if (engine) writeRows(*engine);
  file_.close();
}

void SSMMFilesCSVSubscriber::writeRows(const IExperimentEngineQueries& queries) {
  const IExperimentEngineQueries* engine = &queries;
  const auto date = [engine](double time) { return engine->getFileDateStr(time); };
  for (int experiment = 0; experiment < engine->getNumExperiments(); ++experiment) {
    const std::string experimentName = engine->getExperimentName(experiment);
    for (int store = 0; store < engine->getNumDataStores(experiment); ++store) {
      const IExperimentEngineQueries::Record dataStore = engine->getDataStore(experiment, store);
      const std::string storeName = engine->getDataStoreName(dataStore);
      for (const DataStoreFile_s& file : engine->getDataStoreFiles(dataStore)) {
        // Sizes of 2 GiB and more keep their value instead of wrapping.
        file_ << experimentName << storeName << file.name << fileStatus(file) << OutputText::truncatedBytes(file.size)
              << OutputText::truncatedBytes(file.downlinkedSize) << engine->getFileCreationDateStr(file) << date(file.closingTime)
              << date(file.downlinkStartTime) << date(file.downlinkTime) << date(file.deletionTime);
        file_.endrow();
      }
    }
  }
}

}  // namespace sims
