/*
 * Fills the geometric part of one event record from its XML children and refuses combinations that
 * contradict each other or the event type. readGeometry drives the steps in a fixed order over one
 * shared ParseState. The steps communicate through that state: a refused child may be dropped so
 * that later steps see it as absent, the object step notes whether it found the target body or a
 * landmark, and the failed flag collects the verdict. Explicit directions replace defaults
 * installed earlier. A failing step normally lets the next one run, so one pass can report several
 * problems.
 */
#include "attitude/events/EventConfigParsing.h"
#include "attitude/events/PeriodicRange.h"

#include "attitude/config/MathUtils.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>
#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

using namespace eventreader;

// A direction of the record, the words that name it and its child.
struct EventHandler::RecordDirection {
  // Borrowed from the record, which keeps ownership. Null when the record holds no such direction,
  // and checkNotAligned then has nothing to compare.
  DirectionDefinition* direction;
  const char* words;
  // Index into ParseState::children, used just to find a line to quote. The direction itself may
  // be a default with no child behind it.
  int child;
};

// A direction child, the frame it must be expressed in and the words of its messages.
struct EventHandler::DirectionChild {
  int child;
  // Compared for equality after evaluation. A direction given in another frame is refused, not
  // converted.
  EnvironmentIF::ReferenceFrame_e frame;
  const char* words;
  // Added as a context line after the "Invalid ... direction definition" error, so it should tell
  // the user which frame is expected.
  const char* explanation;
};

namespace {

using Frame = EnvironmentIF::ReferenceFrame_e;

const char kSpacecraftFrame[] = "Direction shall be defined in the spacecraft frame";

// The value is a plain int so that one readKeyword serves several enums. The caller casts it back
// to the enum its table was built from.
struct Keyword {
  const char* text;
  int value;
};

const Keyword kFovTypes[] = {{"circular", EventHandler::FOV_CIRCULAR},
                             {"rectangular", EventHandler::FOV_RECTANGULAR},
                             {"custom", EventHandler::FOV_CUSTOM}};
const Keyword kPanelTypes[] = {{"+x", EventHandler::PANEL_PLUS_X},    {"-x", EventHandler::PANEL_MINUS_X},
                               {"+y", EventHandler::PANEL_PLUS_Y},    {"-y", EventHandler::PANEL_MINUS_Y},
                               {"+z", EventHandler::PANEL_PLUS_Z},    {"-z", EventHandler::PANEL_MINUS_Z},
                               {"normal", EventHandler::PANEL_NORMAL}};
const Keyword kThermalTypes[] = {{"ZX", EventHandler::THERMAL_ZX}};
const Keyword kSeverities[] = {{"none", EventHandler::SEVERITY_NONE},   {"debug", EventHandler::SEVERITY_DEBUG},
                               {"info", EventHandler::SEVERITY_INFO},   {"warn", EventHandler::SEVERITY_WARN},
                               {"error", EventHandler::SEVERITY_ERROR}, {"fatal", EventHandler::SEVERITY_FATAL}};

// Whatever is neither circular nor rectangular yields "CUSTOM", FOV_NONE included.
// checkEvaluationSupport calls this after ruling out both FOV_CUSTOM and FOV_NONE, so a new field
// of view type needs its own word here before it can appear in a message.
const char* fovWord(EventHandler::FovType_e type) {
  return type == EventHandler::FOV_CIRCULAR      ? "CIRCULAR"
         : type == EventHandler::FOV_RECTANGULAR ? "RECTANGULAR"
                                                 : "CUSTOM";
}

}  // namespace

// An absent or dropped child counts as success and leaves `field` alone, so a default direction
// installed by buildKindList survives. A failure is recorded in state.failed as well as returned,
// and the callers in this file rely on the flag.
bool EventHandler::readDirectionChild(ParseState& state, const DirectionChild& child,
                                      std::unique_ptr<DirectionDefinition>& field) {
  const XmlNode* node = state.child(child.child);
  if (node == nullptr) return true;
  const std::string words = child.words;
  // Parsed into a separate object first, so a definition that cannot be parsed leaves the previous
  // direction in the record.
  auto direction = std::make_unique<DirectionDefinition>(registry);
  if (!parseDirectionDef(node, *direction)) {
    context("When parsing " + words + " direction");
    state.failed = true;
    return false;
  }
  // From here on the new definition owns the field and the default is gone, even if one of the
  // checks below refuses it. Later steps must therefore look at state.failed and not at whether
  // the field is set.
  field = std::move(direction);
  const int line = traceLine(node, false);
  EnvironmentIF::ReferenceFrame_e frame = EnvironmentIF::UNDEFINED;
  // The order matters: references are resolved before the definition is evaluated, and the frame
  // is asked for last. The first step that fails ends the chain, so one direction yields one
  // diagnosis. A boresight given in the inertial frame passes the first three tests and fails the
  // fourth, because INERTIAL differs from the required SPACECRAFT.
  if (!field->resolveReference()) {
    infoAt("When resolving " + words + " direction", line);
  } else if (!field->evaluateDefinition()) {
    infoAt("When evaluating " + words + " direction", line);
  } else if (!field->getReferenceFrame(frame)) {
    context("When getting " + words + " direction reference frame");
  } else if (frame != child.frame) {
    errorAt("Invalid " + words + " direction definition", line);
    context(child.explanation);
  } else {
    return true;
  }
  state.failed = true;
  return false;
}

