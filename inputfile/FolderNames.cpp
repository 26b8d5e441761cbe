#include "inputfile/FolderNames.h"

#include "platform/PathTexts.h"

namespace qent {

std::string droppedEndingRefusal(const std::string& folder) {
  const std::string dropped = platform::droppedNameEnding(folder);
  if (dropped.empty()) return std::string();
  return "ends with \"" + dropped + "\", which Windows drops from the folder's name but not from the paths joined to it";
}

}  // namespace qent
