/*
 * Reads the start time of a composite attitude and prepares the grammar settings for offset
 * angles. A units attribute marks the time as a relative delay; without it the text is an absolute
 * time, converted to seconds after block start. Both forms depend on parseOption, and the absolute
 * one also on blockStartTime, which the block reader must have set before the attitude is read.
 */
#include "attitude/config/TimeUtils.h"
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

const char kStartTimeContext[] = "When parsing startTime parameter value";

}  // namespace

// The composite start time, relative to the block start; in timeline mode the
// absolute time is kept for the block instance.
bool FDXmlParserGen::readOffsetStartTime(const XmlNode* node, double& relative) {
  if (getAttribute(node, "units") != nullptr) {
    double value = 0.0;
    if (!parseRealValue(node, UNIT_DELTA_TIME, value)) {
      context(kStartTimeContext);
      return false;
    }
    if (value < 0.0) {
      errorAt("Negative composite start time not allowed", traceLine(node, true));
      context(kStartTimeContext);
      return false;
    }
    // Timeline mode accepts absolute times only, so even a valid delay is refused here.
    if (parseOption == TIMELINE_MODE) {
      errorAt("Relative composite start time not allowed", traceLine(node, false));
      context("When parsing startTime parameter in timeline mode");
      return false;
    }
    relative = value;
    return true;
  }
  std::string text;
  if (!parseString(node, text)) {
    context(kStartTimeContext);
    return false;
  }
  double time = 0.0;
  if (!TimeUtils::parseAbsoluteTime(text, time, parseMsecsInAbsTimes, useMsecsInAbsTimes, TimeUtils::NO_ZULU)) {
    errorAt("Invalid absolute time value " + text, traceLine(node, true));
    context(kStartTimeContext);
    return false;
  }
  return compositeStartFromBlockStart(node, time, parseOption == TIMELINE_MODE, relative);
}

bool FDXmlParserGen::compositeStartFromBlockStart(const XmlNode* node, double time, bool zeroWithoutBlockStart,
                                                  double& relative) {
  // Recorded before the checks against the block start, so the absolute time is kept even when the
  // block start is unknown.
  if (parseOption == TIMELINE_MODE) {
    compositeStartTime = time;
    hasCompositeStartTime = true;
  }
  // Here 0.0 means no block start. The caller chooses between a relative time of zero and an
  // error.
  if (blockStartTime == 0.0) {
    if (zeroWithoutBlockStart) {
      relative = 0.0;
      return true;
    }
    errorAt("Absolute composite start time cannot be used", traceLine(node, true));
    context("Block start time is not available here");
    context(kStartTimeContext);
    return false;
  }
  // With a block start of 1000, a time of 1030 gives 30, and 990 gives -10 and is refused;
  // equality gives 0 and is accepted.
  relative = time - blockStartTime;
  if (relative < 0.0) {
    errorAt("Composite start time before block start time", traceLine(node, true));
    context(kStartTimeContext);
    return false;
  }
  return true;
}

bool FDXmlParserGen::parseOffsetAngles(const XmlNode* node, BlockDefinition& definition) {
  const GrammarRules_s& rule = rules();
  // The callback turns the reader's bool into the status that readOffsetAngles expects.
  OffsetGrammar_s grammar{'x', 'y', false, [this](const XmlNode* start, double& relative) {
                            return readOffsetStartTime(start, relative) ? START_TIME_READ : START_TIME_FAILED;
                          }};
  grammar.hasZAxis = rule.offsetsHaveZAxis;
  grammar.listsPerPoint = rule.rasterListsPerPoint;
  grammar.borderSlewMayBeZero = rule.borderSlewMayBeZero;
  return readOffsetAngles(node, grammar, definition);
}

}  // namespace sims
