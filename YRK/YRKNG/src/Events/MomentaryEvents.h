#pragma once

#include <string>

#include "YRK/YRKNG/src/Events/EventStateBindings.h"

namespace yrkng {

// Writes occurrences of momentary events that the engine computes into the
// event handler's input list: one uncounted active occurrence per time. An
// event is registered first (its active label bound to the handler's state
// item); callers re-sort the handler's list after inserting.
class MomentaryEvents {
 public:
  bool registerEvent(const std::string& name);
  bool registerActiveInputEvent(const std::string& name);
  bool isEventRegistered(const std::string& name) const;
  bool isActiveEventRegistered(const std::string& name) const;
  // Refused (false) for an unregistered event or a time before the handler's current date.
  bool insertInputEvent(const std::string& name, double time);
  bool insertActiveInputEvent(const std::string& name, double time);
  void removeInputEvents(const std::string& name);
  void removeAllInputEvents();
  void clearAllInputEvents();
  // Momentary events have no initial record: always false.
  bool insertInitOutputEvent(const std::string& name);
  bool insertActiveInitOutputEvent(const std::string& name);
  void resortInputEvents();
  void resortOutputEvents();

 private:
  EventStateBindings active;
};

}  // namespace yrkng
