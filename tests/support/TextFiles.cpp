#include "tests/support/TextFiles.h"

#include "outputfile/FolderLock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qent_test {

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << text;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeReadOnly(const std::string& path, const std::string& text) {
  writeText(path, text);
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string fixturePath(const std::string& relative) {
#ifdef QENT_FIXTURES_DIR
  return std::string(QENT_FIXTURES_DIR) + "/" + relative;
#else
  return "tests/fixtures/" + relative;
#endif
}

bool isOpenInProcess(const std::string& path) {
  namespace fs = std::filesystem;
#if defined(_WIN32)
  // A handle open on the file refuses an open that shares nothing (wine
  // keeps one handle per open file of the process).
  HANDLE handle = CreateFileW(fs::path(path).wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(handle);
  return false;
#else
  const fs::path target = fs::weakly_canonical(path);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    if (fs::read_symlink(entry.path(), ignored) == target) return true;
  }
  return false;
#endif
}

std::string shortName(const std::string& path) {
#if defined(_WIN32)
  std::wstring form(MAX_PATH + 1, L'\0');
  const std::wstring full = std::filesystem::path(path).wstring();
  DWORD size = GetShortPathNameW(full.c_str(), form.data(), static_cast<DWORD>(form.size()));
  if (size >= form.size()) {
    form.resize(size + 1);
    size = GetShortPathNameW(full.c_str(), form.data(), static_cast<DWORD>(form.size()));
  }
  if (size == 0 || size >= form.size()) return std::string();
  form.resize(size);
  return std::filesystem::path(form).filename().string();
#else
  (void)path;
  return std::string();
#endif
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != qent::kFolderLockFileName) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qent_test
