#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "inputfile/Environment.h"
#include "inputfile/FilesRead.h"
#include "inputfile/InputFile.h"
#include "inputfile/InputStream.h"
#include "outputfile/SharedFolderLinks.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/PathTexts.h"

namespace {

std::string fixPath(const char* path) {
  // The long form ("\\?\C:\...") is opened by its backslashes, and the system
  // resolves nothing in it: it is resolved here and keeps them.
  if (qent::platform::isLongForm(path)) return qent::platform::resolvedLongForm(path);
  std::string result;
  for (const char* c = path; *c != '\0'; ++c) result += (*c == '\\' && c[1] != ' ') ? '/' : *c;
  return result;
}

bool isAbsolute(const std::string& name) { return qent::platform::isAbsolutePath(name); }

std::vector<std::string> listEntries(const std::string& list) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find(';', start);
    const std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!entry.empty()) entries.push_back(entry);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return entries;
}

// Converted list and name, or false when either is too long to be used whole.
bool prepare(const char* directories, const char* name, std::string& list, std::string& file) {
  list = fixPath(directories);
  file = fixPath(name);
  if (list.size() >= YRK_DIRECTORY_LIST_SIZE || file.size() >= YRK_FILE_NAME_SIZE) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (list.empty()) list = ".";
  return true;
}

// The first significant line of the file (see the content checks).
bool firstSignificantLine(FILE* stream, YRKLine_t& read) {
  std::rewind(stream);
  char* line = read.text;
  while (YRKReadLine(stream, &read)) {
    bool quoted = false;
    for (char* c = line; *c != '\0'; ++c) {
      if (*c == '"') quoted = !quoted;
      if (*c == '#' && !quoted) {
        *c = '\0';
        break;
      }
    }
    if ((line[0] == 'C' || line[0] == 'c') && line[1] == ' ') line[0] = '\0';
    YRKTrimLineEnd(line);
    if ((line[0] == 'C' || line[0] == 'c') && line[1] == '\0') line[0] = '\0';
    if (line[0] != '\0') return true;
  }
  return false;
}

bool prefixFolded(const char* text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (std::strlen(text) < n) return false;
  return YRKCompareLabels(std::string(text, n).c_str(), prefix) != 0;
}

// Opens a path. A file for writing replaces the old one only once it is
// complete (YRKOutputFile). For reading only a regular file counts as opened: a FIFO
// would block the open until a writer comes (for ever without one), and a
// directory or a device holds no text (some systems open directories as
// empty files). The open does not wait, and what it opened is checked, so a
// file swapped in between a check and the open cannot block either.
// A file read is read whole at once through the input side's checked reads
// (qent::openInputStream): a read that fails fails the run, never ends the
// reader's text unseen.
FILE* openPath(const std::string& path, const char* openMode) {
  if (openMode[0] != 'r') return YRKOutputFileOpen(path.c_str());
  std::FILE* stream = qent::openInputStream(path);
  if (stream == nullptr) return nullptr;
  // Every file a reader opens is an input of the run, which no output may replace.
  qent::FilesRead::note(path);
  return stream;
}

bool pathExists(const char* path) {
  qent::platform::EntryStatus info;
  return qent::platform::statusOf(path, info) == 0;
}

}  // namespace

FILE* YRKFileOpen(const char* directories, const char* name, int mode) {
  const bool writing = mode == 1;
  if (directories == nullptr || name == nullptr || name[0] == '\0') {
    // An output asked for without a name is one the run cannot write.
    return writing ? YRKOutputFileRefuse(name != nullptr ? name : "", ENOENT) : nullptr;
  }
  std::string list;
  std::string file;
  if (!prepare(directories, name, list, file)) {
    return writing ? YRKOutputFileRefuse(qent::platform::joinedPath(directories, name).c_str(), ENAMETOOLONG) : nullptr;
  }
  const char* openMode = writing ? "wb" : "rb";
  if (isAbsolute(name)) return openPath(file, openMode);
  const std::vector<std::string> entries = listEntries(list);
  for (const std::string& entry : entries) {
    FILE* stream = openPath(qent::platform::joinedPath(entry, file), openMode);
    if (stream != nullptr || writing) return stream;
  }
  // A list of separators only names no folder to write into.
  return writing && entries.empty() ? YRKOutputFileRefuse(file.c_str(), ENOENT) : nullptr;
}

