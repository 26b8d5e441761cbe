#pragma once

#include <string>

namespace yrkng {

class AbstractDataStore;
class DownlinkDevice;

// What the plugin interface asks of the next-generation core: its mirrored
// stores and its downlink devices by name. The core hands itself over when it
// is built (PluginApiImpl::setCorePtr).
class ICoreServices {
public:
  virtual ~ICoreServices() = default;
  // The cyclic store of exactly that name; null when absent or not cyclic.
  virtual AbstractDataStore* getStore(const std::string& name) = 0;
  // The downlink device of that name (labels compared ignoring case); null when absent.
  virtual DownlinkDevice* getDeviceByName(const std::string& name) = 0;
};

}  // namespace yrkng
