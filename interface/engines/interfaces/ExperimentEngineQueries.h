#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the output subscribers read of the experiment engine: the data-pack
// overlays (resources, data flows, data stores, state parameters, data buses,
// units) and the mass-memory files writer (the data stores' files). The
// experiment-engine facade implements it over the timeline executor.
//
// Records are handed out as opaque references (`Record`) that the engine keeps
// in place from its initialisation to the end of the run, so a data-pack field
// resolves them once and reads them at every step. Resource blocks are handed
// out directly: each is the executor's block of 15 doubles (ResourceBlock).

namespace ResourceBlock {
// Positions in a resource block of the values the outputs read.
constexpr int POWER = 0;           // average power, watts
constexpr int DATA_RATE_UP = 6;    // average upload rate, bits per second
constexpr int DATA_RATE_DOWN = 9;  // average download rate, bits per second
constexpr int MEMORY = 12;         // memory fill, megabytes
constexpr int ACCUMULATED = 14;    // accumulated data volume, megabytes
constexpr int SIZE = 15;
}  // namespace ResourceBlock

// Value of a state parameter of the experiment descriptions. The type decides
// which member holds the number: 1, 2 and 3 unsignedValue (raw integers), 4
// signedValue, 5, 9 and 10 realValue (a real, an absolute date, a relative time
// in seconds); the other types hold text, which the outputs do not read.
struct StateParamValue_s {
  std::int32_t type = 0;
  std::uint32_t unsignedValue = 0;
  std::int32_t signedValue = 0;
  double realValue = 0.0;
};

// One file of a data store. Times are seconds relative to the input timeline's
// reference date; 0 (within 1e-6) while the event has not happened.
struct DataStoreFile_s {
  std::string name;
  double size = 0.0;            // bytes
  double downlinkedSize = 0.0;  // bytes
  double creationTime = 0.0;
  double closingTime = 0.0;
  double downlinkStartTime = 0.0;
  double downlinkTime = 0.0;  // end of the downlink
  double deletionTime = 0.0;
};

class IExperimentEngineQueries {
public:
  using Record = const void*;

  virtual ~IExperimentEngineQueries() = default;

  // Spacecraft totals of the step and the step's available downlink (bits per second).
  virtual const double* getTotalResources() const = 0;
  virtual double getAvailableDownlink() const = 0;
  // Sum of the current-step rates of all data buses, bits per second.
  virtual double getTotalDataBusRate() const = 0;
  // The reported resource whose label matches, letter case ignored; -1 when none.
  virtual double getResourceReportValue(const std::string& name) const = 0;
  // Mission-timeline commands of an experiment, of all with an empty name; -1 for an unknown name.
  virtual int getYrkMtlTcs(const std::string& experiment) const = 0;

  // Look-ups; null (or -1) when the experiment or the item is unknown. Labels
  // compare as the experiment engine compares them, letter case ignored.
  virtual int getExperimentId(const std::string& experiment) const = 0;
  virtual const double* getExperimentResources(const std::string& experiment) const = 0;
  // The two housekeeping data-volume accumulators (megabytes), whose sum is the volume so far.
  virtual bool getHouseKeepingAccumulators(const std::string& experiment, const double*& first,
                                           const double*& second) const = 0;
  virtual const double* getModuleResources(const std::string& experiment, const std::string& module) const = 0;
  virtual Record findDataflowDef(const std::string& experiment, const std::string& dataflow) const = 0;
  // The experiment index must be valid.
  virtual Record findDS(int experimentIndex, const std::string& label) const = 0;
  virtual Record getStateParam(const std::string& experiment, const std::string& parameter) const = 0;
  virtual Record getDataBus(const std::string& label) const = 0;

  // Reads of the records found above, at the current step.
  // False while the data flow's rate is not set.
  virtual bool getDataflowRate(Record dataflow, double& rate) const = 0;
  virtual const double* getDataStoreResources(Record dataStore) const = 0;
  virtual std::string getDataStoreName(Record dataStore) const = 0;
  virtual std::vector<DataStoreFile_s> getDataStoreFiles(Record dataStore) const = 0;
  virtual StateParamValue_s getStateParamValue(Record parameter) const = 0;
  // True and the unit text when the state parameter has a unit.
  virtual bool getStateParamUnit(Record parameter, std::string& unit) const = 0;
  virtual double getDataBusRate(Record dataBus) const = 0;

  // The experiments in the engine's order, each with its data stores in order.
  virtual int getNumExperiments() const = 0;
  virtual std::string getExperimentName(int experimentIndex) const = 0;
  virtual int getNumDataStores(int experimentIndex) const = 0;
  virtual Record getDataStore(int experimentIndex, int dataStoreIndex) const = 0;

  // Units table: the unit's index, -1 when unknown; a value converted between
  // two units of one unit set, false when a unit is unknown or the sets differ.
  virtual int findUnitDefIndex(const std::string& unit) const = 0;
  virtual bool getConvertedValue(double value, const std::string& from, const std::string& to,
                                 double& converted) const = 0;

  // Reference date of the input timeline (seconds past J2000), to which the
  // data-store file times are relative, and the engine's date text of an
  // absolute time (its date format 4, without zone letter).
  virtual double getTimelineRefDate() const = 0;
  virtual std::string getYRKDateStr(double absoluteTime) const = 0;

  // Whether a stored relative time is set.
  static bool hasYRKDate(double time) { return time > 1e-6 || time < -1e-6; }
  // The date text of a data-store file time; empty while the time is unset.
  std::string getFileDateStr(double relativeTime) const {
    return hasYRKDate(relativeTime) ? getYRKDateStr(getTimelineRefDate() + relativeTime) : std::string();
  }
  // The creation date of a file: a file exists only once created, so its
  // creation time is always set, also at the reference date itself, where
  // the relative time 0 would read as unset.
  std::string getFileCreationDateStr(const DataStoreFile_s& file) const {
    return getYRKDateStr(getTimelineRefDate() + file.creationTime);
  }
};
