#include "attitude/hix/HIX.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/HixVersion.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/config/ModuleRegistry.h"
#include "attitude/events/EventHandler.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/spice/SPICEAttitudeData.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/AttitudeSchedule.h"
#include "attitude/xml/FDXmlParserGen.h"
#include "attitude/xml/FDXmlParserKul.h"
#include "attitude/xml/FDXmlParserQyr.h"
#include "attitude/xml/FDXmlParserTaq.h"
#include "attitude/xml/FDXmlParserZorix.h"

// Construction, the module-wide SPICE wrapper, parameters, the environment
// set-up, the pointing-request dialect and the parser settings.
namespace sims {

using namespace ConfigDefinitions;

namespace {

// The parser of a dialect (0 to 4), on the module's registry and without parent.
std::unique_ptr<FDXmlParser> createParser(Mission_e mission, const ModuleRegistryIF* registry) {
  switch (mission) {
    case MISSION_QYRANTE:
      return std::make_unique<FDXmlParserQyr>(registry, nullptr);
    case MISSION_TAQUOLE:
      return std::make_unique<FDXmlParserTaq>(registry, nullptr);
    case MISSION_ZORIX:
      return std::make_unique<FDXmlParserZorix>(registry, nullptr);
    case MISSION_ZAV:
      return std::make_unique<FDXmlParserKul>(registry, nullptr);
    default:
      return std::make_unique<FDXmlParserGen>(registry, nullptr);
  }
}

}  // namespace

SPICEWrapperIF*& HIX::getSPICEWrapperIF() {
  static SPICEWrapperIF* wrapper = nullptr;
  return wrapper;
}

void HIX::setSPICEWrapperIF(SPICEWrapperIF* wrapper) { getSPICEWrapperIF() = wrapper; }

std::string HIX::getHixVersion() { return kHixVersion; }

HIX::HIX() {
  registry = std::make_unique<ModuleRegistry>();
  registry->registerUnit(getSPICEWrapperIF());
  // The event store comes first: units and definitions built later take it
  // from the registry when they are made.
  extEventTimeline = std::make_unique<ExtEventTimeline>();
  registry->registerUnit(extEventTimeline.get());
  messageHandler = std::make_unique<MessageHandler>(registry.get());
  registry->registerUnit(messageHandler.get());
  configHandler = std::make_unique<ConfigHandler>(registry.get());
  registry->registerUnit(configHandler.get());
  environmentHandler = std::make_unique<EnvironmentHandler>(registry.get());
  registry->registerUnit(environmentHandler.get());
  blockHandler = std::make_unique<BlockHandler>(registry.get());
  registry->registerUnit(blockHandler.get());
  slewEstimator = std::make_unique<SlewEstimator>(registry.get());
  registry->registerUnit(slewEstimator.get());
  attitudeHandler = std::make_unique<AttitudeHandler>(registry.get());
  registry->registerUnit(attitudeHandler.get());
  timelineHandler = std::make_unique<TimelineHandler>(registry.get());
  registry->registerUnit(timelineHandler.get());

  parser = createParser(MISSION_GENERIC, registry.get());
  eventHandler = std::make_unique<EventHandler>(registry.get());
  attitudeSchedule = std::make_unique<AttitudeSchedule>(registry.get());
  spiceAttitudeData = std::make_unique<SPICEAttitudeData>(registry.get());
  messageHandlerIF = std::make_unique<MessageHandlerIF>(registry.get());
  newPositionDefinition = std::make_unique<PositionDefinition>(registry.get());
  newDirectionDefinition = std::make_unique<DirectionDefinition>(registry.get());
  newSurfaceDefinition = std::make_unique<SurfaceDefinition>(registry.get());
  newBlockDefinition = std::make_unique<BlockDefinition>(registry.get());
}

// Users go before the units they use; the event store, which the module
// owns, goes once nothing refers to it any more.
HIX::~HIX() {
  newPositionDefinition.reset();
  newDirectionDefinition.reset();
  newSurfaceDefinition.reset();
  newBlockDefinition.reset();
  messageHandlerIF.reset();
  spiceAttitudeData.reset();
  attitudeSchedule.reset();
  eventHandler.reset();
  parser.reset();
  timelineHandler.reset();
  attitudeHandler.reset();
  slewEstimator.reset();
  blockHandler.reset();
  environmentHandler.reset();
  configHandler.reset();
  messageHandler.reset();
  registry.reset();
  extEventTimeline.reset();
}

void HIX::clearMessages() { messageHandler->resetMessageBuffer(); }

MessageHandlerIF* HIX::getMessageHandlerIF() { return messageHandlerIF.get(); }

const ParameterInfo_s* HIX::getParameterInfo(ParameterID_e id) {
  clearMessages();
  return configHandler->getParameterInfo(id);
}

bool HIX::setParameterValue(const ParameterValue_s* value) {
  clearMessages();
  return configHandler->setParameterValue(value);
}

bool HIX::setParameterValues(int count, const ParameterValue_s* values) {
  clearMessages();
  return configHandler->setParameterValues(count, values);
}

bool HIX::checkAllValuesDefined() {
  clearMessages();
  return configHandler->checkAllValuesDefined();
}

void HIX::setEnvironmentImpl(EnvironmentIF* implementation) { environmentHandler->setEnvironmentImpl(implementation); }

bool HIX::setEnvironmentSetup(const EnvironmentIF::EnvironmentSetup_s& setup, EnvironmentIF* implementation) {
  if (implementation != nullptr) environmentHandler->setEnvironmentImpl(implementation);
  return environmentHandler->setEnvironmentSetup(setup, nullptr);
}

bool HIX::initEnvironmentHandler(double start, double end) {
  return environmentHandler->initialise(start, end) && timelineHandler->notifyEnvironmentInitialised() &&
         attitudeHandler->notifyEnvironmentInitialised();
}

void HIX::resetEnvironmentSetup() { environmentHandler->resetEnvironmentSetup(); }

void HIX::setWheelsErrorsFilter(std::uint8_t mask) { timelineHandler->setWheelsErrorsFilter(mask); }

bool HIX::setMissionSpecific(Mission_e mission) {
  if (mission == missionId) return true;
  if (mission < MISSION_GENERIC || mission > MISSION_ZAV) {
    messageHandler->reportError("Unsupported setup to enable mission specific features", 0.0);
    return false;
  }
  parser = createParser(mission, registry.get());
  missionId = mission;
  configHandler->setMissionID(mission);
  return true;
}

void HIX::setRelTimeEventName(const std::string& name) { configHandler->setRelTimeEventName(name); }

void HIX::setValidFDPtrVersions(const std::vector<std::string>& versions) { parser->setValidFDPtrVersions(versions); }

void HIX::setCheckPtrIcdVersion(bool check) { parser->setCheckPtrIcdVersion(check); }

void HIX::setInputFilesTraceData(const std::string& fixedDefinitions, const std::string& userDefinitions,
                                 const std::string& predefinedBlocks, const std::string& timeline) {
  clearMessages();
  parser->setFileTraceData(fixedDefinitions, userDefinitions, predefinedBlocks, timeline);
}

void HIX::resetInputFilesTraceData() {
  clearMessages();
  parser->resetFileTraceData();
}

void HIX::setEventsFileTraceData(const std::string& name) {
  clearMessages();
  eventHandler->setFileTraceData(name);
}

void HIX::resetEventsFileTraceData() {
  clearMessages();
  eventHandler->resetFileTraceData();
}

void HIX::setScheduleFileTraceData(const std::string& name) {
  clearMessages();
  attitudeSchedule->setFileTraceData(name);
}

void HIX::resetScheduleFileTraceData() {
  clearMessages();
  attitudeSchedule->resetFileTraceData();
}

void HIX::setBaseDirectory(const std::string& directory) {
  clearMessages();
  parser->setBaseDirectory(directory);
}

void HIX::resetBaseDirectory() {
  clearMessages();
  parser->resetBaseDirectory();
}

void HIX::cleanup() {
  timelineHandler->cleanup(false, false);
  blockHandler->cleanup(false);
}

void HIX::timelinecleanup() {
  blockHandler->cleanup(true);
  timelineHandler->cleanup(false, false);
}

}  // namespace sims
