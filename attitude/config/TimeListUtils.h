#pragma once

#include "attitude/config/StringUtils.h"
#include "attitude/config/TimeUtils.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace utils {
namespace hixUtils {

namespace detail {
// The type of the second parameter of a member function.
template <class Member>
struct SecondParameter;
template <class Class, class Result, class First, class Second>
struct SecondParameter<Result (Class::*)(First, Second)> {
  using type = std::decay_t<Second>;
};
template <class Class, class Result, class First, class Second>
struct SecondParameter<Result (Class::*)(First, Second) const> {
  using type = std::decay_t<Second>;
};
}  // namespace detail

// The earliest and the latest of a list of absolute time texts (milliseconds
// accepted and dropped); 0 for an empty list. Throws on a text that is no time.
double getMinTimeFromStrVec(std::vector<std::string> texts);
double getMaxTimeFromStrVec(std::vector<std::string> texts);

// One line per time step from the start of the profile list (the end itself
// never sampled): the time text and the quaternion x, y, z, w, joined by the
// separator. The list type offers getStartTime, getEndTime and
// getAttitudeValue(time, valueType) with a value whose getQuaternion gives x, y, z, w.
template <class ProfileList>
std::string attitudeProfileListToQuaternionListStr(ProfileList list, double timeStep, const std::string& separator) {
  // The value type that asks for quaternion, rate and acceleration.
  constexpr int kQuaternionRateAndAcceleration = 2;
  const std::string where = "attitudeProfileListToQuaternionListStr: ";
  double start = 0.0;
  double end = 0.0;
  if (!list.getStartTime(start)) throw std::runtime_error(where + "Cannot get start time from attitudeProfileList");
  if (!list.getEndTime(end)) throw std::runtime_error(where + "Cannot get end time from attitudeProfileList");
  if (!(timeStep > 0.0)) throw std::runtime_error(where + "timeStep must be greater than 0");
  if (timeStep > end - start) throw std::runtime_error(where + "timeStep must be smaller than profile duration");

  using ValueType = typename detail::SecondParameter<decltype(&ProfileList::getAttitudeValue)>::type;
  const long count = static_cast<long>((end - start) / timeStep);
  std::string lines;
  for (long k = 0; k < count; ++k) {
    const double time = start + static_cast<double>(k) * timeStep;
    std::string timeText;
    if (!sims::TimeUtils::formatAbsoluteTime(time, timeText, sims::TimeUtils::NO_MSECS, sims::TimeUtils::NO_ZULU)) {
      throw std::runtime_error(where + "Cannot format relative time: " + sims::StringUtils::dblToStr(time));
    }
    const auto value = list.getAttitudeValue(time, static_cast<ValueType>(kQuaternionRateAndAcceleration));
    const double* q = value.getQuaternion();
    lines += timeText;
    for (int component = 0; component < 4; ++component) lines += separator + sims::StringUtils::dblToStr(q[component]);
    lines += "\n";
  }
  return lines;
}

}  // namespace hixUtils
}  // namespace utils
