#include "attitude/pointing/BlockMetadataPlanning.h"

#include "attitude/config/TimeUtils.h"

namespace sims {

BlockMetadataPlanning::BlockMetadataPlanning(const ModuleRegistryIF* registry) : MessageHandlerIF(registry) {
  setMessagePrefix("BlockMetadataPlanning");
}

std::vector<std::string> BlockMetadataPlanning::getIgnoredPlanningSubNodes() {
  static const std::vector<std::string> ignoredPlanningSubNodes = {
      "isMaintenance",  "hasInternalSlews",   "borderSlewDurationBefore", "intSlewDurationBefore",
      "intSlewDurationAfter", "borderSlewDurationAfter", "resetWheelMomentum", "allowAttitude",
      "allowMgaRequest", "allowHgaRequest",   "source",                   "observations"};
  return ignoredPlanningSubNodes;
}

std::vector<std::string> BlockMetadataPlanning::getAllowedPlanningSubNodes() {
  static const std::vector<std::string> allowedPlanningSubNodes = {"block_id", "designer", "status", "origin",
                                                                   "segmentation"};
  return allowedPlanningSubNodes;
}

std::vector<std::string> BlockMetadataPlanning::getKnownObservationSubNodes() {
  static const std::vector<std::string> knownObsSubNodes = {"obs_id", "designer", "startDelta", "endDelta", "instrument",
                                                            "target", "type",     "unit",       "definition"};
  return knownObsSubNodes;
}

bool BlockMetadataPlanning::hasMetadataPlanningSubNodes(const std::string& name) const {
  for (const NameValue& pair : planningSubNodes) {
    if (pair.first == name) {
      return true;
    }
  }
  return false;
}

void BlockMetadataPlanning::setMetadataPlanningSubNodes(const NameValueList& pairs) {
  planningSubNodes.insert(planningSubNodes.end(), pairs.begin(), pairs.end());
}

void BlockMetadataPlanning::addMetadataPlanningSubNodes(const std::string& name, const std::string& value) {
  planningSubNodes.emplace_back(name, value);
}

std::vector<BlockMetadataPlanning::NameValueList> BlockMetadataPlanning::getPlanningObservations(
    double blockStart, double blockEnd) const {
  std::vector<NameValueList> result;
  for (const NameValueList& observation : observations) {
    double startDelta = 0.0;
    double endDelta = 0.0;
    for (const NameValue& pair : observation) {
      if (startDelta != 0.0 && endDelta != 0.0) {
        break;
      }
      const bool isStart = pair.first == "startDelta";
      if (!isStart && pair.first != "endDelta") {
        continue;
      }
      double& delta = isStart ? startDelta : endDelta;
      if (!TimeUtils::parseRelativeTime(pair.second, delta, TimeUtils::PARSE_MSECS, TimeUtils::NO_MSECS)) {
        reportError(std::string("Invalid metadata observation '") + pair.first + "' value, used 0 instead: " +
                        pair.second,
                    0.0);
        reportInfo("Expected the values in relative time format", 0.0);
      }
    }
    NameValueList extended = observation;
    if (blockStart != 0.0) {
      extended.emplace_back("startTime", TimeUtils::absoluteTimeToStr(blockStart + startDelta));
    }
    if (blockEnd != 0.0) {
      extended.emplace_back("endTime", TimeUtils::absoluteTimeToStr(blockEnd + endDelta));
    }
    result.push_back(std::move(extended));
  }
  return result;
}

}  // namespace sims
