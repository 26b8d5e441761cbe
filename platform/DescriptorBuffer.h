#pragma once

#include <cstddef>
#include <ios>
#include <streambuf>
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
// the same whatever else moves the descriptor's offset; a read the system
// refuses ends the input, as it does for std::filebuf.
class DescriptorBuffer : public std::streambuf {
public:
  explicit DescriptorBuffer(int descriptor);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  bool is_open() const { return descriptor_ != -1; }
  // This buffer, or null when it was closed already or the system's close
  // failed (the descriptor is given back either way).
  DescriptorBuffer* close();

protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* data, std::streamsize count) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // Reads at most `size` bytes at the file offset `at`: the count, 0 at the
  // end, -1 when the system refuses.
  long long readFile(char* data, std::size_t size, long long at) const;
  // The file offset of the next character the stream reads.
  long long position() const { return next_ - (egptr() - gptr()); }

  int descriptor_;
  // The file offset just past the buffered characters.
  long long next_ = 0;
  std::vector<char> buffer_;
};

}  // namespace qent
