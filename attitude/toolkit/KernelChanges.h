#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sims {

// The library's own loads, unloads and clears of kernels go through these
// three, which call the toolkit (furnsh_c, unload_c, kclear_c) and count the
// change, so that answers remembered from the toolkit can tell they may be
// stale. Their errors are the toolkit's, left pending as it leaves them. A
// kernel that a group commit (the kernel tool's set) left half in place when
// its writer was killed is finished first (qent::finishInterruptedCommits),
// and so are those of the kernels a meta-kernel lists;
// when that cannot be done the load is a toolkit error that names the record,
// SPICE(UNFINISHEDSET), and nothing is loaded. A kernel (or one a meta-kernel
// lists) that the system refuses to open is a toolkit error naming its path
// and the system's reason, SPICE(FILEOPENFAILED) "Attempt to open file PATH:
// Permission denied", and nothing is loaded.
void loadKernel(const char* file);
void unloadKernel(const char* file);

// While one lives, each file that loadKernel's own finishing of a killed
// commit changes or leaves alone (qent::InterruptedCommits::recovered, a load
// outside a session's KernelFolders), and each record it leaves as it is
// (`ignored`), is told to it, one text each: the WARNING lines of the
// caller's log. The innermost one live is told; with none, nobody is.
class KernelRecoveryReport {
public:
  explicit KernelRecoveryReport(std::function<void(const std::string&)> tell);
  ~KernelRecoveryReport();
  KernelRecoveryReport(const KernelRecoveryReport&) = delete;
  KernelRecoveryReport& operator=(const KernelRecoveryReport&) = delete;

  // Tells the innermost report live, if any.
  static void tell(const std::string& text);

private:
  std::function<void(const std::string&)> tell_;
  const KernelRecoveryReport* outer_;
};
void clearKernels();
// Where a kernel's name cannot be handed to the toolkit (on Windows a name
// outside ASCII without a short 8.3 form, which a file not there never has):
// when the file is not there, the error the toolkit's load gives for a
// kernel it cannot find, SPICE(NOSUCHFILE) "The attempt to load "FILE" by
// the routine FURNSH failed. It could not be located.", and true, so that it
// is named missing as every other missing kernel is; false, nothing
// signalled, when the file is there.
bool signalKernelNotThere(const std::string& file);

// A number that changes whenever the loaded kernels may have changed since it
// was last read: a call above, or news from a kernel-pool watcher (a
// meta-kernel loaded, the body names changed, the pool cleared or a text
// kernel unloaded, by anyone). A binary kernel loaded or unloaded directly
// through the toolkit, around the three calls above, is not seen. With a
// toolkit error pending it is a new number at each call: nothing remembered
// is trusted then.
std::uint64_t kernelGeneration();

// The number as last counted, without asking the pool watcher: the stamp of an
// answer just taken from the toolkit. A change not counted yet leaves the stamp
// older than the next kernelGeneration(), which only costs asking again; the
// poll is kept for the moment a remembered answer would be used.
std::uint64_t countedKernelGeneration();

}  // namespace sims