// The child's text among the keywords; a text that cannot be read, or names
// none of them (reported as `invalid` and the text), marks the failure.
template <class Keywords>
bool EventHandler::readKeyword(ParseState& state, const XmlNode* node, const Keywords& keywords, const char* invalid,
                               int& value) {
  // `value` is written on a match and at no other point, so after a failure the caller's variable
  // still holds what it was initialised with.
  std::string text;
  if (!parseString(node, text)) {
    state.failed = true;
    return false;
  }
  // The table arrives as a reference to an array, which keeps its length in the type. Tables of
  // different sizes work without a count or an end marker.
  for (const auto& keyword : keywords) {
    if (elementValueIs(text, keyword.text)) {
      value = keyword.value;
      return true;
    }
  }
  // The prefix and the text are joined directly, which is why the `invalid` strings passed in end
  // with a space.
  errorAt(invalid + text, traceLine(node, true));
  state.failed = true;
  return false;
}

// A number read with its units into `value`; a value not above zero is
// refused ("Negative" or "Zero" + " <what> not allowed") and stays stored.
// True when a value was read.
bool EventHandler::readPositiveValue(ParseState& state, int child, UnitType_e unitType, const char* what,
                                     double& value) {
  const XmlNode* node = state.child(child);
  if (node == nullptr) return false;
  // Parsed straight into the record's field. The unit type tells the parser which units the text
  // may carry, for instance UNIT_ANGLE for a width and UNIT_DISTANCE for an area radius.
  if (!parseRealValue(node, unitType, value)) {
    state.failed = true;
    return false;
  }
  // A width of -5 is stored, reported as "Negative FOV width not allowed" and still returns true;
  // 0 gives the "Zero" wording. The true result says that a number was there, not that it was
  // accepted, and readAreaValues depends on this distinction.
  if (value <= 0.0) {
    errorAt(std::string(value < 0.0 ? "Negative" : "Zero") + " " + what + " not allowed", traceLine(node, true));
    state.failed = true;
  }
  return true;
}

// The second half of the event element: geometry, cross-checks and severity.
// False at once when the environment cannot name the target body or the
// spacecraft; otherwise once at the end with the context line.
bool EventHandler::readGeometry(ParseState& state) {
  // Must come first. It derives a circular field's axis while the record still holds the default
  // boresight, and it drops the children that do not fit the shape before the readers below would
  // parse them.
  readFieldOfView(state);
  readDirectionChild(
      state, {EL_BORESIGHT, Frame::SPACECRAFT, "boresight", "Boresight shall be defined in the spacecraft frame"},
      state.record.boresight);
  readDirectionChild(
      state, {EL_REF_AXIS, Frame::SPACECRAFT, "reference axis", "Axis shall be defined in the spacecraft frame"},
      state.record.refAxis);
  // Runs after both directions are final, so it also catches an explicit direction that is aligned
  // with the default of the other one.
  checkNotAligned(state, {state.record.boresight.get(), "boresight", EL_BORESIGHT},
                  {state.record.refAxis.get(), "reference axis", EL_REF_AXIS}, "Reference axis aligned with boresight");
  readFovSizes(state);
  readFovPoints(state);
  readFovSampling(state);
  // Has to precede readAreaValues, because a landmark resets the area type, and readSurface,
  // because the object may cause the surface child to be dropped. A false result leaves without
  // the closing context line and without running the remaining steps.
  if (!readObject(state)) return false;
  readDirectionChild(state, {EL_TARGET, Frame::INERTIAL, "target", "Target shall be defined in the inertial frame"},
                     state.record.target);
  readPlanes(state);
  readAreaValues(state);
  readThermal(state);
  readPanel(state);
  readSurface(state);
  // These two checks need the finished picture: targetBody and landmark from readObject, the area
  // type from readAreaValues and the field of view type. Moved further up, they would judge on
  // initial values.
  checkConsistency(state);
  checkEvaluationSupport(state);
  readSeverity(state);
  // The single place where failures collected along the way turn into a false result, so a step
  // that sets state.failed need not stop the others.
  if (!state.failed) return true;
  context(state.contextText);
  return false;
}

