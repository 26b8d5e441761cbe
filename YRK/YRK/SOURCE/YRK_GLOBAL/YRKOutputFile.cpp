#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// One open output: its descriptor, where its bytes go and the first error.
struct Output {
  int descriptor = -1;
  std::string temporary;  // empty when written in place
  std::string destination;
  int error = 0;
  bool discarded = false;
};

std::map<FILE*, Output*>& openOutputs() {
  static std::map<FILE*, Output*> outputs;
  return outputs;
}

std::string& lastFailure() {
  static std::string reason;
  return reason;
}

int& failureCount() {
  static int count = 0;
  return count;
}

void recordFailure(int error) {
  lastFailure() = std::strerror(error);
  ++failureCount();
}

ssize_t writeOutput(void* cookie, const char* data, size_t size) {
  Output* output = static_cast<Output*>(cookie);
  if (output->error != 0) return 0;
  size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(output->descriptor, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      output->error = errno;
      break;
    }
    done += static_cast<size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

// The last act of fclose: the file is put in place, or removed.
int closeOutput(void* cookie) {
  Output* output = static_cast<Output*>(cookie);
  for (auto entry = openOutputs().begin(); entry != openOutputs().end(); ++entry) {
    if (entry->second == output) {
      openOutputs().erase(entry);
      break;
    }
  }
  if (::close(output->descriptor) != 0 && errno != EINTR && output->error == 0) output->error = errno;
  const bool keep = !output->discarded && output->error == 0;
  if (keep && !output->temporary.empty() && std::rename(output->temporary.c_str(), output->destination.c_str()) != 0)
    output->error = errno;
  if (!output->temporary.empty() && (!keep || output->error != 0)) ::unlink(output->temporary.c_str());
  const bool failed = !output->discarded && output->error != 0;
  if (failed) recordFailure(output->error);
  delete output;
  return failed ? -1 : 0;
}

// The file a path names: a symbolic link is followed, so that it stays a link.
std::string destinationOf(const char* path) {
  struct stat link {};
  char resolved[PATH_MAX];
  if (::lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(path, resolved) != nullptr) return resolved;
  return path;
}

// Creates "<destination>.XXXXXX.partial" with the permissions a new file (or
// the replaced one) has; its descriptor, or -1.
int createTemporary(Output& output, const struct stat* replaced) {
  std::string pattern = output.destination + ".XXXXXX.partial";
  const int descriptor = ::mkstemps(&pattern[0], 8);
  if (descriptor < 0) return -1;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, replaced != nullptr ? (replaced->st_mode & 07777) : (0666 & ~mask));
  output.temporary = pattern;
  return descriptor;
}

}  // namespace

FILE* YRKOutputFileOpen(const char* path) {
  Output* output = new Output;
  output->destination = destinationOf(path);
  struct stat info {};
  const bool exists = ::stat(output->destination.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    output->descriptor = ::open(output->destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    output->descriptor = createTemporary(*output, exists ? &info : nullptr);
  }
  if (output->descriptor < 0) {
    const int error = errno;
    delete output;
    // A file that cannot even be created is an output not written.
    recordFailure(error);
    errno = error;
    return nullptr;
  }
  cookie_io_functions_t functions{};
  functions.write = writeOutput;
  functions.close = closeOutput;
  FILE* stream = fopencookie(output, "w", functions);
  if (stream == nullptr) {
    const int error = errno;
    ::close(output->descriptor);
    if (!output->temporary.empty()) ::unlink(output->temporary.c_str());
    delete output;
    errno = error;
    return nullptr;
  }
  openOutputs()[stream] = output;
  return stream;
}

bool YRKIsOutputFile(FILE* stream) { return openOutputs().count(stream) != 0; }

void YRKOutputFileDiscard(FILE* stream) {
  if (stream == nullptr) return;
  const auto entry = openOutputs().find(stream);
  if (entry != openOutputs().end()) entry->second->discarded = true;
  std::fclose(stream);
}

const char* YRKOutputFileFailure() { return lastFailure().c_str(); }

int YRKOutputFileFailures() { return failureCount(); }

void YRKOutputFileCountNotOpened() { ++failureCount(); }

void YRKOutputFileResetFailures() { failureCount() = 0; }
