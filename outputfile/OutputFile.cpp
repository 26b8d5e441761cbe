#include "outputfile/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <locale>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "outputfile/CommitRecord.h"
#include "inputfile/Environment.h"
#include "inputfile/FileLocation.h"
#include "inputfile/FilesRead.h"
#include "outputfile/FolderLock.h"
#include "outputfile/SharedFolderLinks.h"
#include "outputfile/ToolkitFileName.h"
#include "platform/DescriptorWriteBuffer.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Locks.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "platform/Program.h"

namespace qent {

namespace {

std::size_t& failureCount() {
  static std::size_t count = 0;
  return count;
}

// Where the bytes of an output go.
struct Placement {
  std::string target;       // as the writer named it, for the messages
  std::string destination;  // the file replaced: the target, its links followed
  bool inPlace = false;     // an existing entry that is not a regular file
  bool replacesFile = false;  // a regular file is at the destination, and the output replaces it
  unsigned replacedMode = 0;  // that file's permissions, which its successor takes
  int refusal = 0;          // what a plain open of the target would fail with, or 0
  std::string refusalText;  // or why the writer refuses it itself, or ""
};

// The folder of `file` by the platform's path rules: a file at the root of
// a drive in the long form ("\\?\E:\x.csv") is in the root "\\?\E:\",
// where the standard's parent_path gives the volume "\\?\E:", no folder.
std::string folderOf(const std::string& file) {
  const std::string folder = platform::parentFolder(file);
  return folder.empty() ? std::string(".") : folder;
}

// The file a chain of links ends at, also one that does not exist yet (as
// opening the link for writing would create it): replacing the link itself
// would cut it from the file it names. Relative links count from their own
// folder; a chain longer than the system follows is left as it is. A link
// the system's rule for shared folders forbids following
// (forbiddenSharedLink) ends the walk, named in `forbidden`.
std::string linkedFile(const std::string& target, std::string* forbidden = nullptr) {
  constexpr int kMostLinksFollowed = 40;
  // A path in the system's own forms is named as the system is given it.
  const std::string given = platform::resolvedLongForm(target);
  std::string file = given;
  std::string next;
  for (int hop = 0; hop < kMostLinksFollowed && platform::linkTargetOf(file, next) == 0; ++hop) {
    if (forbidden != nullptr && forbiddenSharedLink(file)) {
      *forbidden = file;
      return file;
    }
    file = platform::linkedPath(file, next);
  }
  return platform::linkTargetOf(file, next) == 0 ? given : file;
}

// Why a FIFO of another user is not written into: its reader (anyone who
// may write into its folder may have made it) would get the run's bytes, and
// a FIFO nobody reads would hold the run for good.
std::string anotherUsersFifo(const std::string& fifo) {
  return "the FIFO \"" + fifo + "\" is another user's, and is not written into";
}

// The existing entry `destination` written in place (a device, a FIFO, a
// terminal), opened once it is checked: each open never waits, and what it
// opened is looked at through the descriptor, so another user's FIFO
// swapped in under the name is refused (`refusal`) and never waited for. The
// user's own FIFO without a reader yet is opened again every 10 ms until its
// reader comes, as a writer of it waits. The descriptor, or -1 with errno
// set (EPERM with `refusal`).
int openInPlace(const std::string& destination, std::string& refusal) {
  for (;;) {
    const int descriptor = platform::openTruncating(destination);
    platform::EntryStatus entry;
    if (descriptor >= 0) {
      if (platform::statusOfOpen(descriptor, entry) == 0 && entry.fifo && !entry.ownedByUser) {
        platform::closeFile(descriptor);
        refusal = anotherUsersFifo(destination);
        errno = EPERM;
        return -1;
      }
      return descriptor;
    }
    if (errno != ENXIO || platform::statusOf(destination, entry) != 0 || !entry.fifo) return -1;
    if (!entry.ownedByUser) {
      refusal = anotherUsersFifo(destination);
      errno = EPERM;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The refusals a plain open for writing would give, kept although the file
// is replaced by a rename, which asks only the folder: a previous output the
// writer may not write (read-only, another user's) stays untouched, and a
// loop of links is not replaced by a regular file. The effective ids decide,
// as they do for an open.
// The first link on the way to the output `target` that the rule for shared
// folders forbids following, or "", and the file the way reaches in
// `destination`. In a shared folder (a system's temporary one) anyone may
// plant a link under an output's name, or under a folder's name on its way,
// for another user's run to write where it leads: the way to the target is
// checked link by link, and so is the way to the file its own links lead to.
std::string forbiddenLinkToOutput(const std::string& target, std::string& destination) {
  std::string forbidden = forbiddenLinkOnTheWay(folderOf(target));
  destination = target;
  if (forbidden.empty()) {
    destination = linkedFile(target, &forbidden);
    if (forbidden.empty() && destination != target) forbidden = forbiddenLinkOnTheWay(folderOf(destination));
  }
  return forbidden;
}

Placement placementOf(const std::string& target) {
  Placement place;
  place.target = target;
  const std::string forbidden = forbiddenLinkToOutput(target, place.destination);
  if (!forbidden.empty()) {
    place.refusalText = sharedLinkRefusal(forbidden);
    return place;
  }
  platform::EntryStatus info;
  if (platform::statusOf(place.destination, info) != 0) {
    if (errno == ELOOP) place.refusal = ELOOP;
    return place;
  }
  if (!info.regular) {
    if (info.fifo && !info.ownedByUser) {
      place.refusalText = anotherUsersFifo(place.destination);
      return place;
    }
    place.inPlace = true;
  } else if (platform::mayWrite(place.destination) != 0) {
    place.refusal = errno;
  } else {
    place.replacesFile = true;
    place.replacedMode = info.mode;
  }
  return place;
}

// Six characters that make a temporary name unlikely to be taken.
std::string uniqueTag() {
  static unsigned long long state =
      (platform::processId() << 32) ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  const char* const digits = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long bits = state >> 16;
  std::string tag(6, 'a');
  for (char& c : tag) {
    c = digits[bits % 36];
    bits /= 36;
  }
  return tag;
}

// Whether a lock failed for want of locks on the file system (a network
// volume without them, a folder on Windows), not for the file.
bool locksRefused(int error) { return error == EINVAL || error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// The file `entry` of `folder` held as in use for as long as the run may
// use it under a temporary's name: a shared lock of an open of its own
// (`lock`), which a later run that holds the folder alone must take
// exclusively before it removes the file as a killed run's
// (removeLeftoversOfKilledRuns). 0; EWOULDBLOCK when that run took the
// file a moment after its creation (it locked it first, or the name went
// before the lock was taken); else the error number. Where the file system
// takes no lock, 0 with `lock` -1: nobody can lock the file there, and
// nobody takes it for a killed run's.
int holdAsUsed(const platform::Folder& folder, const std::string& entry, int& lock) {
  lock = folder.openShared(entry);
  if (lock < 0) return errno == ENOENT ? EWOULDBLOCK : errno;
  if (platform::lockWithoutWaiting(lock, false) != 0) {
    const int error = errno;
    platform::closeFile(lock);
    lock = -1;
    return locksRefused(error) ? 0 : error;
  }
  platform::FileIdentity held;
  platform::FileIdentity named;
  if (platform::identityOfDescriptor(lock, held) && folder.identity(entry, named) && sameIdentity(held, named)) return 0;
  platform::closeLocked(lock);
  lock = -1;
  return EWOULDBLOCK;
}

// Creates a fresh "<base>.XXXXXX.partial" in `folder`, the folder of
// `base`, open for reading too so that a header can go in front later, and
// held as in use (holdAsUsed, `used`): its descriptor, or -1 with errno set.
// `name` is its path, `base` joined with the suffix, as the messages and the
// records name it.
int createTemporary(const platform::Folder& folder, const std::string& base, std::string& name, int& used) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string entry = platform::entryName(base) + "." + uniqueTag() + ".partial";
    name = base + entry.substr(platform::entryName(base).size());
    const int descriptor = folder.createExclusive(entry);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) break;
    const int error = holdAsUsed(folder, entry, used);
    if (error == 0) return descriptor;
    // Its own file goes, closed first (Windows removes no file open without
    // a share of deletion), whoever holds it: a run that took it for a
    // killed run's removes it too.
    platform::FileIdentity created;
    const bool identified = platform::identityOfDescriptor(descriptor, created);
    platform::closeFile(descriptor);
    platform::FileIdentity named;
    if (identified && folder.identity(entry, named) && sameIdentity(created, named)) folder.remove(entry);
    if (error != EWOULDBLOCK) {
      errno = error;
      break;
    }
    errno = EEXIST;
  }
  const int error = errno;
  name.clear();
  errno = error;
  return -1;
}

// `name` with each byte outside ASCII of its last part made '_': as many
// bytes, so that the length a target was checked for holds for its
// temporary too.
std::string asciiLastPart(std::string name) {
  for (std::size_t at = platform::cutAtEitherSeparator(name).folder.size(); at < name.size(); ++at) {
    if (static_cast<unsigned char>(name[at]) >= 0x80) name[at] = '_';
  }
  return name;
}

bool isAscii(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A close whose failure (a deferred write error, a full quota) is the file's.
bool closeDescriptor(int descriptor) { return platform::closeFile(descriptor) == 0 || errno == EINTR; }

// The name of a file in a folder that stands in for the device `device`,
// naming no device there: the device's last part, or for a name Windows
// reserves ("NUL", "nul.bc") that name after "qent-". A device's own form
// may have no last part at all ("\\.\NUL", "\\?\NUL": its root), and
// its stand-in is then "qent-device".
std::string nameOfNoDevice(const std::string& device) {
  const std::string name = platform::entryName(device);
  if (name.empty()) return "qent-device";
  return platform::reservedDeviceName(name).empty() ? name : "qent-" + name;
}

// Why an output of a group is not written when another of it failed.
std::string notWrittenWith(const std::string& failedTarget) {
  return "not written, since \"" + failedTarget + "\" could not be written with it";
}

// Reports a failure once and counts it.
struct FailureRecord {
  WriteReporter report;
  bool failed = false;

  void fail(const std::string& target, const std::string& reason) { failWithText(writeFailureText(target, reason)); }
  void failWithText(const std::string& text) {
    if (failed) return;
    failed = true;
    WriteFailures::note();
    if (report) report(text);
  }
};

// Copies the file `from` of `folder` into the existing entry `to` (opened
// as openInPlace opens it, `refusal` its refusal); 0, or the error number.
int copyInto(const platform::Folder& folder, const std::string& from, const std::string& to, std::string& refusal) {
  const int source = folder.openExisting(platform::entryName(from), platform::Folder::Access::read);
  if (source < 0) return errno;
  const int sink = openInPlace(to, refusal);
  int error = sink < 0 || platform::copyContent(source, sink) != 0 ? errno : 0;
  if (sink >= 0 && !closeDescriptor(sink) && error == 0) error = errno;
  platform::closeFile(source);
  return error;
}

// The folder for the temporary of an output whose entry is written in place
// (a device, a FIFO), beside which nothing may be created: the system's
// where the system gives one (Windows), else the first of TMPDIR, TMP, TEMP
// and TEMPDIR that is set in an environment the program may trust, else
// "/tmp"; none unless it is a folder.
std::string temporaryFolder() {
  std::string folder;
  if (!platform::systemTemporaryFolder(folder)) {
    folder = "/tmp";
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
      if (const auto value = environmentVariable(variable)) {
        folder = *value;
        break;
      }
    }
  }
  platform::EntryStatus status;
  return !folder.empty() && platform::statusOf(folder, status) == 0 && status.directory ? folder : std::string();
}

// A second name of the file at `file` in `folder`, under which the old
// content survives a rename over it: a hard link, or a copy where the file
// system has none. 0, or the error number.
int keepUnderSecondName(const platform::Folder& folder, const std::string& file, std::string& kept) {
  // A file that cannot be replaced now fails its output before it has a
  // second name, which could not be removed while the file is held either.
  if (platform::mayReplace(file) != 0) return errno;
  const std::string name = platform::entryName(file);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = "." + uniqueTag() + ".partial";
    kept = file + suffix;
    if (folder.keepSecondName(name, name + suffix) == 0) return 0;
    if (errno != EEXIST) break;
  }
  kept.clear();
  return errno;
}

// An output the open run has put in place: its destination, and who the file
// was there once renamed.
struct PlacedOutput {
  std::string destination;
  platform::FileIdentity identity;
  bool known = false;

