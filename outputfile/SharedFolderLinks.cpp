// The shared-folder link rule, over the platform's look at an entry itself
// (ownershipOf, a link not followed) and at its folder (statusOf).
#include "outputfile/SharedFolderLinks.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/FileStatus.h"
#include "platform/PathTexts.h"
#include "platform/PlatformFolder.h"
#include "platform/Utf8Paths.h"

namespace qent {

namespace {

// Windows has no owners and modes of POSIX's kind: there a link is followed
// as the system follows it, and a folder is judged by its own rules.
constexpr bool kFoldersMayBeShared = platform::kPathRules == platform::PathRules::posix;
constexpr unsigned long long kRoot = 0;
constexpr unsigned kOthersMayWrite = 0002;
constexpr unsigned kGroupMayWrite = 0020;

// Permission bits as a message gives them ("0777").
std::string modeText(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

// Whether a user other than the running one and root may put an entry in a
// folder: its owner, when that is someone else, or its group or everyone by
// its permission bits. Sticky or not: the sticky bit keeps entries from
// being renamed or removed by others, never from being made.
bool othersMayWrite(unsigned long long owner, bool ownedByUser, unsigned mode) {
  return (!ownedByUser && owner != kRoot) || (mode & (kGroupMayWrite | kOthersMayWrite)) != 0;
}

}  // namespace

bool forbiddenSharedLink(const platform::LinkOnTheWay& link) {
  if (!kFoldersMayBeShared || link.ownedByUser || link.owner == kRoot) return false;
  return othersMayWrite(link.folderOwner, link.folderOwnedByUser, link.folderMode);
}

bool forbiddenSharedLink(const std::string& link) {
  if (!kFoldersMayBeShared) return false;
  platform::EntryOwnership entry;
  if (platform::ownershipOf(link, entry) != 0 || !entry.link) return false;
  const std::string folder = platform::parentFolder(link);
  platform::EntryStatus shared;
  if (platform::statusOf(folder.empty() ? "." : folder, shared) != 0) return false;
  return forbiddenSharedLink(
      platform::LinkOnTheWay{link, entry.owner, entry.ownedByUser, shared.owner, shared.mode, shared.ownedByUser});
}

std::string sharedLinkRefusal(const std::string& link) {
  const std::string folder = platform::parentFolder(link);
  platform::EntryStatus shared;
  const bool everyone = platform::statusOf(folder.empty() ? "." : folder, shared) == 0 &&
                        (shared.mode & kOthersMayWrite) != 0;
  return "the link \"" + link + "\" is another user's in a folder " + (everyone ? "anyone" : "another user") +
         " may write into, and is not followed";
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

std::string madeByAnotherUser(const platform::Folder& above, const platform::Folder& found) {
  if (!kFoldersMayBeShared) return std::string();
  platform::EntryStatus folder;
  platform::EntryStatus parent;
  if (found.status(".", folder) != 0 || above.status(".", parent) != 0) return std::string();
  // A folder of its own folder's owner was made there on purpose, as was
  // one in a folder nobody else may write into (root gave it away).
  if (folder.ownedByUser || folder.owner == kRoot || folder.owner == parent.owner ||
      !othersMayWrite(parent.owner, parent.ownedByUser, parent.mode))
    return std::string();
  return "the folder \"" + found.name() + "\" is another user's (uid " + std::to_string(folder.owner) +
         "), made in a folder others may write into, and is not entered";
}

platform::Folder openPrivateFolder(const platform::Folder& in, const std::string& entry, std::string& refusal) {
  refusal.clear();
  platform::Folder own = in.openFolder(entry);
  platform::EntryStatus status;
  // Windows' folders have no modes, and the writer's own folder no owner
  // but the user who made it.
  if (!own.isOpen() || !kFoldersMayBeShared) return own;
  if (own.status(".", status) != 0) return platform::Folder();
  if (!status.ownedByUser) {
    refusal = "the folder \"" + own.name() + "\" made for it is another user's (uid " + std::to_string(status.owner) +
              "), and is not written into";
    errno = EPERM;
    return platform::Folder();
  }
  if ((status.mode & (kGroupMayWrite | kOthersMayWrite)) == 0) return own;
  // Its owner narrows it; a drive that keeps no modes (FAT, exFAT, whose
  // mount gives every file one owner and one mode) takes the call, or
  // refuses it, and changes nothing: nobody there can be kept out, and
  // the folder is the user's as every file of the drive is.
  (void)own.setMode(0700);
  // Elsewhere (a drive that numbers files anew at each mount is the only
  // kind without modes) a mode that stays open is refused.
  if (own.status(".", status) == 0 && (status.mode & (kGroupMayWrite | kOthersMayWrite)) != 0 &&
      own.keepsIdentities()) {
    refusal = "the folder \"" + own.name() + "\" made for it stays open to other users' writes (mode " +
              modeText(status.mode) + "), and is not written into";
    errno = EPERM;
    return platform::Folder();
  }
  return own;
}

namespace {

// `folder` named by its own last name: "out/yrk/" and "out/yrk/." are the
// folder "yrk" of "out", whose maker is what counts, not an empty or "."
// name that no run makes.
std::string withoutEmptyLastNames(std::string folder) {
  for (;;) {
    const std::string name = platform::entryName(folder);
    const std::string parent = platform::parentFolder(folder);
    if ((!name.empty() && name != ".") || parent.empty() || parent == folder) return folder;
    folder = parent;
  }
}

// The folder `folder` as it is there, when its run would have made it: the
// one its folder holds under its name, judged by madeByAnotherUser; a name
// that is a link (the user's own, judged on the way) is taken as the walk
// reached it.
std::string refusalOfExisting(const std::string& given) {
  const std::string folder = withoutEmptyLastNames(given);
  const std::string parent = platform::parentFolder(folder);
  const std::string name = platform::entryName(folder);
  if (parent == folder || name.empty() || name == "." || name == "..") return std::string();
  const platform::Folder above = platform::Folder::open(parent.empty() ? "." : parent, forbiddenSharedLink);
  platform::EntryStatus entry;
  if (!above.isOpen() || above.status(name, entry) != 0 || !entry.directory) return std::string();
  const platform::Folder found = above.openFolder(name);
  return found.isOpen() ? madeByAnotherUser(above, found) : std::string();
}

}  // namespace

int makeMissingFolders(const std::string& folder, std::string& refusal, bool withParents) {
  refusal.clear();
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
  std::string refusedLink;
  platform::Folder current = platform::Folder::open(existing, forbiddenSharedLink, &refusedLink);
  if (!current.isOpen()) {
    const int error = errno != 0 ? errno : ENOENT;
    if (!refusedLink.empty()) refusal = sharedLinkRefusal(refusedLink);
    return error;
  }
  // The folder itself there already: made by another user first, it is no
  // folder of the run's.
  if (missing.empty()) {
    refusal = refusalOfExisting(existing);
    return refusal.empty() ? 0 : EPERM;
  }
  while (!missing.empty()) {
    const std::string name = missing.back();
    missing.pop_back();
    const bool made = current.makeFolder(name, 0777) == 0;
    if (!made && errno != EEXIST) return errno;
    platform::Folder next = current.openFolder(name);
    if (!next.isOpen()) return errno;
    // Made meanwhile by another run: entered when it is one the run could
    // have made itself.
    if (!made) refusal = madeByAnotherUser(current, next);
    if (!refusal.empty()) return EPERM;
    current = std::move(next);
  }
  return 0;
}

}  // namespace qent
