#pragma once

#include <string>

// The resolution of the session's times, in seconds: they are read and written
// to the millisecond.
inline constexpr double kTimeResolution = 0.001;

// Absolute time of the session: seconds past J2000 (2000-01-01T12:00:00) in
// days of 86400 s without leap seconds, with a text form formed at most once.
class AbsTime {
public:
  AbsTime() = default;
  explicit AbsTime(double seconds) : seconds_(seconds), invalid_(false) {}

  double getSeconds() const { return seconds_; }
  void setSeconds(double seconds);
  void reset();

  // Accepts YYYY-MM-DDThh:mm:ss[.mmm][Z], years 1950 to 2049. On failure only
  // the invalid flag changes.
  void fromString(const std::string& text);
  // The cached text, or the value written as YYYY-MM-DDThh:mm:ssZ; empty (and
  // invalid) when the year cannot be written.
  const std::string& toString();
  bool isValid() const { return !invalid_; }

  // Ephemeris time: seconds plus the toolkit's delta-ET (needs a leap-seconds
  // kernel); the same seconds asked again are not converted again (sims::utcDeltaEt).
  double et() const;
  bool fromTimeStampET(double et);

  bool operator<(const AbsTime& other) const { return seconds_ < other.seconds_; }

private:
  double seconds_ = 0.0;
  std::string text_;
  bool invalid_ = true;
};
