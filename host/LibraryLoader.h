#pragma once

#include <string>

// Loads a shared library and looks up its symbols, on each platform's own
// facility (dlopen, or LoadLibraryW on Windows) through the library's
// platform layer. Paths are UTF-8.
class LibraryLoader {
public:
  LibraryLoader() = default;
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // False with error() set when the library cannot be loaded.
  bool open(const std::string& path);
  void* symbol(const std::string& name);
  const std::string& error() const { return error_; }

  // The file name of the library on this platform: libNAME.so, libNAME.dylib or NAME.dll.
  static std::string platformFileName(const std::string& name);
  // The running program's own file (/proc/self/exe, on Windows the module's
  // file name), or `argv0` made absolute when the system does not tell.
  static std::string runningProgram(const char* argv0);

private:
  void* handle_ = nullptr;
  std::string error_;
};
