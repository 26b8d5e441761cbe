#pragma once

#include "attitude/events/EventDefinitions.h"
#include "attitude/model/AttitudeValue.h"
#include "attitude/generation/MomentumMgr.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/xml/FDXmlHandler.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sims {

class AttitudeProfileList;

// The geometric events of the attitude module. Reads the event definitions
// document (events of 27 kinds, aggregates of field-of-view events, a default
// surface) into configured events, evaluates every configured event at each
// step of the attitude timeline to an in/out state and, for the parametric
// kinds, a value, computes event windows over an attitude profile list and
// writes text dumps. The module facade owns one handler and calls it by event
// index: the position of the event in the file.
//
// Every operation reports its problems through the module's message buffer
// under the prefix "EventHandler" and answers with a boolean; nothing throws
// for bad input.
class EventHandler : public FDXmlHandler {
 public:
  enum EventType_e : int32_t {
    UNDEFINED_EVENT = 0,
    DISTANCE_TO_OBJECT = 1,
    OBJECT_ONEWAY_LIGHTTIME = 2,
    OBJECT_ANGULAR_SIZE = 3,
    OBJECT_OCCULTATION = 4,
    FULL_ECLIPSE = 5,
    PARTIAL_ECLIPSE = 6,
    ANGULAR_DISTANCE = 7,
    TARGET_AZIMUTH = 8,
    TARGET_ELEVATION = 9,
    FULL_OBJ_IN_FOV = 10,
    PARTIAL_OBJ_IN_FOV = 11,
    LIMB_ANG_DIST = 12,
    LIMB_ROTATION = 13,
    SUB_SC_PHASE_ANGLE = 14,
    TARGET_PHASE_ANGLE = 15,
    SUB_SC_SUN_ELEVATION = 16,
    TARGET_SUN_ELEVATION = 17,
    SUB_SC_LOCAL_TIME = 18,
    TARGET_LOCAL_TIME = 19,
    TOTAL_BODY_RATE = 20,
    TARGET_BODY_ANG_VEL = 21,
    THERMAL_CONSTRAINT = 22,
    PANEL_ILLUMINATION = 23,
    PANEL_SAA = 24,
    WMM_GGT_X = 25,
    WMM_GGT_Y = 26,
    WMM_GGT_Z = 27
  };
  static constexpr int NR_OF_EVENT_TYPES = 28;

  // The level at which the start and the end of an event are reported.
  enum EventSeverity_e : int32_t {
    SEVERITY_NONE = 0,
    SEVERITY_DEBUG = 1,
    SEVERITY_INFO = 2,
    SEVERITY_WARN = 3,
    SEVERITY_ERROR = 4,
    SEVERITY_FATAL = 5
  };
  enum PanelType_e : int32_t {
    PANEL_UNDEFINED = 0,
    PANEL_PLUS_X = 1,
    PANEL_MINUS_X = 2,
    PANEL_PLUS_Y = 3,
    PANEL_MINUS_Y = 4,
    PANEL_PLUS_Z = 5,
    PANEL_MINUS_Z = 6,
    PANEL_NORMAL = 7
  };
  enum FovType_e : int32_t { FOV_NONE = 0, FOV_CIRCULAR = 1, FOV_RECTANGULAR = 2, FOV_CUSTOM = 3 };
  enum AreaType_e : int32_t { AREA_NOT_SET = 0, AREA_NONE = 1, AREA_RADIUS = 2, AREA_ANGLE = 3 };
  enum ThermalType_e : int32_t { THERMAL_NONE = 0, THERMAL_ZX = 1 };
  enum ObjectShape_e : int32_t { UNDEFINED_SHAPE = 0, POINT = 1, SPHERE = 2, ELLIPSE = 3 };
  // What an ELLIPSE object is.
  enum EllipseKind_e : int32_t { ELLIPSE_TARGET_BODY = 1, ELLIPSE_LANDMARK_AREA = 2 };

  // One row of the kind table. Period and start are in the default unit.
  struct EventDef_s {
    std::string name;
    bool isParametric;
    UnitType_e unitType;
    std::string defaultUnit;
    bool needsAttitude;
    bool needsFov;
    bool needsSurface;
    bool isPeriodic;
    double period;
    double periodStart;
  };
  // Indexed by EventType_e; row 0 is the undefined kind.
  static const EventDef_s eventDefList[NR_OF_EVENT_TYPES];

