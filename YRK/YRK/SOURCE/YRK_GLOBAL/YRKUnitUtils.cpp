#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKErrorBuffer.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/Environment.h"

YRKUnitDef_t** YRKUnitDef = nullptr;
int YRKNrOfUnitDefs = 0;
int YRKUnitsErrorFound = 0;

namespace {

const char* const kDefaultFileName = "units.def";
const char* const kEnvironment = "YRK_DATA";
const char* const kErrorPrefix = "YRKUnitUtils: Error: ";
const char* const kInfoPrefix = "   Info: ";

char baseDirectory[YRK_DIRECTORY_LIST_SIZE] = "";
bool baseDirectorySet = false;
std::string fileName = kDefaultFileName;
FILE* errorFile = nullptr;
// The first line of the last failure, with its place when it has one.
std::string unitsFailure;

// The definitions live on the heap while the globals pointing at them go with
// the module's code: a host that unloads the library (or a program that ends)
// releases them here instead of leaving them behind.
struct DefinitionsRelease {
  DefinitionsRelease() = default;
  DefinitionsRelease(const DefinitionsRelease&) = delete;
  DefinitionsRelease& operator=(const DefinitionsRelease&) = delete;
  ~DefinitionsRelease() { YRKUnitUtilsCleanup(); }
} definitionsRelease;

// Report lines go out only when an error file was chosen (the library never
// chooses one: the error flag is then the whole report).
void report(const std::vector<std::string>& lines) {
  if (errorFile == nullptr) return;
  for (size_t i = 0; i < lines.size(); ++i)
    YRKEmitLine(errorFile, ((i == 0 ? kErrorPrefix : kInfoPrefix) + lines[i]).c_str());
}

std::string at(int line) { return std::string("In file ") + fileName + " at line " + std::to_string(line); }

// Two definitions whose labels differ only in case make the later one
// unreachable; say so wherever lines can be seen.
void warnClash(const char* unit, int line) {
  const int earlier = YRKFindUnitDefIndex(unit);
  if (earlier < 0) return;
  const std::string text = std::string("YRKUnitUtils: Warning: Unit ") + unit + " clashes with unit " +
                           YRKUnitDef[earlier]->unitText + " (labels compare without case); the first is used";
  // Like every message of the reader, only once a caller chose an error file.
  if (errorFile == nullptr) return;
  YRKEmitLine(errorFile, text.c_str());
  YRKEmitLine(errorFile, (kInfoPrefix + at(line)).c_str());
}

bool fail(const std::vector<std::string>& lines) {
  report(lines);
  YRKUnitsErrorFound = 1;
  const std::string trace = "In file ";
  unitsFailure = lines[0];
  if (lines.size() > 1 && lines[1].rfind(trace, 0) == 0)
    unitsFailure += " (in file " + lines[1].substr(trace.size()) + ")";
  return false;
}

std::vector<std::string> words(const char* line) {
  std::vector<std::string> result;
  std::string current;
  for (const char* c = line;; ++c) {
    if (*c == ' ' || *c == '\t' || *c == '\0') {
      if (!current.empty()) result.push_back(current);
      current.clear();
      if (*c == '\0') break;
    } else {
      current += *c;
    }
  }
  return result;
}

// Optional sign, digits with an optional point, optional exponent, read from
// the start of the word; whatever follows the number is ignored.
bool readFactor(const std::string& word, double* factor) {
  const char* text = word.c_str();
  const char* c = text;
  if (*c == '+' || *c == '-') ++c;
  const char* digitsStart = c;
  while ((*c >= '0' && *c <= '9') || *c == '.') ++c;
  if (c == digitsStart || (c == digitsStart + 1 && *digitsStart == '.')) return false;
  char* end = nullptr;
  *factor = std::strtod(std::string(text, static_cast<size_t>(c - text)).c_str(), &end);
  if ((*c == 'e' || *c == 'E')) {
    const char* e = c + 1;
    if (*e == '+' || *e == '-') ++e;
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') ++e;
      *factor = std::strtod(std::string(text, static_cast<size_t>(e - text)).c_str(), &end);
    }
  }
  return true;
}

bool append(const std::vector<std::string>& parts, double factor) {
  YRKUnitDef_t** grown =
      static_cast<YRKUnitDef_t**>(YRKReallocateMemory(YRKUnitDef, sizeof(YRKUnitDef_t*) * (YRKNrOfUnitDefs + 1)));
  if (grown == nullptr) {
    YRKUnitUtilsCleanup();
    return fail({"Out of memory"});
  }
  YRKUnitDef = grown;
  YRKUnitDef_t* definition = static_cast<YRKUnitDef_t*>(YRKAllocateMemory(YRK_MEMORY_USER_YRK, sizeof(YRKUnitDef_t)));
  if (definition == nullptr) return fail({"Out of memory"});
  YRKSetFileLineTrace(definition, __FILE__, __LINE__);
  YRKSafeStrCopy(definition->unitText, sizeof definition->unitText, parts[0].c_str());
  YRKSafeStrCopy(definition->unitSet, sizeof definition->unitSet, parts[1].c_str());
  definition->factor = factor;
  YRKUnitDef[YRKNrOfUnitDefs++] = definition;
  return true;
}