  // Where the output is now: its place (the folder and the name), and the
  // file there by its identity only while it is still the file the run put
  // there. A file another writer renames over it frees the run's number, and
  // the system may give that number to any new file (ext4 does, soon): a
  // remembered number alone would take that file for the run's output.
  FileLocation now() const {
    FileLocation location = locate(destination);
    location.exists = location.exists && known && location.file.device == identity.device &&
                      location.file.index == identity.index;
    return location;
  }
};

// The outputs the open run has put in place.
struct RunRecord {
  std::mutex lock;
  int open = 0;
  std::vector<PlacedOutput> placed;
};

RunRecord& runRecord() {
  static RunRecord record;
  return record;
}

// Why the open run may not put an output over the regular file at
// `destination`, or nothing.
std::string runRefusal(const std::string& destination) {
  RunRecord& run = runRecord();
  const std::lock_guard<std::mutex> hold(run.lock);
  platform::EntryStatus info;
  if (run.open == 0 || platform::statusOf(destination, info) != 0 || !info.regular) return std::string();
  const FileLocation target = locate(destination);
  for (const std::string& read : FilesRead::all()) {
    if (sameFile(target, locate(outputDestination(read)))) return "it would replace a file the run reads";
  }
  for (const PlacedOutput& placed : run.placed) {
    if (sameFile(target, placed.now())) return "it would replace an output the run wrote before it";
  }
  return std::string();
}

void notePlaced(const std::string& destination) {
  RunRecord& run = runRecord();
  const std::lock_guard<std::mutex> hold(run.lock);
  if (run.open == 0) return;
  PlacedOutput placed;
  placed.destination = destination;
  placed.known = platform::identityOf(destination, placed.identity);
  run.placed.push_back(std::move(placed));
}

}  // namespace

std::string detail::temporaryTag() { return uniqueTag(); }

std::string outputDestination(const std::string& target) {
  return linkedFile(target);
}

RunOutputs::RunOutputs() {
  RunRecord& run = runRecord();
  const std::lock_guard<std::mutex> hold(run.lock);
  if (run.open++ == 0) run.placed.clear();
}

RunOutputs::~RunOutputs() {
  RunRecord& run = runRecord();
  const std::lock_guard<std::mutex> hold(run.lock);
  if (--run.open == 0) run.placed.clear();
}

void WriteFailures::reset() { failureCount() = 0; }
std::size_t WriteFailures::count() { return failureCount(); }
void WriteFailures::note() { ++failureCount(); }

std::string writeFailureText(const std::string& target, const std::string& reason) {
  return "Cannot write the file \"" + target + "\": " + reason;
}

void ignoreWriteSignals() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// What a commit, alone or in a group, asks of an output: the content made
// whole under its temporary name, then put at the destination.
struct StagedOutput {
  StagedOutput(const std::string& target, WriteReporter report) : place(placementOf(target)) {
    record.report = std::move(report);
    if (place.refusalText.empty() && place.refusal == 0 && !place.inPlace) openFolder(folderOf(place.destination));
  }
  virtual ~StagedOutput() { letTemporaryGo(); }
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Writing ends: the content whole and closed under the temporary name (an
  // entry written in place has taken it); false (reported, the temporary
  // removed) otherwise.
  virtual bool finishWriting() = 0;
  // The temporary renamed over the destination (copied into an entry
  // written in place); false (reported, the temporary removed) otherwise.
  // `beforeDropping` runs between the failure and the temporary's removal:
  // a group takes its commit's point back there, so that a kill never
  // leaves a group recorded as going forward without one of its new files.
  bool putInPlace(const std::function<void()>& beforeDropping = nullptr) {
    const int error = moveInPlace();
    if (error == 0) {
      placed = true;
      letTemporaryGo();
      return true;
    }
    fail(error);
    if (beforeDropping) beforeDropping();
    removeFromFolder(temporary);
    temporary.clear();
    return false;
  }
  // The folder the temporary is made in, opened once: every later step
  // acts in it, whatever is renamed or linked on the way meanwhile. A link
  // on the way that another user planted in a shared folder is refused.
  void openFolder(const std::string& path) {
    std::string link;
    folder = platform::Folder::open(path, forbiddenSharedLink, &link);
    if (!link.empty()) {
      place.refusalText = sharedLinkRefusal(link);
    } else if (!folder.isOpen()) {
      place.refusal = errno;
    }
  }
  // The temporary no longer held as in use (holdAsUsed): it is in place,
  // or gone.
  void letTemporaryGo() {
    if (used >= 0) platform::closeLocked(used);
    used = -1;
  }
  // Removes the file `file` (a path) of the folder, when there is one; the
  // temporary let go first (a system that keeps a removed file's name while
  // it is open, wine's, would keep it while the output lives).
  void removeFromFolder(const std::string& file) {
    if (file.empty()) return;
    if (file == temporary) letTemporaryGo();
    folder.remove(platform::entryName(file));
  }
  // The move itself, nothing removed on failure; 0, or the error number.
  virtual int moveInPlace() = 0;

  void fail(int error, const std::string& reason = std::string()) {
    if (!record.failed) firstError = error;
    record.fail(place.target, reason.empty() ? platform::reason(error) : reason);
  }
  // The temporary renamed over the destination, unless the open run refuses
  // it there (reported, the old file kept); 0, or the error number.
  int replaceDestination() {
    const std::string refusal = runRefusal(place.destination);
    if (!refusal.empty()) {
      // The file is there and the run's own: it "exists" for a caller that
      // names the failure by its number.
      if (!record.failed) firstError = EEXIST;
      record.fail(place.target, refusal);
      return EEXIST;
    }
    const std::string name = platform::entryName(place.destination);
    if (folder.replace(platform::entryName(temporary), folder, name) != 0) return errno;
    notePlaced(place.destination);
    return 0;
  }
  // The folder's entry on the disk once the output is in place; false
  // (reported) when the system cannot say it is.
  bool settle() {
    if (place.inPlace || folder.flush() == 0) return true;
    fail(errno);
    return false;
  }
  // Fails with a reason of the writer's own; the temporary removed.
  void refuse(const std::string& reason) {
    if (!record.failed) firstError = EEXIST;
    record.fail(place.target, reason);
    removeFromFolder(temporary);
  }
  // Not put in place, since `failedTarget` of its group could not be written.
  void dropSince(const std::string& failedTarget) {
    if (!placed) removeFromFolder(temporary);
    placed = false;
    finished = true;
    record.fail(place.target, notWrittenWith(failedTarget));
  }

  Placement place;
  platform::Folder folder;  // the temporary's
  FailureRecord record;
  int firstError = 0;
  std::string temporary;  // empty for an entry an OutputFile writes in place
  bool finished = false;  // nothing more is written
  bool placed = false;
  bool held = false;        // written whole, waiting in the call's HeldOutputs
  bool handedOver = false;  // committed: put in place, or held for that
  int used = -1;            // the temporary's lock while it is in use (holdAsUsed)
};

namespace {

using SharedGroup = std::vector<std::shared_ptr<StagedOutput>>;

// The outputs the call holds (HeldOutputs), in the order of their commits.
struct HeldRecord {
  std::mutex lock;
  int open = 0;
  bool holding = false;
  std::vector<SharedGroup> groups;
};

HeldRecord& heldRecord() {
  static HeldRecord record;
  return record;
}

bool holdingOutputs() {
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  return held.holding;
}

// The held groups, taken out; nothing is held from then on.
std::vector<SharedGroup> takeHeld() {
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  held.holding = false;
  return std::move(held.groups);
}

// Holds a group whose outputs are written whole and closed.
bool holdWritten(SharedGroup group) {
  for (const std::shared_ptr<StagedOutput>& output : group) {
    output->held = true;
    output->handedOver = true;
  }
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  held.groups.push_back(std::move(group));
  return true;
}

}  // namespace

struct OutputFile::State : StagedOutput {
  State(const std::string& target, WriteReporter report)
      : StagedOutput(target, std::move(report)), buffer([this](int error) { fail(error); }), stream(&buffer) {}

