#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <memory>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/CommandGeneration/IDefinitionFile.h"
#include "YRK/YRKNG/src/CommandGeneration/Timeline.h"
#include "YRK/YRKNG/src/Core/Singleton.h"

namespace yrkng {

class ActivityDefinition;
class ExperimentDefinition;
class ICommandingPlugins;
class IEnv;
class IExperimentPlugins;
class ObservationDefinition;
class TimelineEntryDefinition;
class TimelineEntryInstance;

// Lets definition objects look experiments up without knowing the extension.
class IExperimentList {
 public:
  virtual ExperimentDefinition* getExperiment(const char* label) = 0;
  virtual ~IExperimentList() = default;
};

// The next-generation extension of the input reader: owns the observation and
// activity definitions by experiment and the working and expanded timelines;
// expands the core's timeline (observations and activities into their
// entries, experiment plugins may change them) and writes it back; resolves
// event-relative observations into absolute windows. Created on first use,
// which installs its hooks into the core.
class InputReaderExt : public Singleton<InputReaderExt>, public IExperimentList {
 public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::InputReaderExt;

  // One observation as read: its OBS_START and OBS_END entries (owned by the core).
  struct obsTimelineEntries_t {
    IRTimelineEntry_s* start;
    IRTimelineEntry_s* end;
  };
  struct TimeWindow_t {
    double start;
    double end;
  };
  struct observationWindowList {
    obsTimelineEntries_t entries;
    std::vector<TimeWindow_t> windows;
  };
  struct ObsTimeWindow_t {
    obsTimelineEntries_t entries;
    double start;
    double end;
  };
  // The pairs of one experiment (and module) or of one observation, with the
  // labels the key was made of, so that a label holding "." stays whole.
  struct WindowGroup {
    std::string experiment;
    std::string module;
    std::vector<observationWindowList> pairs;
  };
  typedef std::map<std::string, WindowGroup> WindowMap;

  InputReaderExt();
  InputReaderExt(const InputReaderExt&) = delete;
  InputReaderExt& operator=(const InputReaderExt&) = delete;
  ~InputReaderExt() override;

  std::string baseDirectory;
  std::string defFileName;
  CGExpLevel_t expansionLevel = 0;

  // How the top-level definition file is opened: GenericDefFile::open unless
  // another opener is registered (null leaves none).
  static void setDefinitionFileOpener(DefinitionFileOpener opener) { definitionFileOpener = opener; }
  // Reads `defFileName` in `baseDirectory`: the operations-centre
  // pseudo-experiment, then the file's definitions, then every minimum
  // duration. False when the file cannot be opened or read, or when the input
  // reader holds a warning or worse.
  bool InputReaderExtInitialise();
  void reset();
  void resetInstances();

  // Appends the operations-centre pseudo-experiment (labelled from the
  // configuration), the first experiment of every definition set.
  ExperimentDefinition* addOperationsCentreExperiment();
  bool addObservationEntry(ObservationDefinition* definition);
  bool addActivityEntry(ActivityDefinition* definition);
  // Exact label; null when none.
  ExperimentDefinition* getExperiment(const char* label) override;
  ExperimentDefinition* getExperiment(unsigned long index);
  size_t getNrOfExperiments() const { return experiments.size(); }
  // Minimum durations of every definition, once the definitions are in.
  void computeMinimumDurations();

  void expand();
  // One resource consumer per observation of the expanded timeline, once per expansion.
  void generateResources();
  std::vector<TimelineEntryInstance*> getInstances(const TimelineInstanceType_e& type) const;
  const Timeline& getExpandedTimeline() const { return expandedTimeline; }

  void setEnablePlugins(bool value) { enablePlugins = value; }
  bool getEnablePlugins() const { return enablePlugins; }
  void setAllowEventGeneration(bool value) { allowEventGeneration = value; }
  bool getAllowEventGeneration() const { return allowEventGeneration; }
  void setAllowEventDefGeneration(bool value) { allowEventDefGeneration = value; }
  bool getAllowEventDefGeneration() const { return allowEventDefGeneration; }
  void setDefaultEventCount(unsigned long value) { defaultEventCount = value; }
  unsigned long getDefaultEventCount() const { return defaultEventCount; }

