#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/timeline/MinSlewHandler.h"
#include "attitude/model/TimelineDefinitions.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class BlockDefinition;
class BlockHandler;
class EnvironmentHandler;
class ExtEventTimeline;
class HgaHandler;
class IExternalConstraint;
class ISolarArraysAngleProvider;
class MgaHandler;
class ProgressHandlerIF;
class ReactionWheelsHandler;
class SlewEstimator;
struct UnitSet;

// The solar-array angles of one Sun direction (unit, spacecraft frame): the
// optimal rotation of the zero reference about the rotation axis, limited to
// [minAngle, maxAngle], the angle applied (the fixed one when isFixed) and the
// Sun elevation above the array at both. Radians; always true.
bool computeSolarArraysRotAngle(const double* sunDir, const double* zeroRef, const double* rotAxis, double maxAngle,
                                double minAngle, double fixedAngle, bool isFixed, double& angle,
                                double& optimalAngle, double& sunElevationOptimal, double& sunElevation,
                                bool& inRange);

// The attitude module's timeline: the ordered pointing blocks that a pointing
// request (or the module facade) loads, the timeline's time range, the
// request's header, planning-period (MTP/VSTP) and position-error metadata,
// the settings of the checks and the mappings from blocks to planning
// periods. It checks the timeline, resolves it (open times, default blocks in
// gaps, slews, flip and off-loading slots), generates its attitude profiles
// and fills the attitude record of every step, with the states of the
// reaction wheels, the antennas, the solar arrays and the host's external
// constraints. Times are seconds past J2000; a time of exactly 0 means
// undefined. The handler owns its blocks (copied in), its default block
// definition, the closing block of the resolution and its three unit
// handlers; it never owns the registry's units, the external constraints or
// the solar-array angle provider.
class TimelineHandler : public ConfigHandlerIF {
public:
  static constexpr double TIME_EPSILON = 0.001;
  static constexpr double TIME_EPSILON2 = 1.0e-6;
  static constexpr double SPEED_ZERO_MARGIN = 1.0e-9;

  // Which units the step update refreshes.
  struct update_flags_t {
    bool updateWheels = true;
    bool updateSolarArrays = true;
    bool updateHga = true;
    bool updateMga = true;
  };

  explicit TimelineHandler(const ModuleRegistryIF* registry);
  ~TimelineHandler();
  TimelineHandler(const TimelineHandler&) = delete;
  TimelineHandler& operator=(const TimelineHandler&) = delete;

  // State, construction and reset.
  void cleanup(bool keepTimeline, bool keepDefaultBlock);
  void resetDefaultBlockDef();
  void resetHeaderMetadata();
  void resetPlanningMetadata();
  void resetPositionMetadata();
  void resetAttitudeProfiles();
  void resetMtpMapping();
  void resetPosErrMapping();
  void resetConstraintFlags();
  void resetObsSliceNumber() { sliceNumber = 1; }
  bool isTimelineEmpty() const { return pointingBlocks.empty(); }
  int getNrOfPointingBlocks() const { return static_cast<int>(pointingBlocks.size()); }
  // Null outside 0 to count - 1; valid until the timeline changes.
  PointingBlock* getPointingBlock(int index);
  void recomputePrevNextBlockPointers();

  void resetDefinitionsFileName() { definitionsFileName.clear(); }
  void resetTimelineFileName() { timelineFileName.clear(); }
  void resetReferencesList() { referencesList.clear(); }
  void resetInputFilesList() { inputFilesList.clear(); }
  void resetEOLType() { eolType = OutputDefinitions::EOL_DEFAULT; }
  AttitudeProfileList& getAttitudeProfiles() { return attitudeProfiles; }
  std::vector<TimelineDefinitions::AttitudeDataInstance_s> getAttitudeDataInstances() const {
    return attitudeDataInstances;
  }
  // Whether every step's record is kept (the default) or only the last one:
  // the antenna and solar-array kernels are made from the whole history, the
  // steps themselves read only its last record. Survives clean-ups.
  void setStepHistoryKept(bool keep) { stepHistoryKept = keep; }
  bool getStepHistoryKept() const { return stepHistoryKept; }
  const MinSlewHandler& getMinSlewHandler() const { return minSlewHandler; }