std::string YRKReadFailure(const char* directories, const char* name) {
  if (directories == nullptr || name == nullptr || name[0] == '\0') return qent::platform::reason(ENOENT);
  std::string list;
  std::string file;
  if (!prepare(directories, name, list, file)) return file + ": " + qent::platform::reason(ENAMETOOLONG);
  std::vector<std::string> places;
  if (isAbsolute(name)) {
    places.push_back(file);
  } else {
    // Joined as YRKFileOpen joins them (a folder in the long form with a backslash).
    for (const std::string& entry : listEntries(list)) places.push_back(qent::platform::joinedPath(entry, file));
  }
  for (const std::string& place : places) {
    const qent::ReadRefusal refusal = qent::readRefusal(place);
    // A place without the file passes to the next; one that opens now came
    // after the reader's attempt.
    if (refusal.reason.empty() || refusal.error == ENOENT || refusal.error == ENOTDIR) continue;
    return place + ": " + refusal.reason;
  }
  return (places.empty() ? file : places.front()) + ": " + qent::platform::reason(ENOENT);
}

std::string YRKReadFailureAfterName(const char* directories, const char* name) {
  const std::string failure = YRKReadFailure(directories, name);
  const std::string given = name == nullptr ? std::string() : std::string(name) + ": ";
  if (!given.empty() && failure.compare(0, given.size(), given) == 0) return failure.substr(given.size() - 2);
  return " at " + failure;
}

std::string YRKWritePath(const char* directories, const char* name) {
  if (directories == nullptr || name == nullptr || name[0] == '\0') return {};
  std::string list;
  std::string file;
  if (!prepare(directories, name, list, file)) return {};
  if (isAbsolute(name)) return file;
  const std::vector<std::string> entries = listEntries(list);
  return entries.empty() ? std::string() : qent::platform::joinedPath(entries.front(), file);
}

YRKBool_t YRKIsRegularFile(const char* path) {
  qent::platform::EntryStatus info;
  return path != nullptr && qent::platform::statusOf(path, info) == 0 && info.regular ? 1 : 0;
}

int YRKFileClose(FILE* stream) {
  if (stream == nullptr) return 0;
  if (YRKIsOutputFile(stream)) return YRKOutputFileClose(stream);
  return qent::closeInputStream(stream);
}

int YRKFixPath(const char* path, char* result) {
  const std::string fixed = fixPath(path);
  std::memcpy(result, fixed.c_str(), fixed.size() + 1);
  return static_cast<int>(fixed.size());
}

void YRKNormalizeSlashes(char* path) {
  // A share's opening ("//server/share" on Windows) stays: folded, it would
  // name a folder at the root of the current drive.
  const std::size_t kept = qent::platform::opensWithTwoSeparators(path) ? 2 : 0;
  char* out = path + kept;
  for (const char* c = out; *c != '\0';) {
    if (c[0] == '/' && c[1] == '/') {
      *out++ = '/';
      c += 2;
    } else {
      *out++ = *c++;
    }
  }
  *out = '\0';
}

YRKBool_t YRKCheckIfAbsPath(const char* path) { return isAbsolute(path) ? 1 : 0; }

void YRKBuildAbsFileName(const char* directory, const char* name, char* result) {
  const std::string joined = isAbsolute(name) ? std::string(name) : qent::platform::joinedPath(directory, name);
  std::memcpy(result, joined.c_str(), joined.size() + 1);
}

char* YRKBasename(const char* path) {
  // Allocated through the tracked allocator, so that YRKFreeMemory releases it
  // in memory-debug mode as well.
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  const size_t size = std::strlen(base) + 1;
  char* copy = static_cast<char*>(YRKAllocateMemory(YRK_MEMORY_USER_YRK, size));
  if (copy != nullptr) std::memcpy(copy, base, size);
  return copy;
}

int YRKGetFilenameExtensionLength(const char* name) {
  if (name == nullptr) return 0;
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || dot == name) return 0;
  return static_cast<int>(std::strlen(dot + 1));
}

void YRKDirName(const char* path, char* result) {
  if (path == nullptr) {
    errno = EINVAL;
    return;
  }
  const char* last = nullptr;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '/' || *c == '\\') last = c;
  const size_t length = last == nullptr ? 0 : static_cast<size_t>(last - path);
  std::memcpy(result, path, length);
  result[length] = '\0';
}

