#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "interface/engines/attitude/TimelineSegment.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/engines/interfaces/BufferedSunState.h"
#include "interface/reporting/ReportHelper.h"

class AppConfiguration;
class HixInterface;
namespace sims {
class ExternalConstraint;
}

// The attitude side of a simulation: prepares the SPICE toolkit (error
// action, kernels), reads the attitude module's XML configuration, sets up the
// attitude module (HixInterface) with the host's external constraints, loads
// the pointing timeline (PTR) or builds it from a JSON segment timeline with
// slews placed by their policies, steps it and writes the attitude outputs.
// Its destructor clears the whole SPICE kernel pool of the process. Reports
// under the module "HIX".
class AttitudeGenerationEngine : public IAttitudeEngine, public IBufferedSunState, public ReportHelper {
public:
  // The shortest slew a segment timeline may leave between two fixed borders (s).
  static constexpr double kMinimumSlewDuration = 60.0;

  AttitudeGenerationEngine(ReportHandler& handler, AppConfiguration* appConfig);
  explicit AttitudeGenerationEngine(ReportHandler& handler);
  ~AttitudeGenerationEngine() override;
  AttitudeGenerationEngine(const AttitudeGenerationEngine&) = delete;
  AttitudeGenerationEngine& operator=(const AttitudeGenerationEngine&) = delete;

  int init() override;
  // `spiceErrorFile`, the session's SPICE error file, is not opened here:
  // the run records the toolkit's errors and writes it at its end
  // (interface/api), and the toolkit's own error output stays off.
  int init(const std::string& ageConfigFile, const std::string& fixedDefinitionsFile,
           const std::string& predefinedBlockFile, const std::string& eventDefinitionsFile,
           const std::vector<std::filesystem::path>& kernels, const std::string& spiceErrorFile);
  void setExternalContraintCallback(ExternalCallback const& callback) override { extConstraintCallback_ = callback; }
  void setExtContraintsStep(const std::string& phase) override;

  int loadTimeline(const std::string& ptrFile, AbsTime filterStart, AbsTime filterEnd, bool resizeBlocks,
                   sims::ProgressHandlerIF* progress) override;
  int buildTimeline(const std::string& jsonFile, const std::string& unused, AbsTime filterStart, AbsTime filterEnd,
                    bool resizeBlocks, sims::ProgressHandlerIF* progress) override;
  AbsTime getTimelineStartTime() override;
  AbsTime getTimelineEndTime() override;
  int simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data) override;

  std::int32_t getAttitudeDataConfig() const override;
  hixconfig::HIXConfig* getHixConfig() override { return hixConfig_.get(); }
  void registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* provider) override;
  IAttitudeEventQueries* getAttitudeEventQueries() override;
  IBufferedSunState* getBufferedSunState() override { return this; }
  bool sunStateFromBuffer(double seconds, double* state, bool withVelocity) override;
  const IPointingBlockQueries* getPointingBlockQueries() const override;
  HixInterface* getHixInterface() { return hixInterface_.get(); }
  // Whether init completed: every operation on the timeline needs it.
  bool isInitialised() const { return initialised_; }
  const TimelineSegment& getSegmentTimeline() const { return segmentTimeline_; }
  static std::string getHixVersion();

  int writeTimeline(const char*& text, const std::string& fileName) override;
  int writeScCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                            int spacecraftId, int sclkId, int frameId, double start, double end) override;
  int writeSaCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                            int spacecraftId, int sclkId, int plusFrameId, const std::string& plusRelativeFrame,
                            int minusFrameId, const std::string& minusRelativeFrame, double start,
                            double end) override;
  int writeMgaCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                             int spacecraftId, int sclkId, int boomFrameId, const std::string& boomRelativeFrame,
                             int dishFrameId, const std::string& dishRelativeFrame, double start,
                             double end) override;
  int writeAttitudeTxtFromTimeline(const std::string& path, double timeStep) override;
  // The outside attitude-control tool's inputs (not called by the runs).
  int writeKeloInputs(std::string& paramsFile, std::string& attitudeFile);
  // The entry of the gravity-gradient profile tool: it takes the timeline's
  // attitude profiles and writes nothing; 0, or -1 when the engine's set-up
  // did not complete (not called by the runs).
  int generateGGTprofileOnTimelineAttitude(const std::string& outputFile);

private:
  // The interface when init completed; otherwise null, after the error that
  // the module cannot `what` (a session whose set-up failed may still call).
  HixInterface* initialisedInterface(const std::string& what);
  bool loadKernels(const std::vector<std::filesystem::path>& kernels);
  // Whether the kernel's folder exists (the error reported when not);
  // `replacing` tells that a kernel of the name exists (warned), which is
  // replaced only once its successor is complete.
  bool prepareKernelPath(const std::string& directory, const std::string& fileName, const char* unit,
                         bool& replacing);
  // The generator's result; a kernel that replaced an old one says so, and a
  // failed one leaves no toolkit error pending for the outputs after it.
  int replaced(int result, bool replacing, const std::string& fileName);
  // The kernel of a unit (solar arrays, medium-gain antenna) through the interface's generator.
  using UnitKernelGenerator = int (HixInterface::*)(std::string&, std::string&, int, int, int, const char*, int,
                                                    const char*, double, double, double);
  int writeUnitCK(UnitKernelGenerator generator, const char* title, const char* unit, const std::string& directory,
                  const std::string& fileName, double timeStep, int spacecraftId, int sclkId, int firstFrameId,
                  const std::string& firstRelativeFrame, int secondFrameId, const std::string& secondRelativeFrame,
                  double start, double end);
  // One neighbouring pair of the segment timeline: the slew between them, or
  // false when they cannot be joined.
  struct SlewPlacement;
  bool placeSlew(const SegmentInstance& previous, const SegmentInstance& next, int pair, int pairs,
                 SlewPlacement& placement);
  bool segmentsInOrder(const std::vector<std::unique_ptr<SegmentInstance>>& instances);
  bool insertSegment(const SegmentInstance& segment, double start, double end);

  AppConfiguration* appConfig_;
  std::unique_ptr<hixconfig::HIXConfig> hixConfig_;
  std::unique_ptr<HixInterface> hixInterface_;
  TimelineSegment segmentTimeline_;
  ExternalCallback extConstraintCallback_ = nullptr;
  std::vector<std::unique_ptr<sims::ExternalConstraint>> extConstraints_;
  bool initialised_ = false;
};

// The first value of a character variable of the SPICE kernel pool; empty
// when the pool has none. A toolkit error is reported through `handler`.
namespace SpiceHandler {
std::string getCharVariableValue(const std::string& name, ReportHandler& handler);
}
