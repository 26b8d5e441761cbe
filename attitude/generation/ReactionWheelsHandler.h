#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/generation/MomMgtEngine.h"
#include "attitude/model/TimelineDefinitions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sims {

class EnvironmentHandler;
class WmmCsvWriter;
struct WMMReset_s;

// The reaction wheels along the attitude: the wheel-momentum management
// model (a momentum engine under the gravity-gradient torque of one
// attracting body, with an optional CSV log), the worst-case wheel torque and
// the wheel excursion derived from the body motion, and the body rate and
// acceleration limits. After each update the owner asks getInError, whose
// checks latch breaks across steps: an error when a limit is first exceeded,
// an info when all values are back.
//
// Per-wheel values, flags and messages follow the wheel's configuration index
// (wheel number = index + 1), whichever wheels the model has selected.
class ReactionWheelsHandler : public MessageHandlerIF, private ConfigHandlerIF {
public:
  using ErrorMask_t = std::uint8_t;
  enum ErrorBit_e : ErrorMask_t {
    EM_WMM_MOMENTUM = 1,
    EM_WMM_TORQUE = 2,
    EM_BODY_RATE = 4,
    EM_BODY_ACCELERATION = 8,
    EM_WHEEL_LOADS = 16  // worst-case torque and excursion
  };

  explicit ReactionWheelsHandler(const ModuleRegistryIF* registry);
  virtual ~ReactionWheelsHandler();
  ReactionWheelsHandler(const ReactionWheelsHandler&) = delete;
  ReactionWheelsHandler& operator=(const ReactionWheelsHandler&) = delete;

  bool configureConstraintChecks();
  bool notifyEnvironmentInitialised(EnvironmentHandler& environment);
  bool notifyBlockStarted(double t, EnvironmentHandler& environment);
  void setResetWheelMomentumValues(const WMMReset_s* reset, bool assembly);
  // q (x, y, z, w), rate in deg/s, acc in deg/s2; wmm asks for the momentum model.
  bool update(double t, const double* q, const double* rate, const double* acc, EnvironmentHandler* environment,
              bool wmm);
  void updateAttitudeData(TimelineDefinitions::AttitudeData_s& record) const;

  // True when a check counted by the error mask is broken; breakFlag is
  // raised by any violation of the step, whatever the mask and reporting.
  bool getInError(const double* rate, const double* acc, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                  bool& breakFlag);
  void setErrorMask(ErrorMask_t mask) { errorMask = mask; }
  void resetErrorFilters() { errorMask = 255; }
  ErrorMask_t getErrorMask() const { return errorMask; }

  bool hasConstraintsDefined() const { return engine.getConstraintsDefined(); }
  void resetConstraintFlags();
  void cleanupUpdatedData();
  void cleanup(bool resetEngine);
  void resetMomemtumData() { engine.reset(); }
  const MomMgtEngine& getMomentumEngine() const { return engine; }

  bool initWmmCsvWriter(const std::string& path, int precision, const std::string& separator);
  void closeWmmCsvWriter();

  // E = O I: row i, dotted with the body rate in rad/s, is wheel i's excursion.
  static void computeSc2RwInertiaMatrix(const double (*inertia)[3], const double (*orientation)[3],
                                        double (*excursion)[3]);

private:
  // The results of one group of per-wheel values at one step.
  struct WheelGroup_s {
    bool inRange = true;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    bool violated[4] = {false, false, false, false};
  };
  // The break of one group across steps.
  struct GroupLatch_s {
    bool breakOpen = false;
    bool wheels[4] = {false, false, false, false};
  };
  struct GroupTexts_s;
  struct GroupLimits_s;

  bool updateWMMData(double t, const double* q, EnvironmentHandler& environment);
  void updateTorqueData(const double* rate, const double* acc);
  void updateExcursionData(const double* rate);
  bool updateTargetBody(int id, double t, EnvironmentHandler& environment, bool hillSphere);
  std::string readGgtMethod() const;
  // When `wheel` is outside [min, max]: flags it and clears the group's in-range flag.
  static void checkRange(WheelGroup_s& group, int wheel, double minimum, double maximum);

  bool getInWmmMomentumError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInWmmTorqueError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInRateError(const double* rate, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                      bool& breakFlag);
  bool getInAccelerationError(const double* acc, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                              bool& breakFlag);
  bool getInTorqueError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInExcursionError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInAssemblyMomentumError(bool skip, bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag);
  bool getInWheelGroupError(const GroupTexts_s& texts, const GroupLimits_s& limits, const WheelGroup_s& group,
                            GroupLatch_s& latch, bool skip, bool report, TimelineDefinitions::CheckType_e type,
                            bool& breakFlag);
  // The norm of a body vector and its three axes against their limits; true
  // when any of the four latches is set afterwards.
  bool getInBodyMotionError(const char* name, ConfigDefinitions::ParameterID_e unitParameter, const double* values,
                            double normLimit, const double* axisLimits, bool* latches, bool skip, bool report,
                            TimelineDefinitions::CheckType_e type, bool& breakFlag);
  // One value against its limit; the unit parameter's unit is read only for a message.
  void getInValueError(const char* prefix, const char* name, ConfigDefinitions::ParameterID_e unitParameter,
                       double value, double limit, bool& latch, bool skip, bool report,
                       TimelineDefinitions::CheckType_e type, bool& breakFlag);
  void reportDebugMsg(const std::string& prefix, const double* values, const std::string& suffix);

  int spacecraftId;
  int targetBodyId;
  std::string targetBodyName;
  double targetHillRadius;
  bool torqueCheckDefined;
  bool excursionCheckDefined;
  double maxManagedMomentum;
  double inertia[3][3];
  double orientation[4][3];
  double excursionMatrix[4][3];
  MomMgtEngine engine;
  ErrorMask_t errorMask;
  double maxRate;
  double maxRateAxis[3];
  double maxAcceleration;
  double maxAccelerationAxis[3];
  double minTorque[4];
  double maxTorque[4];
  double minExcursion[4];
  double maxExcursion[4];

  WheelGroup_s wmmMomentum;
  bool assemblyViolated;
  WheelGroup_s wmmTorque;
  WheelGroup_s torque;
  WheelGroup_s excursion;

  GroupLatch_s wmmMomentumLatch;
  bool assemblyLatch;
  GroupLatch_s wmmTorqueLatch;
  GroupLatch_s torqueLatch;
  GroupLatch_s excursionLatch;
  bool rateLatches[4];
  bool accelerationLatches[4];

  std::unique_ptr<WmmCsvWriter> csvWriter;

  // The last target body announced under the HILL_SPHERE method, shared by
  // every handler of the process (one thread).
  static int s_lastOrbitingBodyReported;
};

}  // namespace sims
