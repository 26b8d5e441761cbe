#pragma once

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/pointing/DefinitionBase.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/ISolarArraysAngleProvider.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/model/PositionErrorDefinitions.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class BlockMetadataPlanning;
class EnvironmentHandler;
class ExtEventTimeline;
class PointingBlock;
struct WMMReset_s;

// The content of one pointing block: flags, boresight, pointing mode with its
// targets, nominal and derived phase angles, offset axes and angles (fixed or
// a raster, scan or custom pattern), internal slews, antenna requests,
// comments and planning metadata, with what evaluation derives from them. It
// answers the spacecraft's inertial attitude at any time (getAttitudeInert).
// Times are seconds (absolute times past J2000), angles degrees, lengths metres.
class BlockDefinition : public DefinitionBase, public ISolarArraysAngleProvider {
public:
  enum class PointingMode_e : int32_t {
    UNDEFINED = 0,
    INERTIAL = 1,
    TRACK = 2,
    GROUND_TRACK = 3,
    LIMB = 4,
    VELOCITY = 5,
    SPECULAR = 6,
    TERMINATOR = 7,
    ILLUM_POINT = 8,
    CAPTURE = 9,
    GSEP = 10,
    SPICE = 11
  };
  enum class MissionPointingMode_e : int32_t {
    GENERIC = 0,
    SUN_TRACKING = 1,
    SUN_TRACKING_FIXROLL = 2,
    OCCULTATION = 3,
    NADIR_POWER_OPTIMISED = 4,
    NADIR_GROUND_TRACK = 5,
    NADIR_YAW_SUSPENSION = 6,
    NADIR_YDIR_AUTO = 7,
    NADIR_PLUS_Y = 8,
    NADIR_MINUS_Y = 9
  };
  enum class AngleType_e : int32_t {
    UNDEFINED = 0,
    POWER_OPTIMISED = 1,
    ALIGN_SC_AXIS = 2,
    FIXED_PO = 3,
    FLIP = 4,
    FLIP_PO = 5
  };
  enum class YDir_e : int32_t { UNDEFINED = 0, PLUS_Y = 1, MINUS_Y = 2 };
  enum class YDirComputationType_e : int32_t { NONE = 0, MAX_PTR_DURATION = 1, MIN_SLEW_BEFORE = 2, MIN_SLEW_AFTER = 3 };
  enum class FlipType_e : int32_t { UNDEFINED = 0, PY_POS = 1, PY_NEG = 2, MY_POS = 3, MY_NEG = 4 };
  enum class FlipOption_e : int32_t { NONE = 0, NOMINAL_FLIP = 1, DERIVED_FLIP = 2, NOMINAL_FLIP_PO = 3 };
  enum class OffsetType_e : int32_t { NONE = 0, FIXED = 1, RASTER = 2, SCAN = 3, CUSTOM = 4 };
  enum class LineAxis_e : int32_t { UNDEFINED = 0, X_AXIS = 1, Y_AXIS = 2 };
  enum class HGARequest_e : int32_t {
    UNDEFINED = 0,
    TRACK = 1,
    TRACK_IF_POSSIBLE = 2,
    TRACK_WHEN_POSSIBLE = 3,
    ELEVATION_MINUS_90 = 4,
    STOW = 5,
    MAINT = 6
  };
  enum class MGARequest_e : int32_t { UNDEFINED = 0, TRACK = 1, STOW = 2 };
  enum class TimeRef_e : int32_t { NONE = 0, BLOCK_START = 1, BLOCK_CENTER = 2, BLOCK_END = 3 };
  enum class RefType_e : int32_t { NONE = 0, REF_TIME = 1, REF_HEIGHT = 2, MIN_HEIGHT = 3 };
  // Which block writer a mission's grammar uses (writeDefinition).
  enum class BlockWriter_e : int32_t { GENERIC_WRITER = 0, ZORIX_WRITER = 1 };
  using LimbHeightType_e = SurfaceDefinition::LimbHeightType_e;

  // A phase angle: only the fields of its type are meaningful. The axes and
  // arrays are owned; records are copied deeply with copyPhaseAngle.
  struct PhaseAngle_s {
    AngleType_e type = AngleType_e::UNDEFINED;
    YDir_e yDir = YDir_e::MINUS_Y;
    double powOptAngle = 0.0;
    YDirComputationType_e yDirComputationType = YDirComputationType_e::NONE;
    std::unique_ptr<DirectionDefinition> scAxis;
    std::unique_ptr<DirectionDefinition> inertialAxis;
    double alignAngle = 0.0;
    bool alignInverted = false;
    double fixedPoRefTime = 0.0;
    double fixedPoDeltaTime = 0.0;
    FlipType_e flipType = FlipType_e::UNDEFINED;
    double flipStartTime = 0.0;
    double flipDuration = 0.0;
    std::unique_ptr<DirectionDefinition> coolAxis;
    int nrOfFlips = 0;
    std::vector<double> flipStartTimes;
    std::vector<double> flipDurations;
  };

