#include "interface/time/AbsTime.h"

#include "attitude/config/TimeUtils.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/EphemerisTime.h"

using sims::TimeUtils;

void AbsTime::setSeconds(double seconds) {
  if (seconds == seconds_) return;  // a NaN on either side counts as a change
  seconds_ = seconds;
  text_.clear();
  invalid_ = false;
}

void AbsTime::reset() {
  seconds_ = 0.0;
  text_.clear();
  invalid_ = true;
}

void AbsTime::fromString(const std::string& text) {
  double value = 0.0;
  if (!TimeUtils::parseAbsoluteTime(text, value, TimeUtils::PARSE_MSECS, TimeUtils::USE_MSECS, TimeUtils::USE_ZULU)) {
    invalid_ = true;
    return;
  }
  setSeconds(value);
  text_ = text;
  invalid_ = false;
}

const std::string& AbsTime::toString() {
  if (!text_.empty()) return text_;
  std::string formatted;
  if (TimeUtils::formatAbsoluteTime(seconds_, formatted, TimeUtils::NO_MSECS, TimeUtils::USE_ZULU)) {
    text_ = formatted;
    invalid_ = false;
  } else {
    invalid_ = true;
  }
  return text_;
}

double AbsTime::et() const {
  SpiceDouble delta = 0.0;
  sims::utcDeltaEt(seconds_, &delta);
  return seconds_ + delta;
}

bool AbsTime::fromTimeStampET(double et) {
  SpiceDouble delta = 0.0;
  deltet_c(et, "et", &delta);
  setSeconds(et - delta);
  return true;
}
