#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// Output files that are either complete under their name or not changed at
// all. A writer writes into a temporary file beside the target, named
// "<target>.XXXXXX.partial", and the temporary replaces the target only when
// every write, the flush and the close succeeded; otherwise it is removed and
// the old file stays. A process killed while writing leaves at most such a
// ".partial" file, never a cut file under the output's name. A target that
// exists and is not a regular file (a FIFO, a terminal, /dev/null) is written
// in place instead, and a symbolic link is followed to the file it names.
//
// The first failure of an output is reported once, through the writer's
// reporter, as "Cannot write the file "<target>": <system's reason>", and
// counted in WriteFailures, which is how a run learns that an output it
// asked for could not be written.
namespace qent {

using WriteReporter = std::function<void(const std::string&)>;

// The output files of this process that could not be written since the last
// reset. A run resets the count when it starts and fails when it is not zero
// at its end.
class WriteFailures {
public:
  static void reset();
  static std::size_t count();
  static void note();
};

// The last guard of a run's outputs, at the moment each is put in place:
// while a run is open (a RunOutputs lives), an output whose target exists and
// is a file the run read (FilesRead) or an output the run put in place before
// is refused as an output that cannot be written ("Cannot write the file
// "<target>": it would replace a file the run reads"), the old file kept.
// Files are compared as the run's check of its outputs compares them
// (FileLocation.h). An output put in place is remembered by its destination:
// the file there now is the run's output under any of its names only while
// it is the file the run put there (the same identity); once another writer
// has replaced it, only the place counts, since the system may give the
// freed number to a new file that is none of the run's. Runs may nest (a call from inside a run's callback): the
// record of placed outputs starts empty when the outermost opens and goes
// with it. Outside a run nothing is recorded or refused.
class RunOutputs {
public:
  RunOutputs();
  ~RunOutputs();
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;
};

// The length of what a temporary name adds to its target's path.
constexpr std::size_t kTemporarySuffixLength = 15;  // ".XXXXXX.partial"

// The file an output named `target` replaces or creates: `target` with its
// chain of symbolic links followed, also to a file that does not exist yet.
std::string outputDestination(const std::string& target);

// The one text of an output that cannot be written: the target and the reason
// (the system's, as strerror gives it, or the checker's own).
std::string writeFailureText(const std::string& target, const std::string& reason);

// For a program's main (never the library: the signals are its host's):
// ignores the signals a refused write raises, SIGPIPE (a pipe whose reader
// left) and SIGXFSZ (a file past a shell's size limit, `ulimit -f`), so that
// the write fails with the system's reason ("File too large"), its output
// reports it, and the program goes on to its other outputs and its own exit
// status instead of ending without a word.
void ignoreWriteSignals();

// The content of an output written under its temporary name, waiting to be
// put in place (OutputFile.cpp).
struct StagedOutput;

// An output written through a stream. Opens (creates) its temporary at
// construction; the stream then takes the content, and `commit` puts it in
// place. Destroying an output that was not committed discards it.
class OutputFile {
public:
  explicit OutputFile(const std::string& target, WriteReporter report = {});
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // After a failure the stream is bad and takes nothing more.
  std::ostream& stream();
  // No failure so far.
  bool good() const;
  // The system's error number of the first failure; 0 before any.
  int error() const;
  // Hands what the stream holds to the system; false after any failure.
  bool flush();
  // Puts `text` before everything written so far (a header known only at the
  // end); false after any failure. An entry written in place (a device, a
  // FIFO) has taken the bytes already: the text follows them there.
  bool prepend(const std::string& text);
  // Flushes, closes and puts the file in place; false (reported) when any
  // step failed or an earlier write had, and then the old file stays.
  bool commit();
  // Removes what was written; the old file stays. No message.
  void discard();
  bool committed() const;
  const std::string& target() const;

private:
  friend class GroupedOutput;
  struct State;
  // Shared with the call's HeldOutputs while it holds the written file.
  std::shared_ptr<State> state_;
};

// An output that another library writes itself (the SPICE toolkit creates
// its kernels by name): this gives it a fresh name to create, then puts the
// file written there in place. A target that is not a regular file gets its
// temporary in the system's temporary folder and receives a copy of it.
class HandedOutputFile {
public:
  explicit HandedOutputFile(const std::string& target, WriteReporter report = {});
  ~HandedOutputFile();
  HandedOutputFile(const HandedOutputFile&) = delete;
  HandedOutputFile& operator=(const HandedOutputFile&) = delete;

