#pragma once

// The disk of a machine that loses its power in a group commit, as the
// group writer's stop models it (tests/support/InjectedFaults.h), the same
// on Linux and under wine.
//
// A file's bytes reach the disk only when it is flushed (flushFile, and the
// flush replaceFile makes), as under delayed allocation: a file written
// since its last flush, through the layer or by another writer (a handed
// output, which the toolkit writes by name), is found empty after the loss.
//
// A folder's names reach the disk only when the folder is flushed: each
// change of its names since (a file created, renamed, linked, removed) may
// be lost or kept, in any order, as POSIX promises nothing and NTFS
// neither. The outcomes tried: every change kept; every one lost; and each
// one lost alone, the later ones kept, save those that touch a name a lost
// one touched (a rename of a file whose creation was lost cannot be kept).
//
// The stopped process writes what it saw to a journal; the test then puts
// the folders as the disk holds them after the loss in one outcome.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/CallObserver.h"
#include "platform/FileStatus.h"

namespace qent_test {

// A file by its identity (device, index).
using FileId = std::pair<unsigned long long, unsigned long long>;

// One change of the names of one followed folder (`folder`, its number in
// the journal): each name it touched, with the file it named before (none:
// it named none).
struct NamesChange {
  std::size_t folder = 0;
  std::map<std::string, std::optional<FileId>> was;
};

// What the stopped process's disk may lose, seen call by call.
class PowerLossJournal {
public:
  // `journal`: the file the stop writes; `folders`: the folders whose names
  // it follows, taken as on the disk when the journal starts. A file about
  // to be removed is kept, for the outcomes that lose its removal, under a
  // second name in the folder `journal` + ".names", beside the journal: a
  // file still named in the followed folders gains no name while the
  // process runs (the layer counts a file's names).
  PowerLossJournal(std::string journal, const std::vector<std::string>& folders);

  // Before each call of the layer that goes ahead.
  void before(qent::platform::Call call, const std::string& name, int descriptor);
  // A file written by another writer than the layer, by its name.
  void writtenOutside(const std::string& name);
  // When the process stops, or ends (a power loss once it has): the
  // changes since the last call, then the journal.
  void close();

private:
  struct Folder {
    std::string path;
    qent::platform::FileIdentity identity;
    std::map<std::string, FileId> names;
  };
  void noteChanges();
  void keepRemoved(const std::string& name) const;
  void settle(const std::string& folder);

  std::string journal_;
  std::string kept_;
  std::vector<Folder> folders_;
  std::vector<NamesChange> unsettled_;
  std::set<FileId> unflushed_;
};

// The outcomes of the power loss the journal describes (at least 1: every
// change kept).
int powerLossOutcomes(const std::string& journal);

// Puts the journal's folders as the disk holds them after the power loss in
// outcome `outcome` (0: every change kept; see powerLossOutcomes), the
// unflushed files emptied: "" or why it cannot (a file no name keeps).
// `lostNames` gets the names whose changes were lost.
std::string afterPowerLoss(const std::string& journal, int outcome, std::vector<std::string>* lostNames = nullptr);

}  // namespace qent_test
