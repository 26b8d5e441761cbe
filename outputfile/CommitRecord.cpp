#include "outputfile/CommitRecord.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "outputfile/FileLocation.h"
#include "outputfile/OutputFile.h"
#include "outputfile/PlatformFiles.h"

namespace fs = std::filesystem;

namespace qent {

namespace {

constexpr char kRecordHeader[] = "qent group commit\n";
constexpr char kRecordSuffix[] = ".commit";
constexpr char kUnfinishedSuffix[] = ".partial";
// A record names a handful of files: anything longer is not one.
constexpr long long kLongestRecord = 1 << 20;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

fs::path pathOf(const std::string& text) { return platform::pathFromUtf8(text); }
std::string textOf(const fs::path& path) { return platform::utf8FromPath(path); }

// A record's folders and names are cut and joined by the platform layer's
// rules, which keep a folder in the long form ("\\?\C:\...") as it is.
std::string folderOf(const std::string& file) {
  const std::string folder = platform::parentFolder(file);
  return folder.empty() ? std::string(".") : folder;
}

std::string nameOf(const std::string& file) { return platform::entryName(file); }

std::string join(const std::string& folder, const std::string& name) { return platform::pathInFolder(folder, name); }

// The folder as every record of a group names it: absolute, so that the
// records of two folders agree on each other's folder.
std::string absoluteFolder(const std::string& folder) { return platform::absoluteFolder(folder); }

// The name a record takes after an output's: the output's name, cut to its
// first 200 bytes (at a character's start), so that the record's name, 22
// bytes longer, fits wherever the output's temporary (15 bytes longer) fits.
std::string recordStem(const std::string& name) {
  constexpr std::size_t kLongestStem = 200;
  if (name.size() <= kLongestStem) return name;
  std::size_t cut = kLongestStem;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// A field is its length, a colon, its bytes and a line end: any byte may be
// in a name, a line end too.
void addField(std::string& text, const std::string& field) {
  text += std::to_string(field.size()) + ":" + field + "\n";
}

class RecordReader {
public:
  explicit RecordReader(const std::string& text) : text_(text) {}
  bool word(const std::string& expected) {
    if (text_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }
  bool field(std::string& value) {
    std::size_t length = 0;
    std::size_t digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && digits < 8) {
      length = length * 10 + static_cast<std::size_t>(text_[at_++] - '0');
      ++digits;
    }
    if (digits == 0 || at_ >= text_.size() || text_[at_] != ':' || text_.size() - at_ - 1 < length + 1) return false;
    value = text_.substr(at_ + 1, length);
    at_ += length + 1;
    return text_[at_++] == '\n';
  }
  bool atEnd() const { return at_ == text_.size(); }

private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// A group as one of its records gives it, every name full.
struct Recorded {
  std::string first;  // the record whose rename is the commit's point
  std::vector<RecordedOutput> outputs;
  std::vector<std::string> records;
};

// A folder of a record: empty for the record's own, whatever it is called now.
std::string recordedFolder(const std::string& folder, const std::string& own) {
  return folder == own ? std::string() : folder;
}

std::string recordText(const std::vector<RecordedOutput>& outputs, const std::vector<std::string>& records,
                       const std::string& ownFolder) {
  std::string text = kRecordHeader;
  text += "first\n";
  addField(text, recordedFolder(folderOf(records.front()), ownFolder));
  addField(text, nameOf(records.front()));
  for (const RecordedOutput& output : outputs) {
    text += "output\n";
    addField(text, recordedFolder(folderOf(output.destination), ownFolder));
    addField(text, nameOf(output.destination));
    addField(text, nameOf(output.temporary));
    addField(text, output.kept.empty() ? std::string() : nameOf(output.kept));
  }
  for (const std::string& record : records) {
    text += "record\n";
    addField(text, recordedFolder(folderOf(record), ownFolder));
    addField(text, nameOf(record));
  }
  return text + "end\n";
}

bool readPlace(RecordReader& reader, const std::string& own, std::string& place) {
  std::string folder;
  std::string name;
  if (!reader.field(folder) || !reader.field(name) || name.empty()) return false;
  place = join(folder.empty() ? own : folder, name);
  return true;
}

bool parseRecord(const std::string& text, const std::string& own, Recorded& group) {
  RecordReader reader(text);
  if (!reader.word(kRecordHeader) || !reader.word("first\n") || !readPlace(reader, own, group.first)) return false;
  while (reader.word("output\n")) {
    std::string folder;
    std::string destination;
    std::string temporary;
    std::string kept;
    if (!reader.field(folder) || !reader.field(destination) || !reader.field(temporary) || !reader.field(kept) ||
        destination.empty() || temporary.empty())
      return false;
    const std::string place = folder.empty() ? own : folder;
    group.outputs.push_back(
        {join(place, destination), join(place, temporary), kept.empty() ? std::string() : join(place, kept)});
  }
  while (reader.word("record\n")) {
    std::string record;
    if (!readPlace(reader, own, record)) return false;
    group.records.push_back(record);
  }
  return reader.word("end\n") && reader.atEnd() && !group.outputs.empty();
}

// Writes all bytes at the descriptor; false with errno set.
bool writeText(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const long long written = platform::writeSome(descriptor, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The whole content of the open file, at most kLongestRecord bytes; false
// when it cannot be read or is longer.
bool readText(int descriptor, std::string& text) {
  char block[4096];
  for (;;) {
    const long long size = platform::readAt(descriptor, block, sizeof block, static_cast<long long>(text.size()));
    if (size < 0 && errno == EINTR) continue;
    if (size < 0) return false;
    if (size == 0) return true;
    text.append(block, static_cast<std::size_t>(size));
    if (static_cast<long long>(text.size()) > kLongestRecord) return false;
  }
}

bool exists(const std::string& name) {
  platform::EntryStatus ignored;
  return platform::statusOf(name, ignored) == 0;
}

void removeIfThere(const std::string& name) {
  if (!name.empty()) platform::removeFile(name);
}

// A record found in a folder, locked while it is finished.
class FoundRecord {
public:
  FoundRecord(const std::string& folder, const std::string& name) : folder_(folder), file_(join(folder, name)) {}
  ~FoundRecord() {
    for (int lock : locks_) platform::closeFile(lock);
  }
  FoundRecord(const FoundRecord&) = delete;
  FoundRecord& operator=(const FoundRecord&) = delete;

  const std::string& file() const { return file_; }
  bool unfinished() const { return endsWith(file_, kUnfinishedSuffix); }
  const Recorded& group() const { return group_; }

  enum class Reading { record, notOne, cut, failed };

  // Read, not locked yet. `notOne` for a file so named that is not a record
  // (a user's), `cut` for a record whose writer was killed while writing it,
  // or is writing it still (nothing was renamed then, and it cannot tell
  // which temporaries were the group's); `failed` with the reason in
  // `failure`.
  Reading read(std::string& failure) {
    platform::EntryStatus status;
    // Never an open that waits (a FIFO so named).
    if (platform::statusOf(file_, status) != 0 || !status.regular) return Reading::notOne;
    const int descriptor = platform::openForReading(file_);
    if (descriptor < 0) return errno == ENOENT ? Reading::notOne : refused(failure, platform::reason(errno));
    locks_.push_back(descriptor);
    std::string text;
    if (!readText(descriptor, text)) return refused(failure, "it cannot be read");
    if (text.compare(0, sizeof kRecordHeader - 1, kRecordHeader) != 0) return Reading::notOne;
    if (parseRecord(text, folder_, group_)) return Reading::record;
    return unfinished() ? Reading::cut : refused(failure, "it cannot be read");
  }

  // The record and the others of its group locked, so that nobody finishes
  // a group whose writer still lives, nor two processes one group at once;
  // "" or the failure. False `stillThere` when the record went meanwhile.
  std::string lock(bool& stillThere) {
    stillThere = true;
    if (platform::lockWithoutWaiting(locks_.front()) != 0) return lockFailure();
    stillThere = exists(file_);
    for (const std::string& record : group_.records) {
      for (const std::string& name : {record, record + kUnfinishedSuffix}) {
        if (name == file_) continue;
        const int descriptor = platform::openForReading(name);
        if (descriptor < 0) continue;
        locks_.push_back(descriptor);
        if (platform::lockWithoutWaiting(descriptor) != 0) return lockFailure();
      }
    }
    return std::string();
  }

  void unlock() {
    for (int lock : locks_) platform::closeFile(lock);
    locks_.clear();
  }

private:
  static Reading refused(std::string& failure, const std::string& reason) {
    failure = reason;
    return Reading::failed;
  }
  static std::string lockFailure() {
    return errno == EWOULDBLOCK ? "another process is putting the group in place" : platform::reason(errno);
  }

  std::string folder_;
  std::string file_;
  Recorded group_;
  std::vector<int> locks_;
};

// Whether the group names one of `files`.
bool namesOneOf(const Recorded& group, const std::vector<FileLocation>& files) {
  for (const RecordedOutput& output : group.outputs) {
    const FileLocation recorded = locate(output.destination);
    for (const FileLocation& file : files) {
      if (sameFile(recorded, file)) return true;
    }
  }
  return false;
}

// Finishes the group of the record: forward when its first record is in
// place, else back; "" or the failure.
std::string finishGroup(FoundRecord& found) {
  const Recorded& group = found.group();
  const bool forward = exists(group.first);
  std::vector<std::string> folders;
  for (const RecordedOutput& output : group.outputs) {
    const bool renamed = !exists(output.temporary);
    int error = 0;
    if (forward && !renamed) {
      error = platform::replaceFile(output.temporary, output.destination);
    } else if (!forward && !renamed) {
      removeIfThere(output.temporary);
    } else if (!forward && !output.kept.empty()) {
      // Renamed, then its group failed and was being rolled back (the
      // writer revoked the record): the old file goes back, as the writer
      // would have put it.
      if (exists(output.kept)) error = platform::replaceFile(output.kept, output.destination);
    } else if (!forward) {
      removeIfThere(output.destination);  // there was no file before
    }
    if (error != 0) return "\"" + output.destination + "\" cannot be put in place: " + platform::reason(errno);
    folders.push_back(folderOf(output.destination));
  }
  for (const std::string& folder : folders) platform::flushFolder(folder);
  for (const RecordedOutput& output : group.outputs) removeIfThere(output.kept);
  found.unlock();
  // The first record last: while it is there, the group goes forward.
  for (auto record = group.records.rbegin(); record != group.records.rend(); ++record) {
    removeIfThere(*record + kUnfinishedSuffix);
    removeIfThere(*record);
  }
  removeIfThere(found.file());
  return std::string();
}

// The names in `folder` a record may have.
std::vector<std::string> recordNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(pathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = textOf(entry->path().filename());
    if (endsWith(name, kRecordSuffix) || endsWith(name, std::string(kRecordSuffix) + kUnfinishedSuffix)) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace

CommitRecord::~CommitRecord() { remove(); }

int CommitRecord::write(const std::vector<RecordedOutput>& outputs) {
  if (outputs.empty()) return 0;
  // One record in each folder of the group, the first output's first.
  std::vector<std::string> records;
  std::vector<std::string> folders;
  std::vector<std::size_t> firstOutputs;  // of each folder
  for (std::size_t index = 0; index < outputs.size(); ++index) {
    const RecordedOutput& output = outputs[index];
    const std::string folder = absoluteFolder(folderOf(output.destination));
    bool known = false;
    for (const std::string& seen : folders) known = known || seen == folder;
    if (known) continue;
    folders.push_back(folder);
    firstOutputs.push_back(index);
    const std::string stem = recordStem(nameOf(output.destination));
    records.push_back(join(folder, stem + "." + detail::temporaryTag() + kRecordSuffix));
  }
  std::vector<RecordedOutput> named;
  for (const RecordedOutput& output : outputs) {
    const std::string folder = absoluteFolder(folderOf(output.destination));
    named.push_back({join(folder, nameOf(output.destination)), join(folder, nameOf(output.temporary)),
                     output.kept.empty() ? std::string() : join(folder, nameOf(output.kept))});
  }
  // The first output's record is the commit's point: it goes in place last.
  for (std::size_t i = records.size(); i-- > 0;) {
    Written record{folders[i], nameOf(records[i])};
    const std::string unfinished = records[i] + kUnfinishedSuffix;
    failedOutput_ = firstOutputs[i];
    record.lock = platform::createExclusive(unfinished);
    if (record.lock < 0) {
      const int error = errno;
      remove();
      return error;
    }
    records_.insert(records_.begin(), record);
    int error = platform::lockWithoutWaiting(record.lock) != 0 ? errno : 0;
    if (error == 0 && !writeText(record.lock, recordText(named, records, folders[i]))) error = errno;
    if (error == 0 && !platform::kOpenFilesRename) {
      error = platform::closeFile(record.lock) != 0 ? errno : 0;
      records_.front().lock = -1;
    }
    if (error == 0 && platform::replaceFile(unfinished, records[i]) != 0) error = errno;
    if (error == 0 && platform::flushFolder(folders[i]) != 0) error = errno;
    if (error != 0) {
      remove();
      return error;
    }
  }
  return 0;
}

int CommitRecord::revoke() {
  if (records_.empty()) return 0;
  const Written& first = records_.front();
  const std::string file = join(first.folder, first.name);
  if (platform::replaceFile(file, file + kUnfinishedSuffix) != 0 || platform::flushFolder(first.folder) != 0)
    return errno;
  return 0;
}

void CommitRecord::remove() {
  // The first output's folder's last: while it is there, the group goes
  // forward, and a roll-back of the writer has been done before.
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    if (record->lock >= 0) platform::closeFile(record->lock);
    const std::string file = join(record->folder, record->name);
    removeIfThere(file + kUnfinishedSuffix);
    removeIfThere(file);
  }
  records_.clear();
}

InterruptedCommits finishInterruptedCommits(const std::vector<std::string>& files) {
  InterruptedCommits result;
  std::vector<FileLocation> locations;
  std::vector<std::string> folders;
  for (const std::string& file : files) {
    const std::string destination = outputDestination(file);
    locations.push_back(locate(destination));
    const std::string folder = folderOf(destination);
    bool known = false;
    for (const std::string& seen : folders) known = known || seen == folder;
    if (!known) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    for (const std::string& name : recordNames(folder)) {
      FoundRecord found(folder, name);
      std::string failure;
      const FoundRecord::Reading reading = found.read(failure);
      if (reading == FoundRecord::Reading::notOne) continue;
      if (reading == FoundRecord::Reading::record && !namesOneOf(found.group(), locations)) continue;
      bool stillThere = true;
      if (reading != FoundRecord::Reading::failed) failure = found.lock(stillThere);
      if (!stillThere) continue;
      if (failure.empty() && reading == FoundRecord::Reading::cut) {
        found.unlock();
        removeIfThere(found.file());
        continue;
      }
      if (reading == FoundRecord::Reading::cut) continue;  // its writer is still at it
      if (failure.empty()) failure = finishGroup(found);
      if (!failure.empty()) {
        result.failure = "the group of files recorded in \"" + found.file() +
                         "\" was left half put in place by a process that ended inside its commit, and cannot be " +
                         "finished: " + failure;
        return result;
      }
      result.finished.push_back(found.file());
    }
  }
  return result;
}

}  // namespace qent
