#pragma once

#include <cstdio>
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationResources.h"
#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

// The observations' resource consumers of a run, by experiment, answering the
// executor's per-step envelope questions through its hooks; and the reading of
// a resource baseline file (RBF) given as input timeline: each observation in
// it becomes an OBS_START/OBS_END pair of the core's timeline and a consumer.
class ResourceBaselineReader : public Singleton<ResourceBaselineReader> {
 public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::ResourceBaselineReader;

  ResourceBaselineReader();
  ResourceBaselineReader(const ResourceBaselineReader&) = delete;
  ResourceBaselineReader& operator=(const ResourceBaselineReader&) = delete;
  ~ResourceBaselineReader() override;

  // Hook targets.
  static int readResourceBaselineFile(FILE* file);
  static int updateResourceBaseline();
  static int checkExperimentResourceBaseline(int experiment, double start, double end);
  static int checkModuleResourceBaseline(int experiment, int module, double start, double end);
  static int getExperimentPowerResource(int experiment, double* value);
  static int getExperimentDataRateResource(int experiment, double* value, int dataFlow);
  static int getExperimentDataVolumeResource(int experiment, double* value, int dataFlow, YRKBool_t* triggered,
                                             double* amount);

  // Takes the consumer when the description knows its experiment (letter case
  // ignored); false (the caller keeps it) otherwise.
  bool addConsumer(ObservationResources* consumer);
  // Deletes every consumer; the experiments and their executor index stay.
  void reset();
  void sortLists();
  void updateActiveList();
  void updateInactiveList();
  const std::vector<ExperimentResources*>& getExperimentResources() const { return experimentResources; }

  // The pairs of an envelope in the file's form, read line by line from the
  // stream's position; null when the stream holds nothing.
  static ResourceEnvelope* parseResourceEnvelope(std::istream& stream);
  // The OBS_START/OBS_END pair of the consumer, appended to the core's timeline.
  static void addToTimeline(ObservationResources* consumer);
  static IRTimelineEntry_s* createTimelineEntryWithObs();

 private:
  // The consumers of an experiment the executor numbers `experiment`; null when none.
  ExperimentResources* experimentFor(int experiment) const;

  std::vector<ExperimentResources*> experimentResources;
  std::vector<int> experimentIndex;
};

// Writes resource baseline files: one per experiment, with the observations
// that lie wholly inside a period.
class ResourceBaselineGenerator {
 public:
  static int writeBaselineFile(const char* baseDirectory, char* subDirectory, int mtpNumber, int cpNumber, int p5,
                               int p6, double start, double end, int p9, char p10, char p11, int p12, int p13, char p14,
                               const char* experimentFilter, void* fileList, int* fileCount);
  static void writeResourceEntry(std::stringstream& stream, ObservationResources* consumer, double referenceDate);
};

}  // namespace yrkng
