#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TextFiles.h"

namespace yrk_test {

// Files at the depth where a chain of includes has long exhausted a reader's
// stack when nothing bounds it.
constexpr int kDeepChainLength = 3000;

// Writes "<stem>0<ext>" ... "<stem>(count-1)<ext>" into the directory; file i
// holds text(i, name of file i + 1), the last one names a file never written.
inline void writeIncludeChain(const std::filesystem::path& directory, const std::string& stem, const std::string& ext,
                              int count, const std::function<std::string(int, const std::string&)>& text) {
  for (int i = 0; i < count; ++i)
    qent_test::writeText((directory / (stem + std::to_string(i) + ext)).string(),
                         text(i, stem + std::to_string(i + 1) + ext));
}

// Twelve names that reach the file `name` of the directory: as given, through
// "./", doubled slashes, a sub-directory and "..", a symbolic link and the
// absolute path. Creates the sub-directory "sub" and the link "link-<name>".
// Windows gets no link (its C++ library makes none): eleven names there.
inline std::vector<std::string> spellingsOf(const std::filesystem::path& directory, const std::string& name) {
  std::filesystem::create_directories(directory / "sub");
  std::vector<std::string> names = {name,
                                    "./" + name,
                                    ".//" + name,
                                    "././" + name,
                                    "sub/../" + name,
                                    "./sub/../" + name,
                                    "sub/./../" + name,
                                    "sub//../" + name,
                                    "sub/../sub/../" + name,
                                    "./././" + name};
#if !defined(_WIN32)
  std::error_code ignored;
  std::filesystem::create_symlink(directory / name, directory / ("link-" + name), ignored);
  names.push_back("link-" + name);
#endif
  names.push_back((directory / name).string());
  return names;
}

}  // namespace yrk_test
