#pragma once

#include <string>

// Texts of the synthetic text kernels.
namespace qent_kernels {

std::string leapSecondsText();
std::string spacecraftClockText();
std::string framesText();
std::string bodyConstantsText();
// Meta-kernel loading `files` (names inside `directory`, joined to it with
// `separator`: '\' for a folder in Windows's long form, else '/').
std::string metaKernelText(const std::string& directory, char separator, const std::string* files, int count);

}  // namespace qent_kernels
