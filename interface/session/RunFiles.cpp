#include "interface/session/RunFiles.h"

#include <algorithm>
#include <optional>

#include <fmt/core.h>

#include "inputfile/FileLocation.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "outputfile/SharedFolderLinks.h"
#include "platform/CaseFolding.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace qent {

NamedFile::NamedFile(std::string named, const std::string& path)
    : what(std::move(named)), file(platform::pathFromUtf8(path)) {}

namespace {

// Who a file is, or the file an output not written yet would be (links
// followed); none for an entry that is not a regular file and not missing
// either.
std::optional<FileLocation> locationOf(const fs::path& file) {
  platform::EntryStatus info;
  const std::string name = platform::utf8FromPath(file);
  if (platform::statusOf(name, info) == 0 && !info.regular) return std::nullopt;
  return locate(outputDestination(name));
}

struct IdentifiedFile {
  const NamedFile* named;
  FileLocation identity;
};

std::vector<IdentifiedFile> identified(const std::vector<NamedFile>& files) {
  std::vector<IdentifiedFile> result;
  for (const NamedFile& file : files) {
    // A path ending in a separator names a folder: no file is made there.
    if (!file.file.has_filename()) continue;
    // A device is never opened to be told apart: it clashes with nothing.
    if (!platform::reservedDeviceName(platform::utf8FromPath(file.file)).empty()) continue;
    if (const std::optional<FileLocation> identity = locationOf(file.file)) result.push_back({&file, *identity});
  }
  return result;
}

// Whether the file's name is the folder lock's, as Windows compares names
// (any case, trailing dots and spaces dropped): refused on every system,
// so that a session means the same file on both. Also any other name of
// that file in its folder (on Windows its short 8.3 name, "QENT-F~1.LOC"):
// the system reaches the lock file by it.
bool namesFolderLock(const fs::path& file) {
  std::string name = platform::standardFileName(platform::utf8FromPath(file));
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (foldedCase(name) == kFolderLockFileName) return true;
  const std::string path = platform::utf8FromPath(file);
  // A device is never opened to be told apart.
  if (!platform::reservedDeviceName(path).empty()) return false;
  // Another user's link under either name in a folder others may write
  // into is never followed: the writer refuses the output naming it.
  const std::string lockPath = platform::pathInFolder(platform::parentFolder(path), kFolderLockFileName);
  if (forbiddenSharedLink(path) || forbiddenSharedLink(lockPath)) return false;
  platform::FileIdentity named;
  platform::FileIdentity lock;
  return platform::identityOf(path, named) && platform::identityOf(lockPath, lock) &&
         named.device == lock.device && named.index == lock.index;
}


// The output's path, and the other's when the two are written differently.
std::string bothPaths(const NamedFile& output, const NamedFile& other) {
  const fs::path written = platform::lexicallyNormal(output.file);
  const fs::path named = platform::lexicallyNormal(other.file);
  if (written == named) return written.string();
  return fmt::format("{}, which is {}", written.string(), named.string());
}

}  // namespace

std::string fromADrivesCurrentFolder(const std::string& path) {
  if (platform::isDriveRelative(path)) return path;
  // The first name of the system's own forms is their root ("\\?\C:").
  std::size_t at = platform::isLongForm(path) ? path.find_first_of("/\\", 4) : path.find_first_of("/\\");
  for (; at != std::string::npos; at = path.find_first_of("/\\", at + 1)) {
    const std::string rest = path.substr(at + 1);
    if (platform::isDriveRelative(rest)) return rest;
  }
  return std::string();
}

std::vector<std::string> outputNameRefusals(const std::vector<NamedFile>& outputs) {
  std::vector<std::string> clashes;
  for (const NamedFile& output : outputs) {
    // The system reads the rest as a path of the drive's current folder
    // (or, inside a folder, on NTFS as a file's stream): the run would fail
    // at its end, after the whole period.
    const std::string fromDrive = fromADrivesCurrentFolder(platform::utf8FromPath(output.file));
    if (!fromDrive.empty()) clashes.push_back(driveRelativeRefusal(output.what, fromDrive));
    // On Windows "aux.json" or "com1.csv" names a serial port in every
    // folder; the null device alone takes an output as /dev/null does.
    const std::string device = platform::reservedDeviceName(platform::utf8FromPath(output.file));
    if (!device.empty() && device != "NUL")
      clashes.push_back(fmt::format("{} names the device {}, which takes no output file: {}", output.what, device,
                                    output.file.string()));
    // The lock file of a folder on Windows (FolderLock.h) is never replaced:
    // the lock of the kernel tool and of a session's loads is held on it.
    if (namesFolderLock(output.file))
      clashes.push_back(fmt::format("{} names the folder's lock file {}, which takes no output file: {}", output.what,
                                    kFolderLockFileName, output.file.string()));
  }
  return clashes;
}

std::vector<std::string> outputClashes(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs,
                                       const std::vector<NamedFile>& alsoWritten) {
  const std::vector<IdentifiedFile> read = identified(inputs);
  const std::vector<IdentifiedFile> checked = identified(alsoWritten);
  std::vector<IdentifiedFile> written = identified(outputs);
  std::vector<std::string> clashes = outputNameRefusals(outputs);
  for (std::size_t i = 0; i < written.size(); ++i) {
    const IdentifiedFile& output = written[i];
    const auto same = [&output](const IdentifiedFile& other) { return sameFile(output.identity, other.identity); };
    const auto input = std::find_if(read.begin(), read.end(), same);
    if (input != read.end()) {
      clashes.push_back(fmt::format("{} would replace {}: {}", output.named->what, input->named->what,
                                    bothPaths(*output.named, *input->named)));
    }
    auto other = std::find_if(checked.begin(), checked.end(), same);
    if (other == checked.end()) {
      other = std::find_if(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(i), same);
      if (other == written.begin() + static_cast<std::ptrdiff_t>(i)) continue;
    }
    clashes.push_back(fmt::format("{} and {} name one file: {}", output.named->what, other->named->what,
                                  bothPaths(*output.named, *other->named)));
  }
  return clashes;
}

std::string driveRelativeRefusal(const std::string& what, const std::string& name) {
  return fmt::format("{} names a path from the current folder of the drive {}, which the library does not know: {}",
                     what, name.substr(0, 2), name);
}

}  // namespace qent
