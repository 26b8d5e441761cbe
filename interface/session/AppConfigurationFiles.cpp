// Input files, modelling configuration, output files, CK and power settings.

#include <utility>
#include <vector>

#include <fmt/core.h>
#include <rapidjson/document.h>

#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "inputfile/FolderNames.h"
#include "outputfile/OutputFile.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace {
const char* const kInputs = "inputFiles";
const char* const kModelling = "modellingConfiguration";
const char* const kOutputs = "outputFiles";

// The longest file name the SPICE toolkit takes, and so the longest kernel
// path: the kernel is written under its temporary name first, which must fit.
constexpr std::size_t kToolkitFileName = 255;
constexpr std::size_t kLongestKernelPath = kToolkitFileName - qent::kTemporarySuffixLength;

// The paths of "outputFiles", in reading order: those read before "ckConfig" and those after.
using OutputPath = std::pair<const char*, fs::path outputFiles_s::*>;
constexpr OutputPath kPathsBeforeCk[] = {{"simOutputFilesPath", &outputFiles_s::simOutputFilesPath},
                                         {"ckAttitudeFilePath", &outputFiles_s::ckAttitudeFilePath},
                                         {"ckSaFilePath", &outputFiles_s::ckSaFilePath},
                                         {"ckMgaFilePath", &outputFiles_s::ckMgaFilePath}};
constexpr OutputPath kPathsAfterCk[] = {{"txtAttitudeFilePath", &outputFiles_s::txtAttitudeFilePath},
                                        {"attitudeXmlPtr", &outputFiles_s::attitudeXmlPtr},
                                        {"simDataFilePath", &outputFiles_s::simDataFilePath},
                                        {"saDataFilePath", &outputFiles_s::saDataFilePath},
                                        {"mgaDataFilePath", &outputFiles_s::mgaDataFilePath},
                                        {"ssmmFilesFilePath", &outputFiles_s::ssmmFilesFilePath},
                                        {"jsonItlPath", &outputFiles_s::jsonItlPath},
                                        {"powerFilePath", &outputFiles_s::powerFilePath}};

std::string keyAt(const char* key, const char* object) { return fmt::format("\"{}\" at \"{}\"", key, object); }
}  // namespace

std::vector<qent::NamedFile> AppConfiguration::runOutputs() const {
  const outputFiles_s& files = config_.outputFiles;
  std::vector<qent::NamedFile> outputs;
  // The experiment engine's report folder is a folder: it clashes only with a file not written yet.
  const auto named = [&](const auto& table) {
    for (const auto& [key, field] : table) outputs.push_back({keyAt(key, kOutputs), files.*field});
  };
  named(kPathsBeforeCk);
  named(kPathsAfterCk);
  // A pack sent to the host's callback writes no file.
  for (std::size_t index = 0; index < files.dataPacks.size(); ++index) {
    if (files.dataPacks[index].type != dataPackType_e::CSV) continue;
    outputs.push_back(
        {fmt::format("\"filePath\" at \"dataPacks\" element with index: {}", index), files.dataPacks[index].filePath});
  }
  outputs.push_back({keyAt("jsonLogFile", "logging"), config_.logging.jsonLogFile});
  outputs.push_back({keyAt("spiceErrorFile", "logging"), config_.logging.spiceErrorFile});
  return outputs;
}

bool AppConfiguration::checkKernelPaths() {
  bool fitting = true;
  const outputFiles_s& outputs = config_.outputFiles;
  for (auto [key, field] : {std::pair{"ckAttitudeFilePath", &outputs.ckAttitudeFilePath},
                            {"ckSaFilePath", &outputs.ckSaFilePath},
                            {"ckMgaFilePath", &outputs.ckMgaFilePath}}) {
    // Its temporary is named in ASCII, but the toolkit reaches a folder named
    // outside ASCII only through the folder's short 8.3 form: without one the
    // kernel could not be written after the whole run.
    const std::string refusal = qent::toolkitFolderRefusal(qent::platform::utf8FromPath(*field));
    if (!refusal.empty()) {
      logError(fmt::format("Wrong configuration: \"{}\" at \"{}\" names a folder the SPICE toolkit cannot open: {}: {}",
                           key, kOutputs, refusal, field->string()));
      fitting = false;
    }
    // The toolkit would cut a longer name and write the kernel elsewhere.
    if (field->string().size() <= kLongestKernelPath) continue;
    logError(fmt::format("Wrong configuration: \"{}\" at \"{}\" is longer than {} characters, the most a SPICE "
                         "kernel path may have: {}",
                         key, kOutputs, kLongestKernelPath, field->string()));
    fitting = false;
  }
  return fitting;
}

