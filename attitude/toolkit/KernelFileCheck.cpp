#include "attitude/toolkit/KernelFileCheck.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace sims {

namespace {

// A DAF record: 1024 bytes, 128 double-precision words.
constexpr long long kRecordBytes = 1024;
constexpr long long kRecordWords = 128;
// The file record's forward and backward summary record numbers and first
// free word address, 32-bit integers in the file's byte order.
constexpr int kForwardOffset = 76;
constexpr int kBackwardOffset = 80;
constexpr int kFreeOffset = 84;
constexpr int kFormatOffset = 88;

std::int32_t integerAt(const unsigned char* record, int offset, bool bigEndian) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) {
    const int byte = bigEndian ? offset + k : offset + 3 - k;
    value = (value << 8) | record[byte];
  }
  return static_cast<std::int32_t>(value);
}

// The system's reason for refusing one byte at `offset`; empty when it takes it.
std::string refusalAt(int descriptor, long long offset) {
  const unsigned char zero = 0;
  ssize_t written = 0;
  while ((written = ::pwrite(descriptor, &zero, 1, static_cast<off_t>(offset))) < 0 && errno == EINTR) {
  }
  return written < 0 ? std::strerror(errno) : std::string();
}

}  // namespace

std::string kernelGrowthRefusal(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat info {};
  struct statvfs space {};
  std::string reason;
  if (::fstat(descriptor, &info) == 0) reason = refusalAt(descriptor, info.st_size);
  // A byte may still fit where a record does not: the next record against
  // the process's file-size limit and the device's free blocks.
  rlimit limit{};
  if (reason.empty() && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(info.st_size + kRecordBytes) > limit.rlim_cur) {
    reason = std::strerror(EFBIG);
  }
  if (reason.empty() && ::fstatvfs(descriptor, &space) == 0 &&
      (::geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0) {
    reason = std::strerror(ENOSPC);
  }
  ::close(descriptor);
  return reason;
}

std::string incompleteKernelReason(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  unsigned char record[kRecordBytes];
  ssize_t got = 0;
  while ((got = ::pread(descriptor, record, sizeof record, 0)) < 0 && errno == EINTR) {
  }
  struct stat info {};
  const bool stated = ::fstat(descriptor, &info) == 0;
  std::string reason;
  if (got != static_cast<ssize_t>(sizeof record) || !stated) {
    reason = "the kernel has no whole file record";
  } else {
    const bool bigEndian = std::memcmp(record + kFormatOffset, "BIG-IEEE", 8) == 0;
    const long long forward = integerAt(record, kForwardOffset, bigEndian);
    const long long backward = integerAt(record, kBackwardOffset, bigEndian);
    const long long free = integerAt(record, kFreeOffset, bigEndian);
    const long long lastDataRecord = free > 1 ? (free - 2) / kRecordWords + 1 : 1;
    const long long needed = std::max({forward, backward, lastDataRecord, 1LL}) * kRecordBytes;
    if (info.st_size < needed) {
      // The system refuses the byte it refused the toolkit: that is the reason.
      reason = refusalAt(descriptor, needed - 1);
      if (reason.empty()) {
        reason = "the kernel was cut short at " + std::to_string(info.st_size) + " of " + std::to_string(needed) +
                 " bytes";
      }
    }
  }
  ::close(descriptor);
  return reason;
}

}  // namespace sims