  bool finishWriting() override {
    finished = true;
    if (!record.failed) buffer.drain();
    if (descriptor >= 0) {
      const bool closed = closeDescriptor(descriptor);
      if (!closed) fail(errno);
      descriptor = -1;
    }
    if (record.failed) removeFromFolder(temporary);
    return !record.failed;
  }
  int moveInPlace() override { return place.inPlace ? 0 : replaceDestination(); }

  int descriptor = -1;
  DescriptorWriteBuffer buffer;
  std::ostream stream;
};

OutputFile::OutputFile(const std::string& target, WriteReporter report)
    : state_(std::make_shared<State>(target, std::move(report))) {
  State& s = *state_;
  // Numbers in one form whatever the global C++ locale of the host.
  s.stream.imbue(std::locale::classic());
  if (!s.place.refusalText.empty()) {
    s.refuse(s.place.refusalText);
    s.stream.setstate(std::ios::badbit);
    return;
  }
  if (s.place.refusal != 0) {
    errno = s.place.refusal;
  } else if (s.place.inPlace) {
    std::string refusal;
    s.descriptor = openInPlace(s.place.destination, refusal);
    if (!refusal.empty()) {
      s.refuse(refusal);
      s.stream.setstate(std::ios::badbit);
      return;
    }
  } else {
    s.descriptor = createTemporary(s.folder, s.place.destination, s.temporary, s.used);
    if (s.descriptor >= 0 && s.place.replacesFile) platform::setMode(s.descriptor, s.place.replacedMode);
  }
  if (s.descriptor < 0) {
    s.fail(errno);
    s.stream.setstate(std::ios::badbit);
    return;
  }
  s.buffer.attach(s.descriptor);
}

OutputFile::~OutputFile() { discard(); }

std::ostream& OutputFile::stream() { return state_->stream; }

bool OutputFile::good() const { return !state_->record.failed; }

int OutputFile::error() const { return state_->firstError; }

bool OutputFile::flush() {
  if (state_->finished || state_->record.failed) return false;
  state_->stream.flush();
  return !state_->record.failed;
}

bool OutputFile::prepend(const std::string& text) {
  State& s = *state_;
  if (!flush()) return false;
  if (s.place.inPlace) {
    s.stream << text;
    return flush();
  }
  std::string name;
  int used = -1;
  const int descriptor = createTemporary(s.folder, s.place.destination, name, used);
  int error = descriptor < 0 ? errno : 0;
  if (error == 0 && s.place.replacesFile) platform::setMode(descriptor, s.place.replacedMode);
  if (error == 0 && platform::writeAll(descriptor, text.data(), text.size()) != 0) error = errno;
  if (error == 0 && platform::copyContent(s.descriptor, descriptor) != 0) error = errno;
  if (error != 0) {
    if (descriptor >= 0) platform::closeFile(descriptor);
    s.removeFromFolder(name);
    if (used >= 0) platform::closeLocked(used);
    s.fail(error);
    return false;
  }
  platform::closeFile(s.descriptor);
  s.removeFromFolder(s.temporary);
  s.letTemporaryGo();
  s.used = used;
  s.descriptor = descriptor;
  s.temporary = name;
  s.buffer.attach(descriptor);
  return true;
}

bool OutputFile::commit() {
  State& s = *state_;
  if (s.finished) return s.placed || s.held;
  // A device or a FIFO has taken its bytes already: only a file is held.
  if (!s.place.inPlace && holdingOutputs()) return s.finishWriting() && holdWritten({state_});
  s.handedOver = true;
  return s.finishWriting() && s.putInPlace() && s.settle();
}

void OutputFile::discard() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  if (s.descriptor >= 0) platform::closeFile(s.descriptor);
  s.descriptor = -1;
  s.removeFromFolder(s.temporary);
}

bool OutputFile::committed() const { return state_->placed || state_->handedOver; }

const std::string& OutputFile::target() const { return state_->place.target; }

// The file another library writes by name is written in a folder of the
// writer's own (mode 0700), "XXXXXX.partial", made and opened through the
// output's folder, under the target's own name (in ASCII): a name in the
// output's folder itself, handed over and opened by path, creating and
// truncating, following links, is one that anyone who may write into that
// folder (a shared one) could put a link under, to a file of the writer's
// elsewhere. The handed path is as long as a temporary's. Once the writer
// is done, its file takes a fresh temporary's name "<target>.XXXXXX.partial"
// in the output's folder, from the folder of its own, both opened, and from
// there on it is the output's temporary as an OutputFile's is.
struct HandedOutputFile::State : StagedOutput {
  using StagedOutput::StagedOutput;

