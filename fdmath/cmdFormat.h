#pragma once

#include <string>

// Splits a format code such as "F10.3", "E12.4E3" or "(I5)" into its type
// letters, zero fill, width, digit count and exponent digits (0 when not
// given). bFill is written only when the code holds a digit.
void getFormat(const std::string& sFormat, std::string& sType, bool& bFill, unsigned int& iNb1, unsigned int& iNb2,
               unsigned int& iNb3);

// The fields of a format code, as getFormat gives them (zero fill false when
// the code holds no digit).
struct FormatFields {
  std::string type;
  bool fill = false;
  unsigned int width = 0;
  unsigned int digits = 0;
  unsigned int exponentDigits = 0;
};
FormatFields splitFormat(const std::string& sFormat);

// Formatted writers and readers behind ext::toString and ext::fromString.
template <class T>
std::string integerToString(const T& t, const std::string& sFormat);
template <class T>
std::string realToString(const T& t, const std::string& sFormat);
template <class T>
std::string stringToString(const T& t, const std::string& sFormat);
template <class T>
void integerFromString(const std::string& sValue, const std::string& sFormat, T& t);
template <class T>
void realFromString(const std::string& sValue, const std::string& sFormat, T& t);
