#pragma once

#include "attitude/config/AttitudeDefinitions.h"
#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/EnvironmentIF.h"
#include "attitude/config/MessageDefinitions.h"
#include "attitude/events/EventDefinitions.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/pointing/OutputDefinitions.h"
#include "attitude/model/TimelineDefinitions.h"
#include "attitude/xml/ScheduleDefinitions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sims {

class AttitudeHandler;
class AttitudeSchedule;
class AttitudeValue;
class BlockDefinition;
class BlockHandler;
class BlockReference;
class ConfigHandler;
class DirectionDefinition;
class EnvironmentHandler;
class EventHandler;
class ExtEventTimeline;
class FDXmlParser;
class IExternalConstraint;
class ISolarArraysAngleProvider;
class MessageHandler;
class MessageHandlerIF;
class ModuleRegistry;
class PointingBlock;
class PositionDefinition;
class ProgressHandlerIF;
class SlewEstimator;
class SPICEAttitudeData;
class SPICEWrapperIF;
class SurfaceDefinition;
class TimelineHandler;

namespace AttitudeDefinitions {

// The timing-relevant properties of the block definition a reference names.
struct BlockInfo_s {
  bool isMaintenance = false;
  bool hasInternalSlews = false;
  bool isCapture = false;
  double captureTime = 0.0;
  bool isComposite = false;
  double compositeRefTime = 0.0;
  bool hasPhaseAngleRefTime = false;
  double phaseAngleRefTime = 0.0;
  bool hasDerPhaseAngleRefTime = false;
  double derPhaseAngleRefTime = 0.0;
};

}  // namespace AttitudeDefinitions

// The attitude module's entry point. It creates and owns every unit of the
// module (registry, messages, configuration, environment, block handler, slew
// estimator, attitude handler, timeline handler, external-event store), the
// pointing-request parser of the selected dialect, the attitude-schedule
// reader, the kernel writer and four scratch definitions, and offers the
// operations with which a host configures the module, loads definitions and
// timelines, checks, initialises and steps the timeline and writes its
// outputs. Most operations forward to one unit; those that work clear the
// module's message buffer first, so that afterwards it holds that call's
// messages only. Failures are reported in the buffer and answered false.
//
// External constraints and the solar-array angle provider registered here
// must outlive the module.
class HIX {
public:
  HIX();
  ~HIX();
  HIX(const HIX&) = delete;
  HIX& operator=(const HIX&) = delete;

  // The SPICE wrapper of the process, registered by every module built after it is set.
  static SPICEWrapperIF*& getSPICEWrapperIF();
  static void setSPICEWrapperIF(SPICEWrapperIF* wrapper);
  static std::string getHixVersion();

  // ---- Set-up ----
  MessageHandlerIF* getMessageHandlerIF();
  const ConfigDefinitions::ParameterInfo_s* getParameterInfo(ConfigDefinitions::ParameterID_e id);
  bool setParameterValue(const ConfigDefinitions::ParameterValue_s* value);
  bool setParameterValues(int count, const ConfigDefinitions::ParameterValue_s* values);
  bool checkAllValuesDefined();
  void setEnvironmentImpl(EnvironmentIF* implementation);
  bool setEnvironmentSetup(const EnvironmentIF::EnvironmentSetup_s& setup, EnvironmentIF* implementation);
  bool initEnvironmentHandler(double start, double end);
  void resetEnvironmentSetup();
  void setWheelsErrorsFilter(std::uint8_t mask);
  // Replaces the parser by the dialect's; the new parser starts from its
  // defaults (trace names, base directory, ICD versions and check).
  bool setMissionSpecific(ConfigDefinitions::Mission_e mission);
  ConfigDefinitions::Mission_e getMissionSpecific() const { return missionId; }
  void setRelTimeEventName(const std::string& name);
  void setValidFDPtrVersions(const std::vector<std::string>& versions);
  void setCheckPtrIcdVersion(bool check);
  void setInputFilesTraceData(const std::string& fixedDefinitions, const std::string& userDefinitions,
                              const std::string& predefinedBlocks, const std::string& timeline);
  void resetInputFilesTraceData();
  void setEventsFileTraceData(const std::string& name);
  void resetEventsFileTraceData();
  void setScheduleFileTraceData(const std::string& name);
  void resetScheduleFileTraceData();
  void setBaseDirectory(const std::string& directory);
  void resetBaseDirectory();
  void cleanup();
  void timelinecleanup();

