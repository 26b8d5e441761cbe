// The files a session makes the run read, and the check that no output
// replaces an input or another output.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "attitude/toolkit/MetaKernel.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "inputfile/FilesRead.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace {

std::string inputKey(const char* key, const char* object) {
  return fmt::format("the input \"{}\" at \"{}\"", key, object);
}

std::string listItem(const char* key, const char* list, std::size_t index) {
  return fmt::format("\"{}\" at \"{}\" element with index: {}", key, list, index);
}

}  // namespace

std::vector<qent::NamedFile> AppConfiguration::runInputs() const {
  std::vector<qent::NamedFile> inputs{{"the session file", sessionFile_}};
  const auto input = [&inputs](const char* key, const char* object, const path& file) {
    inputs.push_back({inputKey(key, object), file});
  };
  const std::vector<path> kernels = getKernelsList();
  for (std::size_t index = 0; index < kernels.size(); ++index) {
    const std::string kernel = listItem("fileRelPath", "fileList", index);
    inputs.push_back({"the kernel " + kernel, kernels[index]});
    // The toolkit opens what a meta-kernel lists from the working folder.
    for (const std::string& listed : sims::kernelsListedBy(qent::platform::utf8FromPath(kernels[index]))) {
      inputs.push_back(
          {"a kernel that the kernel " + kernel + " loads", FileUtils::absolute(qent::platform::pathFromUtf8(listed))});
    }
  }
  const char* const attitude = "attitudeSimulationConfiguration";
  input("ageConfigFileName", attitude, getAgeConfigFile());
  input("fixedDefinitionsFile", attitude, getFixedDefinitionsFile());
  input("predefinedBlockFile", attitude, getPredefinedBlockFile());
  input("eventDefinitionsFile", attitude, getEventDefinitionsFile());
  const instrumentSimulationConfiguration_s& instrument = config_.instrumentSimulationConfiguration;
  const char* const instrumentKey = "instrumentSimulationConfiguration";
  input("unitFileName", instrumentKey, instrument.unitFileName);
  input("configFileName", instrumentKey, instrument.configFileName);
  input("eventDefFileName", instrumentKey, instrument.eventDefFileName);
  const inputFiles_s& files = config_.inputFiles;
  input("jsonSegmentFilePath", "inputFiles", files.jsonSegmentFilePath);
  input("segmentTimelineFilePath", "inputFiles", files.segmentTimelineFilePath);
  input("eventTimelineFilePath", "inputFiles", files.eventTimelineFilePath);
  input("xmlPtrPath", "inputFiles", files.xmlPtrPath);
  input("edfFileName", "modellingConfiguration", instrument.edfFileName);
  input("observationDefFileName", "modellingConfiguration", instrument.observationDefFileName);
  // The files the session names come first, so that a clash names the key;
  // then every file a reader opened (included files, derived events).
  for (const std::string& file : qent::FilesRead::all()) inputs.push_back({"a file the run reads", file});
  return inputs;
}

bool AppConfiguration::checkExperimentFolders() {
  const instrumentSimulationConfiguration_s& instrument = config_.instrumentSimulationConfiguration;
  const inputFiles_s& inputs = config_.inputFiles;
  const char* const instrumentKey = "instrumentSimulationConfiguration";
  // The experiment engine looks a file up in each folder of a ';' list in
  // turn and writes into the first: a folder "plan;v2" would be searched as
  // "plan" and "v2", and a file there read or written in another folder.
  const auto folderOf = [](const path& file) {
    return qent::platform::standardParentPath(qent::platform::utf8FromPath(file));
  };
  const struct {
    const char* key;
    const char* object;
    std::string folder;
  } folders[] = {
      {"unitFileName", instrumentKey, folderOf(instrument.unitFileName)},
      {"configFileName", instrumentKey, folderOf(instrument.configFileName)},
      {"eventDefFileName", instrumentKey, folderOf(instrument.eventDefFileName)},
      {"edfFileName", "modellingConfiguration", folderOf(instrument.edfFileName)},
      {"observationDefFileName", "modellingConfiguration", folderOf(instrument.observationDefFileName)},
      {"eventTimelineFilePath", "inputFiles", folderOf(inputs.eventTimelineFilePath)},
      {"segmentTimelineFilePath", "inputFiles", folderOf(inputs.segmentTimelineFilePath)},
      {"simOutputFilesPath", "outputFiles", qent::platform::utf8FromPath(config_.outputFiles.simOutputFilesPath)},
  };
  std::vector<std::string> refused;  // each folder once, by the first key naming it
  for (const auto& entry : folders) {
    const std::string& folder = entry.folder;
    if (folder.find(';') == std::string::npos) continue;
    if (std::find(refused.begin(), refused.end(), folder) != refused.end()) continue;
    refused.push_back(folder);
    logError(fmt::format("Wrong configuration: the folder \"{}\" of \"{}\" at \"{}\" holds a ';', which the "
                         "experiment engine takes for the separator of a folder list: rename the folder",
                         folder, entry.key, entry.object));
  }
  return refused.empty();
}

bool AppConfiguration::checkOutputsReplaceNothing() {
  const std::vector<std::string> clashes = qent::outputClashes(runInputs(), runOutputs());
  for (const std::string& clash : clashes) logError("Wrong configuration: " + clash);
  return clashes.empty();
}
