/*
 * Reads the planning element of a block into the block's planning metadata. parsePlanning drives
 * the work: it checks the element, applies the attributes through setters, reads the source and
 * the observations, and last collects the remaining children as name/value pairs. An error flag
 * runs through these steps, so later parts are still examined after many faults. Children with
 * structure of their own are kept as printed XML under a marked name, so their content is not
 * flattened.
 */
#include "attitude/config/StringUtils.h"
#include "attitude/xml/FDXmlParserZorix.h"

#include <rapidxml_ns/rapidxml_ns.hpp>
#include <rapidxml_ns/rapidxml_ns_print.hpp>

#include <algorithm>
#include <iterator>

namespace sims {

namespace {

using Planning = BlockMetadataPlanning;

// A rapidxml node list can also hold text, comments and other non-element nodes, so loops over
// siblings need this test.
bool isElement(const FDXmlHandler::XmlNode* node) { return node->type() == rapidxml_ns::node_element; }

// The comparison is exact and respects letter case.
bool isListed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The planning attributes of a block, its source and observations, and every
// further child as a name/value pair the writer gives back. Timeline blocks
// are not checked against the element table: their further children are
// planning data of their own.
bool FDXmlParserZorix::parsePlanning(const XmlNode* node, BlockDefinition& definition) {
  bool error = false;
  if (parseType != TIMELINE_BLOCKS && !checkNode(node,
                                                 {{"isMaintenance", SUB_MANDATORY},
                                                  {"hasInternalSlews", SUB_MANDATORY},
                                                  {"allowAttitude", SUB_MANDATORY},
                                                  {"allowHgaRequest", SUB_MANDATORY},
                                                  {"allowMgaRequest", SUB_OPTIONAL},
                                                  {"resetWheelMomentum", SUB_OPTIONAL}},
                                                 {{"borderSlewDurationBefore", SUB_OPTIONAL},
                                                  {"intSlewDurationBefore", SUB_OPTIONAL},
                                                  {"intSlewDurationAfter", SUB_OPTIONAL},
                                                  {"borderSlewDurationAfter", SUB_OPTIONAL},
                                                  {"source", SUB_OPTIONAL}},
                                                 DATA_NONE)) {
    error = true;
  }
  if (!isPlanningNodeAllowed(planningAllowed, parseType, node)) error = true;
  // The chain stops at the first setter that returns false, and parsing ends there without reading
  // source, observations or further children. A setter can also raise error and return true, in
  // which case the fault is remembered and the work goes on.
  if (!setIsMaintenanceBlock(node, definition, error) || !setHasInternalSlews(node, definition, error) ||
      !setAllowAttitude(node, definition, error) || !setAllowHgaRequest(node, definition, error) ||
      !setAllowMgaRequest(node, definition, error) || !setResetWheelMomentum(node, definition, error)) {
    return false;
  }
  if (const XmlNode* source = getChild(node, "source")) {
    if (!parseMetadataPlanningSourceNode(source, definition, error)) error = true;
  }
  if (const XmlNode* observations = getChild(node, "observations")) {
    if (!parsePlanningObservationsNode(observations, definition)) error = true;
  }
  const Planning::NameValueList subNodes = buildPlanningSubNodes(node, Planning::getIgnoredPlanningSubNodes());
  // An empty list is not stored, so it does not replace pairs the block already has.
  if (!subNodes.empty()) definition.getBlockMetadataPlanning()->setMetadataPlanningSubNodes(subNodes);
  if (error) context("When parsing timeline block metadata source");
  return !error;
}

// The instrument, observation and event state the block comes from; kept
// only when the planning element has no fault.
bool FDXmlParserZorix::parseMetadataPlanningSourceNode(const XmlNode* node, BlockDefinition& definition,
                                                       bool& error) {
  Planning::BlockDefPlanningSourceMetadata_s source;
  // Each row ties an element name to the member that receives its text, so a new text item needs
  // only a new row. endsAtOnce marks an item whose empty value stops the reading; an empty value
  // in the other rows still lets later items be checked.
  const struct {
    const char* name;
    std::string Planning::BlockDefPlanningSourceMetadata_s::*text;
    bool endsAtOnce;
  } items[] = {{"inst_name", &Planning::BlockDefPlanningSourceMetadata_s::instName, false},
               {"obs_name", &Planning::BlockDefPlanningSourceMetadata_s::obsName, false},
               {"obsYrkEventState", &Planning::BlockDefPlanningSourceMetadata_s::obsYrkEventState, true}};
  for (const auto& item : items) {
    const XmlNode* child = getChild(node, item.name);
    if (child == nullptr) continue;
    source.*item.text = textOf(child);
    if (!(source.*item.text).empty()) continue;
    errorAt(std::string("Node \"") + item.name + "\" has been defined but the value is empty", traceLine(child, true));
    error = true;
    if (item.endsAtOnce) return false;
  }
  // error is the caller's running flag, not a local one. A fault found earlier in the planning
  // element therefore also keeps a well-formed source from being stored.
  if (error) return false;
  definition.getBlockMetadataPlanning()->setPlanningSourceMetaData(source);
  return true;
}

bool FDXmlParserZorix::parsePlanningObservationsNode(const XmlNode* node, BlockDefinition& definition) {
  if (!checkNode(node, {{"designer", SUB_OPTIONAL}}, {{"observation", SUB_REPEATABLE}}, DATA_NONE)) return false;
  Planning* planning = definition.getBlockMetadataPlanning();
  if (const XmlAttribute* designer = getAttribute(node, "designer")) {
    std::string value;
    if (!parseString(designer, value)) {
      errorAt("Cannot parse observations designer value.", traceLine(designer, true));
      return false;
    }
    if (planning->hasMetadataPlanningSubNodes("designer")) {
      errorAt("Cannot parse observations designer, designer node already found.", traceLine(designer, true));
    } else {
      planning->addMetadataPlanningSubNodes("designer", value);
    }
  }
  const std::vector<std::string> known = Planning::getKnownObservationSubNodes();
  std::vector<Planning::NameValueList> observations;
  // Each observation element adds one list, even if it holds nothing but times, so the emptiness
  // test below counts elements and not pairs.
  for (const XmlNode* observation : getChildren(node, "observation")) {
    Planning::NameValueList pairs;
    for (const XmlNode* child = observation->first_node(); child != nullptr; child = child->next_sibling()) {
      const std::string name = nameOf(child);
      // The times come from the block itself.
      if (!isElement(child) || StringUtils::equals(name, "startTime", false) ||
          StringUtils::equals(name, "endTime", false)) {
        continue;
      }
      // Listed names are stored as plain text. Any other child goes through with leaf false and is
      // kept as XML even when it holds only text.
      pairs.push_back(isListed(known, name) ? Planning::NameValue(name, textOf(child))
                                            : getNodeNameAndValue(child, false));
    }
    observations.push_back(pairs);
  }
  if (observations.empty()) {
    errorAt("Expected observations inside observation node at planning node.", traceLine(node, false));
    return false;
  }
  planning->setMetadataObservations(observations);
  return true;
}

Planning::NameValueList FDXmlParserZorix::buildPlanningSubNodes(const XmlNode* planning,
                                                                const std::vector<std::string>& ignored) const {
  Planning::NameValueList pairs;
  for (const XmlNode* child = planning->first_node(); child != nullptr; child = child->next_sibling()) {
    if (!isListed(ignored, nameOf(child))) pairs.push_back(getNodeNameAndValue(child, true));
  }
  return pairs;
}

// With leaf true, a node without child elements gives its name and text: <a>3</a> becomes "a" and
// "3". With leaf false, or with a child element inside, the same function gives "@a" and the
// printed element, tags included.
Planning::NameValue FDXmlParserZorix::getNodeNameAndValue(const XmlNode* node, bool leaf) const {
  bool hasChildElement = false;
  // The loop ends at the first child element, since one is enough to rule out the plain text form.
  for (const XmlNode* child = node->first_node(); child != nullptr && !hasChildElement; child = child->next_sibling()) {
    hasChildElement = isElement(child);
  }
  if (leaf && !hasChildElement) return {nameOf(node), textOf(node)};
  std::string xml;
  rapidxml_ns::print(std::back_inserter(xml), *node);
  // The "@" tells a reader of the pairs that the value is markup and not text, so the prefix and
  // the printed form must stay together.
  return {"@" + nameOf(node), xml};
}

}  // namespace sims
