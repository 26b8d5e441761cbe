#include "attitude/xml/FDXmlHandler.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/StringUtils.h"
#include "attitude/config/XmlUtils.h"
#include "text/textlines/LineTable.h"

#include <cstring>
#include <vector>

namespace sims {

using rapidxml_ns::node_cdata;
using rapidxml_ns::node_comment;
using rapidxml_ns::node_data;
using rapidxml_ns::node_declaration;
using rapidxml_ns::node_doctype;
using rapidxml_ns::node_document;
using rapidxml_ns::node_element;
using rapidxml_ns::node_pi;

// The private copy of a document, the tree the XML library builds in it and
// the line ends of the caller's text.
struct FDXmlHandler::ParsedDocument {
  std::vector<char> buffer;
  rapidxml_ns::xml_document<char> document;
  utils::text::LineTable lines;
};

namespace {

const char* const kContextLabels[FDXmlHandler::NR_OF_PARSE_TYPES] = {
    "<fixed definitions>", "<user definitions>",  "<predefined blocks>",
    "<timeline blocks>",   "<event definitions>", "<attitude schedule>"};

const char* nodeKindName(rapidxml_ns::node_type type) {
  switch (type) {
    case node_document:
      return "Document";
    case node_cdata:
      return "CDATA";
    case node_declaration:
      return "Declaration";
    case node_doctype:
      return "DOCTYPE";
    case node_pi:
      return "PI";
    default:
      return "Unknown";
  }
}

// The row of the table with that name, or -1.
int findRow(const std::string& name, int count, const FDXmlHandler::SubDef_s* rows, bool caseSensitive) {
  for (int i = 0; i < count && rows != nullptr; ++i) {
    if (StringUtils::equals(name, rows[i].name, caseSensitive)) return i;
  }
  return -1;
}


}  // namespace

FDXmlHandler::SubDef_s& FDXmlHandler::SubDefHelper::init(const std::string& name, SubType_e type) {
  static SubDef_s row{"", SUB_OPTIONAL};
  row.name = name;
  row.type = type;
  return row;
}

FDXmlHandler::FDXmlHandler(const ModuleRegistryIF* registryOfModule)
    : MessageHandlerIF(registryOfModule),
      ConfigHandlerIF(registryOfModule),
      registry(registryOfModule),
      environmentHandler(registryOfModule != nullptr ? registryOfModule->getEnvironmentHandler() : nullptr) {
  setMessagePrefix("FDXmlHandler");
}

FDXmlHandler::~FDXmlHandler() = default;

void FDXmlHandler::setTraceFile(ParseType_e context, const std::string& name) {
  traceFiles[context].isSet = true;
  traceFiles[context].name = name;
}

void FDXmlHandler::resetTraceFile(ParseType_e context) {
  traceFiles[context].isSet = false;
  traceFiles[context].name.clear();
}

const std::string& FDXmlHandler::traceFile() const {
  static std::string traced = "<undefined>";
  const int context = parseType;
  if (context >= 0 && context < NR_OF_PARSE_TYPES) {
    traced = traceFiles[context].isSet ? traceFiles[context].name : kContextLabels[context];
  }
  return traced;
}

int FDXmlHandler::traceLine(const XmlNode* node, bool valueFirst) const {
  if (node == nullptr || node->type() == node_document) return 0;
  const bool useValue = valueFirst ? node->value_size() > 0 : node->name_size() == 0;
  if (useValue && node->value_size() > 0) return getLineNumber(node->value());
  if (node->name_size() > 0) return getLineNumber(node->name());
  return node->value_size() > 0 ? getLineNumber(node->value()) : 0;
}

int FDXmlHandler::traceLine(const XmlAttribute* attribute, bool valueFirst) const {
  if (attribute == nullptr) return 0;
  const bool useValue = valueFirst ? attribute->value_size() > 0 : attribute->name_size() == 0;
  if (useValue && attribute->value_size() > 0) return getLineNumber(attribute->value());
  if (attribute->name_size() > 0) return getLineNumber(attribute->name());
  return attribute->value_size() > 0 ? getLineNumber(attribute->value()) : 0;
}

// The line of the position in the copy is that of the same offset in the
// caller's text.
int FDXmlHandler::getLineNumber(const char* position) const {
  if (sourceText == nullptr || parseBuffer == nullptr || position == nullptr || !parsedDocument) return 0;
  if (position < parseBuffer || position > parseBuffer + sourceLength) return 0;
  return parsedDocument->lines.lineOf(static_cast<std::size_t>(position - parseBuffer));
}

const FDXmlHandler::XmlNode* FDXmlHandler::openDocument(const char* text, const std::string& errorHead) {
  closeDocument();
  parsedDocument = std::make_unique<ParsedDocument>();
  sourceLength = std::strlen(text);
  parsedDocument->buffer.assign(text, text + sourceLength + 1);
  parsedDocument->lines = utils::text::LineTable(text, sourceLength);
  sourceText = text;
  parseBuffer = parsedDocument->buffer.data();
  try {
    utils::xml::checkNestingDepth(parseBuffer);
    parsedDocument->document.parse<utils::xml::kParseFlags>(parseBuffer);
  } catch (const rapidxml_ns::parse_error& error) {
    errorAt(errorHead + error.what(), getLineNumber(error.where<char>()));
    return nullptr;
  }
  return &parsedDocument->document;
}

void FDXmlHandler::closeDocument() {
  parsedDocument.reset();
  sourceText = nullptr;
  parseBuffer = nullptr;
  sourceLength = 0;
}

void FDXmlHandler::errorAt(const std::string& text, int line) const { reportError(text, traceFile(), line); }
void FDXmlHandler::warningAt(const std::string& text, int line) const { reportWarning(text, traceFile(), line); }
void FDXmlHandler::infoAt(const std::string& text, int line) const { reportInfo(text, traceFile(), line); }
void FDXmlHandler::context(const std::string& text) const { reportInfo(text, 0.0); }

std::string FDXmlHandler::nameOf(const XmlNode* node) { return std::string(node->name(), node->name_size()); }
std::string FDXmlHandler::textOf(const XmlNode* node) { return std::string(node->value(), node->value_size()); }
std::string FDXmlHandler::nameOf(const XmlAttribute* attribute) {
  return std::string(attribute->name(), attribute->name_size());
}
std::string FDXmlHandler::textOf(const XmlAttribute* attribute) {
  return std::string(attribute->value(), attribute->value_size());
}

const FDXmlHandler::XmlAttribute* FDXmlHandler::getAttribute(const XmlNode* node, const char* name) const {
  if (node == nullptr) return nullptr;
  for (const XmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute()) {
    if (StringUtils::equals(nameOf(a), name, caseSensitiveAttributeNames)) return a;
  }
  return nullptr;
}

bool FDXmlHandler::isElementNamed(const XmlNode* node, const char* name) const {
  return node->type() == node_element && StringUtils::equals(nameOf(node), name, caseSensitiveElementNames);
}

const FDXmlHandler::XmlNode* FDXmlHandler::getChild(const XmlNode* node, const char* name) const {
  if (node == nullptr) return nullptr;
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (isElementNamed(child, name)) return child;
  }
  return nullptr;
}

