#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace qent_test {

// A fresh directory under the system's temporary folder, removed with its
// content when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of a file or folder inside the directory.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// A file open for update ("w+b") in a folder of its own, closed and removed
// with the object. It stands in for std::tmpfile, whose file on Windows is
// named from the clock, removed and created again: two test programs started
// at the same moment may open the same file.
class ScratchFile {
public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::FILE* stream() const { return stream_; }
  // Everything written into the file so far (where glibc's open_memstream
  // would have kept it in memory, which Windows has not).
  std::string text() const;

private:
  TempDir dir_;
  std::FILE* stream_;
};

}  // namespace qent_test
