#include "inputfile/InputFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <locale>
#include <utility>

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
  mode |= std::ios::in;
#if defined(_WIN32)
  auto buffer = std::make_unique<std::filebuf>();
  if (buffer->open(path, mode) == nullptr) {
    setstate(std::ios::failbit);
    return;
  }
#else
  const int descriptor = platform::openForReading(platform::utf8FromPath(path));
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
#endif
  buffer_ = std::move(buffer);
  rdbuf(buffer_.get());  // clears the state, as a successful open does
}

bool InputFile::is_open() const { return buffer_ != nullptr && buffer_->is_open(); }

void InputFile::close() {
  if (buffer_ == nullptr || buffer_->close() == nullptr) setstate(std::ios::failbit);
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
