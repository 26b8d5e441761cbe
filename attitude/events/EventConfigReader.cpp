/*
 * Reads one event element up to its value limits and flags, then hands the same ParseState to
 * readGeometry for the rest. The order is fixed by dependencies: the type selects a row of the
 * event table, that row decides which children are admitted, which defaults are installed and
 * which units apply, and the units are needed before periodic limits can be brought into range.
 * Children are addressed by enum index, with one name table linking the indices to the XML names.
 */
#include "attitude/events/EventConfigParsing.h"
#include "attitude/events/PeriodicRange.h"

#include "attitude/config/StringUtils.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace eventreader {

// Indexed by Child_e, so the two orders must match: EL_FOV_TYPE is 7 and the entry at position 7
// is "fovType". One name too many does not compile, but one too few leaves a null pointer at the
// end. Insert a new child at the same position in both.
const char* const kChildNames[NR_OF_CHILDREN] = {
    "outputUnit",  "minValue",        "maxValue",       "threshold",  "inverted",       "getProfile",  "timeStep",
    "fovType",     "boresight",       "refAxis",        "diameter",   "width",          "height",      "fovXPoints",
    "fovYPoints",  "numHeightPoints", "numWidthPoints", "includeSky", "illumThreshold", "object",      "target",
    "planeX",      "planeY",          "areaRadius",     "areaAngle",  "thermalType",    "minSunAngle", "minInclusive",
    "maxSunAngle", "maxInclusive",    "minSunElev",     "panelType",  "panelNormal",    "surface",     "severity"};

namespace {

// Takes a prefix of the name table, so what a list contains depends on the order of Child_e.
FDXmlHandler::SubDefList optionalChildren(int count) {
  FDXmlHandler::SubDefList list;
  for (int i = 0; i < count; ++i) list.push_back({kChildNames[i], FDXmlHandler::SUB_OPTIONAL});
  return list;
}

}  // namespace

const FDXmlHandler::SubDefList& identityAttributes() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The two lists below work the same way.
  static const FDXmlHandler::SubDefList attributes{{"name", FDXmlHandler::SUB_MANDATORY},
                                                   {"type", FDXmlHandler::SUB_MANDATORY}};
  return attributes;
}

const FDXmlHandler::SubDefList& generalList() {
  static const FDXmlHandler::SubDefList list = optionalChildren(NR_OF_CHILDREN);
  return list;
}

const FDXmlHandler::SubDefList& aggregateChildren() {
  // The index of the severity serves as the count: 34 of the 35 names are taken. This leaves out
  // the severity just as long as it remains the last child.
  static const FDXmlHandler::SubDefList list = optionalChildren(EL_SEVERITY);
  return list;
}

}  // namespace eventreader

using namespace eventreader;

namespace {

bool isOneOf(EventHandler::EventType_e type, std::initializer_list<EventHandler::EventType_e> kinds) {
  for (auto kind : kinds) {
    if (type == kind) return true;
  }
  return false;
}

bool isWmm(EventHandler::EventType_e type) { return EventHandler::isWmmGravityGradientTorqueEvent(type); }

}  // namespace

// One event element into one record. The first gates (identity, the kind's
// element list, the kind check) give up at once; past them every check only
// marks the failure, so that one pass reports every problem of the element,
// and the reader gives up once, at its end.
bool EventHandler::readEventConfig(const XmlNode* node, EventConfig_s& record, const std::string* memberName) {
  initialiseEventConfig(record);
  // The state refers to the caller's record, so fields are written as they are read. After a false
  // result the record may be partly filled.
  ParseState state(node, record);
  // Failure does not return yet, because reading the identity first lets the closing context line
  // name the event.
  if (!checkNode(node, identityAttributes(), generalList(), DATA_NONE)) state.failed = true;
  readIdentity(state, memberName);
  if (state.failed) {
    context(state.contextText);
    return false;
  }
  if (!buildKindList(state)) {
    context(state.contextText);
    return false;
  }
  // The second check uses the kind's own list. A child that is known in general but does not
  // belong to this type, such as a diameter on a distance event, gets through the first check and
  // is caught here.
  if (!checkNode(node, identityAttributes(), state.kindList, DATA_NONE)) {
    context(state.contextText);
    return false;
  }
  // The lookups wait until the element has passed both checks. From here on the steps use this
  // table and not the XML, which is what makes dropping a child effective.
  for (int i = 0; i < NR_OF_CHILDREN; ++i) state.children[i] = getChild(node, kChildNames[i]);
  // Must precede readValueRange, which scales the kind's period by these factors.
  readUnitFactors(state);
  readValueRange(state);
  readValueFlags(state);
  return readGeometry(state);
}

