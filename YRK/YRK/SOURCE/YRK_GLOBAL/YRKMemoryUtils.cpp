#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const char* const YRKMemoryUserMnemonic[7] = {"YRK", "CR ", "DR ", "IR ", "EH ", "MH ", "TE "};
const char* const YRKMemoryUserMnemonic2[7] = {"YRK", "CR", "DR", "IR", "EH", "MH", "TE"};

int YRKMemoryDebugMode = 0;
int YRKMemoryFatalUser = -1;
int YRKMemoryVerbose = 0;
int YRKMemoryDetails = 0;
FILE* YRKErrorFilePtr = nullptr;

uint64_t YRKCurrentMemoryCount[16];
uint64_t YRKMaximumMemoryCount[16];
uint64_t YRKOverallMemoryCount[16];
int YRKFaultCount[9];
YRKMemoryBlock_t** YRKMemoryBlock = nullptr;
int YRKNrOfMemoryBlocks = 0;

namespace {

const size_t kGuard = 16;
const int kListStep = 512;
const unsigned char kPrefix[4] = {0x99, 0xA5, 0xBD, 0xC3};
const unsigned char kPostfix[4] = {0x3C, 0xDB, 0x5A, 0x99};

const int kBlocks = 0;
const int kBytes = 8;

unsigned userIndex(unsigned user) { return user < 7 ? user : 0; }

void emit(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Memory lines go to the message logger, else to the memory error file, else nowhere.
void emit(const char* format, ...) {
  if (extLoggerMessage == nullptr && YRKErrorFilePtr == nullptr) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  YRKEmitLine(YRKErrorFilePtr, line);
}

void fillPattern(unsigned char* user, size_t from, size_t to) {
  static const unsigned char fill[4] = {0x99, 0xE7, 0x7E, 0x99};
  for (size_t i = from; i < to; ++i) user[i] = fill[i % 4];
}

void writeGuard(unsigned char* at, const unsigned char* pattern) {
  for (size_t i = 0; i < kGuard; ++i) at[i] = pattern[i % 4];
}

bool guardIntact(const unsigned char* at, const unsigned char* pattern) {
  for (size_t i = 0; i < kGuard; ++i)
    if (at[i] != pattern[i % 4]) return false;
  return true;
}

// Moves the current counts (and the overall ones when `overall`), keeping the maxima.
void count(unsigned user, int64_t blocks, int64_t bytes, bool overall) {
  const unsigned u = userIndex(user);
  const int elements[4] = {kBlocks, kBlocks + 1 + static_cast<int>(u), kBytes, kBytes + 1 + static_cast<int>(u)};
  const int64_t change[4] = {blocks, blocks, bytes, bytes};
  for (int i = 0; i < 4; ++i) {
    const int e = elements[i];
    YRKCurrentMemoryCount[e] = static_cast<uint64_t>(static_cast<int64_t>(YRKCurrentMemoryCount[e]) + change[i]);
    if (overall)
      YRKOverallMemoryCount[e] = static_cast<uint64_t>(static_cast<int64_t>(YRKOverallMemoryCount[e]) + change[i]);
    if (YRKCurrentMemoryCount[e] > YRKMaximumMemoryCount[e]) YRKMaximumMemoryCount[e] = YRKCurrentMemoryCount[e];
  }
}

int findBlock(const void* pointer) {
  for (int i = 0; i < YRKNrOfMemoryBlocks; ++i)
    if (YRKMemoryBlock[i]->userPointer == pointer) return i;
  return -1;
}

void invalidPointer() { ++YRKFaultCount[0]; }

void guardFault(const YRKMemoryBlock_t* block, int position, const char* where) {
  ++YRKFaultCount[1];
  ++YRKFaultCount[2 + userIndex(block->user)];
  if (YRKMemoryDetails == 0) return;
  const char* mnemonic = YRKMemoryUserMnemonic2[userIndex(block->user)];
  if (block->traced != 0) {
    emit("Block %d [%s] %s overwrite in %s:%d", position + 1, mnemonic, where, block->file, block->line);
  } else {
    emit("Block %d [%s] %s overwrite", position + 1, mnemonic, where);
  }
}

void* debugAllocate(unsigned user, size_t size) {
  unsigned char* raw = static_cast<unsigned char*>(std::malloc(size + 2 * kGuard));
  if (raw == nullptr) return nullptr;
  if (YRKNrOfMemoryBlocks % kListStep == 0) {
    const size_t entries = static_cast<size_t>(YRKNrOfMemoryBlocks / kListStep + 1) * kListStep;
    void* grown = std::realloc(YRKMemoryBlock, entries * sizeof(YRKMemoryBlock_t*));
    if (grown == nullptr) return std::free(raw), nullptr;
    YRKMemoryBlock = static_cast<YRKMemoryBlock_t**>(grown);
  }
  YRKMemoryBlock_t* block = static_cast<YRKMemoryBlock_t*>(std::calloc(1, sizeof(YRKMemoryBlock_t)));
  if (block == nullptr) return std::free(raw), nullptr;
  YRKMemoryBlock[YRKNrOfMemoryBlocks++] = block;
  block->user = user;
  block->rawBlock = raw;
  block->rawSize = size + 2 * kGuard;
  block->userPointer = raw + kGuard;
  block->userSize = size;
  block->prefixPointer = raw;
  block->postfixPointer = raw + kGuard + size;
  count(user, 1, static_cast<int64_t>(size), true);
  writeGuard(raw, kPrefix);
  fillPattern(raw + kGuard, 0, size);
  writeGuard(raw + kGuard + size, kPostfix);
  return raw + kGuard;
}

void* debugReallocate(void* pointer, size_t size) {
  const int index = findBlock(pointer);
  if (index < 0) {
    if (YRKMemoryDetails != 0) emit("Block reallocation error [%p,%zu]", pointer, size);
    invalidPointer();
    return nullptr;
  }
  YRKMemoryBlock_t* block = YRKMemoryBlock[index];
  unsigned char* raw = static_cast<unsigned char*>(std::realloc(block->rawBlock, size + 2 * kGuard));
  if (raw == nullptr) return nullptr;
  const size_t oldSize = block->userSize;
  block->rawBlock = block->prefixPointer = raw;
  block->rawSize = size + 2 * kGuard;
  block->userPointer = raw + kGuard;
  block->userSize = size;
  block->postfixPointer = raw + kGuard + size;
  count(block->user, 0, static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), true);
  if (size > oldSize) fillPattern(raw + kGuard, oldSize, size);
  writeGuard(raw + kGuard + size, kPostfix);
  return raw + kGuard;
}

void debugFree(void* pointer) {
  const int index = findBlock(pointer);
  if (index < 0) {
    if (YRKMemoryDetails != 0) emit("Block freeing error [%p]", pointer);
    invalidPointer();
    return;
  }
  YRKMemoryBlock_t* block = YRKMemoryBlock[index];
  if (!guardIntact(static_cast<unsigned char*>(block->prefixPointer), kPrefix)) guardFault(block, index, "prefix");
  if (!guardIntact(static_cast<unsigned char*>(block->postfixPointer), kPostfix)) guardFault(block, index, "postfix");
  count(block->user, -1, -static_cast<int64_t>(block->userSize), false);
  std::free(block->rawBlock);
  std::free(block);
  std::memmove(&YRKMemoryBlock[index], &YRKMemoryBlock[index + 1],
               static_cast<size_t>(YRKNrOfMemoryBlocks - index - 1) * sizeof(YRKMemoryBlock_t*));
  --YRKNrOfMemoryBlocks;
  if (YRKNrOfMemoryBlocks % kListStep == 0) {
    if (YRKNrOfMemoryBlocks == 0) {
      std::free(YRKMemoryBlock);
      YRKMemoryBlock = nullptr;
    } else {
      void* shrunk = std::realloc(YRKMemoryBlock, static_cast<size_t>(YRKNrOfMemoryBlocks) * sizeof(YRKMemoryBlock_t*));
      if (shrunk != nullptr) YRKMemoryBlock = static_cast<YRKMemoryBlock_t**>(shrunk);
    }
  }
}

void statisticsBlock(const char* title, const uint64_t* counts) {
  emit("   %s memory allocation:", title);
  emit("      Total number of blocks: %zu", static_cast<size_t>(counts[kBlocks]));
  emit("      Total number of bytes:  %zu", static_cast<size_t>(counts[kBytes]));
  for (int u = 0; u < 7; ++u) {
    emit("      [%s] number of blocks: %zu", YRKMemoryUserMnemonic[u], static_cast<size_t>(counts[kBlocks + 1 + u]));
    emit("      [%s] number of bytes:  %zu", YRKMemoryUserMnemonic[u], static_cast<size_t>(counts[kBytes + 1 + u]));
  }
}

}  // namespace