// Settles the shape and then compares the children with it. Kinds with a field of view have this
// child as mandatory in their list, so a null child means that the kind has none and there is
// nothing to settle.
void EventHandler::readFieldOfView(ParseState& state) {
  const XmlNode* fovType = state.child(EL_FOV_TYPE);
  if (fovType == nullptr) return;
  EventConfig_s& record = state.record;
  int shape = FOV_NONE;
  // With an unknown type there is no shape to compare with. The method leaves without dropping
  // anything, and the sizes and points are still parsed and range-checked by the later readers.
  if (!readKeyword(state, fovType, kFovTypes, "Invalid FOV type ", shape)) return;
  record.fovType = static_cast<FovType_e>(shape);
  // Line of the type's text. A missing mandatory child has no line of its own, so its message
  // points here.
  const int valueLine = traceLine(fovType, true);
  if (record.fovType == FOV_CIRCULAR) {
    // A circular field of view has no orientation of its own: its reference
    // axis is derived from the kind's default boresight.
    if (state.child(EL_REF_AXIS) != nullptr) {
      errorAt("Parameter refAxis not allowed on FOV type CIRCULAR", traceLine(state.child(EL_REF_AXIS), false));
      // Clearing the axis along with the child keeps the error single: readDirectionChild finds no
      // child, and checkNotAligned returns at once on the null direction.
      record.refAxis.reset();
      state.failed = true;
    } else {
      double boresight[3];
      // Still the default boresight here, since the explicit one is read after this method. The
      // null test protects the call that follows it in the same condition.
      if (record.boresight == nullptr || !record.boresight->getDirection(boresight)) {
        context("When getting boresight static direction");
        state.failed = true;
      } else {
        const double xAxis[3] = {1.0, 0.0, 0.0};
        double axis[3];
        // The product is perpendicular to both inputs, which gives the axis a right angle to the
        // boresight. A boresight of (0, 0, 1) gives (0, -1, 0).
        MathUtils::crossProduct(xAxis, boresight, axis);
        auto derived = std::make_unique<DirectionDefinition>(registry);
        EnvironmentIF::ReferenceFrame_e frame = EnvironmentIF::UNDEFINED;
        // The short circuit keeps the record's axis untouched when the coordinates are refused.
        // After setRefAxis the definition has been handed over, so the frame is read back through
        // the record and not through `derived`.
        if (!derived->setCoordinates(axis[0], axis[1], axis[2], std::string("SC")) ||
            !setRefAxis(record, std::move(derived))) {
          state.failed = true;
        } else if (!record.refAxis->getReferenceFrame(frame)) {
          context("When getting reference axis direction reference frame");
          state.failed = true;
        } else if (frame != EnvironmentIF::SPACECRAFT) {
          // The axis was computed, so no element exists whose line could be quoted.
          errorAt("Invalid reference axis direction definition", 0);
          context("Axis shall be defined in the spacecraft frame");
          state.failed = true;
        }
      }
    }
    // Needed for the refused child. In the derived case the child is already null and this changes
    // nothing.
    state.drop(EL_REF_AXIS);
  }

  const FovType_e type = record.fovType;
  // Reports and marks in one step. It does not drop the child; where a later reader must not see
  // it, the drop follows separately.
  auto refuse = [this, &state](const std::string& message, int line) {
    errorAt(message, line);
    state.failed = true;
  };
  // Looks the child up at the moment of the call, so a message that quotes it has to be issued
  // before the child is dropped.
  auto tagLine = [this, &state](int child) { return traceLine(state.child(child), false); };
  if (type == FOV_CIRCULAR && state.child(EL_DIAMETER) == nullptr) {
    refuse("Parameter diameter mandatory on FOV type CIRCULAR", valueLine);
  }
  if (type != FOV_CIRCULAR && state.child(EL_DIAMETER) != nullptr) {
    refuse("Parameter diameter not allowed on FOV type CIRCULAR", tagLine(EL_DIAMETER));
    // Hides the value from readFovSizes, which would otherwise parse it and could add a second
    // error about a parameter already refused.
    state.drop(EL_DIAMETER);
  }
  // Both sizes follow the same rule. A rectangular field with just a width gets one error for
  // <height>, quoted at the type's line; a circular field with both gets two errors, each at its
  // own tag.
  for (int child : {EL_WIDTH, EL_HEIGHT}) {
    const std::string parameter = std::string("Parameter <") + kChildNames[child] + ">";
    if (type == FOV_RECTANGULAR && state.child(child) == nullptr) {
      refuse(parameter + " mandatory on FOV type RECTANGULAR", valueLine);
    }
    if (type != FOV_RECTANGULAR && state.child(child) != nullptr) {
      refuse(parameter + " not allowed on FOV type RECTANGULAR", tagLine(child));
    }
  }
  // Comes after the loop, because the loop still needs the children for their lines. readFovSizes
  // then skips both.
  if (type != FOV_RECTANGULAR) {
    state.drop(EL_WIDTH);
    state.drop(EL_HEIGHT);
  }
  // A custom shape is described by its points, so both lists are required and the sampling
  // parameters are refused. Those refused here stay in the child table, so readFovSampling still
  // parses them and may report a bad value as well.
  if (type == FOV_CUSTOM) {
    if (state.child(EL_FOV_X_POINTS) == nullptr)
      refuse("Parameter FOV X-points mandatory on FOV type CUSTOM", valueLine);
    if (state.child(EL_FOV_Y_POINTS) == nullptr)
      refuse("Parameter FOV Y-points mandatory on FOV type CUSTOM", valueLine);
    if (state.child(EL_NUM_HEIGHT_POINTS) != nullptr) {
      refuse("Parameter <numHeightPoints> incompatible with FOV type CUSTOM", valueLine);
    }
    if (state.child(EL_NUM_WIDTH_POINTS) != nullptr) {
      refuse("Parameter <numWidthPoints> points incompatible with FOV type CUSTOM", valueLine);
    }
    if (state.child(EL_INCLUDE_SKY) != nullptr)
      refuse("Parameter <includeSky> incompatible with FOV type CUSTOM", valueLine);
  } else {
    if (state.child(EL_FOV_X_POINTS) != nullptr) {
      refuse("Parameter FOV X-points not allowed on FOV type different from CUSTOM", tagLine(EL_FOV_X_POINTS));
    }
    if (state.child(EL_FOV_Y_POINTS) != nullptr) {
      refuse("Parameter FOV Y-points not allowed on FOV type different from CUSTOM", tagLine(EL_FOV_Y_POINTS));
    }
    // For other shapes the lists disappear after being reported, so readFovPoints neither parses
    // them nor compares their lengths.
    state.drop(EL_FOV_X_POINTS);
    state.drop(EL_FOV_Y_POINTS);
  }
}

