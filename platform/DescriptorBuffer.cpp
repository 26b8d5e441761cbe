#include "platform/DescriptorBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileStatus.h"
#include "platform/Files.h"

namespace qent {

namespace {

// What one refill reads, and what it keeps of the characters before it for
// unget and putback.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kPutBack = 16;

}  // namespace

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor), buffer_(kPutBack + kBufferSize) {
  char* start = buffer_.data() + kPutBack;
  setg(start, start, start);
  platform::EntryStatus status;
  if (descriptor_ != -1 && platform::statusOfOpen(descriptor_, status) == 0 && status.regular) sizeAtStart_ = status.size;
}

DescriptorBuffer::~DescriptorBuffer() { close(); }

DescriptorBuffer* DescriptorBuffer::close() {
  if (descriptor_ == -1) return nullptr;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  char* start = buffer_.data() + kPutBack;
  setg(start, start, start);
  return platform::closeFile(descriptor) == 0 ? this : nullptr;
}

long long DescriptorBuffer::readFile(char* data, std::size_t size, long long at) {
  // Nothing is read past a failure: what follows a refused block is not the
  // file's next text.
  if (failed_) return -1;
  long long count;
  do {
    count = platform::readAt(descriptor_, data, size, at);
  } while (count < 0 && errno == EINTR);
  if (count > 0) return count;
  if (count < 0) {
    failure_.error = errno;
  } else if (sizeAtStart_ < 0 || at >= sizeAtStart_) {
    return 0;
  }
  failed_ = true;
  failure_.at = at;
  failure_.size = sizeAtStart_;
  if (onFailure_) onFailure_(failure_);
  return -1;
}

DescriptorBuffer::int_type DescriptorBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (descriptor_ == -1) return traits_type::eof();
  // The last characters read stay before the new ones, for unget.
  const std::size_t kept = std::min<std::size_t>(kPutBack, static_cast<std::size_t>(gptr() - eback()));
  char* start = buffer_.data() + kPutBack;
  std::memmove(start - kept, gptr() - kept, kept);
  const long long count = readFile(start, kBufferSize, next_);
  if (count <= 0) {
    setg(start - kept, start, start);
    return traits_type::eof();
  }
  next_ += count;
  setg(start - kept, start, start + count);
  return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorBuffer::xsgetn(char* data, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
      const std::streamsize part = std::min(buffered, count - done);
      std::memcpy(data + done, gptr(), static_cast<std::size_t>(part));
      gbump(static_cast<int>(part));
      done += part;
      continue;
    }
    if (count - done < static_cast<std::streamsize>(kBufferSize)) {
      if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
      continue;
    }
    // A large read goes to its destination at once; the buffer starts after it.
    if (descriptor_ == -1) break;
    const long long read = readFile(data + done, static_cast<std::size_t>(count - done), next_);
    if (read <= 0) break;
    next_ += read;
    done += read;
    char* start = buffer_.data() + kPutBack;
    setg(start, start, start);
  }
  return done;
}

DescriptorBuffer::pos_type DescriptorBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                     std::ios_base::openmode which) {
  const pos_type refused(off_type(-1));
  if (descriptor_ == -1 || (which & std::ios_base::in) == 0) return refused;
  long long base = position();
  if (way == std::ios_base::beg) {
    base = 0;
  } else if (way == std::ios_base::end) {
    platform::EntryStatus status;
    if (platform::statusOfOpen(descriptor_, status) != 0) return refused;
    base = status.size;
  }
  const long long target = base + static_cast<long long>(offset);
  if (target < 0) return refused;
  const long long bufferStart = next_ - (egptr() - eback());
  if (target >= bufferStart && target <= next_) {
    // Inside what is buffered (tellg among others): the buffer stays.
    setg(eback(), egptr() - (next_ - target), egptr());
  } else {
    next_ = target;
    char* start = buffer_.data() + kPutBack;
    setg(start, start, start);
  }
  return pos_type(off_type(target));
}

DescriptorBuffer::pos_type DescriptorBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace qent