  // Absolute reference epochs of one block instance; 0 means not given.
  struct ReferenceTime_s {
    double targetRefTime = 0.0;
    double compositeRefTime = 0.0;
    double phaseAngleRefTime = 0.0;
    double derPhaAngRefTime = 0.0;
    double otherRefTime = 0.0;
  };

  struct TimeRange_s {
    double startTime = 0.0;
    double endTime = 0.0;
  };

  // One slot of a composite pattern: times from the composite reference time
  // and the cubic coefficients of each offset angle in the slot's normalised time.
  struct SubPointing_s {
    double startTime = 0.0;
    double endTime = 0.0;
    double xAngleCoeffs[4] = {0.0, 0.0, 0.0, 0.0};
    double yAngleCoeffs[4] = {0.0, 0.0, 0.0, 0.0};
    double zAngleCoeffs[4] = {0.0, 0.0, 0.0, 0.0};
  };

  // The parameters of a raster, a scan and a custom pattern of offset angles.
  struct RasterParams_s {
    double refTime = 0.0;
    int xPoints = 0;
    int yPoints = 0;
    double xStart = 0.0;
    double yStart = 0.0;
    std::vector<double> xDelta;
    std::vector<double> yDelta;
    std::vector<double> pointSlewTime;
    double lineSlewTime = 0.0;
    std::vector<double> dwellTime;
    LineAxis_e lineAxis = LineAxis_e::UNDEFINED;
    bool keepLineDir = false;
  };
  struct ScanParams_s {
    double refTime = 0.0;
    int nrOfLines = 0;
    int scansPerLine = 0;
    double xStart = 0.0;
    double yStart = 0.0;
    double delta = 0.0;
    double lineDelta = 0.0;
    double time = 0.0;
    double speed = 0.0;
    double slewTime = 0.0;
    double lineSlewTime = 0.0;
    double borderSlewTime = 0.0;
    LineAxis_e lineAxis = LineAxis_e::UNDEFINED;
    bool keepLineDir = false;
    bool keepScanDir = false;
  };
  // Arrays of nrOfPoints values; the Z ones empty when not given.
  struct CustomParams_s {
    double refTime = 0.0;
    int nrOfPoints = 0;
    std::vector<double> deltaTimes;
    std::vector<double> xAngles;
    std::vector<double> xRates;
    std::vector<double> yAngles;
    std::vector<double> yRates;
    std::vector<double> zAngles;
    std::vector<double> zRates;
  };

  // Which parameters the request gave explicitly rather than a parser's default.
  struct DefinedFlags_s {
    bool pointingModeDefined = false;
    bool boresightDefined = false;
    bool phaseAngleDefined = false;
    bool phaseAngleAzimuthDefined = false;
    bool inertialTargetDefined = false;
    bool trackTargetDefined = false;
    bool trackOffsetDistanceDefined = false;
    bool trackOffsetDirectionDefined = false;
    bool groundTrackTargetDefined = false;
    bool limbTargetDefined = false;
    bool limbHeightDefined = false;
    bool limbSurfaceDefined = false;
    bool specularSurfaceDefined = false;
    bool terminatorSurfaceDefined = false;
    bool illumPointSurfaceDefined = false;
    bool gsepSunPointingDefined = false;
    bool gsepEclipticDefined = false;
    bool gsepNorthDefined = false;
    bool offsetRefAxisDefined = false;
    bool offsetXAxisDefined = false;
    bool offsetYAxisDefined = false;
    bool offsetZAxisDefined = false;
    std::array<bool, 3> fixedParamsDefined{};
    std::array<bool, 11> rasterParamsDefined{};
    std::array<bool, 14> scanParamsDefined{};
    std::array<bool, 7> customParamsDefined{};
    bool derPhaAngDefined = false;
    bool derPhaAngAzimuthDefined = false;
    bool maintBlockNumberDefined = false;
    bool hgaRequestDefined = false;
    bool mgaRequestDefined = false;
    bool commentTextDefined = false;
  };

  // ---- Whole object ----
  explicit BlockDefinition(const ModuleRegistryIF* registry);
  // A copy of an evaluated block is born evaluated, with its evaluation outputs.
  BlockDefinition(const BlockDefinition& other);
  BlockDefinition& operator=(const BlockDefinition& other);
  ~BlockDefinition() override;

  void initData();
  void clearAllData();
  void copyData(const BlockDefinition& other);
  static void copyPhaseAngle(const PhaseAngle_s& source, PhaseAngle_s& destination);
  const ModuleRegistryIF* getModuleRegistry() const { return moduleRegistry; }
  bool checkIfEqual(BlockDefinition& other, bool& equal);
  bool checkIfEqualPhaseAngles(const PhaseAngle_s& a, const PhaseAngle_s& b, bool& equal);
  bool checkIfOffsetAxisDefEqual(DirectionDefinition* a, DirectionDefinition* b, bool& equal);
  BlockWriter_e getBlockWriter(ConfigDefinitions::Mission_e mission) const;
  const DefinedFlags_s& getDefinedFlags() const { return definedFlags; }

