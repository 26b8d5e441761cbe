#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRLogicalLines.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/InputStream.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"

char IRBaseDirectory[YRK_DIRECTORY_LIST_SIZE] = ".";

namespace {

// A file already open higher up the include stack: the same name, or the same
// file reached through another name ("a.itl" and "./a.itl").
bool openHigherUp(const char* fileName, const YRKFileIdentity* identity) {
  for (int i = 0; i < IRRecursiveEntries; ++i) {
    const IRTraceEntry_t* entry = IRTraceStack[i];
    if (std::strcmp(entry->path, fileName) == 0) return true;
    if (identity != nullptr && identity->sameFileAs(YRKFileIdentity{entry->device, entry->inode})) return true;
  }
  return false;
}

void reportNotOpened(const char* fileName, int type, YRKBool_t isCustomFile, YRKBool_t isGSEPFile) {
  const char* kind = "timeline";
  int severity = YRK_SEVERITY_ERROR;
  if (isCustomFile != 0) {
    kind = "custom";
    if (CRGetYRKBooleanSetting(CUSTOM_FILE_WARNING) != 0) severity = YRK_SEVERITY_WARNING;
  } else if (isGSEPFile != 0) {
    kind = "GSEP";
    if (CRGetYRKBooleanSetting(GSEP_FILE_WARNING) != 0) severity = YRK_SEVERITY_WARNING;
  } else if (type == IR_FILE_PTR) {
    kind = "pointing";
  }
  IRReportErrorFormat(severity, YRK_TRACE_HIERARCHY, "Can not open %s file %s%s", kind, fileName,
                      YRKReadFailureAfterName(IRBaseDirectory, fileName).c_str());
}

// The absolute path of a file found through the base directory: the directory
// of the list that holds it, joined with the name.
std::string absolutePath(const char* fileName) {
  std::string path;
  if (YRKCheckIfAbsPath(fileName)) {
    path = fileName;
  } else {
    const char* directory = YRKGetFileDir(IRBaseDirectory, fileName);
    path = qent::platform::slashJoined(directory != nullptr && directory[0] != '\0' ? directory : IRBaseDirectory, fileName);
  }
  char fixed[YRK_FILE_NAME_SIZE * 2];
  if (path.size() >= sizeof fixed) return path;
  YRKFixPath(path.c_str(), fixed);
  YRKNormalizeSlashes(fixed);
  return fixed;
}

// The whole file as one text; empty (after the message) when it cannot be read.
bool readWhole(FILE* file, std::string& text) {
  // The size of the text read, where ftell's long holds only 2 GiB on Windows.
  const long long size = qent::inputStreamSize(file);
  if (size < 0) {
    IR_ERROR("Could not determine input file size");
    return false;
  }
  if (size == 0) {
    IR_ERROR("Input file does not contain any data");
    return false;
  }
  std::rewind(file);
  text.assign(static_cast<size_t>(size), '\0');
  if (std::fread(&text[0], 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
    IR_ERROR("Could not read data from input file");
    return false;
  }
  return true;
}

void dispatch(FILE* file, const char* fileName, int type) {
  switch (type) {
    case IR_FILE_JSON:
      if (yrkngParseJsonTimeline == nullptr) {
        IR_ERROR("No parser available for JSON timeline %s", fileName);
        return;
      }
      yrkngParseJsonTimeline(absolutePath(fileName).c_str());
      return;
    case IR_FILE_XML: {
      if (yrkngParseXmlTimeline == nullptr) {
        IR_ERROR("No parser available for XML timeline %s", fileName);
        return;
      }
      std::string text;
      if (readWhole(file, text)) yrkngParseXmlTimeline(text.c_str(), fileName);
      return;
    }
    case IR_FILE_RBF:
      if (yrkngReadResourceBaseline != nullptr) {
        yrkngReadResourceBaseline(file);
        return;
      }
      IRReadLogicalLines(file, type);
      return;
    default:
      IRReadLogicalLines(file, type);
      return;
  }
}

bool isNestedSourceType(int type) { return type != IR_FILE_PTR; }

}  // namespace

void IRFileReaderProcessFile(const char* fileName, int includeType, const IREventEntry_t* eventOrigin,
                             YRKBool_t hasExperiment, const char* experiment, YRKBool_t isPointing, double offset,
                             YRKBool_t pointingAllowed, int nrOfPendingMessages, IRInfoMessage_t** pendingMessages,
                             YRKBool_t isCustomFile, YRKBool_t isGSEPFile) {
  int type = IR_FILE_PTR;
  if (isCustomFile == 0 && isGSEPFile == 0 && IRGetFileType(fileName, isPointing, pointingAllowed, &type) == 0) {
    IRFreeInfoMessages(&nrOfPendingMessages, &pendingMessages);
    return;
  }
  if (IRSetNewFileLevel(includeType, eventOrigin, hasExperiment, experiment, type, pointingAllowed, offset,
                        nrOfPendingMessages, pendingMessages, isCustomFile, isGSEPFile, fileName) == 0)
    return;
  if (YRKIncludeTooDeep(IRRecursiveEntries)) {
    IR_ERROR("%s", YRKIncludeTooDeepMessage(fileName).c_str());
    IRResetFileLevel(1);
    return;
  }
  if (openHigherUp(fileName, nullptr)) {
    IR_ERROR("Recursive include of file %s", fileName);
    IRResetFileLevel(1);
    return;
  }
  FILE* file = YRKFileOpen(IRBaseDirectory, fileName, 0);
  if (file == nullptr) {
    reportNotOpened(fileName, type, isCustomFile, isGSEPFile);
    IRResetFileLevel(1);
    return;
  }
  const YRKFileIdentity identity = YRKFileIdentityOf(file);
  if (openHigherUp(fileName, &identity)) {
    IR_ERROR("Recursive include of file %s", fileName);
    YRKFileClose(file);
    IRResetFileLevel(1);
    return;
  }
  IRTraceEntry_t* trace = IRPushTraceEntry(fileName);
  IRLoadedFile_t* loaded = trace != nullptr ? IRNewRecord(IRLoadedFile, IRNrOfLoadedFiles) : nullptr;
  if (loaded == nullptr) {
    if (trace != nullptr) IRPopTraceEntry();
    YRKFileClose(file);
    IRResetFileLevel(1);
    return;
  }
  trace->device = identity.device;
  trace->inode = identity.inode;
  YRKSafeStrCopy(loaded->path, sizeof loaded->path, fileName);
  loaded->level = IRRecursiveEntries;
  if (IRRecursiveEntries > 1 && isNestedSourceType(type)) IRAddSourceFile(fileName);
  dispatch(file, fileName, type);
  IRResetFileLevel(0);
  IRPopTraceEntry();
  YRKFileClose(file);
}

void IRSetBaseDirectory(const char* directory) {
  YRKSafeStrCopy(IRBaseDirectory, sizeof IRBaseDirectory,
                 directory != nullptr && directory[0] != '\0' ? directory : ".");
}

const char* IRGetBaseDirectory() { return IRBaseDirectory; }

void IRResetLoadedFiles() { IRFreeList(IRLoadedFile, IRNrOfLoadedFiles); }

int IRGetNrOfLoadedFiles() { return IRNrOfLoadedFiles; }

IRLoadedFile_t* IRGetLoadedFile(int index) {
  return index >= 0 && index < IRNrOfLoadedFiles ? IRLoadedFile[index] : nullptr;
}

int IRAddSourceFile(const char* name) {
  char kept[IR_TEXT_SIZE];
  YRKSafeStrCopy(kept, sizeof kept, name);
  for (int i = 0; i < IRNrOfSourceFiles; ++i)
    if (std::strcmp(IRSourceFile[i], kept) == 0) return 1;
  char* copy = IRCopyLabel(kept, IR_TEXT_SIZE, __FILE__, __LINE__);
  if (copy == nullptr) return 0;
  if (!IRAppend(IRSourceFile, IRNrOfSourceFiles, copy)) {
    IRFreeMemory(copy);
    return 0;
  }
  return 1;
}

void IRFreeSourceFiles() { IRFreeList(IRSourceFile, IRNrOfSourceFiles); }
