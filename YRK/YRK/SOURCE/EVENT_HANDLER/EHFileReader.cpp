// Reading one input event file: its kind, the include trace, the loaded-file
// list, and physical to logical lines.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogicalLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/InputStream.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"

EHTraceEntry_t** EHTraceStack = nullptr;
int EHRecursiveEntries = 0;
EHLoadedFileEntry_t** EHLoadedFile = nullptr;
int EHNrOfLoadedFiles = 0;

namespace {

char EHInBaseDirectory[EH_DIRECTORY_SIZE] = ".";
int EHExplicitLineNumber = 0;
int EHLineNumberDefined = 0;

YRKOpenFiles openFiles;

bool openHigherUp(const char* name, FILE* file) {
  for (int i = 0; i < EHRecursiveEntries; ++i)
    if (std::strcmp(EHTraceStack[i]->path, name) == 0) return true;
  return openFiles.contains(file);
}

EHTraceEntry_t* innermost() { return EHRecursiveEntries > 0 ? EHTraceStack[EHRecursiveEntries - 1] : nullptr; }

bool startsWithFolded(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && YRKCompareLabels(text.substr(0, n).c_str(), prefix);
}

// The kind by name: the extension ".xml" or ".evf", else the prefix "EVF_",
// "EVTF" or "EVTS" of the file's own name, after the last separator the
// system has ('/', and on Windows '\' too: a plan written there names
// "events\EVF_x.txt"); -1 when the name says nothing.
int kindByName(const char* name) {
  const std::string text = qent::platform::entryName(name);
  if (text.size() < 4) return -1;
  const std::string extension = text.substr(text.size() - 4);
  if (YRKCompareLabels(extension.c_str(), ".xml")) return EH_FILE_XML;
  if (YRKCompareLabels(extension.c_str(), ".evf")) return EH_FILE_KEYWORD;
  if (startsWithFolded(text, "EVF_") || startsWithFolded(text, "EVTF") || startsWithFolded(text, "EVTS"))
    return EH_FILE_FLIGHT_DYNAMICS;
  return -1;
}

// The kind of an event file: its content decides when it has the
// flight-dynamics layout or starts as XML, else its name; a file recognised by
// neither is read as a keyword file after a warning.
int fileKind(const char* name) {
  int kind = kindByName(name);
  bool recognised = kind >= 0;
  FILE* file = YRKFileOpen(EHInBaseDirectory, name, 0);
  if (file != nullptr) {
    if (YRKCheckIfEVF(file)) {
      kind = EH_FILE_FLIGHT_DYNAMICS;
      recognised = true;
    } else if (YRKCheckIfXMLFile(file)) {
      kind = EH_FILE_XML;
      recognised = true;
    }
    YRKFileClose(file);
  }
  if (kind < 0) kind = EH_FILE_KEYWORD;
  if (!recognised) {
    static const char* const assumed[3] = {"YRK EVF", "VOXA FD EVF", "XML"};
    EH_WARNING("No file type found for event file %s", name);
    EH_NOTE("Assuming default file type %s", assumed[kind]);
  }
  return kind;
}

// The whole text of an XML file for the next-generation parser.
void readXML(FILE* file, const char* name) {
  // The size of the text read, where ftell's long holds only 2 GiB on Windows.
  const long long size = qent::inputStreamSize(file);
  if (size < 0) return EH_ERROR("Could not determine input event file size");
  if (size == 0) return EH_ERROR("Input event file does not contain any data");
  std::rewind(file);
  std::string text(static_cast<size_t>(size), '\0');
  if (std::fread(&text[0], 1, text.size(), file) != text.size())
    return EH_ERROR("Could not read data from input event file");
  if (yrkngParseXmlEvents == nullptr) return EH_ERROR("No parser available for XML event file %s", name);
  yrkngParseXmlEvents(text.c_str());
}

// Physical to logical lines of a text event file.
class LineReader : public YRKLogicalLineReader {
 public:
  LineReader(int kind, EHLoadedFileEntry_t* loaded) : keyword_(kind == EH_FILE_KEYWORD), loaded_(loaded) {}

 private:
  int& lineCounter() override { return innermost()->lineNumber; }
  void reportError(const char* text) override { EH_ERROR("%s", text); }

  void comment(const char* text) {
    revisions_.comment(text, loaded_ != nullptr ? &loaded_->revisionFound : nullptr,
                       loaded_ != nullptr ? loaded_->revision : nullptr);
  }

  void take(char* piece) override {
    const bool startsLogicalLine = pending.text.empty();
    if (keyword_) {
      if (startsLogicalLine) pending.quoted = false;
      char* hash = YRKFindComment(piece, pending.quoted);
      if (hash != nullptr && startsLogicalLine && piece + std::strspn(piece, " \t") == hash) {
        comment(hash);
      } else {
        revisions_.other();
      }
      if (hash != nullptr) *hash = '\0';
    } else if (piece[0] == 'C' || piece[0] == 'c') {
      comment(piece);
    } else {
      revisions_.other();
    }
    YRKTrimLineEnd(piece);
    if (!keyword_) {
      if (piece[0] != '\0') EHProcessFDEventData(piece);
      return;
    }
    if (piece[0] != '\0') {
      if (!pending.text.empty() && piece[0] != ' ' && piece[0] != '\t') pending.text += ' ';
      pending.text += piece;
      ++pending.nrOfPhysicalLines;
    }
    if (pending.text.empty()) return;
    // A line empty after its comment ends a pending continuation.
    if (piece[0] != '\0' && pending.text.back() == '\\') {
      pending.text.pop_back();
      return;
    }
    handOver();
  }

