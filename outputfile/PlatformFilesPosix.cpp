#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "outputfile/PlatformFiles.h"

namespace qent::platform {

namespace {

void copyStatus(const struct stat& info, EntryStatus& status) {
  status.regular = S_ISREG(info.st_mode);
  status.directory = S_ISDIR(info.st_mode);
  status.mode = info.st_mode & 07777;
  status.size = static_cast<long long>(info.st_size);
}

void copyIdentity(const struct stat& info, FileIdentity& identity) {
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.index = static_cast<unsigned long long>(info.st_ino);
}

}  // namespace

std::string reason(int error) { return std::strerror(error); }

int createExclusive(const std::string& name) { return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }

int openTruncating(const std::string& name) { return ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC); }

int openForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }

int openForWriting(const std::string& name) { return ::open(name.c_str(), O_WRONLY | O_CLOEXEC); }

int openForUpdate(const std::string& name) { return ::open(name.c_str(), O_RDWR | O_CLOEXEC); }

long long writeSome(int descriptor, const char* data, std::size_t size) { return ::write(descriptor, data, size); }

long long readAt(int descriptor, char* data, std::size_t size, long long offset) {
  return ::pread(descriptor, data, size, static_cast<off_t>(offset));
}

long long writeAt(int descriptor, const char* data, std::size_t size, long long offset) {
  return ::pwrite(descriptor, data, size, static_cast<off_t>(offset));
}

int closeFile(int descriptor) { return ::close(descriptor); }

int removeFile(const std::string& name) { return ::unlink(name.c_str()); }

int replaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

int mayReplace(const std::string&) { return 0; }

int linkFile(const std::string& existing, const std::string& name) { return ::link(existing.c_str(), name.c_str()); }

int makeDirectory(const std::string& name) { return ::mkdir(name.c_str(), 0755); }

int statusOf(const std::string& name, EntryStatus& status) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return -1;
  copyStatus(info, status);
  return 0;
}

int statusOfOpen(int descriptor, EntryStatus& status) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return -1;
  copyStatus(info, status);
  return 0;
}

int mayWrite(const std::string& name) { return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS); }

void setMode(int descriptor, unsigned mode) { ::fchmod(descriptor, static_cast<mode_t>(mode)); }

void setMode(const std::string& name, unsigned mode) { ::chmod(name.c_str(), static_cast<mode_t>(mode)); }

bool identityOf(const std::string& name, FileIdentity& identity) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return false;
  copyIdentity(info, identity);
  return true;
}

bool identityOfOpen(std::FILE* stream, FileIdentity& identity) {
  struct stat info {};
  if (stream == nullptr || ::fstat(fileno(stream), &info) != 0) return false;
  copyIdentity(info, identity);
  return true;
}

namespace {

// An ASCII letter: the one kind of character whose other case a probe can spell.
bool hasOtherCase(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char swappedCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

std::string swappedCase(const std::string& name) {
  std::string swapped = name;
  for (char& c : swapped) c = swappedCase(c);
  return swapped;
}

bool sameButForCase(const std::string& one, const std::string& other) {
  if (one.size() != other.size()) return false;
  for (std::size_t i = 0; i < one.size(); ++i) {
    if (one[i] != other[i] && one[i] != swappedCase(other[i])) return false;
  }
  return true;
}

// How many of the two names `folder` lists as entries of their own, spelled
// exactly so.
int countListed(const std::string& folder, const std::string& one, const std::string& other) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return 0;
  int found = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (one == entry->d_name || other == entry->d_name) ++found;
  }
  ::closedir(listing);
  return found;
}

enum class Spelling { unknown, folded, kept };

// Whether the existing entry `name` of `folder` and its case-swapped
// spelling are one entry (case folded): the same inode (a kernel driver that
// folds case), or two inodes of which the folder lists only one entry (a FUSE
// driver numbers each spelling it is asked for). Case kept when the swapped
// spelling is missing or an entry of its own; unknown for a name without
// letters or an entry that is not there.
Spelling swappedSpelling(const std::string& folder, const std::string& name) {
  const std::string swapped = swappedCase(name);
  struct stat entry {};
  struct stat other {};
  if (swapped == name || ::stat((folder + "/" + name).c_str(), &entry) != 0) return Spelling::unknown;
  if (::stat((folder + "/" + swapped).c_str(), &other) != 0) return Spelling::kept;
  if (entry.st_dev == other.st_dev && entry.st_ino == other.st_ino) return Spelling::folded;
  return countListed(folder, name, swapped) == 2 ? Spelling::kept : Spelling::folded;
}

