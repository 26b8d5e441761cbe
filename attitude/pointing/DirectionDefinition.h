#pragma once

#include "attitude/pointing/DefinitionBase.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/config/EnvironmentIF.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace sims {

class EnvironmentHandler;
class PositionDefinition;
class SurfaceDefinition;

// A unit direction at a given time, expressed in a reference frame kind
// (inertial or spacecraft): fixed coordinates in an environment frame, the line
// from an origin to a target position (or between their velocities), a
// direction rotated about an axis, projected onto a plane, the cross product
// of two directions, or the ground-track direction of an observer over a
// surface. Evaluation decides whether it depends on time; a constant direction
// is computed once and kept.
class DirectionDefinition : public DefinitionBase {
public:
  enum class DirectionType_e : int32_t {
    UNDEFINED = 0,
    COORDINATES = 1,
    ORIGIN_TARGET = 2,
    ROTATED_DIR_VEC = 3,
    PROJ_VEC_TO_PLANE_DIR = 4,
    CROSS_DIR_VEC = 5,
    GTRACK_DIR_VEC = 6
  };
  enum class CoordinatesType_e : int32_t { UNDEFINED = 0, CARTESIAN = 1, SPHERICAL = 2 };
  using ReferenceFrame_e = EnvironmentIF::ReferenceFrame_e;

  explicit DirectionDefinition(const ModuleRegistryIF* registry);
  DirectionDefinition(const DirectionDefinition& other);
  DirectionDefinition& operator=(const DirectionDefinition& other);
  ~DirectionDefinition() override;

  void initData();
  void copyData(const DirectionDefinition& other);
  void clearData();

  void setCoordinates(double x, double y, double z, int frameId);
  bool setCoordinates(double x, double y, double z, const std::string& frameName);
  void setCoordinates(double longitudeDeg, double latitudeDeg, int frameId);
  bool setCoordinates(double longitudeDeg, double latitudeDeg, const std::string& frameName);
  void setOriginTarget(const PositionDefinition& originPosition, const PositionDefinition& targetPosition,
                       bool derivative);
  void setRotatedDirVec(const DirectionDefinition& axisToRotate, const DirectionDefinition& axisOfRotation,
                        double angleDeg);
  void setProjVecToPlaneDirVec(const DirectionDefinition& vectorToProject, const DirectionDefinition& planeNormal);
  void setCrossDirVec(const DirectionDefinition& first, const DirectionDefinition& second);
  void setGTrackDirVec(const PositionDefinition& observerPosition, const SurfaceDefinition& surface);

  bool getReferenceFrame(ReferenceFrame_e& frameKind);
  // The effective type: a constant composite reads COORDINATES once evaluated.
  bool getDirectionType(DirectionType_e& type);
  // The type as it was set, for the writers.
  DirectionType_e getDefinitionType() const { return definitionType; }
  bool getCoordinates(CoordinatesType_e& type, int& frameId, double values[3], double& latitudeDeg,
                      double& longitudeDeg);
  bool getOriginTarget(PositionDefinition& originPosition, PositionDefinition& targetPosition, bool& derivative);
  bool getRotatedDirVec(DirectionDefinition& axisToRotate, DirectionDefinition& axisOfRotation, double& angleDeg);
  bool getCrossDirVec(DirectionDefinition& first, DirectionDefinition& second);
  bool getProjVecToPlaneDirVec(DirectionDefinition& vectorToProject, DirectionDefinition& planeNormal);

  bool resolveReference() override;
  bool evaluateDefinition() override;
  // Unit direction at t in the reference frame kind.
  bool getDirection(double t, double out[3]);
  // The constant direction; fails for a dynamic one.
  bool getDirection(double out[3]);
  bool checkIfEqual(DirectionDefinition& other, bool& equal);

  // ---- Output ----
  // Writes the definition as an element of the pointing-request grammar named
  // `element` ("dirVector" when empty), its first and last line at `indent`.
  // False after a reported failure, the element then left incomplete.
  bool writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs, const std::string& element,
                       const std::string& indent) const;
  // The stored values as labelled text lines, each beginning with the prefix.
  void dumpData(std::ostream& os, const std::string& prefix) const;

private:
  // The two sub-directions of a composite type with the texts that name them.
  struct Composite;

  void setType(DirectionType_e type, ReferenceFrame_e frameKind);
  bool parametersOf(DirectionType_e type, const char* request);
  bool evaluateCoordinates();
  bool evaluateOriginTarget();
  bool evaluateComposite(const Composite& composite);
  bool evaluateGroundTrack();
  bool composite(Composite& out) const;
  bool dynamicDirection(double t, double out[3]);
  bool originTargetAt(double t, double out[3]);
  bool groundTrackAt(double t, double out[3]);
  bool subDirectionAt(DirectionDefinition* sub, double t, const char* failure, double out[3]);
  static void combine(DirectionType_e type, const double a[3], const double b[3], double angleDeg, double out[3]);

  EnvironmentHandler* envHandler;
  const ModuleRegistryIF* moduleRegistry;
  ReferenceFrame_e referenceFrame = EnvironmentIF::UNDEFINED;
  DirectionType_e directionType = DirectionType_e::UNDEFINED;
  DirectionType_e definitionType = DirectionType_e::UNDEFINED;
  CoordinatesType_e coordinatesType = CoordinatesType_e::UNDEFINED;
  int frame = -1;
  double coordinates[3] = {0.0, 0.0, 0.0};
  double latitude = 0.0;
  double longitude = 0.0;
  std::unique_ptr<PositionDefinition> origin;
  std::unique_ptr<PositionDefinition> target;
  bool isDerivative = false;
  std::unique_ptr<DirectionDefinition> directionAxis;
  std::unique_ptr<DirectionDefinition> rotationAxis;
  double rotationAngle = 0.0;
  std::unique_ptr<DirectionDefinition> firstVector;
  std::unique_ptr<DirectionDefinition> secondVector;
  std::unique_ptr<PositionDefinition> observer;
  std::unique_ptr<SurfaceDefinition> targetSurface;
  std::unique_ptr<DirectionDefinition> directionVector;
  std::unique_ptr<DirectionDefinition> normalVector;
  double staticDirection[3] = {0.0, 0.0, 0.0};
};

}  // namespace sims
