#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/EnvironmentIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/model/AttitudeProfile.h"
#include "attitude/model/ParameterProfile.h"
#include "attitude/model/PositionErrorDefinitions.h"

#include <string>
#include <vector>

namespace sims {

class ModuleRegistryIF;

// The attitude module's geometry service. It holds the environment set-up
// (objects, frames and their roles) and stands in front of an environment
// implementation with a per-element cache and an optional buffer sampled over
// the planning period; positions may carry the timeline's position errors.
// Object and frame ids are indices into the set-up's lists.
class EnvironmentHandler : public EnvironmentIF, private MessageHandlerIF, private ConfigHandlerIF {
public:
  enum ElementType_e { ROTATION_RATE = 0, POSITION = 1, VELOCITY = 2, ATTITUDE = 3 };

  // Cache and buffer of one element.
  struct ElementData_s {
    int dataType = 0;  // 0: 3-vector, 1: 3x3 matrix
    bool cacheValid = false;
    double cacheTime = 0.0;
    double value[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    bool buffered = false;
    ParameterProfile profiles[3];
    AttitudeProfile attitudeProfile;
    double bufferTimeStep = 0.0;
    double nextSampleTime = 0.0;
    std::vector<AttitudeProfile::AttitudeSample_s> attitudeSamples;
  };

  explicit EnvironmentHandler(const ModuleRegistryIF* registry);
  ~EnvironmentHandler() override;

  void cleanup();
  void setCaseSensitive(bool flag) { caseSensitive = flag; }
  void resetCaseSensitive() { caseSensitive = false; }
  void setEnvironmentImpl(EnvironmentIF* implementation);
  bool setEnvironmentSetup(const EnvironmentSetup_s& setup, EnvironmentIF* implementation);
  void resetEnvironmentSetup();
  bool isEnvObjectValid(int id) const { return id >= 0 && id < static_cast<int>(objects.size()); }
  bool isEnvFrameValid(int id) const { return id >= 0 && id < static_cast<int>(frames.size()); }

  bool initialise(double start, double end) override;
  void resetBuffer();
  void getTimeRange(double& start, double& end) const override;

  bool getSunObjectId(int& id) const;
  bool getEarthObjectId(int& id) const;
  bool getTargetObjectId(int& id) const;
  bool getSpacecraftObjectId(int& id) const;
  bool getEnvObjectId(const std::string& name, int& id) const;
  bool getEnvObjectName(int id, std::string& name) const;
  bool getEnvObjectIsBody(int id, bool& isBody) const;

  bool getObjectAverageRadius(int id, double& radius) override;
  bool getObjectRotationRate(double time, int id, double* rate) override;
  bool getElementValue(double time, ElementType_e type, int index, double* values);
  // The Sun's position and, when `withVelocity`, velocity from the spacecraft
  // (metres, metres per second) when the buffer holds all four elements at
  // the time and no position error applies; false without a message otherwise.
  bool getBufferedSunFromSpacecraft(double time, double* state, bool withVelocity);
  std::string getElementLabel(ElementType_e type, int index) const;

  // Positions, velocities, frames and conversions.
  bool getObjectPosition(double time, int id, double* position) override;
  bool getObjectVelocity(double time, int id, double* velocity) override;
  bool getFrameAttitude(double time, int id, double matrix[3][3]) override;
  bool getFrameAttitude(int id, double matrix[3][3]);
  bool getScFrameAttitude(double time, double matrix[3][3]) override;
  void enableTimeChecks(bool flag) override;
  bool getTargetFrameId(int& id) const;
  bool getSpacecraftFrameId(int& id) const;
  bool getEnvFrameId(const std::string& name, int& id) const;
  bool getEnvFrameName(int id, std::string& name) const;
  bool getEnvFrameRefFrame(int id, ReferenceFrame_e& refFrame) const;
  bool getEnvFrameIsDynamic(int id, bool& isDynamic) const;
  bool getObjectGravity(int id, double& gravity) const;
  bool getObjectHillSphereRadius(int id, double time, double& radius);
  bool getOrbitingIdFromHillSpheres(double time, int& id);
  bool convertPosition(double time, int inObject, int inFrame, const double* in, int outObject, int outFrame,
                       double* out);
  bool convertVelocity(double time, int inObject, int inFrame, const double* in, int outObject, int outFrame,
                       double* out);

