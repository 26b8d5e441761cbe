/*
 * Implements a time span that is stored in days and read out in seconds through getS and the
 * conversion to double. The free operators work on getDouble and feed the result back to the
 * constructor, so they stay in the stored unit.
 */
#include "fdmath/DeltaTime.h"

#include "fdmath/Time.h"
#include "fdmath/TimeUnits.h"

#include <cmath>
#include <ostream>

DeltaTime::DeltaTime() : dDays(0.0) {}
DeltaTime::DeltaTime(double days) : dDays(days) {}
// The span is negative when end lies before start.
DeltaTime::DeltaTime(const Time& start, const Time& end) : dDays(end.getTdb() - start.getTdb()) {}

double DeltaTime::getS() const { return dDays / S; }
// Gives seconds, although the constructor from double takes days. Passing a converted span back to
// that constructor would therefore change its length.
DeltaTime::operator double() const { return dDays / S; }

DeltaTime& DeltaTime::operator+=(const DeltaTime& d) {
  dDays += d.dDays;
  return *this;
}
DeltaTime& DeltaTime::operator-=(const DeltaTime& d) {
  dDays -= d.dDays;
  return *this;
}
DeltaTime& DeltaTime::operator*=(double k) {
  dDays *= k;
  return *this;
}
DeltaTime& DeltaTime::operator/=(double k) {
  dDays /= k;
  return *this;
}

DeltaTime operator+(const DeltaTime& a, const DeltaTime& b) { return DeltaTime(a.getDouble() + b.getDouble()); }
DeltaTime operator-(const DeltaTime& a, const DeltaTime& b) { return DeltaTime(a.getDouble() - b.getDouble()); }
DeltaTime operator-(const DeltaTime& a) { return DeltaTime(-a.getDouble()); }
DeltaTime abs(const DeltaTime& a) { return DeltaTime(std::fabs(a.getDouble())); }
DeltaTime operator*(const double& k, const DeltaTime& d) { return DeltaTime(k * d.getDouble()); }
DeltaTime operator*(const DeltaTime& d, const double& k) { return DeltaTime(d.getDouble() * k); }
DeltaTime operator/(const DeltaTime& d, double k) { return DeltaTime(d.getDouble() / k); }
// The unit cancels, so the ratio is a plain number: six hours over two hours is 3.
double operator/(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() / b.getDouble(); }
// Uses seconds, so the result is a rate per second: 10 over a span of two seconds is 5.
double operator/(double x, const DeltaTime& d) { return x / d.getS(); }

bool operator<(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() < b.getDouble(); }
bool operator>(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() > b.getDouble(); }
bool operator<=(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() <= b.getDouble(); }
bool operator>=(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() >= b.getDouble(); }
// Exact comparison without tolerance, so spans reached by different arithmetic can differ in the
// last digits.
bool operator==(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() == b.getDouble(); }
bool operator!=(const DeltaTime& a, const DeltaTime& b) { return a.getDouble() != b.getDouble(); }
// On a tie, min and max both return a.
DeltaTime min(const DeltaTime& a, const DeltaTime& b) { return b < a ? b : a; }
DeltaTime max(const DeltaTime& a, const DeltaTime& b) { return b > a ? b : a; }

std::ostream& operator<<(std::ostream& os, const DeltaTime& d) {
  // The fixed notation and the precision of 12 stay set on the stream after this call.
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.precision(12);
  return os << d.getS() << " [s]";
}