  // The temporary is named in ASCII (the SPICE toolkit's).
  bool asciiTemporary = false;
  std::string base;            // the temporary's path less its suffix
  platform::Folder ownFolder;  // where the writer writes
  std::string ownFolderName;   // its name in `folder`
  std::string handedName;      // the path handed to the writer

  // The writer has closed the file it created under the handed name: it
  // becomes the temporary.
  bool finishWriting() override {
    if (finished) return false;
    finished = true;
    if (handedName.empty()) return false;
    const std::string written = platform::entryName(handedName);
    // Held as in use before it leaves the folder of the writer's own (the
    // lock goes with the file); one the writer did not leave is the move's
    // to tell.
    platform::EntryStatus left;
    int error = ownFolder.status(written, left) == 0 ? holdAsUsed(ownFolder, written, used) : 0;
    if (error != 0) {
      fail(error);
      dropOwnFolder();
      return false;
    }
    error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      temporary = base + "." + uniqueTag() + ".partial";
      error = ownFolder.moveWithoutReplacing(written, folder, platform::entryName(temporary)) == 0 ? 0 : errno;
    }
    if (error != 0) {
      // Let go before its removal with the folder (see removeFromFolder).
      letTemporaryGo();
      temporary.clear();
      fail(error);
      dropOwnFolder();
      return false;
    }
    dropOwnFolder();
    return true;
  }
  int moveInPlace() override {
    if (place.inPlace) {
      std::string refusal;
      const int error = copyInto(folder, temporary, place.destination, refusal);
      removeFromFolder(temporary);
      if (!refusal.empty() && !record.failed) {
        firstError = error;
        record.fail(place.target, refusal);
      }
      return error;
    }
    if (place.replacesFile) {
      const int written = folder.openExisting(platform::entryName(temporary), platform::Folder::Access::read);
      if (written >= 0) {
        platform::setMode(written, place.replacedMode);
        platform::closeFile(written);
      }
    }
    return replaceDestination();
  }
  // The folder of the writer's own, with what the writer left in it.
  void dropOwnFolder() {
    if (ownFolderName.empty()) return;
    ownFolder.remove(platform::entryName(handedName));
    ownFolder = platform::Folder();
    folder.removeFolder(ownFolderName);
    ownFolderName.clear();
  }
  // The folder of the writer's own made beside the output, and the name
  // handed in it; 0, or the error number (nothing left), the reason in
  // `refusal` when the folder is refused.
  int makeOwnFolder(std::string& refusal) {
    for (int attempt = 0; attempt < 100 && !ownFolder.isOpen(); ++attempt) {
      const std::string name = uniqueTag() + ".partial";
      if (folder.makeFolder(name, 0700) != 0) {
        if (errno != EEXIST) return errno;
        continue;
      }
      ownFolderName = name;
      ownFolder = openPrivateFolder(folder, ownFolderName, refusal);
      const int error = ownFolder.isOpen() ? holdOwnFolder() : errno;
      if (error == 0) break;
      ownFolder = platform::Folder();
      folder.removeFolder(ownFolderName);
      ownFolderName.clear();
      if (error != EWOULDBLOCK || !refusal.empty()) return error;
    }
    if (!ownFolder.isOpen()) return EEXIST;
    handedName = ownFolder.pathOf(platform::entryName(base));
    return 0;
  }
  // The folder of the writer's own held as in use as its temporaries are
  // (holdAsUsed): locked through its open, and still under its name. 0;
  // EWOULDBLOCK when a later run took it for a killed run's; 0 where the
  // system locks no folder (Windows, whose folder held open stays).
  int holdOwnFolder() const {
    if (ownFolder.lock(false) != 0) return locksRefused(errno) ? 0 : errno;
    platform::FileIdentity opened;
    platform::FileIdentity named;
    return ownFolder.identity(opened) && folder.identity(ownFolderName, named) && sameIdentity(opened, named) ? 0
                                                                                                             : EWOULDBLOCK;
  }
};