  // Accessors that throw std::runtime_error when the value cannot be had.
  int getSpacecraftId() const;
  bool getSpacecraftPosition(double time, int id, double* position);
  bool getTargetObjectPosition(double time, int id, double* position);
  int getTargetObjectId() const;
  int getTargetObjectId(const std::string& name) const;
  std::string getTargetObjectName(int id) const;
  double getTargetObjectGravity(int id) const;
  static std::string int2str(int value);

  // Position errors.
  bool setPositionErrorCases(const std::vector<TimelineDefinitions::PositionErrorCase_s>& cases, int defaultCase);
  bool setDefaultPosErrCase(int index);
  void resetPositionErrorCases();
  void resetCurrentPosErrCase() { currentPosErrCase = defaultPosErrCase; }
  int getNrOfPositionErrorCases() const { return static_cast<int>(positionErrorCases.size()); }
  bool setCurrentPosErrCase(int index);
  bool setCurrentPosErrCaseIfNeeded(int index);
  const std::vector<TimelineDefinitions::PositionError_s>& getPositionMetadata() const { return positionMetadata; }
  void setPositionMetadata(const std::vector<TimelineDefinitions::PositionError_s>& metadata);
  void resetPositionMetadata();
  void getPositionError(double time, double* error);
  int getPositionErrorPeriod(double time);

private:
  struct RoleId {
    bool defined = false;
    int id = -1;
  };

  bool checkObjectSetup(const EnvironmentSetup_s& setup) const;
  bool checkFrameSetup(const EnvironmentSetup_s& setup) const;
  bool readBufferSettings();
  bool buildBuffer(double start, double end);
  bool refuseGridStep() const;
  bool sampleVectorEntry(double t, ElementType_e type, int index);
  bool sampleAttitudeEntry(double t, int index, bool lastGridTime, double start, double end);
  std::vector<ElementData_s>& elementList(ElementType_e type);
  bool askImplementation(double time, ElementType_e type, int index, double* values);
  bool answerFromBuffer(ElementData_s& entry, double time, double* values);
  bool roleId(const RoleId& role, const char* missing, int& id) const;
  // Look-up templates, defined in EnvironmentHandlerLookups.cpp, their only user.
  // The index of the first item called `name` (compared with the set case
  // sensitivity); an empty name is never found.
  template <class Item>
  bool findByName(const std::vector<Item>& items, const std::string& name, int& id) const;
  // Copies one field of items[id] when `valid`; reports `invalid` otherwise.
  template <class Item, class Field>
  bool checkedField(bool valid, const char* invalid, const std::vector<Item>& items, int id, Field Item::*field,
                    Field& value) const;
  bool hasImplementation() const;
  // The data are initialised and the id is valid; reports `invalid` for a bad id.
  bool dataReady(bool idValid, const char* invalid) const;
  // One element once the checks have passed; reports `failure` when it cannot be had.
  bool elementOrInfo(double time, ElementType_e type, int index, double* values, const char* failure);
  bool bodyChecks(int id) const;
  bool convert(double time, bool velocity, int inObject, int inFrame, const double* in, int outObject, int outFrame,
               double* out);
  bool addPositionError(double time, double* position);
  void resetPositionErrors();
  std::string objectNameOrId(int id) const;

  EnvironmentIF* environmentImpl;
  bool caseSensitive;
  std::vector<EnvironmentObject_s> objects;
  std::vector<EnvironmentFrame_s> frames;
  std::vector<int> gravityObjectIds;
  RoleId sunObjectId;
  RoleId earthObjectId;
  RoleId targetObjectId;
  RoleId spacecraftObjectId;
  RoleId targetFrameId;
  RoleId spacecraftFrameId;
  bool initialised;
  bool useCache;
  bool useBuffer;
  bool notInBufferError;
  double generateTimeStep;
  std::vector<bool> radiusCached;
  std::vector<double> averageRadius;
  std::vector<ElementData_s> rotationRateData;
  std::vector<ElementData_s> positionData;
  std::vector<ElementData_s> velocityData;
  std::vector<ElementData_s> attitudeData;

  std::vector<TimelineDefinitions::PositionError_s> positionMetadata;
  std::vector<TimelineDefinitions::PositionErrorCase_s> positionErrorCases;
  int nrOfPosErrCases;
  int defaultPosErrCase;
  int currentPosErrCase;
  int lastPosErrPeriod;
};

}  // namespace sims
