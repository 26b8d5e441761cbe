#pragma once

#include <iosfwd>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

namespace yrkng {

// A step profile of one resource over an observation: (time, value) pairs,
// times in seconds from the observation start, each value holding until the
// next pair's time (the last for ever). The data-flow index is -1 for the
// experiment's own resource.
class ResourceEnvelope {
 public:
  void addValuePair(double time, double value);
  int getDataFlowIndex() const { return dataFlowIndex; }
  void setDataFlowIndex(int index) { dataFlowIndex = index; }
  size_t size() const { return times.size(); }
  double getTime(size_t index) const { return times[index]; }
  double getValue(size_t index) const { return values[index]; }
  // 0 before the first pair.
  double getEnvelopeValue(double x) const;
  // Also triggers each pair once, in the first step reaching it: the pairs
  // timed in (x - step, x] (exactly at x when the step is not positive) set
  // the flag and their values are summed into triggeredValue. Both are left
  // untouched when none is.
  double getTriggeredEnvelopeValue(double x, double step, YRKBool_t* triggered, double* triggeredValue) const;
  // The pairs in the resource baseline file's envelope form: one pair a line,
  // every line but the last ending in " \"; the caller ends the last line.
  void writeToFile(std::ostream& stream) const;

 private:
  // Index of the pair in force at x; -1 when none.
  long inForce(double x) const;

  std::vector<double> times;
  std::vector<double> values;
  int dataFlowIndex = -1;
};

}  // namespace yrkng