// The name (unique among the events configured so far, checked only when the
// element passed its general check) and the kind.
void EventHandler::readIdentity(ParseState& state, const std::string* memberName) {
  // Taken before the reads below can set the flag, so it reflects the general check alone.
  const bool checked = !state.failed;
  const XmlAttribute* nameAttribute = getAttribute(state.node, "name");
  if (nameAttribute != nullptr) {
    std::string name;
    if (memberName != nullptr) {
      // An aggregate member's name replaces the attribute's text, but the attribute still has to
      // be present for the name to be taken over.
      name = *memberName;
    } else if (!parseString(nameAttribute, name)) {
      state.failed = true;
    }
    if (!name.empty()) {
      state.record.name = name;
      state.contextText = "When parsing definition of event " + name;
      if (checked) {
        // Compares with the events stored so far and does not stop at the first match.
        for (const auto& event : eventConfigs) {
          if (!StringUtils::equals(event.name, name, caseSensitiveReferences)) continue;
          errorAt("Event definition name " + name + " already found", traceLine(nameAttribute, true));
          state.failed = true;
        }
      }
    }
  }
  state.typeAttribute = getAttribute(state.node, "type");
  // No failure is marked here: the type is listed as mandatory, so its absence is a matter for
  // checkNode.
  if (state.typeAttribute == nullptr) return;
  std::string typeText;
  if (!parseString(state.typeAttribute, typeText)) {
    state.failed = true;
    return;
  }
  // The row number becomes the enum value, so the table must be in the order of EventType_e. Row 0
  // is skipped and cannot be selected by name.
  for (int row = 1; row < NR_OF_EVENT_TYPES; ++row) {
    if (StringUtils::equals(typeText, eventDefList[row].name, caseSensitiveAttributeValues)) {
      state.record.type = static_cast<EventType_e>(row);
      return;
    }
  }
  errorAt("Invalid event type " + typeText, traceLine(state.typeAttribute, true));
  state.failed = true;
}