bool AppConfiguration::parseInputFiles(const JsonValue& section) {
  inputFiles_s& inputs = config_.inputFiles;
  path base = rootPath_;
  parseElement(section, "baselineRelPath", inputs.baselineRelPath);
  if (!inputs.baselineRelPath.empty()) {
    base = FileUtils::joined(rootPath_, inputs.baselineRelPath);
    if (!sectionFolderFound(kInputs, base)) return false;
  }
  // The pointing inputs count as not given when empty; the experiment inputs
  // are resolved as soon as they are named, even by an empty text.
  const auto optionalFile = [&](const char* key, path& out) {
    parseElement(section, key, out);
    return out.empty() || resolveExistingFile(base, out, key, kInputs);
  };
  const auto namedFile = [&](const char* key, path& out) {
    return !parseElement(section, key, out) || resolveExistingFile(base, out, key, kInputs);
  };
  if (!optionalFile("jsonSegmentFilePath", inputs.jsonSegmentFilePath) ||
      !namedFile("segmentTimelineFilePath", inputs.segmentTimelineFilePath) ||
      !namedFile("eventTimelineFilePath", inputs.eventTimelineFilePath)) {
    return false;
  }
  inputs.xmlPtrPath.clear();
  if (!optionalFile("xmlPtrPath", inputs.xmlPtrPath)) return false;

  const auto modelling = section.FindMember(kModelling);
  if (modelling == section.MemberEnd()) return true;
  if (!modelling->value.IsObject()) {
    logError("Error \"modellingConfiguration\" item at \"inputFiles\" must be an object");
    return false;
  }
  parseModellingConfiguration(modelling->value, base);
  return true;
}

bool AppConfiguration::parseModellingConfiguration(const JsonValue& section, path inputBase) {
  instrumentSimulationConfiguration_s& instrument = config_.instrumentSimulationConfiguration;
  path base = inputBase;
  std::string relative;
  parseElement(section, "baselineRelPath", relative);
  if (!relative.empty()) {
    base = FileUtils::joined(inputBase, qent::platform::pathFromUtf8(relative));
    if (!sectionFolderFound(kModelling, base)) return false;
  }
  if (!parseElement(section, "edfFileName", instrument.edfFileName)) {
    logError("Missing or wrong \"edfFileName\" keyword at \"modellingConfiguration\"");
    return false;
  }
  if (!resolveExistingFile(base, instrument.edfFileName, "edfFileName", kModelling)) return false;
  if (!parseElement(section, "observationDefFileName", instrument.observationDefFileName) ||
      instrument.observationDefFileName.empty()) {
    instrument.observationDefFileName.clear();
    return true;
  }
  return resolveExistingFile(base, instrument.observationDefFileName, "observationDefFileName", kModelling);
}

