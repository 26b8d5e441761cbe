#pragma once

#include "attitude/xml/FDXmlHandler.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/PointingModule.h"
#include "tests/attitude/config/ModuleFixture.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <string>
#include <vector>

namespace qent_test {

// An XML handler on a module of framework units that reads one text at a time.
class TestXmlHandler : public sims::FDXmlHandler {
public:
  explicit TestXmlHandler(const sims::ModuleRegistryIF* moduleOfTest) : FDXmlHandler(moduleOfTest) {}

  // Parses the text as a document of the context; null when it is not well formed.
  const XmlNode* open(const std::string& text, ParseType_e context = PREDEFINED_BLOCKS) {
    document = text;
    parseType = context;
    insideDefinition = false;
    lastDocument = openDocument(document.c_str(), "Test parse error: ");
    return lastDocument;
  }
  // The root element of the last document, then down the path of first children.
  const XmlNode* element(const std::vector<const char*>& path = {}) const {
    const XmlNode* node = lastDocument->first_node();
    for (const char* name : path) node = getChild(node, name);
    return node;
  }
  const char* bufferAt(std::size_t offset) const { return parseBuffer + offset; }

  using FDXmlHandler::getAttribute;
  using FDXmlHandler::getChild;
  using FDXmlHandler::insideDefinition;
  using FDXmlHandler::parseType;
  using FDXmlHandler::setTraceFile;

private:
  std::string document;
  const XmlNode* lastDocument = nullptr;
};

// An XML handler on the units that pointing definitions need: environment
// (frames EME2000, IAU_MARS (target frame), SC, TILTED; objects SUN, EARTH,
// MARS (target), QENTSAT) and block handler.
struct PointingXml {
  PointingModule pointing;
  TestXmlHandler handler{pointing.registry()};

  std::vector<std::string> messages(const std::string& prefix = "FDXmlHandler") const {
    return messageLines(*pointing.module.messages, prefix);
  }
  // The root element of the text read in the context, messages cleared.
  const sims::FDXmlHandler::XmlNode* read(const std::string& text, sims::FDXmlHandler::ParseType_e context) {
    pointing.clearMessages();
    handler.open(text, context);
    return handler.element();
  }
};

}  // namespace qent_test
