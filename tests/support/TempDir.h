#pragma once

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

}  // namespace qent_test
