#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"

struct IRTimeEntry_s;
struct IRTimelineEntry_s;

namespace yrkng {

class ITimeline;
class YRKValue;

// One timeline entry as experiment plugins see it. Plugins call it through its
// virtual table, so the order below is a binary interface: never reorder,
// insert or remove an operation. The parameter lists are handed out by address
// so that callers can replace a list and its count in place.
class ITimelineInstance {
 public:
  virtual ~ITimelineInstance() = default;
  virtual YRKValue* getParameter(const char* name) const = 0;
  virtual std::map<std::string, YRKValue*> getParameters() const = 0;
  virtual double getExecutionTime() const = 0;
  virtual bool setExecutionTime(double time) = 0;
  virtual std::string getYrkEventState() const = 0;
  virtual std::int32_t getEventCount() const = 0;
  virtual double getDuration() const = 0;
  virtual std::string getExperimentLabel() const = 0;
  virtual std::string getInstanceLabel() const = 0;
  virtual void setObservationPrime(bool prime) = 0;
  virtual ITimelineInstance* clone() const = 0;
  virtual void setDuration(const double& duration) = 0;
  virtual IRTimelineEntry_s* getUpdatedInstance() = 0;
  virtual void init() = 0;
  virtual void expand(ITimeline* timeline, const CGExpLevel_t& level) = 0;
};

}  // namespace yrkng
