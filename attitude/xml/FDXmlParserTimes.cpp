#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

bool FDXmlParser::parseTimeNode(const XmlNode* node, ParseOption_e option, ExtEventTimeline* store,
                                double& time) const {
  if (option == BLOCK_MODE) return parseRelativeTimeNode(node, time);
  if (option == TIMELINE_MODE) return parseEventAbsTimeNode(node, store, time);
  return true;
}

bool FDXmlParser::parseRelativeTimeNode(const XmlNode* node, double& time) const {
  if (!checkNode(node, {{"units", SUB_MANDATORY}}, {}, DATA_ONE)) return false;
  time = 0.0;
  if (!parseRealValue(node, UNIT_DELTA_TIME, time)) return false;
  if (time < 0.0) {
    errorAt("Negative time not allowed", traceLine(node, true));
    return false;
  }
  return true;
}

// A plain absolute time when the element carries text, otherwise the time of
// an occurrence of an external event plus a delta.
bool FDXmlParser::parseEventAbsTimeNode(const XmlNode* node, ExtEventTimeline* store, double& time) const {
  if (node->value_size() > 0) {
    if (!checkNode(node, {}, {}, DATA_ONE)) {
      context("Only a single absolute time value is expected");
      return false;
    }
    return parseTimeValue(node, time);
  }
  if (!checkNode(node,
                 {{"ref", SUB_MANDATORY}},
                 {{"event", SUB_MANDATORY}, {"count", SUB_MANDATORY}, {"eventDelta", SUB_MANDATORY}}, DATA_NONE)) {
    return false;
  }
  bool error = false;
  const XmlAttribute* ref = getAttribute(node, "ref");
  std::string reference;
  if (!parseString(ref, reference)) {
    context("Parsing the ref attribute");
    error = true;
  } else if (!attributeValueIs(reference, "fromEvent")) {
    errorAt("Only 'fromEvent' value is allowed as reference", traceLine(ref, true));
    error = true;
  }
  const XmlNode* eventNode = getChild(node, "event");
  std::string eventName;
  if (!parseString(eventNode, eventName)) {
    reportError("Event element shall be a string", std::string(), 0);
    error = true;
  }
  int count = 0;
  if (!parseInteger(getChild(node, "count"), count)) {
    reportError("Event count shall be an integer number", std::string(), 0);
    error = true;
  }
  double delta = 0.0;
  if (!parseRealValue(getChild(node, "eventDelta"), UNIT_DELTA_TIME, delta)) error = true;
  if (error) return false;
  // An occurrence the store does not hold has no time: refuse the node rather
  // than place the block at the store's not-found answer.
  double eventTime = 0.0;
  if (store == nullptr || !store->getEventTime(eventName, count, eventTime)) {
    errorAt("Occurrence " + std::to_string(count) + " of event " + eventName + " not found", traceLine(eventNode, true));
    return false;
  }
  time = eventTime + delta;
  return true;
}

}  // namespace sims
