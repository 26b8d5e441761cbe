#pragma once

#include <string>

// What a folder's name must be for the files joined to it to be found in it.
namespace qent {

// Why the folder `folder` cannot hold the files joined to it, as the session,
// the export and the kernel tool refuse it after its name ("ends with " ",
// which Windows drops ..."), or empty: the spaces and dots Windows drops from
// its last name (platform::droppedNameEnding) would be kept in every path
// joined to it, which then names a folder that is not there.
std::string droppedEndingRefusal(const std::string& folder);

}  // namespace qent
