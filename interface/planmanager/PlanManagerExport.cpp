// The plan manager's JSON timeline export: the plan's science segments with
// the session's source identification, and a plain-text summary of them.
#include <algorithm>
#include <iomanip>
#include <ostream>

#include <nlohmann/json.hpp>

#include "interface/session/AppConfiguration.h"
#include "interface/planmanager/PlanManagerEngine.h"

namespace {

using Profile = std::map<AbsTime, double>;
using Segment = IExperimentEngine::timelineInstance_s;

// The segment's parameter named like the experiment; "NONE" means no target.
std::string targetOf(const Segment& segment, const std::string& experiment) {
  const auto found = segment.parameters.find(experiment);
  if (found == segment.parameters.end() || found->second == "NONE") return "";
  return found->second;
}

// The widest parameter text of the segment named like an experiment ("NONE" counts as it stands).
std::size_t targetWidth(const Segment& segment, const std::vector<IExperimentEngine::payload_s>& payloads) {
  std::size_t width = 0;
  for (const IExperimentEngine::payload_s& payload : payloads) {
    const auto found = segment.parameters.find(payload.name);
    if (found != segment.parameters.end()) width = std::max(width, found->second.size());
  }
  return width;
}

}  // namespace

double PlanManagerEngine::getAvgDataRate(AbsTime start, AbsTime end, const std::map<AbsTime, double>& profile) {
  if (profile.empty()) return 0.0;
  const double from = start.getSeconds();
  const double to = end.getSeconds();
  // The points in force over [from, to]: the last at or before the start,
  // moved to the start, then those after it up to the end.
  std::vector<std::pair<double, double>> points;
  auto after = profile.upper_bound(start);
  if (after != profile.begin()) points.emplace_back(from, std::prev(after)->second);
  for (; after != profile.end() && after->first.getSeconds() <= to; ++after) {
    points.emplace_back(after->first.getSeconds(), after->second);
  }
  if (points.empty()) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double next = i + 1 < points.size() ? points[i + 1].first : to;
    sum += points[i].second * (next - points[i].first);
  }
  return sum / (to - from);
}

int PlanManagerEngine::exportJsonTimeline(std::ostream& jsonFile, std::ostream& summary) {
  if (!ise_) {
    logError("YRK was not initialised.");
    return -1;
  }
  ise_->extractSegmentTimeline();
  const sessionConfiguration_s session = appConfig_ ? appConfig_->getSessionConfig() : sessionConfiguration_s();
  nlohmann::json document = {{"trajectory", session.trajectory},
                             {"mnemonic", session.segmentationInfo.mnemonic},
                             {"name", session.segmentationInfo.name},
                             {"description", session.segmentationInfo.description},
                             {"is_public", true},
                             {"segment_timeline", nlohmann::json::array()}};
  const std::vector<IExperimentEngine::payload_s>& payloads = ise_->getOutputProfiles();
  for (const Segment& segment : ise_->getSegmentTimeline()) {
    AbsTime startTime = segment.startTime;  // forming the text caches it
    AbsTime endTime = segment.endTime;
    const std::string start = startTime.toString();
    const std::string end = endTime.toString();
    summary << start << " - " << end << " " << segment.instanceLabel << std::endl;
    nlohmann::json entry = {{"start", start},
                            {"end", end},
                            {"segment_definition", segment.instanceLabel},
                            {"overwritten", false},
                            {"timeline", "PRIME"},
                            {"instrument_overwritten", true},
                            {"instrument_resources", nlohmann::json::array()}};
    const std::size_t width = targetWidth(segment, payloads);
    const auto addResource = [&](const IExperimentEngine::payload_s& payload, const std::string& target,
                                 const Profile& profile, const char* category, const char* unit, const char* suffix) {
      const double value = getAvgDataRate(segment.startTime, segment.endTime, profile);
      entry["instrument_resources"].push_back(
          {{"category", category}, {"instrument", payload.name}, {"target", target}, {"unit", unit}, {"value", value}});
      summary << "  " << std::left << std::setw(6) << payload.name << " " << std::setw(static_cast<int>(width))
              << target << " " << value << suffix << std::endl;
    };
    for (const IExperimentEngine::payload_s& payload : payloads) {
      const std::string target = targetOf(segment, payload.name);
      // The data rate first, then the power; each only when its profile holds points.
      if (payload.profiles.size() > 0 && !payload.profiles[0].values.empty()) {
        addResource(payload, target, payload.profiles[0].values, "DATA_RATE", "bps", " bits/s");
      }
      if (payload.profiles.size() > 1 && !payload.profiles[1].values.empty()) {
        addResource(payload, target, payload.profiles[1].values, "POWER", "W", " w");
      }
    }
    document["segment_timeline"].push_back(entry);
  }
  // An export without a segment is a valid document, but to a planner who
  // labelled the observations otherwise an empty file says nothing of why.
  if (document["segment_timeline"].empty()) {
    logWarn("The JSON export holds no segment: it takes only the observations of the experiment \"SCI_SEGMENT\", "
            "and the plan has none");
  }
  jsonFile << std::setw(4) << document << "\n";
  return 0;
}
