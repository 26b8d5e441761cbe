#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKIncludeChain.h"

#include "inputfile/InputStream.h"
#include "platform/FileStatus.h"

bool YRKIncludeTooDeep(int openFiles) { return openFiles >= YRK_MAX_INCLUDE_DEPTH; }

std::string YRKIncludeTooDeepMessage(const char* fileName) {
  return "Include of file " + std::string(fileName) + " nested deeper than " + std::to_string(YRK_MAX_INCLUDE_DEPTH) +
         " files";
}

YRKFileIdentity YRKFileIdentityOf(FILE* file) {
  YRKFileIdentity identity;
  qent::platform::FileIdentity found;
  if (!qent::inputStreamIdentity(file, found)) return identity;
  identity.device = found.device;
  identity.inode = found.index;
  return identity;
}

bool YRKOpenFiles::contains(FILE* file) const {
  const YRKFileIdentity identity = YRKFileIdentityOf(file);
  for (const YRKFileIdentity& open : open_)
    if (identity.sameFileAs(open)) return true;
  return false;
}
