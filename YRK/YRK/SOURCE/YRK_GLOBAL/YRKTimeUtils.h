#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Date and time texts of the POR, ITL, MDB and PTR families. Absolute dates are
// seconds past J2000 (2000-01-01T12:00:00) in days of 86400 s; relative times
// are seconds.

typedef enum { YRK_ABSOLUTE_TIME = 0, YRK_RELATIVE_TIME = 1 } YRKTimeType_t;

typedef enum {
  YRK_TIME_FORMAT_POR = 0,
  YRK_TIME_FORMAT_POR_FULL_YEAR = 1,
  YRK_TIME_FORMAT_ITL = 2,
  YRK_TIME_FORMAT_MDB = 3,
  YRK_TIME_FORMAT_PTR = 4
} YRKTimeFormat_t;

extern int YRKInputAllowMilliSecs;
extern int YRKOutputAllowMilliSecs;
extern int YRKOutputFullJulianDate;

extern const int YRK_DAYS_IN_MONTH[12];
extern const char* const YRK_MONTH_NAME[12];
extern const double YRK_LEAP_SECONDS[28];

// Gregorian calendar; months count from 1.
bool YRKIsLeapYear(int year);
int YRKDaysInYear(int year);
int YRKDaysInMonth(int year, int month);

// Input.
// The forms YRKCheckIfDateTime reads, said to a planner whose time it refused
// (one who wrote 24:00:00 to mean midnight).
extern const char* const YRK_TIME_FORMS_TEXT;
YRKBool_t YRKCheckIfDateTime(const char* text, YRKTimeType_t* type, YRKTimeFormat_t* format, double* value);
YRKBool_t YRKConvertDateTime(const char* text, const YRKTimeType_t* type, const YRKTimeFormat_t* format, double* value);
void YRKSetTimeResolution(int inputMilliSecs, int outputMilliSecs);
void YRKGetTimeResolution(int* inputMilliSecs, int* outputMilliSecs);
YRKBool_t YRKCheckIfPORDate(const char* text, double* value);
YRKBool_t YRKCheckIfITLDate(const char* text, double* value);
YRKBool_t YRKCheckIfMDBDate(const char* text, double* value);
YRKBool_t YRKCheckIfPTRDate(const char* text, double* value);
YRKBool_t YRKCheckIfPORTime(const char* text, double* value);
YRKBool_t YRKCheckIfITLTime(const char* text, double* value);
YRKBool_t YRKCheckIfMDBTime(const char* text, double* value);
YRKBool_t YRKCheckIfPTRTime(const char* text, double* value);
YRKBool_t YRKDateToJulian(int year, int month, int day, double* value);

// Output. Texts are at most 87 characters; callers' buffers hold 88.
int YRKFormatDateValue(YRKTimeFormat_t format, int aligned, int compact, char* text, double date);
int YRKFormatDateValueWithMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double date);
int YRKFormatDateValueWithNoMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double date);
int YRKPrintDateValue(YRKTimeFormat_t format, int aligned, int compact, FILE* file, double date);
int YRKFormatTimeValue(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds);
int YRKFormatTimeValueWithMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds);
int YRKFormatTimeValueWithNoMs(YRKTimeFormat_t format, int aligned, int compact, char* text, double seconds);
int YRKPrintTimeValue(YRKTimeFormat_t format, int aligned, int compact, FILE* file, double seconds);
void YRKSplitDateTime(double* dayStart, double* secondsOfDay, double date);
double YRKDateTimeTDBToUTC(double tdb);
void YRKSetOutputFullJulian(int fullJulian);

// The number of day digits of relative times comes from the engine setting
// NUMBER_OF_DAY_DIGITS; the configuration reader installs its getter here
// (3 until then). Values above 9 are taken as 9.
void YRKSetDayDigitsSource(unsigned (*source)());
