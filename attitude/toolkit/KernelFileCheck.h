#pragma once

#include <string>

namespace sims {

// Why a DAF file (a CK) the toolkit has closed is not whole: empty when it
// holds every record its file record counts (the first free address and the
// summary records). The toolkit does not see a write the system refuses (a
// full device, a file-size limit) and closes a cut file as if complete; the
// reason is then the system's, found by writing the missing last byte.
std::string incompleteKernelReason(const std::string& path);

// Why the system refuses to let a kernel grow (the toolkit saw a write or a
// read back fail): the reason of writing one byte past its end, else that
// one more record would pass the process's file-size limit or finds no free
// block on the device; empty when none holds. The file is dropped afterwards.
std::string kernelGrowthRefusal(const std::string& path);

}  // namespace sims
