#include "YRK/YRKNG/src/PluginApiImpl/ExpTimelineEntry.h"

#include "YRK/YRKNG/src/PluginApi/ITimelineInstance.h"

namespace yrkng {

YRKValue* ExpTimelineEntry::getParameter(const std::string& name) const {
  return instance->getParameter(name.c_str());
}

std::string ExpTimelineEntry::getInstanceLabel() const { return instance->getInstanceLabel(); }

}  // namespace yrkng
