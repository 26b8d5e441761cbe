#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogicalLineReader.h"

DRTraceEntry_t** DRTraceStack = nullptr;
int DRNrOfFileLevels = 0;
DRLoadedFile_t** DRLoadedFile = nullptr;
int DRNrOfLoadedFiles = 0;

static char DRBaseDirectory[YRK_DIRECTORY_LIST_SIZE] = ".";
static int DRExplicitLineNumber = 0;
static int DRExplicitLineNumberSet = 0;

namespace {

// The files open on the include stack, by identity.
YRKOpenFiles openFiles;

DRTraceEntry_t* innermost() { return DRNrOfFileLevels > 0 ? DRTraceStack[DRNrOfFileLevels - 1] : nullptr; }

DRLoadedFile_t* pushFile(const char* name) {
  DRTraceEntry_t* entry = DRNewRecord(DRTraceStack, DRNrOfFileLevels);
  if (entry == nullptr) return nullptr;
  YRKSafeStrCopy(entry->fileName, sizeof entry->fileName, name);
  DRLoadedFile_t* loaded = DRNewRecord(DRLoadedFile, DRNrOfLoadedFiles);
  if (loaded == nullptr) return nullptr;
  YRKSafeStrCopy(loaded->fileName, sizeof loaded->fileName, name);
  loaded->fileLevel = DRNrOfFileLevels;
  return loaded;
}

void popFile() {
  if (DRNrOfFileLevels == 0) return;
  DRFreeMemory(DRTraceStack[--DRNrOfFileLevels]);
  if (DRNrOfFileLevels == 0) {
    DRFreeMemory(DRTraceStack);
    DRTraceStack = nullptr;
  }
}

// Statements of one description file: "#" outside a string starts a comment, a
// final backslash continues the statement on the next line.
class StatementReader : public YRKLogicalLineReader {
 public:
  explicit StatementReader(DRLoadedFile_t* loaded) : loaded_(loaded) {}

 private:
  int& lineCounter() override { return innermost()->lineNumber; }
  void reportError(const char* text) override { DR_ERROR("%s", text); }
  bool stopped() const override { return DRLoadStopped != 0; }

  // A revision comment right after a version-control log comment names the
  // file's version (the first one found counts); only comments on the first
  // line of a statement are looked at.
  void noteComment(const char* comment, bool firstLineOfStatement) {
    if (!firstLineOfStatement) {
      revisions_.other();
      return;
    }
    revisions_.comment(comment, &loaded_->hasVersion, loaded_->version);
  }

  void take(char* piece) override {
    const bool firstLine = pending.text.empty();
    char* comment = YRKFindComment(piece, pending.quoted);
    if (comment != nullptr) {
      noteComment(comment, firstLine);
      *comment = '\0';
    } else {
      revisions_.other();
    }
    if (join(piece)) handOver();
  }

  void handOver() override {
    // A line number chosen for a message of an earlier statement that was not reported does not carry over.
    DRClearExplicitLineNumber();
    DRSyntaxAnalyserProcessLine(pending.text.c_str(), pending.nrOfPhysicalLines > 0 ? pending.nrOfPhysicalLines : 1,
                                pending.lineNumbers.data(), pending.offsets.data());
    pending.clear();
  }

  DRLoadedFile_t* loaded_;
  YRKRevisionTracker revisions_;
};

}  // namespace

void DRFileReaderProcessFile(const char* fileName) {
  char name[YRK_FILE_NAME_SIZE];
  YRKSafeStrCopy(name, sizeof name, fileName);
  if (YRKIncludeTooDeep(DRNrOfFileLevels)) {
    DR_ERROR("%s", YRKIncludeTooDeepMessage(name).c_str());
    return;
  }
  // The name is the cheap first check; the opened file's identity catches the
  // same file reached through another name ("x.edf" and "./x.edf").
  for (int i = 0; i < DRNrOfFileLevels; ++i) {
    if (std::strcmp(DRTraceStack[i]->fileName, name) == 0) {
      DR_ERROR("Recursive include of file %s", name);
      return;
    }
  }
  FILE* stream = YRKFileOpen(DRBaseDirectory, name, 0);
  if (stream == nullptr) {
    DR_ERROR("Can not open description file %s%s", name, YRKReadFailureAfterName(DRBaseDirectory, name).c_str());
    return;
  }
  if (openFiles.contains(stream)) {
    YRKFileClose(stream);
    DR_ERROR("Recursive include of file %s", name);
    return;
  }
  const int levels = DRNrOfFileLevels;
  if (DRLoadedFile_t* loaded = pushFile(name)) {
    openFiles.push(stream);
    StatementReader(loaded).read(stream);
    openFiles.pop();
  }
  if (DRNrOfFileLevels > levels) popFile();
  YRKFileClose(stream);
}

void DRSetBaseDirectory(const char* directory) {
  YRKSafeStrCopy(DRBaseDirectory, sizeof DRBaseDirectory, directory[0] == '\0' ? "." : directory);
}

const char* DRGetBaseDirectory() { return DRBaseDirectory; }

void DRSetExplicitLineNumber(int line) {
  DRExplicitLineNumber = line;
  DRExplicitLineNumberSet = 1;
}

void DRClearExplicitLineNumber() { DRExplicitLineNumberSet = 0; }

void DRGetFileTraceMessage(char* buffer) {
  const DRTraceEntry_t* entry = innermost();
  if (entry == nullptr) {
    std::strcpy(buffer, "At top level file");
    return;
  }
  const int line = DRExplicitLineNumberSet != 0 ? DRExplicitLineNumber : entry->lineNumber;
  DRExplicitLineNumberSet = 0;
  std::snprintf(buffer, DR_TRACE_MESSAGE_SIZE, "In file %s at line %d", entry->fileName, line);
}

void DRGetPosition(char* buffer, size_t size, int line) {
  const DRTraceEntry_t* entry = innermost();
  if (entry == nullptr) {
    YRKSafeStrCopy(buffer, size, "");
    return;
  }
  // Read long after, the position names the file as it was opened, under the base directory.
  const char* base = YRKCheckIfAbsPath(entry->fileName) == 0 ? DRGetBaseDirectory() : "";
  const bool joined = base != nullptr && base[0] != '\0';
  std::snprintf(buffer, size, "in file %s%s%s at line %d", joined ? base : "", joined ? "/" : "", entry->fileName,
                line != 0 ? line : entry->lineNumber);
}

void DRGetHierarchyTraceMessage(char* buffer) {
  std::string chain;
  for (int i = DRNrOfFileLevels - 2; i >= 0; --i) {
    char link[YRK_FILE_NAME_SIZE + 64];
    std::snprintf(link, sizeof link, "%sCalled from line %d of file %s", chain.empty() ? "" : "\n   ",
                  DRTraceStack[i]->lineNumber, DRTraceStack[i]->fileName);
    if (chain.size() + std::strlen(link) >= 3000) break;
    chain += link;
  }
  std::memcpy(buffer, chain.c_str(), chain.size() + 1);
}

void DRResetLoadedFiles() {
  DRFreeList(DRLoadedFile, DRNrOfLoadedFiles, +[](DRLoadedFile_t* file) { DRFreeMemory(file); });
}

int DRGetNrOfLoadedFiles() { return DRNrOfLoadedFiles; }

DRLoadedFile_t* DRGetLoadedFile(int index) {
  return index >= 0 && index < DRNrOfLoadedFiles ? DRLoadedFile[index] : nullptr;
}
