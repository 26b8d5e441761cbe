// The platform layer's rules: pure functions of a path's text (or a Windows
// call's code) and the system's rules, compiled in both builds so that each
// system's rules are tried on either.

#include <array>
#include <cerrno>
#include <string>

#include "outputfile/PlatformFiles.h"

namespace qent::platform {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSeparator(char c, PathRules rules) { return c == '/' || (rules == PathRules::windows && c == '\\'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool isAbsolutePath(const std::string& path, PathRules rules) {
  if (path.empty()) return false;
  // A share, a device or the system's long form ("\\", "//") and the root of
  // the current drive start with a separator.
  if (isSeparator(path[0], rules)) return true;
  // A drive and its root; the engines take "C:\" on every system, so that a
  // plan's names read alike wherever it runs.
  const bool drive = path.size() >= 3 && isLetter(path[0]) && path[1] == ':';
  return drive && (path[2] == '\\' || (rules == PathRules::windows && path[2] == '/'));
}

std::string reservedDeviceName(const std::string& path, PathRules rules) {
  if (rules == PathRules::posix) return std::string();
  std::size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  // "C:aux" names the device as well.
  if (start == 0 && path.size() >= 2 && isLetter(path[0]) && path[1] == ':') start = 2;
  // The device's name ends at the first dot (an extension, or the dots that
  // Windows drops from the end of a name), at a colon ("COM1:") or at the
  // spaces that Windows drops.
  std::string stem;
  for (std::size_t at = start; at < path.size() && path[at] != '.' && path[at] != ':'; ++at) stem += upper(path[at]);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kPlain)
    if (stem == device) return stem;
  const bool numbered = stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  return numbered ? stem : std::string();
}

int errorOfSystemCode(unsigned long code) {
  // ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL of <winerror.h>.
  constexpr unsigned long kHandleDiskFull = 39;
  constexpr unsigned long kDiskFull = 112;
  if (code == kHandleDiskFull || code == kDiskFull) return ENOSPC;
  return kSystemErrorBase + static_cast<int>(code);
}

}  // namespace qent::platform
