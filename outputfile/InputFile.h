#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>

namespace qent {

// A file read as a C++ stream, in place of std::ifstream, whose open cannot
// make its descriptor close-on-exec (the C library's fopen without "e"): on
// POSIX the descriptor is the platform layer's (O_CLOEXEC), so that a program
// the host starts (fork and exec) from its callback while a reader holds a
// file open does not inherit it. On Windows it is the standard file buffer.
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
  std::unique_ptr<std::filebuf> buffer_;
};

}  // namespace qent
