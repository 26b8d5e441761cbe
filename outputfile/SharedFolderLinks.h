#pragma once

#include <string>

#include "platform/PlatformFolder.h"

// The links on the way to a file that the library does not follow: in a
// folder anyone may write into, a link may have been planted by another
// user, and a run that followed it would write the victim's own files
// wherever that user pointed it.
namespace qent {

// Whether `link` is a symbolic link the system's rule for shared folders
// forbids following: in a folder a user other than the running one and
// root may write into (its owner is someone else, or its group or everyone
// may write into it, sticky or not), a link of anyone but the running user
// or root may have been planted there, whoever owns the folder. Never on
// Windows, which has no such folders.
bool forbiddenSharedLink(const std::string& link);
// The same rule of a link as a folder's walk saw it (platform::Folder::open).
bool forbiddenSharedLink(const platform::LinkOnTheWay& link);
// Why nothing is done where the link `link` (one forbiddenSharedLink
// forbids) leads, for the refusal's message.
std::string sharedLinkRefusal(const std::string& link);
// The first link on the way to the folder `folder` (any name of its path,
// the folder's own included, each link's own target walked in its turn)
// that forbiddenSharedLink forbids, as the walk reached it ("T/d"), or ""
// when there is none; `resolved`, when given and none is found, is the
// folder with every link replaced by its target, which then holds no link
// (a name not there yet ends the walk: the rest as written). Never on
// Windows ("", `resolved` the folder as given).
std::string forbiddenLinkOnTheWay(const std::string& folder, std::string* resolved = nullptr);

// Why the folder `found`, opened in `above`, is not entered as one the run
// would make ("the folder "F" is another user's (uid N), made in a folder
// others may write into, and is not entered"), or "": another user (neither
// the running one nor root) owns it, and made it where the owner of
// `above`, someone else, lets others make entries. A folder its own folder's
// owner made is one shared on purpose. Never on Windows.
std::string madeByAnotherUser(const platform::Folder& above, const platform::Folder& found);

// The folder `entry` of `in`, just made there by the writer for a file
// another library creates by name, opened through `in` (never through a
// link): refused (EPERM, the reason in `refusal`) when it is another
// user's; others' leave to write into it taken away by its owner where the
// drive keeps modes. On a drive that keeps none (FAT, exFAT: one owner and
// one mode for every file, the mount's) it is the user's and is used as it
// is, as every other file there. On Windows, the folder as opened.
platform::Folder openPrivateFolder(const platform::Folder& in, const std::string& entry, std::string& refusal);

// The folder `folder` and those above it that are missing, each made in the
// folder above it as that one was opened (platform::Folder), never by path:
// the way to the deepest existing one walked link by link, a link that
// forbiddenSharedLink forbids ending it (ELOOP), and each folder made
// entered through the one it was made in, never through a link. A folder
// it would make that is there already, or is made meanwhile, by another
// user (madeByAnotherUser) is not entered (EPERM). Nothing is made where the
// walk did not look, whatever is swapped on the way meanwhile. 0, or the
// error number, with the reason in `refusal` for a refused link or folder.
// Without `withParents` only the folder itself is made (ENOENT when the
// folder above it is missing too).
int makeMissingFolders(const std::string& folder, std::string& refusal, bool withParents = true);

}  // namespace qent
