#pragma once

#include <string>

#include "platform/PlatformFolder.h"

// The links on the way to a file that the library does not follow: in a
// folder anyone may write into, a link may have been planted by another
// user, and a run that followed it would write the victim's own files
// wherever that user pointed it.
namespace qent {

// Whether `link` is a symbolic link the system's rule for shared folders
// forbids following: in a folder that is sticky and anyone may write into
// (a shared temporary folder), a link whose owner is neither the running
// user nor the folder's owner may have been planted by anyone there. Never
// on Windows, which has no such folders.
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

// The folder `folder` and those above it that are missing, each made in the
// folder above it as that one was opened (platform::Folder), never by path:
// the way to the deepest existing one walked link by link, a link that
// forbiddenSharedLink forbids ending it (named in `refusedLink`, ELOOP),
// and each folder made entered through the one it was made in, never
// through a link. Nothing is made where the walk did not look, whatever is
// swapped on the way meanwhile. 0, or the error number. Without
// `withParents` only the folder itself is made (ENOENT when the folder
// above it is missing too).
int makeMissingFolders(const std::string& folder, std::string& refusedLink, bool withParents = true);

}  // namespace qent
