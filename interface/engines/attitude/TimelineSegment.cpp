#include "interface/engines/attitude/TimelineSegment.h"

#include <algorithm>

#include <fmt/core.h>
#include <rapidjson/document.h>

#include "interface/session/JsonFile.h"

namespace {

// The text of a time for messages (its cached text, or its value formatted).
std::string text(AbsTime time) { return time.toString(); }

}  // namespace

const char* SegmentInstance::policyName(slewPolicy_e policy) {
  switch (policy) {
    case FLEXIBLE_BLOCK:
      return "FLEXIBLE_BLOCK";
    case KEEP_BLOCK:
      return "KEEP_BLOCK";
    case KEEP_START:
      return "KEEP_START";
    case KEEP_END:
      return "KEEP_END";
    case NONE:
      break;
  }
  return "NONE";
}

TimelineSegment::TimelineSegment(ReportHandler* handler)
    : ReportHelper("HIX", handler),
      slewPolicies_{{"FLEXIBLE_BLOCK", SegmentInstance::FLEXIBLE_BLOCK},
                    {"KEEP_BLOCK", SegmentInstance::KEEP_BLOCK},
                    {"KEEP_START", SegmentInstance::KEEP_START},
                    {"KEEP_END", SegmentInstance::KEEP_END}} {}

void TimelineSegment::setTimeFilter(const AbsTime& start, const AbsTime& end, bool resizeBlocks) {
  filterStart_ = start;
  filterEnd_ = end;
  resizeBlocks_ = resizeBlocks;
  filterActive_ = start.isValid() && end.isValid();
}

bool TimelineSegment::compareInstances(const SegmentInstance* a, const SegmentInstance* b) {
  return a->start.getSeconds() < b->start.getSeconds();
}

void TimelineSegment::clear() {
  // Every load starts afresh: the stepped session builds the timeline again at each step.
  instances_.clear();
  timelineStart_ = AbsTime();
  timelineEnd_ = AbsTime();
  trajectory_.clear();
  mnemonic_.clear();
  name_.clear();
  defaultBlock_.clear();
}

bool TimelineSegment::readRootText(const rapidjson::Value& root, const char* member, const char* missing,
                                   std::string& out) {
  const auto found = root.FindMember(member);
  if (found == root.MemberEnd()) {
    logError(missing);
    return false;
  }
  if (!found->value.IsString()) {
    logError(fmt::format("\"{}\" field of the JSON timeline must be a string", member));
    logInfo("File path: \"" + fileName_ + "\"");
    return false;
  }
  out.assign(found->value.GetString(), found->value.GetStringLength());
  return true;
}

int TimelineSegment::loadFromJsonFile(const std::string& path) {
  clear();
  fileName_ = path;
  rapidjson::Document document;
  if (!qent::parseJsonFile(path, "JSON timeline", this, document)) return -1;
  if (!document.IsObject()) {
    logError("The JSON timeline must be an object");
    logInfo("File path: \"" + path + "\"");
    return -1;
  }
  if (!readRootText(document, "trajectory", "Trajectory field not found", trajectory_) ||
      !readRootText(document, "mnemonic", "Mnemonic field not found", mnemonic_) ||
      !readRootText(document, "name", "Scenario field not found", name_)) {
    return -1;
  }
  const auto segments = document.FindMember("segments");
  if (segments == document.MemberEnd()) {
    logError("Segments field not found");
    return -1;
  }
  if (!parseSegmentElement(segments->value)) {
    logError("Wrong segments");
    logInfo("File path: \"" + path + "\"");
    return -1;
  }
  if (instances_.empty()) {
    if (filterActive_) {
      logInfo(fmt::format("No blocks found intersecting time range {} - {})", text(filterStart_), text(filterEnd_)));
      if (!resizeBlocks_) logInfo("Try to change resizePtrBlocks flag to TRUE");
    }
  } else {
    std::stable_sort(instances_.begin(), instances_.end(),
                     [](const auto& a, const auto& b) { return compareInstances(a.get(), b.get()); });
    timelineStart_ = instances_.front()->start;
    timelineEnd_ = instances_.back()->end;
    logInfo(fmt::format("Timeline Start/End time {}: ({} - {})", filterActive_ ? "after cut" : "",
                        text(timelineStart_), text(timelineEnd_)));
  }
  return readRootText(document, "default_block", "Default_block field not found", defaultBlock_) ? 0 : -1;
}

