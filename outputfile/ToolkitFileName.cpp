// Which name the toolkit's narrow calls are given for a file, over the
// system's short names of its entries (platform::shortPathName).
#include "outputfile/ToolkitFileName.h"

#include <algorithm>

#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace qent {

namespace {

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The short form of an existing entry, when the volume keeps one and it is
// ASCII; else empty.
std::string shortAsciiForm(const std::string& name) {
  const std::string form = platform::shortPathName(name);
  return isAscii(form) ? form : std::string();
}

}  // namespace

std::string toolkitFileName(const std::string& given) {
  // Linux's and macOS's calls take the UTF-8 bytes themselves.
  if (platform::kPathRules == platform::PathRules::posix) return given;
  // The toolkit's narrow calls hand the name to the system as it is.
  const std::string handed = platform::systemPathText(given);
  if (isAscii(handed)) return handed;
  // The system resolves "." and ".." in the text, through folders that need
  // not exist ("C:\x\Nirgendwo_ß\..\Übung" is "C:\x\Übung"); the short
  // form is asked for each folder of the path as written, one missing among
  // them failing it. The long form, resolved already, keeps its names.
  const std::string name = platform::isLongForm(handed)
                               ? handed
                               : platform::utf8FromPath(platform::lexicallyNormal(platform::pathFromUtf8(handed)));
  const std::string whole = shortAsciiForm(name);
  if (!whole.empty()) return whole;
  // A file not created yet has no short form; its folder may.
  const platform::CutAtSeparator cut = platform::cutAtEitherSeparator(name);
  if (cut.folder.empty() || !isAscii(cut.name)) return std::string();
  const std::string folder = shortAsciiForm(cut.folder);
  if (folder.empty()) return std::string();
  const bool separated = folder.back() == '\\' || folder.back() == '/';
  return folder + (separated ? "" : "\\") + cut.name;
}

}  // namespace qent
