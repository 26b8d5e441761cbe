// The facade's exports: the JSON instrument timeline written at the end of an
// execution and the science segments of the JSON timeline export.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/OutputWriters/JsonTimelineWriterProxy.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "interface/session/FileUtils.h"
#include "interface/engines/experiment/YrkInstSimulator.h"

namespace fs = std::filesystem;

namespace {

// The experiment label that marks a science segment of the timeline.
const char* const kSegmentExperiment = "SCI_SEGMENT";

}  // namespace

std::string YrkInstSimulator::getYrkVersion() { return yrkng::YRKNGCore::getYrkVersion(); }

void YrkInstSimulator::writeJsonItilFile() {
  if (jsonItlPath.empty()) return;
  const fs::path path(jsonItlPath);
  const std::string fileName = path.filename().string();
  logInfo("Writing JSON ITL File: " + fileName);
  if (!FileUtils::absFilePathChecks(path, "JSON ITL", this)) return;
  if (FileUtils::pathExists(path)) {
    // The writer replaces the file only once the new one is complete, so a
    // failed write keeps the old file.
    logWarn("JSON ITL file already exists");
    logInfo("Overwriting the file: " + fileName);
  }
  if (!yrkng::JsonTimelineWriterProxy::Instance()->writeJSONFile(jsonItlPath)) {
    logError("Error generating JSON ITL file.");
  }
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
