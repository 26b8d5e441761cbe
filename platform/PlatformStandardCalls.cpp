// The layer's looks that std::filesystem makes in its own form for each
// system (ResolvedPaths.h, modificationTimeOf), built on both: its forms are
// the ones the session's paths have always been resolved by, mingw's on
// Windows, so each keeps its texts and its errors.

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/FileStatus.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

namespace qent::platform {

std::string absolutePath(const std::string& path, std::error_code& error) {
  return utf8FromPath(std::filesystem::absolute(pathFromUtf8(path), error));
}

std::string absolutePath(const std::string& path) { return utf8FromPath(std::filesystem::absolute(pathFromUtf8(path))); }

std::string canonicalPath(const std::string& path, std::error_code& error) {
  return utf8FromPath(std::filesystem::canonical(pathFromUtf8(path), error));
}

std::string weaklyCanonicalPath(const std::string& path, std::error_code& error) {
  return utf8FromPath(std::filesystem::weakly_canonical(pathFromUtf8(path), error));
}

std::filesystem::file_time_type modificationTimeOf(const std::string& name, std::error_code& error) {
  return std::filesystem::last_write_time(pathFromUtf8(name), error);
}

}  // namespace qent::platform
