#include "outputfile/OutputFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "outputfile/PlatformFiles.h"

namespace fs = std::filesystem;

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
  bool keepMode = false;    // the replaced file's permissions pass to its successor
  unsigned mode = 0;
  int refusal = 0;          // what a plain open of the target would fail with, or 0
};

// The file a chain of links ends at, also one that does not exist yet (as
// opening the link for writing would create it): replacing the link itself
// would cut it from the file it names. Relative links count from their own
// folder; a chain longer than the system follows is left as it is.
fs::path linkedFile(const fs::path& target) {
  constexpr int kMostLinksFollowed = 40;
  fs::path file = target;
  std::error_code error;
  for (int hop = 0; hop < kMostLinksFollowed && fs::is_symlink(file, error); ++hop) {
    const fs::path next = fs::read_symlink(file, error);
    if (error) return file;
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  return fs::is_symlink(file, error) ? target : file;
}

// The refusals a plain open for writing would give, kept although the file
// is replaced by a rename, which asks only the folder: a previous output the
// writer may not write (read-only, another user's) stays untouched, and a
// loop of links is not replaced by a regular file. The effective ids decide,
// as they do for an open.
Placement placementOf(const std::string& target) {
  Placement place;
  place.target = target;
  place.destination = linkedFile(target).string();
  platform::EntryStatus info;
  if (platform::statusOf(place.destination, info) != 0) {
    if (errno == ELOOP) place.refusal = ELOOP;
    return place;
  }
  if (!info.regular) {
    place.inPlace = true;
  } else if (platform::mayWrite(place.destination) != 0) {
    place.refusal = errno;
  } else {
    place.keepMode = true;
    place.mode = info.mode;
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

// Creates a fresh "<base>.XXXXXX.partial", open for reading too so that a
// header can go in front later: its descriptor, or -1 with errno set.
int createTemporary(const std::string& base, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = base + "." + uniqueTag() + ".partial";
    const int descriptor = platform::createExclusive(name);
    if (descriptor >= 0 || errno != EEXIST) {
      if (descriptor < 0) name.clear();
      return descriptor;
    }
  }
  name.clear();
  errno = EEXIST;
  return -1;
}

// Writes all bytes; false with errno set when the system refuses some.
bool writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const long long written = platform::writeSome(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies what `source` holds from its start to `sink`; 0, or the error number.
int copyDescriptor(int source, int sink) {
  char block[16384];
  for (long long offset = 0;;) {
    const long long size = platform::readAt(source, block, sizeof block, offset);
    if (size < 0 && errno == EINTR) continue;
    if (size < 0) return errno;
    if (size == 0) return 0;
    if (!writeAll(sink, block, static_cast<std::size_t>(size))) return errno;
    offset += size;
  }
}

// A close whose failure (a deferred write error, a full quota) is the file's.
bool closeDescriptor(int descriptor) { return platform::closeFile(descriptor) == 0 || errno == EINTR; }

void removeFile(const std::string& name) {
  if (!name.empty()) platform::removeFile(name);
}

// Reports a failure once and counts it.
struct FailureRecord {
  WriteReporter report;
  bool failed = false;

  void fail(const std::string& target, const std::string& reason) {
    if (failed) return;
    failed = true;
    WriteFailures::note();
    if (report) report(writeFailureText(target, reason));
  }
};

// A stream buffer over a descriptor that keeps the first error the system
// gives and takes nothing after it.
class DescriptorBuffer : public std::streambuf {
public:
  explicit DescriptorBuffer(std::function<void(int)> onError) : onError_(std::move(onError)) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  void attach(int descriptor) { descriptor_ = descriptor; }
  bool failed() const { return failed_; }
  bool drain() {
    if (failed_) return false;
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (size == 0) return true;
    if (descriptor_ < 0 || !writeAll(descriptor_, buffer_, size)) return refuse(descriptor_ < 0 ? EBADF : errno);
    return true;
  }

protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (failed_) return 0;
    if (size >= static_cast<std::streamsize>(sizeof buffer_)) {
      if (!drain()) return 0;
      if (!writeAll(descriptor_, data, static_cast<std::size_t>(size))) {
        refuse(errno);
        return 0;
      }
      return size;
    }
    return std::streambuf::xsputn(data, size);
  }
  int sync() override { return drain() ? 0 : -1; }

private:
  bool refuse(int error) {
    failed_ = true;
    setp(buffer_, buffer_);  // nothing more is taken
    onError_(error);
    return false;
  }

  std::function<void(int)> onError_;
  int descriptor_ = -1;
  bool failed_ = false;
  char buffer_[16384];
};

}  // namespace

std::string outputDestination(const std::string& target) { return linkedFile(target).string(); }

void WriteFailures::reset() { failureCount() = 0; }
std::size_t WriteFailures::count() { return failureCount(); }
void WriteFailures::note() { ++failureCount(); }

std::string writeFailureText(const std::string& target, const std::string& reason) {
  return "Cannot write the file \"" + target + "\": " + reason;
}

struct OutputFile::State {
  explicit State(const std::string& target, WriteReporter report)
      : place(placementOf(target)), buffer([this](int error) { fail(error); }), stream(&buffer) {
    record.report = std::move(report);
  }
  void fail(int error) {
    if (!record.failed) firstError = error;
    record.fail(place.target, platform::reason(error));
  }

  Placement place;
  FailureRecord record;
  int firstError = 0;
  std::string temporary;
  int descriptor = -1;
  bool finished = false;
  bool committed = false;
  DescriptorBuffer buffer;
  std::ostream stream;
};

OutputFile::OutputFile(const std::string& target, WriteReporter report)
    : state_(std::make_unique<State>(target, std::move(report))) {
  State& s = *state_;
  if (s.place.refusal != 0) {
    errno = s.place.refusal;
  } else if (s.place.inPlace) {
    s.descriptor = platform::openTruncating(s.place.destination);
  } else {
    s.descriptor = createTemporary(s.place.destination, s.temporary);
    if (s.descriptor >= 0 && s.place.keepMode) platform::setMode(s.descriptor, s.place.mode);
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
  const int descriptor = createTemporary(s.place.destination, name);
  int error = descriptor < 0 ? errno : 0;
  if (error == 0 && s.place.keepMode) platform::setMode(descriptor, s.place.mode);
  if (error == 0 && !writeAll(descriptor, text.data(), text.size())) error = errno;
  if (error == 0) error = copyDescriptor(s.descriptor, descriptor);
  if (error != 0) {
    if (descriptor >= 0) platform::closeFile(descriptor);
    removeFile(name);
    s.fail(error);
    return false;
  }
  platform::closeFile(s.descriptor);
  removeFile(s.temporary);
  s.descriptor = descriptor;
  s.temporary = name;
  s.buffer.attach(descriptor);
  return true;
}

bool OutputFile::closeWritten() {
  State& s = *state_;
  s.finished = true;
  if (!s.record.failed) s.buffer.drain();
  if (s.descriptor >= 0) {
    const bool closed = closeDescriptor(s.descriptor);
    if (!closed) s.fail(errno);
    s.descriptor = -1;
  }
  if (s.record.failed && !s.place.inPlace) removeFile(s.temporary);
  return !s.record.failed;
}

bool OutputFile::placeWritten() {
  State& s = *state_;
  if (!s.place.inPlace && platform::replaceFile(s.temporary, s.place.destination) != 0) {
    s.fail(errno);
    removeFile(s.temporary);
    return false;
  }
  s.committed = true;
  return true;
}

void OutputFile::keptFor(const std::string& failedTarget) {
  State& s = *state_;
  if (!s.committed && !s.place.inPlace) removeFile(s.temporary);
  s.committed = false;
  s.record.fail(s.place.target, "not written, since \"" + failedTarget + "\" could not be written with it");
}

bool OutputFile::commit() {
  if (state_->finished) return state_->committed;
  return closeWritten() && placeWritten();
}

namespace {

// A second name of the file at `file`, under which the old content survives a
// rename over it: a hard link, or a copy where the file system has none. 0,
// or the error number.
int keepPrevious(const std::string& file, std::string& kept) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    kept = file + "." + uniqueTag() + ".partial";
    if (platform::linkFile(file, kept) == 0) return 0;
    if (errno != EEXIST) break;
  }
  const int copy = createTemporary(file, kept);
  if (copy < 0) return errno;
  const int source = platform::openForReading(file);
  int error = source < 0 ? errno : copyDescriptor(source, copy);
  if (source >= 0) platform::closeFile(source);
  if (!closeDescriptor(copy) && error == 0) error = errno;
  if (error != 0) removeFile(kept);
  return error;
}

}  // namespace