  // One configured event. The record owns its definitions: a record that is
  // dropped releases them, one that is kept moves them along.
  struct EventConfig_s {
    std::string name;
    EventType_e type = UNDEFINED_EVENT;
    bool aggregate = false;
    int32_t aggregateIndex = 0;
    bool outputUnitDefined = false;
    std::string outputUnit;
    bool minValueDefined = false;
    double minValue = 0.0;  // output unit
    bool maxValueDefined = false;
    double maxValue = 0.0;  // output unit
    bool thresholdDefined = false;
    double threshold = 0.0;  // output unit
    bool inverted = false;
    bool getProfile = false;
    bool timeStepDefined = false;
    double timeStep = 0.0;  // seconds
    FovType_e fovType = FOV_NONE;
    std::unique_ptr<DirectionDefinition> boresight;
    std::unique_ptr<DirectionDefinition> refAxis;
    double diameter = 0.0;  // degrees
    double width = 0.0;     // degrees
    double height = 0.0;    // degrees
    std::vector<double> fovXPoints;
    std::vector<double> fovYPoints;
    int32_t numHeightPoints = 0;
    int32_t numWidthPoints = 0;
    bool includeSky = false;
    double illumThreshold = 0.0;
    std::unique_ptr<PositionDefinition> object;
    std::unique_ptr<DirectionDefinition> target;
    std::unique_ptr<DirectionDefinition> planeX;
    std::unique_ptr<DirectionDefinition> planeY;
    AreaType_e areaType = AREA_NOT_SET;
    double areaRadius = 0.0;  // metres
    double areaAngle = 0.0;   // degrees
    ThermalType_e thermalType = THERMAL_NONE;
    double minSunAngle = 0.0;  // degrees
    bool minInclusive = false;
    double maxSunAngle = 0.0;  // degrees
    bool maxInclusive = false;
    double minSunElev = 0.0;  // degrees
    PanelType_e panelType = PANEL_UNDEFINED;
    std::unique_ptr<DirectionDefinition> panelNormal;
    // None: the handler's default surface applies.
    std::unique_ptr<SurfaceDefinition> surface;
    // Internal unit of the kind's unit type into its default unit, and into the output unit.
    double defaultUnitScale = 0.0;
    double outputUnitScale = 0.0;
    EventSeverity_e severity = SEVERITY_WARN;
  };

  // The FULL_OBJ_IN_FOV events an aggregate stands for, one per object named.
  struct EventAggregate_s {
    std::vector<EventConfig_s> memberEvents;
  };

