#pragma once

#include <string>

#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"

namespace yrkng {

class ITimelineInstance;

// The handle an experiment plugin receives for an entry it inserted. The
// entry stays the timeline's: the handle must not outlive it.
class ExpTimelineEntry : public IExpTimelineEntry {
 public:
  explicit ExpTimelineEntry(ITimelineInstance* entry) : instance(entry) {}

  YRKValue* getParameter(const std::string& name) const override;
  std::string getInstanceLabel() const override;

  ITimelineInstance* getInstance() const { return instance; }

 private:
  ITimelineInstance* instance;
};

}  // namespace yrkng
