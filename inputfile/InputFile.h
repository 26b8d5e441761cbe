#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace qent {

#if defined(_WIN32)
using InputFileBuffer = std::filebuf;
#else
class DescriptorBuffer;
using InputFileBuffer = DescriptorBuffer;
#endif

// A file read as a C++ stream, in place of std::ifstream, whose open cannot
// make its descriptor close-on-exec (the C library's fopen without "e"): on
// POSIX the descriptor is the platform layer's (O_CLOEXEC), read through the
// project's own buffer (DescriptorBuffer.h), so that a program the host
// starts (fork and exec) from its callback while a reader holds a file open
// does not inherit it. On Windows it is the standard file buffer.
// It opens, reads, seeks and closes as std::ifstream does: a failed open
// sets failbit (errno says why), a successful one clears the state, `ate`
// starts at the end.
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

private:
  std::unique_ptr<InputFileBuffer> buffer_;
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
