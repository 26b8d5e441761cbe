#include "inputfile/InputStamps.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/FileStatus.h"

namespace qent {

namespace {

struct Stamp {
  bool present = false;
  bool identified = false;
  platform::FileIdentity identity;
  long long size = 0;
  std::filesystem::file_time_type modified{};
  std::uint64_t reading = 0;
  bool readAsTheRunGoes = false;
};

Stamp stampOf(const std::string& path) {
  Stamp stamp;
  platform::EntryStatus status;
  if (platform::statusOf(path, status) != 0) return stamp;
  stamp.present = true;
  stamp.size = status.size;
  stamp.identified = platform::identityOf(path, stamp.identity);
  std::error_code failure;
  stamp.modified = platform::modificationTimeOf(path, failure);
  return stamp;
}

// What differs between the stamp at the read and the one now; empty when
// nothing does.
std::string difference(const Stamp& before, const Stamp& now) {
  if (!before.present) return "";
  if (!now.present) return "it is no longer there";
  if (before.identified && now.identified &&
      (before.identity.device != now.identity.device || before.identity.index != now.identity.index)) {
    return "another file has taken its name";
  }
  if (before.size != now.size) return "its size went from " + std::to_string(before.size) + " to " + std::to_string(now.size) + " bytes";
  if (before.modified != now.modified) return "its modification time changed";
  return "";
}

struct StampRecord {
  std::mutex lock;
  std::vector<std::pair<std::string, Stamp>> files;
  std::unordered_map<std::string, std::size_t> at;
  std::uint64_t reading = 0;
};

StampRecord& stamps() {
  static StampRecord files;
  return files;
}

}  // namespace

void InputStamps::reset() {
  StampRecord& r = stamps();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.files.clear();
  r.at.clear();
}

void InputStamps::note(const std::string& path, bool readAsTheRunGoes) {
  if (path.empty()) return;
  Stamp stamp = stampOf(path);
  StampRecord& r = stamps();
  const std::lock_guard<std::mutex> hold(r.lock);
  stamp.reading = r.reading;
  stamp.readAsTheRunGoes = readAsTheRunGoes;
  const auto [found, added] = r.at.emplace(path, r.files.size());
  if (added) {
    r.files.emplace_back(path, std::move(stamp));
  } else {
    Stamp& kept = r.files[found->second].second;
    // A kernel also read by a reader is still read as the run goes.
    stamp.readAsTheRunGoes = stamp.readAsTheRunGoes || kept.readAsTheRunGoes;
    kept = std::move(stamp);
  }
}

void InputStamps::newReading() {
  StampRecord& r = stamps();
  const std::lock_guard<std::mutex> hold(r.lock);
  ++r.reading;
}

std::vector<std::string> InputStamps::changes() {
  StampRecord& r = stamps();
  const std::lock_guard<std::mutex> hold(r.lock);
  std::vector<std::string> changed;
  for (const auto& [path, stamp] : r.files) {
    if (stamp.reading != r.reading && !stamp.readAsTheRunGoes) continue;
    const std::string what = difference(stamp, stampOf(path));
    if (!what.empty()) changed.push_back("\"" + path + "\": " + what);
  }
  return changed;
}

std::vector<std::string> InputStamps::keptChanges() {
  StampRecord& r = stamps();
  const std::lock_guard<std::mutex> hold(r.lock);
  std::vector<std::string> changed;
  for (auto& [path, stamp] : r.files) {
    if (stamp.reading == r.reading || stamp.readAsTheRunGoes) continue;
    Stamp now = stampOf(path);
    const std::string what = difference(stamp, now);
    if (what.empty()) continue;
    changed.push_back("\"" + path + "\": " + what);
    now.reading = stamp.reading;
    stamp = std::move(now);
  }
  return changed;
}

}  // namespace qent
