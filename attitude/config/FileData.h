#pragma once

#include <memory>
#include <string>

namespace sims {

// The text of one file read whole, terminated by NUL. A file that holds a NUL
// byte is refused, so the text never ends early.
class FileData {
public:
  FileData() = default;
  explicit FileData(const std::string& path);
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  bool load();
  bool load(const std::string& path);
  void unload();
  void clear();
  // Null when nothing is loaded.
  const char* getData() const { return data.get(); }
  std::string getFileName() const { return fileName; }

private:
  bool hasFileName = false;
  std::string fileName;
  std::unique_ptr<char[]> data;
};

}  // namespace sims