  const MessageHandlerIF& getMessageHandler() const { return messageHandler; }
  BlockHandler* getBlockHandler() const { return blockHandler; }
  const TimelineDefinitions::TimelineHeader_s& getHeaderMetadata() const { return timelineHeader; }
  bool getTimelineNeedsResolving() const { return timelineNeedsResolving; }
  bool getTimelineIsChecked() const { return timelineChecked; }
  bool getTimelineRuntimeError() const { return timelineRuntimeError; }
  bool getTimelineIsInitialised(bool& profilesInitialised) const;
  int getCurrentProfileIndex() const { return currentProfileIndex; }
  const AttitudeProfileList& getAttitudeProfiles() const { return attitudeProfiles; }
  int getStartPartialIndex() const { return startPartialIndex; }
  int getEndPartialIndex() const { return endPartialIndex; }
  bool isPartialWrite() const { return partialWrite; }
  int getSliceNumber() const { return sliceNumber; }
  void setSliceNumber(int number) { sliceNumber = number; }
  void setUpdateFlags(const update_flags_t& flags) { updateFlags = flags; }
  const update_flags_t& getUpdateFlags() const { return updateFlags; }
  void setDefinitionsFileName(const std::string& name) { definitionsFileName = name; }
  const std::string& getDefinitionsFileName() const { return definitionsFileName; }
  void setTimelineFileName(const std::string& name) { timelineFileName = name; }
  const std::string& getTimelineFileName() const { return timelineFileName; }
  std::string getWriterTimelineFileName() const { return timelineFileName; }
  std::string getWriterDefinitionsFileName() const { return definitionsFileName; }
  OutputDefinitions::EOLType_e getWriterEOLType() const { return eolType; }
  void setReferencesList(const std::vector<std::string>& list) { referencesList = list; }
  const std::vector<std::string>& getWriterReferencesList() const { return referencesList; }
  void setInputFilesList(const std::vector<std::string>& list) { inputFilesList = list; }
  const std::vector<std::string>& getWriterInputFilesList() const { return inputFilesList; }
  void setEOLType(OutputDefinitions::EOLType_e type) { eolType = type; }
  OutputDefinitions::EOLType_e getEOLType() const { return eolType; }
  void setWriterOutputDefs(const OutputDefinitions::OutputDefs_s& defs) { outputDefs = defs; }
  const OutputDefinitions::OutputDefs_s& getWriterOutputDefs() const { return outputDefs; }
  const BlockDefinition* getDefaultBlockDef() const { return defaultBlockDefinition.get(); }

  // Settings, unit configuration and registrations.
  bool loadSettings();
  bool configureConstraintChecks();
  bool notifyEnvironmentInitialised();
  // The constraint and the provider are called until the handler is
  // destroyed (its cleanup included): they must outlive it.
  void registerExternalConstraint(IExternalConstraint* constraint);
  void registerExternalSaAngleProvider(ISolarArraysAngleProvider* provider);
  void setWheelsErrorsFilter(std::uint8_t mask);
  bool hasSaConstraintsDefined() const;
  TimelineDefinitions::AttitudeDataConfig_s getAttitudeDataConfig() const;
  // Prints the table read; a file that cannot be read leaves it empty.
  bool loadMinSlewFile(const std::string& path);

  // Solar arrays: the spacecraft-to-Sun vector in the frame of the attitude
  // matrix (not normalised), and the angles of one step.
  bool getsunDir(const double matrix[3][3], double t, double* sunDir);
  void updateSolarArraysParams(const double* q, double t, TimelineDefinitions::AttitudeData_s& data);
  static void updateSolarArraysAngle(ISolarArraysAngleProvider* provider, double t,
                                     TimelineDefinitions::AttitudeData_s& data);

  // Block insertion and time range.
  bool getTimelineTimeRange(double& start, double& end) const;
  bool isValidTimelineTimeRange() const;
  void setTimelineTimeRange(double start, double end);
  bool setPartialTimelineTimeRange(double start, double end);
  // Throws std::runtime_error unless the timeline was checked without errors.
  void checkTimelineIsValid() const;
  bool checkBlockTimingConsistency(const PointingBlock& block, bool requireDefined) const;
  bool appendPointingBlock(const PointingBlock& block);
  bool insertPointingBlock(const PointingBlock& block);
  std::string formatBlockTime(double time, const std::string& eventState) const;
  bool deleteSlewBlocks();
  bool deleteObservationBlocks();
  bool setDefaultBlockDef(const BlockDefinition& definition);

