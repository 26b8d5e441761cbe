// The output event file: opened here in the output directory, filled by the
// output writer.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"

#include <cerrno>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

char EHOutBaseDirectory[EH_DIRECTORY_SIZE] = ".";
// Set while the program's static objects are made, before any run.
EHEventFileFiller_t EHEventFileFiller = nullptr;

bool eventFileWritten() {
  return EHFixedEventTarget == 1 || EHGlobalEventTarget == 1 || EHPTBEventTarget == 1 || EHYRKEventTarget == 1;
}

const char* eventFileName() { return EHOutFileNameSet != 0 ? EHOutFileName : "output_events.evf"; }

}  // namespace

void EHWriteEventFile() {
  if (!eventFileWritten()) return;
  char directory[EH_DIRECTORY_SIZE];
  if (!EHEventFileDirectory(directory)) return;
  EHSetOutBaseDirectory(directory);
  EHFileWriterProcessFile(eventFileName());
}

std::string EHOutputEventFilePath() {
  if (!eventFileWritten() || std::strlen(eventFileName()) >= EH_PATH_SIZE) return {};
  char directory[EH_DIRECTORY_SIZE];
  if (!EHEventFileDirectory(directory)) return {};
  return YRKWritePath(directory[0] != '\0' ? directory : ".", eventFileName());
}

void EHRegisterEventFileFiller(EHEventFileFiller_t filler) { EHEventFileFiller = filler; }

void EHFileWriterProcessFile(const char* fileName) {
  if (EHEventFileFiller == nullptr) {
    // A program built without the output writer: say so rather than leave an
    // empty file in place of the events.
    EH_DIRECT_ERROR("No writer of the output event file %s is linked", fileName);
    YRKOutputFileRefuse(fileName, ENOSYS);
    return;
  }
  if (std::strlen(fileName) >= EH_PATH_SIZE) {
    char shown[YRK_ERROR_TEXT_SIZE];
    YRKEllipsis(shown, sizeof shown, fileName, EH_PATH_SIZE - 4);
    EH_DIRECT_ERROR("Too long filename %s", shown);
    YRKOutputFileRefuse(shown, ENAMETOOLONG);
    EHPublishErrorBuffer(YRK_SEVERITY_ERROR, 0);
    EHResetErrorBuffer();
    return;
  }
  FILE* file = YRKFileOpen(EHOutBaseDirectory, fileName, 1);
  if (file == nullptr) return EH_DIRECT_ERROR("Can not open output event file %s: %s", fileName, std::strerror(errno));
  EHEventFileFiller(file, fileName);
  if (YRKFileClose(file) != 0)
    EH_DIRECT_ERROR("Could not write output event file %s: %s", fileName, YRKOutputFileFailure());
}

void EHSetOutBaseDirectory(const char* path) {
  YRKSafeStrCopy(EHOutBaseDirectory, sizeof EHOutBaseDirectory, path != nullptr && path[0] != '\0' ? path : ".");
}

const char* EHGetOutBaseDirectory() { return EHOutBaseDirectory; }

