#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

LibraryFailure lastLibraryFailure() {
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
