#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/PositionDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace rapidxml_ns {
template <class Ch>
class xml_node;
template <class Ch>
class xml_attribute;
}  // namespace rapidxml_ns

namespace sims {

class EnvironmentHandler;
class DirectionDefinition;
class NamedReference;
class SurfaceDefinition;

// Base of every XML reader of the attitude module (pointing requests and their
// grammar variants, event definitions, attitude schedules). It holds what all
// of them share: the parse context, the document being read with its line
// numbers, the file names that messages quote, the table-driven element
// check, the readers of values with units, lists, times, integers, booleans
// and texts, and the readers of position, direction and surface definitions.
//
// Every reader returns a boolean and never throws. It reports a problem once,
// where it finds it, as an error with the file and line (a few as warnings),
// marks its failure and goes on reading, then adds its own context line at
// info level; callers add theirs after it, so context lines read innermost
// first. Names, keywords and units are compared without regard to ASCII case.
class FDXmlHandler : public MessageHandlerIF, public ConfigHandlerIF {
public:
  using XmlNode = rapidxml_ns::xml_node<char>;
  using XmlAttribute = rapidxml_ns::xml_attribute<char>;

  // The document being read; selects the file name that messages quote.
  enum ParseType_e : int {
    FIXED_DEFINITIONS = 0,
    USER_DEFINITIONS = 1,
    PREDEFINED_BLOCKS = 2,
    TIMELINE_BLOCKS = 3,
    EVENT_DEFINITIONS = 4,
    ATTITUDE_SCHEDULE = 5
  };
  static constexpr int NR_OF_PARSE_TYPES = 6;

  // How often an attribute or child element may occur.
  enum SubType_e { SUB_OPTIONAL = 0, SUB_MANDATORY = 1, SUB_REPEATABLE = 2 };
  // The text an element may carry.
  enum DataType_e { DATA_ONE = 0, DATA_REQUIRED = 1, DATA_NONE = 2 };

  // One row of an element table.
  struct SubDef_s {
    std::string name;
    SubType_e type;
  };
  using SubDefList = std::vector<SubDef_s>;

  // For readers that grow a table row by row.
  class SubDefHelper {
  public:
    static SubDef_s& init(const std::string& name, SubType_e type);
  };

  enum UnitType_e : int {
    UNIT_NONE = 0,
    UNIT_ANGLE = 1,
    UNIT_ANGULAR_VELOCITY = 2,
    UNIT_DISTANCE = 3,
    UNIT_DELTA_TIME = 4,
    UNIT_TORQUE = 5
  };

  // One unit: a value in it times the factor is the value in the internal
  // unit of its type (degrees, degrees per second, metres, seconds, Nm).
  struct UnitDef_s {
    UnitType_e unitType;
    const char* name;
    double factor;
  };
  static const UnitDef_s unitDefList[24];

  // Tolerance of the orthogonality checks of surface axes, degrees.
  static constexpr double ANGLE_MARGIN = 1.0e-6;
  // Definitions nested inside each other deeper than this are refused: the
  // readers and the definitions' own copies recurse once per level.
  static constexpr int MAX_DEFINITION_NESTING = 32;

  explicit FDXmlHandler(const ModuleRegistryIF* registry);
  virtual ~FDXmlHandler();
  FDXmlHandler(const FDXmlHandler&) = delete;
  FDXmlHandler& operator=(const FDXmlHandler&) = delete;

  // The element check: attributes, child elements and text of one node (of the
  // document node: its root element) against the tables; every problem is
  // reported as an error; true when there was none.
  bool checkNode(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes, int nrOfChildren,
                 const SubDef_s* children, DataType_e data) const;
  bool checkNode(const XmlNode* node, const SubDefList& attributes, const SubDefList& children,
                 DataType_e data) const;
  // The check of a node already checked against wider tables (the outer ones,
  // with the same data kind): reports only what these tables refuse and the
  // outer ones admit, a repeat the outer ones allow, and a mandatory item the
  // outer ones do not require; every other fault the outer check has reported.
  bool checkNodeWithin(const XmlNode* node, const SubDefList& outerAttributes, const SubDefList& outerChildren,
                       const SubDefList& attributes, const SubDefList& children, DataType_e data) const;

  // The file name to quote for the current parse context: one text shared by
  // every handler, valid until the next call.
  const std::string& traceFile() const;
  // The line of the node's or attribute's name, or of its value when
  // valueFirst (either falls back on the other when empty); 0 for the document.
  int traceLine(const XmlNode* node, bool valueFirst) const;
  int traceLine(const XmlAttribute* attribute, bool valueFirst) const;
  // Line (from 1) of a position in the parsed copy; 0 when there is none.
  int getLineNumber(const char* position) const;

