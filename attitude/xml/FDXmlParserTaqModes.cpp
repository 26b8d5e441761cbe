/*
 * Reads an attitude element into a BlockDefinition: a keyword table sends it to the reader of its
 * pointing mode, which sets the mission pointing mode, the boresight, the target and the phase
 * angle or offsets. Modes with a boresight of their own share one template that runs a
 * mode-specific callback between the boresight and the offsets, while the nadir modes use a fixed
 * boresight. The readers rely on blockStartTime and parseOption being set beforehand, since times
 * are made relative to the block start. They tend to collect faults and return false at the end,
 * so a failed read can leave the definition partly filled.
 */
#include "attitude/xml/FDXmlParserTaq.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using Mission = BlockDefinition::MissionPointingMode_e;
using YDir = BlockDefinition::YDir_e;
using Computation = BlockDefinition::YDirComputationType_e;

// The nadir modes point spacecraft -Y at the planet; the flips of the power
// optimised mode turn about -Z, the cool axis.
constexpr double kNadirBoresight[3] = {0.0, -1.0, 0.0};
constexpr double kCoolAxis[3] = {0.0, 0.0, -1.0};
constexpr double kNadirPhaseAngle = 90.0;

// Counts element children only, so an attitude holding nothing but text or an XML comment is
// treated as having no children.
bool hasChildElement(const rapidxml_ns::xml_node<char>* node) {
  for (const auto* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() == rapidxml_ns::node_element) return true;
  }
  return false;
}

}  // namespace

// Matches ref against the table and runs the one reader that fits. An unreadable reference or an
// unknown keyword fails before the definition is touched.
bool FDXmlParserTaq::parsePointingMode(const XmlNode* node, BlockDefinition& definition) {
  std::string ref;
  const XmlAttribute* refAttribute = readReferenceAttribute(node, "attitude", ref);
  if (refAttribute == nullptr) return false;
  using Reader = bool (FDXmlParserTaq::*)(const XmlNode*, BlockDefinition&);
  // A new mode needs one row here and a reader with the same signature. A null failure text means
  // that no extra context line follows the reader's own messages.
  const struct {
    const char* keyword;
    Reader reader;
    const char* failure;  // context line after a failed read, if any
  } modes[] = {
      {"inertial", &FDXmlParserTaq::parsePointingIntertial, "When parsing inertial attitude parameters"},
      {"sunTracking", &FDXmlParserTaq::parsePointingSunTracking, "When parsing Sun Tracking attitude parameters"},
      {"sunTrackingFixRoll", &FDXmlParserTaq::parsePointingSunTrackingFixRoll,
       "When parsing Sun Tracking Fix Roll attitude parameters"},
      {"occultation", &FDXmlParserTaq::parsePointingOccultation, "When parsing Occultation attitude parameters"},
      {"nadirPowerOptimised", &FDXmlParserTaq::parsePointingNadirPowerOptimised,
       "When parsing Nadir Power Optimised attitude parameters"},
      {"nadirYawSusp", &FDXmlParserTaq::parsePointingNadirYawSusp, nullptr},
      {"nadirGroundTrack", &FDXmlParserTaq::parsePointingNadirGroundTrack,
       "When parsing Nadir Ground Track attitude parameters"},
  };
  for (const auto& mode : modes) {
    // The first matching row decides the result: after its reader has run, no further row is
    // tried, even if it failed.
    if (!attributeValueIs(ref, mode.keyword)) continue;
    if ((this->*mode.reader)(node, definition)) return true;
    if (mode.failure != nullptr) context(mode.failure);
    return false;
  }
  errorAt("Invalid pointing " + ref, traceLine(refAttribute, true));
  return false;
}

// Looks up the position of the object and makes it the tracked target. The attitude node serves
// only to give messages a line. If the lookup fails, the definition is not changed.
bool FDXmlParserTaq::setTrackedObject(int id, const char* name, const XmlNode* attitude,
                                      BlockDefinition& definition) const {
  PositionDefinition target(registry);
  return objectPosition(id, name, traceLine(attitude, false), target) && definition.setTrackPointing(target);
}

// Sets the fixed boresight shared by the nadir modes, in spacecraft coordinates. No boresight
// element is listed as a child by those modes, so this is where they get one.
bool FDXmlParserTaq::setNadirBoresight(BlockDefinition& definition) const {
  DirectionDefinition boresight(registry);
  return boresight.setCoordinates(kNadirBoresight[0], kNadirBoresight[1], kNadirBoresight[2], "SC") &&
         definition.setBoresight(boresight, false);
}

