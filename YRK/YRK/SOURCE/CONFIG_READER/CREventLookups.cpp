// The event handler's lookups, as it registered them.
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"

namespace {

// Zero until the event handler registers, before any run.
CREventLookups_t CRRegisteredEventLookups{};

}  // namespace

void CRRegisterEventLookups(const CREventLookups_t& lookups) { CRRegisteredEventLookups = lookups; }

struct EHStateItem_s* CREventStateItem(const char* stateLabel, int* state) {
  if (CRRegisteredEventLookups.stateItem == nullptr) return nullptr;
  return CRRegisteredEventLookups.stateItem(stateLabel, state);
}

CREventStateFacts_t CREventStateFactsOf(const struct EHStateItem_s* item) {
  if (CRRegisteredEventLookups.stateFacts == nullptr) return {YRK_EVENT_NONE, 0, 0, 0, 0, 0, 0};
  return CRRegisteredEventLookups.stateFacts(item);
}

int CREventOccurrencePosition(const struct EHStateItem_s* item, int index) {
  if (CRRegisteredEventLookups.occurrencePosition == nullptr) return -1;
  return CRRegisteredEventLookups.occurrencePosition(item, index);
}

CREventPropertyFacts_t CREventPropertyOf(const struct EHStateItem_s* item, const char* name) {
  if (CRRegisteredEventLookups.property == nullptr) return {0, CR_CARRIED_UNSAID, 0};
  return CRRegisteredEventLookups.property(item, name);
}

CREventDefinitionFacts_t CREventDefinitionOf(const char* eventName) {
  if (CRRegisteredEventLookups.definition == nullptr) return {YRK_EVENT_NONE, 0, 0, "", ""};
  return CRRegisteredEventLookups.definition(eventName);
}

int CRNrOfEventStateItems(const char* eventName, const struct EHStateItem_s** item) {
  *item = nullptr;
  if (CRRegisteredEventLookups.nrOfStateItems == nullptr) return 0;
  return CRRegisteredEventLookups.nrOfStateItems(eventName, item);
}

int CRNrOfInputEvents() {
  return CRRegisteredEventLookups.nrOfInputEvents != nullptr ? CRRegisteredEventLookups.nrOfInputEvents() : 0;
}

CREventOccurrence_t CRInputEvent(int position) {
  if (CRRegisteredEventLookups.inputEvent == nullptr) return {nullptr, 0, 0, 0, 0.0, 0};
  return CRRegisteredEventLookups.inputEvent(position);
}

double CREventReferenceDate() {
  return CRRegisteredEventLookups.referenceDate != nullptr ? CRRegisteredEventLookups.referenceDate() : 0.0;
}
