#include "YRK/YRKNG/src/Core/FileUtils.h"

#include <stdexcept>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "inputfile/FilesRead.h"
#include "inputfile/InputFile.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace yrkng::fileutils {

namespace {

constexpr int kReadMode = 0;

}  // namespace

void checkFile(const std::string& path, const std::string& what) {
  if (!fileExist(path)) throw std::runtime_error("Invalid " + what + ", file does not exist: <" + path + ">");
}

bool fileExist(const std::string& path) {
  qent::InputFile file;
  openRegularFile(file, path);
  return file.is_open();
}

void openRegularFile(qent::InputFile& file, const std::string& path, std::ios::openmode mode) {
  if (YRKIsRegularFile(path.c_str()) == 0) return;
  // Always in binary mode: a text-mode stream on Windows ends the file at a
  // 0x1A byte and drops carriage returns, so a reader would not see what the
  // file holds.
  file.open(qent::platform::pathFromUtf8(path), mode | std::ios::binary);
  // Every file a reader opens is an input of the run, which no output may replace.
  if (file.is_open()) qent::FilesRead::note(path);
}

bool checkFileExists(const std::string& path) {
  try {
    checkFile(path, "");
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool isAbsolute(const std::string& path) { return qent::platform::isAbsolutePath(path); }

bool isRelative(const std::string& path) { return !isAbsolute(path); }

std::string appendPathToAbsPath(const std::string& base, const std::string& path) {
  if (path.empty()) return base;
  return qent::platform::joinedPath(base, path);
}

std::string getPathWithoutFilename(const std::string& path) {
  return qent::platform::cutAtEitherSeparator(path).folderBeforeSeparator();
}

std::string getBasename(const std::string& path) { return qent::platform::cutAtEitherSeparator(path).name; }

std::string getFileExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool hasFileExtension(const std::string& path) { return !getFileExtension(path).empty(); }

std::string readYRKFile(const std::string& baseDir, const std::string& fileName) {
  FILE* file = YRKFileOpen(baseDir.c_str(), fileName.c_str(), kReadMode);
  if (!file) {
    throw std::runtime_error("Could not open file " + qent::unopenedFileText(appendPathToAbsPath(baseDir, fileName)));
  }
  // Read by blocks, not lines of C text: a zero byte in the file does not
  // drop the rest of its line.
  std::string content;
  char piece[4096];
  for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) content.append(piece, got);
  YRKFileClose(file);
  return content;
}

std::string fixPath(const std::string& path) {
  // The core's converter writes as many characters as it reads: the buffer
  // takes the path's own length, however long the path is.
  std::vector<char> converted(path.size() + 1);
  YRKFixPath(path.c_str(), converted.data());
  std::string fixed(converted.data());
  // The two separators a share opens with on Windows stay, as the core's
  // YRKNormalizeSlashes keeps them ("//server/share" is no "/server/share").
  const std::size_t kept = qent::platform::opensWithTwoSeparators(fixed) ? 2 : 0;
  for (std::size_t found = fixed.find("//", kept); found != std::string::npos; found = fixed.find("//", found + 1))
    fixed.replace(found, 2, "/");
  return fixed;
}

}  // namespace yrkng::fileutils
