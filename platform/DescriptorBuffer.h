#pragma once

#include <cstddef>
#include <functional>
#include <ios>
#include <streambuf>
#include <utility>
#include <vector>

namespace qent {

// A stream buffer that reads an open file descriptor of the platform layer
// (Files.h), as std::filebuf reads the file it opens: buffered, with
// seeks from the start, the current place and the end, tellg, and a few
// characters that may be put back after each refill. It owns the descriptor:
// close() or the destructor closes it. The input streams of the library use
// it where the standard library can only open a file by its name: over the
// platform layer's open, whose descriptor a started program never inherits.
// It reads at its own offset (the layer's readAt), so that a file is read
// the same whatever else moves the descriptor's offset. A read the system
// refuses, and an end of the file before the size the file had when the
// buffer took it, end the input for good and are kept as its failure
// (the `onFailure` call): the caller tells them from a true end.
class DescriptorBuffer : public std::streambuf {
public:
  // Why the input ended before the end of the file: `error` the errno value
  // of the read the system refused, or 0 for a file that ended at `at`,
  // short of the `size` it had when the buffer took it.
  struct Failure {
    int error = 0;
    long long at = 0;
    long long size = 0;
  };

  explicit DescriptorBuffer(int descriptor);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  bool is_open() const { return descriptor_ != -1; }
  // This buffer, or null when it was closed already or the system's close
  // failed (the descriptor is given back either way).
  DescriptorBuffer* close();
  int descriptor() const { return descriptor_; }
  // Called once, at the first failure, with what it was.
  void onFailure(std::function<void(const Failure&)> call) { onFailure_ = std::move(call); }

protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* data, std::streamsize count) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // Reads at most `size` bytes at the file offset `at`: the count, 0 at the
  // end, -1 on a failure: the system's refusal, or an end before the size
  // the file had at the start; kept, every later read answers -1.
  long long readFile(char* data, std::size_t size, long long at);
  // The file offset of the next character the stream reads.
  long long position() const { return next_ - (egptr() - gptr()); }

  int descriptor_;
  // The file offset just past the buffered characters.
  long long next_ = 0;
  std::vector<char> buffer_;
  // The file's size when the buffer took it; -1 when the system could not tell.
  long long sizeAtStart_ = -1;
  bool failed_ = false;
  Failure failure_;
  std::function<void(const Failure&)> onFailure_;
};

}  // namespace qent
