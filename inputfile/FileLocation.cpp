#include "inputfile/FileLocation.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

#include <system_error>

namespace qent {

bool sameIdentity(const platform::FileIdentity& one, const platform::FileIdentity& other) {
  return one.device == other.device && one.index == other.index;
}

FileLocation locate(const std::string& destination) {
  FileLocation location;
  location.exists = platform::identityOf(destination, location.file);
  // The folder by the platform's rules: a file at the root of a drive in
  // the long form ("\\?\E:\x.csv") is in that root, where the standard's
  // parent_path gives the volume "\\?\E:".
  const std::string folder = platform::parentFolder(destination);
  location.folderPath = folder.empty() ? std::string(".") : folder;
  location.name = platform::entryName(destination);
  location.folderExists = platform::identityOf(location.folderPath, location.folder);
  if (!location.folderExists) {
    std::error_code error;
    location.place = platform::pathFromUtf8(platform::weaklyCanonicalPath(destination, error));
    if (error) location.place = platform::pathFromUtf8(platform::absolutePath(destination, error)).lexically_normal();
    location.placeNames = platform::nameComparisonAt(destination);
  }
  location.onFoldingVolume = platform::placeOnFoldingVolume(destination, location.folded);
  return location;
}

namespace {

// Two places of files whose folders are not there yet, compared as their
// volume compares names: on macOS's own volumes "é" as one character and as
// "e" with a combining accent are one name, in a volume that tells case
// apart too. Places on volumes that compare otherwise are compared as they
// are written.
bool samePlace(const FileLocation& one, const FileLocation& other) {
  if (one.place == other.place) return true;
  if (one.placeNames != other.placeNames) return false;
  return platform::sameNameAs(one.placeNames, platform::utf8FromPath(one.place), platform::utf8FromPath(other.place));
}

}  // namespace

bool sameFile(const FileLocation& one, const FileLocation& other) {
  if (one.exists && other.exists && sameIdentity(one.file, other.file)) return true;
  // A drive that folds case may give each spelling of a file or a folder an
  // identity of its own: there the folded path from the drive's root tells.
  // It only adds to what the identities say: a folder of the drive mounted a
  // second time (a bind mount) has a root of its own, from which the paths
  // differ, and is still known by its folder's identity below.
  if (one.onFoldingVolume && other.onFoldingVolume && sameIdentity(one.folded.volume, other.folded.volume) &&
      one.folded.path == other.folded.path)
    return true;
  if (one.folderExists != other.folderExists) return false;
  if (!one.folderExists) return samePlace(one, other);
  // Two spellings of one name are asked of the file system only in one folder.
  return sameIdentity(one.folder, other.folder) && platform::sameEntryName(one.folderPath, one.name, other.name);
}

}  // namespace qent
