#include "platform/DescriptorWriteBuffer.h"

#include <cerrno>

#include "platform/Files.h"

namespace qent {

DescriptorWriteBuffer::DescriptorWriteBuffer(std::function<void(int)> onError) : onError_(std::move(onError)) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool DescriptorWriteBuffer::drain() {
  if (failed_) return false;
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_, buffer_ + sizeof buffer_);
  if (size == 0) return true;
  if (descriptor_ < 0) return refuse(EBADF);
  if (platform::writeAll(descriptor_, buffer_, size) != 0) return refuse(errno);
  return true;
}

DescriptorWriteBuffer::int_type DescriptorWriteBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorWriteBuffer::xsputn(const char* data, std::streamsize size) {
  if (failed_) return 0;
  if (size < static_cast<std::streamsize>(sizeof buffer_)) return std::streambuf::xsputn(data, size);
  if (!drain()) return 0;
  if (descriptor_ < 0) {
    refuse(EBADF);
    return 0;
  }
  if (platform::writeAll(descriptor_, data, static_cast<std::size_t>(size)) != 0) {
    refuse(errno);
    return 0;
  }
  return size;
}

bool DescriptorWriteBuffer::refuse(int error) {
  failed_ = true;
  setp(buffer_, buffer_);  // nothing more is taken
  onError_(error);
  return false;
}

}  // namespace qent
