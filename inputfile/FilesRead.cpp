#include "inputfile/FilesRead.h"

#include "inputfile/InputStamps.h"
#include "inputfile/ReadFailures.h"

#include "platform/PathTexts.h"
#include "platform/ResolvedPaths.h"
#include "platform/Utf8Paths.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_set>

namespace qent {

namespace {

struct Record {
  std::mutex lock;
  std::vector<std::string> files;
  std::unordered_set<std::string> known;
};

Record& record() {
  static Record files;
  return files;
}

}  // namespace

void FilesRead::reset() {
  Record& r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.files.clear();
  r.known.clear();
  InputStamps::reset();
  ReadFailures::reset();
}

void FilesRead::note(const std::string& path) {
  if (path.empty()) return;
  std::error_code failure;
  // The long form ("\\?\C:\..."), in which absolutePath sees no root, is
  // absolute as it stands.
  const std::string whole = platform::isLongForm(path) ? path : platform::absolutePath(path, failure);
  std::string absolute = platform::utf8FromPath(platform::lexicallyNormal(platform::pathFromUtf8(whole)));
  if (failure) absolute = path;
  InputStamps::note(absolute);
  Record& r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  // A file opened again (each load of a stepped session) is listed once.
  if (r.known.insert(absolute).second) r.files.push_back(std::move(absolute));
}

std::vector<std::string> FilesRead::all() {
  Record& r = record();
  const std::lock_guard<std::mutex> hold(r.lock);
  return r.files;
}

}  // namespace qent