bool OutputFile::commitAll(std::initializer_list<OutputFile*> outputs) {
  const std::vector<OutputFile*> files(outputs);
  // The others of a group one of which failed are not written either.
  const auto failedWith = [&files](const OutputFile* failed) {
    for (OutputFile* file : files) {
      if (file != failed) file->keptFor(failed->target());
    }
    return false;
  };
  for (OutputFile* file : files) {
    if (file->state_->finished && !file->state_->committed) return failedWith(file);
  }
  // Every file complete on disk before any is put in place.
  bool closed = true;
  for (OutputFile* file : files) closed = file->closeWritten() && closed;
  if (!closed) {
    for (OutputFile* file : files) {
      if (!file->good()) return failedWith(file);
    }
  }
  std::vector<std::string> previous(files.size());
  const auto dropPrevious = [&previous] {
    for (const std::string& name : previous) removeFile(name);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Placement& place = files[i]->state_->place;
    if (!place.keepMode) continue;  // nothing there before, or written in place
    const int error = keepPrevious(place.destination, previous[i]);
    if (error == 0) continue;
    previous[i].clear();
    files[i]->state_->fail(error);
    removeFile(files[i]->state_->temporary);
    dropPrevious();
    return failedWith(files[i]);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i]->placeWritten()) continue;
    // The files put in place before get their old content back.
    for (std::size_t j = 0; j < i; ++j) {
      const std::string& destination = files[j]->state_->place.destination;
      if (files[j]->state_->place.inPlace) continue;
      if (previous[j].empty()) {
        removeFile(destination);
      } else if (platform::replaceFile(previous[j], destination) == 0) {
        previous[j].clear();
      }
    }
    dropPrevious();
    return failedWith(files[i]);
  }
  dropPrevious();
  return true;
}

