#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <utility>

namespace qent {

// A stream buffer that writes to an open file descriptor of the platform
// layer (Files.h, writeAll): buffered, each drain written whole. The first
// error the system gives is kept and handed to `onError` once; the buffer
// then takes nothing more, so no byte lands after a refused one. It does
// not own the descriptor (the writer closes it and judges that close).
class DescriptorWriteBuffer : public std::streambuf {
public:
  explicit DescriptorWriteBuffer(std::function<void(int)> onError);
  DescriptorWriteBuffer(const DescriptorWriteBuffer&) = delete;
  DescriptorWriteBuffer& operator=(const DescriptorWriteBuffer&) = delete;

  // The descriptor the buffer writes to from now on (-1: none, a drain of
  // anything then fails with EBADF).
  void attach(int descriptor) { descriptor_ = descriptor; }
  // Writes what is buffered; false once a write failed.
  bool drain();

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override { return drain() ? 0 : -1; }

private:
  bool refuse(int error);

  std::function<void(int)> onError_;
  int descriptor_ = -1;
  bool failed_ = false;
  char buffer_[16384];
};

}  // namespace qent
