// The facade's set-up: construction, the session's file names, the loading of
// the engine's modules, the event file and the instrument timeline, and the
// cleanup chain that releases the process-wide core between runs.
#include <filesystem>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/Core/FileUtils.h"
#include "YRK/YRKNG/src/Core/LibraryLoader.h"
#include "YRK/YRKNG/src/Core/YRKNGExtLoggers.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/Events/DerivedEvents.h"
#include "YRK/YRKNG/src/Events/YRKNGEventsChecker.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriters.h"
#include "YRK/YRKNG/src/OutputWriters/WritersManager.h"
#include "YRK/YRKNG/src/Parsers/EventParser.h"
#include "YRK/YRKNG/src/Parsers/ParsersManager.h"
#include "YRK/YRKNG/src/PluginApiImpl/ComGenPluginApi.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExperimentPluginApi.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"
#include "interface/session/AppConfiguration.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

YrkInstSimulator* YrkInstSimulator::_instance = nullptr;

namespace {

// How the loaders' FATALs name the file that failed: "NAME" in "DIRECTORY".
std::string fileInDirectory(const std::string& file, const std::string& dir) {
  return "\"" + file + "\" in \"" + dir + "\"";
}

// The core reaches the plugin interface, which is rebuilt for every run,
// through the singleton at each simulation start.
yrkng::PluginConnection pluginConnection() {
  return {[](yrkng::ICoreServices* core) { yrkng::PluginApiImpl::Instance()->setCorePtr(core); },
          []() -> yrkng::ITriggerConsumer* { return yrkng::PluginApiImpl::Instance(); }};
}

void splitPath(const fs::path& path, std::string& directory, std::string& file) {
  const std::string text = qent::platform::utf8FromPath(path);
  directory = qent::platform::standardParentPath(text);
  file = qent::platform::standardFileName(text);
}

}  // namespace

YrkInstSimulator::YrkInstSimulator(ReportHandler& handler)
    : ReportHelper("YRK", &handler), core(pluginConnection()) {
  _instance = this;
}

YrkInstSimulator::~YrkInstSimulator() {
  cleanupChain();
  appConfiguration = nullptr;
  parsersManager.reset();
  writersManager.reset();
  if (_instance == this) _instance = nullptr;
}

int YrkInstSimulator::initFileCfgPath() {
  if (!appConfiguration) return 0;
  const sessionConfiguration_s session = appConfiguration->getSessionConfig();
  const instrumentSimulationConfiguration_s& instrument = session.instrumentSimulationConfiguration;
  splitPath(instrument.unitFileName, unitsDir, unitsFile);
  splitPath(instrument.configFileName, configDir, configFile);
  splitPath(instrument.edfFileName, edfDir, edfFile);
  splitPath(instrument.observationDefFileName, obsDefDir, obsDefFile);
  splitPath(instrument.eventDefFileName, eventDefDir, eventDefFile);
  outputDir = session.outputFiles.simOutputFilesPath.string();
  jsonItlPath = session.outputFiles.jsonItlPath.string();
  return 0;
}

void YrkInstSimulator::createPluginInterfaces() {
  experimentPlugins = std::make_unique<yrkng::ExperimentPluginApi>();
  commandingPlugins = std::make_unique<yrkng::ComGenPluginApi>();
  yrkng::InputReaderExt* extension = yrkng::InputReaderExt::Instance();
  extension->setExperimentPlugin(experimentPlugins.get());
  extension->setCommandingPlugin(commandingPlugins.get());
}

void YrkInstSimulator::releasePluginInterfaces() {
  // The loader unloads the plugins' code when the singletons go: the
  // interfaces that call into it go first (the extension that refers to
  // them goes with the singletons right after).
  experimentPlugins.reset();
  commandingPlugins.reset();
}

