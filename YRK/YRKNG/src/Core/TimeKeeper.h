#pragma once

namespace yrkng {

// Where the stores and report writers learn the step length and the current date.
class ITimeKeeper {
public:
  virtual ~ITimeKeeper() = default;
  // Seconds.
  virtual double getTimestepDuration() = 0;
  // Absolute date, seconds on the executor's time scale.
  virtual double getCurrentDateTime() = 0;
};

// The executor's own step length and date, read at each call.
class YRKNGTimeKeeper : public ITimeKeeper {
public:
  double getTimestepDuration() override;
  double getCurrentDateTime() override;
};

}  // namespace yrkng
