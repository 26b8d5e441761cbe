#pragma once
// Calendar, day-of-year and day-count conversions of the maths library's time
// scale (days since 2000-01-01T00:00:00, 86400 s per day, no leap seconds).

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool isGregorianLeapYear(int year);

double cal2mjd(int year, int month, int day, int hour, int minute, double second);
double doy2mjd(int iYear, int iDoy, int iHour, int iMinute, double dSecond);
double cal2mjd(int iYear, int iDoy, int iHour, int iMinute, double dSecond);
void mjd2cal(double dMjd, int& iYear, int& iMonth, int& iDay, int& iHour, int& iMinute, double& dSecond);
void mjd2doy(double dMjd, int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond);
void mjd2cal(double dMjd, int& iYear, int& iDoy, int& iHour, int& iMinute, double& dSecond);
void cal2doy(int iYear, int iMonth, int iDay, int& iDoy);
void doy2cal(int iYear, int iDoy, int& iMonth, int& iDay);
void doy2doyRound(unsigned int iSecNumFractionalDigits, int& iYear, int& iDoy, int& iHour, int& iMinute,
                  double& dSecond);
void cal2calRound(unsigned int iSecNumFractionalDigits, int& iYear, int& iMonth, int& iDay, int& iHour,
                  int& iMinute, double& dSecond);
