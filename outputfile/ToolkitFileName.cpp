// Which name the toolkit's narrow calls are given for a file, over the
// system's short names of its entries (platform::shortPathName).
#include "outputfile/ToolkitFileName.h"

#include <algorithm>
#include <vector>

#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace qent {

namespace {

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the short form `form` of the existing entry `name` reaches it: a
// volume may give two entries one short name (wine gives "n2-simout" and
// "n2-simout2" both "N2-S~ATZ"), which then reaches one of them alone.
bool reachesItself(const std::string& name, const std::string& form) {
  // A folder is looked at without the separator it may end with.
  const auto bare = [](std::string text) {
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/') && text[text.size() - 2] != ':') text.pop_back();
    return text;
  };
  platform::FileIdentity own;
  platform::FileIdentity reached;
  // Only an entry that is there has a short form of its own.
  if (!platform::identityOf(bare(name), own)) return false;
  return platform::identityOf(bare(form), reached) && own.device == reached.device && own.index == reached.index;
}

// The names of `path` between its separators ('\' or '/'), the empty ones
// of a root or a separator at the end included ("\\?\C:\x\" is "", "", "?",
// "C:", "x", "").
std::vector<std::string> namesOf(const std::string& path) {
  std::vector<std::string> names(1);
  for (const char c : path) {
    if (c == '\\' || c == '/') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

// The existing entry `name` with each of its names outside ASCII replaced by
// the short 8.3 name the volume gave it, each name in ASCII and every
// separator kept as written: only a name the toolkit cannot be given is
// shortened, since a volume may give two entries one short name (wine gives
// "n2-simout" and "n2-simout2" both "N2-S~ATZ"), which then reaches one of
// them alone, and since a name written into a file (a meta-kernel) should
// reach the entry whatever entries are added beside it later. Empty when a
// name has no short form in ASCII, or when the path up to a short name
// reaches another entry, that path then in `shared`.
std::string shortenedWhereNeeded(const std::string& name, std::string& shared) {
  const std::string form = platform::shortPathName(name);
  if (form.empty() || !isAscii(form)) return std::string();
  const std::vector<std::string> given = namesOf(name);
  const std::vector<std::string> shortened = namesOf(form);
  // The system answers with the path's own names, each shortened or not.
  if (given.size() != shortened.size()) return std::string();
  std::string reached;
  std::string taken;
  std::size_t at = 0;
  for (std::size_t index = 0; index < given.size(); ++index) {
    at += given[index].size();
    const std::string separator = at < name.size() ? name.substr(at, 1) : std::string();
    reached = name.substr(0, at);
    if (isAscii(given[index])) {
      taken += given[index];
    } else {
      taken += shortened[index];
      if (!reachesItself(reached, taken)) {
        shared = taken;
        return std::string();
      }
    }
    taken += separator;
    at += separator.size();
  }
  return taken;
}

// The toolkit's name for `given` (toolkitFileName), and in `shared` a short
// form it could not take for reaching another entry.
std::string toolkitName(const std::string& given, std::string& shared) {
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
  const std::string whole = shortenedWhereNeeded(name, shared);
  if (!whole.empty() || !shared.empty()) return whole;
  // A file not created yet has no short form: the deepest folder above it
  // that is there may, the ASCII names below it kept.
  std::string below;
  std::string part = name;
  for (;;) {
    const platform::CutAtSeparator cut = platform::cutAtEitherSeparator(part);
    if (cut.folder.empty() || cut.name.empty() || !isAscii(cut.name)) return std::string();
    below = below.empty() ? cut.name : cut.name + "\\" + below;
    const std::string folder = shortenedWhereNeeded(cut.folder, shared);
    if (!folder.empty()) {
      const bool separated = folder.back() == '\\' || folder.back() == '/';
      return folder + (separated ? "" : "\\") + below;
    }
    if (!shared.empty()) return std::string();
    const std::string above = cut.folderBeforeSeparator();
    if (above.empty() || above == part || platform::parentFolder(above) == above) return std::string();
    part = above;
  }
}

}  // namespace

std::string toolkitFileName(const std::string& given) {
  std::string shared;
  return toolkitName(given, shared);
}

std::string sharedShortForm(const std::string& given) {
  std::string shared;
  return toolkitName(given, shared).empty() ? shared : std::string();
}

std::string toolkitNameRefusal(const std::string& name, const std::string& unreachable) {
  const std::string shared = sharedShortForm(name);
  if (shared.empty()) return unreachable;
  return "the short 8.3 form \"" + shared + "\" reaches another entry, which the volume gave the same short name";
}

}  // namespace qent