// The first entry of `folder` with a letter in its name, or none.
std::string firstNameWithALetter(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return std::string();
  std::string found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && std::any_of(name.begin(), name.end(), hasOtherCase)) {
      found = name;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

// Whether the file system of `folder` folds case, asked of the folder by the
// cheapest probe that answers: the file system's type (the kernel's FAT and
// exFAT drivers), the names `one` and `other` where one of them exists, an
// entry of the folder, or else the folder's own name in its parent, when the
// parent is on the same file system.
bool foldsCase(const std::string& folder, const std::string& one, const std::string& other) {
  constexpr long kFatMagic = 0x4d44;
  constexpr long kExfatMagic = 0x2011BAB0;
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) == 0 &&
      (static_cast<long>(system.f_type) == kFatMagic || static_cast<long>(system.f_type) == kExfatMagic))
    return true;
  for (const std::string& name : {one, other, firstNameWithALetter(folder)}) {
    if (name.empty()) continue;
    const Spelling answer = swappedSpelling(folder, name);
    if (answer != Spelling::unknown) return answer == Spelling::folded;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::canonical(folder, error);
  if (error || !absolute.has_parent_path() || absolute == absolute.parent_path()) return false;
  const std::string parent = absolute.parent_path().string();
  struct stat own {};
  struct stat above {};
  if (::stat(absolute.c_str(), &own) != 0 || ::stat(parent.c_str(), &above) != 0 || own.st_dev != above.st_dev)
    return false;
  return swappedSpelling(parent, absolute.filename().string()) == Spelling::folded;
}

}  // namespace

bool sameEntryName(const std::string& folder, const std::string& one, const std::string& other) {
  if (one == other) return true;
  return sameButForCase(one, other) && foldsCase(folder, one, other);
}

long long sizeOfOpen(std::FILE* stream) {
  struct stat info {};
  if (::fstat(fileno(stream), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

std::FILE* openRegularForReading(const std::string& name, const char* openMode) {
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  // The flag only kept the open from waiting: reads go as usual.
  const int flags = ::fcntl(descriptor, F_GETFL);
  std::FILE* stream = flags != -1 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0
                          ? ::fdopen(descriptor, openMode)
                          : nullptr;
  if (stream == nullptr) ::close(descriptor);
  return stream;
}

bool beyondFileSizeLimit(unsigned long long size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

bool deviceFull(int descriptor) {
  struct statvfs space {};
  return ::fstatvfs(descriptor, &space) == 0 && (::geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0;
}

unsigned long long processId() { return static_cast<unsigned long long>(::getpid()); }

CapturedStream::CapturedStream() : stream_(::open_memstream(&buffer_, &size_)) {}

CapturedStream::~CapturedStream() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::free(buffer_);
}

bool CapturedStream::take(std::string& text) {
  if (stream_ == nullptr) return false;
  std::fclose(stream_);
  stream_ = nullptr;
  text.assign(buffer_ != nullptr ? buffer_ : "", size_);
  return true;
}

// ---- The texts of paths, the program's arguments, shared libraries ----

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::string toolkitFileName(const std::string& name) { return name; }

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string runningProgramFile() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

std::string sharedLibraryFileName(const std::string& name) {
#if defined(__APPLE__)
  return "lib" + name + ".dylib";
#else
  return "lib" + name + ".so";
#endif
}

void* openLibrary(const std::string& fileName, bool bindNow) {
  return ::dlopen(fileName.c_str(), bindNow ? RTLD_NOW | RTLD_LOCAL : RTLD_LAZY);
}

bool closeLibrary(void* library) { return ::dlclose(library) == 0; }

void* librarySymbol(void* library, const char* symbol) { return ::dlsym(library, symbol); }

LibraryFailure lastLibraryFailure(const std::string&) {
  const char* text = ::dlerror();
  LibraryFailure failure;
  failure.text = text != nullptr ? text : "";
  return failure;
}

namespace {

const char* parseWithStrptime(const char* text, const char* format, std::tm* calendar) {
  return ::strptime(text, format, calendar);
}

}  // namespace

CalendarParser systemCalendarParser() { return parseWithStrptime; }

namespace {

ssize_t writeToSink(void* sink, const char* data, size_t size) {
  return static_cast<SinkStream::Sink*>(sink)->write(data, size) ? static_cast<ssize_t>(size) : 0;
}

int closeSink(void* sink) { return static_cast<SinkStream::Sink*>(sink)->close(); }

}  // namespace

SinkStream::SinkStream(Sink& sink) : sink_(sink) {
  cookie_io_functions_t functions{};
  functions.write = writeToSink;
  functions.close = closeSink;
  stream_ = ::fopencookie(&sink_, "w", functions);
}

SinkStream::~SinkStream() = default;

bool SinkStream::handOver() { return true; }

int SinkStream::close() {
  // The sink's close, run by fclose, may destroy this object.
  std::FILE* stream = stream_;
  stream_ = nullptr;
  return std::fclose(stream) == 0 ? 0 : -1;
}

}  // namespace qent::platform