  // The experiment plugins (not owned; null when none are loaded).
  void setExperimentPlugin(IExperimentPlugins* plugins) { experimentPlugin = plugins; }
  IExperimentPlugins* getExperimentPlugin() const { return experimentPlugin; }
  bool addExpLibrary(const std::string& first, const std::string& second);
  // The commanding plugins (not owned; null when none are loaded).
  void setCommandingPlugin(ICommandingPlugins* plugins) { commandingPlugin = plugins; }
  ICommandingPlugins* getCommandingPlugin() const { return commandingPlugin; }
  bool addLibrary(std::string& name);
  // Registers a commanding-plugin function run by modifyTimeline; false when
  // no plugin registered that name.
  bool addModificationTimelinePlugin(const std::string& function);
  // Runs the registered modification functions over the core's timeline and
  // writes the result back; a refusal stops the simulation (abort_simulation).
  void modifyTimeline();
  void registerEnvironment(IEnv* environment);
  bool isExpTimelinePluginRegistered(const std::string& experiment, const std::string& function) const;
  bool isExpPTRPluginRegistered(const std::string& experiment, const std::string& function) const;
  bool addExpTimelinePlugin(const std::string& experiment, const std::string& function);
  bool addExpPTRPlugin(const std::string& experiment, const std::string& function);
  void finaliseExpLibraries();
  // Lets the experiment plugin change the timeline while an instance expands;
  // a refusal stops the simulation (abort_simulation).
  void modifyExpTimeline(const std::string& experiment, const std::string& function, ITimeline* timeline,
                         TimelineEntryInstance* instance);
  std::string createExpPTR(const std::string& experiment, const std::string& function,
                           TimelineEntryInstance* instance);

  // Observation events and event files.
  bool generateObsEventDefs();
  void generateObsEvents();
  // Rewrites every observation entry of the core's timeline as a reference to
  // its own start or end event; returns the number of entries.
  int modifyTimeEntries();
  bool generateEventFile(const char* outputDirectory, char* subDirectory, int mtpNumber, int cpNumber, int p5, int p6,
                         double start, double end, int p9, char p10, char p11, int p12, int p13, char p14,
                         const char* experimentFilter, YRKBool_t writeTopLevelFile);
  static int generateEventFileHook(const char* outputDirectory, char* subDirectory, int mtpNumber, int cpNumber,
                                   int p5, int p6, double start, double end, int p9, char p10, char p11, int p12,
                                   int p13, char p14, const char* experimentFilter, YRKBool_t writeTopLevelFile);

  // Event-based observations.
  void storeEventBasedObs(IRTimelineEntry_s* start, IRTimelineEntry_s* end);
  void storeTimeBasedObs(IRTimelineEntry_s* start, IRTimelineEntry_s* end);
  bool resolveEventBasedObs();
  bool resolveEventsBasedObsToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups,
                                          WindowMap& observations);
  bool resolveTimeBasedObsToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups,
                                        WindowMap& observations);
  bool extractEventTimes(obsTimelineEntries_t& pair, std::vector<TimeWindow_t>& windows);
  bool extractTimes(obsTimelineEntries_t& pair, std::vector<TimeWindow_t>& windows);
  bool getEventTimes(IREventEntry_t* event, std::vector<double>& times);
  void createObservationPair(obsTimelineEntries_t& pair, const TimeWindow_t& window, size_t windowIndex);
  void checkObservationsOverlaps(WindowMap& groups);
  void reportOverlappingObservations(const ObsTimeWindow_t& first, const ObsTimeWindow_t& second);
  static bool checkOverlappingWindows(const TimeWindow_t& first, const TimeWindow_t& second);
  static bool checkOverlappingWindows(double firstStart, double firstEnd, double secondStart, double secondEnd);
  const std::vector<obsTimelineEntries_t>& getEventBasedObs() const { return eventBasedObs; }
  const std::vector<obsTimelineEntries_t>& getTimeBasedObs() const { return timeBasedObs; }

 private:
  void clearDefinitions();
  void installEventHooks();
  ObservationDefinition* definitionOf(const std::string& experiment, const std::string& observation);
  ExperimentDefinition* experimentFor(const std::string& label);
  bool resolveGroup(WindowGroup& group, WindowMap& observations);
  bool resolveToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups, WindowMap& observations,
                            bool eventBased);
  bool accepted(const WindowGroup& group, std::vector<observationWindowList>& pairs, size_t index,
                const std::string& observation, WindowMap& observations);

  static DefinitionFileOpener definitionFileOpener;
  std::unique_ptr<IDefinitionFile> defFile;
  std::vector<ExperimentDefinition*> experiments;
  const ExperimentDefinition* operationsCentre = nullptr;
  bool resourcesGenerated = false;
  bool allowEventGeneration = false;
  bool allowEventDefGeneration = false;
  bool enablePlugins = true;
  IExperimentPlugins* experimentPlugin = nullptr;
  ICommandingPlugins* commandingPlugin = nullptr;
  std::vector<uint32_t> modificationFunctions;
  bool modificationPluginsRegistered = false;
  std::vector<obsTimelineEntries_t> eventBasedObs;
  std::vector<obsTimelineEntries_t> timeBasedObs;
  double timelineStart = 0.0;
  double timelineEnd = 0.0;
  double eventSearchStart = 0.0;
  double eventSearchEnd = 0.0;
  unsigned long defaultEventCount = 0;
  std::vector<std::string> generatedEventFiles;
  double periodStart = -1;
  double periodEnd = -1;
  Timeline workTimeline;
  Timeline expandedTimeline;
  std::map<std::string, std::set<std::string>> expTimelinePlugins;
  std::map<std::string, std::set<std::string>> expPTRPlugins;
};

}  // namespace yrkng
