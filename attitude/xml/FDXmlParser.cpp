#include "attitude/xml/FDXmlParser.h"

#include "attitude/config/ModuleRegistryIF.h"

#include <algorithm>

namespace sims {

FDXmlParser::FDXmlParser(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlHandler(registryOfModule),
      blockHandler(registryOfModule != nullptr ? registryOfModule->getBlockHandler() : nullptr),
      timelineHandler(registryOfModule != nullptr ? registryOfModule->getTimelineHandler() : nullptr),
      parentParser(parent),
      hasParentParser(parent != nullptr) {
  setMessagePrefix("FDXmlParser");
  cleanup();
  validVersionList.push_back("1.6");
}

FDXmlParser::~FDXmlParser() { cleanup(); }

void FDXmlParser::cleanup() {
  mtpMetadataList.clear();
  posErrMetadataList.clear();
}

void FDXmlParser::setValidFDPtrVersions(const std::vector<std::string>& versions) { validVersionList = versions; }

std::vector<std::string> FDXmlParser::getValidFDPtrVersions() const { return validVersionList; }

bool FDXmlParser::isValidFDPtrVersion(const std::string& version) const {
  const std::vector<std::string> versions = getValidFDPtrVersions();
  return std::find(versions.begin(), versions.end(), version) != versions.end();
}

std::string FDXmlParser::validFDPtrVersions() const {
  std::vector<std::string> versions = getValidFDPtrVersions();
  std::sort(versions.begin(), versions.end());
  versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
  std::string text;
  for (const std::string& version : versions) text += (text.empty() ? "" : ", ") + version;
  return text;
}

void FDXmlParser::setCheckPtrIcdVersion(bool check) { checkIcdVersion = check; }

bool FDXmlParser::shouldCheckPtrIcdVersion() const { return checkIcdVersion; }

void FDXmlParser::setFileTraceData(const std::string& fixedDefinitionsFile, const std::string& userDefinitionsFile,
                                   const std::string& predefinedBlocksFile, const std::string& timelineFile) {
  setTraceFile(FIXED_DEFINITIONS, fixedDefinitionsFile);
  setTraceFile(USER_DEFINITIONS, userDefinitionsFile);
  setTraceFile(PREDEFINED_BLOCKS, predefinedBlocksFile);
  setTraceFile(TIMELINE_BLOCKS, timelineFile);
}

void FDXmlParser::resetFileTraceData() {
  for (ParseType_e context : {FIXED_DEFINITIONS, USER_DEFINITIONS, PREDEFINED_BLOCKS, TIMELINE_BLOCKS}) {
    resetTraceFile(context);
  }
}

void FDXmlParser::setBaseDirectory(const std::string& directory) {
  baseDirectory = directory;
  hasBaseDirectory = !directory.empty();
}

void FDXmlParser::resetBaseDirectory() {
  baseDirectory.clear();
  hasBaseDirectory = false;
}

FDXmlParser* FDXmlParser::topParser() {
  FDXmlParser* parser = this;
  while (parser->hasParentParser) parser = parser->parentParser;
  return parser;
}

std::vector<TimelineDefinitions::MTPMetadata_s>* FDXmlParser::getMTPMetadataPtr() {
  return &topParser()->mtpMetadataList;
}

std::vector<TimelineDefinitions::PositionError_s>* FDXmlParser::getPosErrMetadataPtr() {
  return &topParser()->posErrMetadataList;
}

}  // namespace sims
