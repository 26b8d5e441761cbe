#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The record that makes a group commit (commitTogether) recoverable when its
// process is killed between the renames of the group, as a database's journal
// does. Before the first rename, the group is recorded in a small file in
// every folder that holds one of its outputs, "<first output's name>.XXXXXX.commit"
// (the name cut to 200 bytes, so that a record fits where the output's
// temporary fits):
// each output's destination, its temporary and the second name of its old
// file. The record is written whole under "<record>.partial", flushed and
// renamed into place, and that rename is the commit's point: the record of
// the first output's folder in place means every new file is complete (the
// record is written after all of them are) and the group goes forward, a
// record still under its temporary name that it goes back: the temporaries
// removed, and the outputs renamed already (a group that failed and was
// rolling back) given their old files again. The records go
// once the last output is in place. While the writer lives it holds a lock
// on each of its records, so that nobody finishes a commit still under way.
namespace qent {

// One output of a group as its record names it: the destination (links
// followed), the complete temporary beside it, and the second name that keeps
// the destination's old file (empty when the output replaces none).
struct RecordedOutput {
  std::string destination;
  std::string temporary;
  std::string kept;
};

class CommitRecord {
public:
  CommitRecord() = default;
  // Removes the records still there.
  ~CommitRecord();
  CommitRecord(const CommitRecord&) = delete;
  CommitRecord& operator=(const CommitRecord&) = delete;

  // Writes the records of the group, each folder's flushed and in place, the
  // first output's folder's last; 0, or the error number (nothing recorded).
  int write(const std::vector<RecordedOutput>& outputs);
  // After a failed write: the index in its outputs of the first output of
  // the folder that took no record, the output a failure names.
  std::size_t failedOutput() const { return failedOutput_; }
  // The group failed before all of it was in place: the commit's point is
  // taken back before the writer rolls the group back (the first record
  // renamed to its temporary name again), so that a kill during the
  // roll-back is finished back too. 0, or the error number.
  int revoke();
  // The group is in place (or rolled back): the records go, the first
  // output's folder's last.
  void remove();

private:
  struct Written {
    std::string folder;
    std::string name;
    int lock = -1;
  };
  std::vector<Written> records_;  // the first output's folder's first
  std::size_t failedOutput_ = 0;
};

// What `finishInterruptedCommits` found and did.
struct InterruptedCommits {
  // Records found beside the files that name one of them, and finished.
  std::vector<std::string> finished;
  // Empty, or why a record naming one of the files could not be finished
  // (unreadable, a rename refused, another process still committing the
  // group), naming the record.
  std::string failure;
};

// Finishes every interrupted group commit recorded in the folders of `files`
// (existing or to be written) that names one of them, by the rule of the
// records above: forward, the temporaries still there renamed over their
// destinations, or back, the temporaries removed; in both cases the second
// names of the old files and the records themselves go. Whoever writes a
// group or reads a set of files written as one calls it first, so that
// neither a mixed group nor the killed commit's temporaries outlive the next
// use of the group.
InterruptedCommits finishInterruptedCommits(const std::vector<std::string>& files);

namespace detail {
// Six characters that make a temporary name unlikely to be taken (OutputFile.cpp).
std::string temporaryTag();
}  // namespace detail

}  // namespace qent
