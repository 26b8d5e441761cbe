#include "inputfile/InputFile.h"

#include <cerrno>
#include <cstdio>
#include <locale>
#include <utility>

#include "inputfile/ReadFailures.h"
#include "platform/DescriptorBuffer.h"
#include "platform/Errors.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"
#include "platform/Utf8Paths.h"

namespace qent {

// Numbers in one form whatever the global C++ locale of the host.
InputFile::InputFile() : std::istream(nullptr) { imbue(std::locale::classic()); }

InputFile::InputFile(const std::filesystem::path& path, std::ios::openmode mode) : InputFile() { open(path, mode); }

InputFile::~InputFile() = default;

void InputFile::open(const std::filesystem::path& path, std::ios::openmode mode) {
  if (is_open()) {
    setstate(std::ios::failbit);
    return;
  }
  const std::string name = platform::utf8FromPath(path);
  const int descriptor = platform::openRegularFile(name);
  if (descriptor == -1) {
    setstate(std::ios::failbit);
    return;
  }
  // The buffer owns the descriptor from here: its close closes it.
  auto buffer = std::make_unique<DescriptorBuffer>(descriptor);
  if ((mode & std::ios::ate) != 0 && buffer->pubseekoff(0, std::ios::end, std::ios::in) == std::streampos(-1)) {
    buffer->close();
    setstate(std::ios::failbit);
    return;
  }
  failure_.clear();
  buffer->onFailure([this, name](const DescriptorBuffer::Failure& what) {
    failure_ = what.error != 0 ? platform::reason(what.error) : endedShortReason(what.at, what.size);
    ReadFailures::note(name, failure_);
  });
  buffer_ = std::move(buffer);
  rdbuf(buffer_.get());  // clears the state, as a successful open does
}

bool InputFile::is_open() const { return buffer_ != nullptr && buffer_->is_open(); }

void InputFile::close() {
  if (buffer_ == nullptr || buffer_->close() == nullptr) setstate(std::ios::failbit);
}

std::string InputFile::readFailure() const { return failure_; }

std::string InputFile::readRest() {
  std::string text;
  char block[16 * 1024];
  while (read(block, sizeof block) || gcount() > 0) text.append(block, static_cast<std::size_t>(gcount()));
  return text;
}

bool InputFile::identity(platform::FileIdentity& identity) const {
  return is_open() && platform::identityOfDescriptor(buffer_->descriptor(), identity);
}

ReadRefusal readRefusal(const std::string& path) {
  ReadRefusal refusal;
  platform::EntryStatus status;
  if (platform::statusOf(path, status) != 0) {
    refusal.error = errno;
  } else if (status.directory) {
    refusal.error = EISDIR;
  } else if (!status.regular) {
    refusal.reason = "not a regular file";
    return refusal;
  } else if (std::FILE* stream = platform::openRegularForReading(path, "rb")) {
    std::fclose(stream);
    return refusal;
  } else {
    refusal.error = errno;
  }
  refusal.reason = platform::reason(refusal.error);
  return refusal;
}

std::string unopenedFileText(const std::string& path) {
  const std::string reason = readRefusal(path).reason;
  return reason.empty() ? path : path + ": " + reason;
}

}  // namespace qent
