#include "attitude/toolkit/KernelFolders.h"

#include "attitude/toolkit/MetaKernel.h"
#include "outputfile/CommitRecord.h"

namespace sims {

namespace {

// Rounds of finishing before the shared locks are kept: a writer killed
// between the finishing and the shared take leaves a record again, which
// loadKernel's own check then finishes or refuses by name.
constexpr int kFinishingRounds = 3;

int holders = 0;

bool anyCommitRecord(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (qent::holdsCommitRecord(folder)) return true;
  }
  return false;
}

// Each folder loaded unlocked for the entry under its lock file's name, told
// once as a warning, where the files a finishing changed are.
void tellUnlocked(const qent::FolderLocks& locks, const std::function<void(const std::string&)>& recovered) {
  for (const std::string& folder : locks.unlocked()) {
    if (recovered) recovered(folder);
  }
}

}  // namespace

KernelFolders::~KernelFolders() {
  if (holding_) --holders;
}

bool KernelFolders::holding() { return holders > 0; }

std::string KernelFolders::hold(const std::vector<std::string>& kernels,
                                const std::function<void(const std::string&)>& waiting,
                                const std::function<void(const std::string&)>& recovered) {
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
      if (round == 0) tellUnlocked(exclusive, recovered);
      if (!refusal.empty()) return refusal;
      // A record that cannot be finished is refused by name at the load.
      const qent::InterruptedCommits finished = qent::finishInterruptedCommits(files);
      std::vector<std::string> told = finished.recovered;
      if (round == 0) told.insert(told.end(), finished.ignored.begin(), finished.ignored.end());
      for (const std::string& change : told) {
        if (recovered) recovered(change);
      }
    }
    const std::string refusal = locks_.take(folders, qent::FolderAccess::Read, waiting);
    if (round == 0 && !finish) tellUnlocked(locks_, recovered);
    if (!refusal.empty()) return refusal;
    if (!finish || !anyCommitRecord(folders) || round + 1 >= kFinishingRounds) break;
    locks_.release();
  }
  if (!holding_) ++holders;
  holding_ = true;
  return {};
}

}  // namespace sims
