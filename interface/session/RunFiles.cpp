#include "interface/session/RunFiles.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include <fmt/core.h>

#include "outputfile/OutputFile.h"
#include "outputfile/PlatformFiles.h"

namespace fs = std::filesystem;

namespace qent {

NamedFile::NamedFile(std::string named, const std::string& path)
    : what(std::move(named)), file(platform::pathFromUtf8(path)) {}

namespace {

// Who a file is: an existing one by device and inode (on Windows volume and
// file index), so that a hard link or a link to it is the same file; one not
// written yet by where it would be.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  fs::path place;

  bool operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : place == other.place;
  }
};

// None for an entry that is not a regular file and not missing either.
std::optional<FileIdentity> identityOf(const fs::path& file) {
  FileIdentity identity;
  platform::EntryStatus info;
  platform::FileIdentity found;
  if (platform::statusOf(file.string(), info) == 0) {
    if (!info.regular) return std::nullopt;
    if (platform::identityOf(file.string(), found)) {
      identity.exists = true;
      identity.device = found.device;
      identity.inode = found.index;
      return identity;
    }
  }
  std::error_code error;
  identity.place = fs::weakly_canonical(platform::pathFromUtf8(outputDestination(file.string())), error);
  if (error) identity.place = fs::absolute(file, error).lexically_normal();
  return identity;
}

struct IdentifiedFile {
  const NamedFile* named;
  FileIdentity identity;
};

std::vector<IdentifiedFile> identified(const std::vector<NamedFile>& files) {
  std::vector<IdentifiedFile> result;
  for (const NamedFile& file : files) {
    // A path ending in a separator names a folder: no file is made there.
    if (!file.file.has_filename()) continue;
    if (const std::optional<FileIdentity> identity = identityOf(file.file)) result.push_back({&file, *identity});
  }
  return result;
}

// The output's path, and the other's when the two are written differently.
std::string bothPaths(const NamedFile& output, const NamedFile& other) {
  const fs::path written = output.file.lexically_normal();
  const fs::path named = other.file.lexically_normal();
  if (written == named) return written.string();
  return fmt::format("{}, which is {}", written.string(), named.string());
}

}  // namespace

std::vector<std::string> outputClashes(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs,
                                       const std::vector<NamedFile>& alsoWritten) {
  const std::vector<IdentifiedFile> read = identified(inputs);
  const std::vector<IdentifiedFile> checked = identified(alsoWritten);
  std::vector<IdentifiedFile> written = identified(outputs);
  std::vector<std::string> clashes;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const IdentifiedFile& output = written[i];
    const auto same = [&output](const IdentifiedFile& other) { return output.identity == other.identity; };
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

}  // namespace qent
