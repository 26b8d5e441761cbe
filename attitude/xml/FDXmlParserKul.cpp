/*
 * Adapts the generic pointing request grammar through overridden hooks, above all to read nadir
 * attitudes. pointingModes adds the nadir keyword, readModeParameters sends such an attitude
 * through parseNadirNode, which fills the block's mission mode, boresight and phase angle, and the
 * generic reading follows. completeModeParameters supplies the tracked body when the attitude
 * names no target. Nadir reading and the default target both take object ids from
 * environmentHandler and fail when it is null or cannot give them.
 */
#include "attitude/xml/FDXmlParserKul.h"

#include "attitude/config/StringUtils.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <cstring>

namespace sims {

namespace {

using Mode = BlockDefinition::PointingMode_e;
using MissionMode = BlockDefinition::MissionPointingMode_e;
using YDir = BlockDefinition::YDir_e;

const char kNadir[] = "nadir";
const char kSpacecraftFrame[] = "SC";

// The choices of a nadir attitude's "yDir": mission pointing mode, the
// spacecraft axis kept along the velocity and the Y direction stored.
struct NadirSide {
  const char* keyword;
  MissionMode missionMode;
  double scAxisY;
  YDir yDir;
};
// The "auto" row aligns the same -Y axis as "minusY"; the two differ in the mission mode and in
// the Y direction, which stays UNDEFINED for "auto".
const NadirSide kNadirSides[] = {{"plusY", MissionMode::NADIR_PLUS_Y, 1.0, YDir::PLUS_Y},
                                 {"minusY", MissionMode::NADIR_MINUS_Y, -1.0, YDir::MINUS_Y},
                                 {"auto", MissionMode::NADIR_YDIR_AUTO, -1.0, YDir::UNDEFINED}};

}  // namespace

FDXmlParserKul::FDXmlParserKul(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParserGen(registryOfModule, parent) {}

FDXmlParserKul::~FDXmlParserKul() = default;

std::unique_ptr<FDXmlParser> FDXmlParserKul::createIncludeParser() {
  // Passing this as the parent ties the new parser to the including one, and using the same class
  // keeps nadir attitudes readable in included files.
  return std::make_unique<FDXmlParserKul>(registry, this);
}

// False makes readPhaseAngle call the align setters that take no angle argument.
bool FDXmlParserKul::alignGivesAzimuth() const { return false; }

bool FDXmlParserKul::isBlockNameAllowed(ParseType_e) const { return true; }

FDXmlHandler::SubDefList FDXmlParserKul::attitudeChildren() const {
  SubDefList children = FDXmlParserGen::attitudeChildren();
  // Optional here because the list serves attitudes of other modes too; the nadir entry in
  // pointingModes makes the child mandatory for its own mode.
  children.push_back({"yDir", SUB_OPTIONAL});
  return children;
}

// The generic modes with the nadir mode after the inertial one.
const std::vector<FDXmlParserGen::PointingMode_s>& FDXmlParserKul::pointingModes() const {
  static const std::vector<PointingMode_s> modes = [this] {
    // The qualified call is needed: an unqualified one would re-enter this function while its
    // static list is still being built. The list is built once and shared by later calls.
    std::vector<PointingMode_s> list = FDXmlParserGen::pointingModes();
    // Nadir shares Mode::TRACK with the track mode, so code that must tell them apart has to
    // compare the keyword.
    const PointingMode_s nadir = {kNadir,
                                  Mode::TRACK,
                                  false,
                                  false,
                                  "When parsing nadir pointing parameters",
                                  "When parsing track pointing parameters",
                                  {{"yDir", SUB_MANDATORY}, {"offsetRefAxis", SUB_OPTIONAL}, {"offsetAngles", SUB_OPTIONAL}}};
    list.insert(list.begin() + 1, nadir);
    return list;
  }();
  return modes;
}

// A nadir attitude reads its "yDir" first, even after a failed element
// check, and then goes on as a track.
bool FDXmlParserKul::readModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                                        ModeParameters_s& parameters, BlockDefinition& definition, bool& failed) {
  // The flag is raised but not cleared here, so the generic reading below still runs and can
  // report further faults.
  if (std::strcmp(mode.keyword, kNadir) == 0 && !parseNadirNode(attitude, definition)) failed = true;
  return FDXmlParserGen::readModeParameters(attitude, mode, parameters, definition, failed);
}

// A track without a target follows the environment's target body. Without
// one there is nothing to track: the attitude fails instead of following an
// undefined position.
bool FDXmlParserKul::completeModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                                            ModeParameters_s& parameters) {
  // A nadir attitude also passes this test, since its mode is TRACK and its child list has no
  // "target".
  if (mode.mode != Mode::TRACK || getChild(attitude, "target") != nullptr) return true;
  int targetId = -1;
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(targetId)) {
    infoAt("When setting the default target position", traceLine(attitude, false));
    return false;
  }
  parameters.targetPosition.setObject(targetId);
  return true;
}

bool FDXmlParserKul::parseNadirNode(const XmlNode* attitude, BlockDefinition& definition) {
  const XmlNode* yDir = getChild(attitude, "yDir");
  if (yDir == nullptr) {
    errorAt("Missing yDir node in parent attitude node", traceLine(attitude, true));
    return false;
  }
  if (!checkNode(yDir, {{"ref", SUB_MANDATORY}}, {}, DATA_NONE)) return false;
  const XmlAttribute* ref = getAttribute(yDir, "ref");
  const NadirSide* side = nullptr;
  for (const NadirSide& candidate : kNadirSides) {
    if (side == nullptr && StringUtils::equals(textOf(ref), candidate.keyword, caseSensitiveElementNames)) {
      side = &candidate;
    }
  }
  if (side == nullptr) {
    errorAt("Allowed values for 'ref' attribute in yDir node are: plusY, minusY or auto", traceLine(ref, true));
    return false;
  }
  // From here on the definition is being changed, so a later false return leaves the mission mode
  // set.
  definition.setMissionPointingMode(side->missionMode);
  DirectionDefinition scAxis(registry);
  // For "plusY" the axis is (0, 1, 0), for "minusY" and "auto" it is (0, -1, 0).
  scAxis.setCoordinates(0.0, side->scAxisY, 0.0, kSpacecraftFrame);
  int targetId = -1;
  int spacecraftId = -1;
  if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(targetId) ||
      !environmentHandler->getSpacecraftObjectId(spacecraftId)) {
    return false;
  }
  PositionDefinition target(registry);
  PositionDefinition spacecraft(registry);
  target.setObject(targetId);
  spacecraft.setObject(spacecraftId);
  DirectionDefinition velocity(registry);
  // The body is the origin and the spacecraft the target; swapping them would reverse the vector
  // and with it the side that leads.
  velocity.setOriginTarget(target, spacecraft, true);
  DirectionDefinition boresight(registry);
  boresight.setCoordinates(1.0, 0.0, 0.0, kSpacecraftFrame);
  if (!definition.setBoresight(boresight, false)) return false;
  if (!definition.setPhaseAngleAlignAxis(scAxis, velocity, false)) return false;
  definition.setPhaseAngleYDir(side->yDir);
  return true;
}

// Along-track and radial offsets with at most six significant digits.
std::string FDXmlParserKul::formatPositionErrorOffset(OffsetAxis_e axis, double value) const {
  // For example 123456.7 becomes "123457" and 1234567 becomes "1.23457e+06", while cross-track
  // values keep the generic format.
  return axis == CROSS_TRACK ? formatOffsetValue(value) : fmt::format("{:.6g}", value);
}

}  // namespace sims
