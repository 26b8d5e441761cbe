#pragma once

#include <cstdint>
#include <string>

// Text-to-value conversions of the attitude configuration. The conversions
// throw std::runtime_error; the date functions answer false and leave their
// output unchanged.
namespace utils {
namespace parse {

// "true" or "false" in any letter case.
bool parseBool(const std::string& text);
// A base-10 integer filling the whole text (leading white space and a sign
// allowed) and within 32 bits; a larger one is refused rather than wrapped.
int32_t parseInt(const std::string& text);
bool isInt(const std::string& text);
// A floating-point number filling the whole text.
double parseDouble(const std::string& text);
bool isDouble(const std::string& text);

// A day-of-year date "YYYY-DDDThh:mm:ss[.f]Z" (or a one- or two-digit year
// after 2000) into absolute time.
bool parsePORDate(const char* text, double& time);
// Absolute time of 00:00:00 of the date, for the years 1950 to 2049.
bool YRKDateToJulian(int32_t year, int32_t month, int32_t day, double& time);
bool YRKIsLeapYear(int32_t year);
int32_t YRKSecondsInYear(int32_t year);

}  // namespace parse
}  // namespace utils
