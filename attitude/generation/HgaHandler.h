#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/generation/IAntennaHandler.h"

#include <memory>
#include <string>

namespace sims {

// The high-gain antenna: the two-axis (elevation, azimuth) position that
// points it at the Earth, the choice between the two mechanical solutions of
// that direction, the axis rates and accelerations from the body motion, and
// the checks of range, shading and plume envelopes, rate and acceleration
// limits and the need to reposition. Breaks latch across steps.
class HgaHandler : public IAntennaHandler, private MessageHandlerIF, private ConfigHandlerIF {
public:
  explicit HgaHandler(const ModuleRegistryIF* registry);
  ~HgaHandler() override;
  HgaHandler(const HgaHandler&) = delete;
  HgaHandler& operator=(const HgaHandler&) = delete;

  bool configureConstraintChecks() override;
  void resetConstraintFlags() override;
  bool notifyEnvironmentInitialised(EnvironmentHandler* environment) override;
  bool update(double t, const double* q, const double* rate, const double* acc, EnvironmentHandler* environment,
              bool timelineMode, const PointingBlock* block, BlockDefinition* definition) override;
  void updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) override;
  void cleanup() override;
  bool getInError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag,
                  bool withPath) override;
  bool hasConstraintsDefined() const override { return constraintsDefined; }

  // The unit Earth direction in the antenna frame.
  bool getEarthDirection(double t, const double* q, EnvironmentHandler& environment, double* out);
  void cleanupUpdatedData();

  bool getOutOfAllowedRangeError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInShadeError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInPlumeError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInRatesError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInAccelError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInPathError(bool skip, bool report, bool& breakFlag);

private:
  std::string currentPosition() const;
  // The latched check of the pointing direction inside a region ("shading
  // region", "plume impingement region") with the text that ends its break.
  bool regionCheck(bool condition, bool& latch, const char* region, const char* end, bool skip, bool report,
                   TimelineDefinitions::CheckType_e type, bool& breakFlag);
  // An envelope of (azimuth, elevation) vertices, degrees.
  struct Envelope {
    int count = 0;
    std::unique_ptr<double[][2]> vertices;
    void read(const ConfigHandlerIF& config, ConfigDefinitions::ParameterID_e id, const char* name);
    // Inside, or no envelope at all.
    bool isFree(double azimuth, double elevation) const;
  };
  struct Solution {
    double elevation = 0.0;
    double azimuth = 0.0;
    bool inRange = false;
    bool shadeFree = false;
    bool plumeFree = false;
    bool usable() const { return inRange && shadeFree && plumeFree; }
  };

  void doCleanup();
  void evaluate(Solution& solution) const;
  // Repositioning for a long block or a maintenance request; false when the
  // block's request cannot be read.
  bool startBlockRepositioning(const PointingBlock* block, BlockDefinition* definition);

  int spacecraftId;
  int earthId;
  double elevationMin;
  double elevationMax;
  double elevationRateMax;
  double elevationAccMax;
  double azimuthMin;
  double azimuthMax;
  double azimuthRateMax;
  double azimuthAccMax;
  Envelope shadeEnvelope;
  Envelope plumeEnvelope;
  double repositioningDuration;
  double repositioningBlockDurationMin;
  double hgaToSc[3][3];
  bool repositioningCheckDefined;
  bool constraintsDefined;
  bool matrixDefined;

  bool rangeLatch;
  bool shadeLatch;
  bool plumeLatch;
  bool ratesLatch;
  bool accelerationsLatch;
  bool repositioningLatch;
  bool solution1Usable;
  bool solution2Usable;
  bool repositioning;
  double repositioningEndTime;

  double position[2];  // elevation, azimuth
  double rates[2];
  double accelerations[2];
  double achievable[2];
  bool outOfRange;
  bool inShade;
  bool inPlume;
  bool ratesOk;
  bool accelerationsOk;
  bool pathOk;
};

}  // namespace sims
