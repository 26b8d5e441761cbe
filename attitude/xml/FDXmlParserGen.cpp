#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <fmt/format.h>

namespace sims {

FDXmlParserGen::FDXmlParserGen(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParser(registryOfModule, parent) {
  setMessagePrefix("FDXmlParser");
  cleanup();
}

FDXmlParserGen::~FDXmlParserGen() { cleanup(); }

std::unique_ptr<FDXmlParser> FDXmlParserGen::createIncludeParser() {
  return std::make_unique<FDXmlParserGen>(registry, this);
}

const FDXmlParserGen::GrammarRules_s& FDXmlParserGen::rules() const {
  static const GrammarRules_s generic;
  return generic;
}

bool FDXmlParserGen::isBlockNameAllowed(ParseType_e context) const { return context != TIMELINE_BLOCKS; }

bool FDXmlParserGen::mergesPhaseAngles() const { return true; }

// Doubles in their shortest exact form.
std::string FDXmlParserGen::formatOffsetValue(double value) const { return fmt::format("{}", value); }

std::string FDXmlParserGen::formatPositionErrorOffset(OffsetAxis_e, double value) const {
  return formatOffsetValue(value);
}

bool FDXmlParserGen::parsePDXVData(const char* text, ParseType_e parseContext) {
  return readDefinitionsDocument(text, parseContext);
}

bool FDXmlParserGen::parsePTRData(const char* text, ParseType_e parseContext, ParseOption_e option) {
  return readRequestDocument(text, parseContext, option, rules().request);
}

bool FDXmlParserGen::parseSingleBlock(const char* text, BlockDefinition& definition) {
  return readSingleBlock(text, definition, rules().request);
}

// A full request: header with its source files, then the segments, each
// naming up to two files and closed by its own VSTP numbers.
bool FDXmlParserGen::parsePRMNode(const XmlNode* node) { return readRequest(node, rules().request); }

}  // namespace sims
