#pragma once

#include <string>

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

// Drops a pending error unread: for the start of a run, which owes nothing to
// an error an earlier run left.
void resetToolkitError();

}  // namespace sims
