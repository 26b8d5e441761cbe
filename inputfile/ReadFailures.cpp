#include "inputfile/ReadFailures.h"

#include <mutex>
#include <set>

namespace qent {

namespace {

struct FailureRecord {
  std::mutex lock;
  std::vector<std::string> texts;
  std::set<std::string> files;
};

// Readers of host threads note their failures here too.
FailureRecord& failures() {
  static FailureRecord record;
  return record;
}

}  // namespace

void ReadFailures::reset() {
  FailureRecord& r = failures();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.texts.clear();
  r.files.clear();
}

void ReadFailures::note(const std::string& path, const std::string& reason) {
  FailureRecord& r = failures();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (!r.files.insert(path).second) return;
  r.texts.push_back("Cannot read the file \"" + path + "\": " + reason);
}

std::vector<std::string> ReadFailures::all() {
  FailureRecord& r = failures();
  const std::lock_guard<std::mutex> hold(r.lock);
  return r.texts;
}

std::string endedShortReason(long long at, long long size) {
  return "it ended at " + std::to_string(at) + " bytes, short of the " + std::to_string(size) +
         " bytes it had when it was opened";
}

}  // namespace qent
