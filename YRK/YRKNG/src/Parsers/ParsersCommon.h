#pragma once

// Included by the XML parsers only: it brings in the XML library.
#include <rapidxml_ns/rapidxml_ns.hpp>

#include <optional>
#include <string>
#include <vector>

#include "text/textlines/LineTable.h"

namespace yrkng {

typedef rapidxml_ns::xml_node<char> XmlNode;
typedef rapidxml_ns::xml_attribute<char> XmlAttribute;

// How often an attribute or child element may appear in checkNode: at most
// once, exactly once, any number of times (every value above 1 behaves as 2).
enum SubType_e { SUB_OPTIONAL = 0, SUB_MANDATORY = 1, SUB_MULTIPLE = 2 };
// The text an element may hold: exactly one text node, at least one, none;
// any other value switches the text checks off.
enum DataType_e { DATA_SINGLE = 0, DATA_MULTIPLE = 1, DATA_NONE = 2 };
// Attributes that no table row names: passed silently or reported one by one.
enum AttrsCheckingType_e { ATTRS_IGNORE_UNKNOWN = 0, ATTRS_REPORT_UNKNOWN = 1 };
// The input reader's severities.
enum MessageSeverity_e {
  SEVERITY_DEBUG = 1,
  SEVERITY_INFO = 2,
  SEVERITY_WARNING = 3,
  SEVERITY_ERROR = 4,
  SEVERITY_FATAL = 5
};

// One row of an element's table of allowed attributes or child elements. The
// name is compared with the name as written, namespace prefix included.
struct SubDef_s {
  std::string name;
  SubType_e type;
};
typedef std::vector<SubDef_s> SubDefTable;

// A single reusable row: every call overwrites the previous content.
class SubDefHelper {
 public:
  static SubDef_s& init(const std::string& name, SubType_e type);
};

// The base of every XML parser of the next-generation engine. It parses no
// XML itself: a document is parsed in place before a parser sees it, and the
// base checks elements against tables, reads typed values, reports into the
// input reader's error buffer and finds the line of any node in the text as
// it was read (where the parser's copy has terminators and condensed blanks).
class ParsersCommon {
 public:
  static constexpr unsigned char LOWER_TO_UPPER_DIFF = 32;

  ParsersCommon() = default;
  virtual ~ParsersCommon() = default;
  ParsersCommon(const ParsersCommon&) = delete;
  ParsersCommon& operator=(const ParsersCommon&) = delete;

  // Sends one message: with a line, the include chain and that line of the
  // current file are attached; without, nothing is.
  virtual void reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine, int line) const;
  void reportDebug(const std::string& text, bool withLine, int line) const;
  void reportInfo(const std::string& text, bool withLine, int line) const;
  void reportWarning(const std::string& text, bool withLine, int line) const;
  void reportError(const std::string& text, bool withLine, int line) const;
  void reportFatal(const std::string& text, bool withLine, int line) const;

  // Registers the text a document was parsed from: the text as read and the
  // parsed copy. Forgets the line ends of the previous text.
  void setXmlText(const char* text, const char* buffer);

  // Checks one element (or the document node) against its tables and reports
  // every violation; true when nothing was reported. A count of 0 with a null
  // table is an empty table.
  bool checkNode(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes, int nrOfElements,
                 const SubDef_s* elements, DataType_e dataType, AttrsCheckingType_e attrsChecking) const;
  bool checkNode(const XmlNode* node, const SubDefTable& attributes, const SubDefTable& elements,
                 DataType_e dataType, AttrsCheckingType_e attrsChecking) const;

  // The line of a node's or attribute's value (valueFirst) or name; the other
  // one when that text is empty; 0 when both are (and for the document node).
  int traceLine(const XmlNode* node, bool valueFirst) const;
  int traceLine(const XmlAttribute* attribute, bool valueFirst) const;
  // The 1-based line of a position inside the parsed copy; 0 without texts.
  int getLineNumber(const char* position) const;

  static bool stringEquals(const std::string& a, const std::string& b, bool caseSensitive);
  static bool stringEquals(const char* a, const char* b, bool caseSensitive);
  static std::string nodeTypeToStr(const XmlNode* node);

  // Typed values of an element's text or an attribute's value: true when a
  // value was delivered (the variable is written only then). The flag only
  // silences the report of a refused value.
  bool parseBoolean(const XmlNode* node, bool& value, bool report) const;
  bool parseBoolean(const XmlAttribute* attribute, bool& value, bool report) const;
  bool parseInteger(const XmlNode* node, int& value, bool report) const;
  bool parseInteger(const XmlAttribute* attribute, int& value, bool report) const;
  bool parseRealValue(const XmlNode* node, double& value, bool report) const;
  bool parseRealValue(const XmlAttribute* attribute, double& value, bool report) const;
  bool parseString(const XmlNode* node, std::string& value) const;
  bool parseString(const XmlAttribute* attribute, std::string& value) const;
  bool parseDateValue(const XmlNode* node, double& value, bool report) const;
  bool parseDateValue(const XmlAttribute* attribute, double& value, bool report) const;
  bool parseTimeValue(const XmlNode* node, double& value, bool report) const;
  bool parseTimeValue(const XmlAttribute* attribute, double& value, bool report) const;

  // The first child element or attribute of that name (case as the switches say).
  const XmlNode* findChild(const XmlNode* node, const char* name) const;
  const XmlAttribute* findAttribute(const XmlNode* node, const char* name) const;

 protected:
  // A value text read from an element (after its check) or an attribute
  // (refused when blank, with the type's context line); false when refused.
  bool elementText(const XmlNode* node, std::string& text) const;
  bool attributeText(const XmlAttribute* attribute, const char* context, std::string& text) const;
  // The kinds of value a typed reader delivers.
  enum class ValueKind { Boolean, Integer, Real, Date, Time };
  bool convertValue(const std::string& text, ValueKind kind, bool report, int line, double& value,
                    bool caseSensitive = false) const;
  // The absolute date of a text (IOR form: POR syntax only, whole seconds).
  bool convertDate(const std::string& text, bool report, int line, bool porSyntaxOnly, double& value) const;

  const char* xmlText = nullptr;
  const char* xmlBuffer = nullptr;
  bool caseSensitiveElements = false;
  bool caseSensitiveElementValues = false;
  bool caseSensitiveAttributes = false;
  bool caseSensitiveAttributeValues = false;
  // The line ends of xmlText, found at the first line asked for.
  mutable std::optional<utils::text::LineTable> lineTable;
};

// The number of lines before `offset` in `text`, plus one: CR LF, a lone LF and
// a lone CR each end one line. An offset of 0 or less is on line 1.
int countLinesBefore(const char* text, int offset);

}  // namespace yrkng
