#pragma once
// An epoch of the maths library: days since 2000-01-01T00:00:00 on the TDB
// scale. UTC and CRF values are converted through the orbit interface.

#include "fdmath/TimeUnits.h"

#include <iosfwd>
#include <string>

class TimePrintInfo;
class DeltaTime;

class Time {
public:
  Time();
  Time(double dMjd);
  Time(double dMjd, unsigned int iScale);
  Time(int iYear, int iMonth, int iDay, int iHour, int iMinute, double dSecond, unsigned int iScale);
  Time(int iYear, int iDoy, int iHour, int iMinute, double dSecond, unsigned int iScale);
  Time(std::string sTime, unsigned int iScale);
  Time(std::string sTime, std::string sFormat);
  Time(std::string sTime, const TimePrintInfo& printInfo);
  Time(const Time& other);
  Time& operator=(const Time& other);
  Time& operator=(double dMjd);

  const double& getTdb() const { return dTdb; }
  operator double&() { return dTdb; }
  operator double const&() const { return dTdb; }

  double getUtc() const;
  double getCrf() const;
  double getMjd(unsigned int iScale) const;
  void getCal(int& iYear, int& iMonth, int& iDay, int& iHour, int& iMinute, double& dSecond,
              unsigned int iScale) const;
  void getDoy(int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond, unsigned int iScale) const;
  std::string getStr(const TimePrintInfo& printInfo) const;
  std::string getStr(const std::string& sFormat) const;

  Time& operator+=(const DeltaTime& d);
  Time& operator-=(const DeltaTime& d);

private:
  double dTdb;
};

// Scale conversions of day counts.
double construct(double dMjd, unsigned int iScale);
// A TDB day count on a scale: unchanged for TDB, through the orbit interface
// for UTC and CRF; another scale is refused under the caller's text.
double dayCountOnScale(double dTdb, unsigned int iScale, const std::string& sCaller);
double utc2tdb(double x);
double crf2tdb(double x);
double tdb2utc(double x);
double tdb2crf(double x);

bool operator<(const Time& a, const Time& b);
bool operator>(const Time& a, const Time& b);
bool operator<=(const Time& a, const Time& b);
bool operator>=(const Time& a, const Time& b);
bool operator==(const Time& a, const Time& b);
bool operator!=(const Time& a, const Time& b);

// b only when strictly smaller (min) or greater (max) than a; ties give a.
Time min(const Time& a, const Time& b);
Time max(const Time& a, const Time& b);
Time mean(const Time& a, const Time& b);

DeltaTime operator-(const Time& a, const Time& b);
Time operator+(const Time& t, const DeltaTime& d);
Time operator-(const Time& t, const DeltaTime& d);
double operator+(const Time& t, double x);
double operator+(double x, const Time& t);
Time operator*(const Time& t, double x);
Time operator*(double x, const Time& t);

Time roundTdbSeconds(const Time& t);
Time roundTdbMilliSeconds(const Time& t);
Time floorTdbSeconds(const Time& t);
Time floorTdbMilliSeconds(const Time& t);
Time roundUtcSeconds(const Time& t);
Time roundUtcMilliSeconds(const Time& t);
Time floorUtcSeconds(const Time& t);
Time floorUtcMilliSeconds(const Time& t);

Time getCurrentTime();

std::ostream& operator<<(std::ostream& os, const Time& t);
