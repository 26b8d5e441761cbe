/*
 * Reads a phase angle element and stores it as the block's nominal or derived phase angle.
 * readPhaseAngle matches the "ref" attribute to a keyword, whose kind selects a row of child names
 * and context texts and later the setter. Faults are collected while the children are read, and
 * any of them stops the block from being changed. Times go through readRelativeOrAbsoluteTime,
 * which depends on the parser's blockStartTime and parseOption and may also keep the absolute time
 * for later.
 */
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using YDir = BlockDefinition::YDir_e;
using Flip = BlockDefinition::FlipType_e;
using Computation = BlockDefinition::YDirComputationType_e;

// The flip of a flip phase angle lasts one hour; no element gives it.
constexpr double kFlipDuration = 3600.0;

// Describes the structure of one kind: its first child is mandatory, and the flag decides for the
// second.
struct PhaseAngleType {
  const char* parametersContext;
  const char* setterContext;
  const char* firstChild;
  const char* secondChild;
  bool secondMandatory;
};

// Indexed by the keyword's kind, so the rows must stay in the order of that enumeration.
const PhaseAngleType kTypes[] = {
    {"When parsing power optimised phase angle parameters", "When parsing power optimised phase angle", "yDir",
     "angle", false},
    {"When parsing align phase angle parameters", "When parsing align SC axis phase angle", "SCAxis", "inertialAxis",
     true},
    {"When parsing fixed power optimised phase angle parameters", "When parsing fixed power optimised phase angle",
     "refEpoch", "deltaTime", true},
    {"When parsing flip phase angle parameters", "When parsing flip phase angle", "flipType", "flipStartTime", true},
};

}  // namespace

bool FDXmlParser::readRequestTime(const XmlNode* node, double& time) { return parseTimeValue(node, time); }

// The computation argument is left untouched, so the caller's preset of NONE stands.
bool FDXmlParser::readYDirection(const XmlNode* node, bool& yDir, Computation&) {
  if (parseBoolean(node, yDir)) return true;
  context("When parsing Y-direction parameter");
  context("In power optimised phase angle");
  return false;
}

// With true the align setters are given an explicit angle of 0.0; a grammar that overrides this
// with false uses the setters without it.
bool FDXmlParser::alignGivesAzimuth() const { return true; }

// A reference epoch or flip start: relative to the block start for the
// setter; in timeline mode the absolute time is kept for the block instance.
bool FDXmlParser::readRelativeOrAbsoluteTime(const XmlNode* node, bool flip, double& relative, GivenTime_s& kept) {
  const char* readContext = flip ? "When parsing flip start time parameter" : "When parsing reference epoch parameter";
  double time = 0.0;
  if (!readRequestTime(node, time)) {
    context(readContext);
    return false;
  }
  // The absolute time is kept before any check on the start, since it is what remains usable when
  // the start is still unknown.
  if (parseOption == TIMELINE_MODE) {
    kept.given = true;
    kept.time = time;
    // A start of 0.0 means that none is known. Timeline mode accepts this with a relative time of
    // 0, other modes refuse it because nothing can be subtracted.
    if (blockStartTime == 0.0) {
      relative = 0.0;
      return true;
    }
  } else if (blockStartTime == 0.0) {
    errorAt(flip ? "Absolute flip start time cannot be used" : "Absolute reference epoch cannot be used",
            traceLine(node, false));
    context("Block start time is not available here");
    context(readContext);
    return false;
  }
  // With a block start of 1000, a time of 1600 gives 600, while 900 gives -100 and is refused
  // below.
  relative = time - blockStartTime;
  if (relative < 0.0) {
    const bool timelineMode = parseOption == TIMELINE_MODE;
    errorAt(flip           ? "Flip start time before block start time"
            : timelineMode ? "Reference time before block start time"
                           : "Reference epoch before block start time",
            traceLine(node, false));
    context(readContext);
    return false;
  }
  return true;
}

