#include "interface/session/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fmt/core.h>

#include "interface/reporting/ReportHelper.h"
#include "inputfile/FilesRead.h"
#include "inputfile/InputFile.h"
#include "outputfile/OutputFile.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

fs::path FileUtils::joined(const fs::path& folder, const fs::path& file) {
  namespace platform = qent::platform;
  const std::string folderText = platform::utf8FromPath(folder);
  const std::string fileText = platform::utf8FromPath(file);
  const std::string path = platform::joinedPath(folderText, fileText);
  // A path the user wrote whole stands as written, the long form as the join
  // resolved it, and a name from a drive's current folder ("C:plans") as the
  // session names it in its refusal.
  if (platform::isAbsolutePath(fileText) || platform::isLongForm(folderText) || platform::isDriveRelative(fileText))
    return platform::pathFromUtf8(path);
  // Written in the folder's one separator ("C:\demo" and "output/kernels"
  // are "C:\demo\output\kernels"), so that every message names the path in
  // one form.
  return platform::pathFromUtf8(platform::inSeparatorOf(folderText, path));
}

fs::path FileUtils::absolute(const fs::path& path) {
  namespace platform = qent::platform;
  const std::string text = platform::utf8FromPath(path);
  return platform::isAbsolutePath(text) ? path : platform::pathFromUtf8(platform::absolutePath(text));
}

namespace {

// What the system says of the entry `path`, false when it is not there. A
// device Windows reserves in every folder ("NUL", "\\.\NUL") is no entry
// of a folder there, and not one a session's file is.
bool lookedAt(const std::string& path, qent::platform::EntryStatus& status) {
  return qent::platform::statusOf(path, status) == 0 && qent::platform::reservedDeviceName(path).empty();
}

}  // namespace

bool FileUtils::pathExists(const fs::path& path, fs::file_status status) {
  if (fs::status_known(status)) return fs::exists(status);
  qent::platform::EntryStatus entry;
  return lookedAt(qent::platform::utf8FromPath(path), entry);
}

bool FileUtils::folderOfFileExists(const std::string& file) {
  const std::string folder = qent::platform::parentFolder(file);
  qent::platform::EntryStatus entry;
  return lookedAt(folder.empty() ? std::string(".") : folder, entry) && entry.directory;
}

namespace {

// Why a path whose look failed with `error` cannot be reached, when it is
// not simply missing (see unreachableReason).
std::string unreachableBy(int error) {
  return error == ENOENT || error == ENOTDIR ? std::string() : qent::platform::reason(error);
}

}  // namespace

std::string FileUtils::unreachableReason(const fs::path& path) {
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(qent::platform::utf8FromPath(path), status) == 0) return std::string();
  return unreachableBy(errno);
}

namespace {

// The checks of an output's path, each problem logged under the label; the
// reason the path cannot take the file, empty when it can.
std::string pathRefusal(const fs::path& path, const std::string& label, ReportHelper* reporter) {
  namespace platform = qent::platform;
  const std::string file = platform::utf8FromPath(path);
  // The null device takes any output in each of its forms ("NUL", "\\.\NUL",
  // "//./NUL", "\\?\NUL"), whose folder ("\\.") is no folder to look at.
  if (platform::reservedDeviceName(file) == "NUL") return std::string();
  platform::EntryStatus entry;
  if (platform::statusOf(file, entry) == 0 && entry.directory) {
    reporter->logError(label + fmt::format(" path \"{}\" should be a file", file));
    return std::strerror(EISDIR);
  }
  // The folder by the platform's rules: a file at the root of a drive in the
  // long form ("\\?\E:\x.csv") is in that root, where the standard's
  // parent_path gives the volume "\\?\E:".
  const std::string parent = platform::parentFolder(file);
  if (parent.empty()) return std::string();
  std::string reason;
  if (!platform::isAbsolutePath(parent)) {
    reporter->logWarn(label + fmt::format(" file path \"{}\" shall be absolute", parent));
    reason = "its folder is not an absolute path";
  }
  platform::EntryStatus folder;
  if (platform::statusOf(parent, folder) != 0) {
    const std::string unreachable = unreachableBy(errno);
    if (unreachable.empty()) {
      reporter->logWarn(label + fmt::format(" file path: \"{}\" doesn't exist", parent));
      reason = std::strerror(ENOENT);
    } else {
      reporter->logWarn(label + fmt::format(" file path: \"{}\" cannot be reached: {}", parent, unreachable));
      reason = unreachable;
    }
  } else if (!folder.directory) {
    // A regular file in the folder's place cannot take the output either.
    reporter->logWarn(label + fmt::format(" file path: \"{}\" is not a directory", parent));
    reason = std::strerror(ENOTDIR);
  }
  return reason;
}

}  // namespace

bool FileUtils::absFilePathChecks(const fs::path& path, const std::string& label, ReportHelper* reporter) {
  return pathRefusal(path, label, reporter).empty();
}

bool FileUtils::outputPathChecks(const fs::path& path, const std::string& label, ReportHelper* reporter) {
  const std::string refusal = pathRefusal(path, label, reporter);
  if (refusal.empty()) return true;
  reporter->logError(qent::writeFailureText(path.string(), refusal));
  qent::WriteFailures::note();
  return false;
}

char* FileUtils::loadTextFromFile(const std::string& fileName, ReportHelper* reporter, std::size_t* length) {
  if (length) *length = 0;
  if (fileName.empty()) return new char[1]{'\0'};
  // Only a regular file is opened: a directory has no size to read, and a
  // FIFO or a device would block the open (a FIFO without a writer forever).
  qent::platform::EntryStatus status;
  const bool there = lookedAt(fileName, status);
  if (!there || !status.regular) {
    reporter->logError("Error in reading the file: " + qent::unopenedFileText(fileName));
    if (there) reporter->logInfo("Not a regular file: " + fileName);
    return nullptr;
  }
  qent::InputFile in(qent::platform::pathFromUtf8(fileName), std::ios::binary | std::ios::ate);
  // Every file a reader opens is an input of the run, which no output may replace.
  if (in.is_open()) qent::FilesRead::note(fileName);
  std::unique_ptr<char[]> buffer;
  std::streamsize read = 0;
  if (in) {
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size >= 0 && in) {
      buffer.reset(new char[static_cast<std::size_t>(size) + 1]);
      in.read(buffer.get(), size);
      read = in.gcount();
    }
  }
  if (!in || !buffer) {
    reporter->logError("Error in reading the file: " + qent::unopenedFileText(fileName));
    return nullptr;
  }
  buffer[read] = '\0';
  if (length) *length = static_cast<std::size_t>(read);
  return buffer.release();
}
