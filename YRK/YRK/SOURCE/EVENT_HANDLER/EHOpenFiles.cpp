#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHOpenFiles.h"

#include <sys/stat.h>

std::pair<unsigned long long, unsigned long long> EHOpenFiles::identityOf(FILE* file) {
  struct stat info;
  if (file == nullptr || fstat(fileno(file), &info) != 0) return {0, 0};
  return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

bool EHOpenFiles::contains(FILE* file) const {
  const auto identity = identityOf(file);
  if (identity.second == 0) return false;
  for (const auto& open : open_)
    if (open == identity) return true;
  return false;
}
