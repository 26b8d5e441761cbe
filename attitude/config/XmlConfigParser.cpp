#include "attitude/config/XmlConfigParser.h"

#include "attitude/config/FileUtils.h"
#include "attitude/config/ParseUtils.h"
#include "attitude/config/StringUtils.h"
#include "attitude/config/XmlUtils.h"
#include "inputfile/InputFile.h"

#include <optional>
#include <stdexcept>

namespace hixconfig {

namespace {

const logging::Logger CONFIG_PARSER_LOGGER("XmlConfigParser");

using Node = XmlConfigParser::Node;

std::string elementText(const Node* node) {
  return sims::StringUtils::cleanString(std::string(node->value(), node->value_size()));
}

// The cleaned value of an attribute that may be left out.
std::optional<std::string> optionalAttribute(const Node* node, const char* name) {
  const rapidxml_ns::xml_attribute<>* attribute = node->first_attribute(name);
  if (attribute == nullptr) return std::nullopt;
  return sims::StringUtils::cleanString(std::string(attribute->value(), attribute->value_size()));
}

std::string mandatoryText(const Node* node, const char* name) { return utils::xml::getAttributeValue(node, name); }

bool mandatoryBool(const Node* node, const char* name) {
  return utils::parse::parseBool(utils::xml::getAttributeValue(node, name));
}

double mandatoryDouble(const Node* node, const char* name) {
  return utils::parse::parseDouble(utils::xml::getAttributeValue(node, name));
}

std::string optionalText(const Node* node, const char* name) { return optionalAttribute(node, name).value_or(""); }

bool optionalBool(const Node* node, const char* name) {
  const std::optional<std::string> text = optionalAttribute(node, name);
  return text ? utils::parse::parseBool(*text) : false;
}

double optionalDouble(const Node* node, const char* name) {
  const std::optional<std::string> text = optionalAttribute(node, name);
  return text ? utils::parse::parseDouble(*text) : 0.0;
}

}  // namespace

std::unique_ptr<HIXConfig> XmlConfigParser::parse(const std::string& fileName, const std::string& basePath,
                                                  const logging::ILogger* logger) {
  const logging::ILogger& log = logger != nullptr ? *logger : CONFIG_PARSER_LOGGER;
  if (!sims::FileUtils::fileExists(fileName)) {
    log.error("Config file cannot be opened: " + qent::unopenedFileText(fileName));
    return nullptr;
  }
  log.debug("Parsing XML Configuration file: " + fileName);
  try {
    // The document refers into its text, which it keeps until the reading is over.
    utils::xml::XmlDocument document(sims::FileUtils::readFile(fileName));
    auto config = std::make_unique<HIXConfig>(basePath);
    const Node* root = document.document().first_node("HIXConfig");
    if (root == nullptr) throw std::runtime_error("No root node found with name: HIXConfig");
    iterateOverNodes(root->first_node("IntegrationValues"), "Integration", *config,
                     &XmlConfigParser::parseIntegrationNode);
    iterateOverNodes(root->first_node("Parameters"), "Param", *config, &XmlConfigParser::parseParamNode);
    iterateOverNodes(root->first_node("Objects"), "Object", *config, &XmlConfigParser::parseObjectNode);
    iterateOverNodes(root->first_node("Frames"), "Frame", *config, &XmlConfigParser::parseFrameNode);
    log.debug("XML Configuration file parsed successfully");
    return config;
  } catch (const std::exception& error) {
    log.error("Error parsing config file: " + fileName, error);
    return nullptr;
  }
}

void XmlConfigParser::iterateOverNodes(const Node* parent, const std::string& itemName, HIXConfig& config,
                                       NodeHandler handler) {
  if (parent == nullptr) throw std::runtime_error("No parent node found for node list with name: " + itemName);
  for (const Node* node = parent->first_node(itemName.c_str(), itemName.size()); node != nullptr;
       node = node->next_sibling()) {
    (this->*handler)(node, config);
  }
}

void XmlConfigParser::parseIntegrationNode(const Node* node, HIXConfig& config) {
  const std::string id = mandatoryText(node, "id");
  const std::string type = mandatoryText(node, "type");
  config.addIntegrationValue(id, type, elementText(node));
}

void XmlConfigParser::parseParamNode(const Node* node, HIXConfig& config) {
  const std::string id = mandatoryText(node, "id");
  const std::string type = mandatoryText(node, "type");
  config.addParameterValue(id, type, elementText(node));
}

void XmlConfigParser::parseObjectNode(const Node* node, HIXConfig& config) {
  const std::string parserName = mandatoryText(node, "parserName");
  const std::string mnemonic = mandatoryText(node, "mnemonic");
  const std::string spiceName = mandatoryText(node, "spiceName");
  const std::string orbitingName = optionalText(node, "orbitingName");
  const std::string eclipseEvt = optionalText(node, "eclipseEvt");
  const std::string penumbraEvt = optionalText(node, "penumbraEvt");
  const bool bufferPos = mandatoryBool(node, "bufferPos");
  const double bufferPosTimeStep = mandatoryDouble(node, "bufferPosTimeStep");
  const bool bufferVel = mandatoryBool(node, "bufferVel");
  const double bufferVelTimeStep = mandatoryDouble(node, "bufferVelTimeStep");
  const bool isTargetObj = optionalBool(node, "isTargetObj");
  const bool isReferenceObj = optionalBool(node, "isReferenceObj");
  const bool isBodyDefined = optionalAttribute(node, "isBody").has_value();
  const bool isBody = optionalBool(node, "isBody");
  const double gravity = optionalDouble(node, "gravity");
  const double penumbraFactor = optionalDouble(node, "penumbraFactor");
  config.addObjectConfig(parserName, mnemonic, spiceName, bufferPos, bufferPosTimeStep, bufferVel, bufferVelTimeStep,
                         isTargetObj, isReferenceObj, isBodyDefined, isBody, gravity, orbitingName, eclipseEvt,
                         penumbraEvt, penumbraFactor);
}

void XmlConfigParser::parseFrameNode(const Node* node, HIXConfig& config) {
  const std::string parserName = mandatoryText(node, "parserName");
  const std::string mnemonic = mandatoryText(node, "mnemonic");
  const std::string spiceName = mandatoryText(node, "spiceName");
  const bool bufferAtt = mandatoryBool(node, "bufferAtt");
  const double bufferAttTimeStep = mandatoryDouble(node, "bufferAttTimeStep");
  const bool isReferenceFrame = optionalBool(node, "isReferenceFrame");
  config.addFrameConfig(parserName, mnemonic, spiceName, bufferAtt, bufferAttTimeStep, isReferenceFrame);
}

}  // namespace hixconfig
