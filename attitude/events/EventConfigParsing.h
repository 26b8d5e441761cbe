#pragma once

// Shared by the two halves of the event element reader and the aggregate
// reader; not part of the handler's interface.

#include "attitude/events/EventHandler.h"

namespace sims {

namespace eventreader {

// The children an event element may carry at all, in the order of the
// element's general list.
enum Child_e : int {
  OUTPUT_UNIT,
  MIN_VALUE,
  MAX_VALUE,
  THRESHOLD,
  INVERTED,
  GET_PROFILE,
  TIME_STEP,
  FOV_TYPE,
  BORESIGHT,
  REF_AXIS,
  DIAMETER,
  WIDTH,
  HEIGHT,
  FOV_X_POINTS,
  FOV_Y_POINTS,
  NUM_HEIGHT_POINTS,
  NUM_WIDTH_POINTS,
  INCLUDE_SKY,
  ILLUM_THRESHOLD,
  OBJECT,
  TARGET,
  PLANE_X,
  PLANE_Y,
  AREA_RADIUS,
  AREA_ANGLE,
  THERMAL_TYPE,
  MIN_SUN_ANGLE,
  MIN_INCLUSIVE,
  MAX_SUN_ANGLE,
  MAX_INCLUSIVE,
  MIN_SUN_ELEV,
  PANEL_TYPE,
  PANEL_NORMAL,
  SURFACE,
  SEVERITY,
  NR_OF_CHILDREN
};

extern const char* const kChildNames[NR_OF_CHILDREN];

// `name` and `type`, both mandatory.
const FDXmlHandler::SubDefList& identityAttributes();
// Every child, optional.
const FDXmlHandler::SubDefList& generalList();
// Every child but the severity, optional.
const FDXmlHandler::SubDefList& aggregateChildren();

}  // namespace eventreader

// The working state of one event element read.
struct EventHandler::ParseState {
  ParseState(const XmlNode* element, EventConfig_s& event) : node(element), record(event) {}

  const XmlNode* node;
  EventConfig_s& record;
  std::string contextText = "When parsing event definition";
  bool failed = false;
  const XmlAttribute* typeAttribute = nullptr;
  FDXmlHandler::SubDefList kindList;
  bool admitsObject = false;
  // The first child of each name; a child refused and dropped is null from then on.
  const XmlNode* children[eventreader::NR_OF_CHILDREN] = {};
  // The event's object is the environment's target body; a landmark.
  bool targetBody = false;
  bool landmark = false;

  const EventDef_s& kind() const { return eventDefList[record.type]; }
  const XmlNode* child(int which) const { return children[which]; }
  void drop(int which) { children[which] = nullptr; }
};

}  // namespace sims
