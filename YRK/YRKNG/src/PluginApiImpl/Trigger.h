#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"

struct EHStateItem_s;

namespace yrkng {

class YRKInput;
class YRKOutput;
class YRKOutputItem;

// One plugin function bound to one kind of occurrence. When the occurrence is
// reported the trigger checks its count condition, may wait a delay, may
// start repeating itself every `cycle` seconds, refreshes its inputs, calls
// the function and applies the outputs the plugin changed. It does not own
// its values or the plugin.
class Trigger {
 public:
  Trigger(const std::string& libraryName, IPlugin* plugin, PluginTriggerFunction_t function, unsigned number,
          const char* experiment, const char* element);

  // Reacts to one occurrence; `data` is the record it carries.
  void trigger(void* data);
  // After the executor's timeline step: ends a delay, repeats a cycle, plays
  // the outputs' profiles.
  void processPost();
  // End of simulation: no delay, no cycle, no profile, nothing updated.
  void reset();
  void resetParams();
  void deactivateTrigger() { cycleActive = false; }
  bool isTriggerActive() const { return cycleActive; }
  // The count condition as a test (recording the count as a firing does).
  bool checkCondition();
  // Ends the forcing of a constraint output item; throws for anything else.
  static void deactivateConstraint(YRKValue* value);

  const char* getElement() const { return element; }
  const char* getExperiment() const { return experiment; }
  void setType(TriggerType_t triggerType) { type = triggerType; }
  TriggerType_t getType() const { return type; }
  void setTriggerDelay(double seconds) { delay = seconds; }
  void setTriggerCycle(double seconds) { cycle = seconds; }
  void setEventStatePtr(EHStateItem_s* item) { eventState = item; }
  void setEventCount(int count) { eventCount = count; }
  unsigned getNumber() const { return number; }

  void addInput(YRKInput* input) { inputs.push_back(input); }
  void addOutput(YRKOutput* output) { outputs.push_back(output); }
  void addOutputItem(YRKOutputItem* item) { outputItems.push_back(item); }

 private:
  bool countAllows();
  // False when the firing waits for its delay or was refused.
  bool passDelay(void* data);
  void fire(void* data);
  // Reports an exception of a plugin call and stops the executor.
  void stopAfter(const char* lead, const std::exception& error);

  std::vector<YRKOutput*> outputs;
  std::vector<YRKInput*> inputs;
  std::vector<YRKOutputItem*> outputItems;
  IPlugin* plugin;
  PluginTriggerFunction_t function;
  unsigned number;
  TriggerType_t type = TT_MODE_TRANSITION;
  char experiment[40];
  char element[40];
  double delay = 0.0;
  double remainingDelay = 0.0;
  double delayStart = 0.0;
  bool delayExpired = false;
  bool delayPending = false;
  void* savedData = nullptr;
  double cycle = 0.0;
  double lastCycleTime = 0.0;
  bool cycleActive = false;
  int eventCount = -1;
  int savedCount = -1;
  EHStateItem_s* eventState = nullptr;
  std::string libraryName;
};

}  // namespace yrkng