// Two directions of the record closer than ANGLE_MARGIN are refused at the
// tag line of the second one's child, else of the first one's, else without a line.
void EventHandler::checkNotAligned(ParseState& state, const RecordDirection& first, const RecordDirection& second,
                                   const char* aligned) {
  // A missing direction is no error at this point. Kinds without planes, for example, arrive here
  // with nothing to compare.
  if (first.direction == nullptr || second.direction == nullptr) return;
  double a[3];
  double b[3];
  for (const RecordDirection* which : {&first, &second}) {
    // The address tells which of the two is being read and so selects the array to fill. Both must
    // be available before an angle can be formed, hence the return on the first failure.
    if (!which->direction->getDirection(which == &first ? a : b)) {
      context(std::string("When getting ") + which->words + " static direction");
      state.failed = true;
      return;
    }
  }
  // An angle exactly equal to the margin is accepted.
  if (MathUtils::computeAngle(a, b) >= ANGLE_MARGIN) return;
  const XmlNode* quoted = state.child(second.child) != nullptr ? state.child(second.child) : state.child(first.child);
  errorAt(aligned, traceLine(quoted, false));
  state.failed = true;
}

// Can run for every shape, because readPositiveValue skips absent children and readFieldOfView has
// dropped those that do not belong. The results are ignored since failures are kept in the state.
void EventHandler::readFovSizes(ParseState& state) {
  readPositiveValue(state, EL_DIAMETER, UNIT_ANGLE, "FOV diameter", state.record.diameter);
  readPositiveValue(state, EL_WIDTH, UNIT_ANGLE, "FOV width", state.record.width);
  readPositiveValue(state, EL_HEIGHT, UNIT_ANGLE, "FOV height", state.record.height);
}

// Reads the two coordinate lists of a custom field and requires them to have equal length, since
// an X and a Y value at the same position belong together.
void EventHandler::readFovPoints(ParseState& state) {
  EventConfig_s& record = state.record;
  auto readList = [this, &state](int child, std::vector<double>& points) {
    const XmlNode* node = state.child(child);
    if (node == nullptr) return;
    int count = 0;
    double* values = nullptr;
    // The parser delivers an array through the pointer, and on success this code has to release
    // it. The values are copied into the record before delete[].
    if (!parseRealList(node, UNIT_ANGLE, count, values)) {
      state.failed = true;
      return;
    }
    points.assign(values, values + count);
    delete[] values;
  };
  readList(EL_FOV_X_POINTS, record.fovXPoints);
  readList(EL_FOV_Y_POINTS, record.fovYPoints);
  // The lengths are compared when both lists hold values. An empty one means that the list is
  // missing or could not be read, and a length error on top would add nothing. With 5 X and 4 Y
  // values the error is quoted at the Y list and the context gives both counts.
  if (state.child(EL_FOV_X_POINTS) == nullptr || record.fovXPoints.empty() || record.fovYPoints.empty() ||
      record.fovXPoints.size() == record.fovYPoints.size()) {
    return;
  }
  errorAt("Inconsistent number of FOV X and Y points", traceLine(state.child(EL_FOV_Y_POINTS), true));
  context(fmt::format("Found {} X-points compared to {} Y-points", record.fovXPoints.size(), record.fovYPoints.size()));
  state.failed = true;
}

