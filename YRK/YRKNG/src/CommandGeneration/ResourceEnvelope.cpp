#include "YRK/YRKNG/src/CommandGeneration/ResourceEnvelope.h"

#include <iomanip>
#include <ostream>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace yrkng {

void ResourceEnvelope::addValuePair(double time, double value) {
  times.push_back(time);
  values.push_back(value);
}

long ResourceEnvelope::inForce(double x) const {
  size_t next = 0;
  while (next < times.size() && !(times[next] > x)) ++next;
  return static_cast<long>(next) - 1;
}

double ResourceEnvelope::getEnvelopeValue(double x) const {
  const long pair = inForce(x);
  return pair < 0 ? 0.0 : values[static_cast<size_t>(pair)];
}

double ResourceEnvelope::getTriggeredEnvelopeValue(double x, double step, YRKBool_t* triggered,
                                                   double* triggeredValue) const {
  // A step that passes a pair's time without landing on it still triggers the
  // pair: data volumes are amounts, lost if missed.
  double sum = 0.0;
  bool reached = false;
  for (size_t i = 0; i < times.size(); ++i) {
    const bool inStep = step > 0.0 ? x - step < times[i] && times[i] <= x : times[i] == x;
    if (!inStep) continue;
    sum += values[i];
    reached = true;
  }
  if (reached) {
    *triggered = 1;
    *triggeredValue = sum;
  }
  return getEnvelopeValue(x);
}

void ResourceEnvelope::writeToFile(std::ostream& stream) const {
  for (size_t i = 0; i < times.size(); ++i) {
    char time[64] = "";
    YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 1, time, times[i]);
    stream << time << ' ' << std::fixed << std::setprecision(10) << values[i];
    if (i + 1 < times.size()) stream << " \\" << std::endl;
  }
}

}  // namespace yrkng
