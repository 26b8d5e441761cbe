#pragma once

// Included only by the XML readers: it brings in the XML library.
#include <rapidxml_ns/rapidxml_ns.hpp>

#include "text/xmldepth/XmlNestingDepth.h"

#include <memory>
#include <string>

namespace utils {
namespace xml {

// The reading options of the attitude XML files: closing tags validated, element
// text trimmed and its white space condensed, namespace prefixes kept in names.
constexpr int kParseFlags = rapidxml_ns::parse_validate_closing_tags | rapidxml_ns::parse_trim_whitespace |
                            rapidxml_ns::parse_normalize_whitespace | rapidxml_ns::parse_no_namespace;

// A parsed document with the text that its nodes refer into.
class XmlDocument {
public:
  // Parses the text in place; throws the XML library's parse error when malformed.
  explicit XmlDocument(std::string documentText);
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  rapidxml_ns::xml_document<>& document() { return doc; }
  const rapidxml_ns::xml_document<>& document() const { return doc; }

private:
  std::string text;
  rapidxml_ns::xml_document<> doc;
};

// Loads and parses a whole file; throws "File cannot be opened: " + name when it does not exist.
std::unique_ptr<XmlDocument> getXMLDocument(const std::string& fileName);
// The cleaned value of the node's attribute; throws when the node is null or has no such attribute.
std::string getAttributeValue(const rapidxml_ns::xml_node<>* node, const std::string& name);

}  // namespace xml
}  // namespace utils