// Reads the sampling counts, the sky flag and the illumination threshold. An absent child leaves
// its record field as it was.
void EventHandler::readFovSampling(ParseState& state) {
  EventConfig_s& record = state.record;
  auto readCount = [this, &state](int child, int32_t& count, const char* refusal) {
    const XmlNode* node = state.child(child);
    if (node == nullptr) return;
    int value = 0;
    if (!parseInteger(node, value)) {
      state.failed = true;
      return;
    }
    // Stored before the test, so a refused count such as 0 is still found in the record.
    // state.failed is what tells the caller not to use it.
    count = value;
    if (value < 1) {
      errorAt(refusal, traceLine(node, true));
      state.failed = true;
    }
  };
  readCount(EL_NUM_HEIGHT_POINTS, record.numHeightPoints, "Number of height points must be greater than zero");
  readCount(EL_NUM_WIDTH_POINTS, record.numWidthPoints, "Number of width points must be greater than zero");
  const XmlNode* includeSky = state.child(EL_INCLUDE_SKY);
  if (includeSky != nullptr && !parseBoolean(includeSky, record.includeSky)) state.failed = true;
  const XmlNode* illumination = state.child(EL_ILLUM_THRESHOLD);
  if (illumination == nullptr) return;
  if (!parseRealValue(illumination, UNIT_NONE, record.illumThreshold)) {
    state.failed = true;
  } else if (record.illumThreshold < 0.0 || record.illumThreshold > 100.0) {
    errorAt("Illumination threshold should be a value between 0 and 100", traceLine(illumination, true));
    state.failed = true;
  }
}

// False only when the environment cannot name the target body or the
// spacecraft: the element cannot be judged at all.
bool EventHandler::readObject(ParseState& state) {
  const XmlNode* node = state.child(EL_OBJECT);
  // Not an error here. The object is optional for FULL_OBJ_IN_FOV, and checkConsistency decides
  // whether a target stands in for it.
  if (node == nullptr) return true;
  EventConfig_s& record = state.record;
  auto object = std::make_unique<PositionDefinition>(registry);
  if (!parsePositionDef(node, *object)) {
    context("When parsing object position");
    state.failed = true;
    return true;
  }
  record.object = std::move(object);
  const int line = traceLine(node, false);
  // A failure here or in the evaluation returns true, so that the rest of the element is still
  // examined. targetBody and landmark then stay false, and the later checks demand no surface on
  // account of this object.
  if (!record.object->resolveReference()) {
    infoAt("When resolving object position", line);
    state.failed = true;
    return true;
  }
  if (!record.object->evaluateDefinition()) {
    infoAt("When evaluating object position", line);
    state.failed = true;
    return true;
  }
  int targetId = -1;
  int spacecraftId = -1;
  std::string targetName;
  // The null test must stay first; the two lookups further down rely on it too. The ids are needed
  // before the object can be classified, and the name goes into the messages of the judges.
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(targetId)) {
    context("Getting target object to parse object position");
    return false;
  }
  if (!environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    context("Getting spacecraft object to parse object position");
    return false;
  }
  if (!environmentHandler->getEnvObjectName(targetId, targetName)) {
    context("Getting target object name to parse object position");
    return false;
  }
  using Type = PositionDefinition::PositionType_e;
  Type type = Type::UNDEFINED;
  // Splits on how the position was given: an environment object goes to judgeObject, either
  // landmark form to judgeLandmark. Another type has no judge and is refused.
  if (!record.object->getPositionType(type)) {
    context("When getting object position type");
    state.failed = true;
  } else if (type == Type::OBJECT) {
    judgeObject(state, spacecraftId, targetId, targetName);
  } else if (type == Type::LANDMARK_XYZ || type == Type::LANDMARK_SPH) {
    judgeLandmark(state, targetName);
  } else {
    errorAt("Undefined position type for target object", line);
    state.failed = true;
  }
  return true;
}