  // ---- Block flags and parameters ----
  bool getIsMaintenanceBlock(bool& flag);
  bool setIsMaintenanceBlock(bool flag);
  void resetIsMaintenanceBlock();
  bool getMustBehaveLikeSlew(bool& flag);
  bool setMustBehaveLikeSlew(bool flag);
  void resetMustBehaveLikeSlew();
  bool getHasInternalSlews(bool& flag);
  bool setHasInternalSlews(bool flag);
  void resetHasInternalSlews();
  bool getAllowAttitude(bool& flag);
  bool setAllowAttitude(bool flag);
  void resetAllowAttitude();
  bool getAllowHGARequest(bool& flag);
  bool setAllowHGARequest(bool flag);
  void resetAllowHGARequest();
  bool getAllowMGARequest(bool& flag);
  bool setAllowMGARequest(bool flag);
  void resetAllowMGARequest();
  bool getAllowResetWheelMomentum(bool& flag);
  bool setAllowResetWheelMomentum(bool flag);
  bool getSkipConstraintChecks(bool& flag);
  bool setSkipConstraintChecks(bool flag);
  void resetSkipConstraintChecks();

  bool getInputTimeRange(double& start, double& end);
  bool setInputTimeRange(double start, double end);
  void resetInputTimeRange();
  // Fills the unset reference times of refs from the block's own, plus t.
  bool getRelativeRefTime(double t, ReferenceTime_s& refs);

  bool getBoresightDefined(bool& defined);
  bool getBoresight(DirectionDefinition& direction);
  bool setBoresight(const DirectionDefinition& direction, bool isDefault);
  void resetBoresight();
  bool checkBoresight(DirectionDefinition& direction);

  bool getMaintBlockNumberDefined(bool& defined);
  bool getMaintBlockNumber(int& number);
  bool setMaintBlockNumber(int number);
  void resetMaintBlockNumber();

  bool getIntSlewsDuration(double& borderBefore, double& internalBefore, double& internalAfter, double& borderAfter);
  bool setIntSlewsDuration(double borderBefore, double internalBefore, double internalAfter, double borderAfter);

  bool getHGARequest(HGARequest_e& request);
  bool setHGARequest(HGARequest_e request, bool isDefault);
  void resetHGARequest();
  bool getMGARequest(MGARequest_e& request);
  bool setMGARequest(MGARequest_e request, bool isDefault);
  void resetMGARequest();

  bool getCommentTextDefined(bool& defined);
  bool getCommentText(std::vector<std::string>& lines);
  bool setCommentText(const std::vector<std::string>& lines);
  bool addCommentText(const std::string& line);
  void resetCommentText();

  bool setResetWheelMomentumValues(const WMMReset_s* values, bool isAssMomentum);
  bool hasResetWheelMomentumValues() const { return hasResetWheelMomentum; }
  bool getResetRwAccMomIsAssMomentum() const { return resetRwAccMomIsAssMomentum; }
  const WMMReset_s* getResetWheelMomentumValues() const { return resetWheelMomentumValues.get(); }
  bool hasBlockMetadataPlanning() const { return blockMetadataPlanning != nullptr; }

  void setPointingParamsDefined(bool a, bool b, bool c, bool d);
  void setTrackParamsDefined(bool target, bool offsetDirection, bool offsetDistance);
  void setGSEPParamsDefined(bool sunPointing, bool ecliptic, bool north);
  void setFixedParamsDefined(bool x, bool y, bool z);
  void setRasterParamsDefined(bool xPoints, bool yPoints, bool xStart, bool yStart, bool xDelta, bool yDelta,
                              bool pointSlewTime, bool lineSlewTime, bool dwellTime, bool lineAxis, bool keepLineDir);
  void setScanParamsDefined(bool nrOfLines, bool scansPerLine, bool xStart, bool yStart, bool scanDelta,
                            bool lineDelta, bool scanTime, bool scanSpeed, bool scanSlewTime, bool lineSlewTime,
                            bool borderSlewTime, bool lineAxis, bool keepLineDir, bool keepScanDir);
  void setCustomParamsDefined(bool deltaTimes, bool xAngles, bool xRates, bool yAngles, bool yRates, bool zAngles,
                              bool zRates);

  // ---- Pointing modes and targets ----
  bool getPointingMode(PointingMode_e& mode);
  bool getIsGSEPPointing(bool& isGsep);
  bool getMissionPointingMode(MissionPointingMode_e& mode);
  void setMissionPointingMode(MissionPointingMode_e mode) { missionPointingMode = mode; }
  void resetMissionPointingMode() { missionPointingMode = MissionPointingMode_e::GENERIC; }
  std::string getMissionPointingModeAsStr() const;
  bool getHasTargetRef(bool& flag);
  bool getTargetRefTime(double& time);
  bool setTargetRefTime(double time);
  void resetTargetRefTime();

