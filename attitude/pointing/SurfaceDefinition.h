#pragma once

#include "attitude/pointing/DefinitionBase.h"
#include "attitude/pointing/OutputDefinitions.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace sims {

class EnvironmentHandler;
class PositionDefinition;

// A triaxial ellipsoid fixed to a body: its centre is a position definition,
// its axes are fixed in an environment frame (the ellipsoid attitude E maps
// ellipsoid-axis coordinates into that frame), and it has three semi-axes in
// metres. It is also the pointing model's ellipsoid geometry: every query
// takes a time and inertial vectors and answers in the inertial frame.
class SurfaceDefinition : public DefinitionBase {
public:
  // How the height of a limb point over the limb is given.
  enum class LimbHeightType_e : int32_t { LIMB_HEIGHT_DISTANCE = 1, LIMB_HEIGHT_ANGLE = 2 };

  explicit SurfaceDefinition(const ModuleRegistryIF* registry);
  SurfaceDefinition(const SurfaceDefinition& other);
  SurfaceDefinition& operator=(const SurfaceDefinition& other);
  ~SurfaceDefinition() override;

  void initData();
  void copyData(const SurfaceDefinition& other);
  void clearData();

  bool getOrigin(PositionDefinition& origin);
  // A new copy of the origin, or none when resolution or evaluation fails.
  std::unique_ptr<PositionDefinition> getOrigin();
  void setOrigin(const PositionDefinition& origin);
  bool getFrame(int& frameId);
  // The id is stored even when the environment does not know it (it reports).
  void setFrame(int frameId);
  bool getSemiAxis(double semiAxes[3]);
  void setSemiAxis(const double semiAxes[3]);
  bool getEllipsoidAttitude(double attitude[3][3]);
  void setEllipsoidAttitude(const double attitude[3][3]);
  void setDefaultEllipsoidAttitude();

  bool resolveReference() override;
  bool evaluateDefinition() override;
  // Same origin, frame, semi-axes and attitude; names and flags do not count.
  bool checkIfEqual(SurfaceDefinition& other, bool& equal);

  // Geometry; times in seconds past J2000, vectors inertial, lengths metres.
  bool getLandmarkPoint(double t, double longitude, double latitude, double altitude, double point[3]);
  // The tangent point seen from the location in the plane of the location,
  // the centre and the direction, on the direction's side, raised by height.
  bool getLimbPoint(double t, const double location[3], const double direction[3], double height,
                    LimbHeightType_e heightType, double point[3]);
  // The limb seen from the Sun, on the location's side.
  bool getTerminatorPoint(double t, const double location[3], double point[3]);
  // Where a ray from the location reflects towards the Earth.
  bool getSpecularPoint(double t, const double location[3], double point[3]);
  bool getSubSCPoint(double t, const double location[3], double point[3], double normal[3] = nullptr);
  // Local solar time in hours, in [0, 24).
  bool getSubSCLocalTime(double t, const double location[3], double& localTime);
  // A ray that misses is no failure: found is false and the outputs untouched.
  bool getTargetPoint(double t, const double location[3], const double direction[3], bool& found, double point[3],
                      double normal[3] = nullptr);
  bool getTargetLocalTime(double t, const double location[3], const double direction[3], bool& found,
                          double& localTime);

  // ---- Output ----
  // Writes the definition as an element of the pointing-request grammar named
  // `element` ("surface" when empty), its first and last line at `indent`.
  // False after a reported failure, the element then left incomplete.
  bool writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs, const std::string& element,
                       const std::string& indent) const;
  // The stored values as labelled text lines, each beginning with the prefix.
  void dumpData(std::ostream& os, const std::string& prefix) const;

private:
  // Origin O, frame attitude M and R = M E at one time.
  struct Placement {
    double origin[3];
    double frame[3][3];
    double axes[3][3];
  };

  bool evaluated(const char* fatal) const;
  bool originAt(double t, double origin[3]) const;
  bool frameAt(double t, double frameAttitude[3][3]) const;
  bool placementAt(double t, const char* fatal, Placement& placement) const;
  bool sunPosition(double t, const char* idFailure, double sun[3]) const;
  // Position relative to the centre in ellipsoid axes.
  static void toEllipsoid(const Placement& placement, const double position[3], double out[3]);
  void toInertial(const Placement& placement, const double pointInAxes[3], double point[3]) const;
  void outwardNormal(const double pointInAxes[3], double normal[3]) const;
  void inertialNormal(const Placement& placement, const double pointInAxes[3], double normal[3]) const;
  void pointAtAngles(const double direction[3], double pointInAxes[3]) const;

  bool computeSurfacePoint(double t, double longitude, double latitude, double altitude, double point[3]) const;
  bool computeTangentialPoint(double t, const double location[3], const double direction[3], double height,
                              LimbHeightType_e heightType, double point[3]) const;
  bool computeReflectionPoint(double t, const double location[3], const double target[3], double point[3]) const;
  bool computeSurfaceSubPoint(double t, const double location[3], double point[3], double normal[3]) const;
  bool computeSurfaceLocalTime(double t, const double location[3], double& localTime) const;
  bool computeIntersectPoint(double t, const double location[3], const double direction[3], bool& found,
                             double point[3], double normal[3]) const;
  bool computeIntersectLocalTime(double t, const double location[3], const double direction[3], bool& found,
                                 double& localTime) const;
  bool intersect(const Placement& placement, const double location[3], const double direction[3],
                 double pointInAxes[3]) const;

  EnvironmentHandler* envHandler;
  std::unique_ptr<PositionDefinition> origin;
  int frame = -1;
  bool isSemiAxisDefined = false;
  double semiAxis[3] = {0.0, 0.0, 0.0};
  bool isEllipsoidAttitudeDefined = false;
  double ellipsoidAttitude[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};

}  // namespace sims
