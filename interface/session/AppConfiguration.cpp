#include "interface/session/AppConfiguration.h"
#include "interface/session/RunFiles.h"

#include <cmath>

#include <fmt/core.h>
#include <rapidjson/document.h>

#include "interface/session/FileUtils.h"
#include "interface/session/JsonFile.h"
#include "interface/session/SessionKeys.h"
#include "inputfile/FolderNames.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace {

const rapidjson::Value* findMember(const rapidjson::Value& object, const char* key) {
  const auto member = object.FindMember(key);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

}  // namespace

AppConfiguration::AppConfiguration(ReportHandler& handler) : ReportHelper("CONF", &handler) {}

int AppConfiguration::setRootPath(const std::string& root) {
  // Found without its last spaces or dots, while every path joined to it
  // keeps them: refused at once, rather than each file as missing.
  const std::string dropped = qent::droppedEndingRefusal(root);
  if (!dropped.empty()) {
    logError(fmt::format("Scenario Root path \"{}\" {}", root, dropped));
    return -1;
  }
  if (!root.empty() && FileUtils::pathExists(qent::platform::pathFromUtf8(root))) {
    rootPath_ = qent::platform::pathFromUtf8(root);
    return 0;
  }
  const std::string unreachable = root.empty() ? std::string() : FileUtils::unreachableReason(qent::platform::pathFromUtf8(root));
  if (unreachable.empty()) {
    logError("Scenario Root path doesn't exist");
  } else {
    logError(fmt::format("Scenario Root path \"{}\" cannot be reached: {}", root, unreachable));
  }
  logInfo("Cannot locate path: " + root);
  return -1;
}

bool AppConfiguration::findLineFromOffset(const std::string& text, std::size_t offset, int& line, int& column) {
  line = 0;
  column = 0;
  std::size_t previous = 0;
  bool hasPrevious = false;
  for (std::size_t position = text.find('\n'); position != std::string::npos;) {
    ++line;
    if (position >= offset) {
      column = static_cast<int>(offset - (hasPrevious ? previous : 0));
      break;
    }
    const std::size_t next = text.find('\n', position + 1);
    if (position + 1 == text.size() || next == std::string::npos) break;
    previous = position;
    hasPrevious = true;
    position = next;
  }
  return line > 0;
}

int AppConfiguration::readFromJsonFile(const std::string& fileName) {
  if (!FileUtils::pathExists(qent::platform::pathFromUtf8(fileName))) {
    const std::string unreachable = FileUtils::unreachableReason(qent::platform::pathFromUtf8(fileName));
    if (unreachable.empty()) {
      logError("Configuration JSON file doesn't exist");
    } else {
      logError(fmt::format("Configuration JSON file \"{}\" cannot be reached: {}", fileName, unreachable));
    }
    logInfo("Cannot locate path: " + fileName);
    return -1;
  }
  sessionFile_ = FileUtils::absolute(qent::platform::pathFromUtf8(fileName));
  rapidjson::Document document;
  std::string text;
  if (!qent::parseJsonFile(fileName, "configuration", this, document, text)) return -1;
  // A misspelt key would otherwise leave its setting at the default without a word.
  for (const UnknownSessionKey& unknown : findUnknownSessionKeys(text)) {
    const std::string where = unknown.where.empty() ? "at the top level" : "at \"" + unknown.where + "\"";
    logWarn(fmt::format("Unknown keyword \"{}\" {} (line {}) is ignored", unknown.key, where, unknown.line));
  }
  const rapidjson::Value* session = document.IsObject() ? findMember(document, "sessionConfiguration") : nullptr;
  if (!session) {
    logError("Error \"sessionConfiguration\" object must be specified");
    return -1;
  }
  if (!session->IsObject()) {
    logError("Error \"sessionConfiguration\" item must be an object");
    return -1;
  }

  bool failed = false;
  // A section that is absent is skipped; one that is not an object, or whose
  // reader fails, marks the reading as failed while the others are still read.
  const auto readSection = [&](const char* key, auto reader) {
    const rapidjson::Value* section = findMember(*session, key);
    if (!section) return false;
    if (!section->IsObject()) {
      logError(fmt::format("Error \"{}\" item at \"sessionConfiguration\" must be an object", key));
      failed = true;
      return false;
    }
    const bool ok = (this->*reader)(*section);
    failed = failed || !ok;
    return ok;
  };

  parseElement(*session, "sessionID", config_.sessionID);
  parseElement(*session, "version", config_.version);
  readSection("source", &AppConfiguration::parseOrigin);
  readSection("simulationConfiguration", &AppConfiguration::parseSimulationConfiguration);
  config_.attitudeSimulationConfigured = false;
  config_.attitudeSimulationConfigured =
      readSection("attitudeSimulationConfiguration", &AppConfiguration::parseAttitudeSimulationConfiguration);
  config_.instrumentSimulationConfigured = false;
  config_.experimentEngineLeftOut = false;
  config_.instrumentSimulationConfigured =
      readSection("instrumentSimulationConfiguration", &AppConfiguration::parseInstrumentSimulationConfiguration);
  readSection("inputFiles", &AppConfiguration::parseInputFiles);
  // The instrument timeline is the experiment engine's plan and period: a
  // session that names none runs without the engine, as one without its
  // section does, rather than reading a timeline of no name.
  if (config_.instrumentSimulationConfigured && config_.inputFiles.segmentTimelineFilePath.empty()) {
    logWarn("No \"segmentTimelineFilePath\" at \"inputFiles\": the experiment engine has no timeline and is not "
            "run, as without \"instrumentSimulationConfiguration\"");
    config_.experimentEngineLeftOut = true;
  }
  readSection("outputFiles", &AppConfiguration::parseOutputFiles);
  config_.logging = logging_s{"INFO", {}, {}};
  readSection("logging", &AppConfiguration::parseLogging);
  if (config_.instrumentSimulationConfigured && !checkExperimentFolders()) failed = true;
  if (!checkOutputsReplaceNothing()) failed = true;
  return failed ? -1 : 0;
}