// The children the kind admits, built from the kind table's columns; the
// default directions are installed on the way.
bool EventHandler::buildKindList(ParseState& state) {
  const EventType_e type = state.record.type;
  const EventDef_s& kind = state.kind();
  auto add = [&state](int child, SubType_e occurrence) {
    state.kindList.push_back(SubDefHelper::init(kChildNames[child], occurrence));
  };
  auto addAll = [&add](std::initializer_list<int> children, SubType_e occurrence) {
    for (int child : children) add(child, occurrence);
  };
  // A default that cannot be installed marks the failure, but the list is still completed, so
  // several failing defaults are reported together.
  auto setDefault = [this, &state](bool installed, const char* failure) {
    if (installed) return;
    context(failure);
    state.failed = true;
  };

  if (kind.isParametric) {
    if (kind.unitType != UNIT_NONE) add(EL_OUTPUT_UNIT, SUB_OPTIONAL);
    addAll({EL_MIN_VALUE, EL_MAX_VALUE, EL_THRESHOLD}, SUB_OPTIONAL);
  }
  add(EL_INVERTED, SUB_OPTIONAL);
  if (kind.isParametric) addAll({EL_GET_PROFILE, EL_TIME_STEP}, SUB_OPTIONAL);
  if (kind.needsFov) add(EL_FOV_TYPE, SUB_MANDATORY);
  // The default goes into the record before any child is read. readDirectionChild replaces it
  // later if the element carries its own direction.
  if (kind.needsFov || isOneOf(type, {ANGULAR_DISTANCE, LIMB_ANG_DIST, LIMB_ROTATION, TARGET_PHASE_ANGLE,
                                      TARGET_SUN_ELEVATION, TARGET_LOCAL_TIME})) {
    add(EL_BORESIGHT, SUB_OPTIONAL);
    setDefault(setDefaultBoresight(state.record), "When setting the event default boresight");
  }
  if (kind.needsFov || isOneOf(type, {OBJECT_ANGULAR_SIZE, LIMB_ROTATION})) {
    add(EL_REF_AXIS, SUB_OPTIONAL);
    setDefault(setDefaultRefAxis(state.record), "When setting the event default reference axis");
  }
  if (kind.needsFov) {
    addAll({EL_DIAMETER, EL_WIDTH, EL_HEIGHT, EL_FOV_X_POINTS, EL_FOV_Y_POINTS, EL_NUM_HEIGHT_POINTS,
            EL_NUM_WIDTH_POINTS, EL_INCLUDE_SKY, EL_ILLUM_THRESHOLD},
           SUB_OPTIONAL);
  }
  if (isOneOf(type, {DISTANCE_TO_OBJECT, OBJECT_ONEWAY_LIGHTTIME, OBJECT_ANGULAR_SIZE, OBJECT_OCCULTATION,
                     PARTIAL_OBJ_IN_FOV}) ||
      isWmm(type)) {
    add(EL_OBJECT, SUB_MANDATORY);
    state.admitsObject = true;
  } else if (type == FULL_OBJ_IN_FOV) {
    // Both are optional in the list because either will do. That exactly one is given is checked
    // in checkConsistency, as a list cannot express it.
    addAll({EL_OBJECT, EL_TARGET}, SUB_OPTIONAL);
    state.admitsObject = true;
  }
  if (isOneOf(type, {ANGULAR_DISTANCE, TARGET_AZIMUTH, TARGET_ELEVATION})) add(EL_TARGET, SUB_MANDATORY);
  if (kind.needsFov) addAll({EL_AREA_RADIUS, EL_AREA_ANGLE}, SUB_OPTIONAL);
  if (isOneOf(type, {TARGET_AZIMUTH, TARGET_ELEVATION})) {
    add(EL_PLANE_X, SUB_OPTIONAL);
    setDefault(setDefaultPlaneX(state.record), "When setting the event default plane X");
    add(EL_PLANE_Y, SUB_OPTIONAL);
    setDefault(setDefaultPlaneY(state.record), "When setting the event default plane Y");
  }
  if (type == THERMAL_CONSTRAINT) {
    addAll({EL_THERMAL_TYPE, EL_MIN_SUN_ANGLE, EL_MIN_INCLUSIVE, EL_MAX_SUN_ANGLE, EL_MAX_INCLUSIVE}, SUB_MANDATORY);
  }
  if (isOneOf(type, {PANEL_ILLUMINATION, PANEL_SAA})) {
    add(EL_PANEL_TYPE, SUB_MANDATORY);
    // Optional because it depends on the panel type's value, which is not known yet; readPanel
    // enforces the link.
    add(EL_PANEL_NORMAL, SUB_OPTIONAL);
  }
  // Optional even for kinds that need a surface, since a default surface may serve instead.
  if (kind.needsSurface) add(EL_SURFACE, SUB_OPTIONAL);
  add(EL_SEVERITY, SUB_OPTIONAL);
  return !state.failed;
}

// The factors that take a value from the internal unit of the kind's unit
// type into its default unit and into the event's output unit.
void EventHandler::readUnitFactors(ParseState& state) {
  EventConfig_s& record = state.record;
  const EventDef_s& kind = state.kind();
  if (kind.isParametric) {
    record.defaultUnitScale = 1.0;
    record.outputUnitScale = 1.0;
    if (kind.unitType != UNIT_NONE && !kind.defaultUnit.empty()) {
      double factor = 0.0;
      if (convertToUnit(kind.unitType, kind.defaultUnit, 1.0, factor, -1)) {
        // The conversion tells how many internal units one given unit holds, so the scale is its
        // inverse: a factor of 1000 gives 0.001. The output scale starts out equal and changes if
        // the element names a unit of its own. The line is -1 because the unit comes from the
        // table and not from the element.
        record.defaultUnitScale = 1.0 / factor;
        record.outputUnitScale = 1.0 / factor;
      } else {
        context("In event definition table");
        state.failed = true;
      }
    }
  }
  const XmlNode* outputUnit = state.child(EL_OUTPUT_UNIT);
  if (outputUnit == nullptr) return;
  std::string unit;
  if (!parseString(outputUnit, unit)) {
    state.failed = true;
    return;
  }
  record.outputUnit = unit;
  record.outputUnitDefined = true;
  double factor = 0.0;
  if (convertToUnit(kind.unitType, unit, 1.0, factor, traceLine(outputUnit, true))) {
    // Replaced on success alone; otherwise the scale of the default unit remains.
    record.outputUnitScale = 1.0 / factor;
  } else {
    state.failed = true;
  }
}

