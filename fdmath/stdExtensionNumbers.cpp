// Number readings, rounding, flag reductions, lookups and list arithmetic of
// namespace ext.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/stdExtension.h"

namespace ext {

namespace {

// Runs the C conversion on the trimmed text; the reading fails unless the
// whole text is the number and accept() agrees with the result.
template <class Value, class Convert, class Accept>
Value validatedReading(const std::string& s, bool& bOk, Convert convert, Accept accept) {
  errno = 0;
  std::string text = s;
  trimLeft(text);
  trimRight(text);
  bOk = false;
  if (text.empty()) {
    return Value();
  }
  char* end = nullptr;
  const auto value = convert(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !accept(value)) {
    return Value();
  }
  bOk = true;
  return static_cast<Value>(value);
}

template <class Value>
Value orParseError(Value value, bool ok, const std::string& s, const char* sCaller, const char* target) {
  if (!ok) {
    throw ExceptionString(sCaller, "string \"" + s + "\" cannot be parsed to " + target, "");
  }
  return value;
}

std::vector<int> consecutiveValues(int iFirstValue, std::size_t count) {
  std::vector<int> values;
  for (std::size_t i = 0; i < count; ++i) {
    values.push_back(iFirstValue + static_cast<int>(i));
  }
  return values;
}

void checkPairedSizes(const std::vector<std::string>& vStr, const std::vector<int>& vInt, const char* sCaller) {
  if (vStr.size() != vInt.size()) {
    throw ExceptionString(sCaller,
                          "Input vectors have different size. Size of vStr " + std::to_string(vStr.size()) +
                              ". Size of vInt " + std::to_string(vInt.size()),
                          "");
  }
}

}  // namespace

int string2integer(const std::string& s, bool& bOk, int iBase) {
  return validatedReading<int>(
      s, bOk, [iBase](const char* text, char** end) { return std::strtol(text, end, iBase); },
      [](long value) { return value >= INT_MIN && value <= INT_MAX && errno != ERANGE; });
}

int string2integer(const std::string& s) {
  bool ok = false;
  const int value = string2integer(s, ok, 10);
  return orParseError(value, ok, s, "int ext::string2integer( const std::string &s )", "integer");
}

long long string2longLong(const std::string& s, bool& bOk, int iBase) {
  return validatedReading<long long>(
      s, bOk, [iBase](const char* text, char** end) { return std::strtoll(text, end, iBase); },
      [](long long value) { return !((value == LLONG_MAX || value == LLONG_MIN) && errno == ERANGE); });
}

long long string2longLong(const std::string& s) {
  bool ok = false;
  const long long value = string2longLong(s, ok, 10);
  return orParseError(value, ok, s, "int ext::string2longLong( const std::string &s )", "long long integer");
}

unsigned long long string2unsignedLongLong(const std::string& s, bool& bOk, int iBase) {
  return validatedReading<unsigned long long>(
      s, bOk, [iBase](const char* text, char** end) { return std::strtoull(text, end, iBase); },
      [](unsigned long long value) { return !(value == ULLONG_MAX && errno == ERANGE); });
}

unsigned long long string2unsignedLongLong(const std::string& s) {
  bool ok = false;
  const unsigned long long value = string2unsignedLongLong(s, ok, 10);
  return orParseError(value, ok, s, "int ext::string2unsignedLongLong( const std::string &s )", "long long integer");
}

double string2double(const std::string& s, bool& bOk) {
  return validatedReading<double>(
      s, bOk, [](const char* text, char** end) { return std::strtod(text, end); }, [](double) { return true; });
}

double string2double(const std::string& s) {
  bool ok = false;
  const double value = string2double(s, ok);
  return orParseError(value, ok, s, "double ext::string2double( const std::string &s )", "double");
}

bool isInt(double x) { return x == std::trunc(x); }

int double2int(double x, bool& bOk) {
  // A whole value outside the int range has no int to give.
  bOk = isInt(x) && x >= INT_MIN && x <= INT_MAX;
  return bOk ? static_cast<int>(x) : 0;
}

double roundToFractional(double value, unsigned int nDecimals) {
  const double p = std::pow(10.0, static_cast<double>(nDecimals));
  const double scaled = value * p;
  // So many decimals that the scaling overflows: a double carries none of them,
  // so rounding leaves it as it is (instead of turning it into NaN).
  if (!std::isfinite(scaled)) {
    return value;
  }
  return std::round(scaled) / p;
}

bool all(const std::vector<bool>& v) {
  for (bool flag : v) {
    if (!flag) {
      return false;
    }
  }
  return true;
}

bool any(const std::vector<bool>& v) {
  for (bool flag : v) {
    if (flag) {
      return true;
    }
  }
  return false;
}

int mapStringToInt(const std::string& sStr, const std::vector<std::string>& vStr, const std::vector<int>& vInt) {
  static const char* const sCaller =
      "mapStringToInt( const std::string &sStr, const std::vector<std::string> &vStr, const std::vector<int> &vInt )";
  return withMathsCallerChain(sCaller, [&] {
    checkPairedSizes(vStr, vInt, sCaller);
    for (std::size_t i = 0; i < vStr.size(); ++i) {
      if (vStr[i] == sStr) {
        return vInt[i];
      }
    }
    throw ExceptionInvalidValue<std::string>(sCaller, "vStr", vStr, sStr, "");
  });
}

int mapStringToInt(const std::string& sStr, const std::vector<std::string>& vStr, int iFirstValue) {
  return withMathsCallerChain(
      "int mapStringToInt( const std::string &sStr, const std::vector<std::string> &vStr, int iFirstValue)",
      [&] { return mapStringToInt(sStr, vStr, consecutiveValues(iFirstValue, vStr.size())); });
}

std::string mapIntToString(int iValue, const std::vector<std::string>& vStr, const std::vector<int>& vInt) {
  static const char* const sCaller =
      "std::string ext::mapIntToString( int iValue, const std::vector<std::string> &vStr, const std::vector<int> "
      "&vInt )";
  return withMathsCallerChain(sCaller, [&] {
    checkPairedSizes(vStr, vInt, sCaller);
    for (std::size_t i = 0; i < vInt.size(); ++i) {
      if (vInt[i] == iValue) {
        return vStr[i];
      }
    }
    throw ExceptionInvalidValue<int>(sCaller, "vInt", vInt, iValue, "");
  });
}

std::string mapIntToString(int iValue, const std::vector<std::string>& vStr, int iFirstValue) {
  return withMathsCallerChain(
      "int mapIntToString( int iValue, const std::vector<std::string> &vStr, int iFirstValue)",
      [&] { return mapIntToString(iValue, vStr, consecutiveValues(iFirstValue, vStr.size())); });
}

}  // namespace ext

std::vector<double> operator*(const std::vector<double>& v, double k) {
  std::vector<double> result(v);
  for (double& e : result) {
    e *= k;
  }
  return result;
}

std::vector<double> operator*(double k, const std::vector<double>& v) { return v * k; }

std::vector<double> operator/(const std::vector<double>& v, double k) {
  std::vector<double> result(v);
  for (double& e : result) {
    e /= k;
  }
  return result;
}
