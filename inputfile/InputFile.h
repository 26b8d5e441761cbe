#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace qent {

class DescriptorBuffer;
namespace platform {
struct FileIdentity;
}

// A file read as a C++ stream, in place of std::ifstream, whose open cannot
// make its descriptor close-on-exec (the C library's fopen without "e"): the
// descriptor is the platform layer's (close-on-exec, a regular file only,
// never waiting on a FIFO), read through the project's own buffer
// (DescriptorBuffer.h) on every system, so that a program the host starts
// (fork and exec) from its callback while a reader holds a file open does
// not inherit it, and every read is the layer's, checked.
// It opens, reads, seeks and closes as std::ifstream does: a failed open
// sets failbit (errno says why), a successful one clears the state, `ate`
// starts at the end. A read the system refuses, or an end of the file before
// the size it had when it was opened, ends the stream as its end would, and
// is noted in ReadFailures under the path opened: the run that read it
// fails, whatever the reader made of the text it had.
class InputFile : public std::istream {
public:
  InputFile();
  explicit InputFile(const std::filesystem::path& path, std::ios::openmode mode = std::ios::in);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  void open(const std::filesystem::path& path, std::ios::openmode mode = std::ios::in);
  bool is_open() const;
  void close();
  // Why the reading ended before the end of the file ("Input/output error",
  // "it ended at ... bytes, short of ..."); empty while it did not.
  std::string readFailure() const;
  // What is left to read, read to the end (or to a failure).
  std::string readRest();
  // The identity of the file open; false when none is or the system cannot tell.
  bool identity(platform::FileIdentity& identity) const;

private:
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::string failure_;
};

// Why the file `path` (UTF-8) cannot be opened for reading now, for a
// reader's message on a file it could not open: the system's errno value and
// reason ("Permission denied", also for a folder on the way the user may not
// search; "No such file or directory"; "Is a directory"), or "not a regular
// file" (error 0) for a FIFO or a device, which the readers never open (the
// open of a FIFO would wait for a writer). Both empty when the file opens:
// it came after the reader's attempt.
struct ReadRefusal {
  int error = 0;
  std::string reason;
};
ReadRefusal readRefusal(const std::string& path);

// How every reader names a file it could not open: "PATH: REASON", the
// reason readRefusal finds; the path alone when the file opens now.
std::string unopenedFileText(const std::string& path);

}  // namespace qent