  bool setInertialPointing(const DirectionDefinition& direction);
  bool setTrackPointing(const PositionDefinition& target);
  bool setTrackPointing(const PositionDefinition& target, const DirectionDefinition& offsetDirection,
                        double offsetDistance);
  bool setNadirPointing(const PositionDefinition& target);
  bool setGroundTrackPointing(const PositionDefinition& target);
  bool setLimbPointing(const DirectionDefinition& target, double height, LimbHeightType_e heightType,
                       const SurfaceDefinition& surface);
  bool setVelocityPointing(const DirectionDefinition& direction);
  bool setSpecularPointing(const SurfaceDefinition& surface);
  bool setTerminatorPointing(const SurfaceDefinition& surface);
  bool setIllumPointPointing(const SurfaceDefinition& surface);
  bool setCapturePointing(double time, const ReferenceTime_s* refTimes, bool isAbsolute);
  bool setCaptureBlockDef(BlockDefinition* block, const ReferenceTime_s* refTimes);
  bool setGSEPPointing(bool sunPointing, bool ecliptic, bool north);
  bool setSPICEPointing(bool skipChecks);
  void clearPointingModeData();
  void resetPointingMode();

  bool getInertialPointing(DirectionDefinition& direction);
  bool getTrackPointing(PositionDefinition& target);
  bool getGroundTrackPointing(PositionDefinition& target);
  bool getLimbPointing(DirectionDefinition& target, double& height, LimbHeightType_e& heightType,
                       SurfaceDefinition& surface);
  bool getVelocityPointing(DirectionDefinition& direction);
  bool getSpecularPointing(SurfaceDefinition& surface);
  bool getTerminatorPointing(SurfaceDefinition& surface);
  bool getIllumPointPointing(SurfaceDefinition& surface);
  bool getCapturePointing(double& time, bool& isAbsolute);
  bool getGSEPPointing(bool& sunPointing, bool& ecliptic, bool& north);

  // ---- Phase angles ----
  bool setPhaseAnglePowOpt(YDir_e yDir, double angle, YDirComputationType_e computation, bool isDefault);
  bool setPhaseAngleAlignAxis(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                              double angle, bool isDefault);
  bool setPhaseAngleAlignAxis(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                              bool isDefault);
  bool setPhaseAngleAlignAxisInverted(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                                      double angle, bool isDefault);
  bool setPhaseAngleFixedPowOpt(double refTime, double deltaTime, bool isDefault);
  bool setPhaseAngleFlip(FlipType_e flipType, double startTime, double duration, bool isDefault);
  bool setPhaseAngleFlipPowOpt(const DirectionDefinition& coolAxis, int nrOfFlips, const double* startTimes,
                               const double* durations, bool isDefault);
  void resetPhaseAngle();
  bool setDerPhaAngPowOpt(YDir_e yDir, double angle, YDirComputationType_e computation, bool isDefault);
  bool setDerPhaAngAlignAxis(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                             double angle, bool isDefault);
  bool setDerPhaAngAlignAxis(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                             bool isDefault);
  bool setDerPhaAngFixedPowOpt(double refTime, double deltaTime, bool isDefault);
  bool setDerPhaAngFlip(FlipType_e flipType, double startTime, double duration, bool isDefault);
  void resetDerivedPhaseAngle();

  void setPhaseAngleYDir(YDir_e yDir) { phaseAngle.yDir = yDir; }
  void setYDirComputationType(YDirComputationType_e type) { phaseAngle.yDirComputationType = type; }
  void setPrevSlewDurationsYDirAuto(double first, double second, double third);
  void setPhaseAngleAzimuthDefined(bool flag) { definedFlags.phaseAngleAzimuthDefined = flag; }
  bool setPhaseAngleRefTime(double time);
  YDir_e getPhaseAngleYDir() const { return phaseAngle.yDir; }
  void getPrevSlewDurationsYDirAuto(double& first, double& second, double& third) const;

  bool getPhaseAngleType(AngleType_e& type);
  bool getYDirComputationType(YDirComputationType_e& type);
  bool getPhaseAngleAlignAxis(DirectionDefinition& scAxis, DirectionDefinition& inertialAxis, double& angle);
  bool getPhaseAngleFixedPowOpt(double& refTime, double& deltaTime);
  bool getPhaseAngleFlip(FlipType_e& flipType, double& startTime, double& duration);
  bool getPhaseAngleFlipPowOpt(DirectionDefinition& coolAxis, int& nrOfFlips, const double*& startTimes,
                               const double*& durations);
  bool getDerPhaAngType(AngleType_e& type);
  bool getDerPhaAngAlignAxis(DirectionDefinition& scAxis, DirectionDefinition& inertialAxis, double& angle);
  bool getDerPhaAngFixedPowOpt(double& refTime, double& deltaTime);
  bool getDerPhaAngFlip(FlipType_e& flipType, double& startTime, double& duration);
  bool getHasPhaseAngleRef(bool& flag);
  bool getHasDerPhaAngRef(bool& flag);
  bool getHasFlipManoeuvre(bool& flag);
  bool getPhaseAngleRefTime(double& time);
  bool getDerPhaAngRefTime(double& time);
  bool getFlipOption(FlipOption_e& option);
  bool getFlipTiming(int& count, const double*& starts, const double*& ends);

