#pragma once

namespace yrkng {

// Where the stores and report writers learn the step length and the current date.
class ITimeKeeper {
public:
  virtual ~ITimeKeeper() = default;
  // Seconds the current step's data are written over: from this step up to
  // the next one, inside the period (0 at a step at the period's end).
  virtual double getTimestepDuration() = 0;
  // Absolute date, seconds on the executor's time scale.
  virtual double getCurrentDateTime() = 0;
};

// The executor's own booking interval and date, read at each call.
class YRKNGTimeKeeper : public ITimeKeeper {
public:
  double getTimestepDuration() override;
  double getCurrentDateTime() override;
};

}  // namespace yrkng
