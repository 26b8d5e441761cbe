#include "attitude/toolkit/KernelReadBack.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/PlatformDescriptors.h"

namespace sims {

namespace platform = qent::platform;

namespace {

// A DAF record: 1024 bytes, 128 double-precision words. Both kinds of kernel
// have summaries of two doubles and six integers, five words in all.
constexpr std::size_t kDafRecordBytes = 1024;
constexpr std::size_t kDafRecordWords = 128;
constexpr int kDoubles = 2;
constexpr int kIntegers = 6;
constexpr std::size_t kSummaryWords = kDoubles + (kIntegers + 1) / 2;
constexpr std::size_t kSummariesPerRecord = (kDafRecordWords - 3) / kSummaryWords;
constexpr std::size_t kNameLength = 8 * kSummaryWords;
// Of a name record that ends the file the toolkit writes its 1000
// characters alone (KernelFileCheck.cpp counts it so too).
constexpr std::size_t kLastNameRecordBytes = 1000;

// The whole file through the platform's reads, which a failure never ends
// as an end of file; false with the reason.
bool readWhole(const std::string& path, std::string& bytes, std::string& reason) {
  const int descriptor = platform::openForReading(path);
  if (descriptor < 0) {
    reason = "it cannot be opened to be read back (" + platform::reason(errno) + ")";
    return false;
  }
  platform::EntryStatus info;
  if (platform::statusOfOpen(descriptor, info) != 0) {
    reason = "it cannot be read back (" + platform::reason(errno) + ")";
    platform::closeFile(descriptor);
    return false;
  }
  bytes.assign(static_cast<std::size_t>(info.size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long long got =
        platform::readAt(descriptor, &bytes[done], bytes.size() - done, static_cast<long long>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = "it cannot be read back (" + platform::reason(errno) + ")";
      break;
    }
    if (got == 0) {
      reason = "it reads back " + std::to_string(done) + " of its " + std::to_string(bytes.size()) + " bytes";
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  platform::closeFile(descriptor);
  return reason.empty();
}

bool littleEndianHost() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// Words of the file in its own byte order ("LTL-IEEE" or "BIG-IEEE").
class DafBytes {
public:
  DafBytes(const std::string& bytes, bool bigEndian) : bytes_(bytes), swap_(bigEndian == littleEndianHost()) {}
  std::int32_t integer(std::size_t offset) const {
    unsigned char raw[4];
    copy(offset, raw, 4);
    std::int32_t value = 0;
    std::memcpy(&value, raw, 4);
    return value;
  }
  double word(std::size_t record, std::size_t index) const {
    unsigned char raw[8];
    copy((record - 1) * kDafRecordBytes + index * 8, raw, 8);
    double value = 0;
    std::memcpy(&value, raw, 8);
    return value;
  }
  // The integer `k` of the summary that starts at word `index` of `record`.
  std::int32_t summaryInteger(std::size_t record, std::size_t index, int k) const {
    return integer((record - 1) * kDafRecordBytes + (index + kDoubles) * 8 + static_cast<std::size_t>(k) * 4);
  }

private:
  void copy(std::size_t offset, unsigned char* raw, std::size_t size) const {
    std::memcpy(raw, bytes_.data() + offset, size);
    if (swap_) {
      for (std::size_t k = 0; k < size / 2; ++k) std::swap(raw[k], raw[size - 1 - k]);
    }
  }
  const std::string& bytes_;
  bool swap_;
};

std::string segmentText(std::size_t index) { return "segment " + std::to_string(index + 1); }

std::string segmentsHeld(std::size_t held, std::size_t written) {
  return "it holds " + std::to_string(held) + " segments of the " + std::to_string(written) + " written";
}

std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace

std::string WrittenKernel::readBackFailure(const std::string& path, const std::string& toolkitPath) const {
  const std::string bytes = bytesFailure(path);
  if (!bytes.empty()) return "it does not read back as written: " + bytes;
  // The toolkit does nothing while an error of its caller is pending.
  if (failed_c()) return std::string();
  // Opened read-only while the writer's handle is closed; no standard
  // number the host closed meanwhile is taken.
  platform::NewDescriptorsKeptFromChildren kept({toolkitPath});
  SpiceInt handle = 0;
  dafopr_c(toolkitPath.c_str(), &handle);
  kept.settle();
  std::string values =
      failed_c() ? "the SPICE toolkit cannot open it (" + takeToolkitError() + ")" : valuesFailure(handle);
  if (values.empty() && !failed_c()) values = commentsFailure(handle);
  if (failed_c()) values = "the SPICE toolkit cannot read it (" + takeToolkitError() + ")";
  if (handle != 0) {
    dafcls_c(handle);
    if (failed_c()) takeToolkitError();
  }
  return values.empty() ? values : "it does not read back as written: " + values;
}

std::string WrittenKernel::bytesFailure(const std::string& path) const {
  std::string bytes;
  std::string reason;
  if (!readWhole(path, bytes, reason)) return reason;
  const std::size_t tail = bytes.size() % kDafRecordBytes;
  const bool endsWithNameRecord = tail == kLastNameRecordBytes;
  if (bytes.size() < kDafRecordBytes || (tail != 0 && !endsWithNameRecord)) {
    return "its " + std::to_string(bytes.size()) + " bytes are no whole number of records";
  }
  const char* identification = kind_ == Kind::ck ? "DAF/CK  " : "DAF/SPK ";
  if (bytes.compare(0, 8, identification) != 0) {
    return "it does not begin with \"" + std::string(identification) + "\"";
  }
  const std::string format = bytes.substr(88, 8);
  if (format != "LTL-IEEE" && format != "BIG-IEEE") return "its file record names no number format";
  const DafBytes daf(bytes, format == "BIG-IEEE");
  if (daf.integer(8) != kDoubles || daf.integer(12) != kIntegers) return "its file record holds other summary sizes";
  const std::size_t records = (bytes.size() + kDafRecordBytes - 1) / kDafRecordBytes;
  // Only the name record of the last summary record may end the file short.
  if (endsWithNameRecord && static_cast<std::size_t>(daf.integer(80)) + 1 != records) {
    return "its " + std::to_string(bytes.size()) + " bytes are no whole number of records";
  }
  const long long free = daf.integer(84);
  if (free < 1 || free > static_cast<long long>(records * kDafRecordWords) + 1) {
    return "its first free address lies outside the file";
  }
  std::size_t found = 0;
  std::size_t visited = 0;
  for (double record = daf.integer(76); record != 0; record = daf.word(static_cast<std::size_t>(record), 0)) {
    // A record number, of a summary record with its name record after it.
    const bool inside = record >= 2 && record + 1 <= static_cast<double>(records);
    if (!inside || record != static_cast<double>(static_cast<std::size_t>(record)) || ++visited > records) {
      return "its chain of summary records leaves the file";
    }
    const auto at = static_cast<std::size_t>(record);
    const double count = daf.word(at, 2);
    if (!(count >= 0 && count <= kSummariesPerRecord)) return "a summary record counts summaries it cannot hold";
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k, ++found) {
      const std::size_t index = 3 + k * kSummaryWords;
      const long long first = daf.summaryInteger(at, index, 4);
      const long long last = daf.summaryInteger(at, index, 5);
      if (first < 1 || last < first || last >= free) return segmentText(found) + "'s addresses lie outside its data";
    }
  }
  if (found != segments_.size()) return segmentsHeld(found, segments_.size());
  return std::string();
}

std::string WrittenKernel::valuesFailure(int handle) const {
  dafbfs_c(handle);
  SpiceBoolean found = 0;
  std::vector<double> data;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    daffna_c(&found);
    if (failed_c()) return std::string();
    if (found == 0) return segmentsHeld(s, segments_.size());
    const WrittenSegment& segment = segments_[s];
    SpiceDouble summary[kSummaryWords];
    SpiceDouble times[kDoubles];
    SpiceInt integers[kIntegers];
    dafgs_c(summary);
    dafus_c(summary, kDoubles, kIntegers, times, integers);
    char name[kNameLength + 1] = {};
    dafgn_c(static_cast<SpiceInt>(sizeof name), name);
    SpiceInt frame = 0;
    namfrm_c(segment.frame.c_str(), &frame);
    if (failed_c()) return std::string();
    const bool ck = kind_ == Kind::ck;
    const SpiceInt expected[kIntegers - 2] = {
        segment.body, ck ? frame : segment.center, ck ? segment.type : frame,
        ck ? (segment.angularVelocity ? 1 : 0) : segment.type};
    std::string segid = name;
    segid.erase(segid.find_last_not_of(' ') + 1);
    std::string given = segment.id;
    given.erase(given.find_last_not_of(' ') + 1);
    if (times[0] != segment.begin || times[1] != segment.end ||
        !std::equal(std::begin(expected), std::end(expected), integers) || segid != given) {
      return segmentText(s) + "'s descriptor differs from the one written";
    }
    const SpiceInt first = integers[4];
    const SpiceInt last = integers[5];
    // A type 6 CK ends with its mini-segments' pointers (one past the last
    // included), a flag and their count; the others hold one block at the start.
    std::vector<SpiceInt> starts{first};
    if (segment.blocks.size() > 1 || (ck && segment.type == 6)) {
      const auto count = static_cast<SpiceInt>(segment.blocks.size());
      if (last - first + 1 < count + 3) return segmentText(s) + " is too short for its mini-segments";
      data.resize(static_cast<std::size_t>(count) + 3);
      dafgda_c(handle, last - count - 2, last, data.data());
      if (failed_c()) return std::string();
      if (data.back() != count) return segmentText(s) + " counts other mini-segments than written";
      starts.clear();
      for (SpiceInt k = 0; k < count; ++k) {
        const double pointer = data[static_cast<std::size_t>(k)];
        if (!(pointer >= 1 && pointer <= last - first + 1)) return segmentText(s) + "'s mini-segments lie outside it";
        starts.push_back(first + static_cast<SpiceInt>(pointer) - 1);
      }
    }
    for (std::size_t b = 0; b < segment.blocks.size(); ++b) {
      const WrittenBlock& block = segment.blocks[b];
      const std::size_t size = block.records.size() + block.epochs.size();
      if (size == 0) continue;
      if (starts[b] < first || starts[b] + static_cast<SpiceInt>(size) - 1 > last) {
        return segmentText(s) + "'s records lie outside it";
      }
      data.resize(size);
      dafgda_c(handle, starts[b], starts[b] + static_cast<SpiceInt>(size) - 1, data.data());
      if (failed_c()) return std::string();
      const bool same = std::equal(block.records.begin(), block.records.end(), data.begin()) &&
                        std::equal(block.epochs.begin(), block.epochs.end(), data.begin() + block.records.size());
      if (!same) return segmentText(s) + "'s records differ from those written";
    }
  }
  return std::string();
}

std::string WrittenKernel::commentsFailure(int handle) const {
  // The toolkit's comment lines hold at most 1000 characters.
  constexpr SpiceInt kLineLength = 1001;
  constexpr SpiceInt kLines = 64;
  std::vector<char> buffer(static_cast<std::size_t>(kLines * kLineLength));
  std::string text;
  SpiceBoolean done = 0;
  while (done == 0 && !failed_c()) {
    SpiceInt count = 0;
    dafec_c(handle, kLines, kLineLength, &count, buffer.data(), &done);
    for (SpiceInt k = 0; k < count && !failed_c(); ++k) text += buffer.data() + k * kLineLength;
    if (count == 0) break;
  }
  if (failed_c()) return std::string();
  if (withoutBlanks(text) == withoutBlanks(comments_)) return std::string();
  return "its comment area differs from the one written";
}

}  // namespace sims