std::vector<const FDXmlHandler::XmlNode*> FDXmlHandler::getChildren(const XmlNode* node, const char* name) const {
  std::vector<const XmlNode*> children;
  if (node == nullptr) return children;
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (isElementNamed(child, name)) children.push_back(child);
  }
  return children;
}

bool FDXmlHandler::elementValueIs(const std::string& value, const char* keyword) const {
  return StringUtils::equals(value, keyword, caseSensitiveElementValues);
}

bool FDXmlHandler::attributeValueIs(const std::string& value, const char* keyword) const {
  return StringUtils::equals(value, keyword, caseSensitiveAttributeValues);
}

bool FDXmlHandler::checkNode(const XmlNode* node, const SubDefList& attributes, const SubDefList& children,
                             DataType_e data) const {
  return checkNode(node, static_cast<int>(attributes.size()), attributes.data(), static_cast<int>(children.size()),
                   children.data(), data);
}

bool FDXmlHandler::checkNode(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes, int nrOfChildren,
                             const SubDef_s* children, DataType_e data) const {
  return checkNodeAgainst(node, nrOfAttributes, attributes, nrOfChildren, children, data, nullptr, nullptr);
}

bool FDXmlHandler::checkNodeWithin(const XmlNode* node, const SubDefList& outerAttributes,
                                   const SubDefList& outerChildren, const SubDefList& attributes,
                                   const SubDefList& children, DataType_e data) const {
  return checkNodeAgainst(node, static_cast<int>(attributes.size()), attributes.data(),
                          static_cast<int>(children.size()), children.data(), data, &outerAttributes, &outerChildren);
}