  bool updatePhaseAngle(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis, double angle,
                        PhaseAngle_s& record);
  static void cleanupPhaseAngleAxis(PhaseAngle_s& record);
  static void cleanupFlips(PhaseAngle_s& record);
  static void cleanupPhaseAngle(PhaseAngle_s& record);
  void rationalisePhaseAngles();

  // ---- Offsets and sub-pointings ----
  bool setOffsetRefAxis(const DirectionDefinition& axis, bool isDefault);
  bool getOffsetRefAxisDefined(bool& defined);
  bool getOffsetRefAxis(DirectionDefinition& axis);
  void resetOffsetRefAxis();
  bool setOffsetXAxis(const DirectionDefinition& axis, bool isDefault);
  bool getOffsetXAxisDefined(bool& defined);
  bool getOffsetXAxis(DirectionDefinition& axis);
  void resetOffsetXAxis();
  bool setOffsetYAxis(const DirectionDefinition& axis, bool isDefault);
  bool getOffsetYAxisDefined(bool& defined);
  bool getOffsetYAxis(DirectionDefinition& axis);
  void resetOffsetYAxis();
  bool setOffsetZAxis(const DirectionDefinition& axis, bool isDefault);
  bool getOffsetZAxisDefined(bool& defined);
  bool getOffsetZAxis(DirectionDefinition& axis);
  void resetOffsetZAxis();

  bool getOffsetType(OffsetType_e& type);
  bool setFixedOffsetAngles(double x, double y, double z);
  bool getFixedOffsetAngles(double& x, double& y);
  bool getFixedOffsetAngles(double& x, double& y, double& z);
  bool setRasterOffsetAngles(double refTime, int xPoints, int yPoints, double xStart, double yStart,
                             std::vector<double> xDelta, std::vector<double> yDelta,
                             std::vector<double> pointSlewTime, double lineSlewTime, std::vector<double> dwellTime,
                             LineAxis_e lineAxis, bool keepLineDir);
  bool getRasterOffsetAngles(double& refTime, int& xPoints, int& yPoints, double& xStart, double& yStart,
                             std::vector<double>& xDelta, std::vector<double>& yDelta,
                             std::vector<double>& pointSlewTime, double& lineSlewTime, std::vector<double>& dwellTime,
                             LineAxis_e& lineAxis, bool& keepLineDir);
  bool setScanOffsetAngles(double refTime, int nrOfLines, int scansPerLine, double xStart, double yStart,
                           double scanDelta, double lineDelta, double scanTime, double scanSpeed, double scanSlewTime,
                           double lineSlewTime, double borderSlewTime, LineAxis_e lineAxis, bool keepLineDir,
                           bool keepScanDir);
  bool getScanOffsetAngles(double& refTime, int& nrOfLines, int& scansPerLine, double& xStart, double& yStart,
                           double& scanDelta, double& lineDelta, double& scanTime, double& scanSpeed,
                           double& scanSlewTime, double& lineSlewTime, double& borderSlewTime, LineAxis_e& lineAxis,
                           bool& keepLineDir, bool& keepScanDir);
  // Each array holds nrOfPoints values; the Z arrays are kept only when both are given.
  bool setCustomOffsetAngles(double refTime, int nrOfPoints, const double* deltaTimes, const double* xAngles,
                             const double* xRates, const double* yAngles, const double* yRates,
                             const double* zAngles, const double* zRates);
  bool getCustomOffsetAngles(double& refTime, int& nrOfPoints, const double*& deltaTimes, const double*& xAngles,
                             const double*& xRates, const double*& yAngles, const double*& yRates);
  bool getCustomOffsetAngles(double& refTime, int& nrOfPoints, const double*& deltaTimes, const double*& xAngles,
                             const double*& xRates, const double*& yAngles, const double*& yRates,
                             const double*& zAngles, const double*& zRates);
  void clearOffsetAnglesData();
  void clearOffsetAxesData();
  void resetOffsetAxesAndAngles();
  bool checkOffsetAxisNotAlignWithBoresight(DirectionDefinition& refAxis, DirectionDefinition& boresightAxis);
  bool checkOffsetXYAxesNotAlign(DirectionDefinition& xAxis, DirectionDefinition& yAxis);

  bool getIsComposite(bool& composite);
  bool getCompositeRefTime(double& time);
  bool getCompositeTiming(double& start, double& end);
  bool getCompositeHasPointingSlews(bool& flag);
  bool getCompositeHasBorderSlews(bool& flag);
  bool getCompositeSlewsTiming(double& start, double& end);
  bool getNrOfSubPointings(int& count);
  bool getSubPointingTiming(int index, double& start, double& end);

  // ---- Resolution and evaluation ----
  bool resolveReference() override;
  bool evaluateDefinition() override;
  void resetParamsDefined();

