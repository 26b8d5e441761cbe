// The attitude and instrument simulation sections.
#include <fmt/core.h>
#include <rapidjson/document.h>

#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace {
const char* const kAttitude = "attitudeSimulationConfiguration";
const char* const kInstrument = "instrumentSimulationConfiguration";
}  // namespace

bool AppConfiguration::parseRequiredAttitudeFile(const JsonValue& section, const char* key, const char* messageKey,
                                                 path& out, path (AppConfiguration::*resolve)() const) {
  if (!parseElement(section, key, out)) {
    logError(fmt::format("Missing or wrong \"{}\" keyword at \"{}\"", messageKey, kAttitude));
    return false;
  }
  const path resolved = (this->*resolve)();
  if (FileUtils::pathExists(resolved)) return true;
  reportMissingPath(messageKey, kAttitude, resolved);
  return false;
}

bool AppConfiguration::parseAttitudeSimulationConfiguration(const JsonValue& section) {
  attitudeSimulationConfiguration_s& attitude = config_.attitudeSimulationConfiguration;
  const auto kernels = section.FindMember("kernelsList");
  if (kernels == section.MemberEnd()) {
    logError("Error \"kernelsList\" item not present at \"attitudeSimulationConfiguration\"");
    return false;
  }
  if (!kernels->value.IsObject()) {
    logError("Error \"kernelsList\" item at \"attitudeSimulationConfiguration\" must be an object");
    return false;
  }
  if (!parseKernelsList(kernels->value)) {
    logError("Wrong \"kernelsList\" item at \"attitudeSimulationConfiguration\"");
    return false;
  }

  attitude.baselineRelPath.clear();
  parseElement(section, "baselineRelPath", attitude.baselineRelPath);
  if (!attitude.baselineRelPath.empty()) {
    const path base = FileUtils::absolute(FileUtils::joined(rootPath_, attitude.baselineRelPath));
    if (!sectionFolderFound(kAttitude, base)) return false;
  }

  if (!parseElement(section, "ageConfigFileName", attitude.ageConfigFileName)) {
    logError("Missing or wrong \"ageConfigFileName\" keyword at \"attitudeSimulationConfiguration\"");
    return false;
  }
  if (!section.HasMember("fixedDefinitionsFile") && section.HasMember("userDefinitionFile")) {
    logError("The keyword at \"userDefinitionFile\" has been deprecated, use \"fixedDefinitionsFile\" instead");
    return false;
  }
  if (!parseRequiredAttitudeFile(section, "fixedDefinitionsFile", "fixedDefinitionsFile",
                                 attitude.fixedDefinitionsFile, &AppConfiguration::getFixedDefinitionsFile) ||
      !parseRequiredAttitudeFile(section, "predefinedBlockFile", "predefinedBlockFile", attitude.predefinedBlockFile,
                                 &AppConfiguration::getPredefinedBlockFile) ||
      !parseRequiredAttitudeFile(section, "eventDefinitionsFile", "eventDefinitionFile",
                                 attitude.eventDefinitionsFile, &AppConfiguration::getEventDefinitionsFile)) {
    return false;
  }

  const auto ids = section.FindMember("externalConstraintIds");
  if (ids == section.MemberEnd()) return true;
  if (!isValidArray(ids->value, "externalConstraintIds", kAttitude)) return false;
  for (rapidjson::SizeType index = 0; index < ids->value.Size(); ++index) {
    const rapidjson::Value& id = ids->value[index];
    if (!id.IsString()) {
      logError(fmt::format("Error \"externalConstraintIds\" items at \"attitudeSimulationConfiguration\" must be "
                           "strings, error found at \"externalConstraintIds\" element with index: {}",
                           index));
      return false;
    }
    attitude.externalConstraintIds.emplace_back(id.GetString(), id.GetStringLength());
  }
  return true;
}

bool AppConfiguration::parseKernelsList(const JsonValue& kernels) {
  kernelsList_s& list = config_.attitudeSimulationConfiguration.kernelsList;
  parseElement(kernels, "id", list.id);
  parseElement(kernels, "version", list.version);
  list.baselineRelPath.clear();
  parseElement(kernels, "baselineRelPath", list.baselineRelPath);
  // The kernels' folder is checked here, where the kernels themselves are
  // left to their load: a folder that is not there was otherwise found only
  // then, and on Windows, for a kernel named outside ASCII, reported as a
  // name the toolkit cannot be given.
  if (!list.baselineRelPath.empty() &&
      !sectionFolderFound("kernelsList", FileUtils::absolute(FileUtils::joined(rootPath_, list.baselineRelPath))))
    return false;

  const auto files = kernels.FindMember("fileList");
  if (files == kernels.MemberEnd()) return true;
  if (!isValidArray(files->value, "fileList", "kernelsList")) return false;
  for (rapidjson::SizeType index = 0; index < files->value.Size(); ++index) {
    const rapidjson::Value& item = files->value[index];
    if (!isValidArrayItem(item, "fileList", "kernelsList", static_cast<int>(index))) return false;
    if (!item.HasMember("fileRelPath")) {
      logError(fmt::format("Missing \"fileRelPath\" at \"fileList\" element with index: {}", index));
      return false;
    }
    fileList_s entry;
    std::string text;
    // Present but not text: refused like a missing path, never read as one.
    if (!parseElement(item, "fileRelPath", text) ||
        (item.HasMember("description") && !parseElement(item, "description", entry.description))) {
      logError(fmt::format("Wrong \"fileRelPath\" or \"description\" at \"fileList\" element with index: {}", index));
      return false;
    }
    entry.fileRelPath = qent::platform::pathFromUtf8(text);
    list.fileList.push_back(entry);
  }
  return true;
}

bool AppConfiguration::parseRequiredInstrumentFile(const JsonValue& section, const char* key, const path& base,
                                                   path& out) {
  if (!parseElement(section, key, out)) {
    logError(fmt::format("Missing or wrong \"{}\" keyword at \"{}\"", key, kInstrument));
    return false;
  }
  return resolveExistingFile(base, out, key, kInstrument);
}

bool AppConfiguration::parseInstrumentSimulationConfiguration(const JsonValue& section) {
  instrumentSimulationConfiguration_s& instrument = config_.instrumentSimulationConfiguration;
  instrument.baselineRelPath.clear();
  parseElement(section, "baselineRelPath", instrument.baselineRelPath);
  path base = rootPath_;
  if (!instrument.baselineRelPath.empty()) {
    base = FileUtils::joined(rootPath_, instrument.baselineRelPath);
    if (!sectionFolderFound(kInstrument, base)) return false;
  }
  return parseRequiredInstrumentFile(section, "unitFileName", base, instrument.unitFileName) &&
         parseRequiredInstrumentFile(section, "configFileName", base, instrument.configFileName) &&
         parseRequiredInstrumentFile(section, "eventDefFileName", base, instrument.eventDefFileName);
}