// ---- element rules ----------------------------------------------------------

bool AppConfiguration::parseElement(const JsonValue& object, const char* key, std::string& out) {
  const rapidjson::Value* value = findMember(object, key);
  if (!value) return false;
  if (!value->IsString()) {
    logError(std::string("String value expected for configuration keyword: ") + key);
    return false;
  }
  out.assign(value->GetString(), strnlen(value->GetString(), value->GetStringLength()));
  return true;
}

bool AppConfiguration::parseElement(const JsonValue& object, const char* key, path& out) {
  std::string text;
  if (!parseElement(object, key, text)) return false;
  out = qent::platform::pathFromUtf8(text);
  return true;
}

bool AppConfiguration::readNumber(const JsonValue& value, double& out) {
  if (value.IsDouble()) {
    out = value.GetDouble();
  } else if (value.IsInt()) {
    out = value.GetInt();
  } else {
    return false;
  }
  return true;
}

bool AppConfiguration::isMultipleOf(double step, double simulationStep) {
  return !(std::fabs(std::fmod(step, simulationStep)) > 0.01);
}

bool AppConfiguration::parseElement(const JsonValue& object, const char* key, double& out) {
  const rapidjson::Value* value = findMember(object, key);
  return value && readNumber(*value, out);
}

bool AppConfiguration::parseElement(const JsonValue& object, const char* key, int& out) {
  const rapidjson::Value* value = findMember(object, key);
  if (!value) return false;
  if (!value->IsInt()) {
    logError(std::string("Integer value expected for configuration keyword: ") + key);
    return false;
  }
  out = value->GetInt();
  return true;
}

bool AppConfiguration::parseElement(const JsonValue& object, const char* key, bool& out) {
  const rapidjson::Value* value = findMember(object, key);
  if (!value) return false;
  if (!value->IsBool()) {
    logError(std::string("Boolean value expected for configuration keyword: ") + key);
    return false;
  }
  out = value->GetBool();
  return true;
}

bool AppConfiguration::hasElement(const JsonValue& object, const char* key) { return findMember(object, key); }

bool AppConfiguration::isValidArray(const JsonValue& value, const std::string& name, const std::string& parent) {
  if (value.IsArray() && !value.Empty()) return true;
  if (value.IsArray()) {
    logWarn(fmt::format("Empty array \"{0}\" at \"{1}\", at least one \"{0}\"'s item required", name, parent));
  } else {
    logError(fmt::format("Error \"{}\" item at \"{}\" must be an array", name, parent));
  }
  return false;
}

bool AppConfiguration::isValidArrayItem(const JsonValue& item, const std::string& name, const std::string& parent,
                                        int index) {
  if (item.IsObject()) return true;
  logError(fmt::format("Error \"{0}\" items at \"{1}\" must be objects, error found at \"{0}\" element with index: {2}",
                       name, parent, index));
  return false;
}

