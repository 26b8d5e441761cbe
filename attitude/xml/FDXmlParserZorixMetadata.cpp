#include "attitude/model/AttitudeProfile.h"
#include "attitude/generation/MomMgtEngine.h"
#include "attitude/xml/FDXmlParserZorix.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <fmt/format.h>

#include <stdexcept>

namespace sims {

using namespace ConfigDefinitions;

namespace {

using MGA = BlockDefinition::MGARequest_e;

constexpr int kNrOfWheels = 4;
constexpr double kPi = 3.14159265358979323846;
const char kFixedRotationContext[] = "When parsing Solar Array fixedRotationAngle";

}  // namespace

FDXmlHandler::SubDefList FDXmlParserZorix::metadataChildren() const {
  SubDefList children = FDXmlParserGen::metadataChildren();
  children.push_back({"mgaRequest", SUB_OPTIONAL});
  children.push_back({"wheelMomentumTarget", SUB_OPTIONAL});
  children.push_back({"solarArrays", SUB_OPTIONAL});
  return children;
}

// Six decimals.
std::string FDXmlParserZorix::formatOffsetValue(double value) const { return fmt::format("{:f}", value); }

bool FDXmlParserZorix::readAntennaRequests(const XmlNode* metadata, BlockDefinition& definition,
                                           const std::string& contextText, bool& failed) {
  return FDXmlParserGen::readAntennaRequests(metadata, definition, contextText, failed) &&
         readKeywordRequest(
             metadata, "mgaRequest", {"track", "stow"}, "Unknown MGA request ", mgaRequestAllowed,
             "MGA request not allowed on block",
             [&](int request) { return definition.setMGARequest(static_cast<MGA>(request), false); }, contextText,
             failed);
}

void FDXmlParserZorix::readUnitRequests(const XmlNode* metadata, BlockDefinition& definition, bool& failed) {
  if (const XmlNode* target = getChild(metadata, "wheelMomentumTarget")) {
    if (!parseWheelMomentumTarget(target, definition)) failed = true;
  }
  if (const XmlNode* solarArrays = getChild(metadata, "solarArrays")) {
    if (!parseSolarArraysNode(solarArrays, definition)) failed = true;
  }
}

bool FDXmlParserZorix::validWheelMomentumUnit(const XmlNode* node) const {
  const XmlAttribute* unit = getAttribute(node, "unit");
  if (unit == nullptr) return false;
  std::string value;
  if (!parseString(unit, value)) {
    context("Cannot parse wheel unit value");
    return false;
  }
  if (attributeValueIs(value, "Nms")) return true;
  errorAt("Invalid wheel unit attribute value: " + value + ", must be Nms", traceLine(unit, true));
  return false;
}

// Momentum targets per wheel or for the wheel assembly, within the limits of
// the configuration, on a block that allows the momentum to be reset.
bool FDXmlParserZorix::parseWheelMomentumTarget(const XmlNode* node, BlockDefinition& definition) {
  bool error = !checkNode(node, {}, {{"wheel", SUB_REPEATABLE}, {"wheelAssembly", SUB_OPTIONAL}}, DATA_NONE);
  double minimum[kNrOfWheels];
  double maximum[kNrOfWheels];
  double maximumNorm = 0.0;
  try {
    getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMIN, "AC_RW_WMM_MOMENTUMMIN", minimum);
    getParameterVecRwValue(PID_AC_RW_WMM_MOMENTUMMAX, "AC_RW_WMM_MOMENTUMMAX", maximum);
    maximumNorm = getParameterDoubleValue(PID_AC_RW_WMM_MAXASSMOMENTUM, "AC_RW_WMM_MAXASSMOMENTUM");
  } catch (const std::runtime_error& undefined) {
    reportFatal(undefined.what(), traceFile(), traceLine(node, false));
    return false;
  }
  WMMReset_s entries;
  bool stored = false;
  bool assembly = false;
  const std::vector<const XmlNode*> wheels = getChildren(node, "wheel");
  for (const XmlNode* wheel : wheels) {
    if (!checkNode(wheel, {{"number", SUB_MANDATORY}, {"unit", SUB_MANDATORY}}, {}, DATA_ONE)) error = true;
    int number = 0;
    bool validNumber = false;
    if (const XmlAttribute* numberAttribute = getAttribute(wheel, "number")) {
      if (!parseInteger(numberAttribute, number)) {
        context("When parsing wheel number attribute value");
        error = true;
      } else if (number < 1 || number > kNrOfWheels) {
        errorAt("Invalid wheel number attribute value, must be in range 1 to " + std::to_string(kNrOfWheels),
                traceLine(numberAttribute, true));
        error = true;
      } else {
        validNumber = true;
      }
    }
    const bool validUnit = validWheelMomentumUnit(wheel);
    if (!validUnit) error = true;
    double value = 0.0;
    const bool valueRead = parseRealValue(wheel, value);
    if (!valueRead) {
      context("When parsing wheel node value");
      error = true;
    }
    if (!validNumber || !valueRead) continue;
    const int index = number - 1;
    if (value < minimum[index] || value > maximum[index]) {
      errorAt(fmt::format("Invalid wheel node value: {:f}, must be in range {:f} to {:f}", value, minimum[index],
                          maximum[index]),
              traceLine(wheel, false));
      error = true;
    } else if (validUnit && entries.wheels[index].set) {
      errorAt("Wheel number already defined: " + std::to_string(number), traceLine(wheel, false));
      error = true;
    } else if (validUnit) {
      entries.wheels[index] = {true, value};
      stored = true;
    }
  }
  const XmlNode* wheelAssembly = getChild(node, "wheelAssembly");
  if (!wheels.empty() && wheelAssembly != nullptr) {
    errorAt("wheelAssembly node not allowed if any wheel node has been defined", traceLine(wheelAssembly, false));
    error = true;
  } else if (wheels.empty() && wheelAssembly == nullptr) {
    errorAt("wheelAssembly node or wheel nodes are required inside the wheelMomentumTarget node",
            traceLine(node, false));
    error = true;
  } else if (wheelAssembly != nullptr) {
    if (!checkNode(wheelAssembly, {{"unit", SUB_MANDATORY}},
                   {{"x", SUB_MANDATORY}, {"y", SUB_MANDATORY}, {"z", SUB_MANDATORY}}, DATA_NONE)) {
      error = true;
    }
    const bool validUnit = validWheelMomentumUnit(wheelAssembly);
    if (!validUnit) error = true;
    double momentum[3] = {0.0, 0.0, 0.0};
    bool allRead = true;
    const char* const components[] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
      const XmlNode* component = getChild(wheelAssembly, components[k]);
      if (component == nullptr) {
        allRead = false;  // reported by the element check
      } else if (!parseRealValue(component, momentum[k])) {
        context(std::string("When parsing wheelAssembly ") + static_cast<char>('X' + k) + " node value");
        error = true;
        allRead = false;
      }
    }
    if (allRead) {
      double norm = 0.0;
      MomMgtEngine::calcWheelAssemblyMomentum(momentum, norm);
      if (norm < 0.0 || norm > maximumNorm) {
        errorAt(fmt::format("Invalid wheelAssembly node vector norm value: {:f}, must be in range 0 to {:f}", norm,
                            maximumNorm),
                traceLine(wheelAssembly, false));
        error = true;
      } else if (validUnit) {
        for (int k = 0; k < 3; ++k) entries.wheels[k] = {true, momentum[k]};
        stored = assembly = true;
      }
    }
  }
  bool allowed = false;
  if (!definition.getAllowResetWheelMomentum(allowed)) {
    std::string reference;
    definition.getReferenceName(reference);
    context("When querying reference to predefined block " + reference);
    return false;
  }
  if (!allowed) {
    errorAt("Node wheelMomentumTarget not allowed on block", traceLine(node, false));
    error = true;
  } else if (stored) {
    definition.setResetWheelMomentumValues(&entries, assembly);
  }
  return !error;
}

