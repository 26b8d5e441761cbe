// Session identification, planning source, simulation settings and logging.
#include <rapidjson/document.h>

#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

bool AppConfiguration::parseOrigin(const JsonValue& source) {
  const auto segmentation = source.FindMember("segmentation_info");
  if (segmentation != source.MemberEnd()) {
    if (!segmentation->value.IsObject()) {
      logError("Error \"segmentation_info\" item at \"source\" must be an object");
      return false;
    }
    segmentationInfo_s& info = config_.segmentationInfo;
    parseElement(segmentation->value, "plan_id", info.plan_id);
    parseElement(segmentation->value, "mnemonic", info.mnemonic);
    parseElement(segmentation->value, "name", info.name);
    parseElement(segmentation->value, "description", info.description);
  }
  const auto trajectory = source.FindMember("trajectory_info");
  if (trajectory == source.MemberEnd()) return true;
  if (!trajectory->value.IsObject()) {
    logError("Error \"trajectory_info\" item at \"source\" must be an object");
    return false;
  }
  parseElement(trajectory->value, "trajectory", config_.trajectory);
  return true;
}

bool AppConfiguration::parseFilterTime(const JsonValue& section, const char* key, AbsTime& out) {
  std::string text;
  if (!parseElement(section, key, text)) return true;
  AbsTime parsed;
  parsed.fromString(text);
  if (parsed.isValid()) {
    out = parsed;
    return true;
  }
  logError(std::string(key) + " wrong date format: \"" + text +
           "\" (expected YYYY-MM-DDThh:mm:ss, optionally followed by .mmm with three digits and by Z, "
           "years 1950 to 2049)");
  return false;
}

bool AppConfiguration::parseSimulationConfiguration(const JsonValue& section) {
  if (!parseElement(section, "timeStep", config_.timeStep)) config_.timeStep = 1;
  config_.outputTimeStep = config_.timeStep;
  parseElement(section, "outputTimeStep", config_.outputTimeStep);
  const bool startOk = parseFilterTime(section, "filterStartTime", config_.filterStartTime);
  const bool endOk = parseFilterTime(section, "filterEndTime", config_.filterEndTime);
  parseElement(section, "resizePtrBlocks", config_.resizePtrBlocks);
  if (!parseElement(section, "simulateTimeline", config_.simulateTimeline)) config_.simulateTimeline = true;
  return startOk && endOk;
}

bool AppConfiguration::parseLogging(const JsonValue& section) {
  const path base = config_.outputFiles.baselineRelPath.empty() ? rootPath_
                                                                : FileUtils::joined(rootPath_, config_.outputFiles.baselineRelPath);
  logging_s& logging = config_.logging;
  if (section.HasMember("stdOutLogLevel") && !parseElement(section, "stdOutLogLevel", logging.stdOutLogLevel)) {
    logWarn("Invalid \"stdOutLogLevel\" setting, using INFO by default.");
    logging.stdOutLogLevel = "INFO";
  }
  // A log file that is named but unusable is disabled with a warning.
  const auto readLogFile = [&](const char* key, path& out, const char* warning) {
    if (!section.HasMember(key)) return;
    std::string text;
    if (parseElement(section, key, text) && !text.empty()) {
      out = FileUtils::absolute(FileUtils::joined(base, qent::platform::pathFromUtf8(text)));
    } else {
      out.clear();
      logWarn(warning);
    }
  };
  readLogFile("jsonLogFile", logging.jsonLogFile, "Invalid \"jsonLogFile\" setting, disabled JSON log by default.");
  readLogFile("spiceErrorFile", logging.spiceErrorFile,
              "Invalid \"spiceErrorFile\" setting, disabled SPICE logs by default.");
  return true;
}