  // ---- Definitions and timeline loading (texts of whole files; null for none) ----
  bool initialise(const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks,
                  const char* timeline, bool strict);
  bool initialise(const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks);
  bool initialise(double start, double end, const char* fixedDefinitions, const char* userDefinitions,
                  const char* predefinedBlocks, const char* timeline);
  bool loadTimeline(double start, double end, const char* timeline, bool strict, bool keepDefaultBlock);
  bool loadTimeline(const char* timeline, bool strict);
  bool loadTimelineBlocksFile(const std::string& fileName, bool strict);
  void copyTimelineBlocks(const char* timeline);
  void setTimelineBlocksFileLoaded(const std::string& fileName);
  void resetTimelineBlocksFileLoaded();
  const std::string& getTimelineBlocksFileLoaded() const { return timelineBlocksFile; }
  const std::vector<TimelineDefinitions::PositionError_s>* getTimelinePositionMetadata(
      const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks, const char* timeline);
  bool getBlockByName(const std::string& name, BlockDefinition& definition);
  bool getBlockByIndex(int index, BlockDefinition& definition);
  bool getBlockFromDefinition(const char* text, BlockDefinition& definition, bool clearMessages);

  // ---- Timeline content, state and stepping ----
  bool getTimelineTimeRange(double& start, double& end);
  void setTimelineTimeRange(double start, double end);
  bool insertPointingBlock(PointingBlock& block);
  bool deleteSlewBlocks();
  bool deleteObservationBlocks();
  bool isTimelineEmpty();
  bool setDefaultBlockDef(BlockDefinition& definition);
  void resetDefaultBlockDef();
  void setTimelineHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl,
                                 const std::string& fecs, const std::string& icdVersion,
                                 const std::string& environmentText, const std::vector<std::string>& comments);
  void updateTimelineHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl,
                                    const std::string& fecs, const std::string& icdVersion,
                                    const std::string& environmentText, const std::vector<std::string>& comments);
  void resetTimelineHeaderMetadata();
  void setTimelinePlanningMetadata(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps);
  bool updateTimelinePlanningMetadata(const std::vector<TimelineDefinitions::MTPMetadata_s>& mtps);
  std::vector<TimelineDefinitions::MTPMetadata_s> getTimelinePlanningMetadata() const;
  void resetTimelinePlanningMetadata();
  void setTimelinePositionMetadata(const std::vector<TimelineDefinitions::PositionError_s>& offsets);
  void resetTimelinePositionMetadata();
  bool checkTimeline(bool strict);
  bool initTimeline(bool generateProfiles, ProgressHandlerIF* progress, bool insertEventSlots);
  bool updateTimeline(double time, TimelineDefinitions::CheckType_e check, TimelineDefinitions::AttitudeData_s& data);
  bool getTimelineNeedsResolving();
  bool getTimelineIsInitialised(bool& profilesInitialised);
  bool getTimelineRuntimeError();
  int getNrOfTimelineBlocks();
  PointingBlock* getTimelineBlock(int index);
  AttitudeProfileList* getTimelineAttitudeProfiles();
  std::vector<TimelineDefinitions::AttitudeDataInstance_s> getAttitudeDataInstances();
  TimelineDefinitions::AttitudeDataConfig_s getAttitudeDataConfig();
  // Steps the timeline at whole seconds from start, without checks, up to the
  // first step at or after end.
  std::vector<TimelineDefinitions::AttitudeDataInstance_s> executeTimeline(double start, double end);
  void registerExternalConstraint(IExternalConstraint* constraint);
  void registerExternalSaAngleProvider(ISolarArraysAngleProvider* provider);
  // Keep every step's record for the antenna and solar-array kernels (the
  // default), or only the last one when no such kernel will be written.
  void setStepHistoryKept(bool keep);
  // The Sun from the spacecraft (km, and km/s when `withVelocity`) from the
  // environment buffer; false, quietly, when the buffer does not hold it
  // (EnvironmentHandler).
  bool getBufferedSunFromSpacecraft(double time, double* state, bool withVelocity);
  bool loadMinSlewFile(const std::string& fileName);
  bool initWmmCsvWriter(const std::string& path, int precision, const std::string& separator);
  void closeWmmCsvWriter();

  // ---- Position-error cases ----
  bool setPositionErrorCases(const std::vector<TimelineDefinitions::PositionErrorCase_s>& cases, int defaultCase);
  void resetPositionErrorCases();
  bool setDefaultPosErrCase(int index);

  // ---- Output names ----
  void setDefinitionsFileName(const std::string& name);
  void resetDefinitionsFileName();
  void setTimelineFileName(const std::string& name);
  void resetTimelineFileName();
  void setReferencesList(const std::vector<std::string>& references);
  void resetReferencesList();
  void setInputFilesList(const std::vector<std::string>& files);
  void resetInputFilesList();
  void setEOLType(OutputDefinitions::EOLType_e type);
  void resetEOLType();

  // ---- Geometric events (the event handler) ----
  bool initialiseEvents(const char* text);
  bool getEventIndex(const std::string& name, int& index);
  void registerEventIndex(int index);
  std::string getEventName(int index);
  int getEventSeverity(int index);
  int getNrOfConfiguredEvents();
  bool getEventNeedsAttitude(int index);
  bool getEventIsParametric(int index);
  void setParameterProfile(int index, bool flag);
  void resetParameterProfile(int index);
  void setParameterTimeStep(int index, double step);
  void resetParameterTimeStep(int index);
  void setEventMinValue(int index, double value);
  void resetEventMinValue(int index);
  void setEventMaxValue(int index, double value);
  void resetEventMaxValue(int index);
  void setSurfaceDefinition(int index, const SurfaceDefinition& surface);
  void resetSurfaceDefinition(int index);
  // Windows of the listed events over a profile list; 0 for a time means the list's own start or end.
  bool computeEvents(const std::vector<int>& indices, AttitudeProfileList& profiles, double start, double end,
                     std::vector<EventDefinitions::EventData_s>& results);
  bool initEventStates();
  bool updateEventStates(double time, const AttitudeValue& value);
  bool computeEventState(int index, double time, bool& state, double& value);

  // ---- Attitude schedule ----
  bool initialiseSchedule(const char* text);
  bool getScheduleIsLoaded();
  bool getScheduleHasErrors();
  bool getScheduleTimeRange(double& start, double& end);
  const std::vector<ScheduleDefinitions::AttitudeBlock_s>& getAttitudeBlockVector() const;

  // ---- External-event store ----
  bool cleanExtEvents();
  bool startBulkEventInsertion();
  bool stopBulkEventInsertion();
  bool insertExtEventInstance(double time, const std::string& eventName, const std::string& stateText,
                              std::int32_t count);

  // ---- SPICE kernels ----
  bool loadSpiceKernels(const std::string& fileName);
  bool unloadSpiceKernels(const std::string& fileName);

  // ---- Messages (none clears the buffer) ----
  int getMessageStatus() const;
  int getTotalNrOfMessages() const;
  int getNrOfMessages() const;
  const MessageDefinitions::Message_s* getMessage(int index) const;
  std::vector<MessageDefinitions::Message_s> getMessageList() const;
  const char* getMessageText(int index) const;

  // ---- Scratch definitions ----
  PositionDefinition* getNewPositionDefinition() { return newPositionDefinition.get(); }
  DirectionDefinition* getNewDirectionDefinition() { return newDirectionDefinition.get(); }
  SurfaceDefinition* getNewSurfaceDefinition() { return newSurfaceDefinition.get(); }
  BlockDefinition* getNewBlockDefinition() { return newBlockDefinition.get(); }

  // ---- Single-block attitude generation ----
  bool generateAttitude(PointingBlock& block, AttitudeDefinitions::RelPosition_e position,
                        AttitudeDefinitions::RelFitting_e fitting, PointingBlock* before, PointingBlock* after,
                        bool check, AttitudeDefinitions::ProfileOption_e option, AttitudeProfileList& list);
  bool generateAttitude(PointingBlock& block, PointingBlock* previous, PointingBlock* next, bool check,
                        AttitudeDefinitions::ProfileOption_e option, AttitudeProfileList& list);
  bool checkAttitude(AttitudeProfileList& list);

  // ---- Block information and comparison ----
  bool getBlockInfo(const BlockReference& reference, AttitudeDefinitions::BlockInfo_s& info);
  bool checkIfBlocksAreEqual(const BlockReference& first, const BlockReference& second, bool& equal);

  // ---- Timeline and kernel outputs ----
  bool writeDefinitions(const char*& text);
  bool writeTimeline(bool inTimelineMode, const char*& text, bool writeRelativeTime);
  bool writeSplitTimeline(const std::string& path, bool isTopLevel,
                          const std::vector<TimelineDefinitions::PtrSegment_s>& segments);
  bool writeSingleBlock(const PointingBlock& block, const char*& text);
  OutputDefinitions::OutputDefs_s getTimelineOutputDefs();
  void setTimelineOutputDefs(const OutputDefinitions::OutputDefs_s& defs);
  bool generateScCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                        std::int64_t clockId, std::int64_t frameId, const std::string& frameName, double step,
                        bool withRates, double start, double end);
  bool generateMgaCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                         std::int64_t clockId, std::int64_t firstFrameId, const std::string& firstFrameName,
                         std::int64_t secondFrameId, const std::string& secondFrameName, double step, double start,
                         double end);
  bool generateSaCKFile(const std::string& file, const std::string& commentsFile, std::int64_t scId,
                        std::int64_t clockId, std::int64_t plusFrameId, const std::string& plusFrameName,
                        std::int64_t minusFrameId, const std::string& minusFrameName, double step, double start,
                        double end);
  bool writeTimelineToSPICE(std::int64_t handle, std::int64_t scId, std::int64_t clockId, std::int64_t frameId,
                            double step, bool withRates);
  bool writeAttitudeToSPICE(const AttitudeProfileList& list, std::int64_t handle, std::int64_t scId,
                            std::int64_t clockId, std::int64_t frameId, double step, bool withRates, double start,
                            double end);