// Limits (periodic ones brought into the kind's range in the output unit),
// their consistency, and the threshold.
void EventHandler::readValueRange(ParseState& state) {
  EventConfig_s& record = state.record;
  const EventDef_s& kind = state.kind();
  const XmlNode* minNode = state.child(EL_MIN_VALUE);
  const XmlNode* maxNode = state.child(EL_MAX_VALUE);
  auto readLimit = [&](const XmlNode* node, double& value, bool& defined) {
    if (node == nullptr) return;
    if (parseRealValue(node, UNIT_NONE, value)) {
      defined = true;
    } else {
      state.failed = true;
    }
  };
  readLimit(minNode, record.minValue, record.minValueDefined);
  readLimit(maxNode, record.maxValue, record.maxValueDefined);

  if (kind.isPeriodic && (record.minValueDefined || record.maxValueDefined)) {
    // Converts the table's period from the default unit to the output unit, in which the limits
    // are given. With scales of 1 and 0.5, a period of 360 from -180 becomes 180 from -90, and a
    // limit of 100 wraps to -80.
    const double scale = record.outputUnitScale / record.defaultUnitScale;
    const double period = kind.period * scale;
    const double start = kind.periodStart * scale;
    if (record.minValueDefined) record.minValue = wrapIntoPeriod(record.minValue, start, period);
    if (record.maxValueDefined) record.maxValue = wrapIntoPeriod(record.maxValue, start, period);
  }

  const bool bothLimits = record.minValueDefined && record.maxValueDefined;
  if (!kind.isPeriodic) {
    // Equal limits are accepted for a kind that is not periodic.
    if (bothLimits && record.minValue > record.maxValue) {
      errorAt("Maximum value less than minimum value", traceLine(maxNode, true));
      state.failed = true;
    }
  } else if (record.minValueDefined != record.maxValueDefined) {
    // Quotes the limit that is present, since the other has no line.
    errorAt("Incomplete periodic range found", traceLine(record.maxValueDefined ? maxNode : minNode, false));
    context("Both minimum and maximum shall be defined here");
    // Equality is tested after wrapping, so limits one whole period apart are caught as well. A
    // maximum below the minimum is accepted here and means a range across the period's end.
    state.failed = true;
  } else if (bothLimits && record.minValue == record.maxValue) {
    errorAt("Periodic maximum value equal to minimum value", traceLine(maxNode, true));
    context("Note: this will result in an ambiguous range");
    state.failed = true;
  }

  const XmlNode* thresholdNode = state.child(EL_THRESHOLD);
  if (thresholdNode == nullptr) return;
  double threshold = 0.0;
  if (!parseRealValue(thresholdNode, UNIT_NONE, threshold)) {
    state.failed = true;
  } else if (threshold > 0.0) {
    record.threshold = threshold;
    record.thresholdDefined = true;
  } else if (threshold < 0.0) {
    errorAt("Invalid threshold value found", traceLine(thresholdNode, true));
    context("Threshold value shall be positive or zero");
    state.failed = true;
  }
}

// The inverted and profile flags and the evaluation time step.
void EventHandler::readValueFlags(ParseState& state) {
  EventConfig_s& record = state.record;
  const XmlNode* inverted = state.child(EL_INVERTED);
  // An absent flag keeps the record's value and is not an error; the parser is called just for a
  // child that exists.
  if (inverted != nullptr && !parseBoolean(inverted, record.inverted)) state.failed = true;
  const XmlNode* getProfile = state.child(EL_GET_PROFILE);
  if (getProfile != nullptr && !parseBoolean(getProfile, record.getProfile)) state.failed = true;
  const XmlNode* timeStep = state.child(EL_TIME_STEP);
  if (timeStep == nullptr) return;
  double step = 0.0;
  if (!parseRealValue(timeStep, UNIT_DELTA_TIME, step)) {
    state.failed = true;
    return;
  }
  // Stored and marked as defined before the sign is tested, so a refused step remains in the
  // record. The failure flag makes readGeometry return false at the end.
  record.timeStep = step;
  record.timeStepDefined = true;
  if (step == 0.0) {
    errorAt("Zero time step not allowed", traceLine(timeStep, true));
    state.failed = true;
  } else if (step < 0.0) {
    errorAt("Negative time step not allowed", traceLine(timeStep, true));
    state.failed = true;
  }
}

}  // namespace sims
