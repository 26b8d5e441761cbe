#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRKNG/src/Parsers/ParserInterfaces.h"
#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"

namespace yrkng {

// One XML element name of the event definitions and the definitions that
// use it, each with the state it stands for, keyed by POR label ("-" for a
// definition without one). Keys are unique inside an element.
class XMLEventElement {
 public:
  explicit XMLEventElement(const std::string& elementName) : name(elementName) {}
  const std::string& getElementName() const { return name; }
  // False when the key is already there.
  bool addEvent(EHEventState_t state, EHEventDef_t* definition, const std::string& key);
  // State 0 first; true with the key's state and definition when present.
  bool getEvent(EHEventState_t& state, EHEventDef_t*& definition, const std::string& key) const;

 private:
  struct Item {
    std::string key;
    EHEventState_t state;
    EHEventDef_t* definition;
  };
  std::string name;
  std::vector<Item> items;
};

// Reads an XML input event file into the event handler: every event element
// becomes an input occurrence of the definition its name and "id" select,
// with its count, ground-station attributes, duration and properties; event
// driven resources receive a profile point per matching property. The
// vocabulary comes from the definitions loaded at the first parse. Messages go
// to the event handler's buffer at the line of the file.
class EventParser : public ParsersCommon, public XmlEventsParser {
 public:
  EventParser() = default;
  ~EventParser() override = default;

  void parseEventsFile(const char* text) override;
  void createEventElements();
  bool parseHeader(const XmlNode* node);
  bool parseEvents(const XmlNode* node);
  bool parseEventElement(const XmlNode* node);
  XMLEventElement* getElementDefinition(const std::string& name) const;

  static bool isStartOption(EHEventState_t state, const EHEventProperty_t* property);
  static bool isEndOption(EHEventState_t state, const EHEventProperty_t* property);

  void reportMessage(MessageSeverity_e severity, const std::string& text, bool withLine, int line) const override;

  // Numbers every input occurrence with its position, sorts the list stably
  // (initial values first, then by time; at one time an end of a counted event
  // before the start of a later count of the same item) and renumbers the
  // handler's references.
  static void sortEvents();
  // Debugging dumps to standard output: every input occurrence ("Time: ...
  // Event Name: ..."), and the points the event file gave each event-driven
  // resource of the configuration.
  static void printAllEvents();
  static void printAllResources();

 private:
  EHPropertyValue_t* createEventProperty(EHEventItem_t* occurrence, const char* name, const std::string& text) const;
  EHPropertyValue_t* createEventProperty(EHEventItem_t* occurrence, const char* name, double value) const;
  bool parseDurationAttr(const XmlAttribute* attribute, double& value) const;
  bool parseRealAttr(const XmlAttribute* attribute, double& value) const;
  void parseEventAttr(const XmlAttribute* attribute, const EHEventProperty_t* property, EHEventItem_t* occurrence,
                      bool& error) const;
  void checkSchemaAttributes(const XmlNode* root) const;
  static void updateResourceList(const EHEventItem_t* occurrence, double time);
  static void sortResourceLists();

  std::vector<std::unique_ptr<XMLEventElement>> elements;
  bool elementsCreated = false;
};

// Registers the parser's factory with the parsers manager (the manager
// creates the parser when it registers the parse-events hook).
void registerEventParserFactory();

}  // namespace yrkng