  // Values. The result is written only on success.
  bool parseString(const XmlAttribute* attribute, std::string& value) const;
  bool parseString(const XmlNode* node, std::string& value) const;
  bool parseRealValue(const XmlNode* node, UnitType_e unitType, double& value) const;
  bool parseRealValue(const XmlNode* node, double& value) const;
  // The same on an element that may carry other attributes (the table holds "units").
  bool parseRealValue(const XmlNode* node, UnitType_e unitType, const SubDefList& attributes, double& value) const;
  bool parseAngle(const XmlNode* node, double& value) const;
  bool parseAngleVelocity(const XmlNode* node, double& value) const;
  bool parseDistance(const XmlNode* node, double& value) const;
  bool parseDeltaTime(const XmlNode* node, double& value) const;
  // Lists: a new array (delete[] by the caller) and its length.
  bool parseRealList(const XmlNode* node, UnitType_e unitType, int& count, double*& values) const;
  bool parseAnglesList(const XmlNode* node, int& count, double*& values) const;
  bool parseAnglesVelList(const XmlNode* node, int& count, double*& values) const;
  bool parseDistancesList(const XmlNode* node, int& count, double*& values) const;
  bool parseDeltaTimesList(const XmlNode* node, int& count, double*& values) const;
  // A negative line reports without file and line.
  bool convertToUnit(UnitType_e unitType, const std::string& unit, double value, double& result, int line) const;
  bool parseTimeValue(const XmlNode* node, double& time) const;
  bool parseTimeList(const XmlNode* node, int& count, double*& times) const;
  bool parseInteger(const XmlNode* node, int& value) const;
  bool parseInteger(const XmlAttribute* attribute, int& value) const;
  bool parseBoolean(const XmlNode* node, bool& value) const;
  bool parseBoolean(const XmlAttribute* attribute, bool& value) const;
  UnitType_e getNodeUnitType(const XmlNode* node, UnitType_e fallback) const;
  static bool getDefaultUnit(UnitType_e unitType, std::string& unit);
  static const char* unitTypeName(UnitType_e unitType);

  void shouldParseMsecsInAbsTimes(bool flag);
  void shouldUseMsecsInAbsTimes(bool flag);
  void shouldParseMsecsInRelTimes(bool flag);
  void shouldUseMsecsInRelTimes(bool flag);

  // Definitions. The caller owns the definition and keeps or drops it.
  bool parsePositionDef(const XmlNode* node, PositionDefinition& definition) const;
  bool parseCoordSystem(const XmlNode* node, PositionDefinition::PositionType_e& positionType) const;
  bool parseRectangularCoord(const XmlNode* node, double& x, double& y, double& z, int& frameId) const;
  bool parseOriginNode(const XmlNode* node, int& originId) const;
  bool parseSphericalCoord(const XmlNode* node, double& longitude, double& latitude, double& altitude,
                           std::string& surfaceName) const;
  bool parseDirectionDef(const XmlNode* node, DirectionDefinition& definition);
  bool parseSurfaceDef(const XmlNode* node, SurfaceDefinition& definition);
  bool parseSurfaceDefFrame(const XmlAttribute* attribute, int& frameId) const;

protected:
  // The attributes and children of a direction definition element.
  static const SubDefList& directionAttributes();
  static const SubDefList& directionChildren();

  // Look-ups under the case rules; the first match wins.
  const XmlAttribute* getAttribute(const XmlNode* node, const char* name) const;
  const XmlNode* getChild(const XmlNode* node, const char* name) const;
  std::vector<const XmlNode*> getChildren(const XmlNode* node, const char* name) const;
  bool isElementNamed(const XmlNode* node, const char* name) const;
  bool elementValueIs(const std::string& value, const char* keyword) const;
  bool attributeValueIs(const std::string& value, const char* keyword) const;
  static std::string nameOf(const XmlNode* node);
  static std::string textOf(const XmlNode* node);
  static std::string nameOf(const XmlAttribute* attribute);
  static std::string textOf(const XmlAttribute* attribute);

  // Messages of the readers: an error (or warning) at a line of the current
  // document, and an info context line without file and line.
  void errorAt(const std::string& text, int line) const;
  void warningAt(const std::string& text, int line) const;
  void infoAt(const std::string& text, int line) const;
  void context(const std::string& text) const;

