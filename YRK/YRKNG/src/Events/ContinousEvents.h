#pragma once

#include <map>
#include <string>

#include "YRK/YRKNG/src/Events/EventStateBindings.h"

namespace yrkng {

// Writes periods of continuous events that the engine computes into the event
// handler's input list: an active occurrence at the start and an inactive one
// at the end, both carrying the period's running count (1, 2, ...). An event
// is registered first (both labels bound, count 1); callers re-sort the
// handler's list after inserting.
class ContinousEvents {
 public:
  bool registerEvent(const std::string& name);
  bool registerActiveInputEvent(const std::string& name);
  bool registerInactiveInputEvent(const std::string& name);
  bool isEventRegistered(const std::string& name) const;
  bool isActiveEventRegistered(const std::string& name) const;
  bool isInactiveEventRegistered(const std::string& name) const;
  bool isEventCountRegistered(const std::string& name) const;
  // The count advances only when the end occurrence was inserted.
  bool insertInputEvent(const std::string& name, double start, double end);
  bool insertActiveInputEvent(const std::string& name, double time);
  bool insertInactiveInputEvent(const std::string& name, double time);
  void removeInputEvents(const std::string& name);
  void resetEventCount(const std::string& name);
  void removeAllInputEvents();
  void clearAllInputEvents();
  bool insertInitOutputEvent(const std::string& name);
  bool insertActiveInitOutputEvent(const std::string& name);
  bool insertInactiveInitOutputEvent(const std::string& name);
  void resortInputEvents();
  void resortOutputEvents();

 private:
  bool insertCounted(const EventStateBindings& bindings, const std::string& label, const std::string& name,
                     double time);

  EventStateBindings active;
  EventStateBindings inactive;
  std::map<std::string, int> eventCounts;
};

}  // namespace yrkng
