#pragma once

#include "attitude/config/EnvironmentIF.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sims {

class MessageHandlerIF;
class SPICEWrapperIF;

// The environment over the SPICE toolkit: every query asks the toolkit through
// the wrapper, with the objects' and frames' SPICE names, and converts
// kilometres to metres. Positions and velocities are relative to the
// reference object, in the reference inertial frame.
//
// Each object's last state is remembered: the toolkit answers position and
// velocity together, and both are asked at the same times (the buffer's
// samples, the steps). It serves again only for the same ephemeris time while
// the kernels have not changed (kernelGeneration); a new set-up forgets all.
class SPICEEnvironment : public EnvironmentIF {
public:
  // Sets the message handler's prefix; the handler may be null (no messages).
  SPICEEnvironment(const SPICEWrapperIF* wrapper, MessageHandlerIF* messages);

  bool setEnvironmentSetup(const EnvironmentSetup_s& setup, const std::vector<std::string>& objectNames,
                           const std::vector<std::string>& frameNames, int refObjectIdx, int refFrameIdx);
  void resetEnvironmentSetup();
  bool isEnvObjectValid(int id) const { return id >= 0 && id < static_cast<int>(objects.size()); }
  bool isEnvFrameValid(int id) const { return id >= 0 && id < static_cast<int>(frames.size()); }

  bool initialise(double start, double end) override;
  void getTimeRange(double& start, double& end) const override;
  bool getObjectAverageRadius(int id, double& radius) override;
  bool getObjectRotationRate(double time, int id, double* rate) override;
  bool getObjectPosition(double time, int id, double* position) override;
  bool getObjectVelocity(double time, int id, double* velocity) override;
  void enableTimeChecks(bool) override {}
  bool getFrameAttitude(double time, int id, double matrix[3][3]) override;
  bool getScFrameAttitude(double time, double matrix[3][3]) override;

private:
  void error(const std::string& text) const;
  void info(const std::string& text) const;
  // The toolkit failed: the text, the toolkit's messages; the error is cleared.
  void toolkitError(const std::string& text) const;
  // The wrapper is there and no earlier toolkit error is pending.
  bool toolkitReady() const;
  bool ephemerisTime(double time, double& et) const;
  // The toolkit is ready and `time` has its ephemeris time.
  bool readyAt(double time, double& et) const;
  // The object is valid and a celestial body; reports which it is not.
  bool celestialBody(int id) const;
  bool failedCall(const char* text) const;
  // As failedCall, the error naming the time and the toolkit's short message:
  // a period beyond the kernels' coverage says so without the debug level.
  bool failedCallAt(const char* text, double time) const;
  bool getState(double time, int id, double* out, int offset);
  // The object's state at `et` (km, km/s) from the toolkit or from its last
  // answer; false, the failure reported, when the toolkit fails.
  bool objectState(double time, double et, int id, const double*& state);
  bool rotation(const std::string& from, const std::string& to, double et, double matrix[3][3]) const;
  // The rotation, or the toolkit's failure reported (the matrix untouched).
  bool frameRotation(const std::string& from, const std::string& to, double et, double matrix[3][3]) const;

  const SPICEWrapperIF* spiceWrapper;
  MessageHandlerIF* messageHandler;
  std::vector<EnvironmentObject_s> objects;
  std::vector<std::string> objectSpiceNames;
  int refObjectIdx;
  int scObjectIdx;
  std::vector<EnvironmentFrame_s> frames;
  std::vector<std::string> frameSpiceNames;
  int refFrameIdx;
  int scFrameIdx;
  double startTime;
  double endTime;

  // The last state the toolkit gave for an object (indexed by object id), for
  // the set-up's observer, frame and no aberration correction.
  struct LastState {
    bool valid = false;
    double et = 0.0;
    std::uint64_t kernels = 0;
    double state[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  };
  std::vector<LastState> lastStates;
};

}  // namespace sims
