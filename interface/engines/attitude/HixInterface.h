#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attitude/hix/HIX.h"
#include "interface/engines/interfaces/PointingBlockQueries.h"
#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/time/AbsTime.h"

class HixEnvironmentHandler;
class SlewEstimationEngine;
namespace hixconfig {
class HIXConfig;
}
namespace sims {
class BlockDefinition;
class BlockReference;
class IExternalConstraint;
class ISolarArraysAngleProvider;
class ProgressHandlerIF;
class SPICEEnvironment;
class SPICEWrapper;
}  // namespace sims

// The facade through which the session drives the attitude module: each
// operation is a short fixed sequence of module calls, each followed by the
// relay of the module's messages to the session log, and turns the module's
// answers and message severities into status codes (0, or negative). Owns the
// module, its SPICE wrapper and environment, and the block definitions of the
// blocks it inserts. Reports under the module "HIX".
class HixInterface : public ReportHelper, public IAttitudeEventQueries {
public:
  HixInterface(hixconfig::HIXConfig* config, ReportHandler* handler);
  ~HixInterface() override;
  HixInterface(const HixInterface&) = delete;
  HixInterface& operator=(const HixInterface&) = delete;

  hixconfig::HIXConfig* getHixConfig() { return hixConfig_; }
  static std::string getHixVersion();
  std::int32_t getAttitudeDataConfig() const;
  SlewEstimationEngine* getSlewEstimator() { return slewEstimator_.get(); }
  int getNrOfConfiguredEvents() const override;
  AbsTime getTimelineStartTime();
  AbsTime getTimelineEndTime();
  int getTimelineAttProfileList(const sims::AttitudeProfileList** out);
  void registerExternalConstraint(sims::IExternalConstraint* constraint);
  void registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* provider);
  const IPointingBlockQueries* getPointingBlockQueries() const { return &blockQueries_; }
  sims::HIX* getModule() { return &attitudeModule_; }

  // The module's environment from the configuration, over SPICE.
  int setup();
  // The fixed definitions and predefined blocks (the other two texts are not read).
  int initialize(std::string& fixedDefinitionsFile, std::string& userDefinitionsFile,
                 std::string& predefinedBlockFile, std::string& timelineFile);
  // Reads the event definitions; their run-time states are built by the timeline's load
  // (loadTimeline, initTimeline), once the environment covers the timeline.
  int initialiseEvents(std::string& eventDefinitionsFile);
  // 0; -1 reading, -2 checking, -3 initialising failed; -4 initialised with errors.
  int loadTimeline(std::string& ptrFile, sims::ProgressHandlerIF* progress);
  // A segment timeline: the range, then the blocks, then the check. -1 when the event
  // states cannot be built over the range.
  int initTimeline(double start, double end);
  int insertTimelineBlock(const std::string& blockText, double start, double end);
  // Messages about block texts handed over without a file (the snippets of a
  // segment timeline) quote `name` as their file, or their kind again when it
  // is empty. The module's messages so far are relayed first: the switch
  // drops what it holds.
  void nameBlockTexts(const std::string& name);
  // 0; -2 the check, -3 the initialisation recorded any message.
  int checkTimeline(sims::ProgressHandlerIF* progress);
  int simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data);
  int computeEventState(int index, AbsTime time, bool& active, double& value) override;

  int generateScSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId, int frameId,
                        double timeStep, double start, double end);
  int generateSaSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId, int plusFrameId,
                        const char* plusRelativeFrame, int minusFrameId, const char* minusRelativeFrame,
                        double timeStep, double start, double end);
  int generateMgaSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId,
                         int boomFrameId, const char* boomRelativeFrame, int dishFrameId,
                         const char* dishRelativeFrame, double timeStep, double start, double end);
  // "time,qx,qy,qz,qw" rows every timeStep from the timeline's start, the end excluded.
  int writeAttitudeToTxt(std::string& path, double timeStep, bool smooth);
  // 1 with the PTR text (held by the module), 0 on failure.
  int writeTimeline(const char*& text, std::string fileName);

  // Not called by the simulation runs.
  // Whether the two referenced blocks are equal; false also when either cannot be resolved.
  bool compareBlocks(const sims::BlockReference& first, const sims::BlockReference& second) const;
  // The block that fills the gaps of the timeline, read from the XML text of one block.
  int setDefaultBlock(const std::string& blockText);
  // A request loaded, checked and initialised in a module already set up; -1 when any stage
  // recorded an error. The two time texts play no part.
  int loadTimeline(std::string& file, std::string& startText, std::string& endText,
                   sims::ProgressHandlerIF* progress);
  // The direction cosine matrix of q = (x, y, z, w).
  static int q2dcm(const double* q, double dcm[3][3]);
  // The parameters and attitude files of the outside attitude-control tool, over its fixed
  // scenario period (2032-07-02T02:40:00 to 2032-07-03T06:04:50); -1 when one cannot be opened.
  int writeKeloInputs(std::string& paramsFile, std::string& attitudeFile);

private:
  // The module's writer of a unit's kernel (solar arrays, medium-gain antenna): two frames with their relative frames.
  using UnitKernelWriter = bool (sims::HIX::*)(const std::string&, const std::string&, std::int64_t, std::int64_t,
                                               std::int64_t, const std::string&, std::int64_t, const std::string&,
                                               double, double, double);
  int generateUnitCK(UnitKernelWriter writer, const std::string& directory, const std::string& fileName,
                     int spacecraftId, int sclkId, int firstFrameId, const char* firstRelativeFrame,
                     int secondFrameId, const char* secondRelativeFrame, double timeStep, double start, double end);
  // Relays the module's messages; returns the module's message status.
  int relay(double time = 0.0);
  // The run-time states of the events read by initialiseEvents, once the environment is
  // initialised: an object's size, which an event of an object in the field of view needs,
  // is the environment's answer only then. Relays the module's messages and returns their
  // status (0 when there was nothing to build).
  int initEventStatesOverTheEnvironment();
  // A new block definition read from the block text, kept for the life of the interface.
  sims::BlockDefinition* newDefinition(const std::string& blockText);
  // The same, null on an error message of the module (relayed).
  sims::BlockDefinition* definitionFromText(const std::string& blockText);
  // A copy of the timeline's attitude profiles (empty without a timeline).
  sims::AttitudeProfileList timelineProfiles();
  // The quaternion (x, y, z, w) of the profiles at t; with a previous one, of the same sign as it.
  static void quaternionAt(sims::AttitudeProfileList& profiles, double t, const double* previous, double q[4]);

  // Declared before the module: the module refers to them until it is gone.
  std::unique_ptr<sims::SPICEWrapper> spiceWrapper_;
  std::unique_ptr<sims::SPICEEnvironment> spiceEnvironment_;
  std::vector<std::unique_ptr<sims::BlockDefinition>> blockDefinitions_;
  std::unique_ptr<HixEnvironmentHandler> envHandler_;
  // The module answers its queries through non-const operations.
  mutable sims::HIX attitudeModule_;
  hixconfig::HIXConfig* hixConfig_;
  std::unique_ptr<SlewEstimationEngine> slewEstimator_;
  sims::BlockDefinition* defaultBlockDef_ = nullptr;
  // The files initialize read, named in the module's messages about them.
  std::string fixedDefinitionsFile_;
  std::string predefinedBlockFile_;
  std::vector<bool> eventStates_;
  // Event definitions read whose run-time states are not built yet.
  bool eventStatesPending_ = false;
  PointingBlockQueries blockQueries_;
};
