#pragma once

#include <string>

#include "outputfile/OutputFile.h"

namespace sims {

// Whole-file operations of the attitude module.
class FileUtils {
public:
  // True when the path can be opened for reading.
  static bool fileExists(const std::string& path);
  // The file's text after any UTF-8 byte-order mark, with one NUL character
  // appended so that XML can be parsed in place; empty for an empty file.
  // Throws std::runtime_error when the file is missing, unreadable or UTF-16.
  static std::string readFile(const std::string& path);
  // The text as the file's whole content, replacing an old file only once
  // written complete; false (reported) when it cannot be created, written or
  // closed, and the old file then stays.
  static bool writeFile(const std::string& path, const std::string& text, const qent::WriteReporter& report = {});
  static bool removeFile(const std::string& path);
  // Empty when it cannot be read.
  static std::string getWorkingDir();
  // 0 on success, -1 on failure.
  static int setWorkingDir(const std::string& path);
  // True for a path that a folder put before it would make a wrong one: it
  // starts at the root ('/'), and on Windows also at the drive's root ('\')
  // or at a drive ("C:\dir", "C:dir"). Every other path is relative.
  static bool isAbsolutePath(const std::string& path);
  // The part before the last '/' or '\'; a path without either is returned whole.
  static std::string getDirFromPath(const std::string& path);
  // Slash-separated absolute canonical path; a path that cannot be resolved
  // (one that does not exist yet) is returned slash-separated as given.
  static std::string getPlatformValidPath(const std::string& path);
};

}  // namespace sims
