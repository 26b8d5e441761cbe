/*
 * Writes the stored state of directions, positions and surfaces as labelled text lines. Each
 * dumpData sets up a DumpLines on the caller's stream and prefix, prints the names, then the
 * parameters that matter for the type, and hands owned parts to their own dumpData with a deeper
 * prefix, so the output forms an indented tree. Ids become names through the environment, with a
 * placeholder text when that fails. The dumps are const and show what is held at the moment,
 * without resolving or evaluating first.
 */
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/DefinitionDumping.h"
#include "attitude/pointing/DefinitionWriting.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"

namespace sims {

namespace {

// Labels are filled up to this many characters before the "= ", so "Reference frame" (15) gets two
// blanks. The attitude lines of the surface dump spell out the same width by hand and have to
// follow a change here.
constexpr std::size_t kWidth = 17;

// The last entry of each table is what enumText returns for a value outside it, so a new name goes
// before it, at the index of its enumerator. With the four entries here, 2 gives SPACECRAFT, while
// 3 and -1 both give the closing UNDEFINED.
const char* const kReferenceFrames[] = {"UNDEFINED", "INERTIAL", "SPACECRAFT", "UNDEFINED"};
const char* const kDirectionTypes[] = {"UNDEFINED",       "COORDINATES",           "ORIGIN_TARGET",
                                       "ROTATED_DIR_VEC", "PROJ_VEC_TO_PLANE_DIR", "CROSS_DIR_VEC",
                                       "UNDEFINED"};
const char* const kCoordinatesTypes[] = {"UNDEFINED", "CARTESIAN", "SPHERICAL", "UNDEFINED"};
const char* const kPositionTypes[] = {"UNDEFINED", "OBJECT", "LANDMARK_XYZ", "LANDMARK_SPH", "UNDEFINED"};

}  // namespace

void DumpLines::time(const std::string& label, double item) const {
  std::string date;
  value(label, TimeUtils::formatAbsoluteTime(item, date, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU) ? date
                                                                                                 : "<invalid>");
}

void DirectionDefinition::dumpData(std::ostream& os, const std::string& prefix) const {
  using Type = DirectionType_e;
  const DumpLines lines(os, prefix, kWidth);
  dumpNames(lines, *this);
  lines.value("Reference frame", enumText(static_cast<int>(referenceFrame), kReferenceFrames));
  lines.value("Direction type", enumText(static_cast<int>(definitionType), kDirectionTypes));
  // Switches on the type as it was set: evaluation can turn the directionType of a constant
  // composite into COORDINATES, and its parts would then be missing from the dump.
  switch (definitionType) {
    case Type::COORDINATES: {
      lines.text("Coordinates:");
      // The prefix grows by three blanks and padding counts from the label, so the "=" of these
      // lines also stands three columns further right.
      const DumpLines inner(os, lines.nestedPrefix(), kWidth);
      std::string frameName;
      inner.value("Input frame", environmentFrameName(envHandler, frame, frameName) ? frameName : "UNKNOWN");
      inner.value("Input type", enumText(static_cast<int>(coordinatesType), kCoordinatesTypes));
      if (coordinatesType == CoordinatesType_e::CARTESIAN) {
        inner.value("Direction [X]", coordinates[0]);
        inner.value("Direction [Y]", coordinates[1]);
        inner.value("Direction [Z]", coordinates[2]);
      } else if (coordinatesType == CoordinatesType_e::SPHERICAL) {
        inner.value("Rotation [XY]", longitude, " (degrees)");
        inner.value("Rotation [Z]", latitude, " (degrees)");
      }
      break;
    }
    case Type::ORIGIN_TARGET:
      lines.nested("Origin position", origin.get());
      lines.nested("Target position", target.get());
      lines.flag("Is derivative", isDerivative);
      break;
    case Type::ROTATED_DIR_VEC:
      lines.nested("Direction axis", directionAxis.get());
      lines.nested("Rotation axis", rotationAxis.get());
      lines.value("Rotation angle", rotationAngle, " (degrees)");
      break;
    case Type::PROJ_VEC_TO_PLANE_DIR:
      lines.nested("Direction vector  ", directionVector.get(), "Direction vector = <undefined>");
      lines.nested("Normal vector ", normalVector.get(), "Normal vector  = <undefined>");
      break;
    case Type::CROSS_DIR_VEC:
      // This label has 18 characters, one more than kWidth, so the padded form would read
      // "Direction vector 1= <undefined>"; the line given here keeps the blank before the "=".
      lines.nested("Direction vector 1", firstVector.get(), "Direction vector 1 = <undefined>");
      lines.nested("Direction vector 2", secondVector.get(), "Direction vector 2 = <undefined>");
      break;
    default:
      break;
  }
  // A time-dependent direction has no one value to show.
  if (!getIsDynamic()) {
    lines.text("Direction in reference frame:");
    const DumpLines inner(os, lines.nestedPrefix(), kWidth);
    inner.value("Direction [X]", staticDirection[0]);
    inner.value("Direction [Y]", staticDirection[1]);
    inner.value("Direction [Z]", staticDirection[2]);
  }
}

void PositionDefinition::dumpData(std::ostream& os, const std::string& prefix) const {
  const DumpLines lines(os, prefix, kWidth);
  dumpNames(lines, *this);
  std::string objectName;
  if (!environmentObjectName(environmentHandler, object, objectName)) {
    objectName = "UNKNOWN";
  }
  std::string frameName;
  // The frame is looked up only for the one type that prints it, so the other types cannot draw an
  // environment error about a frame they do not use.
  if (positionType == PositionType_e::LANDMARK_XYZ && !environmentFrameName(environmentHandler, frame, frameName)) {
    frameName = "UNKNOWN";
  }
  lines.value("Position type", enumText(static_cast<int>(positionType), kPositionTypes));
  switch (positionType) {
    case PositionType_e::OBJECT:
      lines.value("Position object", objectName);
      break;
    case PositionType_e::LANDMARK_XYZ:
      lines.value("Position object", objectName);
      lines.value("Position frame", frameName);
      lines.value("Position [X]", x, " (meters)");
      lines.value("Position [Y]", y, " (meters)");
      lines.value("Position [Z]", z, " (meters)");
      break;
    case PositionType_e::LANDMARK_SPH:
      lines.nested("Position surface", surface.get());
      lines.value("Longitude", longitude, " (degrees)");
      lines.value("Latitude", latitude, " (degrees)");
      lines.value("Altitude", altitude, " (meters)");
      break;
    default:
      break;
  }
}

void SurfaceDefinition::dumpData(std::ostream& os, const std::string& prefix) const {
  const DumpLines lines(os, prefix, kWidth);
  dumpNames(lines, *this);
  lines.nested("Origin position", origin.get());
  std::string frameName;
  lines.value("Reference frame", environmentFrameName(envHandler, frame, frameName) ? frameName : "<undefined>");
  if (isSemiAxisDefined) {
    lines.value("Semi axis [X]", semiAxis[0], " (meters)");
    lines.value("Semi axis [Y]", semiAxis[1], " (meters)");
    lines.value("Semi axis [Z]", semiAxis[2], " (meters)");
  } else {
    lines.undefined("Semi axis");
  }
  if (!isEllipsoidAttitudeDefined) {
    lines.undefined("Attitude");
    return;
  }
  // Written without DumpLines because the label holds the indices: "Attitude [0][0]" is 15
  // characters, and the two blanks after it bring the "=" to the same column as kWidth does.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      os << prefix << "Attitude [" << row << "][" << column << "]  = " << ellipsoidAttitude[row][column]
         << std::endl;
    }
  }
}

}  // namespace sims
