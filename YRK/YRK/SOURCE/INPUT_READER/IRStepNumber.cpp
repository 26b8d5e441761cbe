// Step numbers of comments and statements: "3.1.2", or ".2" continuing the
// step number the file inherited.
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"

namespace {

// The limit is tested after each digit, so the running value never exceeds 999999 and fits an int
// when it is stored.
const long long kMaxSubNumber = 99999;

// The count rises only once the value is stored. On failure the partly filled number is left to
// IRGetStepNumber, which frees it.
bool append(IRStepNumber_t* number, int value) {
  void* grown =
      IRReallocateMemory(number->number, number->nrOfNumbers, static_cast<int>(sizeof(int)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  number->number = static_cast<int*>(grown);
  number->number[number->nrOfNumbers++] = value;
  return true;
}

// A sub-number is stored when the dot after it is met, and the last one at the end of the text:
// "3.1.2" stores 3 and 1 in the loop and 2 after it.
bool parse(const char* text, IRStepNumber_t* number) {
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  long long current = 0;
  bool hasDigits = false;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (YRKIsDigit(c)) {
      current = current * 10 + (c - '0');
      hasDigits = true;
      if (current > kMaxSubNumber) {
        IR_ERROR("Invalid sub-number %s... in step number %s", std::to_string(current).c_str(), text);
        return false;
      }
    } else if (c == '.') {
      // With an inherited 3.1, ".2" gives 3.1.2; without a level or an inherited number it gives
      // just 2.
      if (i == 0) {
        for (int k = 0; level != nullptr && k < level->baseStepNumber.nrOfNumbers; ++k)
          if (!append(number, level->baseStepNumber.number[k])) return false;
        continue;
      }
      if (!hasDigits) {
        IR_ERROR("Missing sub-number in step number %s", text);
        return false;
      }
      if (!append(number, static_cast<int>(current))) return false;
      current = 0;
      hasDigits = false;
    } else {
      const std::string shown = c == '%' ? std::string("%%") : std::string(1, c);
      IR_ERROR("Invalid character %s in step number %s", shown.c_str(), text);
      return false;
    }
  }
  // Empty text, a lone dot and a trailing dot as in "3." end up here.
  if (!hasDigits) {
    IR_ERROR("Missing sub-number in step number %s", text);
    return false;
  }
  return append(number, static_cast<int>(current));
}

}  // namespace

// Whatever the number held before is overwritten without being freed, so callers must not pass one
// that still owns an array. A text that fails to parse leaves the level's last step number
// unchanged.
int IRGetStepNumber(const char* text, IRStepNumber_t* number) {
  number->nrOfNumbers = 0;
  number->number = nullptr;
  if (!parse(text, number)) {
    IRFreeStepNumber(number);
    return 0;
  }
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level != nullptr) {
    IRFreeStepNumber(&level->lastStepNumber);
    if (!IRCopyStepNumber(number, &level->lastStepNumber)) return 0;
  }
  return 1;
}