// Classifies the object by id as spacecraft, target body or something else. Just the second sets
// state.targetBody, which checkConsistency and checkEvaluationSupport read later.
void EventHandler::judgeObject(ParseState& state, int spacecraftId, int targetId, const std::string& targetName) {
  EventConfig_s& record = state.record;
  const EventType_e type = record.type;
  const int line = traceLine(state.child(EL_OBJECT), false);
  int objectId = -1;
  if (!record.object->getObject(objectId)) {
    context("When getting environment object");
    state.failed = true;
  } else if (objectId == spacecraftId) {
    errorAt("Spacecraft not allowed as object", line);
    state.failed = true;
  } else if (objectId == targetId) {
    // Set even when the occultation is refused just below, because it records what the object is
    // and not whether it is allowed.
    state.targetBody = true;
    if (type == OBJECT_OCCULTATION) {
      errorAt(targetName + " not allowed as object", line);
      context("Object cannot occult itself");
      state.failed = true;
    }
  } else {
    // Only the target body may bring a surface of its own.
    if (type == OBJECT_ANGULAR_SIZE) record.refAxis.reset();
    // Occultation is left out on purpose of this list: checkConsistency may require a surface for
    // it whatever the object is, so refusing one here would contradict that check.
    const bool shapeKind = type == OBJECT_ANGULAR_SIZE || type == FULL_OBJ_IN_FOV || type == PARTIAL_OBJ_IN_FOV ||
                           isWmmGravityGradientTorqueEvent(type);
    if (shapeKind && state.child(EL_SURFACE) != nullptr) {
      errorAt("Surface parameter not allowed", traceLine(state.child(EL_SURFACE), false));
      context("Object must be target body " + targetName);
      // Dropped after its line has been quoted. readSurface then skips it, and checkConsistency
      // asks for no surface because targetBody is false.
      state.drop(EL_SURFACE);
      state.failed = true;
    }
  }
  // An area surrounds a landmark, so it is refused for whatever environment object was named, even
  // if that object has already been refused above.
  if (state.child(EL_AREA_RADIUS) != nullptr || state.child(EL_AREA_ANGLE) != nullptr) {
    errorAt("Landmark area parameters not allowed", line);
    context("Object incompatible with area");
    state.failed = true;
  }
}

// Applies the rules for a point on the target body. The tests are independent, so one landmark can
// collect several errors; an occultation with both area parameters gets two.
void EventHandler::judgeLandmark(ParseState& state, const std::string& targetName) {
  EventConfig_s& record = state.record;
  const EventType_e type = record.type;
  const int line = traceLine(state.child(EL_OBJECT), false);
  const bool hasArea = state.child(EL_AREA_RADIUS) != nullptr || state.child(EL_AREA_ANGLE) != nullptr;
  state.landmark = true;
  // Starts without an area. readAreaValues runs later and sets the type if a radius or an angle
  // was given; in the reverse order this line would wipe it.
  record.areaType = AREA_NONE;
  // The gravity-gradient torque is that of an environment body: a landmark
  // has no momentum engine to ask.
  if (type == OBJECT_ANGULAR_SIZE || type == OBJECT_OCCULTATION || isWmmGravityGradientTorqueEvent(type)) {
    errorAt("Landmark not allowed as target object", line);
    state.failed = true;
  }
  // A bare point cannot be partly inside a field of view, so this kind needs an extent.
  // FULL_OBJ_IN_FOV accepts a landmark without one.
  if (type == PARTIAL_OBJ_IN_FOV && !hasArea) {
    errorAt("Landmark area not defined", line);
    context("Either radius or angle expected here");
    state.failed = true;
  }
  if ((type == OBJECT_ANGULAR_SIZE || type == FULL_OBJ_IN_FOV || type == PARTIAL_OBJ_IN_FOV) &&
      state.child(EL_SURFACE) != nullptr) {
    errorAt("Surface parameter not allowed", traceLine(state.child(EL_SURFACE), false));
    if (hasArea) context("Landmark must be on target body " + targetName);
    state.drop(EL_SURFACE);
    state.failed = true;
  }
  // One extent can be stored as the area type, so giving both is ambiguous even when the two
  // values would agree.
  if (state.child(EL_AREA_RADIUS) != nullptr && state.child(EL_AREA_ANGLE) != nullptr) {
    errorAt("Redundant landmark area parameters", line);
    context("Either radius or angle allowed here");
    state.failed = true;
  }
}

// For azimuth and elevation kinds buildKindList has installed defaults, so giving one plane
// compares it with the default of the other. If they are aligned, the error is quoted at the child
// that was given.
void EventHandler::readPlanes(ParseState& state) {
  EventConfig_s& record = state.record;
  readDirectionChild(state, {EL_PLANE_X, Frame::SPACECRAFT, "plane-X", kSpacecraftFrame}, record.planeX);
  readDirectionChild(state, {EL_PLANE_Y, Frame::SPACECRAFT, "plane-Y", kSpacecraftFrame}, record.planeY);
  checkNotAligned(state, {record.planeX.get(), "plane-X", EL_PLANE_X}, {record.planeY.get(), "plane-Y", EL_PLANE_Y},
                  "Plane-Y aligned with plane-X");
}