// A phase-angle element of one of the keywords' types, read in one pass: every
// fault is reported and the block's phase angle is set only when all was read.
bool FDXmlParser::readPhaseAngle(const XmlNode* node, const std::vector<PhaseAngleKeyword_s>& keywords,
                                 const char* unsupported, bool derived, BlockDefinition& definition) {
  std::string ref;
  const XmlAttribute* refAttribute = readReferenceAttribute(node, "phase angle", ref);
  if (refAttribute == nullptr) return false;
  const PhaseAngleKeyword_s* keyword = nullptr;
  for (const PhaseAngleKeyword_s& candidate : keywords) {
    // The first matching keyword wins, so the order of the caller's list matters if two could
    // match.
    if (keyword == nullptr && attributeValueIs(ref, candidate.keyword)) keyword = &candidate;
  }
  if (keyword == nullptr) {
    // The caller may pass null when its grammar has no such keyword; the test must come before the
    // comparison.
    if (unsupported != nullptr && attributeValueIs(ref, unsupported)) {
      errorAt(std::string("Unsupported phase angle ") + unsupported, traceLine(refAttribute, false));
      context("Phase angle type has not been implemented yet");
    } else {
      errorAt("Invalid phase angle " + ref, traceLine(refAttribute, false));
    }
    return false;
  }
  const PhaseAngleType& type = kTypes[keyword->kind];
  bool failed = false;
  // After a failed check the children are still read, so their own faults appear in the same run.
  if (!checkNode(node, {{"ref", SUB_MANDATORY}},
                 {{type.firstChild, SUB_MANDATORY}, {type.secondChild, type.secondMandatory ? SUB_MANDATORY : SUB_OPTIONAL}},
                 DATA_NONE)) {
    context(type.parametersContext);
    failed = true;
  }
  // These presets hold when a child is absent. For a power optimised angle without "angle", for
  // example, 90.0 is passed on.
  bool yDir = true;
  Computation computation = Computation::NONE;
  double angle = 90.0;
  DirectionDefinition scAxis(registry);
  DirectionDefinition inertialAxis(registry);
  double referenceEpoch = 0.0;
  double deltaTime = 0.0;
  Flip flipType = Flip::UNDEFINED;
  double flipStart = 0.0;
  // One variable serves both the reference epoch and the flip start, as no kind lists both among
  // its children.
  GivenTime_s kept;
  // Adds the contexts in the order given, from the parameter outwards to the phase angle it
  // belongs to.
  auto fail = [&](std::initializer_list<const char*> contexts) {
    for (const char* text : contexts) context(text);
    failed = true;
  };
  const XmlNode* child = getChild(node, "yDir");
  // Only the flag is raised here, because readYDirection has already added its contexts.
  if (child != nullptr && !readYDirection(child, yDir, computation)) failed = true;
  if ((child = getChild(node, "angle")) != nullptr && !parseAngle(child, angle)) {
    fail({"When parsing angle parameter", "In power optimised phase angle"});
  }
  if ((child = getChild(node, "SCAxis")) != nullptr && !parseDirectionDef(child, scAxis)) {
    fail({"When parsing spacecraft axis parameter", "In align SC axis phase angle"});
  }
  if ((child = getChild(node, "inertialAxis")) != nullptr && !parseDirectionDef(child, inertialAxis)) {
    fail({"When parsing inertial axis parameter", "In align SC axis phase angle"});
  }
  if ((child = getChild(node, "refEpoch")) != nullptr && !readRelativeOrAbsoluteTime(child, false, referenceEpoch, kept)) {
    failed = true;
  }
  if ((child = getChild(node, "deltaTime")) != nullptr && !parseDeltaTime(child, deltaTime)) {
    fail({"When parsing delta time parameter"});
  }
  if ((child = getChild(node, "flipType")) != nullptr) {
    std::string text;
    if (!parseString(child, text)) {
      fail({"When parsing flip type parameter"});
    } else {
      const std::pair<const char*, Flip> flips[] = {
          {"pyPosRot", Flip::PY_POS}, {"pyNegRot", Flip::PY_NEG}, {"myPosRot", Flip::MY_POS}, {"myNegRot", Flip::MY_NEG}};
      for (const auto& [word, value] : flips) {
        // UNDEFINED doubles as the mark for "not found yet", so the first matching word is kept
        // and an unknown one is reported after the loop.
        if (flipType == Flip::UNDEFINED && elementValueIs(text, word)) flipType = value;
      }
      if (flipType == Flip::UNDEFINED) {
        errorAt("Invalid flip type parameter value " + text, traceLine(child, false));
        failed = true;
      }
    }
  }
  if ((child = getChild(node, "flipStartTime")) != nullptr && !readRelativeOrAbsoluteTime(child, true, flipStart, kept)) {
    failed = true;
  }
  // Nothing has been stored in the block or in the parser's reference times up to this point.
  if (failed) return false;

  const YDir direction = yDir ? YDir::PLUS_Y : YDir::MINUS_Y;
  bool set = false;
  switch (keyword->kind) {
    // In each case derived chooses between two setters that take the same arguments, so both calls
    // have to change together.
    case POWER_OPTIMISED:
      set = derived ? definition.setDerPhaAngPowOpt(direction, angle, computation, false)
                    : definition.setPhaseAnglePowOpt(direction, angle, computation, false);
      break;
    case ALIGN:
      // Without an azimuth the align angle is 0 and not written back.
      if (alignGivesAzimuth()) {
        set = derived ? definition.setDerPhaAngAlignAxis(scAxis, inertialAxis, 0.0, false)
                      : definition.setPhaseAngleAlignAxis(scAxis, inertialAxis, 0.0, false);
      } else {
        set = derived ? definition.setDerPhaAngAlignAxis(scAxis, inertialAxis, false)
                      : definition.setPhaseAngleAlignAxis(scAxis, inertialAxis, false);
      }
      break;
    case FIXED_POWER_OPTIMISED:
      set = derived ? definition.setDerPhaAngFixedPowOpt(referenceEpoch, deltaTime, false)
                    : definition.setPhaseAngleFixedPowOpt(referenceEpoch, deltaTime, false);
      break;
    case FLIP:
      set = derived ? definition.setDerPhaAngFlip(flipType, flipStart, kFlipDuration, false)
                    : definition.setPhaseAngleFlip(flipType, flipStart, kFlipDuration, false);
      break;
  }
  // The values were read but the block did not accept them; the contexts name the kind and whether
  // the derived or nominal angle was meant.
  if (!set) {
    infoAt(type.setterContext, traceLine(refAttribute, false));
    context(derived ? "In derived phase angle of block definition" : "In nominal phase angle of block definition");
  }
  // Given is set in timeline mode only; otherwise the member keeps what it held before. The
  // conditional picks the member to assign, so the other one is not touched.
  if (kept.given) (derived ? derPhaAngRefTime : phaseAngleRefTime) = kept;
  return set;
}

}  // namespace sims
