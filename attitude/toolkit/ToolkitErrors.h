#pragma once

#include <string>
#include <vector>

// The toolkit's error subsystem as this library uses it: failing routines
// leave an error pending (error action RETURN) for the caller to read and,
// where the caller decides so, to reset.
namespace sims {

// Sizes of the buffers for the toolkit's short and long error messages,
// terminator included.
inline constexpr int kToolkitShortMessageSize = 26;
inline constexpr int kToolkitLongMessageSize = 1841;

// Error action RETURN and no error output: a failing routine records its
// error instead of printing it or ending the process.
void returnOnToolkitErrors();

// The pending error's short and long messages as "SHORT: long".
std::string pendingToolkitError();

// The pending error as above, the toolkit's error status then reset: for
// callers that report the failure themselves (by an exception) and must go on
// using the toolkit, to close a file for one.
std::string takeToolkitError();

// A toolkit error for a user, with where it stands: "SHORT: long", then the
// kernels loaded (" (kernels loaded: A, B)", " (no kernels loaded)") unless
// the long message names one of them, as the toolkit does for the file it
// fails to read or open. Most of its messages name no file (a kernel cut
// short, a leap-seconds kernel that defines nothing), and only the list then
// shows which files the query could have read.
std::string describeToolkitError(const std::string& shortMessage, const std::string& longMessage,
                                 const std::vector<std::string>& loadedKernels);

// The files of the kernels loaded (the toolkit's own list, meta-kernels and
// the files they load included), in load order. A pending error is set aside
// while the list is read, and signalled again, without output.
std::vector<std::string> loadedKernelFiles();

// The pending error described as above; it stays pending.
std::string describePendingToolkitError();

// The same, the toolkit's error status then reset.
std::string takeDescribedToolkitError();

// Drops a pending error unread: for the start of a run, which owes nothing to
// an error an earlier run left.
void resetToolkitError();

}  // namespace sims