  // What one configured event needs at run time, resolved once.
  struct EventData_s {
    double boresight[3] = {0.0, 0.0, 0.0};
    double refAxis[3] = {0.0, 0.0, 0.0};
    // Axes as columns: X in the plane of boresight and reference axis, Z the boresight.
    double fovFrame[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    // Axes as columns: X the plane X-axis, Y in the plane of both plane axes.
    double planeFrame[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    double panelNormal[3] = {0.0, 0.0, 0.0};
    ObjectShape_e objectShape = UNDEFINED_SHAPE;
    double objectRadius = 0.0;
    int32_t ellipseKind = 0;
    SurfaceDefinition* surface = nullptr;  // not owned
    // Periodic kinds, output unit.
    double period = 0.0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    bool limitsDefined = false;
    bool rangeWrapped = false;
    double rangeMidValue = 0.0;
    bool minBandDefined = false;
    double minBandLow = 0.0;
    double minBandHigh = 0.0;
    bool minBandWrapped = false;
    bool maxBandDefined = false;
    double maxBandLow = 0.0;
    double maxBandHigh = 0.0;
    bool maxBandWrapped = false;
    bool lastState = false;
    double windowStart = 0.0;
    double windowMinValue = 0.0;
    double windowMaxValue = 0.0;
    double nextSampleTime = 0.0;
    bool minLatch = false;
    bool maxLatch = false;
    std::vector<EventData_s> members;
  };

  // The geometry of one time, shared by every event.
  struct EnvironmentData_s {
    double spacecraftPosition[3] = {0.0, 0.0, 0.0};  // inertial, metres
    double sunPosition[3] = {0.0, 0.0, 0.0};
    AttitudeValue attitude;
    // Spacecraft frame to inertial.
    double attitudeMatrix[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    double sunDirection[3] = {0.0, 0.0, 0.0};    // inertial
    double sunDirectionSc[3] = {0.0, 0.0, 0.0};  // spacecraft frame
  };

  static constexpr double PROFILE_FACTOR = 0.2;
  static constexpr double TIME_STEP_FACTOR = 0.1;
  static constexpr double PARAMETER_FACTOR = 0.05;
  static constexpr bool FORCE_FIRST_SAMPLE = true;

  explicit EventHandler(const ModuleRegistryIF* registryOfModule);
  ~EventHandler() override;

  // Back to no events; the registered gravity-gradient targets stay.
  void cleanup();
  // Replaces the configuration by the events of the document text (the file's
  // whole text, not its name); an empty or missing text clears the events.
  bool initialiseEvents(const char* text);
  void setFileTraceData(const std::string& fileName);
  void resetFileTraceData();

  // The document reader; every event read without fault is kept.
  bool parseEventDefinitions(const char* text);
  bool parseEventAggregate(const XmlNode* node, EventAggregate_s& aggregate, EventConfig_s& record);
  bool parseEventConfig(const XmlNode* node, EventConfig_s& record);

  // Default directions in the spacecraft frame: boresight +Z, reference axis
  // +X, plane X-axis +X, plane Y-axis +Y.
  bool setDefaultBoresight(EventConfig_s& record);
  bool setDefaultRefAxis(EventConfig_s& record);
  bool setDefaultPlaneX(EventConfig_s& record);
  bool setDefaultPlaneY(EventConfig_s& record);
  bool setRefAxis(EventConfig_s& record, std::unique_ptr<DirectionDefinition> direction);

  int getNrOfConfiguredEvents() const { return static_cast<int>(eventConfigs.size()); }
  bool getEventIndex(const std::string& name, int& index) const;
  bool getEventName(int index, std::string& name) const;
  bool getEventSeverity(int index, EventSeverity_e& severity) const;
  bool getEventNeedsAttitude(int index) const;
  bool getEventIsParametric(int index) const;
  static bool isWmmGravityGradientTorqueEvent(EventType_e type);
  void registerEventIndex(int index);

  // Read-only views for inspection; null for an index out of range.
  const EventConfig_s* getEventConfig(int index) const;
  const EventAggregate_s* getEventAggregate(int index) const;
  const SurfaceDefinition* getDefaultSurface() const { return defaultSurface.get(); }
  const std::set<std::string>& getRegisteredTargets() const { return registeredTargets; }

  static void cleanupEventConfig(EventConfig_s& record);
  static void initialiseEventConfig(EventConfig_s& record);

  // Tuning of one configured event after loading; the resets clear the value.
  bool setParameterProfile(int index, bool flag);
  bool resetParameterProfile(int index);
  bool setParameterTimeStep(int index, double step);
  bool resetParameterTimeStep(int index);
  bool setEventMinValue(int index, double value);
  bool resetEventMinValue(int index);
  bool setEventMaxValue(int index, double value);
  bool resetEventMaxValue(int index);
  bool setSurfaceDefinition(int index, const SurfaceDefinition& surface);
  bool resetSurfaceDefinition(int index);

  // Per-step states: initEventStates once after loading, then per step
  // updateEventStates and computeEventState for the same time.
  bool initEventStates();
  bool updateEventStates(double t, const AttitudeValue& attitude);
  bool getEnvironmentData(double t, const AttitudeValue& attitude, PositionDefinition& spacecraft,
                          PositionDefinition& sun, DirectionDefinition& spacecraftToSun, EnvironmentData_s& out) const;
  bool computeEventState(int index, double t, bool& state, double& value);
  bool getEventRuntimeData(const EventConfig_s* event, EventData_s& out) const;
  bool processEventState(double t, const EnvironmentData_s& environment, const EventConfig_s* event,
                         const EventDef_s* kind, EventData_s* record, bool& state, double& value) const;
  // Converts the value into the output unit, wraps a periodic one, decides the
  // state and flags the threshold bands the value lies in.
  static void isParamValueInRegion(const EventConfig_s* event, const EventDef_s* kind, const EventData_s* record,
                                   double& value, bool& state, bool& inMinBand, bool& inMaxBand);

  // The kind rules: the value of a parametric kind in its internal unit, the
  // state of a non-parametric one.
  bool processEventStateParametric(double t, const EnvironmentData_s& environment, const EventConfig_s* event,
                                   const EventDef_s* kind, EventData_s* record, double& value, bool& valid) const;
  bool processEventStateNonParametric(double t, const EnvironmentData_s& environment, const EventConfig_s* event,
                                      const EventDef_s* kind, EventData_s* record, bool& state) const;
  double computeWmmGravityGradientTorque(const EventConfig_s* event, size_t axis) const;

  // Event windows over a profile list; 0 for a time means the list's own start or end.
  bool computeEvents(const std::vector<int>& eventIndices, AttitudeProfileList& profiles, double fromTime,
                     double toTime, std::vector<EventDefinitions::EventData_s>& results) const;
  bool processProfile(const std::vector<int>& eventIndices, AttitudeProfileList& profiles, double segmentStart,
                      double segmentEnd, bool lastSegment, double gridStep, double sampleStep,
                      std::vector<EventData_s>& records, std::vector<EventDefinitions::EventData_s>& results) const;

  void dumpEventConfig(std::ostream& out) const;
  void dumpEventDataList(std::ostream& out, const std::vector<int>& eventIndices,
                         const std::vector<EventDefinitions::EventData_s>& results) const;

 private:
  struct ParseState;
  struct DirectionChild;
  struct RecordDirection;
  struct WindowGrid;

  bool validIndex(int index) const;
  bool checkIndex(int index) const;
  // The tuning operations' index and parametric checks.
  bool parametricEvent(int index, const char* refusal, EventConfig_s*& event);
  bool changeLimit(int index, bool maximum, const double* value);
  bool surfaceEligible(int index, const char* refusal, const char* targetFailure, EventConfig_s*& event);
  bool installDefaultDirection(std::unique_ptr<DirectionDefinition>& field, double x, double y, double z,
                               const char* resolveFailure, const char* evaluateFailure);
  bool readDefaultSurface(const XmlNode* node);

  // The event element, first half: identity, kind, element list and values.
  bool readEventConfig(const XmlNode* node, EventConfig_s& record, const std::string* memberName);
  void readIdentity(ParseState& state, const std::string* memberName);
  bool buildKindList(ParseState& state);
  void readUnitFactors(ParseState& state);
  void readValueRange(ParseState& state);
  void readValueFlags(ParseState& state);
  // Second half: geometry, consistency and severity.
  bool readGeometry(ParseState& state);
  void readFieldOfView(ParseState& state);
  void readFovSizes(ParseState& state);
  void readFovPoints(ParseState& state);
  void readFovSampling(ParseState& state);
  void checkNotAligned(ParseState& state, const RecordDirection& first, const RecordDirection& second,
                       const char* aligned);
  bool readObject(ParseState& state);
  void judgeObject(ParseState& state, int spacecraftId, int targetId, const std::string& targetName);
  void judgeLandmark(ParseState& state, const std::string& targetName);
  void readPlanes(ParseState& state);
  void readAreaValues(ParseState& state);
  void readThermal(ParseState& state);
  void readPanel(ParseState& state);
  void readSurface(ParseState& state);
  void checkConsistency(ParseState& state);
  void checkEvaluationSupport(ParseState& state);
  void readSeverity(ParseState& state);
  // Keywords: a list of {text, value} records.
  template <class Keywords>
  bool readKeyword(ParseState& state, const XmlNode* node, const Keywords& keywords, const char* invalid, int& value);
  bool readDirectionChild(ParseState& state, const DirectionChild& child, std::unique_ptr<DirectionDefinition>& field);
  bool readPositiveValue(ParseState& state, int child, UnitType_e unitType, const char* what, double& value);

  // The spacecraft and Sun positions and the direction between them, for the environment records.
  bool makeEnvironmentDefinitions(std::unique_ptr<PositionDefinition>& spacecraft,
                                  std::unique_ptr<PositionDefinition>& sun,
                                  std::unique_ptr<DirectionDefinition>& spacecraftToSunDirection) const;
  // The run-time record of an event follows the surface the event now uses.
  void refreshRuntimeSurface(int index);
  bool evaluateWindowStep(const std::vector<int>& eventIndices, AttitudeProfileList& profiles, WindowGrid& grid,
                          double t, bool first, bool ending, std::vector<EventData_s>& records,
                          std::vector<EventDefinitions::EventData_s>& results) const;
  bool sampleValue(const EventConfig_s& event, const EventDef_s& kind, EventData_s& record, double t, double value,
                   const WindowGrid& grid, EventDefinitions::EventData_s& result) const;
  bool processNonParametricFov(const EventConfig_s* event, const EventDef_s* kind, const EventData_s* record,
                               const double* objectSc, double size, bool& state) const;
  bool objectShapeOf(const EventConfig_s* event, EventData_s& out) const;
  bool objectOffset(const EventConfig_s* event, double t, const double* spacecraft, double* relative) const;
  void applyHysteresis(const EventConfig_s* event, EventData_s* record, bool inMinBand, bool inMaxBand, bool& state,
                       double& value) const;
  void resetRecordState(const EventConfig_s* event, EventData_s* record) const;

  std::unique_ptr<SurfaceDefinition> defaultSurface;
  std::vector<EventConfig_s> eventConfigs;
  bool statesInitialised = false;
  std::vector<EventData_s> eventData;
  double lastUpdateTime = 0.0;
  std::unique_ptr<PositionDefinition> spacecraftPosition;
  std::unique_ptr<PositionDefinition> sunPosition;
  std::unique_ptr<DirectionDefinition> spacecraftToSun;
  bool environmentValid = false;
  EnvironmentData_s environmentData;
  std::vector<EventAggregate_s> aggregates;
  std::set<std::string> registeredTargets;
  MomentumMgr momentumMgr;
};

}  // namespace sims