  // A name beside the target that nothing holds, after the folder has shown
  // that it takes a file there; empty (reported) when it does not.
  const std::string& writeName();
  // The write name as the SPICE toolkit's narrow C calls take it
  // (toolkitFileName), of at most `longest` bytes; empty, the
  // output failed with the reason, when there is no such name. Asked before
  // writeName, it names the temporary in ASCII (each byte of the target's
  // name outside ASCII made '_'), since a file not created yet has no short
  // 8.3 form on Windows; publish gives the file the target's own name.
  std::string toolkitWriteName(std::size_t longest);
  // Puts the written file in place; false (reported) when it cannot be.
  bool publish();
  // The writer found the file incomplete: reported with the reason, removed.
  void fail(const std::string& reason);
  // Removes what was written; the old file stays. No message.
  void discard();
  const std::string& target() const;

private:
  friend class GroupedOutput;
  struct State;
  std::shared_ptr<State> state_;
};

// Why the SPICE toolkit cannot be handed a temporary for the output `target`
// (HandedOutputFile::toolkitWriteName) whatever the target's own name: the
// folder's name holds letters outside ASCII and it has no short 8.3 form
// (kUnreachableFolder). Empty when it can be (always on Linux) and when the
// folder does not exist, which its own check names.
std::string toolkitFolderRefusal(const std::string& target);
constexpr const char* kUnreachableFolder =
    "the folder's name holds letters outside ASCII and has no short 8.3 form";

// The outputs of a call whose answer is known only once its work is done: a
// run's inputs are compared with their stamps at its end, and its callback
// may throw at any message. While one lives, a commit (OutputFile::commit,
// HandedOutputFile::publish, commitTogether) finishes writing its outputs
// and holds them under their temporary names, answering whether they are
// written whole; nothing of the user's changes. `putInPlace` then puts each
// in place as its commit would have, in the order they were committed (a
// group together), and `drop` removes them, every old file kept: a call that
// answers failure replaces no output. An entry written in place (a device, a
// FIFO) takes its bytes as they are written and is not held. Holds do not
// nest: an inner one (a call from inside a run, refused anyway) holds
// nothing of its own.
class HeldOutputs {
public:
  HeldOutputs();
  // Drops what is still held.
  ~HeldOutputs();
  HeldOutputs(const HeldOutputs&) = delete;
  HeldOutputs& operator=(const HeldOutputs&) = delete;

  // Puts every held output in place; each failure is reported through
  // `report` (the writers that held them may be gone) and counted in
  // WriteFailures, the other outputs put in place all the same. Later
  // commits are made at once. False when one could not be put in place.
  bool putInPlace(const WriteReporter& report);
  // Removes every held output; later commits are made at once. The targets
  // of the outputs removed, as their writers named them, in the order they
  // were committed: the call says which files it did not replace, since its
  // writers may have told each as written.
  std::vector<std::string> drop();
  // How many outputs are held.
  static std::size_t count();

private:
  bool outermost_;
};

class FolderLocks;

// Told the folder whose lock a commit waits for.
using LockWaitNotice = std::function<void(const std::string& folder)>;

// What a group's commit tells its writer besides the failures of its
// outputs. `waiting` is told each folder whose lock the commit has to wait
// for (FolderLocks::take), so that the writer says why it stands still;
// `recordLeftAlone` each record beside the group that is not obeyed and is
// left as it is ("the file "R" looks like the record of a group commit but
// is not obeyed (why): ..."), the group written all the same; when it is not
// given, the group's first output's reporter is told. `recovered` is told,
// in the same way, each file that finishing a killed commit of the group
// renamed, gave back or removed, and each entry it left alone under the
// name of one of that commit's temporaries (CommitRecord.h), and each
// folder written unlocked for the entry under its lock file's name
// (FolderLocks::unlocked).
struct CommitNotices {
  LockWaitNotice waiting;
  WriteReporter recordLeftAlone;
  WriteReporter recovered;
};

// One output of a group put in place together (`commitTogether`): an
// OutputFile or a HandedOutputFile, neither committed yet, taken by
// reference, so that `commitTogether({exportFile, summary})` reads as it does.
class GroupedOutput {
public:
  GroupedOutput(OutputFile& output);        // NOLINT: a list of outputs converts to a group
  GroupedOutput(HandedOutputFile& output);  // NOLINT: as above

private:
  friend bool commitTogether(const std::vector<GroupedOutput>& outputs, const CommitNotices& notices);
  std::shared_ptr<StagedOutput> staged_;
};

// Puts outputs that belong together in place (an export and its summary, the
// two files of a sequence, a kernel set): all, or none of them. Every one is
// written whole and closed before any replaces its old file; the old file of
// each is kept under a second name until all are in place, and comes back
// when a later one cannot be put in place (one that did not exist before is
// removed again). The failure is reported for the output that failed, and
// each of the others as "not written, since "<that output>" could not be
// written with it". An entry written in place (a device, a FIFO) cannot be
// taken back: those go last, after every rename, and an OutputFile's has
// taken its bytes while written. `notices` says what else the writer is
// told.
bool commitTogether(const std::vector<GroupedOutput>& outputs, const CommitNotices& notices = {});

// The exclusive locks of the folders of a group's `targets`, taken by
// `locks` before the writer first looks at them (its checks, its
// OutputFiles) and held until after its commitTogether, whose own take of
// them the process's lock then grants at once: on Windows a file that
// another writer of the folder only looks at for a moment (its checks
// before its own commit) refuses a rename over it, so the two writers must
// go one after the other from their first look. False when a folder stays
// locked: the first target reported as commitTogether reports it, each other
// one "not written, since ...", every one counted as not written. A target
// reached through a link the shared-folder rule does not follow
// (forbiddenSharedLink) is refused so, naming the link, before any folder is
// locked: no lock file is made where the link leads, nor beside it.
bool lockGroupFolders(const std::vector<std::string>& targets, FolderLocks& locks, const WriteReporter& report,
                      const LockWaitNotice& waiting = {});

// The whole text as the file's content; false (reported) when it cannot be.
bool writeWholeFile(const std::string& target, const std::string& text, const WriteReporter& report = {});

}  // namespace qent
