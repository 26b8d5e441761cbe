#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

// C streams the library prints into where the system has no file for them,
// and one that reads a text already in memory. Where none can be made, the
// stream is null.
namespace qent::platform {

// A C stream whose content is read back whole when it is done with: a memory
// stream on POSIX (open_memstream), a temporary file removed on close on
// Windows.
class CapturedStream {
public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  // Null when no stream could be opened.
  std::FILE* stream() const { return stream_; }
  // Closes the stream and answers what was written to it; false when it
  // could not be read back in full.
  bool take(std::string& text);

private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

// A C stream whose bytes go to a sink, for writers that print with the C
// library into files the library places itself. On POSIX a cookie stream
// (fopencookie, macOS funopen) passes each block the C library flushes to the
// sink at once,
// and its fclose runs the sink's close; Windows has no such stream: the
// bytes gather in a CapturedStream until `handOver` passes them on whole.
class SinkStream {
public:
  class Sink {
  public:
    virtual ~Sink() = default;
    // False when the bytes could not be written.
    virtual bool write(const char* data, std::size_t size) = 0;
    // The stream's end: 0, or -1 when the output fails. It may destroy the
    // sink and the SinkStream.
    virtual int close() = 0;
  };
  explicit SinkStream(Sink& sink);
  ~SinkStream();
  SinkStream(const SinkStream&) = delete;
  SinkStream& operator=(const SinkStream&) = delete;
  // Null when no stream could be opened.
  std::FILE* stream() const { return stream_; }
  // What the stream still holds goes to the sink (on POSIX it went there at
  // each flush); false, with errno set, when it could not be read back.
  bool handOver();
  // Ends the stream and answers the sink's close; nothing of this object is
  // used after the sink's close has run.
  int close();

private:
  Sink& sink_;
  std::FILE* stream_ = nullptr;
  std::unique_ptr<CapturedStream> capture_;
};

// A C stream for reading that holds `text` and nothing else, for readers
// written on the C library that are handed a file already read whole: on
// POSIX a cookie stream over its own copy of the text (fopencookie, macOS
// funopen), seekable, the copy freed by fclose; on Windows, which has no
// such stream, a temporary file removed on close holding the text, read
// from its start. Null (errno set) when none could be made.
std::FILE* openTextStream(std::string text);

}  // namespace qent::platform
