#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

// The attitude module's source of solar-system geometry: radii, rotation
// rates, positions and velocities of the environment's objects and attitudes
// of its frames. Objects and frames are referred to by their indices in the
// set-up. Times are seconds past J2000; positions in metres, velocities in
// metres per second, rates in degrees per second; matrices are 3x3 row by row.
class EnvironmentIF {
public:
  // What a frame's attitude is given relative to.
  enum ReferenceFrame_e : int32_t { UNDEFINED = 0, INERTIAL = 1, SPACECRAFT = 2 };

  struct EnvironmentObject_s {
    std::string name;
    bool isBody = false;
    bool bufferPos = false;
    double bufferPosTimeStep = 0.0;
    bool bufferVel = false;
    double bufferVelTimeStep = 0.0;
    double gravity = 0.0;
    std::string orbitingName;
  };

  struct EnvironmentFrame_s {
    std::string name;
    // Left empty by the set-up builder and read by no operation.
    std::string comment;
    ReferenceFrame_e refFrame = UNDEFINED;
    bool isDynamic = false;
    bool bufferAtt = false;
    double bufferAttTimeStep = 0.0;
  };

  // Objects and frames are referred to by their list indices; a negative or
  // too large index means that the role is not given.
  struct EnvironmentSetup_s {
    std::vector<EnvironmentObject_s> objects;
    int32_t sunObjectId = 0;
    int32_t earthObjectId = 0;
    int32_t targetObjectId = 0;
    int32_t spacecraftObjectId = 0;
    std::vector<EnvironmentFrame_s> frames;
    int32_t targetFrameId = 0;
    int32_t spacecraftFrameId = 0;
  };

  virtual ~EnvironmentIF() {}

  virtual bool initialise(double start, double end) = 0;
  virtual void getTimeRange(double& start, double& end) const = 0;
  virtual bool getObjectAverageRadius(int id, double& radius) = 0;
  virtual bool getObjectRotationRate(double time, int id, double* rate) = 0;
  virtual bool getObjectPosition(double time, int id, double* position) = 0;
  virtual bool getObjectVelocity(double time, int id, double* velocity) = 0;
  virtual void enableTimeChecks(bool flag) = 0;
  // The matrix turns vectors given in the frame into the frame it is relative to.
  virtual bool getFrameAttitude(double time, int id, double matrix[3][3]) = 0;
  virtual bool getScFrameAttitude(double time, double matrix[3][3]) = 0;
};

}  // namespace sims
