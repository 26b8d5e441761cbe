#pragma once

#include <cstdint>
#include <string>

#include "attitude/model/TimelineDefinitions.h"
#include "interface/time/AbsTime.h"

namespace hixconfig {
class HIXConfig;
}
namespace sims {
class ISolarArraysAngleProvider;
class ProgressHandlerIF;
}  // namespace sims
class IAttitudeEventQueries;
class IBufferedSunState;
class IPointingBlockQueries;

// The attitude engine as the plan manager drives it: set-up, the pointing
// timeline (PTR or JSON segments), one step per simulated time and the
// attitude outputs. Implemented by AttitudeGenerationEngine over the attitude
// module. Operations answer 0 on success and a negative value on failure,
// after reporting why; times are seconds past J2000 where they are doubles.
class IAttitudeEngine {
public:
  using ExternalCallback = int (*)(std::string);

  virtual ~IAttitudeEngine() = default;

  // Kernels, attitude configuration and attitude module from the session.
  virtual int init() = 0;
  // The host relay that the session's external constraints call; before init.
  virtual void setExternalContraintCallback(ExternalCallback const& callback) = 0;
  // Tells every external constraint the phase of the run ("CHK", "SIM").
  virtual void setExtContraintsStep(const std::string& phase) = 0;

  // 0; -1 the file could not be read, -2 the check failed, -3 the timeline
  // could not be initialised, -4 initialised with error messages.
  virtual int loadTimeline(const std::string& ptrFile, AbsTime filterStart, AbsTime filterEnd, bool resizeBlocks,
                           sims::ProgressHandlerIF* progress) = 0;
  virtual int buildTimeline(const std::string& jsonFile, const std::string& unused, AbsTime filterStart,
                            AbsTime filterEnd, bool resizeBlocks, sims::ProgressHandlerIF* progress) = 0;
  virtual AbsTime getTimelineStartTime() = 0;
  virtual AbsTime getTimelineEndTime() = 0;
  // Fills the record for the time (inside the timeline).
  virtual int simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data) = 0;

  // Four one-byte flags, lowest byte first: solar arrays, reaction wheels,
  // high-gain antenna, medium-gain antenna configured.
  virtual std::int32_t getAttitudeDataConfig() const = 0;
  // The attitude module's XML configuration (owned by the engine).
  virtual hixconfig::HIXConfig* getHixConfig() = 0;
  // The solar-array model that gives fixed rotation angles (not owned).
  virtual void registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* provider) = 0;
  virtual IAttitudeEventQueries* getAttitudeEventQueries() = 0;
  // The Sun from the spacecraft as the module's environment buffer holds it;
  // none by default.
  virtual IBufferedSunState* getBufferedSunState() { return nullptr; }
  virtual const IPointingBlockQueries* getPointingBlockQueries() const = 0;

  // Outputs. writeTimeline answers 1 with the PTR text (held by the module)
  // and records the file name in it, 0 on failure.
  virtual int writeTimeline(const char*& text, const std::string& fileName) = 0;
  virtual int writeScCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                                    int spacecraftId, int sclkId, int frameId, double start, double end) = 0;
  virtual int writeSaCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                                    int spacecraftId, int sclkId, int plusFrameId, const std::string& plusRelativeFrame,
                                    int minusFrameId, const std::string& minusRelativeFrame, double start,
                                    double end) = 0;
  virtual int writeMgaCKFromTimeline(const std::string& directory, const std::string& fileName, double timeStep,
                                     int spacecraftId, int sclkId, int boomFrameId,
                                     const std::string& boomRelativeFrame, int dishFrameId,
                                     const std::string& dishRelativeFrame, double start, double end) = 0;
  virtual int writeAttitudeTxtFromTimeline(const std::string& path, double timeStep) = 0;
};