bool TimelineSegment::parseSegmentElement(const rapidjson::Value& segments) {
  if (!segments.IsArray()) {
    logError("Segments field is not a list");
    return false;
  }
  if (segments.Empty()) {
    logWarn("Segments field is empty");
    return true;
  }
  if (filterActive_) logInfo("User defined Start/End time provided, Cutting Attitude Timeline");
  const double filterStart = filterStart_.getSeconds();
  const double filterEnd = filterEnd_.getSeconds();
  for (rapidjson::SizeType index = 0; index < segments.Size(); ++index) {
    std::unique_ptr<SegmentInstance> instance = parseSegmentInstElement(segments[index], index);
    if (!instance) return false;
    const double start = instance->start.getSeconds();
    const double end = instance->end.getSeconds();
    if (!filterActive_ || (start >= filterStart && filterEnd >= end)) {
      instances_.push_back(std::move(instance));
      continue;
    }
    if (!resizeBlocks_) continue;
    instance->cut = false;
    instance->startAsRead = instance->start;
    instance->endAsRead = instance->end;
    if (start <= filterStart && filterStart <= end) {
      instance->start = filterStart_;
      instance->cut = true;
    }
    if (instance->start.getSeconds() <= filterEnd && filterEnd <= end) {
      instance->end = filterEnd_;
      instance->cut = true;
    }
    if (instance->cut) addSegmentInstance(std::move(instance));
  }
  return true;
}

bool TimelineSegment::readTime(const rapidjson::Value& element, const char* member, std::size_t index,
                               AbsTime& time) {
  // An instance without valid times would be placed at 2000-01-01T12:00:00,
  // decades before the others: the whole timeline is refused instead.
  std::string value;
  if (!readText(element, member, index, value)) return false;
  if (!element.HasMember(member)) {
    logError(fmt::format("Segment element with index {}: \"{}\" is missing", index, member));
    return false;
  }
  time.fromString(value);
  if (time.isValid()) return true;
  logError(fmt::format("Segment element with index {}: \"{}\" is not a valid absolute time: \"{}\"", index, member,
                       value));
  return false;
}

bool TimelineSegment::readText(const rapidjson::Value& element, const char* member, std::size_t index,
                               std::string& out) {
  const auto found = element.FindMember(member);
  if (found == element.MemberEnd()) return true;
  if (!found->value.IsString()) {
    logError(fmt::format("Segment element with index {}: \"{}\" must be a string", index, member));
    return false;
  }
  out.assign(found->value.GetString(), found->value.GetStringLength());
  return true;
}

std::unique_ptr<SegmentInstance> TimelineSegment::parseSegmentInstElement(const rapidjson::Value& element,
                                                                          std::size_t index) {
  if (!element.IsObject()) {
    logError("Segment element is not a object");
    return nullptr;
  }
  auto instance = std::make_unique<SegmentInstance>();
  std::string policy;
  if (!readTime(element, "start", index, instance->start) || !readTime(element, "end", index, instance->end) ||
      !readText(element, "segment_definition", index, instance->segmentDefinition) ||
      !readText(element, "timeline", index, instance->timeline) ||
      !readText(element, "pointing_request_snippet", index, instance->pointingRequestSnippet) ||
      !readText(element, "slew_policy", index, policy)) {
    return nullptr;
  }
  const auto known = slewPolicies_.find(policy);
  instance->slewPolicy = known == slewPolicies_.end() ? SegmentInstance::NONE : known->second;
  return instance;
}

bool TimelineSegment::addSegmentInstance(std::unique_ptr<SegmentInstance> instance) {
  if (instance->end.getSeconds() - instance->start.getSeconds() >= kMinimumCutDuration) {
    instances_.push_back(std::move(instance));
    return true;
  }
  logWarn(AbsTime(instance->endAsRead.getSeconds()),
          fmt::format("Segment {} excluded from the timeline", instance->segmentDefinition));
  logInfo(fmt::format("orignally scheduled from {} to {}", text(instance->startAsRead), text(instance->endAsRead)));
  logInfo(fmt::format("but duration is below 5 min after cut ({} to {})", text(instance->start),
                      text(instance->end)));
  return false;
}
