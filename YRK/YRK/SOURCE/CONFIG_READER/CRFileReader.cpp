#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogicalLineReader.h"

char CRBaseDirectory[YRK_DIRECTORY_LIST_SIZE] = ".";
CRTraceEntry_t** CRTraceStack = nullptr;
int CRNrOfFileLevels = 0;
CRLoadedFile_t** CRLoadedFile = nullptr;
int CRNrOfLoadedFiles = 0;
int CRConfigFileLoaded = 0;
int CRConfigFileRequired = 0;

static int CRExplicitLineNumber = 0;
static char CRLineNumberDefined = 0;

namespace {

struct FileState {
  int mode;
  CRLoadedFile_t* loaded;
  CRComponentList_t components{0, nullptr};
  CRSyntaxData_t syntax{};
  bool previousCommentHadLogTag = false;
};

CRTraceEntry_t* innermost() { return CRNrOfFileLevels > 0 ? CRTraceStack[CRNrOfFileLevels - 1] : nullptr; }

void popTraceEntry() {
  if (CRNrOfFileLevels == 0) return;
  CRRemoveLast(CRTraceStack, CRNrOfFileLevels);
  if (CRNrOfFileLevels == 0) {
    CRFreeMemory(CRTraceStack);
    CRTraceStack = nullptr;
  }
}

CRLoadedFile_t* pushFile(const char* name) {
  CRTraceEntry_t* entry = CRNewRecord(CRTraceStack, CRNrOfFileLevels);
  if (entry == nullptr) return nullptr;
  YRKSafeStrCopy(entry->fileName, sizeof entry->fileName, name);
  CRLoadedFile_t* loaded = CRNewRecord(CRLoadedFile, CRNrOfLoadedFiles);
  if (loaded == nullptr) {
    popTraceEntry();
    return nullptr;
  }
  YRKSafeStrCopy(loaded->fileName, sizeof loaded->fileName, name);
  loaded->fileLevel = CRNrOfFileLevels;
  return loaded;
}

void takeRevision(FileState& state, const char* comment) {
  char revision[YRK_LABEL_SIZE];
  if (state.loaded->versionKnown == 0 && YRKGetCVSRevision(comment, revision)) {
    YRKSafeStrCopy(state.loaded->version, sizeof state.loaded->version, revision);
    state.loaded->versionKnown = 1;
  }
}

// The statements of a configuration, resource or periods file: "#" outside a
// string starts a comment, a final backslash continues the statement; resource
// data files also take "C" lines as comments.
class StatementReader : public YRKLogicalLineReader {
 public:
  explicit StatementReader(FileState& state) : state_(state) {}

 private:
  int& lineCounter() override { return innermost()->lineNumber; }
  void reportError(const char* text) override { CR_ERROR("%s", text); }

  void handOver() override {
    if (pending.nrOfPhysicalLines == 0) pending.nrOfPhysicalLines = 1;
    CRSyntaxAnalyserProcessLine(pending.text.c_str(), state_.mode, &state_.components, &state_.syntax,
                                pending.nrOfPhysicalLines, pending.lineNumbers.data(), pending.offsets.data());
    pending.clear();
  }

  void take(char* piece) override {
    FileState& state = state_;
    const bool startsLogicalLine = pending.text.empty();
    // Quotes carry over only the pieces of one logical line: a dropped comment
    // line with an odd number of quotes must not hide the next line's comment.
    if (startsLogicalLine) pending.quoted = false;
    char* comment = YRKFindComment(piece, pending.quoted);
    if (comment != nullptr) {
      std::string commentText(comment);
      *comment = '\0';
      if (startsLogicalLine) {
        if (state.previousCommentHadLogTag) takeRevision(state, commentText.c_str());
        state.previousCommentHadLogTag = YRKCheckIfCVSLogTag(commentText.c_str()) != 0;
      } else {
        state.previousCommentHadLogTag = false;
      }
    } else {
      state.previousCommentHadLogTag = false;
    }
    if (state.mode == CR_MODE_RESOURCE_DATA && (piece[0] == 'C' || piece[0] == 'c') &&
        (piece[1] == ' ' || piece[1] == '\0')) {
      state.previousCommentHadLogTag = YRKCheckIfCVSLogTag(piece) != 0;
      return;
    }
    if (join(piece)) handOver();
  }

  FileState& state_;
};

void freeFileState(FileState& state) {
  CRFreeSyntaxData(&state.syntax);
  CRFreeComponents(&state.components);
}

}  // namespace

