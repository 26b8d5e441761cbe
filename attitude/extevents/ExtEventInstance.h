#pragma once

#include <cstdint>
#include <string>

// One occurrence of an external event as the external-event store hands it
// out: when it happens, the state it belongs to and which occurrence of that
// state it is. A plain value; copies are independent.
class ExtEventInstance {
public:
  ExtEventInstance(double time, const std::string& stateName, std::int32_t count);

  void setElements(double time, std::string stateName, std::int32_t count);
  void getElements(double& time, std::string& stateName, std::int32_t& count) const;
  double getEventTime() const { return eventTime; }

private:
  double eventTime;  // seconds past J2000
  std::string stateName;
  std::int32_t count;
};