const char* YRKGetFileDir(const char* directories, const char* name) {
  static char result[YRK_DIRECTORY_LIST_SIZE];
  if (directories == nullptr || name == nullptr) return nullptr;
  result[0] = '\0';
  std::string list;
  std::string file;
  if (!prepare(directories, name, list, file) || isAbsolute(name)) return result;
  for (const std::string& entry : listEntries(list)) {
    // Only whether it opens: nothing of it is read.
    const std::string path = qent::platform::joinedPath(entry, file);
    const int descriptor = qent::platform::openRegularFile(path);
    if (descriptor != -1) {
      qent::platform::closeFile(descriptor);
      qent::FilesRead::note(path);
      YRKSafeStrCopy(result, sizeof result, entry.c_str());
      break;
    }
  }
  return result;
}

namespace {

// Why the last folder YRKCreateDirectory refused is not made or entered.
// One for the process, as the engine runs one call at a time: an object of
// a thread's own with a destructor would keep the library from being
// unloaded.
std::string lastDirectoryRefusal;

}  // namespace

const char* YRKLastDirectoryRefusal() { return lastDirectoryRefusal.c_str(); }

YRKBool_t YRKCreateDirectory(const char* path) {
  // Made in its parent as that was opened, the way to it walked link by
  // link: a report folder reached through another user's link in a shared
  // folder is not made where the link leads (ELOOP), nor where a folder
  // swapped on the way leads meanwhile; one another user made first where
  // anyone may make it is not entered (EPERM), its links being theirs.
  const int error = qent::makeMissingFolders(path, lastDirectoryRefusal, false);
  if (error == 0) return 1;
  // A file under the name: the name is taken.
  qent::platform::EntryStatus info;
  errno = error == ENOTDIR && qent::platform::statusOf(path, info) == 0 && !info.directory ? EEXIST : error;
  return 0;
}

YRKBool_t YRKCreateRecursiveDirectory(const char* path) {
  if (path == nullptr) {
    errno = EINVAL;
    return 0;
  }
  if (std::strlen(path) > 4999) {
    errno = ENAMETOOLONG;
    return 0;
  }
  if (pathExists(path)) return 1;
  // One walk to the deepest folder there, then each missing one made in the
  // one above it (a loop, not a call per component: a long path of short
  // components would otherwise take a deep stack, or a walk per level).
  const int error = qent::makeMissingFolders(path, lastDirectoryRefusal);
  if (error == 0) return 1;
  errno = error;
  return 0;
}

YRKBool_t YRKChooseDataDirectory(const char* callerDirectory, const char* configuredDirectory, const char* variable,
                                 char* result) {
  std::strcpy(result, ".");
  const char* chosen = callerDirectory != nullptr ? callerDirectory : configuredDirectory;
  std::optional<std::string> fromEnvironment;
  if (chosen == nullptr && variable != nullptr && (fromEnvironment = qent::environmentVariable(variable))) {
    if (fromEnvironment->size() >= YRK_DIRECTORY_LIST_SIZE) return 0;
    chosen = fromEnvironment->c_str();
  }
  if (chosen != nullptr) YRKSafeStrCopy(result, YRK_DIRECTORY_LIST_SIZE, chosen);
  return 1;
}

void YRKMissionVariableName(const char* mission, const char* suffix, char* result) {
  std::string name = mission;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  YRKSafeStrCopy(result, YRK_VARIABLE_NAME_SIZE, (name + suffix).c_str());
}

YRKBool_t YRKCheckIfPOR(FILE* stream) {
  YRKLine_t read;
  if (!firstSignificantLine(stream, read)) return 0;
  const char* line = read.text;
  if (std::strlen(line) < 12 || line[4] != ' ' || line[10] != ' ') return 0;
  return prefixFolded(line, "POR_") || prefixFolded(line, "LOR_") ? 1 : 0;
}

YRKBool_t YRKCheckIfEVF(FILE* stream) {
  YRKLine_t read;
  if (!firstSignificantLine(stream, read)) return 0;
  const char* line = read.text;
  // The blank columns between the fields of a record (5-6, 17-21 and 42-43),
  // of a line that reaches the duration. Column 19 belongs to no field: some
  // producers put a letter there, most leave it blank, so it decides nothing.
  if (std::strlen(line) < 44) return 0;
  for (int position : {4, 5, 16, 17, 19, 20, 41, 42})
    if (line[position] != ' ') return 0;
  return 1;
}

YRKBool_t YRKCheckIfXMLFile(FILE* stream) {
  YRKLine_t line;
  std::rewind(stream);
  while (YRKReadLine(stream, &line)) {
    YRKTrimLineEnd(line.text);
    const char* text = line.text;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '\0') continue;
    return prefixFolded(text, "<!--") || prefixFolded(text, "<?xml") ? 1 : 0;
  }
  return 0;
}
