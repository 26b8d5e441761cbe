#include "attitude/config/MathUtils.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <cmath>

namespace sims {

bool FDXmlHandler::parseSurfaceDefFrame(const XmlAttribute* attribute, int& frameId) const {
  std::string name;
  if (!parseString(attribute, name)) return false;
  if (environmentHandler != nullptr && environmentHandler->getEnvFrameId(name, frameId)) return true;
  errorAt("Invalid surface frame " + name, traceLine(attribute, true));
  return false;
}

bool FDXmlHandler::parseSurfaceDef(const XmlNode* node, SurfaceDefinition& definition) {
  const std::string contextText = definitionContext("surface");
  NestingGuard nesting(definitionDepth);
  if (nesting.tooDeep()) {
    reportNestingTooDeep(node, contextText);
    return false;
  }
  const char* const elementNames[] = {"origin", "a", "b", "c", "axisA", "axisB", "axisC"};
  SubDefList children;
  for (const char* name : elementNames) children.push_back({name, SUB_OPTIONAL});
  bool failed =
      !checkNode(node, {{"name", SUB_OPTIONAL}, {"ref", SUB_OPTIONAL}, {"frame", SUB_OPTIONAL}}, children, DATA_NONE);
  if (!readDefinitionHead(node, "Surface", definition, contextText, failed)) return false;
  const XmlAttribute* ref = getAttribute(node, "ref");

  const XmlAttribute* frame = getAttribute(node, "frame");
  const XmlNode* elements[7];
  bool allPresent = true;
  bool anyPresent = false;
  for (int i = 0; i < 7; ++i) {
    elements[i] = getChild(node, elementNames[i]);
    allPresent = allPresent && elements[i] != nullptr;
    anyPresent = anyPresent || elements[i] != nullptr;
  }
  const XmlNode* origin = elements[0];
  const XmlNode* const* semiAxes = elements + 1;
  const XmlNode* const* axes = elements + 4;

  if (ref != nullptr) {
    if (frame != nullptr) {
      errorAt("No frame allowed when reference given", traceLine(frame, false));
      failed = true;
    }
    if (anyPresent) {
      errorAt("No elements allowed when reference given 2", traceLine(ref, false));
      context("Origin, semi-axis and axis are not allowed here");
      failed = true;
    }
    if (failed) context(contextText);
    return !failed;
  }

  const int elementLine = traceLine(node, false);
  if (frame == nullptr) {
    errorAt("Frame mandatory on surface definition", elementLine);
    failed = true;
  }
  if (!allPresent) {
    errorAt("Missing parameters for surface definition", elementLine);
    failed = true;
    if (origin == nullptr) context("Origin parameter is mandatory here");
    const char letters[] = {'A', 'B', 'C'};
    if (semiAxes[0] == nullptr && semiAxes[1] == nullptr && semiAxes[2] == nullptr) {
      context("Semi-axis parameters are mandatory here");
    } else {
      for (int i = 0; i < 3; ++i) {
        if (semiAxes[i] == nullptr) context(std::string("Semi-axis ") + letters[i] + " parameter is mandatory here");
      }
    }
    if (axes[0] == nullptr && axes[1] == nullptr && axes[2] == nullptr) {
      context("Orientation matrix parameters are mandatory here");
    } else {
      for (int i = 0; i < 3; ++i) {
        if (axes[i] == nullptr) context(std::string("Orientation axis ") + letters[i] + " parameter is mandatory here");
      }
    }
  }
  int frameId = 0;
  if (frame != nullptr && !parseSurfaceDefFrame(frame, frameId)) {
    context("When parsing surface definition frame");
    failed = true;
    frameId = 0;
  }
  if (allPresent) {
    PositionDefinition centre(registry);
    const bool wasInside = insideDefinition;
    if (parseType == FIXED_DEFINITIONS || parseType == USER_DEFINITIONS) insideDefinition = true;
    if (!parsePositionDef(origin, centre)) {
      context("When parsing surface origin element");
      failed = true;
    }
    insideDefinition = wasInside;

    double semiAxisValues[3] = {0.0, 0.0, 0.0};
    const char letters[] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; ++i) {
      if (!parseRealValue(semiAxes[i], UNIT_DISTANCE, semiAxisValues[i])) {
        context(std::string("When parsing surface semi-axis ") + letters[i]);
        failed = true;
      }
    }
    double axisValues[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    for (int i = 0; i < 3; ++i) {
      const std::string axisName = std::string("orientation axis ") + letters[i];
      if (!checkNode(axes[i], {{"frame", SUB_MANDATORY}},
                     {{"x", SUB_MANDATORY}, {"y", SUB_MANDATORY}, {"z", SUB_MANDATORY}}, DATA_NONE)) {
        failed = true;
      }
      const XmlAttribute* axisFrame = getAttribute(axes[i], "frame");
      if (axisFrame != nullptr) {
        int axisFrameId = 0;
        if (!parseSurfaceDefFrame(axisFrame, axisFrameId)) {
          context("When parsing " + axisName + " frame");
          failed = true;
        } else if (axisFrameId != frameId) {
          errorAt("Invalid orientation axis " + std::string(1, letters[i]) + " frame " + textOf(axisFrame),
                  traceLine(axisFrame, true));
          context("Frame should be the same as surface frame");
          failed = true;
        }
      }
      const char* coordinates[] = {"x", "y", "z"};
      for (int k = 0; k < 3; ++k) {
        const XmlNode* child = getChild(axes[i], coordinates[k]);
        if (child != nullptr && !parseRealValue(child, UNIT_NONE, axisValues[i][k])) {
          context("When parsing " + axisName + " " + static_cast<char>('X' + k) + "-coordinate");
          failed = true;
        }
      }
    }
    if (!failed) {
      for (int i = 0; i < 3; ++i) {
        const double length = MathUtils::normaliseVector(axisValues[i]);
        if (length == 0.0) {
          errorAt(std::string("Orientation axis ") + letters[i] + " set to null vector", traceLine(axes[i], false));
          failed = true;
        } else if (!std::isfinite(length)) {
          errorAt(std::string("Invalid orientation axis ") + letters[i] + " vector", traceLine(axes[i], false));
          failed = true;
        }
      }
    }
    if (!failed) {
      if (std::fabs(MathUtils::computeAngle(axisValues[0], axisValues[1]) - 90.0) > ANGLE_MARGIN) {
        errorAt("Orientation axis A and B are not orthogonal", traceLine(axes[1], false));
        failed = true;
      } else {
        double normal[3] = {0.0, 0.0, 0.0};
        MathUtils::crossProduct(axisValues[0], axisValues[1], normal);
        const double angle = MathUtils::computeAngle(axisValues[2], normal);
        if (std::fabs(angle - 180.0) < ANGLE_MARGIN) {
          errorAt("Orientation axis are not a right-handed system", traceLine(axes[2], false));
          failed = true;
        } else if (std::fabs(angle) > ANGLE_MARGIN) {
          errorAt("Orientation axis C is not orthogonal with A and B", traceLine(axes[2], false));
          failed = true;
        }
      }
    }
    if (!failed) {
      // The columns are the unit axes A, B and C in the surface frame.
      double attitude[3][3];
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) attitude[row][column] = axisValues[column][row];
      }
      definition.setOrigin(centre);
      definition.setFrame(frameId);
      definition.setSemiAxis(semiAxisValues);
      definition.setEllipsoidAttitude(attitude);
    }
  }
  if (failed) context(contextText);
  return !failed;
}

}  // namespace sims
