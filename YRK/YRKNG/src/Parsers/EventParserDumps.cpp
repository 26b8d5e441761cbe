// Debugging dumps of what the XML event parser filled: the input occurrences
// and the event-driven resource points.
#include <iostream>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Parsers/EventParser.h"
#include "platform/StandardStreams.h"

namespace yrkng {

namespace {

std::string dateText(double date) {
  char text[88];
  YRKFormatDateValue(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, text, date);
  return text;
}

// The POR label that names the occurrence's state: the active one for an
// active state; else the inactive one, or the active one when it has none.
const char* eventName(const EHEventItem_t* occurrence) {
  const EHEventDef_t* definition =
      occurrence->stateItem != nullptr ? occurrence->stateItem->eventDef : nullptr;
  if (definition == nullptr) return "";
  if (occurrence->state == EH_STATE_ACTIVE || definition->inactivePORLabel[0] == '\0')
    return definition->activePORLabel;
  return definition->inactivePORLabel;
}

}  // namespace

void EventParser::printAllEvents() {
  qent::standardOutput() << "Number of events: " << EHNrOfInputEvents << "\n";
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    qent::standardOutput() << "Time: " << dateText(EHEventRefDate + occurrence->time) << " Event Name: " << eventName(occurrence)
              << "\n";
  }
}

// The points this parser appends to an event-driven resource are its dated
// points.
void EventParser::printAllResources() {
  for (int r = 0; r < CRNrOfResources; ++r) {
    const CRResource_t* resource = CRResource[r];
    if (resource->eventPropertyDefined == 0) continue;
    qent::standardOutput() << "event: " << resource->eventLabel << "\n";
    for (int e = 0; e < resource->nrOfEntries; ++e) {
      const CRResourceEntry_t* entry = resource->entry[e];
      if (entry->kind != CR_ENTRY_DATED) continue;
      qent::standardOutput() << dateText(entry->date) << " - " << entry->value.realValue << "\n";
    }
  }
}

}  // namespace yrkng
