#include "fdmath/Time.h"

#include "fdmath/DeltaTime.h"
#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/MathConstants.h"
#include "fdmath/OrbIF.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

const std::vector<unsigned int> kScales = {tim::UTC, tim::TDB, tim::CRF};

}  // namespace

double construct(double dMjd, unsigned int iScale) {
  static const std::string sCaller = "Time::Time( double dMjd, unsigned int iScale )";
  return withMathsCallerChain(sCaller, [&]() -> double {
    if (iScale == tim::TDB) return dMjd;
    // CRF values are converted with the UTC routine.
    if (iScale == tim::UTC || iScale == tim::CRF) return OrbIF::utc2tdb(dMjd);
    throw ExceptionInvalidValue<unsigned int>(sCaller, "input argument iScale", kScales, iScale, "");
  });
}

double utc2tdb(double x) { return OrbIF::utc2tdb(x); }
double crf2tdb(double x) { return OrbIF::utc2tdb(x); }
double tdb2utc(double x) { return OrbIF::tdb2utc(x); }
double tdb2crf(double x) { return OrbIF::tdb2utc(x); }

Time::Time() : dTdb(0.0) {}
Time::Time(double dMjd) : dTdb(dMjd) {}
Time::Time(double dMjd, unsigned int iScale) : dTdb(construct(dMjd, iScale)) {}
Time::Time(const Time& other) : dTdb(other.dTdb) {}

Time& Time::operator=(const Time& other) {
  if (this != &other) dTdb = other.dTdb;
  return *this;
}

Time& Time::operator=(double dMjd) {
  dTdb = dMjd;
  return *this;
}

double Time::getUtc() const {
  return withMathsCallerChain("double Time::getUtc()", [&] { return OrbIF::tdb2utc(dTdb); });
}

double Time::getCrf() const {
  return withMathsCallerChain("double Time::getCrf()", [&] { return OrbIF::tdb2utc(dTdb); });
}

double dayCountOnScale(double dTdb, unsigned int iScale, const std::string& sCaller) {
  if (iScale == tim::TDB) return dTdb;
  // CRF values are converted with the UTC routine.
  if (iScale == tim::UTC || iScale == tim::CRF) return OrbIF::tdb2utc(dTdb);
  throw ExceptionInvalidValue<unsigned int>(sCaller, "input argument iScale", kScales, iScale, "");
}

double Time::getMjd(unsigned int iScale) const {
  return dayCountOnScale(dTdb, iScale, "Time::getMjd( unsigned int iScale ) const");
}

Time& Time::operator+=(const DeltaTime& d) {
  dTdb += d.getDouble();
  return *this;
}

Time& Time::operator-=(const DeltaTime& d) {
  dTdb -= d.getDouble();
  return *this;
}

bool operator<(const Time& a, const Time& b) { return a.getTdb() < b.getTdb(); }
bool operator>(const Time& a, const Time& b) { return a.getTdb() > b.getTdb(); }
bool operator<=(const Time& a, const Time& b) { return a.getTdb() <= b.getTdb(); }
bool operator>=(const Time& a, const Time& b) { return a.getTdb() >= b.getTdb(); }
bool operator==(const Time& a, const Time& b) { return a.getTdb() == b.getTdb(); }
bool operator!=(const Time& a, const Time& b) { return a.getTdb() != b.getTdb(); }

Time min(const Time& a, const Time& b) { return b < a ? b : a; }
Time max(const Time& a, const Time& b) { return b > a ? b : a; }
Time mean(const Time& a, const Time& b) { return Time((a.getTdb() + b.getTdb()) * 0.5); }

DeltaTime operator-(const Time& a, const Time& b) { return DeltaTime(a.getTdb() - b.getTdb()); }
Time operator+(const Time& t, const DeltaTime& d) { return Time(t.getTdb() + d.getDouble()); }
Time operator-(const Time& t, const DeltaTime& d) { return Time(t.getTdb() - d.getDouble()); }
double operator+(const Time& t, double x) { return t.getTdb() + x; }
double operator+(double x, const Time& t) { return t.getTdb() + x; }
Time operator*(const Time& t, double x) { return Time(x * t.getTdb()); }
Time operator*(double x, const Time& t) { return Time(x * t.getTdb()); }

namespace {

// Rounds or floors a day count to a whole number of units (DAY or 1000*DAY per
// day), then converts it back to days with the unit's size.
double toWholeUnits(double days, double unitsPerDay, double unitInDays, double (*op)(double)) {
  return op(days * unitsPerDay) * unitInDays;
}

double roundHalfAway(double x) { return std::round(x); }
double floorDown(double x) { return std::floor(x); }

}  // namespace

Time roundTdbSeconds(const Time& t) { return Time(toWholeUnits(t.getTdb(), DAY, S, roundHalfAway), tim::TDB); }
Time roundTdbMilliSeconds(const Time& t) {
  return Time(toWholeUnits(t.getTdb(), DAY * 1000.0, MS, roundHalfAway), tim::TDB);
}
Time floorTdbSeconds(const Time& t) { return Time(toWholeUnits(t.getTdb(), DAY, S, floorDown), tim::TDB); }
Time floorTdbMilliSeconds(const Time& t) {
  return Time(toWholeUnits(t.getTdb(), DAY * 1000.0, MS, floorDown), tim::TDB);
}
Time roundUtcSeconds(const Time& t) { return Time(toWholeUnits(t.getUtc(), DAY, S, roundHalfAway), tim::UTC); }
Time roundUtcMilliSeconds(const Time& t) {
  return Time(toWholeUnits(t.getUtc(), DAY * 1000.0, MS, roundHalfAway), tim::UTC);
}
Time floorUtcSeconds(const Time& t) { return Time(toWholeUnits(t.getUtc(), DAY, S, floorDown), tim::UTC); }
Time floorUtcMilliSeconds(const Time& t) {
  return Time(toWholeUnits(t.getUtc(), DAY * 1000.0, MS, floorDown), tim::UTC);
}

Time getCurrentTime() {
  const std::int64_t n = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t secondsPerDay = static_cast<std::int64_t>(DAY);
  const std::int64_t days = n / secondsPerDay - 10957;  // 1970-01-01 to 2000-01-01
  const std::int64_t seconds = n % secondsPerDay;
  return Time(static_cast<double>(seconds) * S + static_cast<double>(days), tim::UTC);
}