// Common frame of the modes that carry a boresight element. Steps run in a fixed order: mode, node
// check, Sun target, boresight, the caller's own children through readOwn, then offsets. Each step
// runs even if an earlier one failed, so readOwn must cope with a missing child and must not
// assume that the boresight was accepted.
template <class ReadOwnChildren>
bool FDXmlParserTaq::readBoresightMode(const XmlNode* node, BlockDefinition& definition, Mission mode,
                                       const SubDefList& ownChildren, bool tracksSun, bool hasOffsets,
                                       ReadOwnChildren readOwn) {
  // Set before any check, so the mode stays in the definition even when the read fails.
  definition.setMissionPointingMode(mode);
  SubDefList children = {{"boresight", SUB_MANDATORY}};
  children.insert(children.end(), ownChildren.begin(), ownChildren.end());
  // The offset children join the accepted list only for modes that take them; occultation passes
  // false, and its offsets are neither listed nor read.
  if (hasOffsets) {
    children.push_back({"offsetRefAxis", SUB_OPTIONAL});
    children.push_back({"offsetAngles", SUB_OPTIONAL});
  }
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}}, children, DATA_NONE);
  if (tracksSun && !setTrackedObject(sunObjectId, "SUN", node, definition)) failed = true;
  // A missing boresight needs no message here: it is listed as mandatory, so the node check above
  // has already failed the read.
  if (const XmlNode* boresight = getChild(node, "boresight")) {
    DirectionDefinition direction(registry);
    if (!parseDirectionDef(boresight, direction) || !definition.setBoresight(direction, false)) {
      context("When parsing boresight direction parameters");
      failed = true;
    }
  }
  if (!readOwn()) failed = true;
  if (hasOffsets && !readOffsets(node, definition)) failed = true;
  return !failed;
}

// The offset reference axis, then the offset angles; offset angles without
// an axis of their own get the default axis.
bool FDXmlParserTaq::readOffsets(const XmlNode* node, BlockDefinition& definition) {
  bool failed = false;
  const XmlNode* refAxis = getChild(node, "offsetRefAxis");
  // An axis that is given but faulty fails the read and is not replaced by the default below,
  // which applies only when the element is absent.
  if (refAxis != nullptr && !readOffsetRefAxis(refAxis, definition)) failed = true;
  if (const XmlNode* offsetAngles = getChild(node, "offsetAngles")) {
    if (!parseOffsetAngles(offsetAngles, definition)) {
      context("When parsing offset angles");
      failed = true;
    }
    // The default is set only when offset angles exist. With neither element present, the
    // definition's offsets and axis are left alone.
    if (refAxis == nullptr && !setDefaultOffsetRefAxis(definition)) {
      context("When setting the block default offset reference axis");
      failed = true;
    }
  }
  return !failed;
}

// Inertial pointing: a fixed target direction and an aligned phase angle, with offsets allowed and
// no tracked object.
bool FDXmlParserTaq::parsePointingIntertial(const XmlNode* node, BlockDefinition& definition) {
  // Lives outside the callback because it is needed after the shared reader returns. It stays
  // false if the target is absent, unreadable or refused by the definition.
  bool targetGiven = false;
  const bool read = readBoresightMode(
      node, definition, Mission::GENERIC, {{"target", SUB_MANDATORY}, {"phaseAngle", SUB_MANDATORY}}, false, true,
      [&]() {
        bool ok = true;
        if (const XmlNode* target = getChild(node, "target")) {
          DirectionDefinition direction(registry);
          targetGiven = parseDirectionDef(target, direction) && definition.setInertialPointing(direction);
          if (!targetGiven) {
            context("When parsing target direction parameters");
            ok = false;
          }
        }
        const XmlNode* phaseAngle = getChild(node, "phaseAngle");
        // Read even after a target fault, so that both can be reported in one pass.
        if (phaseAngle != nullptr && !parseInertialPhaseAngle(phaseAngle, definition)) {
          context("When parsing phase angle parameters");
          ok = false;
        }
        return ok;
      });
  // Called on success and failure alike, so the definition's record of a given target matches this
  // attitude and not an earlier one.
  definition.setPointingParamsDefined(targetGiven, false, false, false);
  return read;
}

bool FDXmlParserTaq::parsePointingSunTracking(const XmlNode* node, BlockDefinition& definition) {
  return readBoresightMode(node, definition, Mission::SUN_TRACKING, {{"azi", SUB_MANDATORY}}, true, true, [&]() {
    const XmlNode* azi = getChild(node, "azi");
    // A missing azi returns true here because the node check, which lists it as mandatory, already
    // accounts for that fault. The fix roll and occultation callbacks follow the same pattern.
    return azi == nullptr || parseSunTrackingAziNode(azi, definition);
  });
}

