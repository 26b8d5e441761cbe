#pragma once

#include <string>
#include <utility>
#include <vector>

#include "interface/time/AbsTime.h"

namespace sims {
class PointingBlock;
}
class IExperimentEngineQueries;

// The attitude module's configured attitude events, as the attitude-engine
// facade evaluates them.
class IAttitudeEventQueries {
public:
  virtual ~IAttitudeEventQueries() = default;
  virtual int getNrOfConfiguredEvents() const = 0;
  // 0 with the event's state and value at the time; -1 after passing the
  // module's messages to the session log.
  virtual int computeEventState(int index, AbsTime time, bool& state, double& value) = 0;
};

// Planning source metadata of a block definition.
struct BlockPlanningSource_s {
  std::string instName;
  std::string obsName;
  std::string unusedText;  // never set by the request readers
  std::string obsYrkEventState;
};

using NameValueList = std::vector<std::pair<std::string, std::string>>;

// What the outputs ask of a pointing block of the attitude record: its names,
// its pointing mode, its times and its planning metadata. The pointing module
// answers through its blocks, block references and block definitions.
class IPointingBlockQueries {
public:
  virtual ~IPointingBlockQueries() = default;
  // Name of the block definition the block refers to by name; empty when none.
  virtual std::string getReferenceBlockName(const sims::PointingBlock& block) const = 0;
  // Whether the block refers to a block definition at all.
  virtual bool hasBlockDefinition(const sims::PointingBlock& block) const = 0;
  // The definition's own name, and the name of the definition it refers to.
  virtual bool getCurrentName(const sims::PointingBlock& block, std::string& name) const = 0;
  virtual bool getReferenceName(const sims::PointingBlock& block, std::string& name) const = 0;
  // The definition's pointing mode (0 to 11) once resolved and evaluated; false when that fails.
  virtual bool getPointingMode(const sims::PointingBlock& block, int& mode) const = 0;
  virtual std::string getMissionPointingModeAsStr(const sims::PointingBlock& block) const = 0;
  virtual double getStartTime(const sims::PointingBlock& block) const = 0;
  virtual double getEndTime(const sims::PointingBlock& block) const = 0;
  // Planning metadata of the block's definition.
  virtual bool hasBlockMetadataPlanning(const sims::PointingBlock& block) const = 0;
  virtual BlockPlanningSource_s getPlanningSourceMetaData(const sims::PointingBlock& block) const = 0;
  // Sub-nodes in stored order; a name that begins with "@" holds the sub-node's whole XML text.
  virtual NameValueList getMetadataPlanningSubNodes(const sims::PointingBlock& block) const = 0;
  // The observations with their times in the block's window, in stored order.
  virtual std::vector<NameValueList> getPlanningObservations(const sims::PointingBlock& block, double blockStart,
                                                             double blockEnd) const = 0;
};

// The engines of a run as the output subscribers reach them through the plan
// manager; each answer reflects the engines the session configured.
class ISimulationEngines {
public:
  virtual ~ISimulationEngines() = default;
  // The experiment-engine facade; null when the run has none.
  virtual IExperimentEngineQueries* getExperimentQueries() = 0;
  // The environment engine's position (km) and velocity (km/s) of the Sun
  // relative to the spacecraft in its base inertial frame, without aberration
  // correction; false when it cannot be given (no environment engine, SPICE error).
  virtual bool getSunPosition(AbsTime time, double state[6]) = 0;
  // The attitude module's configured events; null without an attitude engine.
  virtual IAttitudeEventQueries* getAttitudeEventQueries() = 0;
  // Questions about the blocks of the attitude record; null without an attitude engine.
  virtual const IPointingBlockQueries* getPointingBlockQueries() const = 0;
};
