#include "attitude/config/TimeListUtils.h"

namespace utils {
namespace hixUtils {

namespace {

// Folds the parsed times with `pick`. The first time starts the fold, so a
// time of exactly J2000 noon counts like any other.
template <class Pick>
double foldTimes(const std::vector<std::string>& texts, const std::string& caller, Pick pick) {
  double result = 0.0;
  bool first = true;
  for (size_t index = 0; index < texts.size(); ++index) {
    double time = 0.0;
    if (!sims::TimeUtils::parseAbsoluteTime(texts[index], time, sims::TimeUtils::PARSE_MSECS,
                                            sims::TimeUtils::NO_MSECS, sims::TimeUtils::NO_ZULU)) {
      throw std::runtime_error(caller + ": Cannot parse absolute time for index: " + std::to_string(index));
    }
    result = first ? time : pick(result, time);
    first = false;
  }
  return result;
}

}  // namespace

double getMinTimeFromStrVec(std::vector<std::string> texts) {
  return foldTimes(texts, "getMinTimeFromStrVec", [](double a, double b) { return std::min(a, b); });
}

double getMaxTimeFromStrVec(std::vector<std::string> texts) {
  return foldTimes(texts, "getMaxTimeFromStrVec", [](double a, double b) { return std::max(a, b); });
}

}  // namespace hixUtils
}  // namespace utils