bool readLine(YRKLine_t& read, int number) {
  if (YRKLineIsFull(&read)) return fail({"Input line too long", at(number)});
  // A NUL byte would end the line there and drop what follows unseen.
  if (YRKLineHoldsNul(&read)) return fail({"Input line holds a NUL character", at(number)});
  char* line = read.text;
  char* comment = std::strchr(line, '#');
  if (comment != nullptr) *comment = '\0';
  YRKTrimLineEnd(line);
  if (line[0] == '\0') return true;
  const std::vector<std::string> parts = words(line);
  if (parts.size() != 3)
    return fail({"Invalid number of components", at(number), "Format: <unit text> <unit set> <factor>"});
  double factor = 0.0;
  // A zero or infinite factor would turn every conversion into 0, infinity or
  // NaN; a negative one would turn every quantity of the set (power, rates,
  // durations, sizes) negative.
  if (!readFactor(parts[2], &factor) || factor <= 0.0 || !std::isfinite(factor))
    return fail({"Invalid conversion factor " + parts[2], at(number)});
  char label[YRK_LABEL_SIZE];
  YRKSafeStrCopy(label, sizeof label, parts[0].c_str());
  warnClash(label, number);
  return append(parts, factor);
}

bool chooseDirectory() {
  if (baseDirectorySet) return true;
  const auto environment = qent::environmentVariable(kEnvironment);
  if (environment && environment->size() >= YRK_DIRECTORY_LIST_SIZE)
    return fail({std::string("Too long environment variable ") + kEnvironment});
  YRKUnitsSetBaseDir(environment ? environment->c_str() : ".");
  return true;
}

}  // namespace

void YRKUnitsSetBaseDir(const char* directory) {
  if (std::strlen(directory) >= YRK_DIRECTORY_LIST_SIZE) {
    char shown[YRK_DIRECTORY_LIST_SIZE + 4];
    YRKEllipsis(shown, sizeof shown, directory, 476);
    report({std::string("Too long base directory pathname ") + shown});
    return;
  }
  YRKSafeStrCopy(baseDirectory, sizeof baseDirectory, directory);
  baseDirectorySet = true;
}

void YRKUnitsSetFileName(const char* name) {
  // Kept whole: a name too long for the opener fails the opening, naming it.
  fileName = name == nullptr || name[0] == '\0' ? kDefaultFileName : name;
}

void YRKUnitsSetErrorFile(FILE* file) { errorFile = file; }

void YRKUnitUtilsInitialise() {
  YRKUnitsErrorFound = 0;
  unitsFailure.clear();
  if (YRKNrOfUnitDefs > 0) return;
  if (!chooseDirectory()) return;
  FILE* file = YRKFileOpen(baseDirectory, fileName.c_str(), 0);
  if (file == nullptr) {
    fail({std::string("Can not open units definition file ") + fileName +
              YRKReadFailureAfterName(baseDirectory, fileName.c_str()),
          std::string("In base directory ") + baseDirectory,
          std::string("Check if environment variable ") + kEnvironment + " defined"});
    return;
  }
  YRKLine_t line;
  int number = 0;
  while (YRKReadLine(file, &line)) {
    if (!readLine(line, ++number)) break;
  }
  YRKFileClose(file);
}

YRKBool_t YRKUnitUtilsHasError() { return YRKUnitsErrorFound != 0 ? 1 : 0; }

const char* YRKUnitUtilsLastFailure() { return unitsFailure.c_str(); }

void YRKUnitUtilsCleanup() {
  for (int i = 0; i < YRKNrOfUnitDefs; ++i) YRKFreeMemory(YRKUnitDef[i]);
  YRKFreeMemory(YRKUnitDef);
  YRKUnitDef = nullptr;
  YRKNrOfUnitDefs = 0;
}

int YRKFindUnitDefIndex(const char* unit) {
  for (int i = 0; i < YRKNrOfUnitDefs; ++i)
    if (YRKCompareLabels(YRKUnitDef[i]->unitText, unit)) return i;
  return -1;
}

YRKBool_t YRKConvertValue(const char* fromUnit, const char* toUnit, double* result, double value) {
  if (fromUnit[0] == '\0') {
    *result = value;
    return 1;
  }
  if (toUnit[0] == '\0') return 0;
  const int from = YRKFindUnitDefIndex(fromUnit);
  const int to = YRKFindUnitDefIndex(toUnit);
  if (from < 0 && to < 0) {
    if (!YRKCompareLabels(fromUnit, toUnit)) return 0;
    *result = value;
    return 1;
  }
  if (from < 0 || to < 0) return 0;
  if (!YRKCompareLabels(YRKUnitDef[from]->unitSet, YRKUnitDef[to]->unitSet)) return 0;
  const double fromFactor = YRKUnitDef[from]->factor;
  const double toFactor = YRKUnitDef[to]->factor;
  double converted = value * fromFactor / toFactor;
  // The product alone may overflow where the result does not.
  if (std::isinf(converted)) converted = value * (fromFactor / toFactor);
  // A finite value that does not fit the target unit is refused like an
  // incompatible unit, so that the caller reports it, instead of passing on as
  // infinity.
  if (std::isinf(converted) && !std::isinf(value)) return 0;
  *result = converted;
  return 1;
}

int YRKGetNrOfUnitsInSet(const char* unit) {
  const int index = YRKFindUnitDefIndex(unit);
  if (index < 0) return 0;
  int count = 0;
  for (int i = 0; i < YRKNrOfUnitDefs; ++i)
    if (YRKCompareLabels(YRKUnitDef[i]->unitSet, YRKUnitDef[index]->unitSet)) ++count;
  return count;
}

YRKUnitDef_t* YRKGetUnitInSet(const char* unit, int n) {
  const int index = YRKFindUnitDefIndex(unit);
  if (index < 0 || n < 0) return nullptr;
  for (int i = 0; i < YRKNrOfUnitDefs; ++i) {
    if (!YRKCompareLabels(YRKUnitDef[i]->unitSet, YRKUnitDef[index]->unitSet)) continue;
    if (n-- == 0) return YRKUnitDef[i];
  }
  return nullptr;
}
