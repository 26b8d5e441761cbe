/*
 * Supplies the values a pointing request may leave out, through overrides of the generic parser's
 * hooks. The block setters clear the block's entry and then store a fixed value with the flag that
 * marks it as a default, while the target and surface getters fill the mode parameters. The hooks
 * look at which elements or flags are present and call these helpers for the missing ones. Where a
 * default cannot be set, the hook adds a context line and returns false.
 */
#include "attitude/xml/FDXmlParserQyr.h"

#include <fmt/format.h>

namespace sims {

namespace {

using Mode = BlockDefinition::PointingMode_e;
using YDir = BlockDefinition::YDir_e;
using Computation = BlockDefinition::YDirComputationType_e;

// The spacecraft frame of the setup.
const char kQyrSpacecraftFrame[] = "SC";
// In degrees, and used for both the nominal and the derived phase angle, so a change here moves
// the two together.
constexpr double kDefaultPhaseAngle = 90.0;

}  // namespace

FDXmlParserQyr::FDXmlParserQyr(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParserGen(registryOfModule, parent) {}

FDXmlParserQyr::~FDXmlParserQyr() = default;

// An included file is read by the same class with this parser as its parent, so the same defaults
// and keywords hold inside it.
std::unique_ptr<FDXmlParser> FDXmlParserQyr::createIncludeParser() {
  return std::make_unique<FDXmlParserQyr>(registry, this);
}

bool FDXmlParserQyr::alignGivesAzimuth() const { return false; }

bool FDXmlParserQyr::mergesPhaseAngles() const { return false; }

const std::vector<FDXmlParserGen::PhaseAngleKeyword_s>& FDXmlParserQyr::phaseAngleKeywords() const {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<PhaseAngleKeyword_s> keywords = {{"powerOptimised", POWER_OPTIMISED},
                                                            {"align", ALIGN},
                                                            {"alignYCGSCSunNormal", FIXED_POWER_OPTIMISED},
                                                            {"flip", FLIP}};
  return keywords;
}

// "flipPowerOptimised" is an unknown keyword like any other.
const char* FDXmlParserQyr::unsupportedPhaseAngle() const { return nullptr; }

// At most six significant digits.
std::string FDXmlParserQyr::formatOffsetValue(double value) const { return fmt::format("{:.6g}", value); }

// This default can fail, because the coordinates come with a frame name and the result of setting
// them is passed on. The three getters below store a name and return true.
bool FDXmlParserQyr::getDefaultInertialTarget(DirectionDefinition& direction) {
  return direction.setCoordinates(0.0, 0.0, 1.0, "EME2000");
}

bool FDXmlParserQyr::getDefaultTrackTarget(PositionDefinition& position) {
  position.setReferenceName("CG");
  return true;
}

bool FDXmlParserQyr::getDefaultLimbTargetDir(DirectionDefinition& direction) {
  direction.setReferenceName("CG2Sun");
  return true;
}

bool FDXmlParserQyr::getDefaultSurface(SurfaceDefinition& surface) {
  surface.setReferenceName("CG");
  return true;
}

bool FDXmlParserQyr::setDefaultBoresight(BlockDefinition& block) const {
  // The reset comes first, so a failure further down does not bring an earlier boresight back. If
  // the coordinates are refused, setBoresight is not called.
  block.resetBoresight();
  DirectionDefinition direction(registry);
  return direction.setCoordinates(0.0, 0.0, 1.0, kQyrSpacecraftFrame) && block.setBoresight(direction, true);
}

bool FDXmlParserQyr::setDefaultOffsetRefAxis(BlockDefinition& block) const {
  block.resetOffsetRefAxis();
  DirectionDefinition direction(registry);
  return direction.setCoordinates(1.0, 0.0, 0.0, kQyrSpacecraftFrame) && block.setOffsetRefAxis(direction, true);
}

bool FDXmlParserQyr::setDefaultPhaseAngle(BlockDefinition& block) {
  block.resetPhaseAngle();
  return block.setPhaseAnglePowOpt(YDir::PLUS_Y, kDefaultPhaseAngle, Computation::NONE, true);
}

bool FDXmlParserQyr::setDefaultDerivedPhaseAngle(BlockDefinition& block) {
  block.resetDerivedPhaseAngle();
  return block.setDerPhaAngPowOpt(YDir::PLUS_Y, kDefaultPhaseAngle, Computation::NONE, true);
}

// Absent targets, target directions and surfaces take the setup's defaults;
// they still count as not given.
bool FDXmlParserQyr::completeModeParameters(const XmlNode* attitude, const PointingMode_s& mode,
                                            ModeParameters_s& parameters) {
  // Nothing but the inertial target can clear this. The results of the other three getters are
  // dropped because they return true in every case.
  bool completed = true;
  // The mode picks the field, since an inertial target is a direction and the others are
  // positions. Without a "target" element, INERTIAL fills targetDirection with (0, 0, 1) and
  // another mode fills targetPosition with "CG".
  if (getChild(attitude, "target") == nullptr) {
    if (mode.mode == Mode::INERTIAL) {
      if (!getDefaultInertialTarget(parameters.targetDirection)) {
        context("When setting the default inertial target");
        completed = false;
      }
    } else {
      getDefaultTrackTarget(parameters.targetPosition);
    }
  }
  if (getChild(attitude, "targetDir") == nullptr) getDefaultLimbTargetDir(parameters.targetDir);
  if (getChild(attitude, "surface") == nullptr) getDefaultSurface(parameters.surface);
  return completed;
}

// Every attitude, a nested basic one too, starts from the default boresight
// and nominal phase angle.
bool FDXmlParserQyr::setAttitudeDefaults(BlockDefinition& definition) {
  // The phase angle is tried even after the boresight has failed, so one pass reports both
  // problems.
  bool set = true;
  if (!setDefaultBoresight(definition)) {
    context("When setting the block default boresight");
    set = false;
  }
  if (!setDefaultPhaseAngle(definition)) {
    context("When setting the block default phase angle");
    set = false;
  }
  return set;
}

// A power-optimised attitude, and a derived one without its own phase angle,
// get the default derived phase angle.
bool FDXmlParserQyr::setDefaultsAfterPhaseAngle(bool hasPhaseAngle, BlockDefinition& definition) {
  const bool derivedOuter = isDerivedPhaseAngleMode && !inBasicAttitude;
  // A nested basic attitude leaves here untouched. A power-optimised outer one gets the default
  // whatever hasPhaseAngle says, while a derived one that is not power-optimised gets it when
  // hasPhaseAngle is false.
  if (inBasicAttitude || !(isPowerOptimisedMode || (derivedOuter && !hasPhaseAngle))) return true;
  if (setDefaultDerivedPhaseAngle(definition)) return true;
  context("When setting the block default derived phase angle");
  return false;
}

// Offset angles without a reference axis turn about the default one.
bool FDXmlParserQyr::completeAttitude(const XmlNode*, bool hasOffsets, bool hasOffsetRefAxis,
                                      BlockDefinition& definition) {
  // The order of the tests matters: the setter resets the block's axis, so it must not run when
  // the request gave one.
  if (!hasOffsets || hasOffsetRefAxis || setDefaultOffsetRefAxis(definition)) return true;
  context("When setting the block default offset reference axis");
  return false;
}

}  // namespace sims