void EventHandler::readAreaValues(ParseState& state) {
  EventConfig_s& record = state.record;
  // The type is set whenever a number was read, even one refused as zero or negative.
  // checkEvaluationSupport therefore still sees the landmark as having an area. With both children
  // present the angle, read second, determines the type.
  if (readPositiveValue(state, EL_AREA_RADIUS, UNIT_DISTANCE, "area radius", record.areaRadius)) {
    record.areaType = AREA_RADIUS;
  }
  if (readPositiveValue(state, EL_AREA_ANGLE, UNIT_ANGLE, "area angle", record.areaAngle)) record.areaType = AREA_ANGLE;
}

// The five thermal children are mandatory for THERMAL_CONSTRAINT and absent for other kinds, where
// this method changes nothing.
void EventHandler::readThermal(ParseState& state) {
  EventConfig_s& record = state.record;
  int thermalType = THERMAL_NONE;
  if (state.child(EL_THERMAL_TYPE) != nullptr &&
      readKeyword(state, state.child(EL_THERMAL_TYPE), kThermalTypes, "Invalid thermal type ", thermalType)) {
    record.thermalType = static_cast<ThermalType_e>(thermalType);
  }
  auto readSunAngle = [this, &state](int child, double& angle) {
    const XmlNode* node = state.child(child);
    if (node == nullptr) return;
    double value = 0.0;
    if (parseRealValue(node, UNIT_ANGLE, value)) {
      // Brings the angle into one turn starting at 0, so -90 becomes 270 and 370 becomes 10.
      angle = wrapIntoPeriod(value, 0.0, 360.0);
    } else {
      state.failed = true;
    }
  };
  auto readFlag = [this, &state](int child, bool& flag) {
    const XmlNode* node = state.child(child);
    if (node != nullptr && !parseBoolean(node, flag)) state.failed = true;
  };
  readSunAngle(EL_MIN_SUN_ANGLE, record.minSunAngle);
  readFlag(EL_MIN_INCLUSIVE, record.minInclusive);
  readSunAngle(EL_MAX_SUN_ANGLE, record.maxSunAngle);
  readFlag(EL_MAX_INCLUSIVE, record.maxInclusive);
  // Compared after wrapping, so 10 and 370 count as equal and are refused. A minimum above the
  // maximum passes: 350 to 10 is a range that runs through 0.
  if (state.child(EL_MIN_SUN_ANGLE) != nullptr && state.child(EL_MAX_SUN_ANGLE) != nullptr &&
      record.minSunAngle == record.maxSunAngle) {
    errorAt("Sun angle maximum value equal to minimum value", traceLine(state.child(EL_MAX_SUN_ANGLE), true));
    context("Note: this will result in an ambiguous range");
    state.failed = true;
  }
}

// Ties the panel normal to the panel type: required for "normal", refused for the six axis types.
void EventHandler::readPanel(ParseState& state) {
  EventConfig_s& record = state.record;
  const XmlNode* panelType = state.child(EL_PANEL_TYPE);
  if (panelType != nullptr) {
    const int valueLine = traceLine(panelType, true);
    int type = PANEL_UNDEFINED;
    if (readKeyword(state, panelType, kPanelTypes, "Invalid panel type ", type)) {
      record.panelType = static_cast<PanelType_e>(type);
    }
    // Quoted at the type's line in both cases, because the type is what makes the normal necessary
    // or out of place.
    if (record.panelType == PANEL_NORMAL && state.child(EL_PANEL_NORMAL) == nullptr) {
      errorAt("Panel normal parameter not defined", valueLine);
      state.failed = true;
    } else if (record.panelType != PANEL_NORMAL && state.child(EL_PANEL_NORMAL) != nullptr) {
      errorAt("Panel normal parameter not allowed", valueLine);
      // Keeps the call below from parsing a normal that has just been refused.
      state.drop(EL_PANEL_NORMAL);
      state.failed = true;
    }
  }
  readDirectionChild(state, {EL_PANEL_NORMAL, Frame::SPACECRAFT, "panel normal", kSpacecraftFrame}, record.panelNormal);
}

void EventHandler::readSurface(ParseState& state) {
  const XmlNode* node = state.child(EL_SURFACE);
  // No surface given is not decided here. checkConsistency knows whether one is needed and whether
  // a default surface can serve.
  if (node == nullptr) return;
  auto surface = std::make_unique<SurfaceDefinition>(registry);
  if (!parseSurfaceDef(node, *surface)) {
    context("When parsing target body surface");
    state.failed = true;
    return;
  }
  // The definition stays in the record even when resolving or evaluating it fails. The child stays
  // in the table too, so checkConsistency does not add a missing-surface error to the one reported
  // here.
  state.record.surface = std::move(surface);
  const int line = traceLine(node, false);
  if (!state.record.surface->resolveReference()) {
    infoAt("When resolving target body surface", line);
    state.failed = true;
  } else if (!state.record.surface->evaluateDefinition()) {
    infoAt("When evaluating target body surface", line);
    state.failed = true;
  }
}

