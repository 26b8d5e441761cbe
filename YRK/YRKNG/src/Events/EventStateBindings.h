#pragma once

#include <map>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

namespace yrkng {

// The state items of the event handler bound to one kind of state label
// (active or inactive), with the state each label denotes: what the two event
// registers keep per label. The items belong to the handler.
struct EventStateBindings {
  std::map<std::string, EHStateItem_t*> states;
  std::map<std::string, EHEventState_t> stateValues;

  // Binds a label (empty: refused) looked up with the given starting state.
  bool bind(const std::string& label, EHEventState_t startState);
  bool isBound(const std::string& label) const { return states.count(label) != 0; }
  // Inserts an input occurrence of a bound label; false when not bound or refused.
  bool insert(const std::string& label, double time, int count) const;
  // The initial output record of a bound label.
  bool insertInitOutput(const std::string& label) const;
  void clear();
  // The event names (definition labels) of the bound items, in label order.
  std::vector<std::string> eventNames() const;
};

}  // namespace yrkng