  // Metadata and metadata checks.
  void setHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl, const std::string& fecs,
                         const std::string& icdVersion, const std::string& environmentText,
                         const std::vector<std::string>& comments);
  void updateHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl, const std::string& fecs,
                            const std::string& icdVersion, const std::string& environmentText,
                            const std::vector<std::string>& comments);
  const std::vector<TimelineDefinitions::MTPMetadata_s>& getPlanningMetadata() const { return planningMetadata; }
  std::vector<TimelineDefinitions::MTPMetadata_s>* geMTPmetadata() { return &planningMetadata; }
  void setPlanningMetadata(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps);
  bool updatePlanningMetadata(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps);
  std::vector<TimelineDefinitions::PositionError_s> getPositionMetadata() const;
  void setPositionMetadata(const std::vector<TimelineDefinitions::PositionError_s>& offsets);
  bool checkMetadataConstraints(bool required);
  bool checkTimelineMetadata();
  bool updateYDirFlagInNadirBlocks();

  // Planning-period checks and the mapping of blocks to periods.
  void checkTimelineMTPs(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps, bool& error) const;
  void checkIfMTPNumbersAreConsecutive(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps,
                                       bool& error) const;
  void checkTimelineVSTPs(const std::vector<TimelineDefinitions::VSTPMetadata_s>& vstps, int mtpNumber,
                          bool& error) const;
  void checkIfVSTPNumbersAreIncremental(const std::vector<TimelineDefinitions::VSTPMetadata_s>& vstps, int mtpNumber,
                                        bool& error) const;
  bool createMtpMapping();
  // The steps of the mapping: consecutive period numbers (an error names the
  // first gap), strictly increasing sub-period numbers (an error names the
  // first pair), whether a block starts inside a period or a sub-period.
  bool areMtpNumbersConsecutives(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps) const;
  bool areVstpNumbersIncreasing(const TimelineDefinitions::MTPMetadata_s& mtp) const;
  bool hasMtpBlocks(const TimelineDefinitions::MTPMetadata_s& mtp) const;
  bool hasVstpBlocks(int vstpNumber, double start, double end) const;
  // Every range of periods and every first block of a sub-period is accepted:
  // neither restricts the mapping.
  bool isMTPrangeInsideTimeline(const std::vector<int>& mtpIndexes) const;
  bool isFirstBlockInVSTPaligned(const PointingBlock& block, double time, int vstpNumber) const;
  bool isMtpMappingAvailable() const { return mtpMappingAvailable; }
  const std::vector<int>& getMtpIndexList() const { return mtpIndexList; }
  const std::vector<int>& getMtpStartBlockList() const { return mtpStartBlockList; }
  const std::vector<int>& getMtpEndBlockList() const { return mtpEndBlockList; }
  int getVstpNumber(int blockIndex) const;
  std::vector<TimelineDefinitions::PositionError_s> getBlockPositionError(int blockIndex) const;

  // Timing of one block, estimates of open times, default blocks in gaps and
  // the slews between adjacent blocks.
  bool checkBlockTiming(const PointingBlock& block, BlockDefinition& definition, double minBlockDuration,
                        double minSlewDuration, bool& hasInternalSlews, bool& isComposite, double& duration,
                        double& timeBefore, double& timeAfter);
  bool checkBlockTiming(const PointingBlock& block, BlockDefinition& definition, double minBlockDuration,
                        double minSlewDuration);
  // What the timing check tells of one block.
  struct BlockTiming_s {
    bool hasInternalSlews = false;
    bool isComposite = false;
    double duration = 0.0;    // the duration the block needs
    double timeBefore = 0.0;  // a composite's, from its start to its reference epoch
    double timeAfter = 0.0;   // a composite's, from its reference epoch to its end
  };
  // With the minimum block and slew durations of the settings.
  bool checkBlockTiming(const PointingBlock& block, BlockDefinition& definition, BlockTiming_s& timing);
  bool setEstimatedBlockEndTime(int index, double* end, const PointingBlock::ReferenceTime_s* refTimes);
  bool setEstimatedBlockStartTime(int index, int previousIndex, double* start,
                                  const PointingBlock::ReferenceTime_s* refTimes);
  bool fitDefaultBlockInGap(BlockDefinition* previous, BlockDefinition* current, double gap) const;
  bool fixFirstBlockYDirComputationType(BlockDefinition& definition);
  bool fixLastBlockYDirComputationType(BlockDefinition& definition);
  bool updateTimelineBlocks();
  // True when the handler asks to stop; `last` is the percentage last reported.
  static bool reportProgress(ProgressHandlerIF* progress, int percent, int& last);

  // One slew: the shortest valid one (choosing a block's automatic y-direction),
  // its profile entry and check, and where a broken slew would become valid.
  bool getMinValidSlew(PointingBlock& before, PointingBlock& after, AttitudeHandler::SlewPolicy_e policy,
                       bool sliding, double& slewStart, double& slewEnd);
  double getPointingsMinSlewDuration(BlockDefinition* before, BlockDefinition* after) const;
  bool getSlewProfileData(const PointingBlock& before, const PointingBlock& after, BlockReference::SlewType_e type,
                          bool mustBehaveLikeSlew, bool maintenance, AttitudeProfileList::AttitudeProfileData_s& entry);
  bool checkSlewProfileData(const PointingBlock& before, const PointingBlock& after, BlockReference::SlewType_e type,
                            bool mustBehaveLikeSlew, bool maintenance,
                            AttitudeProfileList::AttitudeProfileData_s& entry);
  void reportSlewStartTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                   BlockReference::SlewType_e type, bool mustBehaveLikeSlew, bool maintenance);
  void reportSlewEndTimeSolution(const PointingBlock& before, const PointingBlock& after,
                                 BlockReference::SlewType_e type, bool mustBehaveLikeSlew, bool maintenance);
  // The edge of a slew that a solution search moves.
  enum class SlewEdge { START, END };
  void searchSlewSolution(const PointingBlock& before, const PointingBlock& after, BlockReference::SlewType_e type,
                          bool mustBehaveLikeSlew, bool maintenance, SlewEdge moving);
  void checkIgnoredEvents(const std::vector<double>& available, const std::vector<double>& used,
                          const std::string& eventName) const;
  static std::string hixTime2Date(double time);
  void reportInfoWithBlockData(const std::string& text, const PointingBlock& block) const;
  void reportErrorMessages(const std::string& error, const std::string& info) const;

  // Checks of the loaded timeline.
  bool checkTimeline(bool strict);
  bool checkTimelineBlocks();
  bool checkBlockConstraints(bool failOnError);

  // Initialisation: resolution, event slots and the attitude profiles.
  bool initTimeline(bool generateProfiles, ProgressHandlerIF* progress, bool insertEventSlots);
  bool resolveTimelineBlocks(ProgressHandlerIF* progress);
  bool insertFlipTimeSlots(std::vector<double> times);
  bool insertWolTimeSlots(std::vector<double> times);
  bool genAttitudeProfileList(bool generateProfiles, ProgressHandlerIF* progress);

  // The step update and its reports.
  bool updateTimeline(double t, TimelineDefinitions::CheckType_e check, TimelineDefinitions::AttitudeData_s& data,
                      bool keepContinuity);
  void reportCompositeSlewEstimation(const AttitudeProfileList::AttitudeProfileData_s* entry) const;
  static double estimateSlewDuration(AttitudeProfile& profile, double start, double end, double maxRate,
                                     double maxAcc);

  // Outputs: the timeline as PTR text (valid until the next write of any
  // timeline in the process) and text dumps.
  bool writeTimeline(bool inTimelineMode, const char*& text, bool writeMtpMapping, bool writeRelativeTime,
                     bool isTopLevel, const std::vector<TimelineDefinitions::PtrSegment_s>& segments);
  void writeObsSliceComment(std::ostream& out, const PointingBlock& block, bool& newSlice, unsigned& counter) const;
  void dumpTimelineMetadata(std::ostream& out) const;
  void dumpTimelineVector(std::ostream& out) const;

  // Nadir y-direction flags from the external events, and block times for messages.
  std::vector<double> getPlusYDirTimesList(double from, double to) const;
  std::vector<double> getMinusYDirTimesList(double from, double to) const;
  static std::vector<double> filterYDirTimesListByTime(const std::vector<double>& times, double time);
  // True for minus Y; throws std::runtime_error when no flag is set at the time.
  static bool getYDirFlag(const std::vector<double>& plusTimes, const std::vector<double>& minusTimes, double time);
  void updateYDirFlagInNadirBlock(PointingBlock& block, double time, const std::vector<double>& plusTimes,
                                  const std::vector<double>& minusTimes);
  // Throws std::runtime_error when there is no such event or the delta cannot be written.
  std::string formatBlockInRelTime(double time, const std::string& eventState) const;
  static std::string formatBlockInAbsTime(double time);

