/*
 * Writes a direction definition as an XML element, either as a short reference to a named
 * direction or with its full content. The head goes out first, then the attributes that depend on
 * the type, then the child elements; sub-definitions write themselves through their own
 * writeDefinition with a deeper indent. The stored definitionType drives the choices, so a
 * composite that evaluation has reduced to a constant vector is still written as the composite it
 * was set as. Text goes to the stream as it is produced, so a false return can leave an unfinished
 * element there.
 */
#include "attitude/pointing/DefinitionWriting.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"

namespace sims {

namespace {

constexpr const char* kDirectionContext = "When writing direction definition";

}  // namespace

bool DirectionDefinition::writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                                          const std::string& element, const std::string& indent) const {
  const std::string tag = element.empty() ? "dirVector" : element;
  writeDefinitionHead(os, *this, tag, indent);
  std::string reference;
  const bool hasReference = getReferenceName(reference);
  // A rotated direction is always written in full, under its reference name or "rotate".
  if (hasReference && definitionType != DirectionType_e::ROTATED_DIR_VEC) {
    // The element ends here without content, so a plain reference needs neither a frame nor
    // sub-definitions to be set.
    writeReferenceTail(os, reference);
    return true;
  }
  if (definitionType == DirectionType_e::ROTATED_DIR_VEC) {
    os << ' ' << xmlAttribute("ref", hasReference ? reference : "rotate");
  }
  if (definitionType == DirectionType_e::COORDINATES) {
    std::string frameName;
    if (!environmentFrameName(envHandler, frame, frameName)) {
      reportInfo("Getting coordinates frame name to write direction definition", 0.0);
      return false;
    }
    os << ' ' << xmlAttribute("frame", frameName);
  }
  if (definitionType == DirectionType_e::ORIGIN_TARGET && isDerivative) {
    os << ' ' << xmlAttribute("operator", "derivative");
  }
  os << '>' << endls;

  // Indents add up with depth: with the default three spaces, a parent at 3 writes its children at
  // 6 and theirs at 9.
  const std::string child = indent + defs.indent;
  auto fail = [this](const char* error) { return reportFailure(error, kDirectionContext); };
  // A part that fails leaves its own messages; the element fails with it.
  auto part = [&](const auto& definition, const char* name, const char* missing) {
    if (!definition) {
      return fail(missing);
    }
    if (!definition->writeDefinition(os, defs, name, child)) {
      reportInfo(kDirectionContext, 0.0);
      return false;
    }
    return true;
  };
  const std::string degrees = xmlAttribute("units", "deg");
  switch (definitionType) {
    case DirectionType_e::UNDEFINED:
      return fail("Undefined direction type found");
    case DirectionType_e::COORDINATES:
      if (coordinatesType == CoordinatesType_e::CARTESIAN) {
        writeXmlNode(os, defs.valuePad, child, "x", coordinates[0], "");
        writeXmlNode(os, defs.valuePad, child, "y", coordinates[1], "");
        writeXmlNode(os, defs.valuePad, child, "z", coordinates[2], "");
      } else if (coordinatesType == CoordinatesType_e::SPHERICAL) {
        // Evaluation stores a unit vector in coordinates but leaves coordinatesType alone, so the
        // angles are what is written even after evaluation.
        writeXmlNode(os, defs.valuePad, child, "lon", longitude, degrees);
        writeXmlNode(os, defs.valuePad, child, "lat", latitude, degrees);
      } else if (coordinatesType == CoordinatesType_e::UNDEFINED) {
        return fail("Undefined coordinates type found");
      } else {
        return fail("Invalid coordinates type found");
      }
      break;
    case DirectionType_e::ORIGIN_TARGET:
      // The target is not attempted once the origin has failed.
      if (!part(origin, "origin", "Undefined origin position found") ||
          !part(target, "target", "Undefined target position found")) {
        return false;
      }
      break;
    case DirectionType_e::ROTATED_DIR_VEC:
      if (!part(directionAxis, "axis", "Undefined direction axis found") ||
          !part(rotationAxis, "rotationAxis", "Undefined rotation axis found")) {
        return false;
      }
      writeXmlNode(os, defs.valuePad, child, "rotationAngle", rotationAngle, degrees);
      break;
    case DirectionType_e::PROJ_VEC_TO_PLANE_DIR:
      if (!part(directionVector, "dirVector", "Undefined direction vector found") ||
          !part(normalVector, "normalVector", "Undefined normal vector found")) {
        return false;
      }
      break;
    case DirectionType_e::CROSS_DIR_VEC:
      // Both children share one tag, so only their order tells the operands apart; swapping them
      // would reverse the cross product.
      if (!part(firstVector, "dirVector", "Undefined direction vector 1 found") ||
          !part(secondVector, "dirVector", "Undefined direction vector 2 found")) {
        return false;
      }
      break;
    default:
      return fail("Invalid direction type found");
  }
  os << indent << "</" << tag << '>' << endls;
  return true;
}

}  // namespace sims
