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
#include "outputfile/PlatformFiles.h"

// The engine's writers print with the C library; the file under the stream
// is the library's one kind of output file, which does the placing, the
// checks and the counting. On Linux the stream writes through to the file
// (a glibc cookie stream, whose fclose commits it); Windows has no such
// stream: there the stream is a scratch file whose content goes into the
// output when YRKFileClose (YRKOutputFileClose) closes it.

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
#if defined(_WIN32)
  qent::platform::CapturedStream scratch;
#endif
};

std::map<FILE*, Output*>& openOutputs() {
  static std::map<FILE*, Output*> outputs;
  return outputs;
}

std::string& lastFailure() {
  static std::string reason;
  return reason;
}

// The file is put in place, or removed.
int finishOutput(Output* open) {
  std::unique_ptr<Output> output(open);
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
  if (output->file.error() != 0) lastFailure() = qent::platform::reason(output->file.error());
  return -1;
}

#if !defined(_WIN32)
// What the C library hands over when its buffer is full or flushed: written
// through at once, so that a refused write fails the call that caused it.
ssize_t writeOutput(void* cookie, const char* data, size_t size) {
  qent::OutputFile& file = static_cast<Output*>(cookie)->file;
  file.stream().write(data, static_cast<std::streamsize>(size));
  return file.flush() ? static_cast<ssize_t>(size) : 0;
}

// The last act of fclose.
int closeOutput(void* cookie) { return finishOutput(static_cast<Output*>(cookie)); }

FILE* openStream(Output& output) {
  cookie_io_functions_t functions{};
  functions.write = writeOutput;
  functions.close = closeOutput;
  return fopencookie(&output, "w", functions);
}
// The stream's close: its output's end comes with it.
int closeStream(FILE* stream) { return std::fclose(stream) == 0 ? 0 : -1; }
#else
FILE* openStream(Output& output) { return output.scratch.stream(); }

// What the writer printed into the scratch file goes to the output, and the
// scratch file is closed. An output whose scratch cannot be read back is not
// written: reported, counted, and its temporary dropped.
void handOver(Output& output) {
  std::string text;
  if (output.scratch.take(text)) {
    output.file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  } else if (!output.discarded) {
    const int error = errno;
    output.file.discard();
    YRKOutputFileRefuse(output.file.target().c_str(), error);
  }
}

// The output's end, after its hand-over (which closed the stream).
int closeStream(FILE* stream) {
  const auto entry = openOutputs().find(stream);
  if (entry == openOutputs().end()) return std::fclose(stream) == 0 ? 0 : -1;
  return finishOutput(entry->second);
}
#endif

}  // namespace

FILE* YRKOutputFileOpen(const char* path) {
  auto output = std::make_unique<Output>(path);
  if (!output->file.good()) {
    // A file that cannot even be created is an output not written (counted).
    const int error = output->file.error();
    lastFailure() = qent::platform::reason(error);
    output.reset();
    errno = error;
    return nullptr;
  }
  FILE* stream = openStream(*output);
  if (stream == nullptr) {
    const int error = errno;
    output.reset();  // the temporary goes with it
    return YRKOutputFileRefuse(path, error);
  }
  openOutputs()[stream] = output.release();
  return stream;
}

FILE* YRKOutputFileRefuse(const char* path, int error) {
  lastFailure() = qent::platform::reason(error);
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
  YRKOutputFileClose(stream);
}

int YRKOutputFileClose(FILE* stream) {
#if defined(_WIN32)
  const auto entry = openOutputs().find(stream);
  if (entry != openOutputs().end()) handOver(*entry->second);
#endif
  return closeStream(stream);
}

int YRKOutputFileCloseTogether(FILE* const* streams, int count) {
  std::vector<qent::GroupedOutput> group;
  std::vector<Output*> outputs;
  for (int i = 0; i < count; ++i) {
    // What the C library still holds goes to the file first.
    std::fflush(streams[i]);
    const auto entry = openOutputs().find(streams[i]);
    outputs.push_back(entry != openOutputs().end() ? entry->second : nullptr);
#if defined(_WIN32)
    if (outputs.back() != nullptr) handOver(*outputs.back());
#endif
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
    if (closeStream(streams[i]) != 0 && failed < 0) failed = i;
  }
  if (reason != 0) lastFailure() = qent::platform::reason(reason);
  return failed;
}

const char* YRKOutputFileFailure() { return lastFailure().c_str(); }

void YRKOutputFileCountNotOpened() { qent::WriteFailures::note(); }