HandedOutputFile::HandedOutputFile(const std::string& target, WriteReporter report)
    : state_(std::make_shared<State>(target, std::move(report))) {}

HandedOutputFile::~HandedOutputFile() { discard(); }

const std::string& HandedOutputFile::writeName() {
  State& s = *state_;
  if (!s.handedName.empty() || s.finished) return s.handedName;
  // Nothing may be created beside a device or a FIFO: the file goes to the
  // system's temporary folder, under a name that is no device's there
  // ("NUL.XXXXXX.partial" is the null device on Windows, in every folder).
  const std::string temporary = temporaryFolder();
  if (s.place.inPlace && !s.folder.isOpen()) s.openFolder(temporary);
  if (!s.place.refusalText.empty()) {
    s.refuse(s.place.refusalText);
    s.finished = true;
    return s.handedName;
  }
  if (s.place.refusal != 0) {
    s.fail(s.place.refusal);
    s.finished = true;
    return s.handedName;
  }
  const std::string base =
      s.place.inPlace ? platform::pathInFolder(temporary, nameOfNoDevice(s.place.destination))
                      : s.place.destination;
  s.base = s.asciiTemporary ? asciiLastPart(base) : base;
  std::string refusal;
  const int error = s.makeOwnFolder(refusal);
  if (!refusal.empty()) {
    s.refuse(refusal);
    s.finished = true;
  } else if (error != 0) {
    s.fail(error);
    s.finished = true;
  }
  return s.handedName;
}

