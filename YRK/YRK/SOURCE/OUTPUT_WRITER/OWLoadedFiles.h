#pragma once

// The loaded-file records of the readers, seen alike: the headers look up a
// file's version, "versions.out" lists them all.

struct OWLoadedFile {
  const char* name;
  int level;
  bool hasVersion;
  const char* version;
};

// The `index`th loaded file of the reader of `readerKind` (OW_READER_...);
// false past the last one or for an unknown kind.
bool OWGetLoadedFile(int readerKind, int index, OWLoadedFile* file);
