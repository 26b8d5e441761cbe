#pragma once

#include <string>
#include <vector>

namespace sims {

// Why a DAF file (a CK) the toolkit has closed is not whole: empty when it
// holds every record its file record counts (the first free address and the
// summary records), a last name record its 1000 characters. The toolkit does not see a write the system refuses (a
// full device, a file-size limit) and closes a cut file as if complete; the
// reason is then the system's, found by writing the missing last byte.
std::string incompleteKernelReason(const std::string& path);

// Why the system refuses to let a kernel grow (the toolkit saw a write or a
// read back fail): the reason of writing one byte past its end, else that
// one more record would pass the process's file-size limit or finds no free
// block on the device; empty when none holds. The file is dropped afterwards.
std::string kernelGrowthRefusal(const std::string& path);

// The first of `kernels` that the system refuses to open for reading, with
// its reason: "PATH: Permission denied" (also for a folder on its way that
// the user may not search). Empty when each opens, or does not exist (the
// toolkit's message names a missing file), or is not a regular file (the
// callers refuse those first: the toolkit would wait on a FIFO). The toolkit
// itself says only "IOSTAT was 13", or for a folder it may not search that
// the file "could not be located".
std::string firstUnopenedKernel(const std::vector<std::string>& kernels);

}  // namespace sims