  void handOver() override {
    EHLineNumberDefined = 0;
    if (pending.nrOfPhysicalLines == 0) pending.nrOfPhysicalLines = 1;
    EHComponentList_t components{0, nullptr};
    EHSyntaxData_t syntax{};
    EHSyntaxAnalyserProcessLine(pending.text.c_str(), &components, &syntax, pending.nrOfPhysicalLines,
                                pending.lineNumbers.data(), pending.offsets.data());
    pending.clear();
  }

  bool keyword_;
  EHLoadedFileEntry_t* loaded_;
  YRKRevisionTracker revisions_;
};

bool pushTrace(const char* name, FILE* file) {
  EHTraceEntry_t* entry = EHNewRecord(EHTraceStack, EHRecursiveEntries);
  if (entry == nullptr) return false;
  YRKSafeStrCopy(entry->path, sizeof entry->path, name);
  openFiles.push(file);
  EHLineNumberDefined = 0;
  EHLoadedFileEntry_t* loaded = EHNewRecord(EHLoadedFile, EHNrOfLoadedFiles);
  if (loaded == nullptr) return false;
  YRKSafeStrCopy(loaded->path, sizeof loaded->path, name);
  loaded->level = EHRecursiveEntries;
  return true;
}

void popTrace() {
  if (EHRecursiveEntries == 0) return;
  EHFreeMemory(EHTraceStack[--EHRecursiveEntries]);
  openFiles.pop();
  if (EHRecursiveEntries == 0) EHFreeList(EHTraceStack, EHRecursiveEntries);
  EHLineNumberDefined = 0;
}

}  // namespace

void EHFileReaderProcessFile(const char* fileName, double timeOffset) {
  char name[EH_PATH_SIZE];
  YRKSafeStrCopy(name, sizeof name, fileName);
  if (YRKIncludeTooDeep(EHRecursiveEntries)) {
    EH_ERROR("%s", YRKIncludeTooDeepMessage(name).c_str());
    return;
  }
  const int kind = fileKind(name);
  EHSetNewFileLevel(timeOffset);
  FILE* file = YRKFileOpen(EHInBaseDirectory, name, 0);
  if (openHigherUp(name, file)) {
    if (file != nullptr) YRKFileClose(file);
    EH_ERROR("Recursive include of file %s", name);
    EHResetFileLevel(1);
    return;
  }
  if (file == nullptr) {
    EH_ERROR("Can not open input event file %s%s", name, YRKReadFailureAfterName(EHInBaseDirectory, name).c_str());
    EHResetFileLevel(1);
    return;
  }
  if (pushTrace(name, file)) {
    if (kind == EH_FILE_XML) {
      readXML(file, name);
    } else {
      LineReader reader(kind, EHLoadedFile[EHNrOfLoadedFiles - 1]);
      reader.read(file);
    }
  }
  EHResetFileLevel(0);
  popTrace();
  YRKFileClose(file);
}

void EHSetInBaseDirectory(const char* path) {
  YRKSafeStrCopy(EHInBaseDirectory, sizeof EHInBaseDirectory, path != nullptr && path[0] != '\0' ? path : ".");
}

const char* EHGetInBaseDirectory() { return EHInBaseDirectory; }

void EHGetFileTraceMessage(char* text) {
  const EHTraceEntry_t* entry = innermost();
  if (entry == nullptr) {
    std::strcpy(text, "At top level file");
    return;
  }
  const int line = EHLineNumberDefined != 0 ? EHExplicitLineNumber : entry->lineNumber;
  EHLineNumberDefined = 0;
  if (line == 0) {
    std::snprintf(text, EH_TRACE_MESSAGE_SIZE, "In file %s", entry->path);
  } else {
    std::snprintf(text, EH_TRACE_MESSAGE_SIZE, "In file %s at line %d", entry->path, line);
  }
}

void EHGetHierarchyTraceMessage(char* text) {
  std::string hierarchy;
  for (int i = EHRecursiveEntries - 2; i >= 0; --i) {
    char piece[EH_PATH_SIZE + 64];
    std::snprintf(piece, sizeof piece, "%sCalled from line %d of file %s", hierarchy.empty() ? "" : "\n   ",
                  EHTraceStack[i]->lineNumber, EHTraceStack[i]->path);
    if (hierarchy.size() + std::strlen(piece) >= 3000) break;
    hierarchy += piece;
  }
  std::memcpy(text, hierarchy.c_str(), hierarchy.size() + 1);
}

void EHSetExplicitLineNumber(int line) {
  EHExplicitLineNumber = line;
  EHLineNumberDefined = 1;
}

void EHResetLoadedFiles() { EHFreeList(EHLoadedFile, EHNrOfLoadedFiles); }

int EHGetNrOfLoadedFiles() { return EHNrOfLoadedFiles; }

EHLoadedFileEntry_t* EHGetLoadedFile(int index) {
  return index >= 0 && index < EHNrOfLoadedFiles ? EHLoadedFile[index] : nullptr;
}
