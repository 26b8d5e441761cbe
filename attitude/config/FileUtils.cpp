#include "attitude/config/FileUtils.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"
#include "platform/Program.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

#include "attitude/config/StringUtils.h"
#include "inputfile/FilesRead.h"
#include "inputfile/InputFile.h"
#include "outputfile/OutputFile.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace sims {

namespace {
constexpr size_t kMaxWorkingDirLength = 1023;
constexpr size_t kMaxResolvedPathLength = 4095;
}  // namespace

// Only a regular file counts: opening a FIFO blocks until a writer comes
// (forever without one), and a directory or a device has no text to read.
bool FileUtils::fileExists(const std::string& path) {
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(path, status) != 0 || !status.regular) return false;
  return qent::InputFile(qent::platform::pathFromUtf8(path), std::ios::binary).is_open();
}

std::string FileUtils::readFile(const std::string& path) {
  if (!fileExists(path)) throw std::runtime_error("File not found: " + path);
  qent::InputFile file(qent::platform::pathFromUtf8(path), std::ios::binary);
  if (!file.is_open()) throw std::runtime_error("File cannot be opened: " + path);
  // Every file a reader opens is an input of the run, which no output may replace.
  qent::FilesRead::note(path);

  char mark[3] = {};
  file.read(mark, 3);
  const std::streamsize markBytes = file.gcount();
  auto startsWith = [&](std::initializer_list<unsigned char> bytes) {
    if (markBytes < static_cast<std::streamsize>(bytes.size())) return false;
    size_t k = 0;
    for (unsigned char byte : bytes) {
      if (static_cast<unsigned char>(mark[k++]) != byte) return false;
    }
    return true;
  };
  if (startsWith({0xFF, 0xFE})) throw std::runtime_error("ENCODING UTF16LE not supported for file: " + path);
  if (startsWith({0xFE, 0xFF})) throw std::runtime_error("ENCODING UTF16BE not supported for file: " + path);
  if (!startsWith({0xEF, 0xBB, 0xBF})) {
    file.clear();
    file.seekg(0);
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!text.empty()) text.push_back('\0');
  return text;
}

bool FileUtils::writeFile(const std::string& path, const std::string& text, const qent::WriteReporter& report) {
  return qent::writeWholeFile(path, text, report);
}

bool FileUtils::removeFile(const std::string& path) { return qent::platform::removeFile(path) == 0; }

std::string FileUtils::getWorkingDir() {
  const std::string directory = qent::platform::workingFolder();
  return directory.size() > kMaxWorkingDirLength ? std::string() : directory;
}

int FileUtils::setWorkingDir(const std::string& path) { return qent::platform::changeWorkingFolder(path) == 0 ? 0 : -1; }

bool FileUtils::isAbsolutePath(const std::string& path) { return qent::platform::isAbsolutePath(path); }

std::string FileUtils::getDirFromPath(const std::string& path) {
  const std::string folder = qent::platform::cutAtEitherSeparator(path).folder;
  return folder.empty() ? path : folder.substr(0, folder.size() - 1);
}

// The canonical path of the platform (platform::canonicalPath): absolute,
// without "." and "..", its links followed, written with '/' ("C:/dir/file"
// on Windows). A path that cannot be resolved, such as a file that does not
// exist yet, comes back as given with its backslashes made slashes, on every
// platform.
std::string FileUtils::getPlatformValidPath(const std::string& path) {
  // The long form ("\\?\C:\...") is opened by its backslashes and resolves
  // nothing itself: it is resolved in its text and keeps them.
  if (qent::platform::isLongForm(path)) return qent::platform::resolvedLongForm(path);
  const std::string slashed = StringUtils::replace(path, "\\", "/");
  std::error_code error;
  const std::string resolved = qent::platform::canonicalPath(slashed, error);
  if (error) return slashed;
  const std::string text = qent::platform::pathFromUtf8(resolved).generic_string();
  return text.size() > kMaxResolvedPathLength ? slashed : text;
}

}  // namespace sims
