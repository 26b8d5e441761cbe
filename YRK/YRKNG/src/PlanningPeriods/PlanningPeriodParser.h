#pragma once

#include <string>

#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"

namespace yrkng {

class FileSet;
class PlanningPeriodDef;
struct FileTemplate_s;
struct UserFilter;
struct templateAttribute_s;

// Reads the planning-period definition file ("planningPeriodDef") into the
// registry: its definitions, template attributes and file sets, each checked
// element by element. Every message goes to the configuration reader's error
// buffer at the line of its element or attribute. Element and attribute
// names are matched in any letter case, except the root's children, the file
// set's "segmentation" and "filter" and the filter's attributes, which are
// read only under their exact spelling.
class PlanningPeriodParser : public ParsersCommon {
public:
  PlanningPeriodParser() = default;

  // True when every element was accepted; what was accepted is registered
  // whatever the result. An empty text is accepted at once.
  bool parsePlanningPeriodDefFile(const char* text);
  // A new definition owned by the caller, or null after a reported error.
  PlanningPeriodDef* parsePlanningPeriod(const XmlNode* element);
  bool parseTemplateAttribute(const XmlNode* element, templateAttribute_s& attribute);
  // A new file set owned by the caller, or null after a reported error.
  FileSet* parseFileSet(const XmlNode* element);
  bool parseTemplate(const XmlNode* element, FileTemplate_s& fileTemplate);
  bool parseUserFilter(const XmlNode* element, UserFilter& filter);

  void reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine, int line) const override;

private:
  bool parseTimeElement(const XmlNode* element, PlanningPeriodDef& definition);
  bool parseChildElement(const XmlNode* element, PlanningPeriodDef& definition);
  bool parseSegmentation(const XmlNode* element, FileSet& fileSet);
  bool parseParameter(const XmlNode* element, FileTemplate_s& fileTemplate);
  void reportErrorAt(const XmlNode* element, const std::string& text) const;
  void reportErrorAt(const XmlAttribute* attribute, const std::string& text) const;

  std::string copy_;  // the parsed copy of the text, kept for line lookups
};

// The first child element or attribute spelt exactly so.
const XmlNode* findExactChild(const XmlNode* node, const char* name);
const XmlAttribute* findExactAttribute(const XmlNode* node, const char* name);

}  // namespace yrkng
