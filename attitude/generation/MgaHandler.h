#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/generation/IAntennaHandler.h"

#include <string>

namespace sims {

// Pointing cases of the medium-gain antenna: the dish on one side of the
// boom, on the other, and the combination operations would use.
enum MgaPointingCase_e { MGA_CASE_COMBINED = 0, MGA_CASE_MINUS_Y = 1, MGA_CASE_PLUS_Y = 2 };

// The medium-gain antenna: a boom turning about the antenna frame's Z axis
// and a dish turning about the turned frame's X axis. Each step resolves the
// block's request (track the Earth or stow), computes the three pointing
// cases and checks range, field of view, rates and accelerations. Its checks
// report, latched per case, but never raise the caller's break flag.
class MgaHandler : public IAntennaHandler, private MessageHandlerIF, private ConfigHandlerIF {
public:
  static constexpr double EPSILON = 1e-7;
  enum MgaRequest_e { MGA_REQUEST_NONE = 0, MGA_REQUEST_TRACK = 1, MGA_REQUEST_STOW = 2 };

  // One pointing case: the state the step record receives, and its checks.
  struct MgaStatusData_s {
    // Boom rotation in (-180, 180], dish orientation in [0, 360), the look-at
    // vector's latitude and longitude, axis rates and accelerations, Earth
    // angle, look-at vector (through the MGA-to-S/C matrix when defined), stowed.
    TimelineDefinitions::MgaStatus status;
    bool outOfRange = false;
    bool outOfFov = false;
    bool ratesOk = true;
    bool accelerationsOk = true;
    // Persist across steps.
    bool rangeLatch = false;
    bool fovLatch = false;
    bool ratesLatch = false;
    bool accelerationsLatch = false;

    // Back to the start of a step; the latches stay.
    void clearStep();
  };

  explicit MgaHandler(const ModuleRegistryIF* registry);
  ~MgaHandler() override;

  static std::string getPointingCaseToStr(int pointingCase);

  bool configureConstraintChecks() override;
  void resetConstraintFlags() override;
  bool notifyEnvironmentInitialised(EnvironmentHandler* environment) override;
  bool update(double t, const double* q, const double* rate, const double* acc, EnvironmentHandler* environment,
              bool timelineMode, const PointingBlock* block, BlockDefinition* definition) override;
  void updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) override;
  void cleanup() override;
  // Reports the breaks of every case; always false.
  bool getInError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag,
                  bool withFov) override;
  bool hasConstraintsDefined() const override { return constraintsDefined; }

  const MgaStatusData_s& getStatus(MgaPointingCase_e pointingCase) const { return cases[pointingCase]; }
  bool getEarthDirection(double t, const double* q, EnvironmentHandler& environment, double* out);
  void computePointingCase(double boom, double offset, const double* rate, const double* acc, const double* e,
                           MgaStatusData_s& record) const;
  void updateLookAtVector(double boom, double offset, double dish, double* lookAt, double* direction) const;
  static double getBoomRotation(double a, double b);
  static double getDishOrientation(const double* w);
  static void updateAzimuthAndElevation(const double* v, double& azimuth, double& elevation);
  // The request of the block's definition; true with the request untouched
  // when there is no block or no definition.
  bool getBlockMgaRequest(const PointingBlock* block, int& request);
  bool getBlockDefMgaRequest(BlockDefinition* definition, int& request);
  void cleanupUpdatedData();

  bool getOutOfAllowedRangeError(int pointingCase, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                                 bool& breakFlag);
  bool getOutOfFovError(int pointingCase, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                        bool& breakFlag);
  bool getInRatesError(int pointingCase, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                       bool& breakFlag);
  bool getInAccelError(int pointingCase, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                       bool& breakFlag);

private:
  void doCleanup();
  // The rates (or accelerations) check of one case.
  bool axisCheck(int pointingCase, bool rates, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                 bool& breakFlag);
  // The request that rules the step: the definition's, else for a slew the
  // neighbours' common one, else the default.
  bool resolveRequest(const PointingBlock* block, BlockDefinition* definition, int& request);
  void trackEarth(const double* e, const double* rate, const double* acc);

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
  double fovRadius;
  double mgaToSc[3][3];
  bool constraintsDefined;
  bool matrixDefined;
  int defaultRequest;
  MgaStatusData_s cases[3];
};

}  // namespace sims