  // ---- Attitude ----
  // The attitude quaternion (x, y, z, w; w >= 0) that maps inertial to
  // spacecraft components, at t; q is written only on success.
  bool getAttitudeInert(double t, double (&q)[4], ReferenceTime_s refTimes, TimeRange_s timeRange);
  // Spacecraft axis P and inertial axis Q that fix the rotation about the boresight.
  bool getPhaseAngleAxes(double t, double refTime, const double boresightDir[3], const double targetDir[3],
                         const PhaseAngle_s& pa, bool isDerived, double scAxisOut[3], double inertialAxisOut[3]);
  // Unit direction from the spacecraft to the track target at t.
  bool getTargetDirection(double t, double out[3]);
  bool getCompositeAngles(double t, double refTime, double& xAngle, double& yAngle, double& zAngle);
  static bool toRefAxis(EnvironmentIF::ReferenceFrame_e& frameKind, const double attitude[3][3],
                        const double in[3], double out[3]);
  bool timeInSubPointingRange(int index, double time) const;

  // ---- Solar-array geometry and extras ----
  bool getNadirPOAxes(double t, const double boresightDir[3], const double nadir[3], double sunAngle, YDir_e yDir,
                      double saAxis[3], double sunDir[3], double& yaw, bool& reachable);
  bool getNadirPOYawAngle(double t, const double boresightDir[3], double axis[3], double sunAngle, YDir_e yDir,
                          bool isDerived, bool suppressMessages, double& yaw);
  void setSArotAngle(double angle);
  bool isSaRotFixed() override { return saRotFixed; }
  double getSaFixRotAngle(double t) override;
  bool setWolTime(const std::vector<double>& starts, const std::vector<double>& durations);
  bool getWolTime(std::vector<double>& starts, std::vector<double>& durations) const;
  bool setSunTrackingFixRoll(const DirectionDefinition& scAxis, const DirectionDefinition& inertialAxis,
                             double alignAngle, double time, TimeRef_e timeRef, double height, RefType_e refType);
  bool getSunTrackingFixRoll(DirectionDefinition& scAxis, DirectionDefinition& inertialAxis, double& alignAngle,
                             double& time, TimeRef_e& timeRef, double& height, RefType_e& refType);
  BlockMetadataPlanning* getBlockMetadataPlanning();

  // ---- Output ----
  // Texts of the y direction ("true", "false", "undefined") and of the flip
  // type ("pyPosRot" ... "myNegRot", empty when undefined) in written blocks.
  static std::string YDirToStr(YDir_e yDir);
  static std::string flipTypeToStr(FlipType_e flipType);
  // Writes the block as a block element in the pointing-request grammar of the
  // configured mission (the writer table), its first line at `indent`. The
  // pointing block gives the times; a VSTP number below 1 and empty position
  // errors write nothing; relative times are written against the closest
  // external event. False after a reported failure, the element then left
  // unclosed: the caller drops its document.
  bool writeDefinition(const PointingBlock& block, std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                       int vstpNumber, std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                       const std::string& indent, bool relativeTimes) const;
  // The writers of the generic grammar and of the Zorix grammar.
  bool writeGenericDef(const PointingBlock& block, std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                       int vstpNumber, std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                       const std::string& indent, bool relativeTimes) const;
  bool writeZorixDef(const PointingBlock& block, std::ostream& os, const OutputDefinitions::OutputDefs_s& defs,
                     int vstpNumber, std::vector<TimelineDefinitions::PositionError_s> positionErrors,
                     const std::string& indent, bool relativeTimes) const;
  // One time element named `tag`: an absolute date, or relative to the
  // occurrence of the event closest to the time. False, nothing written,
  // after a reported failure.
  bool writeTime(std::ostream& os, const OutputDefinitions::OutputDefs_s& defs, const std::string& indent,
                 double time, const std::string& tag, bool relative, std::string eventName) const;
  // The stored values as labelled text lines, each beginning with the prefix;
  // the basic form has the names, three flags and the pointing mode only.
  void dumpData(std::ostream& os, const std::string& prefix) const;
  void dumpBasicData(std::ostream& os, const std::string& prefix) const;

private:
  // Writes one block element; the two grammars are its dialects.
  class BlockWriter;
  // The occurrence of the external event `state` closest to the time, from the
  // module's store; false when there is none (or no store).
  bool findClosestEvent(double time, const std::string& state, double& eventTime, std::string& eventState,
                        int& count) const;
  // Yaw profile of the FLIP_PO flip last entered.
  struct FlipProfile_s;
  // One knot of a composite pattern: a time and per axis an angle and a rate.
  struct Knot;
  // Target direction and phase-angle axis pair of one evaluation.
  struct Pointing;

