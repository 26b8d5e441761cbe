#pragma once

#include <map>
#include <string>
#include <vector>

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/engines/interfaces/PowerValues.h"
#include "interface/time/AbsTime.h"

class IEclipseEventSource;

// The experiment engine's solar-array constants that the solar-array model
// reads: the power model parameters SA_CELL_AREA and SA_MAXPOWER (-1 while
// the configuration defines none) and the spacecraft resources
// PM_SA_CELL_COUNT and PM_SA_CELL_EFFICIENCY (false while undefined).
class ISolarArrayConstants {
public:
  virtual ~ISolarArrayConstants() = default;
  virtual double getSaCellArea() const = 0;
  virtual double getSaMaxPower() const = 0;
  virtual bool getSaCellCount(double& count) const = 0;
  virtual bool getSaCellEfficiency(double& efficiency) const = 0;
};

// The experiment-engine facade as the plan manager drives it: loading of the
// event file and the instrument timeline, the stepped execution fed with the
// environment of each step, the power values and event-state changes it hands
// back. Operations answer 0 on success and a negative value on failure after
// reporting why (setExecEnvData: non-zero on failure).
class IExperimentEngine : public IExperimentEngineQueries, public ISolarArrayConstants {
public:
  // The environment of one step.
  struct environmentData_t {
    bool saSunAngleValid = false;  // the angle comes from an attitude step at this time
    double saSunAngle = 0.0;       // radians
    double solarFluxAtSpc = 0.0;   // W/m2
    bool sunDirAvailable = false;
    double sunDirection[3] = {0.0, 0.0, 0.0};  // spacecraft frame
    double sunAngSize = 0.0;                   // degrees
    bool satInEclipse = false;                 // eclipse or penumbra
  };
  // One event-state change of the last executed step.
  struct iseEventStateChanged_t {
    std::string eventName;
    int eventCount = -1;  // -1 when the event carries none
    bool isActive = false;
  };

  // One science segment of the instrument timeline, for the JSON export.
  struct timelineInstance_s {
    AbsTime startTime;
    AbsTime endTime;
    std::string experimentLabel;
    std::string instanceLabel;  // the segment definition
    std::map<std::string, std::string> parameters;
  };
  // A step profile of one experiment resource ("DataRate" or "Power").
  struct profileEntity_s {
    std::string name;
    std::map<AbsTime, double> values;
  };
  // A file the engine writes, and what makes it write there ("the report
  // \"power_avg.out\" of the engine configuration").
  struct outputFile_s {
    std::string what;
    std::string path;
  };
  // The output profiles of one experiment.
  struct payload_s {
    std::string name;
    std::vector<profileEntity_s> profiles;
  };

  // Loads the engine's configuration, descriptions and definitions that the
  // session names: 0, or -1 after reporting why.
  virtual int initSim() = 0;
  // Directory and file name of each input.
  virtual int loadEventsFile(const std::string& directory, const std::string& fileName) = 0;
  virtual int loadInputTimelineFile(const std::string& directory, const std::string& fileName) = 0;
  virtual int expandTimeline() = 0;
  // The instrument timeline's period, seconds past J2000.
  virtual double getOpsTimelineStartTime() = 0;
  virtual double getOpsTimelineEndTime() = 0;
  // The experiment events from which the eclipse periods are taken.
  virtual const IEclipseEventSource* getEclipseEventSource() const = 0;

  virtual int initTimelineExecution(double outputTimeStep, double timeStep, AbsTime start, AbsTime end) = 0;
  virtual void setComputeStateChangedEvents(bool compute) = 0;
  virtual int setExecEnvData(environmentData_t environment) = 0;
  virtual int executeTimelineTimeStep(double time) = 0;
  virtual std::vector<iseEventStateChanged_t> getStateChangedEvents() = 0;
  // Valid as long as the facade; refreshed at every executed step.
  virtual const powerValues_t* getPowerValues() = 0;
  virtual int terminateTimelineExecution() = 0;

  // Refreshes the science segments from the expanded instrument timeline (the
  // list is emptied first); always 0.
  virtual int extractSegmentTimeline() = 0;
  virtual const std::vector<timelineInstance_s>& getSegmentTimeline() const = 0;
  virtual const std::vector<payload_s>& getOutputProfiles() const = 0;

  // The files an execution writes as the loaded configuration and timelines
  // stand (the report files, the output event file), so that the run checks
  // them against its inputs and its other outputs before it writes any.
  virtual std::vector<outputFile_s> getOutputFiles() = 0;
};