bool AppConfiguration::parsePath(const JsonValue& object, const char* key, const path& base, path& out) {
  out.clear();
  if (!parseElement(object, key, out) || out.empty()) {
    out.clear();
    return false;
  }
  out = FileUtils::absolute(FileUtils::joined(base, out));
  return true;
}

void AppConfiguration::reportMissingPath(const std::string& key, const std::string& section, const path& resolved) {
  // The key is there: what is missing is what it names.
  const char* const what = key == "baselineRelPath" ? "folder" : "file";
  // A folder on the way that the user may not search hides what is there:
  // the system's reason says so, where "does not exist" would send the user
  // looking for a missing file.
  const std::string unreachable = resolved.empty() ? std::string() : FileUtils::unreachableReason(resolved);
  if (!unreachable.empty()) {
    logError(fmt::format("Wrong configuration: \"{}\" at \"{}\" cannot be reached: the {} it names, \"{}\", "
                         "cannot be reached: {}",
                         key, section, what, resolved.string(), unreachable));
    logInfo("Cannot locate path: " + resolved.string());
    return;
  }
  const std::string missing = resolved.empty() ? fmt::format("it names no {}", what)
                                               : fmt::format("the {} it names, \"{}\", does not exist", what,
                                                             resolved.string());
  logError(fmt::format("Wrong configuration: \"{}\" at \"{}\" doesn't exist: {}", key, section, missing));
  logInfo("Cannot locate path: " + resolved.string());
}

bool AppConfiguration::sectionFolderFound(const std::string& section, const path& base) {
  // Found without its last spaces or dots, while every file joined to it
  // keeps them: refused naming the ending, as the root is, where its files
  // would be called missing or every output would fail after the run.
  const std::string dropped = qent::droppedEndingRefusal(qent::platform::utf8FromPath(base));
  if (!dropped.empty()) {
    logError(fmt::format("Wrong configuration: \"baselineRelPath\" at \"{}\" {}: {}", section, dropped, base.string()));
    return false;
  }
  // "E:Benutzer" joined to the root as written names no folder the session
  // means: the rest is a path from the drive's current folder.
  const std::string fromDrive = qent::fromADrivesCurrentFolder(qent::platform::utf8FromPath(base));
  if (!fromDrive.empty()) {
    logError("Wrong configuration: " +
             qent::driveRelativeRefusal(fmt::format("\"baselineRelPath\" at \"{}\"", section), fromDrive));
    return false;
  }
  if (FileUtils::pathExists(base)) return true;
  reportMissingPath("baselineRelPath", section, base);
  return false;
}

bool AppConfiguration::resolveExistingFile(const path& base, path& file, const std::string& key,
                                           const std::string& section) {
  file = FileUtils::absolute(FileUtils::joined(base, file));
  if (FileUtils::pathExists(file)) return true;
  reportMissingPath(key, section, file);
  return false;
}

// ---- getters ----------------------------------------------------------------

AppConfiguration::path AppConfiguration::getAgePath(const path& file) const {
  if (file.empty()) return {};
  const path& base = config_.attitudeSimulationConfiguration.baselineRelPath;
  return FileUtils::absolute(FileUtils::joined(base.empty() ? rootPath_ : FileUtils::joined(rootPath_, base), file));
}

AppConfiguration::path AppConfiguration::getAgeConfigFile() const {
  return getAgePath(config_.attitudeSimulationConfiguration.ageConfigFileName);
}

AppConfiguration::path AppConfiguration::getFixedDefinitionsFile() const {
  return getAgePath(config_.attitudeSimulationConfiguration.fixedDefinitionsFile);
}

AppConfiguration::path AppConfiguration::getPredefinedBlockFile() const {
  return getAgePath(config_.attitudeSimulationConfiguration.predefinedBlockFile);
}

AppConfiguration::path AppConfiguration::getEventDefinitionsFile() const {
  return getAgePath(config_.attitudeSimulationConfiguration.eventDefinitionsFile);
}

std::vector<AppConfiguration::path> AppConfiguration::getKernelsList() const {
  const kernelsList_s& kernels = config_.attitudeSimulationConfiguration.kernelsList;
  std::vector<path> files;
  for (const fileList_s& entry : kernels.fileList) {
    const path base = kernels.baselineRelPath.empty() ? rootPath_ : FileUtils::joined(rootPath_, kernels.baselineRelPath);
    files.push_back(FileUtils::absolute(FileUtils::joined(base, entry.fileRelPath)));
  }
  return files;
}
