#pragma once

#include <functional>
#include <string>
#include <vector>

#include "outputfile/FolderLock.h"

namespace sims {

// The folders of kernels being loaded, held still for the loads: the shared
// lock of each folder holding a kernel or a file a text kernel (a
// meta-kernel) lists (qent::FolderLocks), so that the kernel tool, which
// holds their exclusive locks while it puts a set in place, never changes
// the set between two loads of one session (the meta-kernel, then the
// attitude kernel). A commit that a killed writer left recorded there is
// finished first, under the exclusive locks: finishing renames files that
// other readers may be loading. The shared locks are taken only after the
// exclusive ones are let go, never while this process holds any: a reader
// waiting for the exclusive lock while holding a shared one would wait for
// itself.
class KernelFolders {
public:
  KernelFolders() = default;
  ~KernelFolders();
  KernelFolders(const KernelFolders&) = delete;
  KernelFolders& operator=(const KernelFolders&) = delete;

  // Holds the folders of `kernels` and of the files they list; empty, or why
  // not (another process writing one, the folder named), and then none is held.
  // `waiting`, when given, is told each folder the hold has to wait for,
  // `recovered` each file the finishing of a killed commit changed or left
  // alone (qent::InterruptedCommits::recovered), and once each record it
  // left as it is (`ignored`: not obeyed, cut, of a form no release wrote).
  std::string hold(const std::vector<std::string>& kernels,
                   const std::function<void(const std::string&)>& waiting = {},
                   const std::function<void(const std::string&)>& recovered = {});

  // Whether a KernelFolders of this process holds folders now: loadKernel
  // takes its own kernel's folders only outside one.
  static bool holding();

private:
  qent::FolderLocks locks_;
  bool holding_ = false;
};

}  // namespace sims