int YrkInstSimulator::initSim() {
  logInfo("YRK initialization started");
  resetFlags();
  TEReportingLevel = 0;
  YRKSetExtLoggerMessageCallback(&YrkInstSimulator::YRK_LOG);
  YRKSetExtLoggerMessageErrorCallback(&YrkInstSimulator::YRK_LOG_ERROR);
  YRKOutputFileSetReporter(&YrkInstSimulator::YRK_OUTPUT_FAILURE);
  yrkng::LibraryLoader::Instance();
  yrkng::PluginApiImpl* plugins = yrkng::PluginApiImpl::Instance();
  plugins->setCorePtr(&core);
  plugins->attachExtLogger(this);
  yrkng::YRKNGExtLoggers::Instance()->addExtLogger(this);
  initFileCfgPath();

  // The parse hooks are in place before any input is read; the old managers
  // go first, since a manager's destruction empties the hooks.
  parsersManager.reset();
  writersManager.reset();
  yrkng::registerEventParserFactory();
  parsersManager = std::make_unique<yrkng::ParsersManager>();
  writersManager = std::make_unique<yrkng::WritersManager>();
  yrkng::YRKNGEventsChecker::installHook();

  if (loadUnitsFile(unitsDir, unitsFile) < 0) {
    logInfo("Error loading YRK Units file.");
    return -1;
  }
  if (loadConfigFile(configDir, configFile) < 0) {
    logInfo("Error loading YRK configuration file.");
    return -1;
  }
  if (!core.isInitialised()) core.init();
  // The extension reads the configuration's settings when it is created, and
  // its definition files may call plugins: both come after the configuration.
  createPluginInterfaces();
  if (loadDescriptionFile(edfDir, edfFile) < 0) {
    logInfo("Error loading YRK description file.");
    return -1;
  }
  if (loadEventDefFile(eventDefDir, eventDefFile) < 0) {
    logInfo("Error loading YRK events definition file.");
    return -1;
  }
  // A file is named when either part is: a directory as short as "/" or a
  // name as short as "od" is still a file to load.
  if ((!obsDefDir.empty() || !obsDefFile.empty()) && loadObsDefinitionFile(obsDefDir, obsDefFile) < 0) {
    logInfo("Error loading YRK observations definition file.");
    return -1;
  }
  logInfo("YRK initialization completed");
  return 0;
}

int YrkInstSimulator::loadUnitsFile(const std::string& dir, const std::string& file) {
  // The module keeps what it read once (it reads nothing while it holds
  // definitions): a set-up reads its own session's file, not the last one's.
  YRKUnitUtilsCleanup();
  YRKUnitsSetBaseDir(dir.c_str());
  // The file the session names, whatever its name: a "units.def" beside it
  // is another table.
  YRKUnitsSetFileName(file.c_str());
  YRKUnitUtilsInitialise();
  if (YRKUnitUtilsHasError()) {
    if (YRKUnitUtilsLastFailure()[0] != '\0') logError(std::string("YRKUnitUtils: ") + YRKUnitUtilsLastFailure());
    logFatal("Invalid YRK units definition file " + fileInDirectory(file, dir) + " cannot be loaded");
    return -1;
  }
  return 0;
}

int YrkInstSimulator::loadConfigFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  ConfigReaderSetBaseDir(dir.c_str());
  ConfigReaderSetFileName(file.c_str());
  // A configuration the session names and the engine cannot open (a folder
  // in its place, unreadable, held by another program) stops the run: the
  // defaults have no power model, and the run would replace the previous
  // outputs with other figures. Without a session the defaults stay.
  CRConfigFileRequired = file.empty() ? 0 : 1;
  ConfigReaderInitialise();
  CRConfigFileRequired = 0;
  if (CRGetErrorSeverity() < YRK_SEVERITY_ERROR) {
    configLoaded = true;
    return 0;
  }
  logFatal("Invalid YRK configuration file " + fileInDirectory(file, dir) + " can not be loaded");
  return -1;
}

int YrkInstSimulator::loadDescriptionFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  DescriptionReaderSetBaseDir(dir.c_str());
  DescriptionReaderSetFileName(file.c_str());
  DescriptionReaderInitialise();
  if (DRGetErrorSeverity() < YRK_SEVERITY_ERROR) {
    descriptionsLoaded = true;
    return 0;
  }
  // The file's Errors above name their lines; this says which file stopped the run.
  logFatal("Invalid YRK experiment description reader file " + fileInDirectory(file, dir) + " can not be loaded");
  return -1;
}

int YrkInstSimulator::loadEventDefFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  EHSetDefDirectory(dir.c_str());
  EHSetDefFile(file.c_str());
  EventHandlerInitDefinitions();
  if (EHExecutionState == EH_STATE_ERROR) {
    logFatal("Invalid YRK events definition file " + fileInDirectory(file, dir) + " can not be loaded");
    return -1;
  }
  return 0;
}

int YrkInstSimulator::loadObsDefinitionFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  yrkng::InputReaderExt* extension = yrkng::InputReaderExt::Instance();
  if (descriptionsLoaded) {
    IRSetCrossChecking(1);
    if (IRGetErrorSeverity() > YRK_SEVERITY_WARNING) return -1;
  }
  extension->baseDirectory = dir;
  extension->defFileName = file;
  extension->setEnablePlugins(true);
  extension->setAllowEventDefGeneration(false);
  extension->setAllowEventGeneration(false);
  extension->InputReaderExtInitialise();
  extension->expansionLevel = 3;
  TESetUseObservationProfiles(1);
  return IRGetErrorSeverity() > YRK_SEVERITY_WARNING ? -1 : 0;
}

