#pragma once

#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRKNG/src/Events/EventInstance.h"
#include "YRK/YRKNG/src/Events/Relational.h"
#include "YRK/YRKNG/src/Events/TimeIntervals.h"

namespace yrkng {

// The next-generation engine's access to the event handler's definitions and
// occurrences. No state: every call works on the handler's tables as they
// are. Input occurrence times are kept relative to EHEventRefDate, output
// ones to EHOutputRefDate; everything here speaks absolute seconds.
class EventsHelper {
 public:
  // One attribute condition of an event reference; a text literal keeps its quotes.
  struct EventAttrExpression_t {
    std::string attribute;
    relational::Operators_e op = relational::GT;
    std::string value;
  };
  // One event reference of the query language.
  struct EventTimeReference_s {
    std::string eventLabel;
    double deltaTime = 0;
    bool hasAttrFilter = false;
    EventAttrExpression_t attrExpression;
  };
  // The counted occurrence closest to a time.
  struct event_handler_t {
    std::string label;
    int count = 0;
    double delta = 0;  // search time minus occurrence time
  };
  typedef std::vector<std::unique_ptr<EventInstance>> Instances;

  static bool isEventDefined(const std::string& name);
  static EHEventDef_t* getEventDefinitionFromEventLabel(const std::string& name);
  static EHEventDef_t* getEventDefinitionFromEventStateLabel(const std::string& stateLabel);
  static std::string getEventLabel(const std::string& stateLabel);
  static std::string getActiveLabelYRK(const std::string& name);
  static std::string getInactiveLabelYRK(const std::string& name);
  static EHStateItem_t* getEventState(const std::string& label, EHEventState_t& state);
  static bool isMomentaryEvent(const EHStateItem_t* stateItem);
  static bool isContinuousEvent(const EHStateItem_t* stateItem);
  static bool isMomentaryEvent(const std::string& name);
  static bool isContinuousEvent(const std::string& name);
  static bool canInsertInitOuputEvent(const EHStateItem_t* stateItem);
  static bool canInsertInputEventAtTime(double time);
  static bool insertInputEventAtTime(EHStateItem_t* stateItem, EHEventState_t state, double time, int count);
  static bool insertInitOuputEvent(EHStateItem_t* stateItem, EHEventState_t currentState,
                                   EHEventState_t outputState, int count);
  static void removeEvents(EHStateItem_t* stateItem);
  static void removeOutputEvent(EHStateItem_t* stateItem);

  // Occurrences of a state label inside [from, to] (absolute; negative for the
  // event list's start or end); throws std::runtime_error for an unknown label
  // or a window outside the event list.
  static Instances getEventsInstances(const std::string& stateLabel, double from, double to);
  static std::vector<double> getEventTimes(const std::string& stateLabel, double from, double to);
  static std::vector<double> getEventTimes(const EventTimeReference_s& reference, double from, double to);
  // The reference's times (attribute condition applied), delta added, ascending.
  static std::vector<double> resolveEventsToTimes(const EventTimeReference_s& reference,
                                                  const TimeIntervals::TimeInterval_s& window);
  static bool findClosestEvent(double time, const std::string& stateLabel, event_handler_t& result);
  static void sortInputEvents();
  static void sortOutputEvents();
};

// Whether an event instance satisfies an attribute condition.
class EventsAttributeFilter {
 public:
  // Throws std::runtime_error for an unknown attribute or a literal of the wrong kind.
  bool accept(const EventInstance& instance, const EventsHelper::EventAttrExpression_t& expression) const;
  static bool isNumericalAttr(const YRKValue& value);
  static bool isTextualAttr(const YRKValue& value);
};

}  // namespace yrkng