bool FDXmlParserTaq::parsePointingSunTrackingFixRoll(const XmlNode* node, BlockDefinition& definition) {
  return readBoresightMode(node, definition, Mission::SUN_TRACKING_FIXROLL, {{"fixRoll", SUB_MANDATORY}}, true, true,
                           [&]() {
                             const XmlNode* fixRoll = getChild(node, "fixRoll");
                             return fixRoll == nullptr || parseSunTrackingFixRollNode(fixRoll, definition);
                           });
}

// Tracks the Sun like the two Sun tracking modes, but takes no offset axis or offset angles.
bool FDXmlParserTaq::parsePointingOccultation(const XmlNode* node, BlockDefinition& definition) {
  return readBoresightMode(node, definition, Mission::OCCULTATION, {{"azi", SUB_MANDATORY}}, true, false, [&]() {
    const XmlNode* azi = getChild(node, "azi");
    return azi == nullptr || parseOccultationAziNode(azi, definition);
  });
}

// Mars tracked with -Y, power optimised at 90 degrees; flips centred on the
// given times turn it into a flip power optimised phase angle.
bool FDXmlParserTaq::parsePointingNadirPowerOptimised(const XmlNode* node, BlockDefinition& definition) {
  definition.setMissionPointingMode(Mission::NADIR_POWER_OPTIMISED);
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}}, {{"flipTime", SUB_REPEATABLE}}, DATA_NONE);
  if (!setTrackedObject(marsObjectId, "MARS", node, definition)) failed = true;
  if (!setNadirBoresight(definition)) failed = true;
  // The plain power optimised phase angle is set first and stands when there are no flips;
  // accepted flips set a flip phase angle further down.
  definition.setPhaseAnglePowOpt(YDir::MINUS_Y, kNadirPhaseAngle, Computation::NONE, false);
  // Without child elements the configured flip duration is never looked up, so a block without
  // flips does not depend on that setting.
  if (!hasChildElement(node)) return !failed;
  double duration = 0.0;
  if (!readConfiguredDuration(ConfigDefinitions::PID_AC_FLIPDURATION, "PID_AC_FLIPDURATION", duration)) return false;
  std::vector<double> starts;
  std::vector<double> durations;
  for (const XmlNode* flip : getChildren(node, "flipTime")) {
    double time = 0.0;
    if (!parseTimeNode(flip, parseOption, extEventTimeline, time)) {
      reportError("When parsing flip time: " + textOf(flip), std::string(), 0);
      // A bad flip time fails the attitude, but the loop goes on so that each bad one is reported.
      failed = true;
      continue;
    }
    // The given time is the middle of the flip, while the definition takes its start, counted from
    // the block start. With a block start of 10000, a flip time of 10600 and a duration of 600,
    // the start is 10600 - 10000 - 300 = 300. A flip centred less than half a duration after the
    // block start gives a negative value.
    starts.push_back(time - blockStartTime - duration / 2.0);
    durations.push_back(duration);
  }
  // Reached with no starts when the children held no readable flip time. Leaving here avoids
  // passing an empty flip list; the result still reflects the faults found so far.
  if (starts.empty()) return !failed;
  // A flip the block refuses (a duration of 0 among them) fails the attitude.
  DirectionDefinition coolAxis(registry);
  // The chain stops at the first refusal. starts and durations grow together in the loop, so the
  // single count passed with them holds for both arrays.
  if (!definition.setPhaseAngleRefTime(blockStartTime) ||
      !coolAxis.setCoordinates(kCoolAxis[0], kCoolAxis[1], kCoolAxis[2], "SC") ||
      !definition.setPhaseAngleFlipPowOpt(coolAxis, static_cast<int>(starts.size()), starts.data(), durations.data(),
                                          false)) {
    return false;
  }
  // The flips count from the block start, which the block instance on the
  // timeline takes as its phase-angle reference epoch: the definition's
  // evaluation keeps no reference time for flips.
  if (parseOption == TIMELINE_MODE) phaseAngleRefTime = {true, blockStartTime};
  return !failed;
}

// Mars tracked with the fixed nadir boresight, and the phase angle taken from the azi element.
// Each step runs whatever the earlier ones returned, so several faults can be reported together.
bool FDXmlParserTaq::parsePointingNadirYawSusp(const XmlNode* node, BlockDefinition& definition) {
  definition.setMissionPointingMode(Mission::NADIR_YAW_SUSPENSION);
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}}, {{"azi", SUB_MANDATORY}}, DATA_NONE);
  if (!setTrackedObject(marsObjectId, "MARS", node, definition)) failed = true;
  if (!setNadirBoresight(definition)) failed = true;
  const XmlNode* azi = getChild(node, "azi");
  if (azi != nullptr && !parseAziNode(azi, definition)) failed = true;
  return !failed;
}