void YRKMemoryUtilsInitialise(int debugMode, int verbose, int details) {
  YRKMemoryDebugMode = debugMode;
  YRKMemoryVerbose = verbose;
  YRKMemoryDetails = details;
  if (debugMode == 0) return;
  YRKNrOfMemoryBlocks = 0;
  YRKMemoryBlock = nullptr;
  std::memset(YRKCurrentMemoryCount, 0, sizeof YRKCurrentMemoryCount);
  std::memset(YRKMaximumMemoryCount, 0, sizeof YRKMaximumMemoryCount);
  std::memset(YRKOverallMemoryCount, 0, sizeof YRKOverallMemoryCount);
  std::memset(YRKFaultCount, 0, sizeof YRKFaultCount);
}

void YRKMemorySetErrorFile(FILE* file) { YRKErrorFilePtr = file; }

void* YRKAllocateMemory(unsigned user, size_t size) {
  if (YRKMemoryDebugMode != 0) return debugAllocate(user, size);
  // malloc(0) may answer null, which callers would take for exhaustion.
  return std::malloc(size == 0 ? 1 : size);
}

// A null pointer reallocates as a fresh block of the engine's own user, as
// the plain heap's resize does, and frees as nothing, in both modes: callers
// grow arrays from null and release what they may never have allocated.
void* YRKReallocateMemory(void* pointer, size_t size) {
  if (pointer == nullptr) return YRKAllocateMemory(YRK_MEMORY_USER_YRK, size);
  if (YRKMemoryDebugMode != 0) return debugReallocate(pointer, size);
  return std::realloc(pointer, size == 0 ? 1 : size);
}

