#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryFactory.h"

#include <memory>
#include <stdexcept>

#include "YRK/YRKNG/src/CommandGeneration/ActionInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/ActivityInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/CGLogger.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace yrkng {

namespace {
TimelineEntryInstance* initialised(TimelineEntryInstance* created) {
  std::unique_ptr<TimelineEntryInstance> instance(created);
  try {
    instance->init();
  } catch (const std::runtime_error& error) {
    CGLogger().logError(error.what());
    return nullptr;
  }
  return instance.release();
}
}  // namespace

TimelineEntryInstance* TimelineEntryFactory::createTimelineInstance(TimelineInstanceType_e type,
                                                                    const std::string& experiment,
                                                                    const std::string& label) {
  switch (type) {
    case OBSERVATION_INSTANCE: return initialised(new ObservationInstance(experiment, label, ""));
    case ACTIVITY_INSTANCE: return initialised(new ActivityInstance(experiment, label));
    case ACTION_INSTANCE: return initialised(new ActionInstance(experiment, label));
    default: return nullptr;
  }
}

TimelineEntryInstance* TimelineEntryFactory::createTimelineInstance(IRTimelineEntry_s* entry) {
  if (entry == nullptr) return nullptr;
  switch (entry->entryKind) {
    case IR_OBSERVATION_ENTRY: return initialised(new ObservationInstance(entry));
    case IR_ACTIVITY_ENTRY: return initialised(new ActivityInstance(entry));
    case IR_ACTION_ENTRY:
      if (entry->actionDef != nullptr && entry->actionDef->hasActionCall != 0)
        return initialised(new ActionInstance(entry));
      return initialised(new TimelineEntryInstance(entry, TIMELINE_ENTRY_INSTANCE));
    default: return initialised(new TimelineEntryInstance(entry, TIMELINE_ENTRY_INSTANCE));
  }
}

}  // namespace yrkng
