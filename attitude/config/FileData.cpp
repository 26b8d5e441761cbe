#include "attitude/config/FileData.h"
#include "platform/FileStatus.h"
#include "platform/Utf8Paths.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "inputfile/FilesRead.h"
#include "inputfile/InputFile.h"

namespace sims {

FileData::FileData(const std::string& path) : hasFileName(true), fileName(path) {}

bool FileData::load(const std::string& path) {
  fileName = path;
  hasFileName = true;
  return load();
}

bool FileData::load() {
  data.reset();
  if (!hasFileName) return false;
  // A FIFO would block the open (forever without a writer): regular files only.
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(fileName, status) != 0 || !status.regular) return false;
  qent::InputFile file(qent::platform::pathFromUtf8(fileName), std::ios::binary);
  if (!file.is_open()) return false;
  // Every file a reader opens is an input of the run, which no output may replace.
  qent::FilesRead::note(fileName);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  // Sizes are 32-bit counts: 2 GiB or more is refused.
  if (size < 0 || size > std::numeric_limits<int32_t>::max() || !file) return false;

  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size) + 1]);
  file.read(buffer.get(), size);
  if (file.gcount() != size) return false;
  buffer[static_cast<size_t>(size)] = '\0';
  if (std::memchr(buffer.get(), '\0', static_cast<size_t>(size)) != nullptr) return false;
  data = std::move(buffer);
  return true;
}

void FileData::unload() { data.reset(); }

void FileData::clear() { data.reset(); }

}  // namespace sims