void YRKFreeMemory(void* pointer) {
  if (pointer == nullptr) return;
  if (YRKMemoryDebugMode != 0) return debugFree(pointer);
  std::free(pointer);
}

void YRKSetFileLineTrace(void* pointer, const char* file, int line) {
  if (YRKMemoryDebugMode == 0) return;
  const int index = findBlock(pointer);
  if (index < 0) {
    if (YRKMemoryDetails != 0) emit("Block set tracing error [%p] in %s:%d", pointer, file, line);
    invalidPointer();
    return;
  }
  const char* base = file;
  for (const char* c = file; *c != '\0'; ++c)
    if ((*c == '/' || *c == '\\') && c[1] != '\0') base = c + 1;
  YRKMemoryBlock_t* block = YRKMemoryBlock[index];
  YRKSafeStrCopy(block->file, sizeof block->file, base);
  block->line = line;
  block->traced = 1;
}

void YRKMemoryStatistics(int details) {
  if (YRKErrorFilePtr == nullptr) return;
  emit("Memory debugging statistics:");
  statisticsBlock("Current", YRKCurrentMemoryCount);
  statisticsBlock("Maximum", YRKMaximumMemoryCount);
  statisticsBlock("Overall", YRKOverallMemoryCount);
  emit("   Memory faults:");
  emit("      Number of invalid pointers:   %d", YRKFaultCount[0]);
  emit("      Total number of guard faults: %d", YRKFaultCount[1]);
  for (int u = 0; u < 7; ++u)
    emit("      [%s] number of guard faults: %d", YRKMemoryUserMnemonic[u], YRKFaultCount[2 + u]);
  if (details == 0 || YRKNrOfMemoryBlocks == 0) return;
  emit("Memory debugging details:");
  emit("   Number of unreleased blocks: %d", YRKNrOfMemoryBlocks);
  for (int i = 0; i < YRKNrOfMemoryBlocks; ++i) {
    const YRKMemoryBlock_t* block = YRKMemoryBlock[i];
    const char* mnemonic = YRKMemoryUserMnemonic2[userIndex(block->user)];
    if (block->traced != 0) {
      emit("   Block %d [%s]: %p (%zu) in %s:%d", i + 1, mnemonic, block->userPointer, block->userSize, block->file,
           block->line);
    } else {
      emit("   Block %d [%s]: %p (%zu)", i + 1, mnemonic, block->userPointer, block->userSize);
    }
  }
}

int YRKMemoryUtilsCleanup() {
  if (YRKMemoryDebugMode == 0) return 1;
  if (YRKMemoryVerbose != 0 || YRKMemoryDetails != 0) YRKMemoryStatistics(YRKMemoryDetails);
  const bool clean = YRKCurrentMemoryCount[kBlocks] == 0 && YRKCurrentMemoryCount[kBytes] == 0 &&
                     YRKFaultCount[0] == 0 && YRKFaultCount[1] == 0;
  return clean ? 1 : 0;
}

void* YRKModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)()) {
  void* block = YRKAllocateMemory(user, size);
  if (block == nullptr) {
    outOfMemory();
    return nullptr;
  }
  YRKSetFileLineTrace(block, file, line);
  return block;
}

static size_t roundedBytes(int count, size_t elementSize, int step) {
  return static_cast<size_t>(count / step + 1) * static_cast<size_t>(step) * elementSize;
}

void* YRKGrowArray(unsigned user, void* array, int count, size_t elementSize, int step, const char* file, int line) {
  if (count % step != 0) return array;
  const size_t bytes = roundedBytes(count, elementSize, step);
  if (array == nullptr) {
    void* fresh = YRKAllocateMemory(user, bytes);
    if (fresh != nullptr) YRKSetFileLineTrace(fresh, file, line);
    return fresh;
  }
  return YRKReallocateMemory(array, bytes);
}

void* YRKEnsureCapacity(unsigned user, void* buffer, int count, size_t* capacity, size_t elementSize, int step,
                        const char* file, int line, int* failed) {
  *failed = 0;
  const size_t bytes = roundedBytes(count, elementSize, step);
  if (buffer != nullptr && *capacity >= bytes) return buffer;
  void* grown = buffer == nullptr ? YRKAllocateMemory(user, bytes) : YRKReallocateMemory(buffer, bytes);
  if (grown == nullptr) {
    *failed = 1;
    return nullptr;
  }
  if (buffer == nullptr) YRKSetFileLineTrace(grown, file, line);
  *capacity = bytes;
  return grown;
}
