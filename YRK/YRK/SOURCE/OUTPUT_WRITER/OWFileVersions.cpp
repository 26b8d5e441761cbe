// Versions of the input files the readers loaded, for the headers.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWLoadedFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Brings the readers' different record types into one OWLoadedFile through `describe`. The index
// is checked against the count before `get` is called, but it has no lower check, so it must not
// be negative. `file` keeps its contents when the result is false.
template <typename Record, typename Describe>
bool take(int index, int count, Record* (*get)(int), Describe describe, OWLoadedFile* file) {
  if (index >= count) return false;
  *file = describe(*get(index));
  return true;
}

}  // namespace

bool OWGetLoadedFile(int readerKind, int index, OWLoadedFile* file) {
  switch (readerKind) {
    case OW_READER_CONFIG:
      return take(index, CRGetNrOfLoadedFiles(), CRGetLoadedFile, [](const CRLoadedFile_t& r) {
        return OWLoadedFile{r.fileName, r.fileLevel, r.versionKnown != 0, r.version};
      }, file);
    case OW_READER_DESCRIPTION:
      return take(index, DRGetNrOfLoadedFiles(), DRGetLoadedFile, [](const DRLoadedFile_t& r) {
        return OWLoadedFile{r.fileName, r.fileLevel, r.hasVersion != 0, r.version};
      }, file);
    case OW_READER_TIMELINE:
      return take(index, IRGetNrOfLoadedFiles(), IRGetLoadedFile, [](const IRLoadedFile_t& r) {
        return OWLoadedFile{r.path, r.level, r.hasRevision != 0, r.revision};
      }, file);
    case OW_READER_EVENTS:
      return take(index, EHGetNrOfLoadedFiles(), EHGetLoadedFile, [](const EHLoadedFileEntry_t& r) {
        return OWLoadedFile{r.path, r.level, r.revisionFound != 0, r.revision};
      }, file);
    // An unknown reader kind behaves like a reader without files, so a loop over it ends at once.
    default:
      return false;
  }
}

int OWGetFileVersion(const char* fileName, int readerKind, char* version) {
  OWLoadedFile file{};
  // The loop needs no count: the first index past the last file returns false and ends it.
  for (int i = 0; OWGetLoadedFile(readerKind, i, &file); ++i) {
    // A file with a level above 1 is passed over even when its name matches.
    if (file.level > 1 || YRKCompareLabels(file.name, fileName) == 0) continue;
    // The first match decides. If it has no version the search stops with 0, `version` stays
    // untouched, and later files of the same name are not tried.
    if (!file.hasVersion) return 0;
    std::strcpy(version, file.version);
    return 1;
  }
  return 0;
}
