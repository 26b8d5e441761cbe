#include "tests/support/TempDir.h"

#include <random>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include <algorithm>
#include <string>
#endif

namespace qent_test {

TempDir::TempDir() {
  std::random_device device;
  std::mt19937_64 generator(device());
  const auto base = std::filesystem::temp_directory_path();
  do {
    path_ = base / ("qent-test-" + std::to_string(generator()));
  } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
  std::error_code ignored;
#if defined(_WIN32)
  // Windows removes no read-only file: a test's read-only files get their
  // write permission back first.
  // A file that a fault left under a device's name ("NUL", made through the
  // long form) is reached through the long form alone: removed so, where the
  // plain name is the device and the removal of the folder never ended.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_regular_file(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    } else if (!entry.is_directory(ignored)) {
      std::wstring name = entry.path().wstring();
      std::replace(name.begin(), name.end(), L'/', L'\\');
      DeleteFileW((L"\\\\?\\" + name).c_str());
    }
  }
#endif
  std::filesystem::remove_all(path_, ignored);
}

ScratchFile::ScratchFile() : stream_(std::fopen((dir_ / "scratch").c_str(), "w+b")) {}

ScratchFile::~ScratchFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

std::string ScratchFile::text() const {
  std::string text;
  if (stream_ == nullptr) return text;
  std::fflush(stream_);
  std::rewind(stream_);
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream_)) > 0;) text.append(buffer, got);
  return text;
}

}  // namespace qent_test
