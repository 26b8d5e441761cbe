// The copies of a file's content the layer makes through open descriptors,
// one form for both systems over the layer's own reads and writes (so that
// the calls' observer sees each of them).
#include <cerrno>

#include "platform/Files.h"
#include "platform/PlatformFolder.h"

namespace qent::platform {

int writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const long long written = writeSome(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int copyContent(int source, int sink) {
  char block[16384];
  for (long long offset = 0;;) {
    const long long size = readAt(source, block, sizeof block, offset);
    if (size < 0 && errno == EINTR) continue;
    if (size < 0) return -1;
    if (size == 0) return 0;
    if (writeAll(sink, block, static_cast<std::size_t>(size)) != 0) return -1;
    offset += size;
  }
}

int Folder::keepSecondName(const std::string& existing, const std::string& entry) const {
  if (link(existing, entry) == 0) return 0;
  if (errno == EEXIST) return -1;
  const int copy = createExclusive(entry);
  if (copy < 0) return -1;
  const int source = openExisting(existing, Access::read);
  int error = source < 0 || copyContent(source, copy) != 0 ? errno : 0;
  if (source >= 0) closeFile(source);
  if (closeFile(copy) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) return 0;
  remove(entry);
  errno = error;
  return -1;
}

}  // namespace qent::platform
