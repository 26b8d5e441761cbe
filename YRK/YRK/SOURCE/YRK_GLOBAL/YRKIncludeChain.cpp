#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"

#include <sys/stat.h>

bool YRKIncludeTooDeep(int openFiles) { return openFiles >= YRK_MAX_INCLUDE_DEPTH; }

std::string YRKIncludeTooDeepMessage(const char* fileName) {
  return "Include of file " + std::string(fileName) + " nested deeper than " + std::to_string(YRK_MAX_INCLUDE_DEPTH) +
         " files";
}

YRKFileIdentity YRKFileIdentityOf(FILE* file) {
  YRKFileIdentity identity;
  struct stat info;
  if (file == nullptr || fstat(fileno(file), &info) != 0) return identity;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  return identity;
}

bool YRKOpenFiles::contains(FILE* file) const {
  const YRKFileIdentity identity = YRKFileIdentityOf(file);
  for (const YRKFileIdentity& open : open_)
    if (identity.sameFileAs(open)) return true;
  return false;
}
