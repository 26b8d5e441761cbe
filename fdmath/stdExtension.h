#pragma once

#include <string>
#include <vector>

#include "fdmath/StreamText.h"

// Text, path, file, number and lookup helpers of the maths library, and the
// conversions between values and text under a format code.
namespace ext {

// Blanks here are space, tab and line feed.
void trimLeft(std::string& s);
void trimRight(std::string& s);
void trim(std::string& s);
void toUpper(std::string& s);
void toLower(std::string& s);
// The text before the first marker character, trimmed.
std::string getContent(std::string s, const std::string& sMarkers);
std::size_t countWords(const std::string& s);
// Inclusive index range; negative indices count from the end.
std::string substr(const std::string& sString, const int iIndexStart, const int iIndexEnd);

// Pieces as a line reader with that delimiter delivers them.
std::vector<std::string> split(const std::string& str, char delimiter);
// Splits at any character of sDelim.
std::vector<std::string> split(const std::string& str, const std::string& sDelim, bool bKeepEmpty);
// Splits at each occurrence of the whole sDelim.
std::vector<std::string> splitByString(const std::string& str, const std::string& sDelim, bool bKeepEmpty);
std::vector<std::string> splitByWhitespaces(const std::string& str);
// The text between the first sDelimBeg and the last sDelimEnd.
std::string getEnclosedString(const std::string& str, const std::string& sDelimBeg, const std::string& sDelimEnd);
// Replaces the first occurrence; false when there is none.
bool replace(std::string& str, const std::string& toReplace, const std::string& replaceWith);
void replaceAll(std::string& str, const std::string& toReplace, const std::string& replaceWith);

bool isReadable(const std::string& sPath);
void getDirnameAndBasename(const std::string& sPath, std::string& sDirname, std::string& sBasename);
std::string getDirname(const std::string& sPath);
std::string getBasename(const std::string& sPath);
std::string getFileExtension(const std::string& sFilename);
bool areFilesIdentical(const std::string& sFilepath1, const std::string& sFilepath2);
// Returns at once.
void sleep(unsigned int seconds);
void waitForEnterKeystroke();

// Validating readings: the whole trimmed text must be the number. The forms
// with bOk never raise; the others raise on failure.
int string2integer(const std::string& s, bool& bOk, int iBase);
int string2integer(const std::string& s);
long long string2longLong(const std::string& s, bool& bOk, int iBase);
long long string2longLong(const std::string& s);
unsigned long long string2unsignedLongLong(const std::string& s, bool& bOk, int iBase);
unsigned long long string2unsignedLongLong(const std::string& s);
double string2double(const std::string& s, bool& bOk);
double string2double(const std::string& s);

bool isInt(double x);
int double2int(double x, bool& bOk);
double roundToFractional(double value, unsigned int nDecimals);
bool all(const std::vector<bool>& v);
bool any(const std::vector<bool>& v);

int mapStringToInt(const std::string& sStr, const std::vector<std::string>& vStr, const std::vector<int>& vInt);
int mapStringToInt(const std::string& sStr, const std::vector<std::string>& vStr, int iFirstValue);
std::string mapIntToString(int iValue, const std::vector<std::string>& vStr, const std::vector<int>& vInt);
std::string mapIntToString(int iValue, const std::vector<std::string>& vStr, int iFirstValue);

bool isFormatInteger(const std::string& sFormat);
bool isFormatReal(const std::string& sFormat);
bool isFormatString(const std::string& sFormat);

// The text of a value under a format code (empty: the stream defaults). For
// types without a formatted writer (vectors, matrices, flag lists) the format
// is not used and the text is what the type's inserter writes.
template <class T>
std::string toString(const T& t, const std::string& sFormat = "") {
  static_cast<void>(sFormat);
  return streamText(t);
}
template <> std::string toString<int>(const int& t, const std::string& sFormat);
template <> std::string toString<unsigned int>(const unsigned int& t, const std::string& sFormat);
template <> std::string toString<long>(const long& t, const std::string& sFormat);
template <> std::string toString<unsigned long>(const unsigned long& t, const std::string& sFormat);
template <> std::string toString<long long>(const long long& t, const std::string& sFormat);
template <> std::string toString<unsigned long long>(const unsigned long long& t, const std::string& sFormat);
template <> std::string toString<float>(const float& t, const std::string& sFormat);
template <> std::string toString<double>(const double& t, const std::string& sFormat);
template <> std::string toString<long double>(const long double& t, const std::string& sFormat);
template <> std::string toString<std::string>(const std::string& t, const std::string& sFormat);

// A value read back from text; only integer readings use the format code,
// whose type letters choose the base.
template <class T>
T fromString(const std::string& sValue, const std::string& sFormat);
template <> bool fromString<bool>(const std::string& sValue, const std::string& sFormat);
template <> int fromString<int>(const std::string& sValue, const std::string& sFormat);
template <> long fromString<long>(const std::string& sValue, const std::string& sFormat);
template <> unsigned int fromString<unsigned int>(const std::string& sValue, const std::string& sFormat);
template <> unsigned long fromString<unsigned long>(const std::string& sValue, const std::string& sFormat);
template <> long long fromString<long long>(const std::string& sValue, const std::string& sFormat);
template <> unsigned long long fromString<unsigned long long>(const std::string& sValue, const std::string& sFormat);
template <> float fromString<float>(const std::string& sValue, const std::string& sFormat);
template <> double fromString<double>(const std::string& sValue, const std::string& sFormat);
template <> long double fromString<long double>(const std::string& sValue, const std::string& sFormat);
template <> std::string fromString<std::string>(const std::string& sValue, const std::string& sFormat);

}  // namespace ext

std::vector<double> operator*(const std::vector<double>& v, double k);
std::vector<double> operator*(double k, const std::vector<double>& v);
std::vector<double> operator/(const std::vector<double>& v, double k);