  bool compareContent(BlockDefinition& other, bool& equal);
  // Accessors shared by the block's flags: getters resolve and evaluate the block first (which
  // may change the field), setters mark the block as needing evaluation again.
  bool boolGetter(const bool& field, bool& out);
  bool heldGetter(const std::unique_ptr<DirectionDefinition>& held, bool& out);
  bool clearedSetter(bool& field, bool value);
  bool failModeSetter();
  bool pointingModeSetter(PointingMode_e mode);
  bool modeGetter(PointingMode_e mode, const char* failure, const char* wrongMode);
  bool modeDataGetter(PointingMode_e mode, const char* failure, const char* wrongMode, bool present,
                      const char* missing);
  bool checkedFrame(DirectionDefinition& direction, EnvironmentIF::ReferenceFrame_e wanted,
                    const char* queryFailure, const char* failure, const char* wrongFrame);
  bool setOffsetAxis(std::unique_ptr<DirectionDefinition>& axis, bool& defined, const DirectionDefinition& value,
                     bool isDefault);
  bool getOffsetAxis(const std::unique_ptr<DirectionDefinition>& axis, DirectionDefinition& out);
  bool compositeGetter(const char* failure);
  bool alignAxisGetter(const PhaseAngle_s& record, const char* failure, const char* wrongType,
                       DirectionDefinition& scAxisOut, DirectionDefinition& inertialAxisOut, double& angle);
  bool angleTypeGetter(const PhaseAngle_s& record, AngleType_e type, const char* failure, const char* wrongType);
  bool setAlignAxis(PhaseAngle_s& record, bool& defined, bool& azimuthDefined, const DirectionDefinition& scAxisIn,
                    const DirectionDefinition& inertialAxisIn, double angle, bool isDefault);
  bool setFixedPowOpt(PhaseAngle_s& record, bool& defined, const char* failure, double refTime, double deltaTime,
                      bool isDefault);
  bool setFlip(PhaseAngle_s& record, bool& defined, const char* failure, FlipType_e flipType, double startTime,
               double duration, bool isDefault);
  bool failPhaseAngle(PhaseAngle_s& record, const char* failure, const char* reason);
  void setPowOpt(PhaseAngle_s& record, bool& defined, YDir_e yDir, double angle, YDirComputationType_e computation,
                 bool isDefault);
  void resetPhaseAngleRecord(PhaseAngle_s& record, bool& defined, bool& azimuthDefined);
  bool failOffsetAngles(const char* failure, const char* reason);
  bool readDirection(DirectionDefinition& direction, const char* failure, double out[3]);

  // Evaluation stages.
  bool evaluateBoresight();
  void resetFlipData();
  void recordFlips(FlipOption_e option, const std::vector<double>& starts, const std::vector<double>& ends);
  bool evaluateAlignAxes(const PhaseAngle_s& record, const char* failure, const char* inScAxis,
                         const char* inInertialAxis);
  bool evaluateNominalPhaseAngle();
  bool evaluatePointingMode();
  bool evaluateForbiddenParameters(const char* failure, bool boresightForbidden);
  bool evaluateOffsetAxes();
  bool evaluateDerivedPhaseAngle();
  bool evaluateFlipsAgainstComposite();
  bool evaluateHgaRequest();

  // Composite sub-pointings.
  void resetComposite();
  void buildComposite();
  void buildRaster();
  void buildScan();
  void buildCustom();
  void slotsFromKnots(const std::vector<Knot>& knots, bool withZ);

  // Attitude.
  bool captureAttitude(double t, double (&q)[4], const TimeRange_s& timeRange);
  bool pointingTarget(double t, double tT, const double boresightDir[3], const ReferenceTime_s& refTimes,
                      Pointing& pointing);
  bool targetDirection(double t, double tT, Pointing& pointing);
  bool groundTrackDirection(double t, double tT, double out[3]);
  bool surfacePointDirection(double tT, double out[3]);
  bool illuminatedPointDirection(double tT, double out[3]);
  bool gsepAxes(double tT, const double boresightDir[3], Pointing& pointing);
  bool offsetAngles(double t, double compositeRefTime, double angles[3]);
  bool offsetRotation(double t, double compositeRefTime, const double boresightDir[3], const double nominal[3][3],
                      double rotation[3][3]);
  bool spacecraftAxis(DirectionDefinition& axis, double t, const double nominal[3][3], const char* directionFailure,
                      const char* frameFailure, const char* unsupported, double out[3]);
  bool solarArrayAxis(double out[3]);
  bool objectPosition(bool (EnvironmentHandler::*role)(int&) const, double t, const char* idFailure,
                      const char* positionFailure, double out[3]);
  bool powerOptimisedAxes(double t, const double boresightDir[3], const double targetDir[3], const PhaseAngle_s& pa,
                          bool isDerived, bool quiet, double scAxisOut[3], double inertialAxisOut[3]);
  bool fixedPowerOptimisedAxes(double refTime, const PhaseAngle_s& pa, double scAxisOut[3],
                               double inertialAxisOut[3]);
  bool flipAxes(double t, double refTime, const double boresightDir[3], const PhaseAngle_s& pa, double scAxisOut[3],
                double inertialAxisOut[3]);
  bool flipPowerOptimisedAxes(double t, double refTime, const double boresightDir[3], const double targetDir[3],
                              const PhaseAngle_s& pa, bool isDerived, bool quiet, double scAxisOut[3],
                              double inertialAxisOut[3]);
  bool buildFlipProfile(int index, double refTime, const double boresightDir[3], const PhaseAngle_s& pa,
                        bool isDerived, bool quiet);
  void reportUnreachable(bool isDerived, bool quiet, double t);

  const ModuleRegistryIF* moduleRegistry;
  ExtEventTimeline* extEventTimeline;
  EnvironmentHandler* environmentHandler;

