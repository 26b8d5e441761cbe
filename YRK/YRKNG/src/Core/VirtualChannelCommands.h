#pragma once

#include <functional>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Core/ConflictProducer.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"

namespace yrkng {

// One virtual-channel command of an action, as the executor records it in a
// step (its volume already in megabytes).
struct VirtualChannelCommand {
  std::string experimentName;
  std::string channelName;
  std::string actionName;
  bool enableDefined = false;
  int enable = 0;
  bool priorityDefined = false;
  int priority = 0;
  bool storeDefined = false;
  std::string storeName;
  int entryUpdate = 0;  // 0 removes the store from the channel
  bool storePriorityDefined = false;
  int storePriority = 0;
  bool volumeDefined = false;
  double volume = 0.0;
};

// Applies a step's commands in order to the devices (found by experiment,
// ignoring case) and their channels, with stores found by exact name through
// `findStore`. What cannot be done is reported as an "UPDATE_VC" conflict of
// group "ACTION", severity 3; the parts of a command that do not depend on the
// missing object are still applied. When any priority changed, every device
// resolves its priority clashes afterwards.
void applyVirtualChannelCommands(const std::vector<VirtualChannelCommand>& commands,
                                 const std::vector<DownlinkDevice*>& devices,
                                 const std::function<AbstractDataStore*(const std::string&)>& findStore,
                                 IConflictReporter& reporter);

}  // namespace yrkng
