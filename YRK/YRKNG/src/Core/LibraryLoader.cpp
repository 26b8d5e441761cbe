#include "YRK/YRKNG/src/Core/LibraryLoader.h"

#include <cstdio>
#include <iostream>

#include "YRK/YRKNG/src/Core/PluginLibraryPlatform.h"
#include "platform/StandardStreams.h"
#include "platform/SharedLibraries.h"

namespace yrkng {

namespace {

constexpr std::size_t kCloseMessageSize = 5000;

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

}  // namespace

LibraryLoader::~LibraryLoader() {
  for (const auto& [name, handle] : libraries_)
    if (!platform::closeLibrary(handle)) qent::standardError() << closeFailureLine(name, platform::lastLibraryError(name));
  libraries_.clear();
  errorText_.clear();
}

void* LibraryLoader::getLibraryHandle(const std::string& name) {
  auto found = libraries_.find(name);
  if (found != libraries_.end()) return found->second;
  return openLibrary(name);
}

void* LibraryLoader::openLibrary(const std::string& name) {
  errorText_.clear();
  if (!isValidLibraryName(name)) {
    errorText_ = "Invalid library name '" + name + "': only letters, digits, '_', '-' and '.' are allowed";
    return nullptr;
  }
  void* handle = platform::openLibraryFile(platform::libraryFileName(name));
  if (!handle) {
    errorText_ = platform::lastLibraryError(name);
    return nullptr;
  }
  libraries_.emplace(name, handle);
  return handle;
}

bool LibraryLoader::unloadLibrary(const std::string& name) {
  errorText_.clear();
  auto found = libraries_.find(name);
  if (found == libraries_.end()) return true;
  if (!platform::closeLibrary(found->second)) {
    errorText_ = platform::lastLibraryError(name);
    return false;
  }
  libraries_.erase(found);
  return true;
}

bool LibraryLoader::isValidLibraryName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!isNameCharacter(c)) return false;
  return true;
}

std::string LibraryLoader::closeFailureLine(const std::string& name, const std::string& reason) {
  // The message and its end of line fit the buffer: an over-long name or
  // reason is cut, never written past the end.
  char buffer[kCloseMessageSize];
  std::snprintf(buffer, sizeof buffer, "Cannot close library %s because: %s", name.c_str(), reason.c_str());
  return std::string(buffer) + "\n";
}

}  // namespace yrkng
