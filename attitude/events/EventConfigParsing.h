#pragma once

// Shared by the two halves of the event element reader and the aggregate
// reader; not part of the handler's interface.

#include "attitude/events/EventHandler.h"

namespace sims {

namespace eventreader {

// The children an event element may carry at all, in the order of the
// element's general list.
enum Child_e : int {
  EL_OUTPUT_UNIT,
  EL_MIN_VALUE,
  EL_MAX_VALUE,
  EL_THRESHOLD,
  EL_INVERTED,
  EL_GET_PROFILE,
  EL_TIME_STEP,
  EL_FOV_TYPE,
  EL_BORESIGHT,
  EL_REF_AXIS,
  EL_DIAMETER,
  EL_WIDTH,
  EL_HEIGHT,
  EL_FOV_X_POINTS,
  EL_FOV_Y_POINTS,
  EL_NUM_HEIGHT_POINTS,
  EL_NUM_WIDTH_POINTS,
  EL_INCLUDE_SKY,
  EL_ILLUM_THRESHOLD,
  EL_OBJECT,
  EL_TARGET,
  EL_PLANE_X,
  EL_PLANE_Y,
  EL_AREA_RADIUS,
  EL_AREA_ANGLE,
  EL_THERMAL_TYPE,
  EL_MIN_SUN_ANGLE,
  EL_MIN_INCLUSIVE,
  EL_MAX_SUN_ANGLE,
  EL_MAX_INCLUSIVE,
  EL_MIN_SUN_ELEV,
  EL_PANEL_TYPE,
  EL_PANEL_NORMAL,
  EL_SURFACE,
  EL_SEVERITY,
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
