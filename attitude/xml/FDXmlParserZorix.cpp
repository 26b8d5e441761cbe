#include "attitude/xml/FDXmlParserZorix.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

FDXmlParserZorix::FDXmlParserZorix(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParserGen(registryOfModule, parent),
      extEventTimeline(registryOfModule != nullptr ? registryOfModule->getExtEventTimeline() : nullptr) {
  // Absolute times may carry milliseconds, relative times may not; neither is written with them.
  shouldParseMsecsInAbsTimes(true);
  shouldUseMsecsInAbsTimes(false);
  shouldParseMsecsInRelTimes(false);
  shouldUseMsecsInRelTimes(false);
}

FDXmlParserZorix::~FDXmlParserZorix() = default;

std::unique_ptr<FDXmlParser> FDXmlParserZorix::createIncludeParser() {
  return std::make_unique<FDXmlParserZorix>(registry, this);
}

const FDXmlParserGen::GrammarRules_s& FDXmlParserZorix::rules() const {
  static const GrammarRules_s zorix = [] {
    GrammarRules_s r;
    r.request.headerMandatory = false;
    r.request.headerMayHoldPlanning = true;
    r.request.stopsOnIcdVersion = true;
    r.request.segmentNameMandatory = false;
    r.request.segmentMetadataMandatory = false;
    r.request.vstpOptional = true;
    // An empty text holds no block: the caller's definition would stay as it was.
    r.request.acceptsEmptySingleBlock = false;
    r.slewRefusesAnyChild = true;
    r.blockContextAtElement = true;
    r.offsetsHaveZAxis = true;
    r.rasterListsPerPoint = true;
    r.borderSlewMayBeZero = true;
    return r;
  }();
  return zorix;
}

bool FDXmlParserZorix::mergesPhaseAngles() const { return false; }

void FDXmlParserZorix::lookUpJupiter() {
  jupiterId = -1;
  if (environmentHandler != nullptr) environmentHandler->getEnvObjectId("JUPITER", jupiterId);
}

bool FDXmlParserZorix::parsePTRData(const char* text, ParseType_e parseContext, ParseOption_e option) {
  lookUpJupiter();
  return FDXmlParserGen::parsePTRData(text, parseContext, option);
}

bool FDXmlParserZorix::parseSingleBlock(const char* text, BlockDefinition& definition) {
  lookUpJupiter();
  return FDXmlParserGen::parseSingleBlock(text, definition);
}

// Relative times in block mode, absolute or event-based ones in timeline mode.
bool FDXmlParserZorix::readRequestTime(const XmlNode* node, double& time) {
  return parseTimeNode(node, parseOption, extEventTimeline, time);
}

// Observations may carry planning and medium-gain-antenna requests on
// timeline blocks too; a reference carries the MGA permission of its block.
bool FDXmlParserZorix::setMetadataPermissions(BlockKind_e kind, BlockDefinition& definition) {
  mgaRequestAllowed = false;
  if (kind == OBSERVATION) {
    planningAllowed = true;
    mgaRequestAllowed = true;
  } else if (kind == REFERENCE) {
    return definition.getAllowMGARequest(mgaRequestAllowed);
  }
  return true;
}

}  // namespace sims
