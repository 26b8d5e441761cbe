// The files of a run and the check, before anything is written, that no
// output replaces one of them.
#include <string>
#include <vector>

#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/RunFiles.h"

std::vector<qent::NamedFile> PlanManagerEngine::runOutputs() {
  std::vector<qent::NamedFile> outputs;
  if (appConfig_) outputs = appConfig_->runOutputs();
  if (ise_) {
    for (const IExperimentEngine::outputFile_s& file : ise_->getOutputFiles()) {
      outputs.push_back({file.what, file.path});
    }
  }
  return outputs;
}

bool PlanManagerEngine::checkRunFiles() {
  const std::vector<qent::NamedFile> inputs = appConfig_ ? appConfig_->runInputs() : std::vector<qent::NamedFile>{};
  const std::vector<std::string> clashes = qent::outputClashes(inputs, runOutputs());
  for (const std::string& clash : clashes) logError("Wrong configuration: " + clash);
  return clashes.empty();
}
