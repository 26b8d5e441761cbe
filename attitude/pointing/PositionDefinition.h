#pragma once

#include "attitude/pointing/DefinitionBase.h"
#include "attitude/pointing/OutputDefinitions.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace sims {

class EnvironmentHandler;
class SurfaceDefinition;

// A point whose inertial position is known at any time: an environment object,
// a landmark at cartesian coordinates in an environment frame attached to a
// celestial body, or a landmark at longitude, latitude and altitude over an
// ellipsoid surface. A reference name resolves to an environment object of
// that name first, then to a named position of the block handler.
class PositionDefinition : public DefinitionBase {
public:
  enum class PositionType_e : int32_t { UNDEFINED = 0, OBJECT = 1, LANDMARK_XYZ = 2, LANDMARK_SPH = 3 };

  explicit PositionDefinition(const ModuleRegistryIF* registry);
  PositionDefinition(const PositionDefinition& other);
  PositionDefinition& operator=(const PositionDefinition& other);
  ~PositionDefinition() override;

  void initData();
  void copyData(const PositionDefinition& other);
  void clearData();

  void setObject(int objectIndex);
  void setLandmark(int objectIndex, int frameIndex, const double coordinates[3]);
  void setLandmark(const SurfaceDefinition& surfaceDefinition, double longitudeDeg, double latitudeDeg,
                   double altitudeMetres);

  bool getPositionType(PositionType_e& type);
  bool getObject(int& objectIndex);
  bool getLandmark(int& objectIndex, int& frameIndex, double coordinates[3]);
  bool getLandmark(SurfaceDefinition& surfaceDefinition, double& longitudeDeg, double& latitudeDeg,
                   double& altitudeMetres);
  bool checkIfEqual(PositionDefinition& other, bool& equal);

  bool resolveReference() override;
  bool evaluateDefinition() override;

  // Inertial position at t, metres.
  bool getPosition(double t, double out[3]);

  // ---- Output ----
  // Writes the definition as an element of the pointing-request grammar named
  // `element` ("orbit" when empty), its first and last line at `indent`.
  // False after a reported failure, the element then left incomplete.
  bool writeDefinition(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs, const std::string& element,
                       const std::string& indent) const;
  // The stored values as labelled text lines, each beginning with the prefix.
  void dumpData(std::ostream& os, const std::string& prefix) const;

private:
  bool evaluateLandmarkXyz();
  bool evaluateLandmarkSph();

  EnvironmentHandler* environmentHandler;
  PositionType_e positionType = PositionType_e::UNDEFINED;
  int object = -1;
  int frame = -1;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  std::unique_ptr<SurfaceDefinition> surface;
  double longitude = 0.0;
  double latitude = 0.0;
  double altitude = 0.0;
};

}  // namespace sims
