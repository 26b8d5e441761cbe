#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

// The attitude module's source of solar-system geometry. The records that
// describe an environment belong to this interface; the geometry operations
// are declared by the SPICE layer, which completes the interface.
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

  // Objects and frames are referred to by their list indices; a negative index
  // means that the role is not given.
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
};

}  // namespace sims
