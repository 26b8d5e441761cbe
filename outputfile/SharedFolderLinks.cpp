// The shared-folder link rule, over the platform's look at an entry itself
// (ownershipOf, a link not followed) and at its folder (statusOf).
#include "outputfile/SharedFolderLinks.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "platform/Utf8Paths.h"

namespace qent {

namespace {

// Windows has no folder that is sticky and writable by anyone: there a link
// is followed as the system follows it.
constexpr bool kFoldersMayBeShared = platform::kPathRules == platform::PathRules::posix;
constexpr unsigned kStickyBit = 01000;
constexpr unsigned kOthersMayWrite = 0002;

}  // namespace

bool forbiddenSharedLink(const platform::LinkOnTheWay& link) {
  if (!kFoldersMayBeShared || link.ownedByUser) return false;
  return (link.folderMode & kStickyBit) != 0 && (link.folderMode & kOthersMayWrite) != 0 &&
         link.owner != link.folderOwner;
}

bool forbiddenSharedLink(const std::string& link) {
  if (!kFoldersMayBeShared) return false;
  platform::EntryOwnership entry;
  if (platform::ownershipOf(link, entry) != 0 || !entry.link) return false;
  const std::string folder = platform::parentFolder(link);
  platform::EntryStatus shared;
  if (platform::statusOf(folder.empty() ? "." : folder, shared) != 0) return false;
  return forbiddenSharedLink(platform::LinkOnTheWay{link, entry.owner, entry.ownedByUser, shared.owner, shared.mode});
}

std::string sharedLinkRefusal(const std::string& link) {
  return "the link \"" + link + "\" is another user's in a folder anyone may write into, and is not followed";
}

std::string forbiddenLinkOnTheWay(const std::string& folder, std::string* resolved) {
  if (!kFoldersMayBeShared) {
    if (resolved != nullptr) *resolved = folder;
    return std::string();
  }
  namespace fs = std::filesystem;
  constexpr int kMostLinksFollowed = 40;
  const fs::path given = platform::pathFromUtf8(folder);
  fs::path reached = given.root_path();
  std::vector<fs::path> rest;  // the names still to walk, the next last
  for (const fs::path& part : given.relative_path()) rest.insert(rest.begin(), part);
  int links = 0;
  while (!rest.empty()) {
    const fs::path part = rest.back();
    rest.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A folder reached holds no link any more: its parent is its text's.
      const bool climbs = reached.empty() || reached.filename() == "..";
      reached = climbs ? reached / part : reached.has_relative_path() ? reached.parent_path() : reached;
      continue;
    }
    const fs::path next = reached / part;
    const std::string nextName = platform::utf8FromPath(next);
    platform::EntryOwnership entry;
    if (platform::ownershipOf(nextName, entry) != 0 || !entry.link || ++links > kMostLinksFollowed) {
      // A name not there (yet) leads nowhere further: the rest as written.
      reached = next;
      continue;
    }
    if (forbiddenSharedLink(nextName)) return nextName;
    std::string targetText;
    if (platform::linkTargetOf(nextName, targetText) != 0) {
      reached = next;
      continue;
    }
    const fs::path target = platform::pathFromUtf8(targetText);
    // The link's own names walked next, before the rest, each checked too.
    if (target.is_absolute()) reached = target.root_path();
    const fs::path names = target.relative_path();
    const std::vector<fs::path> linked(names.begin(), names.end());
    rest.insert(rest.end(), linked.rbegin(), linked.rend());
  }
  if (resolved != nullptr) *resolved = reached.empty() ? std::string(".") : platform::utf8FromPath(reached);
  return std::string();
}

int makeMissingFolders(const std::string& folder, std::string& refusedLink, bool withParents) {
  refusedLink.clear();
  // The deepest folder there, and the names to make below it, the next one
  // last.
  std::string existing = folder.empty() ? std::string(".") : folder;
  std::vector<std::string> missing;
  for (;;) {
    platform::EntryStatus status;
    if (platform::statusOf(existing, status) == 0) {
      if (!status.directory) return ENOTDIR;
      break;
    }
    const int error = errno;
    const std::string parent = platform::parentFolder(existing);
    // A root the system does not show (a share's, a drive's in the long
    // form "\\?\D:\") is opened all the same.
    if (parent == existing) break;
    if (error != ENOENT) return error;
    if (!withParents && !missing.empty()) return ENOENT;
    const std::string name = platform::entryName(existing);
    if (!name.empty()) missing.push_back(name);
    if (parent.empty()) {
      existing = ".";
      break;
    }
    existing = parent;
  }
  platform::Folder current = platform::Folder::open(existing, forbiddenSharedLink, &refusedLink);
  if (!current.isOpen()) return errno != 0 ? errno : ENOENT;
  while (!missing.empty()) {
    const std::string name = missing.back();
    missing.pop_back();
    // Made meanwhile by another run, it is entered all the same.
    if (current.makeFolder(name, 0777) != 0 && errno != EEXIST) return errno;
    platform::Folder next = current.openFolder(name);
    if (!next.isOpen()) return errno;
    current = std::move(next);
  }
  return 0;
}

}  // namespace qent
