// The files of a run and the check, before anything is written, that no
// output replaces one of them.
#include <string>
#include <vector>

#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/session/AppConfiguration.h"
#include "outputfile/FilesRead.h"

std::vector<qent::NamedFile> PlanManagerEngine::runInputs() const {
  std::vector<qent::NamedFile> inputs;
  if (appConfig_) inputs = appConfig_->runInputs();
  // The files the session names come first: a clash names the key.
  for (const std::string& file : qent::FilesRead::all()) inputs.push_back({"a file the run reads", file});
  return inputs;
}

std::vector<qent::NamedFile> PlanManagerEngine::runOutputs() {
  std::vector<qent::NamedFile> outputs;
  if (appConfig_) outputs = appConfig_->runOutputs();
  if (ise_) {
    for (const IExperimentEngine::outputFile_s& file : ise_->getOutputFiles()) outputs.push_back({file.what, file.path});
  }
  return outputs;
}

bool PlanManagerEngine::checkRunFiles() {
  const std::vector<std::string> clashes = qent::outputClashes(runInputs(), runOutputs());
  for (const std::string& clash : clashes) logError("Wrong configuration: " + clash);
  return clashes.empty();
}
