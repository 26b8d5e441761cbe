#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/Events/EventInstance.h"

namespace yrkng {

// Every input occurrence of the event handler as an event instance, indexed
// by event name, for plugins: searches by name or state label, new input
// occurrences, start/end pairing into time windows and an export of the input
// occurrences as an event file. Instances point into the handler's records:
// initialise again whenever the handler's input list was rebuilt.
class EventTimeline {
 public:
  typedef std::list<IEventInstance*> InstanceList;
  // (start, end) absolute seconds and the instance that opened (or closed) the window.
  typedef std::pair<std::pair<double, double>, EventInstance*> TimeWindow;

  EventTimeline() = default;
  ~EventTimeline();
  EventTimeline(const EventTimeline&) = delete;
  EventTimeline& operator=(const EventTimeline&) = delete;

  int initialise();
  int createReferences();
  InstanceList getInstances() const;
  InstanceList getInstances(const char* name) const;
  InstanceList getInstances(const char* name, bool active) const;
  // Null for an unknown name or state label, a state label of the other
  // state, or a label without state item (nothing is added then).
  IEventInstance* createInstance(const char* name, bool active, double time);
  std::map<std::string, InstanceList>& getEventMap() { return eventMap; }
  std::vector<TimeWindow> getTimeWindowVector(std::list<IEventInstance*>& list);
  // Writes the input occurrences through the output event-file writer in XML;
  // the run's own output settings are restored afterwards.
  void exportInputEventsToFile(const char* path);

 private:
  void clear();
  // The entry of a name, else of the definition of a state label (with the
  // state it denotes); null when neither.
  const InstanceList* findEntry(const char* name, int* state) const;

  std::list<IEventInstance*> instances;
  std::map<std::string, InstanceList> eventMap;
};

}  // namespace yrkng