// A landmark of the Mars surface under a ground track: the boresight and the
// target are set only when every parameter was read.
bool FDXmlParserTaq::parsePointingNadirGroundTrack(const XmlNode* node, BlockDefinition& definition) {
  definition.setMissionPointingMode(Mission::NADIR_GROUND_TRACK);
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}},
                           {{"azi", SUB_MANDATORY}, {"refTime", SUB_MANDATORY}, {"lon", SUB_MANDATORY}, {"lat", SUB_MANDATORY}},
                           DATA_NONE);
  // The azimuth and the reference time go into the definition as they are read, so they may remain
  // there when a later parameter fails.
  const XmlNode* azi = getChild(node, "azi");
  if (azi != nullptr && !parseAziNode(azi, definition)) failed = true;
  if (const XmlNode* refTime = getChild(node, "refTime")) {
    double time = 0.0;
    if (parseTimeNode(refTime, parseOption, extEventTimeline, time)) {
      // On the timeline the time is absolute and is made relative to the block start: 5000 in a
      // block starting at 4000 gives 1000. With any other parse option the value is taken as read.
      definition.setTargetRefTime(parseOption == TIMELINE_MODE ? time - blockStartTime : time);
    } else {
      context("When parsing reference time");
      failed = true;
    }
  }
  double longitude = 0.0;
  double latitude = 0.0;
  const XmlNode* lon = getChild(node, "lon");
  if (lon != nullptr && !parseAngle(lon, longitude)) {
    context("When parsing target longitude value");
    failed = true;
  }
  const XmlNode* lat = getChild(node, "lat");
  // The latitude is the last parameter, so returning at once skips no other check. The longitude
  // above sets failed instead, so that the latitude is still tried.
  if (lat != nullptr && !parseAngle(lat, latitude)) {
    context("When parsing target latitude value");
    return false;
  }
  // Faults from all the parameters meet here. Without this stop, a longitude or latitude left at
  // its initial 0.0 would be used as a real landmark coordinate.
  if (failed || !setNadirBoresight(definition)) return false;
  PositionDefinition landmark(registry);
  landmark.setLandmark(getMarsSurface(), longitude, latitude, 0.0);
  return definition.setGroundTrackPointing(landmark);
}

bool FDXmlParserTaq::parseInertialPhaseAngle(const XmlNode* node, BlockDefinition& definition) {
  // The axes are optional in this first check so that the reference is judged before them: an
  // unknown reference is reported as such, not as missing axes. parsePhaseAngleAlign then checks
  // the same node again with both axes mandatory.
  if (!checkNode(node, {{"ref", SUB_MANDATORY}}, {{"SCAxis", SUB_OPTIONAL}, {"inertialAxis", SUB_OPTIONAL}},
                 DATA_NONE)) {
    return false;
  }
  const XmlAttribute* refAttribute = getAttribute(node, "ref");
  std::string ref;
  if (!parseString(refAttribute, ref)) {
    errorAt("Wrong format of attribute in phase angle element", traceLine(node, false));
    context("Cannot parse phase angle without a valid reference");
    return false;
  }
  if (!attributeValueIs(ref, "align")) {
    errorAt("Invalid phase angle " + ref, traceLine(refAttribute, true));
    return false;
  }
  DirectionDefinition scAxis(registry);
  DirectionDefinition inertialAxis(registry);
  // The definition receives the alignment only after both axes have been read, so a faulty axis
  // leaves its phase angle as it was.
  return parsePhaseAngleAlign(node, scAxis, inertialAxis) &&
         definition.setPhaseAngleAlignAxis(scAxis, inertialAxis, 0.0, false);
}

// Reads both axes into the caller's objects. The second is tried even if the first fails, so both
// can be reported; the caller should use them only when this returns true, since one may be filled
// and the other not.
bool FDXmlParserTaq::parsePhaseAngleAlign(const XmlNode* node, DirectionDefinition& scAxis,
                                          DirectionDefinition& inertialAxis) {
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}},
                           {{"SCAxis", SUB_MANDATORY}, {"inertialAxis", SUB_MANDATORY}}, DATA_NONE);
  const XmlNode* sc = getChild(node, "SCAxis");
  if (sc != nullptr && !parseDirectionDef(sc, scAxis)) {
    context("When parsing spacecraft axis");
    failed = true;
  }
  const XmlNode* inertial = getChild(node, "inertialAxis");
  if (inertial != nullptr && !parseDirectionDef(inertial, inertialAxis)) {
    context("When parsing inertial axis");
    failed = true;
  }
  return !failed;
}

}  // namespace sims
