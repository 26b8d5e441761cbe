#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/generation/AttitudeProfileList.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/timeline/TimelineDefinitions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class AttitudeHandler;
class BlockDefinition;
class BlockHandler;
class EnvironmentHandler;
class ExtEventTimeline;
class SlewEstimator;

// The attitude module's timeline: the ordered pointing blocks that a pointing
// request (or the module facade) loads, the timeline's time range, the
// request's header, planning-period (MTP/VSTP) and position-error metadata,
// the settings of the checks and the mappings from blocks to planning
// periods. Times are seconds past J2000; a time of exactly 0 means undefined.
// The handler owns its blocks (copied in), its default block definition and
// the closing block of the resolution; it never owns the registry's units.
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
  void setReferencesList(const std::vector<std::string>& list) { referencesList = list; }
  const std::vector<std::string>& getWriterReferencesList() const { return referencesList; }
  void setInputFilesList(const std::vector<std::string>& list) { inputFilesList = list; }
  const std::vector<std::string>& getWriterInputFilesList() const { return inputFilesList; }
  void setEOLType(OutputDefinitions::EOLType_e type) { eolType = type; }
  OutputDefinitions::EOLType_e getEOLType() const { return eolType; }
  void setWriterOutputDefs(const OutputDefinitions::OutputDefs_s& defs) { outputDefs = defs; }
  const OutputDefinitions::OutputDefs_s& getWriterOutputDefs() const { return outputDefs; }
  const BlockDefinition* getDefaultBlockDef() const { return defaultBlockDefinition.get(); }

  // Block insertion and time range.
  bool getTimelineTimeRange(double& start, double& end) const;
  bool isValidTimelineTimeRange() const;
  void setTimelineTimeRange(double start, double end);
  bool setPartialTimelineTimeRange(double start, double end);
  // Throws std::runtime_error unless the timeline was checked without errors.
  void checkTimelineIsValid() const;
  bool checkBlockTimingConsistency(double start, double end, bool requireDefined) const;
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
  bool isMtpMappingAvailable() const { return mtpMappingAvailable; }
  const std::vector<int>& getMtpIndexList() const { return mtpIndexList; }
  const std::vector<int>& getMtpStartBlockList() const { return mtpStartBlockList; }
  const std::vector<int>& getMtpEndBlockList() const { return mtpEndBlockList; }
  int getVstpNumber(int blockIndex) const;
  std::vector<TimelineDefinitions::PositionError_s> getBlockPositionError(int blockIndex) const;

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
  bool reportInvalidRange(const char* detail) const;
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
  std::string definitionsFileName;
  std::string timelineFileName;
  std::vector<std::string> referencesList;
  std::vector<std::string> inputFilesList;
  OutputDefinitions::EOLType_e eolType = OutputDefinitions::EOL_DEFAULT;
  OutputDefinitions::OutputDefs_s outputDefs;
  std::int32_t sliceNumber = 0;
  update_flags_t updateFlags;
};

}  // namespace sims
