// Reading the event definitions file: one definition per line, include lines,
// comments; every field checked in order, the first failure ending the file.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDefinitionFields.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/Environment.h"

char EHDefDirectory[EH_DIRECTORY_SIZE] = "";
int EHDefDirectorySet = 0;
char EHDefFilename[EH_DIRECTORY_SIZE] = "";
int EHDefFilenameSet = 0;
EHTraceEntry_t** EHEventDefFilesTraceStack = nullptr;
int EHEventDefFilesRecursiveEntries = 0;
EHLoadedFileEntry_t** EHLoadedEventDefFile = nullptr;
int EHNrOfLoadedEventDefFiles = 0;

namespace {

const char* const kDataVariable = "YRK_DATA";

YRKOpenFiles openFiles;

// Splits a line at white space.
std::vector<std::string> fieldsOf(const char* line) {
  std::vector<std::string> fields;
  const char* c = line;
  while (*c != '\0') {
    while (*c == ' ' || *c == '\t') ++c;
    if (*c == '\0') break;
    const char* start = c;
    while (*c != '\0' && *c != ' ' && *c != '\t') ++c;
    fields.emplace_back(start, static_cast<size_t>(c - start));
  }
  return fields;
}

// The name of an include line: double quotes removed, a backslash kept with
// the character after it.
std::string includeName(const std::string& field) {
  std::string name;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size()) {
      name += field[i];
      name += field[++i];
    } else if (field[i] != '"') {
      name += field[i];
    }
  }
  return name;
}

bool isInclude(const std::string& field) {
  return YRKCompareLabels(field.c_str(), "Include_file:") || YRKCompareLabels(field.c_str(), "Include:");
}

// An include that is not read. The definitions are read before the event
// file, whose reading starts with an empty message buffer: the message goes
// out at once, with the including file and line, or it would be lost.
void reportRefusedInclude(const std::string& text) {
  const EHTraceEntry_t* including = EHEventDefFilesTraceStack[EHEventDefFilesRecursiveEntries - 1];
  EH_DIRECT_ERROR("%s (in file %s at line %d)", text.c_str(), including->path, including->lineNumber);
  EH_DIRECT_INFO("In file %s at line %d", including->path, including->lineNumber);
}

}  // namespace

void EHLoadEventDefs(const char* directory, const char* fileName) {
  char name[EH_PATH_SIZE];
  YRKSafeStrCopy(name, sizeof name, fileName);
  if (YRKIncludeTooDeep(EHEventDefFilesRecursiveEntries)) {
    reportRefusedInclude(YRKIncludeTooDeepMessage(name));
    return;
  }
  bool recursive = false;
  for (int i = 0; i < EHEventDefFilesRecursiveEntries; ++i)
    recursive = recursive || std::strcmp(EHEventDefFilesTraceStack[i]->path, name) == 0;
  FILE* file = recursive ? nullptr : YRKFileOpen(directory, name, 0);
  if (recursive || openFiles.contains(file)) {
    if (file != nullptr) YRKFileClose(file);
    reportRefusedInclude("Recursive include of event definition file " + std::string(name));
    return;
  }
  if (file == nullptr) {
    EH_DIRECT_ERROR("Can not open events definition file %s%s", name, YRKReadFailureAfterName(directory, name).c_str());
    EH_DIRECT_INFO("In base directory %s", directory);
    EH_DIRECT_INFO("Check if environment variable %s defined", kDataVariable);
    return;
  }
  EHTraceEntry_t* trace = EHNewRecord(EHEventDefFilesTraceStack, EHEventDefFilesRecursiveEntries);
  EHLoadedFileEntry_t* loaded = EHNewRecord(EHLoadedEventDefFile, EHNrOfLoadedEventDefFiles);
  if (trace != nullptr && loaded != nullptr) {
    YRKSafeStrCopy(trace->path, sizeof trace->path, name);
    YRKSafeStrCopy(loaded->path, sizeof loaded->path, name);
    loaded->level = EHEventDefFilesRecursiveEntries;
    openFiles.push(file);
    YRKLine_t line;
    while (YRKReadLine(file, &line)) {
      const int lineNumber = ++trace->lineNumber;
      if (YRKLineIsFull(&line)) {
        EH_DIRECT_ERROR("Input line too long (in file %s at line %d)", name, lineNumber);
        EH_DIRECT_INFO("In file %s at line %d", name, lineNumber);
        break;
      }
      char* hash = std::strchr(line.text, '#');
      if (hash != nullptr) *hash = '\0';
      YRKTrimLineEnd(line.text);
      const std::vector<std::string> fields = fieldsOf(line.text);
      if (fields.empty()) continue;
      if (isInclude(fields[0]) && fields.size() >= 2) {
        EHLoadEventDefs(directory, includeName(fields[1]).c_str());
        continue;
      }
      if (EHReadDefinitionLine(fields, name, lineNumber) == 0) break;
    }
    openFiles.pop();
  }
  if (trace != nullptr) {
    EHFreeMemory(EHEventDefFilesTraceStack[--EHEventDefFilesRecursiveEntries]);
    if (EHEventDefFilesRecursiveEntries == 0) EHFreeList(EHEventDefFilesTraceStack, EHEventDefFilesRecursiveEntries);
  }
  YRKFileClose(file);
}

void EHSetDefDirectory(const char* path) {
  YRKSafeStrCopy(EHDefDirectory, sizeof EHDefDirectory, path);
  EHDefDirectorySet = 1;
}

void EHSetDefFile(const char* name) {
  YRKSafeStrCopy(EHDefFilename, sizeof EHDefFilename, name);
  EHDefFilenameSet = 1;
}

const char* EHGetDefDirectory() { return EHDefDirectory; }

void EHInitialiseEventDefs() {
  char directory[EH_DIRECTORY_SIZE] = ".";
  if (EHDefDirectorySet != 0) {
    YRKSafeStrCopy(directory, sizeof directory, EHDefDirectory);
  } else if (const auto value = qent::environmentVariable(kDataVariable)) {
    if (value->size() >= EH_DIRECTORY_SIZE) {
      EH_DIRECT_ERROR("Too long environment variable %s", kDataVariable);
      return;
    }
    YRKSafeStrCopy(directory, sizeof directory, value->c_str());
  }
  std::string name = EHDefFilename;
  if (EHDefFilenameSet == 0) {
    std::string mission = CRMissionID;
    YRKChangeCharacterCase(&mission[0], 0);
    name = "events." + std::string(mission.c_str()) + ".def";
  }
  EHLoadEventDefs(directory, name.c_str());
  if (EHExecutionState == EH_STATE_ERROR) return;
  EHCheckEventDefs();
}
