// The driver's settings and the lookups other modules use.
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const char* const kDefaultInFile = "input_events.evf";
const char* const kDefaultOutFile = "output_events.evf";

// Stores a text shorter than the field; else the message with the text cut
// before the field's last four places and "...".
bool store(char* target, size_t size, const char* text, const char* message) {
  if (std::strlen(text) < size) {
    YRKSafeStrCopy(target, size, text);
    return true;
  }
  char shown[YRK_ERROR_TEXT_SIZE];
  YRKEllipsis(shown, sizeof shown, text, size - 4);
  EH_DIRECT_ERROR(message, shown);
  return false;
}

const char* nameOrDefault(char* buffer, const char* name, int isSet, int useDefault, const char* fallback) {
  YRKSafeStrCopy(buffer, EH_PATH_SIZE, useDefault == 0 && isSet != 0 ? name : fallback);
  return buffer;
}

}  // namespace

void EventHandlerSetResolution(int inputMilliSecs, int outputMilliSecs) {
  EHInputAllowMilliSecs = inputMilliSecs;
  EHOutputAllowMilliSecs = outputMilliSecs;
}

void EventHandlerSetInFileName(const char* name) {
  if (store(EHInFileName, sizeof EHInFileName, name, "Too long event input filename %s")) EHInFileNameSet = 1;
}

const char* EventHandlerGetInFileName(int useDefault) {
  static char fileName[EH_PATH_SIZE];
  return nameOrDefault(fileName, EHInFileName, EHInFileNameSet, useDefault, kDefaultInFile);
}

void EventHandlerSetOutFileName(const char* name) {
  if (store(EHOutFileName, sizeof EHOutFileName, name, "Too long event output filename %s")) EHOutFileNameSet = 1;
}

const char* EventHandlerGetOutFileName(int useDefault) {
  static char fileName[EH_PATH_SIZE];
  return nameOrDefault(fileName, EHOutFileName, EHOutFileNameSet, useDefault, kDefaultOutFile);
}

void EventHandlerSetBaseDir(const char* path) {
  if (store(EHBaseDirectory, sizeof EHBaseDirectory, path, "Too long base directory pathname %s"))
    EHBaseDirectorySet = 1;
}

const char* EventHandlerGetBaseDir() { return EHGetInBaseDirectory(); }

void EventHandlerSetDefDir(const char* path) {
  char checked[EH_DIRECTORY_SIZE];
  if (store(checked, sizeof checked, path, "Too long event definition pathname %s")) EHSetDefDirectory(checked);
}

void EventHandlerSetDefFileName(const char* name) {
  char checked[EH_DIRECTORY_SIZE];
  if (store(checked, sizeof checked, name, "Too long event definition filename %s")) EHSetDefFile(checked);
}

const char* EventHandlerGetDefDir() { return EHGetDefDirectory(); }

void EventHandlerSetEventState(struct EHStateItem_s* item, int state) { EHSetEventState(item, state, EH_CHANGE_SET); }

void EventHandlerSetMultiState(EHSubState_t* subState, int state) { EHSetMultiState(subState, state, EH_CHANGE_SET); }

int EventHandlerGetHasStateChanged() { return EHGetHasStateChanged(); }