bool HandedOutputFile::publish() {
  State& s = *state_;
  if (holdingOutputs()) return s.finishWriting() && holdWritten({state_});
  return s.finishWriting() && s.putInPlace() && s.settle();
}

std::string HandedOutputFile::toolkitWriteName(std::size_t longest) {
  // The toolkit's narrow calls read a name in the ANSI code page on Windows,
  // and a file not created yet has no short 8.3 form: a temporary named after
  // a target outside ASCII ("lage_é.bc") could not be handed to it, even
  // in an ASCII folder. Its temporary takes an ASCII name in the target's
  // folder, and publish() gives the kernel its own name (the system's wide
  // call).
  state_->asciiTemporary = true;
  const std::string& name = writeName();
  if (name.empty()) return name;
  const std::string narrow = toolkitFileName(name);
  if (narrow.empty()) {
    fail("the SPICE toolkit cannot open its temporary " + name + ": " + toolkitNameRefusal(name, kUnreachableFolder));
    return narrow;
  }
  // The toolkit cuts a longer name and would write elsewhere.
  if (narrow.size() > longest) {
    fail("its temporary name " + narrow + " is longer than the SPICE toolkit's " + std::to_string(longest) +
         " characters");
    return std::string();
  }
  return narrow;
}

void HandedOutputFile::fail(const std::string& reason) {
  state_->record.fail(state_->place.target, reason);
  discard();
}

void HandedOutputFile::discard() {
  State& s = *state_;
  if (s.held) return;
  if (!s.placed) s.removeFromFolder(s.temporary);
  s.dropOwnFolder();
  s.finished = true;
  s.temporary.clear();
}

const std::string& HandedOutputFile::target() const { return state_->place.target; }

std::string toolkitFolderRefusal(const std::string& target) {
  const std::string folder = platform::cutAtEitherSeparator(target).folder;
  if (folder.empty()) return std::string();
  platform::EntryStatus status;
  if (isAscii(folder) || platform::statusOf(folder, status) != 0 || !status.directory) return std::string();
  return toolkitFileName(folder).empty() ? toolkitNameRefusal(folder, kUnreachableFolder) : std::string();
}

GroupedOutput::GroupedOutput(OutputFile& output) : staged_(output.state_) {}

GroupedOutput::GroupedOutput(HandedOutputFile& output) : staged_(output.state_) {}

namespace {

using Group = std::vector<StagedOutput*>;

// Adds `folder` to `folders` unless it is there; whether it was not.
bool addOnce(std::vector<std::string>& folders, const std::string& folder) {
  if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return false;
  folders.push_back(folder);
  return true;
}

// The pre-check: every output written whole and closed before any is put in
// place. The first that is not (reported), or null; an output committed or
// dropped before it joined the group is not.
StagedOutput* firstNotWritten(const Group& group) {
  StagedOutput* failed = nullptr;
  for (StagedOutput* output : group) {
    if (output->finished && failed == nullptr) failed = output;
  }
  for (StagedOutput* output : group) {
    if (!output->finished && !output->finishWriting() && failed == nullptr) failed = output;
  }
  return failed;
}

// The old files the outputs of a group replace, each kept under a second
// name until the whole group is in place, then removed.
class PreviousFiles {
public:
  explicit PreviousFiles(const Group& group) : group_(group), kept_(group.size()) {}
  // Each folder's removals on the disk before the records go (declared
  // before it, the record is removed after): a power loss could otherwise
  // keep a record's removal and lose a second name's, which no record
  // would name any more.
  ~PreviousFiles() {
    for (std::size_t i = 0; i < kept_.size(); ++i) group_[i]->removeFromFolder(kept_[i]);
    std::vector<std::string> flushed;
    for (std::size_t i = 0; i < kept_.size(); ++i)
      if (!kept_[i].empty() && addOnce(flushed, folderOf(kept_[i]))) group_[i]->folder.flush();
  }
  PreviousFiles(const PreviousFiles&) = delete;
  PreviousFiles& operator=(const PreviousFiles&) = delete;

  // Keeps the old file of every output that replaces one; the output whose
  // old file could not be kept (reported, its temporary removed), or null.
  StagedOutput* keep() {
    for (std::size_t i = 0; i < group_.size(); ++i) {
      StagedOutput& output = *group_[i];
      if (!output.place.replacesFile) continue;
      const int error = keepUnderSecondName(output.folder, output.place.destination, kept_[i]);
      if (error == 0) continue;
      kept_[i].clear();
      output.fail(error);
      output.removeFromFolder(output.temporary);
      return &output;
    }
    return nullptr;
  }