private:
  // The state of the walk of the resolution (one block after another).
  struct ResolutionWalk;
  bool resolveBlock(ResolutionWalk& walk);
  bool tryDefaultBlock(ResolutionWalk& walk, bool& inserted);
  bool fillGapWithSlew(ResolutionWalk& walk);
  bool endResolutionStep(ResolutionWalk& walk);
  bool insertAt(int index, const PointingBlock& block);
  // The state of the walk of the block checks.
  struct CheckWalk;
  bool checkBlockInChain(CheckWalk& walk, PointingBlock& block, BlockDefinition* definition);
  // One slew profile of the generation, with the automatic y-direction retry.
  bool generateSlewProfile(int index, PointingBlock* previousBlock, BlockDefinition* previousDefinition,
                           PointingBlock& currentBlock, BlockDefinition* currentDefinition,
                           BlockReference::SlewType_e slewType, bool mustBehaveLikeSlew, bool maintenance);
  // Profile marks of the block constraint checks.
  bool markBlockProfiles(int blockIndex, BlockDefinition* definition, bool (*select)(int subType));
  bool markCompositeEdges(int blockIndex, BlockDefinition* definition, bool before);
  bool blockProfileRange(int blockIndex, BlockDefinition* definition, int& first, int& count) const;
  // One flip or off-loading slot kind distributed over the blocks.
  template <class Store>
  bool insertTimeSlots(std::vector<double>& times, const char* kind, double duration, bool storeEmpty, Store store);
  // Step update helpers.
  bool failStep(const std::string& text, bool fatal);
  bool updateUnits(double t, const double* q, const double* rate, const double* acc, PointingBlock* block,
                   BlockDefinition* definition, const AttitudeProfile* profile,
                   TimelineDefinitions::AttitudeData_s& data);
  bool isInSettling(int index, double t);
  struct Setting_s;
  // Reads the settings in order; the first without value is reported (Fatal) and ends the reading.
  bool readSettings(const Setting_s* settings, std::size_t count);
  // The block resolved and its timing checked; `resolutionInfo` follows a failed resolution.
  bool resolvedTiming(const PointingBlock& block, const char* resolutionInfo, BlockTiming_s& timing);
  UnitSet units() const;
  bool reportInvalidRange(const char* detail, const PointingBlock& block) const;
  std::string describeBlock(const PointingBlock& block) const;
  // The store is looked up at each use: the facade registers it after this unit.
  ExtEventTimeline* eventStore() const;
  std::vector<double> yDirTimes(const char* state, double from, double to) const;
  int findFirstBlockInMTP(const TimelineDefinitions::MTPMetadata_s& mtp) const;
  int findLastBlockInMTP(const TimelineDefinitions::MTPMetadata_s& mtp) const;
  void assignBlocksToVstp(int vstpNumber, double start, double end);
  void reportOverlapDetails(const PointingBlock& inserted, const PointingBlock& existing) const;

  const ModuleRegistryIF* registry;
  EnvironmentHandler* environmentHandler;
  bool environmentInitialised = false;
  BlockHandler* blockHandler;
  SlewEstimator* slewEstimator;
  AttitudeHandler* attitudeHandler;
  std::unique_ptr<ReactionWheelsHandler> reactionWheelsHandler;
  std::unique_ptr<HgaHandler> hgaHandler;
  std::unique_ptr<MgaHandler> mgaHandler;
  std::vector<IExternalConstraint*> externalConstraints;
  ISolarArraysAngleProvider* saAngleProvider = nullptr;

  // Settings read from the module's parameters by the timeline's other parts.
  double blockDurationMin = 0.0;
  double slewDurationMin = 0.0;
  double slewDurationMax = 0.0;
  double gapDurationMin = 0.0;
  bool reportCompositeSlewSolution = false;
  bool reportSlewSolution = false;
  double slewSolutionAccuracy = 60.0;
  double pointingDurationMin = 0.0;
  double slewBlockDurationMin = 0.0;
  double gsepSlewDurationMin = 0.0;
  double compositeDurationMin = 0.0;
  double compositeTimeBefore = 0.0;
  double compositeTimeAfter = 0.0;
  double wolDuration = 0.0;
  double flipDuration = 0.0;
  bool fillGapsStartAndEnd = false;
  bool mergeBlocksWithDefaultBlock = false;
  bool settingsLoaded = false;
  std::int32_t sunObjectId = 0;
  std::int32_t spacecraftObjectId = 0;
  double settlingTimeBefore = 0.0;
  double settlingTimeAfter = 0.0;
  double compSettlingTimeBefore = 0.0;
  double compSettlingTimeAfter = 0.0;
  bool skipSlewBlocks = false;
  bool skipMaintenanceBlocks = false;
  double maxAngularVelocity = 0.0;
  double maxAngularAcceleration = 0.0;
  double saRotationZeroRef[3] = {0.0, 0.0, 0.0};
  double saPowerOptimisedRef[3] = {0.0, 0.0, 0.0};
  double saRotationMax = 0.0;
  double saRotationMin = 0.0;

  std::unique_ptr<BlockDefinition> defaultBlockDefinition;
  double timelineStartTime = 0.0;
  double timelineEndTime = 0.0;
  std::vector<PointingBlock> pointingBlocks;
  double partialStartTime = 0.0;
  double partialEndTime = 0.0;
  std::int32_t startPartialIndex = 0;
  std::int32_t endPartialIndex = 0;
  bool partialWrite = false;
  TimelineDefinitions::TimelineHeader_s timelineHeader;
  std::vector<TimelineDefinitions::MTPMetadata_s> planningMetadata;
  bool strictMode = false;
  bool timelineNeedsResolving = false;
  bool timelineCheckErrors = false;
  bool timelineChecked = false;
  bool timelineIsInitialised = false;
  bool timelineRuntimeError = false;
  std::int32_t currentProfileIndex = -1;
  bool attitudeProfilesGenerated = false;
  bool attitudeProfilesInitialised = false;
  AttitudeProfileList attitudeProfiles;
  std::vector<TimelineDefinitions::AttitudeDataInstance_s> attitudeDataInstances;
  bool stepHistoryKept = true;
  double previousQuaternion[4] = {0.0, 0.0, 0.0, 0.0};
  std::vector<PointingBlock*> profileBlocks;
  std::vector<BlockDefinition*> profileBlockDefinitions;
  std::vector<std::int32_t> blockFirstProfileIndex;
  std::vector<std::int32_t> blockProfileCount;
  bool mtpMappingAvailable = false;
  std::vector<int> mtpIndexList;
  std::vector<int> mtpStartBlockList;
  std::vector<int> mtpEndBlockList;
  std::map<std::int32_t, std::int32_t> blockVstpMap;
  bool posErrMappingAvailable = false;
  std::vector<std::int32_t> vstpPosErrStartIndex;
  std::vector<std::int32_t> vstpPosErrCount;
  MessageHandlerIF messageHandler;
  std::unique_ptr<PointingBlock> resolvedBlock;
  // The copies of the default block definition that the resolution inserted
  // into gaps, one per inserted block; they live as long as the blocks.
  std::vector<std::unique_ptr<BlockDefinition>> defaultBlockCopies;
  std::string definitionsFileName;
  std::string timelineFileName;
  std::vector<std::string> referencesList;
  std::vector<std::string> inputFilesList;
  OutputDefinitions::EOLType_e eolType = OutputDefinitions::EOL_DEFAULT;
  OutputDefinitions::OutputDefs_s outputDefs;
  std::int32_t sliceNumber = 0;
  update_flags_t updateFlags;
  MinSlewHandler minSlewHandler;
};

}  // namespace sims
