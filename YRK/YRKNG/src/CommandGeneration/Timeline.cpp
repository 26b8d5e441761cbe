#include "YRK/YRKNG/src/CommandGeneration/Timeline.h"

#include <algorithm>
#include <unordered_map>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRKNG/src/CommandGeneration/CGLogger.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace yrkng {

Timeline::~Timeline() { clear(); }

std::vector<TimelineEntryInstance*> Timeline::getInstances(TimelineInstanceType_e type) const {
  std::vector<TimelineEntryInstance*> found;
  for (TimelineEntryInstance* instance : instances)
    if (instance->getInstanceType() == type) found.push_back(instance);
  return found;
}

std::vector<TimelineEntryInstance*> Timeline::getInstances() const { return instances; }

bool Timeline::removeTimelineInstance(ITimelineInstance* instance) {
  auto found = std::find(instances.begin(), instances.end(), instance);
  if (found == instances.end()) return false;
  const long position = static_cast<long>(found - instances.begin());
  TimelineEntryInstance* removed = *found;
  instances.erase(found);
  if (walkPosition >= 0 && position <= walkPosition) {
    // The walk goes on with the instance that followed; the one being expanded
    // is still running its expansion and is deleted after the walk.
    if (position == walkPosition) {
      retired.push_back(removed);
      removed = nullptr;
    }
    --walkPosition;
  }
  delete removed;
  return true;
}

ITimelineInstance* Timeline::copyTimelineInstance(ITimelineInstance* instance) {
  auto* entry = dynamic_cast<TimelineEntryInstance*>(instance);
  if (entry == nullptr) return nullptr;
  auto* copy = dynamic_cast<TimelineEntryInstance*>(entry->clone());
  if (copy == nullptr) return nullptr;
  instances.push_back(copy);
  return copy;
}

ITimelineInstance* Timeline::createTimelineInstance(TimelineInstanceType_e type, const std::string& experiment,
                                                    const std::string& label) {
  TimelineEntryInstance* created = TimelineEntryFactory::createTimelineInstance(type, experiment, label);
  if (created != nullptr) instances.push_back(created);
  return created;
}

void Timeline::addTimelineInstance(TimelineEntryInstance* instance) {
  if (instance != nullptr) instances.push_back(instance);
}

void Timeline::clear() {
  for (TimelineEntryInstance* instance : instances) delete instance;
  instances.clear();
}

void Timeline::copyTimeline() {
  for (int i = 0; i < IRNrOfTimelineEntries; ++i) {
    IRTimelineEntry_s* entry = IRTimelineEntry[i];
    if (entry == nullptr) continue;
    if (entry->entryKind == IR_OBSERVATION_ENTRY && entry->observationDef != nullptr &&
        (entry->observationDef->isEnd != 0 || entry->observationDef->reservedField != 0))
      continue;
    addTimelineInstance(TimelineEntryFactory::createTimelineInstance(entry));
  }
}

void Timeline::expandTimeline(const CGExpLevel_t& level) {
  // How many expansions led to each instance; the instances present at the
  // start are at depth 0.
  std::unordered_map<const TimelineEntryInstance*, unsigned> depth;
  CGLogger logger;
  for (walkPosition = 0; walkPosition < static_cast<long>(instances.size()); ++walkPosition) {
    TimelineEntryInstance* instance = instances[static_cast<size_t>(walkPosition)];
    const unsigned own = depth.count(instance) != 0 ? depth[instance] : 0;
    if (own >= MAX_EXPANSION_DEPTH) {
      logger.logError("Expansion of '" + instance->getInstanceLabel() + "' of experiment '" +
                      instance->getExperimentLabel() + "' stopped: entries nested more than " +
                      std::to_string(MAX_EXPANSION_DEPTH) + " levels deep (a definition leads back to itself)");
      continue;
    }
    const size_t before = instances.size();
    instance->expand(this, level);
    for (size_t i = std::min(before, instances.size()); i < instances.size(); ++i) depth[instances[i]] = own + 1;
  }
  walkPosition = -1;
  for (TimelineEntryInstance* instance : retired) delete instance;
  retired.clear();
  sortByTime();
}

void Timeline::sortByTime() {
  std::stable_sort(instances.begin(), instances.end(), TimelineEntryInstance::compareTimelineEntryInstances);
}

void Timeline::updateTimeline() {
  for (int i = 0; i < IRNrOfTimelineEntries; ++i)
    if (IRTimelineEntry[i] != nullptr) IRFreeTimelineEntry(IRTimelineEntry[i]);
  void* array = IRTimelineEntry;
  IRFreeSafeMemory(&array);
  IRTimelineEntry = nullptr;
  IRNrOfTimelineEntries = 0;
  auto append = [](IRTimelineEntry_s* entry) {
    void* grown = IRReallocateMemory(IRTimelineEntry, IRNrOfTimelineEntries, sizeof(IRTimelineEntry_s*), __FILE__,
                                     __LINE__);
    if (grown == nullptr) {
      IRFreeTimelineEntry(entry);
      return false;
    }
    IRTimelineEntry = static_cast<IRTimelineEntry_s**>(grown);
    IRTimelineEntry[IRNrOfTimelineEntries++] = entry;
    return true;
  };
  for (TimelineEntryInstance* instance : instances) {
    IRTimelineEntry_s* entry = instance->getUpdatedInstance();
    if (entry == nullptr || !append(entry)) continue;
    if (entry->entryKind != IR_OBSERVATION_ENTRY || entry->observationDef == nullptr) continue;
    IRTimelineEntry_s* end = instance->getUpdatedInstance();
    if (end == nullptr) continue;
    end->observationDef->isEnd = 1;
    end->observationDef->definition = nullptr;
    if (end->timeKind == IR_TIME_ENTRY && end->timeEntry != nullptr)
      end->timeEntry->time += end->observationDef->duration;
    if (append(end)) entry->observationDef->definition = end;
  }
  IRSortLists(0, 0);
}

std::ostream& operator<<(std::ostream& stream, const ITimeline& timeline) {
  for (const TimelineEntryInstance* instance : timeline.getInstances())
    stream << instance->getExecutionTime() << ' ' << instance->getExperimentLabel() << ' '
           << instance->getInstanceLabel() << '\n';
  return stream;
}

}  // namespace yrkng
