#pragma once

// Where the library prints: its log, and whatever an engine prints to the
// standard output or error.

#include <cstddef>
#include <ostream>
#include <string_view>

namespace qent {

// Held for the whole of a call of the host (the outermost exported call):
// takes the library's own copies of standard output and error, so that what
// the call prints goes where the two pointed when it began. A thread of the
// host that closes descriptor 1 meanwhile (and opens its new log after a
// while) would otherwise hand the number to the next file the call opens, an
// input kernel or an output's temporary, and every line printed would land in
// that file. A standard descriptor closed when the call began drops what is
// printed to it. Outside such a call the library prints to the C runtime's
// `stdout` and `stderr`, as a program does (the tools, the tests).
class CallStandardStreams {
public:
  CallStandardStreams();
  ~CallStandardStreams();
  CallStandardStreams(const CallStandardStreams&) = delete;
  CallStandardStreams& operator=(const CallStandardStreams&) = delete;
};

// A failure to print (a full device, a pipe whose reader has left) loses the
// text, never the run.
void printToStandardOutput(std::string_view text);
void printToStandardError(std::string_view text);

// Streams over the two calls, for code that prints with `<<`: a line goes out
// at its end (or at a flush).
std::ostream& standardOutput();
std::ostream& standardError();

}  // namespace qent