private:
  // The units of a kernel of the antenna or the solar arrays.
  struct UnitKernel;
  // Loading steps.
  bool initCleanupAndChecks();
  bool initialiseBlockHandler(const char* fixedDefinitions, const char* userDefinitions, const char* predefinedBlocks,
                              const char* timeline, int option);
  bool setTimelineTimeRangeAndInitEnvironment(double start, double end, bool strict);
  bool initialiseEnvironment(double start, double end);
  // Clears the buffer and checks that every parameter has a value; `info` follows a failure.
  bool configurationReady(const char* info);
  void clearMessages();
  bool timelineReady();
  bool passesChecks(AttitudeProfileList& list);
  bool referenceSlew(bool before, PointingBlock& reference, const PointingBlock& block,
                     AttitudeDefinitions::RelFitting_e fitting, bool compute, double& start, double& end,
                     AttitudeProfileList& list);
  void handOverComments(const std::string& commentsFile);
  bool generateUnitCKFile(const UnitKernel& unit, const std::string& file, const std::string& commentsFile,
                          std::int64_t scId, std::int64_t clockId, std::int64_t firstFrameId,
                          const std::string& firstFrameName, std::int64_t secondFrameId,
                          const std::string& secondFrameName, double step, double start, double end);

  ConfigDefinitions::Mission_e missionId = ConfigDefinitions::MISSION_GENERIC;
  std::unique_ptr<ModuleRegistry> registry;
  std::unique_ptr<MessageHandler> messageHandler;
  std::unique_ptr<ConfigHandler> configHandler;
  std::unique_ptr<EnvironmentHandler> environmentHandler;
  std::unique_ptr<BlockHandler> blockHandler;
  std::unique_ptr<SlewEstimator> slewEstimator;
  std::unique_ptr<AttitudeHandler> attitudeHandler;
  std::unique_ptr<TimelineHandler> timelineHandler;
  std::unique_ptr<ExtEventTimeline> extEventTimeline;
  std::unique_ptr<FDXmlParser> parser;
  std::unique_ptr<EventHandler> eventHandler;
  std::unique_ptr<AttitudeSchedule> attitudeSchedule;
  std::unique_ptr<SPICEAttitudeData> spiceAttitudeData;
  std::unique_ptr<MessageHandlerIF> messageHandlerIF;
  std::unique_ptr<PositionDefinition> newPositionDefinition;
  std::unique_ptr<DirectionDefinition> newDirectionDefinition;
  std::unique_ptr<SurfaceDefinition> newSurfaceDefinition;
  std::unique_ptr<BlockDefinition> newBlockDefinition;
  std::string timelineBlocksFile;
  bool hasTimelineText = false;
  std::string timelineText;
};

}  // namespace sims