void OutputFile::discard() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  if (s.descriptor >= 0) platform::closeFile(s.descriptor);
  s.descriptor = -1;
  if (!s.place.inPlace) removeFile(s.temporary);
}

bool OutputFile::committed() const { return state_->committed; }

const std::string& OutputFile::target() const { return state_->place.target; }

struct HandedOutputFile::State {
  Placement place;
  FailureRecord record;
  std::string name;
  bool finished = false;
  bool published = false;
};

namespace {

// Copies the file `from` into the existing entry `to`; 0, or the error number.
int copyInto(const std::string& from, const std::string& to) {
  const int source = platform::openForReading(from);
  if (source < 0) return errno;
  const int sink = platform::openTruncating(to);
  int error = sink < 0 ? errno : copyDescriptor(source, sink);
  if (sink >= 0 && !closeDescriptor(sink) && error == 0) error = errno;
  platform::closeFile(source);
  return error;
}

}  // namespace

HandedOutputFile::HandedOutputFile(const std::string& target, WriteReporter report)
    : state_(std::make_unique<State>()) {
  state_->place = placementOf(target);
  state_->record.report = std::move(report);
}

HandedOutputFile::~HandedOutputFile() { discard(); }

const std::string& HandedOutputFile::writeName() {
  State& s = *state_;
  if (!s.name.empty() || s.finished) return s.name;
  if (s.place.refusal != 0) {
    s.record.fail(s.place.target, platform::reason(s.place.refusal));
    s.finished = true;
    return s.name;
  }
  // Nothing may be created beside a device or a FIFO.
  std::error_code ignored;
  const std::string base = s.place.inPlace
                               ? (fs::temp_directory_path(ignored) / fs::path(s.place.destination).filename()).string()
                               : s.place.destination;
  const int descriptor = createTemporary(base, s.name);
  if (descriptor < 0) {
    s.record.fail(s.place.target, platform::reason(errno));
    s.finished = true;
    return s.name;
  }
  platform::closeFile(descriptor);
  // The writer creates the file itself.
  platform::removeFile(s.name);
  return s.name;
}

bool HandedOutputFile::publish() {
  State& s = *state_;
  if (s.finished || s.name.empty()) return false;
  s.finished = true;
  int error = 0;
  if (s.place.inPlace) {
    error = copyInto(s.name, s.place.destination);
    removeFile(s.name);
  } else {
    if (s.place.keepMode) platform::setMode(s.name, s.place.mode);
    if (platform::replaceFile(s.name, s.place.destination) != 0) error = errno;
  }
  if (error != 0) {
    s.record.fail(s.place.target, platform::reason(error));
    removeFile(s.name);
    s.name.clear();
    return false;
  }
  s.published = true;
  return true;
}

void HandedOutputFile::fail(const std::string& reason) {
  state_->record.fail(state_->place.target, reason);
  discard();
}

void HandedOutputFile::discard() {
  State& s = *state_;
  if (!s.published) removeFile(s.name);
  s.finished = true;
  s.name.clear();
}

const std::string& HandedOutputFile::target() const { return state_->place.target; }

bool writeWholeFile(const std::string& target, const std::string& text, const WriteReporter& report) {
  OutputFile file(target, report);
  file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.commit();
}

}  // namespace qent