  // The group recorded (CommitRecord.h) before the first rename, every
  // temporary on the disk before the record that makes the commit go
  // forward after a power loss; the output that cannot be flushed or whose
  // folder takes no record (reported), or null.
  StagedOutput* record(CommitRecord& record) {
    std::vector<RecordedOutput> outputs;
    std::vector<StagedOutput*> recorded;
    for (std::size_t i = 0; i < group_.size(); ++i) {
      StagedOutput& output = *group_[i];
      if (output.place.inPlace) continue;
      platform::EntryStatus written;
      platform::FileIdentity identity;
      if (output.folder.flushFile(platform::entryName(output.temporary), &written, &identity) != 0) {
        output.fail(errno);
        output.removeFromFolder(output.temporary);
        return &output;
      }
      outputs.push_back({output.place.destination, output.temporary, kept_[i], written.size, true, identity.device,
                         identity.index, false, &output.folder});
      recorded.push_back(&output);
    }
    // The temporaries' and second names' entries too: a record put in place
    // while a folder's names are not on the disk could outlive them after a
    // power loss, and send the group forward without a new file.
    std::vector<std::string> flushed;
    for (StagedOutput* output : recorded) {
      if (!addOnce(flushed, folderOf(output->place.destination)) || output->folder.flush() == 0) continue;
      output->fail(errno);
      output->removeFromFolder(output->temporary);
      return output;
    }
    const int error = record.write(outputs);
    if (error == 0) return nullptr;
    StagedOutput* failed = recorded[record.failedOutput()];
    failed->fail(error, record.failure());
    failed->removeFromFolder(failed->temporary);
    return failed;
  }

