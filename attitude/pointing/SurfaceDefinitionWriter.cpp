#include "attitude/pointing/DefinitionWriting.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"

namespace sims {

namespace {

constexpr const char* kSurfaceContext = "When writing surface definition";

}  // namespace

bool SurfaceDefinition::writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                                        const std::string& element, const std::string& indent) const {
  const std::string tag = element.empty() ? "surface" : element;
  if (writeHeadOrReference(os, *this, tag, indent)) {
    return true;
  }
  std::string frameName;
  if (!environmentFrameName(envHandler, frame, frameName)) {
    reportInfo("Getting surface frame name to write surface definition", 0.0);
    return false;
  }
  const std::string frameAttribute = xmlAttribute("frame", frameName);
  os << ' ' << frameAttribute << '>' << endls;

  auto fail = [this](const char* error) { return reportFailure(error, kSurfaceContext); };
  const std::string child = indent + defs.indent;
  const std::string grandchild = child + defs.indent;
  if (!origin) {
    return fail("Undefined ellipsoid origin position");
  }
  if (!origin->writeDefinition(os, defs, "origin", child)) {
    reportInfo(kSurfaceContext, 0.0);
    return false;
  }
  if (!isSemiAxisDefined) {
    return fail("Undefined ellipsoid semi-axis");
  }
  const std::string kilometres = xmlAttribute("units", "km");
  writeXmlNode(os, defs.valuePad, child, "a", semiAxis[0] / 1000.0, kilometres);
  writeXmlNode(os, defs.valuePad, child, "b", semiAxis[1] / 1000.0, kilometres);
  writeXmlNode(os, defs.valuePad, child, "c", semiAxis[2] / 1000.0, kilometres);
  if (!isEllipsoidAttitudeDefined) {
    return fail("Undefined ellipsoid attitude");
  }
  // The columns of the attitude are the ellipsoid's axes A, B and C.
  const char* const axes[3] = {"axisA", "axisB", "axisC"};
  const char* const components[3] = {"x", "y", "z"};
  for (int column = 0; column < 3; ++column) {
    os << child << '<' << axes[column] << ' ' << frameAttribute << '>' << endls;
    for (int row = 0; row < 3; ++row) {
      writeXmlNode(os, defs.valuePad, grandchild, components[row], ellipsoidAttitude[row][column], "");
    }
    os << child << "</" << axes[column] << '>' << endls;
  }
  os << indent << "</" << tag << '>' << endls;
  return true;
}

}  // namespace sims
