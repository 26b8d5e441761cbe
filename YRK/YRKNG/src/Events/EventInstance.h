#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRKNG/src/PluginApi/IEventInstance.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace yrkng {

// One property value of an occurrence as a plugin value: DT_DOUBLE for a real
// value, DT_STRING for a text, read and written in the occurrence itself.
class EventPropertyValue : public YRKValueImpl {
 public:
  explicit EventPropertyValue(EHPropertyValue_t* value);
  double getDouble(unsigned int index) const override;
  void setDouble(double value, unsigned int index) override;
  const char* getString() const override;
  void setString(const char* text) override;
  using YRKValueImpl::setString;
  void getValue(double& value, unsigned int index) const override;
  void getValue(char* buffer) const override;
  using YRKValueImpl::getValue;
  const std::string& getPropertyLabel() const { return name; }

 private:
  std::string name;
  EHPropertyValue_t* value;
};

// The count of an occurrence as a DT_UINT plugin value: 0 when uncounted;
// setting a positive count marks the occurrence counted.
class EventCountValue : public YRKValueImpl {
 public:
  explicit EventCountValue(EHEventItem_t* item);
  unsigned int getUInt(unsigned int index) const override;
  void setUInt(unsigned int value, unsigned int index) override;
  void getValue(unsigned int& value, unsigned int index) const override;
  using YRKValueImpl::getValue;
  const std::string& getPropertyLabel() const { return name; }

 private:
  std::string name;
  EHEventItem_t* item;
};

// The object view of one occurrence of the event handler. It does not copy
// the occurrence: time, count and properties are read and written in the
// handler's record, which must outlive the instance. Two pseudo-properties are
// always there: "count" and "propertyKey" (the property pairing the start and
// end occurrences: "count", or the event's first property when it is carried
// on both).
class EventInstance : public IEventInstance {
 public:
  explicit EventInstance(EHEventItem_t* item);
  ~EventInstance() override;
  EventInstance(const EventInstance&) = delete;
  EventInstance& operator=(const EventInstance&) = delete;

  YRKValue* getProperty(const char* name) override;
  YRKValue* createProperty(const char* name) override;
  double getExecutionTime() const override;
  bool setExecutionTime(double time) override;
  const char* getEventStateString() const override;
  bool getEventStateBool() const override { return eventStateBool; }
  bool isCountedEvent() const override;
  int getEventCount() const override;
  bool isMomentary() const override { return momentary; }
  unsigned long getNrOfProperties() const override { return properties.size(); }
  YRKValue* getProperty(unsigned long index) const override;
  const char* getPropertyLabel(unsigned long index) const override;

  // "count", "propertyKey" or a property already on the occurrence, the name
  // compared ignoring case; never creates.
  YRKValueImpl* getPropertyByName(const std::string& name) const;
  const char* getEventLabel() const;
  void setExecutionTimeOffset(double offset) { executionTimeOffset = offset; }
  double getDuration() const;
  std::vector<std::string> getAvailableProperties() const;
  EHEventItem_t* getEventItem() const { return eventItem; }

  // Sort order of instance lists: the earlier execution time first.
  static bool compare(IEventInstance* a, IEventInstance* b);
  // A new empty property value appended to the occurrence's list; null when
  // out of memory (reported).
  static EHPropertyValue_t* createEventProperty(EHEventItem_t* item);
  static void reportNotEnoughMemory();

 private:
  const EHEventDef_t* definition() const;

  bool eventStateBool;
  std::vector<EventPropertyValue*> properties;
  EHEventItem_t* eventItem;
  EventCountValue countValue;
  EHPropertyValue_t propertyKeyRecord;
  EventPropertyValue* propertyKeyValue = nullptr;
  bool momentary;
  double executionTimeOffset = 0;
};

}  // namespace yrkng
