#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"

#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

namespace yrkng {

SubDef_s& SubDefHelper::init(const std::string& name, SubType_e type) {
  static SubDef_s row;
  row.name = name;
  row.type = type;
  return row;
}

void ParsersCommon::reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine,
                                  int line) const {
  if (withLine) {
    IRSetExplicitLineNumber(line);
    IRReportError(severity, YRK_TRACE_HIERARCHY, text.c_str());
  } else {
    IRReportError(severity, YRK_TRACE_NONE, text.c_str());
  }
}

void ParsersCommon::reportDebug(const std::string& text, bool withLine, int line) const {
  reportMessage(SEVERITY_DEBUG, text, withLine, line);
}
void ParsersCommon::reportInfo(const std::string& text, bool withLine, int line) const {
  reportMessage(SEVERITY_INFO, text, withLine, line);
}
void ParsersCommon::reportWarning(const std::string& text, bool withLine, int line) const {
  reportMessage(SEVERITY_WARNING, text, withLine, line);
}
void ParsersCommon::reportError(const std::string& text, bool withLine, int line) const {
  reportMessage(SEVERITY_ERROR, text, withLine, line);
}
void ParsersCommon::reportFatal(const std::string& text, bool withLine, int line) const {
  reportMessage(SEVERITY_FATAL, text, withLine, line);
}

void ParsersCommon::setXmlText(const char* text, const char* buffer) {
  xmlText = text;
  xmlBuffer = buffer;
  lineTable.reset();
}

bool ParsersCommon::stringEquals(const std::string& a, const std::string& b, bool caseSensitive) {
  return stringEquals(a.c_str(), b.c_str(), caseSensitive);
}

bool ParsersCommon::stringEquals(const char* a, const char* b, bool caseSensitive) {
  const auto fold = [caseSensitive](unsigned char c) {
    return !caseSensitive && c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - LOWER_TO_UPPER_DIFF) : c;
  };
  for (size_t i = 0;; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == '\0' || y == '\0') return x == y;
    if (fold(x) != fold(y)) return false;
  }
}

std::string ParsersCommon::nodeTypeToStr(const XmlNode* node) {
  switch (node->type()) {
    case rapidxml_ns::node_document:
      return "Invalid Document";
    case rapidxml_ns::node_cdata:
      return "Invalid CDATA";
    case rapidxml_ns::node_declaration:
      return "Invalid Declaration";
    case rapidxml_ns::node_doctype:
      return "Invalid DOCTYPE";
    case rapidxml_ns::node_pi:
      return "Invalid PI";
    default:
      return "Invalid Unknown";
  }
}

const XmlNode* ParsersCommon::findChild(const XmlNode* node, const char* name) const {
  if (node == nullptr) return nullptr;
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
    if (child->type() == rapidxml_ns::node_element && stringEquals(child->name(), name, caseSensitiveElements))
      return child;
  return nullptr;
}

const XmlAttribute* ParsersCommon::findAttribute(const XmlNode* node, const char* name) const {
  if (node == nullptr) return nullptr;
  for (const XmlAttribute* attribute = node->first_attribute(); attribute != nullptr;
       attribute = attribute->next_attribute())
    if (stringEquals(attribute->name(), name, caseSensitiveAttributes)) return attribute;
  return nullptr;
}

namespace {

// The first row whose name matches, or -1.
int findRow(const char* name, int count, const SubDef_s* table, bool caseSensitive) {
  for (int i = 0; i < count; ++i)
    if (ParsersCommon::stringEquals(name, table[i].name.c_str(), caseSensitive)) return i;
  return -1;
}

bool isSingle(SubType_e type) { return type == SUB_OPTIONAL || type == SUB_MANDATORY; }

}  // namespace

bool ParsersCommon::checkNode(const XmlNode* node, const SubDefTable& attributes, const SubDefTable& elements,
                              DataType_e dataType, AttrsCheckingType_e attrsChecking) const {
  return checkNode(node, static_cast<int>(attributes.size()), attributes.empty() ? nullptr : attributes.data(),
                   static_cast<int>(elements.size()), elements.empty() ? nullptr : elements.data(), dataType,
                   attrsChecking);
}

