// The facade's exports: the JSON instrument timeline written at the end of an
// execution and the science segments of the JSON timeline export.
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriterProxy.h"
#include "YRK/YRKNG/src/OutputWriters/ModeMSChangesTable.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "interface/session/FileUtils.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace {

// The experiment label that marks a science segment of the timeline.
const char* const kSegmentExperiment = "SCI_SEGMENT";

}  // namespace

std::string YrkInstSimulator::getYrkVersion() { return yrkng::YRKNGCore::getYrkVersion(); }

void YrkInstSimulator::writeJsonItilFile() {
  if (jsonItlPath.empty()) return;
  const fs::path path = qent::platform::pathFromUtf8(jsonItlPath);
  const std::string fileName = qent::platform::standardFileName(jsonItlPath);
  logInfo("Writing JSON ITL File: " + fileName);
  if (!FileUtils::outputPathChecks(path, "JSON ITL", this)) return;
  // The writer replaces the file only once the new one is complete, so a
  // failed write keeps the old file: the file is said to be overwritten only
  // when it was.
  const bool replacing = FileUtils::pathExists(path);
  if (replacing) logWarn("JSON ITL file already exists");
  if (!yrkng::JsonTimelineWriterProxy::Instance()->writeJSONFile(jsonItlPath)) {
    logError("Error generating JSON ITL file.");
  } else if (replacing) {
    logInfo("Overwriting the file: " + fileName);
  }
}

int YrkInstSimulator::initOuputProfiles() {
  outputProfiles.clear();
  outputProfiles.reserve(static_cast<std::size_t>(getNumExperiments()));
  for (int index = 0; index < getNumExperiments(); ++index) {
    const std::string name = getExperimentName(index);
    if (!outputDir.empty()) {
      const std::string file = qent::platform::pathInFolder(outputDir, name + "_profiles.txt");
      qent::writeWholeFile(file, "", [this](const std::string& failure) { logError(failure); });
    }
    outputProfiles.push_back({name, {{"DataRate", {}}, {"Power", {}}}});
  }
  return 0;
}

namespace {

// One link's state changes: the state texts that give a line, with their codes.
struct LinkStates {
  const char* experiment;
  const char* action;
  std::vector<std::pair<std::string, int>> codes;
};

}  // namespace

int YrkInstSimulator::extractDownlinkTimeline() {
  const LinkStates links[] = {
      {"KAB_LINK", "SET_KAB_LINK_STATE", {{"DUMP_20_HGA", 1}, {"DUMP_50_HGA", 2}, {"DISABLED", 0}}},
      {"XB_LINK", "SET_XB_LINK_STATE", {{"DUMP_HGA", 1}, {"DISABLED", 0}}}};
  const std::vector<yrkng::TimelineEntryInstance*> actions =
      yrkng::InputReaderExt::Instance()->getInstances(yrkng::ACTION_INSTANCE);
  for (const LinkStates& link : links) {
    const std::string path =
        qent::platform::pathInFolder(outputDir.empty() ? "." : outputDir, std::string(link.experiment) + "_downlink.txt");
    qent::OutputFile file(path, [this](const std::string& failure) { logError(failure); });
    std::ostream& out = file.stream();
    for (const yrkng::TimelineEntryInstance* instance : actions) {
      if (instance->getExperimentLabel() != link.experiment || instance->getInstanceLabel() != link.action) continue;
      const yrkng::YRKValue* value = instance->getParameter("STATE");
      const std::string state = value && value->getString() ? value->getString() : "";
      for (const auto& [name, code] : link.codes) {
        if (state == name) out << fmt::format("{},{},{}\n", instance->getExecutionTime(), state, code);
      }
    }
    file.commit();
  }
  return 0;
}

int YrkInstSimulator::extractSegmentTimeline() {
  // Each export asks again: the list holds the segments of this call only.
  segmentTimeline.clear();
  for (const yrkng::TimelineEntryInstance* instance :
       yrkng::InputReaderExt::Instance()->getInstances(yrkng::OBSERVATION_INSTANCE)) {
    const std::string experiment = instance->getExperimentLabel();
    if (std::strncmp(experiment.c_str(), kSegmentExperiment, 40) != 0) continue;
    timelineInstance_s segment;
    const double start = instance->getExecutionTime();
    segment.startTime = AbsTime(start);
    segment.endTime = AbsTime(start + instance->getDuration());
    segment.experimentLabel = experiment;
    segment.instanceLabel = instance->getInstanceLabel();
    for (const auto& [name, value] : instance->getParameters()) {
      const char* text = value ? value->getString() : nullptr;
      segment.parameters[name] = text ? text : "";
    }
    segmentTimeline.push_back(segment);
  }
  return 0;
}

std::vector<IExperimentEngine::outputFile_s> YrkInstSimulator::getOutputFiles() {
  std::vector<outputFile_s> files;
  if (!outputDir.empty()) {
    // The execution writes its reports into the execution directory below the
    // output directory: the same setting here names the same files.
    CRExecDirectoryDefined = 1;
    std::vector<std::string> reports = OutputWriterReportPaths(outputDir.c_str());
    // The next-generation engine's reports and the change tables of its
    // writers go beside them.
    const std::string folder = OutputWriterReportDirectory(outputDir.c_str());
    std::vector<std::string> names = yrkng::YRKNGCore::reportFileNames();
    for (const std::string& name : yrkng::ModeMSChangesTable::reportFileNames()) names.push_back(name);
    for (const std::string& name : names) {
      if (!folder.empty()) reports.push_back(qent::platform::slashJoined(folder, name));
    }
    for (const std::string& report : reports) {
      const std::string name = qent::platform::standardFileName(report);
      files.push_back({fmt::format("the report \"{}\" of the engine configuration", name), report});
    }
  }
  const std::string events = EHOutputEventFilePath();
  if (!events.empty()) files.push_back({"the output event file of the experiment engine", events});
  return files;
}
