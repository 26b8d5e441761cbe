#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "outputfile/OutputFile.h"

// The engine's writers print with the C library; the file under the stream
// is the library's one kind of output file, which does the placing, the
// checks and the counting.

namespace {

YRKOutputFileReporter_t& registeredReporter() {
  static YRKOutputFileReporter_t reporter = nullptr;
  return reporter;
}

void reportFailure(const std::string& text) {
  if (registeredReporter() != nullptr) {
    registeredReporter()(text.c_str());
    return;
  }
  const std::string line = "YRKOutputFile: Error: " + text;
  if (extLoggerMessage != nullptr) {
    YRKEmitLine(nullptr, line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// One open output: the file, and whether its run dropped it.
struct Output {
  explicit Output(const char* path) : file(path, reportFailure) {}
  qent::OutputFile file;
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

// What the C library hands over when its buffer is full or flushed: written
// through at once, so that a refused write fails the call that caused it.
ssize_t writeOutput(void* cookie, const char* data, size_t size) {
  qent::OutputFile& file = static_cast<Output*>(cookie)->file;
  file.stream().write(data, static_cast<std::streamsize>(size));
  return file.flush() ? static_cast<ssize_t>(size) : 0;
}

// The last act of fclose: the file is put in place, or removed.
int closeOutput(void* cookie) {
  std::unique_ptr<Output> output(static_cast<Output*>(cookie));
  for (auto entry = openOutputs().begin(); entry != openOutputs().end(); ++entry) {
    if (entry->second == output.get()) {
      openOutputs().erase(entry);
      break;
    }
  }
  if (output->discarded) {
    output->file.discard();
    return 0;
  }
  if (output->file.commit()) return 0;
  // One not written because another of its group failed has no reason of its own.
  if (output->file.error() != 0) lastFailure() = std::strerror(output->file.error());
  return -1;
}

}  // namespace

FILE* YRKOutputFileOpen(const char* path) {
  auto output = std::make_unique<Output>(path);
  if (!output->file.good()) {
    // A file that cannot even be created is an output not written (counted).
    const int error = output->file.error();
    lastFailure() = std::strerror(error);
    output.reset();
    errno = error;
    return nullptr;
  }
  cookie_io_functions_t functions{};
  functions.write = writeOutput;
  functions.close = closeOutput;
  FILE* stream = fopencookie(output.get(), "w", functions);
  if (stream == nullptr) {
    const int error = errno;
    output.reset();  // the temporary goes with it
    return YRKOutputFileRefuse(path, error);
  }
  openOutputs()[stream] = output.release();
  return stream;
}

FILE* YRKOutputFileRefuse(const char* path, int error) {
  lastFailure() = std::strerror(error);
  qent::WriteFailures::note();
  reportFailure(qent::writeFailureText(path != nullptr ? path : "", lastFailure()));
  errno = error;
  return nullptr;
}

void YRKOutputFileSetReporter(YRKOutputFileReporter_t reporter) { registeredReporter() = reporter; }

bool YRKIsOutputFile(FILE* stream) { return openOutputs().count(stream) != 0; }

void YRKOutputFileDiscard(FILE* stream) {
  if (stream == nullptr) return;
  const auto entry = openOutputs().find(stream);
  if (entry != openOutputs().end()) entry->second->discarded = true;
  std::fclose(stream);
}

int YRKOutputFileCloseTogether(FILE* const* streams, int count) {
  std::vector<qent::GroupedOutput> group;
  std::vector<Output*> outputs;
  for (int i = 0; i < count; ++i) {
    // What the C library still holds goes to the file first.
    std::fflush(streams[i]);
    const auto entry = openOutputs().find(streams[i]);
    outputs.push_back(entry != openOutputs().end() ? entry->second : nullptr);
    if (outputs.back() != nullptr) group.emplace_back(outputs.back()->file);
  }
  int failed = -1;
  if (!qent::commitTogether(group)) {
    for (int i = 0; i < count && failed < 0; ++i) {
      if (outputs[i] != nullptr && outputs[i]->file.error() != 0) failed = i;
    }
  }
  const int reason = failed >= 0 ? outputs[failed]->file.error() : 0;
  for (int i = 0; i < count; ++i) {
    if (std::fclose(streams[i]) != 0 && failed < 0) failed = i;
  }
  if (reason != 0) lastFailure() = std::strerror(reason);
  return failed;
}

const char* YRKOutputFileFailure() { return lastFailure().c_str(); }

void YRKOutputFileCountNotOpened() { qent::WriteFailures::note(); }