bool ParsersCommon::checkNode(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes,
                              int nrOfElements, const SubDef_s* elements, DataType_e dataType,
                              AttrsCheckingType_e attrsChecking) const {
  const bool isDocument = node->type() == rapidxml_ns::node_document;
  const std::string name = node->name();
  const std::string found = isDocument ? " defined as root element" : " found in element <" + name + ">";
  const std::string foundInParent = isDocument ? found : " found in parent element <" + name + ">";
  const std::string allowed = isDocument ? " allowed as root element" : " allowed in element <" + name + ">";
  const std::string allowedInParent =
      isDocument ? allowed : " allowed in parent element <" + name + ">";
  const int nodeLine = traceLine(node, false);
  bool ok = true;
  const auto fail = [this, &ok](const std::string& text, int line) {
    reportError(text, true, line);
    ok = false;
  };

  std::vector<int> attributeCount(static_cast<size_t>(nrOfAttributes), 0);
  for (const XmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute()) {
    const int row = findRow(a->name(), nrOfAttributes, attributes, caseSensitiveAttributes);
    if (row < 0) {
      if (attrsChecking == ATTRS_REPORT_UNKNOWN)
        fail("Unknown attribute \"" + std::string(a->name()) + "\"" + found, traceLine(a, false));
      continue;
    }
    int& count = attributeCount[static_cast<size_t>(row)];
    if (isSingle(attributes[row].type) && count == 1)
      fail("Duplicate attribute \"" + std::string(a->name()) + "\"" + found, traceLine(a, false));
    ++count;
  }
  for (int i = 0; i < nrOfAttributes; ++i)
    if (attributes[i].type == SUB_MANDATORY && attributeCount[static_cast<size_t>(i)] == 0)
      fail("Mandatory attribute \"" + attributes[i].name + "\" not" + found, nodeLine);

  std::vector<int> elementCount(static_cast<size_t>(nrOfElements), 0);
  int texts = 0;
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    switch (child->type()) {
      case rapidxml_ns::node_comment:
        break;
      case rapidxml_ns::node_data: {
        const std::string value = child->value();
        if (dataType == DATA_NONE && texts == 0)
          fail("Data \"" + value + "\" not" + allowed, traceLine(child, true));
        else if (dataType == DATA_SINGLE && texts == 1)
          fail("Multiple data \"" + value + "\" not" + allowedInParent, traceLine(child, true));
        ++texts;
        break;
      }
      case rapidxml_ns::node_element: {
        const int row = findRow(child->name(), nrOfElements, elements, caseSensitiveElements);
        if (row < 0) {
          fail("Unknown element <" + std::string(child->name()) + ">" + foundInParent, traceLine(child, false));
          break;
        }
        int& count = elementCount[static_cast<size_t>(row)];
        if (isSingle(elements[row].type) && count == 1)
          fail("Duplicate element <" + std::string(child->name()) + ">" + foundInParent, traceLine(child, false));
        ++count;
        break;
      }
      default:
        fail(nodeTypeToStr(child) + " node" + foundInParent, traceLine(child, false));
        break;
    }
  }
  if ((dataType == DATA_SINGLE || dataType == DATA_MULTIPLE) && texts == 0)
    fail("Mandatory data not" + found, nodeLine);
  for (int i = 0; i < nrOfElements; ++i)
    if (elements[i].type == SUB_MANDATORY && elementCount[static_cast<size_t>(i)] == 0)
      fail("Mandatory element <" + elements[i].name + "> not" + foundInParent, nodeLine);
  return ok;
}

namespace {

template <typename Item>
const char* linePosition(const Item* item, bool valueFirst) {
  const char* first = valueFirst ? item->value() : item->name();
  const char* second = valueFirst ? item->name() : item->value();
  if (first != nullptr && first[0] != '\0') return first;
  if (second != nullptr && second[0] != '\0') return second;
  return nullptr;
}

}  // namespace

int ParsersCommon::traceLine(const XmlNode* node, bool valueFirst) const {
  if (node == nullptr || node->type() == rapidxml_ns::node_document) return 0;
  return getLineNumber(linePosition(node, valueFirst));
}

int ParsersCommon::traceLine(const XmlAttribute* attribute, bool valueFirst) const {
  if (attribute == nullptr) return 0;
  return getLineNumber(linePosition(attribute, valueFirst));
}

namespace {

// Line breaks among text[from, to): CR LF counts once, a lone CR or LF once.
int countBreaks(const char* text, int from, int to) {
  int breaks = 0;
  for (int i = from; i < to; ++i) {
    if (text[i] == '\r') {
      ++breaks;
      if (i + 1 < to && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      ++breaks;
    }
  }
  return breaks;
}

}  // namespace

int countLinesBefore(const char* text, int offset) {
  if (text == nullptr || offset <= 0) return 1;
  return 1 + countBreaks(text, 0, offset);
}

int ParsersCommon::getLineNumber(const char* position) const {
  if (xmlText == nullptr || xmlBuffer == nullptr || position == nullptr) return 0;
  if (position <= xmlBuffer) return 1;
  if (!lineTable) lineTable.emplace(xmlText, std::strlen(xmlText));
  return lineTable->lineOf(static_cast<size_t>(position - xmlBuffer));
}

}  // namespace yrkng
