/*
 * Writes a position as one XML element of a pointing request. A named definition, or one that is
 * an environment object, becomes a short reference; a landmark becomes an element with a nested
 * position and its coordinates. The stored values are written as they stand, without resolving or
 * evaluating, so each variant checks here what it needs.
 */
#include "attitude/pointing/DefinitionWriting.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"

namespace sims {

namespace {

constexpr const char* kPositionContext = "When writing position definition";

}  // namespace

bool PositionDefinition::writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                                         const std::string& element, const std::string& indent) const {
  const std::string tag = element.empty() ? "orbit" : element;
  // True means the whole element is already written. Otherwise the start tag is still open, and
  // either writeReferenceTail or the '>' below has to finish it.
  if (writeHeadOrReference(os, *this, tag, indent)) {
    return true;
  }
  if (positionType == PositionType_e::OBJECT) {
    // An object position is a reference to the environment object.
    std::string objectName;
    if (!environmentObjectName(environmentHandler, object, objectName)) {
      reportInfo("Getting position object name to write position definition", 0.0);
      return false;
    }
    writeReferenceTail(os, objectName);
    return true;
  }
  os << '>' << endls;

  // Reports the error with the common context and hands back the result to return.
  auto fail = [this](const char* error) { return reportFailure(error, kPositionContext); };
  const std::string child = indent + defs.indent;
  const std::string grandchild = child + defs.indent;
  const std::string kilometres = xmlAttribute("units", "km");
  const std::string degrees = xmlAttribute("units", "deg");
  // Both names are looked up before any child element is written, but the start tag is already in
  // the stream by then.
  if (positionType == PositionType_e::LANDMARK_XYZ) {
    std::string frameName;
    if (!environmentFrameName(environmentHandler, frame, frameName)) {
      reportInfo("Getting position frame name to write position definition", 0.0);
      return false;
    }
    std::string originName;
    if (!environmentObjectName(environmentHandler, object, originName)) {
      reportInfo("Getting origin object name to write position definition", 0.0);
      return false;
    }
    // The readers take the origin beside the coordinates, not inside them.
    os << child << "<origin";
    writeReferenceTail(os, originName);
    os << child << "<position " << xmlAttribute("frame", frameName) << '>' << endls;
    // Lengths are stored in metres and written in kilometres, so 1500 becomes 1.5. Angles are
    // stored in degrees and need no conversion.
    writeXmlNode(os, defs.valuePad, grandchild, "x", x / 1000.0, kilometres);
    writeXmlNode(os, defs.valuePad, grandchild, "y", y / 1000.0, kilometres);
    writeXmlNode(os, defs.valuePad, grandchild, "z", z / 1000.0, kilometres);
    os << child << "</position>" << endls;
  } else if (positionType == PositionType_e::LANDMARK_SPH) {
    // Nothing has evaluated the definition on this path, so the surface can still be null.
    if (!surface) {
      return fail("Undefined surface for landmark found");
    }
    // The landmark names its surface; one given inline has no name to write.
    std::string surfaceName;
    if (!surface->getReferenceName(surfaceName)) {
      return fail("Undefined surface reference for landmark found");
    }
    os << child << "<position " << xmlAttribute("surface", surfaceName) << '>' << endls;
    writeXmlNode(os, defs.valuePad, grandchild, "lon", longitude, degrees);
    writeXmlNode(os, defs.valuePad, grandchild, "lat", latitude, degrees);
    writeXmlNode(os, defs.valuePad, grandchild, "altitude", altitude / 1000.0, kilometres);
    os << child << "</position>" << endls;
  } else {
    // Reached for UNDEFINED, the one type without a written form.
    return fail("Invalid position type, expected LANDMARK");
  }
  os << indent << "</" << tag << '>' << endls;
  return true;
}

}  // namespace sims
