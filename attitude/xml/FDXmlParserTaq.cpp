#include "attitude/xml/FDXmlParserTaq.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

FDXmlParserTaq::FDXmlParserTaq(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParser(registryOfModule, parent),
      extEventTimeline(registryOfModule != nullptr ? registryOfModule->getExtEventTimeline() : nullptr) {
  setMessagePrefix("FDXmlParser");
  cleanup();
  // Absolute and relative times may carry milliseconds, and they count.
  shouldParseMsecsInAbsTimes(true);
  shouldUseMsecsInAbsTimes(true);
  shouldParseMsecsInRelTimes(true);
  shouldUseMsecsInRelTimes(true);
}

FDXmlParserTaq::~FDXmlParserTaq() { cleanup(); }

std::unique_ptr<FDXmlParser> FDXmlParserTaq::createIncludeParser() {
  return std::make_unique<FDXmlParserTaq>(registry, this);
}

// A request header gives only its ICD version (which must be accepted) and
// comments; a segment names one file; a segment's first block closes the
// previous period, and a segment without VSTP numbers is one VSTP. Only a
// timeline read hands metadata over, and a single block needs a text.
const FDXmlParser::RequestRules_s& FDXmlParserTaq::requestRules() {
  static const RequestRules_s rules = [] {
    RequestRules_s taq;
    taq.headerFiles = {};
    taq.stopsOnIcdVersion = true;
    taq.includesPerSegment = 1;
    taq.firstBlockClosesPrevious = true;
    taq.slewsEndSegments = false;
    taq.defaultVstp = true;
    taq.blockModeHandsOverMetadata = false;
    taq.acceptsEmptySingleBlock = false;
    return taq;
  }();
  return rules;
}

bool FDXmlParserTaq::parsePDXVData(const char* text, ParseType_e parseContext) {
  return readDefinitionsDocument(text, parseContext);
}

bool FDXmlParserTaq::parsePTRData(const char* text, ParseType_e parseContext, ParseOption_e option) {
  lookUpObjectIds();
  return readRequestDocument(text, parseContext, option, requestRules());
}

bool FDXmlParserTaq::parseSingleBlock(const char* text, BlockDefinition& definition) {
  return readSingleBlock(text, definition, requestRules());
}

bool FDXmlParserTaq::parsePRMNode(const XmlNode* node) { return readRequest(node, requestRules()); }

// An object the environment does not know stays unknown, so that the modes
// that need it fail instead of following another object.
void FDXmlParserTaq::lookUpObjectIds() {
  marsObjectId = sunObjectId = earthObjectId = UNKNOWN_OBJECT;
  if (environmentHandler == nullptr) return;
  environmentHandler->getEnvObjectId("MARS", marsObjectId);
  environmentHandler->getEnvObjectId("SUN", sunObjectId);
  environmentHandler->getEnvObjectId("EARTH", earthObjectId);
}

bool FDXmlParserTaq::objectPosition(int id, const char* name, int line, PositionDefinition& position) const {
  if (id == UNKNOWN_OBJECT) {
    errorAt(std::string("Missing environment object ") + name, line);
    context(std::string("Object ") + name + " is not part of the environment setup");
    return false;
  }
  position.setObject(id);
  return true;
}

// The environment reports a setup without spacecraft; the position then
// names no object and fails when evaluated.
PositionDefinition FDXmlParserTaq::spacecraftPosition() const {
  int id = UNKNOWN_OBJECT;
  if (environmentHandler != nullptr) environmentHandler->getSpacecraftObjectId(id);
  PositionDefinition position(registry);
  position.setObject(id);
  return position;
}

bool FDXmlParserTaq::readConfiguredDuration(ConfigDefinitions::ParameterID_e id, const char* name,
                                            double& duration) const {
  const ConfigDefinitions::ParameterValue_s* value = getParameterValue(id);
  if (value == nullptr) {
    reportError(std::string("Cannot get configuration parameter ") + name, std::string(), 0);
    return false;
  }
  duration = value->doubleValue;
  return true;
}

}  // namespace sims
