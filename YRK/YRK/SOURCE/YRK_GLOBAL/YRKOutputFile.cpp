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
#include "platform/StandardStreams.h"
#include "platform/Errors.h"
#include "platform/Streams.h"

// The engine's writers print with the C library; the file under the stream
// is the library's one kind of output file, which does the placing, the
// checks and the counting. The stream is the platform layer's SinkStream:
// on Linux it writes through to the file (a cookie stream, whose fclose
// commits it); on Windows its content goes into the output when YRKFileClose
// (YRKOutputFileClose) closes it.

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
    qent::printToStandardError(line + "\n");
  }
}

struct Output;
int finishOutput(Output* open);

// One open output: the file, whether its run dropped it, and the stream the
// writer prints into.
struct Output : qent::platform::SinkStream::Sink {
  explicit Output(const char* path) : file(path, reportFailure), sink(*this) {}
  // What the C library hands over when its buffer is full or flushed:
  // written through at once, so that a refused write fails the call that
  // caused it.
  bool write(const char* data, std::size_t size) override {
    file.stream().write(data, static_cast<std::streamsize>(size));
    return file.flush();
  }
  // The stream's end: the file is put in place, or removed (and this output
  // with it).
  int close() override { return finishOutput(this); }

  qent::OutputFile file;
  bool discarded = false;
  qent::platform::SinkStream sink;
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

// What the writer printed and the stream still holds goes to the output. An
// output whose stream cannot be read back is not written: reported, counted,
// and its temporary dropped.
void handOver(Output& output) {
  if (output.sink.handOver() || output.discarded) return;
  const int error = errno;
  output.file.discard();
  YRKOutputFileRefuse(output.file.target().c_str(), error);
}

// The stream's close: its output's end comes with it.
int closeStream(FILE* stream) {
  const auto entry = openOutputs().find(stream);
  if (entry == openOutputs().end()) return std::fclose(stream) == 0 ? 0 : -1;
  return entry->second->sink.close();
}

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
  FILE* stream = output->sink.stream();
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
  const auto entry = openOutputs().find(stream);
  if (entry != openOutputs().end()) handOver(*entry->second);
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
    if (outputs.back() != nullptr) handOver(*outputs.back());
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
