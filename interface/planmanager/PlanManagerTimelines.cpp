// The plan manager's loading of the timelines: the experiment side first
// (event file, instrument timeline, eclipse providers from its events), then
// the pointing timeline.
#include <string>
#include <vector>

#include <fmt/core.h>

#include "attitude/config/HIXConfig.h"
#include "interface/engines/environment/EclipseExtEventsProvider.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;
namespace platform = qent::platform;

namespace {

// An object's event name in a message: "none" when it names none.
std::string eventName(const std::string& event) { return event.empty() ? "none" : event; }

}  // namespace

int PlanManagerEngine::loadTimelines(sims::ProgressHandlerIF* progress) {
  timelinesRead_ = false;
  if (!hasSession() || !enginesSetUp()) return -1;
  const int loaded = loadEngineTimelines(progress);
  if (loaded < 0) return loaded;
  timelinesRead_ = true;
  // Everything the run reads is read now, and nothing written yet.
  return checkRunFiles() ? 0 : -1;
}

int PlanManagerEngine::loadEngineTimelines(sims::ProgressHandlerIF* progress) {
  const sessionConfiguration_s session = appConfig_->getSessionConfig();
  if (ise_) {
    const std::string events = platform::utf8FromPath(session.inputFiles.eventTimelineFilePath);
    logInfo(fmt::format("Load Event File: \"{}\"", platform::standardFileName(events)));
    if (ise_->loadEventsFile(platform::standardParentPath(events), platform::standardFileName(events)) < 0) return -1;
    const std::string timeline = platform::utf8FromPath(session.inputFiles.segmentTimelineFilePath);
    logInfo(fmt::format("Load Timeline File: \"{}\"", platform::standardFileName(timeline)));
    if (ise_->loadInputTimelineFile(platform::standardParentPath(timeline), platform::standardFileName(timeline)) < 0) {
      return -1;
    }
    ise_->expandTimeline();
    if (ese_ && age_) {
      loadEclipseProviders();
    } else {
      logWarn("YRK is not considering eclipse/umbra or penumbra events.");
    }
  }
  if (!age_) return 0;
  const int loaded = loadPointingTimeline(progress);
  if (loaded < 0) return loaded;
  if (ise_) {
    if (age_->getTimelineStartTime().getSeconds() > ise_->getOpsTimelineStartTime()) {
      logWarn("Attitude Timeline starts after Operations Timeline");
    }
    if (ise_->getOpsTimelineEndTime() > age_->getTimelineEndTime().getSeconds()) {
      logWarn("Attitude Timeline ends before Operations Timeline");
    }
  }
  return 0;
}

void PlanManagerEngine::loadEclipseProviders() {
  // The event file is loaded: the providers take their periods from its
  // events, those of an earlier loading (a stepped session's last execution)
  // go with the events they were made of.
  ese_->clearEclipseProviders();
  eclipseProviders_.clear();
  std::vector<std::string> withoutPeriods;
  for (const model::HIXObject& object : age_->getHixConfig()->getObjects()) {
    if (object.eclipseEvt.empty() && object.penumbraEvt.empty()) continue;
    auto provider = std::make_unique<EclipseExtEventsProvider>(log(), ise_->getEclipseEventSource());
    if (!provider->init(object.parserName, object.eclipseEvt, object.penumbraEvt, object.penumbraFactor)) {
      withoutPeriods.push_back(fmt::format("HIX object {} has eclipse/umbra or penumbra events defined ({}, {}), but "
                                           "none of their periods falls in the instrument timeline.",
                                           object.parserName, eventName(object.eclipseEvt),
                                           eventName(object.penumbraEvt)));
      continue;
    }
    ese_->registerEclipseProvider(provider.get());
    eclipseProviders_.push_back(std::move(provider));
  }
  if (!eclipseProviders_.empty()) return;
  // Say why no shadow is considered: no object names events, or their events
  // have no period in the timeline.
  if (withoutPeriods.empty()) logWarn("Not HIX object has eclipse/umbra or penumbra events defined.");
  for (const std::string& warning : withoutPeriods) logWarn(warning);
}

int PlanManagerEngine::loadPointingTimeline(sims::ProgressHandlerIF* progress) {
  const sessionConfiguration_s session = appConfig_->getSessionConfig();
  const fs::path& ptr = session.inputFiles.xmlPtrPath;
  const fs::path& json = session.inputFiles.jsonSegmentFilePath;
  const bool hasPtr = FileUtils::pathExists(ptr);
  const bool hasJson = FileUtils::pathExists(json);
  if (hasPtr == hasJson) {
    logError(hasPtr ? "XML PTR and JSON timeline cannot be provided at the same time"
                    : "Either XML PTR or JSON timeline is allowed");
    logInfo("Please specify only one input timeline");
    return -1;
  }
  if (hasPtr) {
    const int loaded = age_->loadTimeline(ptr.string(), session.filterStartTime, session.filterEndTime,
                                          session.resizePtrBlocks, progress);
    // -4: the timeline is usable although the module reported errors.
    return loaded == -4 ? 0 : loaded;
  }
  if (age_->buildTimeline(json.string(), std::string(), session.filterStartTime, session.filterEndTime,
                          session.resizePtrBlocks, progress) < 0) {
    return -1;
  }
  return 0;
}
