#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Core/ConflictProducer.h"
#include "YRK/YRKNG/src/Core/VirtualChannel.h"

namespace yrkng {

// The downlink of one experiment: each step it offers the volume the
// experiment may downlink to its virtual channels in priority order (lower
// number first) and returns what none of them could use. It owns its channels.
class DownlinkDevice : public ConflictProducer {
public:
  struct VirtualChannelPriority_s {
    VirtualChannel* channel;
    int priority;
  };

  explicit DownlinkDevice(const std::string& name) : deviceName(name) {}
  ~DownlinkDevice() override;
  DownlinkDevice(const DownlinkDevice&) = delete;
  DownlinkDevice& operator=(const DownlinkDevice&) = delete;

  const std::string& getDeviceName() const { return deviceName; }
  void setTriggerConsumer(ITriggerConsumer* consumer) { triggerConsumer = consumer; }
  // Takes ownership; equal priorities keep their order of addition.
  bool addVirtualChannel(VirtualChannel* channel, int priority);
  VirtualChannel* getVirtualChannel(const std::string& name) const;
  bool updateVirtualChannelPriority(const std::string& name, int priority);
  // Gives every channel that shares its priority with an earlier one a
  // priority number of its own.
  bool checkPriorities();
  bool getDownlinkActive() const { return downlinkActive; }
  // Stopping the downlink ends every channel's downlink period, so the
  // channels signal their start again at the next one.
  void setDownlinkActive(bool active);
  double processDownlink(double amount);
  const std::vector<VirtualChannelPriority_s>& getChannels() const { return channels; }

private:
  void sortChannels();
  std::size_t positionOf(const VirtualChannel* channel) const;

  std::vector<VirtualChannelPriority_s> channels;
  std::string deviceName;
  bool downlinkActive = false;
  ITriggerConsumer* triggerConsumer = nullptr;
};

}  // namespace yrkng
