#include "attitude/xml/FDXmlParserTaq.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {
using YDir = BlockDefinition::YDir_e;
using Computation = BlockDefinition::YDirComputationType_e;
}  // namespace

bool FDXmlParserTaq::parsePhaseAngle(const XmlNode* node, BlockDefinition& definition) {
  static const std::vector<PhaseAngleKeyword_s> keywords = {{"powerOptimised", POWER_OPTIMISED},
                                                            {"align", ALIGN},
                                                            {"alignYCGSCSunNormal", FIXED_POWER_OPTIMISED},
                                                            {"flip", FLIP}};
  return readPhaseAngle(node, keywords, nullptr, false, definition);
}

bool FDXmlParserTaq::setDefaultPhaseAngle(BlockDefinition& definition) {
  definition.resetPhaseAngle();
  return definition.setPhaseAnglePowOpt(YDir::PLUS_Y, 90.0, Computation::NONE, true);
}

bool FDXmlParserTaq::setDefaultDerivedPhaseAngle(BlockDefinition& definition) {
  definition.resetDerivedPhaseAngle();
  return definition.setDerPhaAngPowOpt(YDir::PLUS_Y, 90.0, Computation::NONE, true);
}

// Offsets on a and b (the block's X and Y angles); a scan slew time counts
// only with two scans or more in a line.
bool FDXmlParserTaq::parseOffsetAngles(const XmlNode* node, BlockDefinition& definition) {
  const OffsetGrammar_s grammar{'a', 'b', true, [this](const XmlNode* start, double& relative) {
                                  return readCompositeStartTime(start, relative);
                                }};
  return readOffsetAngles(node, grammar, definition);
}

// A time node by the parse option, relative to the block start. On the
// timeline the absolute time becomes the block instance's composite
// reference, even when a test below fails. A time that cannot be read stops
// the offset angles.
FDXmlParser::StartTimeRead_e FDXmlParserTaq::readCompositeStartTime(const XmlNode* node, double& relative) {
  double time = 0.0;
  if (!parseTimeNode(node, parseOption, extEventTimeline, time)) return START_TIME_STOPS;
  const char* valueContext = "When parsing startTime parameter value";
  const int valueLine = traceLine(node, true);
  if (parseOption == TIMELINE_MODE) {
    hasCompositeStartTime = true;
    compositeStartTime = time;
    if (blockStartTime == 0.0) {
      errorAt("Absolute composite start time cannot be used", valueLine);
      context("Block start time is not available here");
      context(valueContext);
      return START_TIME_FAILED;
    }
    relative = time - blockStartTime;
    if (relative < 0.0) {
      errorAt("Composite start time before block start time", valueLine);
      context(valueContext);
      return START_TIME_FAILED;
    }
  } else if (parseOption == BLOCK_MODE) {
    if (time < 0.0) {
      errorAt("Negative composite start time not allowed", valueLine);
      context(valueContext);
      return START_TIME_FAILED;
    }
    relative = time;
  }
  return START_TIME_READ;
}

bool FDXmlParserTaq::setDefaultOffsetRefAxis(BlockDefinition& definition) {
  definition.resetOffsetRefAxis();
  DirectionDefinition axis(registry);
  return axis.setCoordinates(1.0, 0.0, 0.0, "SC") && definition.setOffsetRefAxis(axis, true);
}

}  // namespace sims