int YrkInstSimulator::loadEventsFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  if (eventsLoaded) {
    // A stepped session loads again at every execution: the handler takes a
    // new event file only once the events of the last one are released.
    EventHandlerEventsCleanup();
    eventsLoaded = false;
  }
  EventHandlerSetBaseDir(dir.c_str());
  EventHandlerSetInFileName(file.c_str());
  EHFixedEventSource = EHGlobalEventSource = EHPTBEventSource = EHYRKEventSource = EH_SOURCE_FILE;
  EHFixedEventTarget = EHGlobalEventTarget = EHPTBEventTarget = EHYRKEventTarget = 0;
  EventHandlerSetResolution(1, 0);
  EHInitTimeType = 1;
  EventHandlerInitEvents();
  if (EHGetErrorSeverity() > YRK_SEVERITY_WARNING || EHExecutionState == EH_STATE_ERROR) {
    EventHandlerEventsCleanup();
    return -1;
  }
  ConfigReaderCrossCheck(1, 1);
  if (CRGetErrorSeverity() >= YRK_SEVERITY_ERROR) {
    EventHandlerEventsCleanup();
    ConfigReaderResetOrbits();
    return -1;
  }
  eventsLoaded = true;
  return 0;
}

int YrkInstSimulator::loadInputTimelineFile(const std::string& dir, const std::string& file) {
  const ReaderMessagesFlush flush{this};
  InputReaderCleanup();
  yrkng::InputReaderExt::Instance()->resetInstances();
  InputReaderSetInputType(0, 0, 0);
  InputReaderInitialise();
  if (IRGetErrorSeverity() > YRK_SEVERITY_WARNING) return -1;
  const std::string name = qent::platform::slashJoined(dir, file);
  InputReaderSetTimelineName(name.c_str());
  InputReaderSetInputType(1, 0, 0);
  InputReaderSetBaseDir(dir.c_str());
  InputReaderReadFiles();
  if (IRGetErrorSeverity() > YRK_SEVERITY_WARNING) return -1;
  const std::string derived = yrkng::fileutils::appendPathToAbsPath(EventHandlerGetDefDir(), "derived_events.def");
  // Whatever is there is read, so that a FIFO or a folder of that name is
  // refused by the reader rather than passed over.
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(derived, status) == 0) {
    yrkng::DerivedEvents events;
    events.generateDerivedEvents(derived, false);
    if (IRGetErrorSeverity() >= YRK_SEVERITY_ERROR) {
      EHExecutionState = EH_STATE_ERROR;
      return -1;
    }
  }
  EHResolveEvents(1, 0);
  if (EHGetErrorSeverity() > YRK_SEVERITY_WARNING || EHExecutionState == EH_STATE_ERROR) {
    EHExecutionState = EH_STATE_ERROR;
    return -1;
  }
  timelineLoaded = true;
  return 0;
}

int YrkInstSimulator::expandTimeline() {
  const ReaderMessagesFlush flush{this};
  yrkng::InputReaderExt::Instance()->expand();
  return 0;
}

void YrkInstSimulator::cleanupChain() {
  // Reports still open belong to a run that ended early: the previous run's
  // stay. The registry of next-generation writers is process-wide, so its
  // writers (and their temporaries) would otherwise outlive the facade; the
  // next set-up registers them again.
  OutputWriterDiscard();
  yrkng::OutputWriters::clear();
  if (TEExecutionState != TE_STATE_NOT_INITIALISED) TimelineExecutorCleanup();
  if (eventsLoaded) {
    EventHandlerCleanup();
  } else {
    // Definitions read without an event file, or a failed read of them: the
    // handler refuses every later initialisation while it stays failed.
    EventHandlerDefinitionsCleanup();
    EHExecutionState = EH_STATE_UNDEFINED;
  }
  // Also without a timeline: a failed read of observation definitions leaves
  // records and a severity that would fail the next facade's first check.
  InputReaderCleanup();
  if (descriptionsLoaded) DescriptionReaderCleanup();
  if (configLoaded) ConfigReaderCleanup();
  releasePluginInterfaces();
  yrkng::YRKNGSingletons::destroy();
}

void YrkInstSimulator::executionCleanup() { cleanupChain(); }

void YrkInstSimulator::resetFlags() {
  cleanupChain();
  eventsLoaded = configLoaded = descriptionsLoaded = timelineLoaded = false;
}
