#pragma once

#include <string>

namespace qent_kernels {

class KernelFiles;

// Writes a type 5 attitude kernel (CK) that holds the spacecraft frame fixed
// to J2000 from `begin` to `end` (ephemeris times): the predicted attitude a
// session loads so that the spacecraft frame is known to the toolkit before
// its own attitude kernel exists. The leap seconds and the spacecraft clock
// must be loaded. Throws std::runtime_error naming the file and the toolkit's
// message, or the file and the system's reason when the system refused the
// write; the file is closed and the toolkit's error reset before it throws.
// The old file at `path` stays until the new one is complete.
void writeInertialAttitude(const std::string& path, double begin, double end);
// The same as one file of a set, put in place with the others (`files.publish`).
void writeInertialAttitude(KernelFiles& files, const std::string& path, double begin, double end);

}  // namespace qent_kernels
