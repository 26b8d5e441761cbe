#pragma once

#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

namespace yrkng {

// What plugins see of one event occurrence. Plugins call it through its
// virtual table: the order of the operations is a binary interface.
class IEventInstance {
 public:
  virtual ~IEventInstance() = default;
  virtual YRKValue* getProperty(const char* name) = 0;
  virtual YRKValue* createProperty(const char* name) = 0;
  virtual double getExecutionTime() const = 0;
  virtual bool setExecutionTime(double time) = 0;
  virtual const char* getEventStateString() const = 0;
  virtual bool getEventStateBool() const = 0;
  virtual bool isCountedEvent() const = 0;
  virtual int getEventCount() const = 0;
  virtual bool isMomentary() const = 0;
  virtual unsigned long getNrOfProperties() const = 0;
  virtual YRKValue* getProperty(unsigned long index) const = 0;
  virtual const char* getPropertyLabel(unsigned long index) const = 0;
};

}  // namespace yrkng