  // The roll-back: the first `count` outputs, put in place already, give
  // their destinations back to the old files (removed where there was none).
  // An old file that cannot be renamed back stays under its second name.
  // Each folder is flushed once its files are back, before the records go:
  // a power loss could otherwise keep the records' removal and lose the
  // renames back, the group half new with no record to finish it.
  void restore(std::size_t count) {
    std::vector<const platform::Folder*> folders;
    for (std::size_t i = 0; i < count; ++i) {
      StagedOutput& output = *group_[i];
      const Placement& place = output.place;
      if (place.inPlace) continue;
      if (place.replacesFile) {
        output.folder.replace(platform::entryName(kept_[i]), output.folder, platform::entryName(place.destination));
        kept_[i].clear();
      } else {
        output.removeFromFolder(place.destination);
      }
      output.placed = false;
      const bool flushed = std::any_of(folders.begin(), folders.end(), [&output](const platform::Folder* folder) {
        return folder->name() == output.folder.name();
      });
      if (!flushed) folders.push_back(&output.folder);
    }
    for (const platform::Folder* folder : folders) folder->flush();
  }

private:
  const Group& group_;
  std::vector<std::string> kept_;
};

// The others of a group one of which failed are not written either.
bool dropAllBut(const Group& group, const StagedOutput* failed) {
  for (StagedOutput* output : group) {
    if (output != failed) output->dropSince(failed->place.target);
  }
  return false;
}

// Each text told to `notice`, else to the group's first output's reporter.
void tellGroup(const Group& group, const WriteReporter& notice, const std::vector<std::string>& texts) {
  const WriteReporter& tell = notice ? notice : group.front()->record.report;
  for (const std::string& text : texts) {
    if (tell) tell(text);
  }
}

// The exclusive lock of every folder of the group (FolderLock.h); an entry
// written in place (a device, a FIFO) has no group file beside it to guard.
// The first output, refused naming the folder that stays locked, or null; a
// folder used unlocked for the entry under its lock file's name is told as
// a file the finishing leaves alone is.
StagedOutput* lockFolders(const Group& group, FolderLocks& locks, const CommitNotices& notices) {
  std::vector<std::string> folders;
  for (const StagedOutput* output : group) {
    if (!output->place.inPlace) folders.push_back(folderOf(output->place.destination));
  }
  const std::string refusal = locks.take(folders, FolderAccess::Write, notices.waiting);
  tellGroup(group, notices.recovered, locks.unlocked());
  if (refusal.empty()) return nullptr;
  group.front()->refuse(refusal);
  return group.front();
}

// A commit of the same outputs that a killed process left half done is
// finished first (CommitRecord.h); the output that names the one that cannot
// be (reported), or null. One that cannot be finished and whose files the
// group replaces whole is left for the group to replace (`replaced`), its
// record dropped once the group is in place: a set stuck half new (a new
// file lost) would otherwise block its own rewriting.
StagedOutput* finishKilledCommits(const Group& group, const CommitNotices& notices, std::vector<std::string>& replaced,
                                  std::vector<std::string>& leftAlone) {
  std::vector<std::string> destinations;
  for (const StagedOutput* output : group) {
    if (!output->place.inPlace) destinations.push_back(output->place.destination);
  }
  if (destinations.empty()) return nullptr;
  const InterruptedCommits found = finishInterruptedCommits(destinations, StuckGroups::replacedWhole);
  replaced = found.replaced;
  leftAlone = found.leftAlone;
  // A record not obeyed is named, the group written all the same; so is
  // every file the finishing changed.
  tellGroup(group, notices.recordLeftAlone, found.ignored);
  tellGroup(group, notices.recovered, found.recovered);
  if (found.failure.empty()) return nullptr;
  group.front()->refuse(found.failure);
  return group.front();
}

// The folders' entries on the disk once every output is in place; the
// output whose folder the system cannot flush (reported), or null. The
// group is in place then, whole: the report says so, and that a power loss
// may still take the renames back.
StagedOutput* settleFolders(const Group& group) {
  std::vector<std::string> flushed;
  for (StagedOutput* output : group) {
    const std::string folder = folderOf(output->place.destination);
    if (output->place.inPlace || std::find(flushed.begin(), flushed.end(), folder) != flushed.end()) continue;
    flushed.push_back(folder);
    if (output->folder.flush() == 0) continue;
    output->record.failWithText("The new files of \"" + group.front()->place.target +
                                "\" and its group are in place, but the folder \"" + folder +
                                "\" could not be flushed to the disk (" + platform::reason(errno) +
                                "): they may not be durable");
    return output;
  }
  return nullptr;
}

// The group recorded and renamed, its folders locked and no killed commit of
// it left unfinished; rolled back when one rename fails. Its record and the
// old files' second names are gone when it returns.
bool putRecordedInPlace(const Group& group) {
  // Gone after the old files' second names (declared first): while it is
  // there, a killed commit is finished from it.
  CommitRecord record;
  PreviousFiles previous(group);
  if (StagedOutput* failed = previous.keep()) return dropAllBut(group, failed);
  if (StagedOutput* failed = previous.record(record)) return dropAllBut(group, failed);
  for (std::size_t i = 0; i < group.size(); ++i) {
    // A kill during the roll-back is then finished back as well; were the
    // record not revoked first, it would be finished forward, the old files
    // of the outputs already given back kept, and the failed output's
    // temporary, removed, taken for one renamed already.
    if (group[i]->putInPlace([&record] { record.revoke(); })) continue;
    previous.restore(i);
    return dropAllBut(group, group[i]);
  }
  return settleFolders(group) == nullptr;
}

// What the user's killed runs left in the group's folders and nobody uses,
// removed while the writer holds the folders alone and no record is left
// in them (removeLeftoversOfKilledRuns); each removal told as a recovery.
void removeLeftovers(const Group& group, const CommitNotices& notices, const std::vector<std::string>& leftAlone) {
  std::vector<std::string> folders;
  for (const StagedOutput* output : group) {
    const std::string folder = folderOf(output->place.destination);
    if (output->place.inPlace || std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    tellGroup(group, notices.recovered, removeLeftoversOfKilledRuns(folder, leftAlone));
  }
}

// A group written whole put in place.
bool placeGroup(const Group& group, const CommitNotices& notices) {
  // Held until the group is in place or rolled back: no reader of the group
  // sees it half renamed, and a second writer of it waits for this one.
  FolderLocks locks;
  if (StagedOutput* failed = lockFolders(group, locks, notices)) return dropAllBut(group, failed);
  std::vector<std::string> replaced;
  std::vector<std::string> leftAlone;
  if (StagedOutput* failed = finishKilledCommits(group, notices, replaced, leftAlone))
    return dropAllBut(group, failed);
  removeLeftovers(group, notices, leftAlone);
  if (!putRecordedInPlace(group)) return false;
  // The stuck groups it replaced go once the old files' second names have
  // (theirs then have one name each).
  tellGroup(group, notices.recovered, dropReplacedCommits(replaced));
  return true;
}

Group rawGroup(const SharedGroup& shared) {
  Group group;
  for (const std::shared_ptr<StagedOutput>& output : shared) group.push_back(output.get());
  return group;
}

}  // namespace

bool commitTogether(const std::vector<GroupedOutput>& outputs, const CommitNotices& notices) {
  SharedGroup shared;
  for (const GroupedOutput& output : outputs) shared.push_back(output.staged_);
  std::stable_partition(shared.begin(), shared.end(),
                        [](const std::shared_ptr<StagedOutput>& output) { return !output->place.inPlace; });
  const Group group = rawGroup(shared);
  if (StagedOutput* failed = firstNotWritten(group)) return dropAllBut(group, failed);
  if (holdingOutputs()) return holdWritten(std::move(shared));
  for (StagedOutput* output : group) output->handedOver = true;
  return placeGroup(group, notices);
}

HeldOutputs::HeldOutputs() {
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  outermost_ = held.open++ == 0;
  if (outermost_) {
    held.holding = true;
    held.groups.clear();
  }
}

HeldOutputs::~HeldOutputs() {
  drop();
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  --held.open;
}

bool HeldOutputs::putInPlace(const WriteReporter& report) {
  if (!outermost_) return true;
  bool all = true;
  for (const SharedGroup& shared : takeHeld()) {
    // The writers that held them may be gone, and their reporters with them.
    for (const std::shared_ptr<StagedOutput>& output : shared) {
      output->held = false;
      output->record.report = report;
    }
    if (shared.size() == 1) {
      StagedOutput& output = *shared.front();
      all = output.putInPlace() && output.settle() && all;
    } else {
      all = placeGroup(rawGroup(shared), {{}, report, report}) && all;
    }
  }
  return all;
}

std::vector<std::string> HeldOutputs::drop() {
  std::vector<std::string> dropped;
  if (!outermost_) return dropped;
  for (const SharedGroup& shared : takeHeld()) {
    for (const std::shared_ptr<StagedOutput>& output : shared) {
      output->held = false;
      // An entry written in place (in a group) has taken its bytes already.
      if (output->temporary.empty()) continue;
      output->removeFromFolder(output->temporary);
      output->temporary.clear();
      dropped.push_back(output->place.target);
    }
  }
  return dropped;
}

std::size_t HeldOutputs::count() {
  HeldRecord& held = heldRecord();
  const std::lock_guard<std::mutex> hold(held.lock);
  std::size_t outputs = 0;
  for (const SharedGroup& group : held.groups) outputs += group.size();
  return outputs;
}

bool lockGroupFolders(const std::vector<std::string>& targets, FolderLocks& locks, const WriteReporter& report,
                      const LockWaitNotice& waiting) {
  // The way to a lock is the way to the files it guards, judged by the same
  // rule before anything is made: a target reached through a link that is
  // not followed refuses the group here, and no lock file is made, neither
  // where the link leads nor in the folder of another user's link.
  const auto failAll = [&](const std::string& failed, const std::string& reason) {
    for (const std::string& target : targets) {
      FailureRecord record{report};
      record.fail(target, target == failed ? reason : notWrittenWith(failed));
    }
    return false;
  };
  std::vector<std::string> folders;
  for (const std::string& target : targets) {
    std::string destination;
    const std::string forbidden = forbiddenLinkToOutput(target, destination);
    if (!forbidden.empty()) return failAll(target, sharedLinkRefusal(forbidden));
    // An entry written in place (a device, a FIFO) has no group file beside
    // it to guard, as at the commit.
    platform::EntryStatus status;
    if (platform::statusOf(destination, status) == 0 && !status.regular) continue;
    folders.push_back(lockedFolderOf(target));
  }
  const std::string refusal = locks.take(folders, FolderAccess::Write, waiting);
  return refusal.empty() || failAll(targets.front(), refusal);
}

bool writeWholeFile(const std::string& target, const std::string& text, const WriteReporter& report) {
  OutputFile file(target, report);
  file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.commit();
}

}  // namespace qent
