// The naming rules of GSEP attitude files, which carry the file's flags and version.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Checks a GSEP file name against a fixed layout of 37 characters, reads three flags and a version
// from it, and registers the file. Positions are counted from 1. The values are collected in a
// local record first, so a refused name leaves the list unchanged.
const size_t kLength = 37;

// The character at a position counted from 1.
char at(const char* name, int position) { return name[position - 1]; }

// A flag character: `first` gives 1, the next character 2; 0 when neither.
int flagValue(char c, char first) {
  if (c == first) return 1;
  if (c == first + 1) return 2;
  return 0;
}

bool refuseFlag(const char* format, char c, const char* name) {
  const char shown[2] = {c, '\0'};
  IR_ERROR(format, shown);
  IR_NOTE("In GSEP filename %s", name);
  return false;
}

bool readFlags(const char* name, IRGSEPFile_t* file) {
  for (int position : {5, 12, 21, 28}) {
    if (at(name, position) != '_') {
      IR_ERROR("Invalid naming convention for GSEP file %s", name);
      return false;
    }
  }
  if (at(name, 34) != '.') {
    IR_ERROR("Invalid naming convention for GSEP file %s", name);
    return false;
  }
  // The letters P, N and H each stand before their flag: "P1N0H2" at positions 15 to 20 gives the
  // values 2, 1 and 2.
  if (at(name, 15) != 'P' || at(name, 17) != 'N' || at(name, 19) != 'H') {
    IR_ERROR("Invalid flags definition for GSEP file %s", name);
    return false;
  }
  file->eclipticFlag = flagValue(at(name, 16), '0');
  if (file->eclipticFlag == 0) return refuseFlag("Invalid ecliptic flag %s expected [0|1]", at(name, 16), name);
  file->northFlag = flagValue(at(name, 18), '0');
  if (file->northFlag == 0) return refuseFlag("Invalid north flag %s expected [0|1]", at(name, 18), name);
  file->hgaFlag = flagValue(at(name, 20), '1');
  if (file->hgaFlag == 0) return refuseFlag("Invalid HGA flag %s expected [1|2]", at(name, 20), name);
  // Offset 28 is position 29, the first one after the last underscore. "00123" gives 123, and five
  // digits can't overflow an int.
  const std::string version(name + 28, 5);
  file->version = 0;
  for (char c : version) {
    if (!YRKIsDigit(c)) {
      IR_ERROR("Invalid version %s expected 5 digits", version.c_str());
      IR_NOTE("In GSEP filename %s", name);
      return false;
    }
    file->version = file->version * 10 + (c - '0');
  }
  return true;
}

}  // namespace

int IRCheckGSEPFileName(const char* fileName) {
  // The length comes first because the checks after it read fixed positions. The whole string
  // counts, including any directory part.
  if (std::strlen(fileName) != kLength) {
    IR_ERROR("Invalid length of GSEP filename %s", fileName);
    return 0;
  }
  IRGSEPFile_t candidate{};
  if (!readFlags(fileName, &candidate)) return 0;
  for (int i = 0; i < IRNrOfGSEPFiles; ++i) {
    const IRGSEPFile_t* known = IRGSEPFile[i];
    // Two names are duplicates when flags and version agree, even if their other characters
    // differ.
    if (known->eclipticFlag == candidate.eclipticFlag && known->northFlag == candidate.northFlag &&
        known->hgaFlag == candidate.hgaFlag && known->version == candidate.version) {
      IR_ERROR("Duplicated flags found for GSEP file %s", fileName);
      IR_NOTE("An equivalent GSEP file already exists");
      return 0;
    }
  }
  IRGSEPFile_t* file = IRNewRecord(IRGSEPFile, IRNrOfGSEPFiles);
  if (file == nullptr) return 0;
  *file = candidate;
  // The name is copied after the record assignment, which would otherwise overwrite it.
  YRKSafeStrCopy(file->fileName, sizeof file->fileName, fileName);
  return 1;
}
