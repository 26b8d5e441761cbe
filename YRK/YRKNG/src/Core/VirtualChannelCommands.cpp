/*
 * Carries out a step's channel commands one after the other, each looking up its device, then the
 * channel, then the store. A failed lookup is reported and ends that command alone; the next still
 * runs. Priority and enabling take effect before the store is looked up, and the store part does
 * one thing only: removal, new priority or file transfer.
 */
#include "YRK/YRKNG/src/Core/VirtualChannelCommands.h"

#include <cstdarg>
#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace yrkng {

namespace {

#if defined(__GNUC__)
// Positions count from 1: the format is the third parameter and its arguments start at the fourth,
// which lets the compiler check them.
__attribute__((format(printf, 3, 4)))
#endif
void reportCommandConflict(IConflictReporter& reporter, const std::string& object, const char* format, ...) {
  char text[1280];
  va_list args;
  va_start(args, format);
  // Longer texts are cut to 1279 characters plus the terminator instead of overrunning the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  reporter.reportConflict(Conflict{object, "UPDATE_VC", text, "ACTION", 3, true});
}

DownlinkDevice* deviceOf(const std::vector<DownlinkDevice*>& devices, const std::string& experiment) {
  for (DownlinkDevice* device : devices)
    if (YRKCompareLabels(device->getDeviceName().c_str(), experiment.c_str())) return device;
  return nullptr;
}

// The store part of a command on a channel that exists.
void applyStoreChange(const VirtualChannelCommand& command, const DownlinkDevice& device, VirtualChannel& channel,
                      AbstractDataStore* store, IConflictReporter& reporter) {
  const char* action = command.actionName.c_str();
  const char* storeName = command.storeName.c_str();
  const char* channelName = command.channelName.c_str();
  // entryUpdate is 0 by default and outranks the rest, so a command meant to change a store needs
  // another value. With both a priority and a volume defined, the priority counts and the volume
  // is ignored.
  if (command.entryUpdate == 0) {
    channel.removeDataStore(store);
  } else if (command.storePriorityDefined) {
    if (!channel.changeDataStorePriority(store, command.storePriority))
      reportCommandConflict(
          reporter, device.getDeviceName(),
          "Action %s: Cannot update Round Robin store %s to virtual channel %s as it already has a File Transfer",
          action, storeName, channelName);
  } else if (command.volumeDefined) {
    if (!channel.updateDataStore(store, command.volume))
      reportCommandConflict(
          reporter, device.getDeviceName(),
          "Action %s: Cannot add File Transfer store %s to virtual channel %s as it already has a Round Robin store",
          action, storeName, channelName);
  }
}

}  // namespace

void applyVirtualChannelCommands(const std::vector<VirtualChannelCommand>& commands,
                                 const std::vector<DownlinkDevice*>& devices,
                                 const std::function<AbstractDataStore*(const std::string&)>& findStore,
                                 IConflictReporter& reporter) {
  bool prioritiesChanged = false;
  for (const VirtualChannelCommand& command : commands) {
    DownlinkDevice* device = deviceOf(devices, command.experimentName);
    if (!device) {
      reportCommandConflict(reporter, command.experimentName,
                            "Experiment %s requested in action %s does not have virtual channels",
                            command.experimentName.c_str(), command.actionName.c_str());
      continue;
    }
    VirtualChannel* channel = device->getVirtualChannel(command.channelName);
    if (!channel) {
      reportCommandConflict(reporter, device->getDeviceName(), "Action %s: Could not find Virtual Channel %s in experiment %s",
                            command.actionName.c_str(), command.channelName.c_str(), command.experimentName.c_str());
      continue;
    }
    if (command.priorityDefined) {
      device->updateVirtualChannelPriority(command.channelName, command.priority);
      prioritiesChanged = true;
    }
    // Done before the store part, so re-arming covers the transfers present before this command.
    if (command.enableDefined) channel->setIsActive(command.enable != 0);
    if (!command.storeDefined) continue;
    AbstractDataStore* store = findStore(command.storeName);
    if (!store) {
      reportCommandConflict(reporter, device->getDeviceName(), "Action %s: Could not find Data Store %s",
                            command.actionName.c_str(), command.storeName.c_str());
      continue;
    }
    applyStoreChange(command, *device, *channel, store, reporter);
  }
  // Held back until the last command: swapping priorities 1 and 2 takes two commands, and between
  // them both channels share one value.
  if (prioritiesChanged)
    for (DownlinkDevice* device : devices) device->checkPriorities();
}

}  // namespace yrkng
