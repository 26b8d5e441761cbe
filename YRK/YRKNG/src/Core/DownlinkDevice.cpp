#include "YRK/YRKNG/src/Core/DownlinkDevice.h"

#include <algorithm>

#include "YRK/YRKNG/src/Core/StoreTolerances.h"

namespace yrkng {

DownlinkDevice::~DownlinkDevice() {
  for (VirtualChannelPriority_s& entry : channels) delete entry.channel;
}

void DownlinkDevice::sortChannels() {
  std::stable_sort(channels.begin(), channels.end(),
                   [](const VirtualChannelPriority_s& a, const VirtualChannelPriority_s& b) {
                     return a.priority < b.priority;
                   });
}

std::size_t DownlinkDevice::positionOf(const VirtualChannel* channel) const {
  for (std::size_t i = 0; i < channels.size(); ++i)
    if (channels[i].channel == channel) return i;
  return channels.size();
}

bool DownlinkDevice::addVirtualChannel(VirtualChannel* channel, int priority) {
  channels.push_back({channel, priority});
  sortChannels();
  return true;
}

VirtualChannel* DownlinkDevice::getVirtualChannel(const std::string& name) const {
  for (const VirtualChannelPriority_s& entry : channels)
    if (entry.channel->getChannelName() == name) return entry.channel;
  return nullptr;
}

bool DownlinkDevice::updateVirtualChannelPriority(const std::string& name, int priority) {
  for (VirtualChannelPriority_s& entry : channels) {
    if (entry.channel->getChannelName() != name) continue;
    entry.priority = priority;
    sortChannels();
    return true;
  }
  return false;
}

bool DownlinkDevice::checkPriorities() {
  for (std::size_t a = 0; a < channels.size(); ++a) {
    const VirtualChannel* first = channels[a].channel;
    for (std::size_t b = 0; b < channels.size(); ++b) {
      const int priority = channels[positionOf(first)].priority;
      if (channels[b].channel == first || channels[b].priority != priority) continue;
      VirtualChannel* clash = channels[b].channel;
      channels[b].priority = priority + 1;
      sortChannels();
      b = positionOf(clash);
    }
    a = positionOf(first);
  }
  return true;
}

void DownlinkDevice::setDownlinkActive(bool active) {
  downlinkActive = active;
  if (active) return;
  for (VirtualChannelPriority_s& entry : channels) entry.channel->setActiveInDownlinkPeriod(false);
}

double DownlinkDevice::processDownlink(double amount) {
  if (channels.empty() || amount <= kVolumeTolerance) return amount;
  for (VirtualChannelPriority_s& entry : channels) {
    VirtualChannel* channel = entry.channel;
    if (!channel->getIsActive()) continue;
    if (!channel->getActiveInDownlinkPeriod()) {
      if (triggerConsumer) triggerConsumer->triggerSignal(ITriggerConsumer::kChannelStartsDownlink,
                                                          channel->getChannelName());
      channel->setActiveInDownlinkPeriod(true);
    }
    amount = channel->downlink(amount);
    if (amount <= kVolumeTolerance) break;
  }
  return amount;
}

}  // namespace yrkng
