#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The record that makes a group commit (commitTogether) recoverable when its
// process is killed between the renames of the group, as a database's journal
// does. Before the first rename, every temporary of the group is flushed and
// the group is recorded in a small file in every folder that holds one of
// its outputs, "<that folder's first output's name>.XXXXXX.commit" (the name
// cut to 200 bytes, so that a record fits where the output's temporary fits;
// one tag for the whole group): the outputs of that folder alone, each as
// its destination, its temporary, the second name of its old file (plain
// names of the folder) and the temporary's size and identity (with the
// folder's own, which tells a copied tree), and where the group's other
// records are, relative to the folder. The record is written whole under
// "<record>.partial", flushed and renamed into place, and the rename of the
// first output's folder's record is the commit's point: in place, the group
// goes forward, every new file complete and on the disk; still under its
// temporary name (or gone before the others), back: the temporaries removed,
// and the outputs renamed already (a group that failed and was rolling
// back) given their old files again. The records go once the last output is
// in place, the first output's folder's last. While the writer lives it
// holds a lock on each of its records, and removes each before it lets go
// of its lock, so that nobody finishes a commit still under way.
//
// A record is only ever obeyed in its own folder, and only for names of the
// forms the library makes: anyone who may write into an output folder could
// leave one. A record that names anything else (a separator, "..", an
// absolute folder, a link, a name not of the form its destination's
// temporary or second name takes), that is not a regular file of the
// running user with one name, whose temporaries and second names are not
// so either, or that names a file the run reads or another user's file, is
// not trusted and not touched; nor is one that is not the file its writer
// made (copied in, written by hand: it gives its own identity) or whose
// temporaries still there are not the new files it records. An entry under
// the name of a temporary renamed already is someone else's, left alone.
namespace qent {

namespace platform {
class Folder;
}

// One output of a group as its record names it: the destination (links
// followed), the complete temporary beside it, and the second name that keeps
// the destination's old file (empty when the output replaces none).
struct RecordedOutput {
  std::string destination;
  std::string temporary;
  std::string kept;
  long long size = 0;  // the temporary's, once flushed
  // Who the temporary is (it keeps its identity across the rename): the
  // file a roll-back may remove or a finisher may take as renamed already.
  // Unknown in a record of the form before, or read in another folder.
  bool identified = false;
  unsigned long long device = 0;
  unsigned long long index = 0;
  // Read back by a finisher: the temporary was renamed already (its
  // destination holds the new file), and another entry has taken its name
  // since, someone else's, which the finisher leaves alone.
  bool nameTaken = false;
  // The folder the writer opened for the output (null in a record read
  // back): its record is made, renamed and removed there.
  const platform::Folder* folder = nullptr;
  // Read back by a finisher: the temporary's name holds the old file, a
  // second name of `kept` (the destination holds the new file): what a
  // finisher killed between the exchange that put the new file in place and
  // the removal of the old file's name leaves.
  bool oldUnderTemporary = false;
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
  // Every temporary is complete and flushed before, its size and identity
  // recorded (EINVAL for an output without one); a folder's or a record's
  // own identity the system does not give fails it with the system's error:
  // a record without them could not tell the writer's files from others.
  int write(const std::vector<RecordedOutput>& outputs);
  // After a failed write: the index in its outputs of the output a failure
  // names (the first of the folder that took no record).
  std::size_t failedOutput() const { return failedOutput_; }
  // After a failed write: the reason in words where the error number alone
  // would mislead (an entry in the way of a record, named), else "".
  const std::string& failure() const { return failure_; }
  // The group failed before all of it was in place: the commit's point is
  // taken back before the writer rolls the group back (the first record
  // renamed to its temporary name again), so that a kill during the
  // roll-back is finished back too. 0, or the error number.
  int revoke();
  // The group is in place (or rolled back): the records go, the first
  // output's folder's last (kept when another could not be removed), each
  // removed before its lock is let go (a finisher that takes the lock then
  // finds a finished commit).
  void remove();

private:
  struct Written {
    std::string folder;
    std::string name;
    int lock = -1;
    // The folder, as its outputs opened it (or as the record opened it
    // for outputs that came without theirs, `own`).
    const platform::Folder* opened = nullptr;
    std::shared_ptr<const platform::Folder> own;
    // Under its own name (renamed into place, not revoked), else under its
    // temporary's: the one name its removal touches, whatever another
    // process put under the other.
    bool placed = false;
  };
  std::vector<Written> records_;  // the first output's folder's first
  std::size_t failedOutput_ = 0;
  std::string failure_;
};

// What `finishInterruptedCommits` found and did.
struct InterruptedCommits {
  // A record of each group found beside the files that names one of them,
  // and finished.
  std::vector<std::string> finished;
  // Empty, or why a record naming one of the files could not be finished
  // (not trusted, a new file missing or shorter than recorded in a group
  // that cannot be taken back, a rename refused, another process still
  // writing the group), naming the record.
  std::string failure;
  // With `StuckGroups::replacedWhole`: the records of groups that could not
  // be finished and that the caller's own group replaces whole (every file
  // they name is one of `files`, all in the record's folder), left as they
  // are for `dropReplacedCommits` once the caller's group is in place.
  std::vector<std::string> replaced;
  // Records beside the files that are not trusted and name none of them,
  // that cannot be read (cut short, unreadable), or that are of a form no
  // release wrote (never obeyed, whatever they name), left as they are: one
  // text each, naming the record and why.
  std::vector<std::string> ignored;
  // What the finishing did to files, for the log: each file it renamed,
  // gave back or removed, and each entry it left alone under the name of a
  // temporary renamed already, each text naming the record; and each
  // record's temporary a writer left empty or cut in the form written that
  // it removed (only while this process holds the folder exclusively and
  // the record's lock is free).
  std::vector<std::string> recovered;
  // The entries left alone under the name of a temporary renamed already,
  // by their paths: told as left as they are, and so left by the caller's
  // removeLeftoversOfKilledRuns too.
  std::vector<std::string> leftAlone;
};

// Finishes every interrupted group commit recorded in the folders of `files`
// (existing or to be written) that names one of them, by the rule of the
// records above, each record in its own folder: forward, the temporaries
// still there renamed over their destinations (none when one is shorter than
// recorded, or gone while its destination is not the new file: then the
// group is taken back when it can be, else the old files stay and the call
// fails), or back, the temporaries removed and the renamed outputs given
// their old files again; in both cases the second names of the old files
// and the records themselves go. A record that is not trusted fails the call when it names
// one of `files`, and is left alone and listed in `ignored` otherwise.
// Whoever writes a group or reads a set of files written as one calls it
// first, so that neither a mixed group nor the killed commit's temporaries
// outlive the next use of the group.
// A writer of a whole group (the kernel tool's set, an export and its
// summary) asks for `replacedWhole`: a group it writes anew that cannot be
// finished does not fail it. A reader never does.
enum class StuckGroups { fail, replacedWhole };
InterruptedCommits finishInterruptedCommits(const std::vector<std::string>& files,
                                            StuckGroups stuck = StuckGroups::fail);

// Once the writer's own group is in place and its old files' second names
// are gone: the records of `InterruptedCommits::replaced` go, with their
// temporaries and the second names of their old files (the files under the
// group's names are the writer's now). Its folders held by the writer, as
// for the finishing. Gives a text for the log naming each file it removed.
std::vector<std::string> dropReplacedCommits(const std::vector<std::string>& records);

// What the running user's killed runs left in `folder` and nobody uses: each
// "<name>.XXXXXX.partial" file (a temporary, an old file's second name) and
// each "XXXXXX.partial" folder a toolkit wrote in (with the user's files in
// it), the running user's, that no open holds locked (a live run holds its
// temporaries and folders so, OutputFile.cpp), removed. Only while this
// process holds the folder alone (holdsFolderExclusively) and no record of
// any form is in it (one may name any of them); a lock the system cannot
// take leaves the entry, and so does each of `leftAlone` (paths, as
// InterruptedCommits gives them). Gives a text for the log naming each entry
// removed.
std::vector<std::string> removeLeftoversOfKilledRuns(const std::string& folder, const std::vector<std::string>& leftAlone);

// Whether `folder` holds a record for finishInterruptedCommits to look at:
// one still under its temporary name, or one in place that begins as a
// record does. A user's own "*.commit" file is none.
bool holdsCommitRecord(const std::string& folder);

namespace detail {
// Six characters that make a temporary name unlikely to be taken (OutputFile.cpp).
std::string temporaryTag();
}  // namespace detail

}  // namespace qent