void CRFileReaderProcessFile(const char* name, int mode) {
  if (std::strlen(name) >= YRK_FILE_NAME_SIZE) {
    CRReportTooLong("Too long filename %s", name, 636, 1);
    return;
  }
  for (int i = 0; i < CRNrOfFileLevels; ++i) {
    if (std::strcmp(CRTraceStack[i]->fileName, name) == 0) {
      CR_ERROR("Recursive include of file %s", name);
      return;
    }
  }
  FILE* file = YRKFileOpen(CRBaseDirectory, name, 0);
  if (file == nullptr) {
    // Where the file was looked for and the system's reason, as a refused
    // output is named: a missing file and one the user may not read differ.
    const std::string failure = YRKReadFailureAfterName(CRBaseDirectory, name);
    if (mode == CR_MODE_CONFIGURATION && CRConfigFileRequired != 0) {
      CR_ERROR("Can not open configuration file %s%s", name, failure.c_str());
    } else if (mode == CR_MODE_CONFIGURATION) {
      CRReportErrorFormat(YRK_SEVERITY_WARNING, YRK_TRACE_HIERARCHY, "Can not open configuration file %s%s", name,
                          failure.c_str());
      CR_NOTE("Default configuration used");
    } else {
      CR_ERROR("Can not open resource file %s%s", name, failure.c_str());
    }
    return;
  }
  FileState state{mode, pushFile(name)};
  if (state.loaded == nullptr) {
    YRKFileClose(file);
    return;
  }
  StatementReader(state).read(file);
  freeFileState(state);
  popTraceEntry();
  YRKFileClose(file);
  CRConfigFileLoaded = 1;
}

void CRSetBaseDirectory(char* directory) {
  if (directory[0] == '\0') std::strcpy(directory, ".");
  if (std::strlen(directory) >= YRK_DIRECTORY_LIST_SIZE) {
    CRReportTooLong("Too long base directory pathname %s", directory, 476, 0);
    return;
  }
  YRKSafeStrCopy(CRBaseDirectory, sizeof CRBaseDirectory, directory);
}

const char* CRGetBaseDirectory() { return CRBaseDirectory; }

void CRGetFileTraceMessage(char* buffer) {
  const CRTraceEntry_t* entry = innermost();
  if (entry == nullptr) {
    std::strcpy(buffer, "At top level file");
    return;
  }
  const int line = CRLineNumberDefined != 0 ? CRExplicitLineNumber : entry->lineNumber;
  CRLineNumberDefined = 0;
  std::snprintf(buffer, CR_TRACE_MESSAGE_SIZE, "In file %s at line %d", entry->fileName, line);
}

void CRGetPosition(char* buffer, size_t size, int line) {
  const CRTraceEntry_t* entry = innermost();
  if (entry == nullptr) {
    YRKSafeStrCopy(buffer, size, "");
    return;
  }
  std::snprintf(buffer, size, "in file %s at line %d", entry->fileName, line != 0 ? line : entry->lineNumber);
}

void CRSetExplicitLineNumber(int line) {
  CRExplicitLineNumber = line;
  CRLineNumberDefined = 1;
}

void CRClearExplicitLineNumber() { CRLineNumberDefined = 0; }

void CRGetHierarchyTraceMessage(char* buffer) {
  buffer[0] = '\0';
  std::string text;
  for (int i = CRNrOfFileLevels - 2; i >= 0; --i) {
    char piece[YRK_FILE_NAME_SIZE + 64];
    std::snprintf(piece, sizeof piece, "%sCalled from line %d of file %s", text.empty() ? "" : "\n   ",
                  CRTraceStack[i]->lineNumber, CRTraceStack[i]->fileName);
    if (text.size() + std::strlen(piece) >= 3000) break;
    text += piece;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void CRResetLoadedFiles() { CRFreeList(CRLoadedFile, CRNrOfLoadedFiles); }

int CRGetNrOfLoadedFiles() { return CRNrOfLoadedFiles; }

CRLoadedFile_t* CRGetLoadedFile(int index) {
  return index >= 0 && index < CRNrOfLoadedFiles ? CRLoadedFile[index] : nullptr;
}

int CRAddExtLoadedFile(const char* name) {
  pushFile(name);
  return CRNrOfFileLevels;
}

void CRRemoveExtLoadedFile() { popTraceEntry(); }