bool FDXmlHandler::checkNodeAgainst(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes,
                                    int nrOfChildren, const SubDef_s* children, DataType_e data,
                                    const SubDefList* outerAttributes, const SubDefList* outerChildren) const {
  const bool isDocument = node->type() == node_document;
  const std::string element = "<" + nameOf(node) + ">";
  const std::string foundIn = isDocument ? " defined as root element" : " found in element " + element;
  const std::string foundInParent = isDocument ? " defined as root element" : " found in parent element " + element;
  const std::string allowedIn = isDocument ? " allowed as root element" : " allowed in element " + element;
  const std::string allowedInParent = isDocument ? " allowed as root element" : " allowed in parent element " + element;
  const int nodeLine = traceLine(node, false);
  bool ok = true;
  auto fail = [&](const std::string& text, int line) {
    errorAt(text, line);
    ok = false;
  };
  // Within outer tables, a fault the outer check reported is not reported again
  // (an item they do not list, a repeat they do not allow, a mandatory item they
  // require, text and nodes of other kinds); it still fails this check.
  const bool within = outerAttributes != nullptr;
  auto fault = [&](bool reportedByOuter, const std::string& text, int line) {
    if (reportedByOuter) {
      ok = false;
    } else {
      fail(text, line);
    }
  };
  const auto outerRow = [](const SubDefList* outer, const std::string& name, bool caseSensitive) {
    const int row = findRow(name, static_cast<int>(outer->size()), outer->data(), caseSensitive);
    return row < 0 ? nullptr : &(*outer)[static_cast<std::size_t>(row)];
  };
  const auto outerReportedUnknown = [&](const SubDefList* outer, const std::string& name, bool caseSensitive) {
    return within && outerRow(outer, name, caseSensitive) == nullptr;
  };
  const auto outerReportedRepeat = [&](const SubDefList* outer, const std::string& name, bool caseSensitive) {
    const SubDef_s* row = within ? outerRow(outer, name, caseSensitive) : nullptr;
    return within && (row == nullptr || row->type != SUB_REPEATABLE);
  };
  const auto outerReportedMissing = [&](const SubDefList* outer, const std::string& name, bool caseSensitive) {
    const SubDef_s* row = within ? outerRow(outer, name, caseSensitive) : nullptr;
    return row != nullptr && row->type == SUB_MANDATORY;
  };

  std::vector<int> attributeCounts(nrOfAttributes > 0 ? nrOfAttributes : 0, 0);
  for (const XmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute()) {
    const std::string name = nameOf(a);
    const int row = findRow(name, nrOfAttributes, attributes, caseSensitiveAttributeNames);
    if (row < 0) {
      fault(outerReportedUnknown(outerAttributes, name, caseSensitiveAttributeNames),
            "Unknown attribute \"" + name + "\"" + foundIn, traceLine(a, false));
      continue;
    }
    if (attributes[row].type != SUB_REPEATABLE && attributeCounts[row] == 1) {
      fault(outerReportedRepeat(outerAttributes, name, caseSensitiveAttributeNames),
            "Duplicate attribute \"" + name + "\"" + foundIn, traceLine(a, false));
    }
    ++attributeCounts[row];
  }
  for (int i = 0; i < nrOfAttributes; ++i) {
    if (attributes[i].type == SUB_MANDATORY && attributeCounts[i] == 0) {
      fault(outerReportedMissing(outerAttributes, attributes[i].name, caseSensitiveAttributeNames),
            "Mandatory attribute \"" + attributes[i].name + "\" not" + foundIn, nodeLine);
    }
  }

  std::vector<int> childCounts(nrOfChildren > 0 ? nrOfChildren : 0, 0);
  int dataCount = 0;
  for (const XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    switch (child->type()) {
      case node_comment:
        break;
      case node_data: {
        const std::string text = textOf(child);
        if (data == DATA_NONE && dataCount == 0) {
          fault(within, "Data \"" + text + "\" not" + allowedIn, traceLine(child, true));
        }
        if (data == DATA_ONE && dataCount == 1) {
          fault(within, "Multiple data \"" + text + "\" not" + allowedInParent, traceLine(child, true));
        }
        ++dataCount;
        break;
      }
      case node_element: {
        const std::string name = nameOf(child);
        const int row = findRow(name, nrOfChildren, children, caseSensitiveElementNames);
        if (row < 0) {
          fault(outerReportedUnknown(outerChildren, name, caseSensitiveElementNames),
                "Unknown element <" + name + ">" + foundInParent, traceLine(child, false));
          break;
        }
        if (children[row].type != SUB_REPEATABLE && childCounts[row] == 1) {
          fault(outerReportedRepeat(outerChildren, name, caseSensitiveElementNames),
                "Duplicate element <" + name + ">" + foundInParent, traceLine(child, false));
        }
        ++childCounts[row];
        break;
      }
      default:
        fault(within, std::string("Invalid ") + nodeKindName(child->type()) + " node" + foundInParent,
              traceLine(child, false));
        break;
    }
  }
  if ((data == DATA_ONE || data == DATA_REQUIRED) && dataCount == 0) {
    fault(within, "Mandatory data not" + foundIn, nodeLine);
  }
  for (int i = 0; i < nrOfChildren; ++i) {
    if (children[i].type == SUB_MANDATORY && childCounts[i] == 0) {
      fault(outerReportedMissing(outerChildren, children[i].name, caseSensitiveElementNames),
            "Mandatory element <" + children[i].name + "> not" + foundInParent, nodeLine);
    }
  }
  return ok;
}

bool FDXmlHandler::parseString(const XmlAttribute* attribute, std::string& value) const {
  return attributeText(attribute, "When parsing string value", value);
}

}  // namespace sims
