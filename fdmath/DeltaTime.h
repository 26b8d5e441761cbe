/*
 * Declares a duration type around a single double, with arithmetic, ordering and text conversion.
 * Text goes both ways under a DeltaTimePrintInfo, either given directly or built from a format
 * string. Reading ends in str2double, which the text constructors also use.
 */
#pragma once
// A duration of the maths library, held in days (the unit of Time).

#include <iosfwd>
#include <string>

class Time;
class DeltaTimePrintInfo;

class DeltaTime {
public:
  DeltaTime();
  // Not explicit, so a plain number is accepted where a DeltaTime is expected and counts as days:
  // 0.5 means twelve hours.
  DeltaTime(double dDays);
  DeltaTime(const Time& start, const Time& end);
  DeltaTime(std::string sDeltaTime, std::string sFormat);
  DeltaTime(std::string sDeltaTime, const DeltaTimePrintInfo& printInfo);

  double getDouble() const { return dDays; }
  double getS() const;
  operator double() const;

  DeltaTime& operator+=(const DeltaTime& d);
  DeltaTime& operator-=(const DeltaTime& d);
  DeltaTime& operator*=(double k);
  DeltaTime& operator/=(double k);

  std::string getStr(const DeltaTimePrintInfo& printInfo) const;
  std::string getStr(const std::string& sFormat) const;

  // Reads a duration text; the result is in days.
  static double str2double(const std::string& sDeltaTime, const DeltaTimePrintInfo& printInfo);
  // Builds the descriptor from sFormat first, so a refused format throws before the duration text
  // is read.
  static double str2double(const std::string& sDeltaTime, const std::string& sFormat);

private:
  // The only state; a duration of 36 hours is held as 1.5.
  double dDays;
};

DeltaTime operator+(const DeltaTime& a, const DeltaTime& b);
DeltaTime operator-(const DeltaTime& a, const DeltaTime& b);
DeltaTime operator-(const DeltaTime& a);
DeltaTime abs(const DeltaTime& a);
DeltaTime operator*(const double& k, const DeltaTime& d);
DeltaTime operator*(const DeltaTime& d, const double& k);
DeltaTime operator/(const DeltaTime& d, double k);
double operator/(const DeltaTime& a, const DeltaTime& b);
// x divided by the duration in seconds.
double operator/(double x, const DeltaTime& d);

bool operator<(const DeltaTime& a, const DeltaTime& b);
bool operator>(const DeltaTime& a, const DeltaTime& b);
bool operator<=(const DeltaTime& a, const DeltaTime& b);
bool operator>=(const DeltaTime& a, const DeltaTime& b);
bool operator==(const DeltaTime& a, const DeltaTime& b);
bool operator!=(const DeltaTime& a, const DeltaTime& b);
DeltaTime min(const DeltaTime& a, const DeltaTime& b);
DeltaTime max(const DeltaTime& a, const DeltaTime& b);

std::ostream& operator<<(std::ostream& os, const DeltaTime& d);
