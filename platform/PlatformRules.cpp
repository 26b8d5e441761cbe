// The platform layer's rules: pure functions of a path's text (or a Windows
// call's code) and the system's rules, compiled in both builds so that each
// system's rules are tried on either; and the observer of the calls
// (observeCalls), one for both forms.

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/PlatformCallRefusals.h"
#include "platform/Errors.h"
#include "platform/PathTexts.h"
#include "platform/PlatformWindowsCalls.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

namespace qent::platform {

namespace {

// Set by a test before the calls it watches (no other thread makes file calls then).
std::atomic<CallObserver*> callObserver{nullptr};

bool refusedBy(Call call, const std::string& name, int descriptor) {
  CallObserver* observer = callObserver.load(std::memory_order_relaxed);
  if (observer == nullptr) return false;
  const int error = observer->before(call, name, descriptor);
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace

void observeCalls(CallObserver* observer) { callObserver.store(observer); }

bool detail::callRefused(Call call, const std::string& name) { return refusedBy(call, name, -1); }

bool detail::writeRefused(int descriptor) {
  if (callObserver.load(std::memory_order_relaxed) == nullptr) return false;
  return refusedBy(Call::write, std::string(), descriptor);
}

bool detail::readRefused(int descriptor, std::size_t& size) {
  CallObserver* observer = callObserver.load(std::memory_order_relaxed);
  if (observer == nullptr) return false;
  if (refusedBy(Call::read, std::string(), descriptor)) return true;
  if (size > 0) size = std::max<std::size_t>(1, std::min(size, observer->readable(descriptor, size)));
  return false;
}

bool detail::lockRefused(int descriptor) { return descriptorCallRefused(Call::lock, descriptor); }

bool detail::descriptorCallRefused(Call call, int descriptor) {
  if (callObserver.load(std::memory_order_relaxed) == nullptr) return false;
  return refusedBy(call, std::string(), descriptor);
}

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSeparator(char c, PathRules rules) { return c == '/' || (rules == PathRules::windows && c == '\\'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string text) {
  for (char& c : text) c = upper(c);
  return text;
}

constexpr const char* kLongFormPrefix = "\\\\?\\";
constexpr const char* kDeviceFormPrefix = "\\\\.\\";

bool namesADrive(const std::string& path) { return path.size() >= 2 && isLetter(path[0]) && path[1] == ':'; }

// Where the last name of a path begins: after its last separator, or after
// the drive of "C:aux".
std::size_t lastNameStart(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos) return separator + 1;
  return namesADrive(path) ? 2 : 0;
}

}  // namespace

bool isAbsolutePath(const std::string& path, PathRules rules) {
  if (path.empty()) return false;
  // A share, a device or the system's long form ("\\", "//") and the root of
  // the current drive start with a separator.
  if (isSeparator(path[0], rules)) return true;
  // A drive and its root; the engines take "C:\" on every system, so that a
  // plan's names read alike wherever it runs.
  return namesADrive(path) && path.size() >= 3 &&
         (path[2] == '\\' || (rules == PathRules::windows && path[2] == '/'));
}

bool opensWithTwoSeparators(const std::string& path, PathRules rules) {
  return rules == PathRules::windows && path.size() >= 2 && isSeparator(path[0], rules) && isSeparator(path[1], rules);
}

bool isDriveRelative(const std::string& path, PathRules rules) {
  return rules == PathRules::windows && namesADrive(path) && !isAbsolutePath(path, rules);
}

std::string droppedNameEnding(const std::string& path, PathRules rules) {
  if (rules == PathRules::posix || isLongForm(path, rules)) return std::string();
  // At the end of a path Windows drops every space and dot a name ends with,
  // inside a path one dot only: a name that reads the same both ways ("plan
  // 3." is "plan 3" everywhere) holds its files. "." and ".." are no names.
  const std::string name = path.substr(lastNameStart(path));
  const std::size_t kept = name.find_last_not_of(". ");
  if (kept == std::string::npos) return std::string();
  const std::string dropped = name.substr(kept + 1);
  return dropped == "." ? std::string() : dropped;
}

namespace {

// The device form: two separators, a dot or a question mark and a separator
// ("\\.\", "//./", "//?/"), every spelling of it but the long form's own.
bool opensInDeviceForm(const std::string& path, PathRules rules) {
  return path.size() >= 4 && opensWithTwoSeparators(path, rules) && (path[2] == '.' || path[2] == '?') &&
         isSeparator(path[3], rules) && path.compare(0, 4, kLongFormPrefix) != 0;
}

// The first name after the opening of a path in the system's own forms.
std::string formRoot(const std::string& path) {
  const std::size_t end = path.find_first_of("/\\", 4);
  return path.substr(4, end == std::string::npos ? std::string::npos : end - 4);
}

// Whether a path in the system's own forms reaches the files of a drive
// ("C:\..."), of a volume ("Volume{...}\...") or of a share ("UNC\..."):
// any other root there is a device ("\\.\PhysicalDrive0", "\\.\pipe\x",
// "\\.\COM1"), and so is a drive or a volume named alone ("\\.\C:", the
// volume itself, not its root folder).
bool reachesFiles(const std::string& path) {
  const std::string root = formRoot(path);
  const bool followed = path.size() > 4 + root.size();
  if (namesADrive(root) && root.size() == 2) return followed;
  if (upperCase(root) == "UNC") return true;
  return followed && upperCase(root.substr(0, 7)) == "VOLUME{";
}

}  // namespace

bool isLongForm(const std::string& path, PathRules rules) {
  return rules == PathRules::windows && (path.compare(0, 4, kLongFormPrefix) == 0 || opensInDeviceForm(path, rules));
}

std::string systemPathText(const std::string& path, PathRules rules) {
  std::string text = resolvedLongForm(path, rules);
  // Resolved as the long form is, the path is handed over in it: the system
  // would resolve a device form again, its ".." up to the device namespace
  // ("\\.\C:\..\COM1" is the port) and the spaces and dots of its last
  // name dropped, where the library's checks take the path as written.
  if (opensInDeviceForm(text, rules) && reachesFiles(text)) text.replace(0, 4, kLongFormPrefix);
  return text;
}

std::string resolvedLongForm(const std::string& path, PathRules rules) {
  if (!isLongForm(path, rules)) return path;
  std::vector<std::string> parts(1);
  for (std::size_t at = 4; at < path.size(); ++at) {
    if (isSeparator(path[at], rules)) {
      parts.emplace_back();
    } else {
      parts.back() += path[at];
    }
  }
  // The form's root stays: a drive or a volume ("C:", "Volume{...}"), or a
  // share ("UNC\server\share"), which ".." never leaves, as at the root of
  // a drive.
  const std::size_t rootParts = upperCase(parts.front()) == "UNC" ? 3 : 1;
  // The device form's opening is written as "\\.\" however its separators were.
  std::string resolved = opensInDeviceForm(path, rules) ? kDeviceFormPrefix : kLongFormPrefix;
  std::vector<std::string> names;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const std::string& part = parts[index];
    if (index < rootParts) {
      resolved += (index > 0 ? "\\" : "") + part;
    } else if (part == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!part.empty() && part != ".") {
      names.push_back(part);
    }
  }
  // "\\?\C:" names the volume itself, "\\?\C:\" its root folder.
  if (parts.size() > rootParts) resolved += '\\';
  for (std::size_t index = 0; index < names.size(); ++index) resolved += (index > 0 ? "\\" : "") + names[index];
  // A folder named with a separator at its end keeps it.
  const std::string& last = parts.back();
  if (!names.empty() && parts.size() > rootParts && (last.empty() || last == "." || last == "..")) resolved += '\\';
  return resolved;
}

std::string joinedPath(const std::string& folder, const std::string& file, PathRules rules) {
  if (isAbsolutePath(file, rules)) return resolvedLongForm(file, rules);
  if (folder.empty()) return file;
  if (isLongForm(folder, rules)) return resolvedLongForm(folder + "\\" + file, rules);
  // A folder that ends in a separator, a root among them ("/", "C:\"),
  // takes the name after it: a second one at the start would name a share
  // on Windows ("//b"). A drive without its root ("C:") is the current
  // folder the system keeps for that drive, whose entries it names "C:b".
  const bool endsInSeparator = isSeparator(folder.back(), rules);
  const bool bareDrive = rules == PathRules::windows && folder.size() == 2 && namesADrive(folder);
  if (endsInSeparator || bareDrive) return folder + file;
  return slashJoined(folder, file);
}

namespace {

// The one separator a path is written with under the Windows rules, or 0
// (none, or both).
char writtenSeparator(const std::string& path, PathRules rules) {
  if (rules != PathRules::windows) return '/';
  const bool back = path.find('\\') != std::string::npos;
  const bool forward = path.find('/') != std::string::npos;
  if (back == forward) return 0;
  return back ? '\\' : '/';
}

}  // namespace

std::string slashJoined(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string inSeparatorOf(const std::string& like, const std::string& path, PathRules rules) {
  const char separator = writtenSeparator(like, rules);
  if (rules != PathRules::windows || separator == 0) return path;
  std::string written = path;
  std::replace(written.begin(), written.end(), separator == '\\' ? '/' : '\\', separator);
  return written;
}

std::filesystem::path lexicallyNormal(const std::filesystem::path& path) {
  const std::string text = utf8FromPath(path);
  if (isLongForm(text)) return pathFromUtf8(resolvedLongForm(text));
  return path.lexically_normal();
}

namespace {

// Where the root of a resolved long form ends: the separator after its drive
// or volume ("\\?\C:"), or after its share ("\\?\UNC\srv\share"); npos
// when the path is its root alone.
std::size_t longFormRootEnd(const std::string& resolved) {
  const int rootParts = upperCase(resolved.substr(4, 4)) == "UNC\\" ? 3 : 1;
  std::size_t at = 4;
  for (int part = 0; part < rootParts && at != std::string::npos; ++part) {
    at = resolved.find('\\', at);
    if (part + 1 < rootParts && at != std::string::npos) ++at;
  }
  return at;
}

// The last separator of a resolved long form, never one inside its root.
std::size_t longFormLastSeparator(const std::string& resolved) {
  const std::size_t root = longFormRootEnd(resolved);
  return root == std::string::npos ? std::string::npos : resolved.rfind('\\');
}

}  // namespace

std::string parentFolder(const std::string& file, PathRules rules) {
  if (!isLongForm(file, rules)) return standardParentPath(file);
  const std::string resolved = resolvedLongForm(file, rules);
  const std::size_t root = longFormRootEnd(resolved);
  const std::size_t last = longFormLastSeparator(resolved);
  if (last == std::string::npos) return resolved;
  // A file at the root is in the root folder, its separator kept.
  return resolved.substr(0, last == root ? last + 1 : last);
}

std::string entryName(const std::string& file, PathRules rules) {
  if (!isLongForm(file, rules)) return standardFileName(file);
  const std::string resolved = resolvedLongForm(file, rules);
  const std::size_t last = longFormLastSeparator(resolved);
  return last == std::string::npos ? std::string() : resolved.substr(last + 1);
}

std::string pathInFolder(const std::string& folder, const std::string& name, PathRules rules) {
  if (isLongForm(folder, rules)) return resolvedLongForm(folder + "\\" + name, rules);
  return utf8FromPath(pathFromUtf8(folder) / pathFromUtf8(name));
}

std::string standardParentPath(const std::string& file) { return utf8FromPath(pathFromUtf8(file).parent_path()); }

std::string standardFileName(const std::string& file) { return utf8FromPath(pathFromUtf8(file).filename()); }

CutAtSeparator cutAtEitherSeparator(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return {std::string(), path};
  return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::string linkedPath(const std::string& link, const std::string& target) {
  if (pathFromUtf8(target).is_absolute()) return target;
  return pathInFolder(parentFolder(link), target);
}

std::string relativePath(const std::string& from, const std::string& to) {
  return utf8FromPath(pathFromUtf8(to).lexically_relative(pathFromUtf8(from)));
}

std::string absoluteFolder(const std::string& folder, PathRules rules) {
  if (isLongForm(folder, rules)) {
    std::string resolved = resolvedLongForm(folder, rules);
    const std::size_t root = longFormRootEnd(resolved);
    if (root != std::string::npos && root + 1 < resolved.size() && resolved.back() == '\\') resolved.pop_back();
    return resolved;
  }
  std::error_code ignored;
  const std::string absolute = absolutePath(folder, ignored);
  std::filesystem::path normal = lexicallyNormal(pathFromUtf8(absolute.empty() ? folder : absolute));
  // "/work/out/." is "/work/out/": the folder without its last separator.
  if (normal.filename().empty() && normal.has_relative_path()) normal = normal.parent_path();
  return utf8FromPath(normal);
}

namespace {

// The device a name reserves in every folder, upper-cased, or empty.
std::string reservedName(const std::string& name) {
  // The device's name ends at the first dot (an extension, or the dots that
  // Windows drops from the end of a name), at a colon ("COM1:") or at the
  // spaces that Windows drops.
  std::string stem;
  for (std::size_t at = 0; at < name.size() && name[at] != '.' && name[at] != ':'; ++at) stem += upper(name[at]);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  // "CONIN$" and "CONOUT$" are the console's input and output, as "CON" is.
  static const std::array<const char*, 6> kPlain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kPlain)
    if (stem == device) return stem;
  if (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0) return std::string();
  // A port's number: a digit from 0 (reserved by recent systems) to 9, or the
  // superscript digits "¹", "²" and "³" (U+00B9, U+00B2, U+00B3, in UTF-8),
  // which Windows takes for 1, 2 and 3.
  const std::string number = stem.substr(3);
  static const std::array<const char*, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  const bool digit = number.size() == 1 && number[0] >= '0' && number[0] <= '9';
  const bool superscript = std::find(kSuperscripts.begin(), kSuperscripts.end(), number) != kSuperscripts.end();
  return digit || superscript ? stem : std::string();
}

}  // namespace

std::string reservedDeviceName(const std::string& path, PathRules rules) {
  if (rules == PathRules::posix) return std::string();
  // In the system's own forms a root that reaches no files is a device
  // itself, named as written ("PhysicalDrive0", "pipe", the volume "C:"),
  // or as its reserved name ("\\.\nul" is NUL).
  if (isLongForm(path, rules) && !reachesFiles(path)) {
    const std::string root = formRoot(path);
    const std::string reserved = reservedName(root);
    return reserved.empty() ? root : reserved;
  }
  // "C:aux" names the device as well.
  return reservedName(path.substr(lastNameStart(path)));
}

int errorOfSystemCode(unsigned long code) {
  // ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL of <winerror.h>.
  constexpr unsigned long kHandleDiskFull = 39;
  constexpr unsigned long kDiskFull = 112;
  if (code == kHandleDiskFull || code == kDiskFull) return ENOSPC;
  return kSystemErrorBase + static_cast<int>(code);
}

}  // namespace qent::platform
