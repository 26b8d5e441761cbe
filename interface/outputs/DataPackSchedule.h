#pragma once

#include <optional>

namespace sims {

// When a data pack takes a step: its first step, then every step at least one
// data-pack time step after the last one taken. The session accepts pack steps
// that are multiples of the simulation step within 0.01 s, so the comparison
// allows the same 0.01 s: a 30.005 s pack on a 10 s simulation takes every
// third step, not every fourth.
class DataPackSchedule {
public:
  static constexpr double kTolerance = 0.01;  // seconds

  explicit DataPackSchedule(double timeStep) : timeStep_(timeStep) {}

  // Nothing taken yet.
  void reset() { last_.reset(); }
  // True, remembering the time, when the step at the time is due.
  bool take(double time) {
    if (last_ && !(time > *last_ && time - *last_ >= timeStep_ - kTolerance)) return false;
    last_ = time;
    return true;
  }

private:
  double timeStep_;
  std::optional<double> last_;
};

}  // namespace sims
