#pragma once

// The moment a thread of the host closes standard descriptors during a call,
// made at a fixed point of the call rather than waited for: the program that
// links DescriptorMoments.cpp defines the system's `open` and `fopen` itself
// and exports them (descriptor-moments.list), so that the library's calls of
// `open` and the SPICE toolkit's of `fopen` reach them before the C library's.
// Armed, they close the given descriptors just before the open of the first
// file whose name ends as given, as the host's thread would in between; the
// open then goes on as the C library does it, and the host's thread may write
// a line to the closed numbers as soon as it returns. POSIX only.

#include <string>
#include <vector>

namespace qent_test {

enum class OpenedBy {
  library,  // the library's own opens (`open`, `openat`)
  toolkit,  // the SPICE toolkit's (`fopen`)
};

// Arms the moment: `closed` are closed at the next open by `who` of a file
// whose name ends with `fileEnd`, once; `hostLine`, when given, is written
// through each of them once that open returns (into whatever holds the
// number then); `hostLog`, when given, is then opened (appending) on each
// of them again, each closed first, as a host's thread rotating its log
// twice: the number the open took is the host's from then on.
void closeAtTheOpenOf(OpenedBy who, const std::string& fileEnd, const std::vector<int>& closed,
                      const std::string& hostLine = "", const std::string& hostLog = "");
// Whether the moment came since it was armed.
bool momentCame();

}  // namespace qent_test
