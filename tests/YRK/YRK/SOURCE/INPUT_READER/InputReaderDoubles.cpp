#include "InputReaderDoubles.h"

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHReaderServices.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"

namespace ir_test {

Doubles& doubles() {
  static Doubles instance;
  return instance;
}

void resetDoubles() { doubles() = Doubles(); }

std::string describeItem(const IRSyntaxItem_t* item) {
  std::string text = item->isLabel != 0 ? item->text : "\"" + std::string(item->text) + "\"";
  if (item->hasValue != 0) {
    const std::string value = IRGetItemValue(item);
    text += "=" + (item->valueIsLabel != 0 ? value : "\"" + value + "\"");
  }
  if (item->hasUnit != 0) text += "[" + std::string(item->unit) + "]";
  if (item->rawEng == IR_RAW) text += " RAW";
  if (item->rawEng == IR_ENG) text += " ENG";
  if (item->isFixed != 0) text += " FIXED";
  if (item->nrOfParameters > 0) text += " (" + std::to_string(item->nrOfParameters) + ")";
  return text;
}

}  // namespace ir_test

using ir_test::doubles;

int EHGetExecutionTime(IREventEntry_t* eventEntry, double* absoluteTime) {
  ++doubles().executionTimeLookups;
  if (eventEntry->kind != IR_COUNTED_EVENT || eventEntry->hasExecutionTime != 0) return 0;
  const auto found = doubles().executionTimes.find({eventEntry->eventLabel, eventEntry->countFrom});
  if (found == doubles().executionTimes.end()) return 0;
  *absoluteTime = found->second + (eventEntry->hasDelta != 0 ? eventEntry->deltaTime : 0.0);
  return 1;
}

int EHCheckCustomData() {
  ++doubles().customDataChecks;
  return doubles().customDataResult;
}

void EHResetPTREvents() {
  ++doubles().pointingEventResets;
  doubles().pointingEvents.clear();
}

void EHAddPTREvent(int identifier, double start, double duration) {
  doubles().pointingEvents.push_back({identifier, start, duration});
}

namespace {

// Stands in for the event handler's own registration of its services.
[[maybe_unused]] const bool readerServiceDoublesRegistered = (EHRegisterReaderServices(), true);

}  // namespace
