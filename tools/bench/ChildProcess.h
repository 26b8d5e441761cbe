#pragma once

#include <array>
#include <functional>

namespace qent_bench {

// The numbers one figure's child process hands back.
inline constexpr int kChildValues = 5;
using ChildValues = std::array<double, kChildValues>;

// Runs `work` in a child process of its own, so that its peak memory is its
// own and the library's process-wide state (kernel pool, stepped session,
// message sink) does not meet the other figures'. `work` fills the values and
// returns the child's exit status; an exception is printed and counts as 1.
// Returns that status (1 when the child could not start or did not exit).
int runInChildProcess(const std::function<int(ChildValues&)>& work, ChildValues& values);

// Peak resident memory of the calling process, megabytes.
double peakMemoryMb();

}  // namespace qent_bench
