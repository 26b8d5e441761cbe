#pragma once

#include <filesystem>
#include <string>

#include "platform/FileStatus.h"

// Who a file is, or would be once created, whatever name reaches it: an
// existing file by its identity (device and inode, on Windows the volume and
// the file index), and any file by the identity of its folder and its name in
// that folder, compared as that folder's file system compares names. A
// folder reached by a second name (a bind mount, a second drive letter, a
// short form) is still the one folder, and the names one file system takes
// for one ("SIM.CSV" and "sim.csv" on Windows or an exFAT drive) one name.
// On a drive that folds case in every folder, the whole path is compared
// folded from the drive's root: "ATTITUDE/ptr.xml" is "attitude/PTR.XML".
namespace qent {

struct FileLocation {
  bool exists = false;
  platform::FileIdentity file;
  bool folderExists = false;
  platform::FileIdentity folder;
  std::string folderPath;
  std::string name;
  // Where the file would be, for one whose folder does not exist either,
  // and how the volume it would be on compares names.
  std::filesystem::path place;
  platform::NameComparison placeNames = platform::NameComparison::bytes;
  // On a volume that folds case in every folder, who the file is there: the
  // volume and the file's folded path on it (platform::placeOnFoldingVolume),
  // trusted over the identities, which may differ for each spelling.
  bool onFoldingVolume = false;
  platform::FoldedPlace folded;
};

// The location of the file `destination` (its links followed already).
FileLocation locate(const std::string& destination);

bool sameFile(const FileLocation& one, const FileLocation& other);
// Whether two identities are one file's.
bool sameIdentity(const platform::FileIdentity& one, const platform::FileIdentity& other);

}  // namespace qent
