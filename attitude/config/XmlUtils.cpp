#include "attitude/config/XmlUtils.h"

#include "attitude/config/FileUtils.h"
#include "attitude/config/StringUtils.h"

#include <cstring>
#include <stdexcept>

namespace utils {
namespace xml {

XmlDocument::XmlDocument(std::string documentText) : text(std::move(documentText)) {
  // The parser needs a terminated, writable buffer; an empty file gives an empty one.
  if (text.empty() || text.back() != '\0') text.push_back('\0');
  checkNestingDepth(text.data());
  doc.parse<kParseFlags>(text.data());
}

std::unique_ptr<XmlDocument> getXMLDocument(const std::string& fileName) {
  if (!sims::FileUtils::fileExists(fileName)) throw std::runtime_error("File cannot be opened: " + fileName);
  return std::make_unique<XmlDocument>(sims::FileUtils::readFile(fileName));
}

std::string getAttributeValue(const rapidxml_ns::xml_node<>* node, const std::string& name) {
  if (node == nullptr) throw std::runtime_error("Null node value when looking for attribute: " + name);
  const rapidxml_ns::xml_attribute<>* attribute = node->first_attribute(name.c_str(), name.size());
  if (attribute == nullptr) throw std::runtime_error("Node attribute not found: " + name);
  return sims::StringUtils::cleanString(std::string(attribute->value(), attribute->value_size()));
}

}  // namespace xml
}  // namespace utils