bool FDXmlParserZorix::setResetWheelMomentum(const XmlNode* planning, BlockDefinition& definition,
                                             bool& error) const {
  const XmlAttribute* attribute = getAttribute(planning, "resetWheelMomentum");
  bool allowed = false;
  if (attribute == nullptr) return true;
  if (parseBoolean(attribute, allowed)) {
    definition.setAllowResetWheelMomentum(allowed);
  } else {
    error = true;
  }
  return true;
}

// A fixed rotation angle of the solar arrays within the configured limits.
bool FDXmlParserZorix::parseSolarArraysNode(const XmlNode* node, BlockDefinition& definition) {
  if (!checkNode(node, {}, {{"fixedRotationAngle", SUB_MANDATORY}}, DATA_NONE)) return false;
  const XmlNode* angleNode = getChild(node, "fixedRotationAngle");
  double angle = 0.0;
  if (!parseAngle(angleNode, angle)) {
    context(kFixedRotationContext);
    return false;
  }
  double maximum = 0.0;
  double minimum = 0.0;
  // An undefined limit fails this block; it must not end the whole request.
  try {
    maximum = getParameterDoubleValue(PID_AC_SA_ROT_MAX, "PID_AC_SA_ROT_MAX");
    minimum = getParameterDoubleValue(PID_AC_SA_ROT_MIN, "PID_AC_SA_ROT_MIN");
  } catch (const std::runtime_error& undefined) {
    reportFatal(undefined.what(), traceFile(), traceLine(node, false));
    return false;
  }
  if (angle < minimum || angle > maximum) {
    errorAt(fmt::format("Angle must be between {:.6g} and {:.6g} degree", minimum, maximum),
            traceLine(angleNode, false));
    context(kFixedRotationContext);
    return false;
  }
  definition.setSArotAngle(angle * kPi / 180.0);
  return true;
}

}  // namespace sims
