#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRFileReader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"

DRTraceEntry_t** DRTraceStack = nullptr;
int DRNrOfFileLevels = 0;
DRLoadedFile_t** DRLoadedFile = nullptr;
int DRNrOfLoadedFiles = 0;

static char DRBaseDirectory[YRK_DIRECTORY_LIST_SIZE] = ".";
static int DRExplicitLineNumber = 0;
static int DRExplicitLineNumberSet = 0;

namespace {

// A statement being joined from its physical lines, with the line number and
// the offset in the joined text at which each physical line starts.
class Statement {
 public:
  bool empty() const { return text_.empty(); }
  void startLine(int lineNumber) {
    const size_t index = static_cast<size_t>(nrOfLines_);
    lineNumbers_.resize(index + 1);
    offsets_.resize(index + 1);
    lineNumbers_[index] = lineNumber;
    offsets_[index] = static_cast<int>(text_.size());
  }
  void append(const char* piece) {
    if (piece[0] == '\0') return;
    if (!text_.empty() && piece[0] != ' ' && piece[0] != '\t') text_ += ' ';
    text_ += piece;
  }
  void countLine() { ++nrOfLines_; }
  // Removes a final backslash; true when the statement continues.
  bool continues() {
    if (text_.empty() || text_.back() != '\\') return false;
    text_.pop_back();
    return true;
  }
  void process() {
    // A line number chosen for a message of an earlier statement that was not reported does not carry over.
    DRClearExplicitLineNumber();
    DRSyntaxAnalyserProcessLine(text_.c_str(), nrOfLines_ > 0 ? nrOfLines_ : 1, lineNumbers_.data(),
                                offsets_.data());
    drop();
  }
  void drop() {
    text_.clear();
    nrOfLines_ = 0;
    inString = false;
  }
  bool inString = false;  // a quote is open; carries over continuation lines

 private:
  std::string text_;
  std::vector<int> lineNumbers_;
  std::vector<int> offsets_;
  int nrOfLines_ = 0;
};

// The files open on the include stack, by identity.
YRKOpenFiles openFiles;

struct OpenFile {
  DRLoadedFile_t* loaded;
  bool previousCommentHadLogTag = false;
};

DRTraceEntry_t* innermost() { return DRNrOfFileLevels > 0 ? DRTraceStack[DRNrOfFileLevels - 1] : nullptr; }

bool pushFile(const char* name, OpenFile& file) {
  DRTraceEntry_t* entry = DRNewRecord(DRTraceStack, DRNrOfFileLevels);
  if (entry == nullptr) return false;
  YRKSafeStrCopy(entry->fileName, sizeof entry->fileName, name);
  file.loaded = DRNewRecord(DRLoadedFile, DRNrOfLoadedFiles);
  if (file.loaded == nullptr) return false;
  YRKSafeStrCopy(file.loaded->fileName, sizeof file.loaded->fileName, name);
  file.loaded->fileLevel = DRNrOfFileLevels;
  return true;
}

void popFile() {
  if (DRNrOfFileLevels == 0) return;
  DRFreeMemory(DRTraceStack[--DRNrOfFileLevels]);
  if (DRNrOfFileLevels == 0) {
    DRFreeMemory(DRTraceStack);
    DRTraceStack = nullptr;
  }
}

// The comment of a physical line: the first '#' outside a string.
char* findComment(char* line, bool& inString) {
  for (char* c = line; *c != '\0'; ++c) {
    if (*c == '"') inString = !inString;
    if (*c == '#' && !inString) return c;
  }
  return nullptr;
}

// A revision comment right after a version-control log comment names the
// file's version (the first one found counts).
void noteComment(OpenFile& file, const char* comment, bool firstLineOfStatement) {
  if (!firstLineOfStatement) {
    file.previousCommentHadLogTag = false;
    return;
  }
  char revision[DR_LABEL_SIZE];
  if (file.previousCommentHadLogTag && file.loaded->hasVersion == 0 && YRKGetCVSRevision(comment, revision)) {
    YRKSafeStrCopy(file.loaded->version, sizeof file.loaded->version, revision);
    file.loaded->hasVersion = 1;
  }
  file.previousCommentHadLogTag = YRKCheckIfCVSLogTag(comment) != 0;
}

void readPhysicalLine(OpenFile& file, Statement& statement, YRKLine_t& piece) {
  DRTraceEntry_t* entry = innermost();
  ++entry->lineNumber;
  statement.startLine(entry->lineNumber);
  if (YRKLineIsFull(&piece)) {
    DR_ERROR("Input line too long");
    statement.drop();
    // The rest of the line is read next, under the same number.
    --entry->lineNumber;
    return;
  }
  char* line = piece.text;
  const bool firstLine = statement.empty();
  char* comment = findComment(line, statement.inString);
  if (comment != nullptr) {
    noteComment(file, comment, firstLine);
    *comment = '\0';
  } else {
    file.previousCommentHadLogTag = false;
  }
  YRKTrimLineEnd(line);
  statement.append(line);
  if (statement.empty()) return;
  statement.countLine();
  if (!statement.continues()) statement.process();
}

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
    DR_ERROR("Can not open description file %s", name);
    return;
  }
  if (openFiles.contains(stream)) {
    YRKFileClose(stream);
    DR_ERROR("Recursive include of file %s", name);
    return;
  }
  OpenFile file{nullptr};
  const int levels = DRNrOfFileLevels;
  if (pushFile(name, file)) {
    openFiles.push(stream);
    Statement statement;
    YRKLine_t line;
    while (DRLoadStopped == 0 && YRKReadLine(stream, &line)) readPhysicalLine(file, statement, line);
    // A last line ending with a backslash still forms a statement.
    if (DRLoadStopped == 0 && !statement.empty()) statement.process();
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