// Judges parameters that are each optional in the kind's list but depend on one another. Problems
// are quoted at the type attribute, since what is missing has no line.
void EventHandler::checkConsistency(ParseState& state) {
  const EventType_e type = state.record.type;
  const EventDef_s& kind = state.kind();
  const int typeLine = traceLine(state.typeAttribute, true);
  if (type == FULL_OBJ_IN_FOV) {
    // Taken from the children and not from the record, so an object that was given but failed to
    // parse still counts as given.
    const bool hasObject = state.child(EL_OBJECT) != nullptr;
    const bool hasTarget = state.child(EL_TARGET) != nullptr;
    if (hasObject && hasTarget) {
      errorAt("Both target and object defined", typeLine);
      context("Event type " + kind.name + " requires a target and object that are mutually exclusive");
      state.failed = true;
      return;
    }
    if (!hasObject && !hasTarget) {
      errorAt("No target or object defined", typeLine);
      context("Event type " + kind.name + " requires one of target or object to be defined");
      state.failed = true;
      return;
    }
  }
  // A kind that needs a surface gets by without one when its object is neither the target body nor
  // being tested for occultation. Kinds that admit no object need it in any case.
  const bool surfaceRequired =
      kind.needsSurface && (type == OBJECT_OCCULTATION || state.targetBody || !state.admitsObject);
  if (surfaceRequired && state.child(EL_SURFACE) == nullptr && defaultSurface == nullptr) {
    errorAt("No event surface or default surface defined", typeLine);
    context("Event type " + kind.name + " requires a surface definition");
    state.failed = true;
  }
}

// What the evaluation could only answer with a fatal message at every step is
// refused here, once, with the evaluation's own words.
void EventHandler::checkEvaluationSupport(ParseState& state) {
  const EventConfig_s& record = state.record;
  const EventType_e type = record.type;
  const std::string kindName = state.kind().name;
  auto refuse = [this, &state](const std::string& text, int line) {
    errorAt(text, line);
    state.failed = true;
  };
  // Two cases are treated as an ellipse: the target body itself and a landmark with a radius or an
  // angle around it. A landmark without an area stays a point.
  const bool ellipse =
      state.targetBody || (state.landmark && (record.areaType == AREA_RADIUS || record.areaType == AREA_ANGLE));
  switch (type) {
    case FULL_ECLIPSE:
    case PARTIAL_ECLIPSE:
    case LIMB_ANG_DIST:
    case LIMB_ROTATION:
      refuse("Unsupported event " + kindName, traceLine(state.typeAttribute, true));
      break;
    case OBJECT_ANGULAR_SIZE:
      if (ellipse)
        refuse("Unsupported event " + kindName + " with object shape ELLIPSE",
               traceLine(state.child(EL_OBJECT), false));
      break;
    case FULL_OBJ_IN_FOV:
    case PARTIAL_OBJ_IN_FOV:
      // A target without an object is refused. With both present nothing is added, because
      // checkConsistency has already reported the conflict.
      if (type == FULL_OBJ_IN_FOV && state.child(EL_TARGET) != nullptr) {
        if (state.child(EL_OBJECT) == nullptr) {
          refuse("Unsupported event " + kindName + " with TARGET direction instead of object",
                 traceLine(state.child(EL_TARGET), false));
        }
      } else if (record.fovType == FOV_CUSTOM) {
        refuse("Unsupported event " + kindName + " with CUSTOM FoV", traceLine(state.child(EL_FOV_TYPE), true));
      } else if (ellipse && record.fovType != FOV_NONE) {
        refuse("Unsupported event " + kindName + " with " + fovWord(record.fovType) + " FoV and object shape ELLIPSE",
               traceLine(state.child(EL_OBJECT), false));
      }
      break;
    default:
      break;
  }
}

// A missing severity means a warning. An unreadable or unknown one fails the element and leaves
// the record's severity as it was.
void EventHandler::readSeverity(ParseState& state) {
  EventConfig_s& record = state.record;
  const XmlNode* severity = state.child(EL_SEVERITY);
  if (severity == nullptr) {
    record.severity = SEVERITY_WARN;
    return;
  }
  int level = record.severity;
  if (readKeyword(state, severity, kSeverities, "Invalid event severity ", level)) {
    record.severity = static_cast<EventSeverity_e>(level);
  }
}

}  // namespace sims