  double inputStartTime = 0.0;
  double inputEndTime = 0.0;
  bool isMaintenanceBlock = false;
  bool mustBehaveLikeSlew = false;
  bool hasInternalSlews = false;
  bool allowAttitude = false;
  bool allowHGARequest = true;
  bool allowMGARequest = true;
  bool allowResetWheelMomentum = false;
  bool skipConstraintChecks = false;
  std::unique_ptr<DirectionDefinition> boresight;
  PhaseAngle_s phaseAngle;
  double prevSlewDurationsYDirAuto[3] = {0.0, 0.0, 0.0};

  PointingMode_e pointingMode = PointingMode_e::UNDEFINED;
  MissionPointingMode_e missionPointingMode = MissionPointingMode_e::GENERIC;
  bool hasTargetRef = false;
  double targetRefTime = 0.0;
  std::unique_ptr<DirectionDefinition> inertialTarget;
  std::unique_ptr<PositionDefinition> trackTarget;
  double trackOffsetDistance = 0.0;
  std::unique_ptr<DirectionDefinition> trackOffsetDirection;
  std::unique_ptr<PositionDefinition> groundTrackTarget;
  std::unique_ptr<DirectionDefinition> limbTarget;
  double limbHeight = 0.0;
  LimbHeightType_e limbHeightType = static_cast<LimbHeightType_e>(0);
  std::unique_ptr<SurfaceDefinition> limbSurface;
  std::unique_ptr<DirectionDefinition> velocityTarget;
  std::unique_ptr<SurfaceDefinition> specularSurface;
  std::unique_ptr<SurfaceDefinition> terminatorSurface;
  std::unique_ptr<SurfaceDefinition> illumPointSurface;
  double captureTime = 0.0;
  bool captureTimeIsAbsolute = false;
  BlockDefinition* captureBlockDef = nullptr;
  ReferenceTime_s captureRefTimes;
  bool gsepSunPointing = false;
  bool gsepEcliptic = false;
  bool gsepNorth = false;

  std::unique_ptr<DirectionDefinition> offsetRefAxis;
  std::unique_ptr<DirectionDefinition> offsetXAxis;
  std::unique_ptr<DirectionDefinition> offsetYAxis;
  std::unique_ptr<DirectionDefinition> offsetZAxis;
  OffsetType_e offsetType = OffsetType_e::NONE;
  double fixedOffsetXAngle = 0.0;
  double fixedOffsetYAngle = 0.0;
  double fixedOffsetZAngle = 0.0;
  RasterParams_s raster;
  ScanParams_s scan;
  CustomParams_s custom;

  PhaseAngle_s derivedPhaseAngle;
  bool hasMaintBlockNumber = false;
  int maintBlockNumber = 0;
  double borderSlewBeforeDuration = 0.0;
  double internalSlewBeforeDuration = 0.0;
  double internalSlewAfterDuration = 0.0;
  double borderSlewAfterDuration = 0.0;
  HGARequest_e hgaRequest = HGARequest_e::UNDEFINED;
  MGARequest_e mgaRequest = MGARequest_e::UNDEFINED;
  std::vector<std::string> commentText;
  std::vector<double> wolStartTimes;
  std::vector<double> wolDurations;
  DefinedFlags_s definedFlags;
  bool poUnreachableNominal = false;
  bool poUnreachableDerived = false;

  bool isComposite = false;
  double compositeRefTime = 0.0;
  double compositeStartTime = 0.0;
  double compositeEndTime = 0.0;
  bool compositeHasPointingSlews = false;
  bool compositeHasBorderSlews = false;
  std::vector<SubPointing_s> subPointings;
  bool subPointingClamp = false;
  int lastSubPointingIndex = -1;

  bool hasPhaseAngleRef = false;
  double phaseAngleRefTime = 0.0;
  bool hasDerPhaAngRef = false;
  double derPhaAngRefTime = 0.0;
  bool hasFlipManoeuvre = false;
  FlipOption_e flipOption = FlipOption_e::NONE;
  int nrOfFlipTimes = 0;
  std::vector<double> flipTimingStarts;
  std::vector<double> flipTimingEnds;
  int currentFlipIndex = -1;
  std::unique_ptr<FlipProfile_s> flipProfile;

  bool hasResetWheelMomentum = false;
  bool resetRwAccMomIsAssMomentum = false;
  std::unique_ptr<WMMReset_s> resetWheelMomentumValues;
  double saFixRotAngle = 0.0;
  bool saRotFixed = false;
  std::array<BlockWriter_e, 5> writerTable{};

  double sunTrackingFixRollTimeOffset = 0.0;
  TimeRef_e sunTrackingFixRollTimeRef = TimeRef_e::NONE;
  double sunTrackingFixRollHeight = 0.0;
  RefType_e sunTrackingFixRollRefType = RefType_e::NONE;
  PhaseAngle_s sunTrackingFixRollPhaseAngle;
  std::unique_ptr<BlockMetadataPlanning> blockMetadataPlanning;

  // Set while getAttitudeInert runs on this block: a capture chain that comes
  // back here is refused instead of recursing without end.
  bool computingAttitude = false;
};

}  // namespace sims
