#pragma once

#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

// Test doubles of the event handler's lookups for the tests of the input
// reader and the pointing handler, which run without the handler: the test
// program defines the functions, answering from what a test registers here.
namespace yrk_test {

void clearDoubles();

struct EventSpec {
  std::string label;
  int eventType = 1;
  int isMomentary = 0;
  int hasSubEvents = 0;
  std::string state1;
  std::string state2;
};
EHEventDef_t* addEventDef(const EventSpec& spec);
void addProperty(EHEventDef_t* definition, const std::string& name, int state, int type);
// A state item of the definition; its state labels get the codes 0 and 1.
EHStateItem_s* addStateItem(EHEventDef_t* definition, int isMultiEvent = 0, int nrOfInstances = 1);
// Restricts the state label to the (experiment, item) pairs registered for it:
// the event's state is then found only for one of them.
void allowItem(const std::string& stateLabel, const std::string& experiment, const std::string& item);
// Appends an occurrence to the input event list (kept in the order of the calls).
void addOccurrence(EHStateItem_s* item, double time, int state, int count = -1, int isTimed = 1);

}  // namespace yrk_test
