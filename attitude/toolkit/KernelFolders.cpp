#include "attitude/toolkit/KernelFolders.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "attitude/toolkit/MetaKernel.h"
#include "outputfile/CommitRecord.h"
#include "outputfile/PlatformFiles.h"

namespace sims {

namespace {

// Rounds of finishing before the shared locks are kept: a writer killed
// between the finishing and the shared take leaves a record again, which
// loadKernel's own check then finishes or refuses by name.
constexpr int kFinishingRounds = 3;

int holders = 0;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first line of every group commit's record (CommitRecord.cpp): a file
// named "*.commit" that does not begin with it is a user's.
constexpr char kRecordHeader[] = "qent group commit\n";

bool beginsAsARecord(const std::string& file) {
  std::FILE* stream = qent::platform::openRegularForReading(file, "rb");
  if (stream == nullptr) return false;
  char line[sizeof kRecordHeader] = {};
  const std::size_t got = std::fread(line, 1, sizeof kRecordHeader - 1, stream);
  std::fclose(stream);
  return got == sizeof kRecordHeader - 1 && std::string(line) == kRecordHeader;
}

// Whether a folder holds a group commit's record (CommitRecord.h), whole or
// still under its temporary name: only then is there anything to finish,
// for which the loader takes the folder alone. A user's own "*.commit" file
// never makes it wait for the other readers.
bool holdsCommitRecord(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(qent::platform::pathFromUtf8(folder), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = qent::platform::utf8FromPath(entry->path().filename());
    if (endsWith(name, ".commit.partial")) return true;
    if (endsWith(name, ".commit") && beginsAsARecord(qent::platform::utf8FromPath(entry->path()))) return true;
  }
  return false;
}

bool anyCommitRecord(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (holdsCommitRecord(folder)) return true;
  }
  return false;
}

}  // namespace

KernelFolders::~KernelFolders() {
  if (holding_) --holders;
}

bool KernelFolders::holding() { return holders > 0; }

std::string KernelFolders::hold(const std::vector<std::string>& kernels,
                                const std::function<void(const std::string&)>& waiting) {
  std::vector<std::string> files;
  for (const std::string& kernel : kernels) {
    files.push_back(kernel);
    for (const std::string& listed : kernelsListedBy(kernel)) files.push_back(listed);
  }
  std::vector<std::string> folders;
  for (const std::string& file : files) folders.push_back(qent::lockedFolderOf(file));
  for (int round = 0;; ++round) {
    const bool finish = round < kFinishingRounds && anyCommitRecord(folders);
    if (finish) {
      qent::FolderLocks exclusive;
      const std::string refusal = exclusive.take(folders, qent::FolderAccess::Write, waiting);
      if (!refusal.empty()) return refusal;
      // A record that cannot be finished is refused by name at the load.
      qent::finishInterruptedCommits(files);
    }
    const std::string refusal = locks_.take(folders, qent::FolderAccess::Read, waiting);
    if (!refusal.empty()) return refusal;
    if (!finish || !anyCommitRecord(folders) || round + 1 >= kFinishingRounds) break;
    locks_.release();
  }
  if (!holding_) ++holders;
  holding_ = true;
  return {};
}

}  // namespace sims