  // Starts reading a document: installs the text, parses a private copy and
  // returns the document node. A text that is not well formed is reported as
  // errorHead followed by the XML library's description, at the line where it
  // stopped, and gives null. The copy lives until closeDocument (or the next
  // openDocument), which also forgets the text.
  const XmlNode* openDocument(const char* text, const std::string& errorHead);
  void closeDocument();

  // Closes the handler's document on every way out of a document reader.
  class DocumentScope {
  public:
    explicit DocumentScope(FDXmlHandler& reader) : handler(reader) {}
    ~DocumentScope() { handler.closeDocument(); }
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

  private:
    FDXmlHandler& handler;
  };

  void setTraceFile(ParseType_e context, const std::string& name);
  void resetTraceFile(ParseType_e context);

  const ModuleRegistryIF* registry;
  EnvironmentHandler* environmentHandler;
  ParseType_e parseType = FIXED_DEFINITIONS;
  bool insideDefinition = false;
  bool caseSensitiveElementNames = false;
  bool caseSensitiveElementValues = false;
  bool caseSensitiveAttributeNames = false;
  bool caseSensitiveAttributeValues = false;
  bool caseSensitiveReferences = false;
  bool caseSensitiveUnits = false;
  const char* sourceText = nullptr;
  char* parseBuffer = nullptr;
  TimeUtils::parse_msecs_e parseMsecsInAbsTimes = TimeUtils::PARSE_MSECS;
  TimeUtils::use_msecs_e useMsecsInAbsTimes = TimeUtils::NO_MSECS;
  TimeUtils::parse_msecs_e parseMsecsInRelTimes = TimeUtils::PARSE_MSECS;
  TimeUtils::use_msecs_e useMsecsInRelTimes = TimeUtils::NO_MSECS;
  // Definitions being read inside each other (positions, directions, surfaces).
  mutable int definitionDepth = 0;

private:
  // The element check; with outer tables, the check within them (checkNodeWithin).
  bool checkNodeAgainst(const XmlNode* node, int nrOfAttributes, const SubDef_s* attributes, int nrOfChildren,
                        const SubDef_s* children, DataType_e data, const SubDefList* outerAttributes,
                        const SubDefList* outerChildren) const;

  struct TraceFile_s {
    bool isSet = false;
    std::string name;
  };
  struct ParsedDocument;

  // Keeps count of the definitions being read inside each other.
  class NestingGuard {
  public:
    explicit NestingGuard(int& counter) : depth(counter) { ++depth; }
    ~NestingGuard() { --depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool tooDeep() const { return depth > MAX_DEFINITION_NESTING; }

  private:
    int& depth;
  };

  // The naming rules of positions, directions and surfaces (kind "Position",
  // "Direction", "Surface"): stores the name, or reports why it is refused or
  // missing and returns false.
  bool readDefinitionName(const XmlNode* node, const char* kind, NamedReference& definition) const;
  // The name, the reference and the predefined mark of a definition; a name
  // fault sets `failed`. A reference equal to the keyword (when one is given)
  // names no definition and sets `isKeyword`. False, after the context line,
  // when the reference cannot be read.
  bool readDefinitionHead(const XmlNode* node, const char* kind, NamedReference& definition,
                          const std::string& contextText, bool& failed, const char* keyword = nullptr,
                          bool* isKeyword = nullptr) const;
  bool namesTarget(const XmlAttribute* attribute, const std::string& targetName, const char* invalid,
                   const char* allowed) const;
  void reportNestingTooDeep(const XmlNode* node, const std::string& contextText) const;
  // The context line of a definition reader by parse context.
  std::string definitionContext(const char* kind) const;
  bool reportBlank(const std::string& text, const char* head, int line) const;
  bool readInteger(const std::string& text, int line, int& value) const;
  bool readBoolean(const std::string& text, int line, bool caseSensitive, bool& value) const;
  // The text of an attribute, which may not be empty; the context follows the error.
  bool attributeText(const XmlAttribute* attribute, const char* contextText, std::string& text) const;
  bool readReal(const std::string& text, double& value) const;
  bool applyUnits(const XmlNode* node, UnitType_e unitType, bool isList, const std::string& contextText,
                  double& factor) const;

  TraceFile_s traceFiles[NR_OF_PARSE_TYPES];
  std::size_t sourceLength = 0;
  std::unique_ptr<ParsedDocument> parsedDocument;
};

}  // namespace sims
