#pragma once

// Outputs the system refuses, and its reason: on POSIX the full device,
// which takes no byte; on Windows, which has no such device, a read-only
// previous file, which an output may not replace.

#include <filesystem>
#include <string>

#include "tests/support/TextFiles.h"

namespace qent_test {

#if defined(_WIN32)
inline const std::string kRefusal = "Access denied.";
inline void makeRefusing(const std::filesystem::path& file) { writeReadOnly(file.string(), "previous\n"); }
inline bool stillRefusing(const std::filesystem::path& file) { return readText(file.string()) == "previous\n"; }
// A file an export or a log cannot be written to, made in `folder`.
inline std::string refusedFileIn(const std::filesystem::path& folder) {
  makeRefusing(folder / "refused.json");
  return (folder / "refused.json").string();
}
#else
inline const std::string kRefusal = "No space left on device";
inline void makeRefusing(const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/full", file); }
inline bool stillRefusing(const std::filesystem::path& file) { return std::filesystem::is_symlink(file); }
// The full device itself.
inline std::string refusedFileIn(const std::filesystem::path&) { return "/dev/full"; }
#endif

}  // namespace qent_test
