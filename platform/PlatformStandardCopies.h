#pragma once

#include <cstddef>

// The copies of the standard output and error that an exported call prints
// its log through (StandardStreams.cpp, the one caller), one form per build
// beside the file calls (PlatformFilesPosix.cpp, PlatformFilesWindows.cpp).
// The layer's own: the library prints through StandardStreams.h.
namespace qent::platform {

// A copy of standard output (1) or error (2) of the library's own, on a
// number above the three and close-on-exec, made when a call of the host
// begins: the call prints its log through it, so that the log goes where the
// standard descriptor pointed then, whatever a thread of the host closes or
// opens meanwhile (a file the call opens next would take the closed number,
// and the log would land in it). -1 when the descriptor was closed, or holds
// a file another library opened in a call of the library (a kernel the
// toolkit opened while a thread of the host had just closed the number, see
// NewDescriptorsKeptFromChildren): the log is dropped then, never written
// into that file. On Windows the same for the C runtime's descriptors,
// whose handle is kept from started programs.
int privateCopyOfStandard(int standard);
// Writes the whole text through such a copy; a failure (a full device, a
// pipe whose reader has left) loses the text and nothing else.
void writeToPrivateCopy(int copy, const char* data, std::size_t size);
void closePrivateCopy(int copy);

}  // namespace qent::platform
