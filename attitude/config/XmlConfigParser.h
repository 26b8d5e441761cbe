#pragma once

#include "attitude/config/HIXConfig.h"
#include "attitude/config/Logger.h"

#include <memory>
#include <string>

namespace rapidxml_ns {
template <class Ch>
class xml_node;
}

namespace hixconfig {

// Reads the attitude module's XML configuration. The whole file is checked:
// one bad section, node, attribute or value makes `parse` log the reason and
// return no configuration.
class XmlConfigParser {
public:
  using Node = rapidxml_ns::xml_node<char>;
  using NodeHandler = void (XmlConfigParser::*)(const Node*, HIXConfig&);

  // Null when the file is missing or is no valid configuration. Without a
  // logger the reader logs to standard output.
  std::unique_ptr<HIXConfig> parse(const std::string& fileName, const std::string& basePath,
                                   const logging::ILogger* logger);

  // Calls the handler on the section's first item and every node after it.
  void iterateOverNodes(const Node* parent, const std::string& itemName, HIXConfig& config, NodeHandler handler);
  void parseIntegrationNode(const Node* node, HIXConfig& config);
  void parseParamNode(const Node* node, HIXConfig& config);
  void parseObjectNode(const Node* node, HIXConfig& config);
  void parseFrameNode(const Node* node, HIXConfig& config);
};

}  // namespace hixconfig
