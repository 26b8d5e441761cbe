#pragma once

#include <string>
#include <vector>

// What a meta-kernel makes the toolkit open, read before the toolkit loads it:
// the toolkit opens each file it lists, and the open of a FIFO never returns
// without a writer.
namespace sims {

// The files a text kernel asks the toolkit to load, in order: the strings of
// its KERNELS_TO_LOAD assignments ("=" replaces, "+=" appends) in its data
// sections (from a "\begindata" line to a "\begintext" line), a string whose
// last non-blank character is '+' continued by the next one, every "$SYMBOL"
// replaced by the value of PATH_VALUES at the place of the longest matching
// name of PATH_SYMBOLS (names match case for case; an unknown one stays).
std::vector<std::string> kernelsToLoad(const std::string& text);

// The files the kernel file `kernel` makes the toolkit load when it is a text
// kernel (a meta-kernel), as kernelsToLoad reads them; none for a binary
// kernel or an entry that is not a regular file.
std::vector<std::string> kernelsListedBy(const std::string& kernel);

// The first of `kernel` and, when it is a text kernel, the files it lists that
// exists but is not a regular file (a FIFO, a directory, a device); empty when
// there is none. A file that does not exist is left to the toolkit, whose
// message names it. A listed meta-kernel is not followed: the toolkit refuses
// one before it opens what that one lists.
std::string firstKernelNotARegularFile(const std::string& kernel);

}  // namespace sims