bool AppConfiguration::parseOutputFiles(const JsonValue& section) {
  outputFiles_s& outputs = config_.outputFiles;
  path base = rootPath_;
  outputs.baselineRelPath.clear();
  parseElement(section, "baselineRelPath", outputs.baselineRelPath);
  if (!outputs.baselineRelPath.empty()) {
    base = FileUtils::joined(rootPath_, outputs.baselineRelPath);
    if (!sectionFolderFound(kOutputs, base)) return false;
    // A regular file there would pass for the folder and fail every output after the run.
    qent::platform::EntryStatus folder;
    if (qent::platform::statusOf(qent::platform::utf8FromPath(base), folder) != 0 || !folder.directory) {
      logError(fmt::format("Wrong configuration: \"baselineRelPath\" at \"{}\" is not a directory: {}", kOutputs,
                           base.string()));
      return false;
    }
  }
  for (const auto& [key, field] : kPathsBeforeCk) parsePath(section, key, base, outputs.*field);
  // The experiment engine's report folder, made and written into by the run,
  // holds its files only under the name the system keeps.
  const std::string reports = qent::platform::utf8FromPath(outputs.simOutputFilesPath);
  if (const std::string dropped = qent::droppedEndingRefusal(reports); !dropped.empty()) {
    logError(fmt::format("Wrong configuration: \"simOutputFilesPath\" at \"{}\" {}: {}", kOutputs, dropped, reports));
    return false;
  }
  if (!checkKernelPaths()) return false;

  const auto ck = section.FindMember("ckConfig");
  if (ck != section.MemberEnd()) {
    if (!ck->value.IsObject()) {
      logError("Error \"ckConfig\" item at \"outputFiles\" must be an object");
      return false;
    }
    if (!parseCkParams(ck->value)) return false;
  }

  for (const auto& [key, field] : kPathsAfterCk) parsePath(section, key, base, outputs.*field);

  outputs.powerTimeStep = config_.timeStep;
  outputs.powerOptimized = false;
  const auto power = section.FindMember("powerConfig");
  if (power != section.MemberEnd()) {
    if (outputs.powerFilePath.empty()) {
      logError("Configuration object \"powerConfig\" was specified but \"powerFilePath\" is missing.");
      return false;
    }
    if (!power->value.IsObject()) {
      logError("Error \"powerConfig\" item at \"outputFiles\" must be an object");
      return false;
    }
    if (!parsePowerConfig(power->value, config_.timeStep)) return false;
  }

  const auto packs = section.FindMember("dataPacks");
  return packs == section.MemberEnd() || parseDataPacks(packs->value, base);
}

bool AppConfiguration::parseCkParams(const JsonValue& section) {
  ckParameters_s& ck = config_.outputFiles.ckConfig;
  bool failed = false;
  for (auto [key, field] : {std::pair{"ckSclkId", &ck.ckSclkId},
                            {"ckFrameId", &ck.ckFrameId},
                            {"ckSaPYFrameId", &ck.ckSaPYFrameId},
                            {"ckSaMYFrameId", &ck.ckSaMYFrameId},
                            {"ckTimeStep", &ck.ckTimeStep}}) {
    if (!section.HasMember(key)) continue;
    if (parseElement(section, key, *field)) {
      ck.ckDefaultParams = false;
    } else {
      logError(fmt::format("Wrong \"{}\" item at \"ckParameters\"", key));
      failed = true;
    }
  }
  if (section.HasMember("spiceSaRotFixed")) {
    if (!parseElement(section, "spiceSaRotFixed", ck.spiceSaRotFixed)) {
      logError("Could not parse configuration keyword \"spiceSaRotFixed\" at \"ckParameters\".");
      return false;
    }
    ck.ckDefaultParams = false;
  }
  if (failed) ck = ckParameters_s{};
  return !failed;
}

bool AppConfiguration::parsePowerConfig(const JsonValue& section, double simulationTimeStep) {
  outputFiles_s& outputs = config_.outputFiles;
  if (!section.HasMember("powerTimeStep") && !section.HasMember("powerOptimized")) {
    logWarn("Configuration \"powerConfig\" object found but empty. Using default power settings.");
    return true;
  }
  if (section.HasMember("powerTimeStep")) {
    if (!parseElement(section, "powerTimeStep", outputs.powerTimeStep)) {
      logError("Could not parse configuration keyword \"powerTimeStep\" at \"powerConfig\".");
      return false;
    }
    if (simulationTimeStep > outputs.powerTimeStep) {
      logError("Configuration keyword \"powerTimeStep\" must equal or greater than the simulation timestep.");
      return false;
    }
    if (!isMultipleOf(outputs.powerTimeStep, simulationTimeStep)) {
      logError("Configuration keyword \"powerTimeStep\" must be a multiple of the simulation timestep.");
      return false;
    }
  }
  if (section.HasMember("powerOptimized") && !parseElement(section, "powerOptimized", outputs.powerOptimized)) {
    logError("Could not parse configuration keyword \"powerOptimized\" at \"powerConfig\".");
    return false;
  }
  return true;
}
