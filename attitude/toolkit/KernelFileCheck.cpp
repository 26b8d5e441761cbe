#include "attitude/toolkit/KernelFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "inputfile/InputFile.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"

namespace sims {

namespace platform = qent::platform;

namespace {

// A DAF record: 1024 bytes, 128 double-precision words.
constexpr long long kRecordBytes = 1024;
constexpr long long kRecordWords = 128;
constexpr long long kNameRecordBytes = 1000;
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
  const char zero = 0;
  long long written = 0;
  while ((written = platform::writeAt(descriptor, &zero, 1, offset)) < 0 && errno == EINTR) {
  }
  return written < 0 ? platform::reason(errno) : std::string();
}

}  // namespace

std::string kernelGrowthRefusal(const std::string& path) {
  const int descriptor = platform::openForWriting(path);
  if (descriptor < 0) return platform::reason(errno);
  platform::EntryStatus info;
  std::string reason;
  if (platform::statusOfOpen(descriptor, info) == 0) reason = refusalAt(descriptor, info.size);
  // A byte may still fit where a record does not: the next record against
  // the process's file-size limit and the device's free blocks.
  if (reason.empty() && platform::beyondFileSizeLimit(static_cast<unsigned long long>(info.size + kRecordBytes))) {
    reason = std::strerror(EFBIG);
  }
  if (reason.empty() && platform::deviceFull(descriptor)) {
    reason = std::strerror(ENOSPC);
  }
  platform::closeFile(descriptor);
  return reason;
}

std::string incompleteKernelReason(const std::string& path) {
  const int descriptor = platform::openForUpdate(path);
  if (descriptor < 0) return platform::reason(errno);
  unsigned char record[kRecordBytes];
  long long got = 0;
  while ((got = platform::readAt(descriptor, reinterpret_cast<char*>(record), sizeof record, 0)) < 0 &&
         errno == EINTR) {
  }
  platform::EntryStatus info;
  const bool stated = platform::statusOfOpen(descriptor, info) == 0;
  std::string reason;
  if (got != static_cast<long long>(sizeof record) || !stated) {
    reason = "the kernel has no whole file record";
  } else {
    const bool bigEndian = std::memcmp(record + kFormatOffset, "BIG-IEEE", 8) == 0;
    const long long forward = integerAt(record, kForwardOffset, bigEndian);
    const long long backward = integerAt(record, kBackwardOffset, bigEndian);
    const long long free = integerAt(record, kFreeOffset, bigEndian);
    const long long lastDataRecord = free > 1 ? (free - 2) / kRecordWords + 1 : 1;
    const long long lastRecord = std::max({forward, backward, lastDataRecord, 1LL});
    // The last summary record's name record, written last where the last
    // segment's summary began a new summary record, holds the 1000
    // characters of its names alone.
    const long long needed =
        lastRecord * kRecordBytes - (lastRecord == backward + 1 ? kRecordBytes - kNameRecordBytes : 0);
    if (info.size < needed) {
      // The system refuses the byte it refused the toolkit: that is the reason.
      reason = refusalAt(descriptor, needed - 1);
      if (reason.empty()) {
        reason = "the kernel was cut short at " + std::to_string(info.size) + " of " + std::to_string(needed) +
                 " bytes";
      }
    }
  }
  platform::closeFile(descriptor);
  return reason;
}

std::string firstUnopenedKernel(const std::vector<std::string>& kernels) {
  for (const std::string& kernel : kernels) {
    const qent::ReadRefusal refusal = qent::readRefusal(kernel);
    const bool missing = refusal.error == ENOENT || refusal.error == ENOTDIR;
    if (refusal.error != 0 && !missing) return kernel + ": " + refusal.reason;
  }
  return std::string();
}

}  // namespace sims
