#pragma once

#include <string>

// Texts of the synthetic text kernels.
namespace qent_kernels {

std::string leapSecondsText();
std::string spacecraftClockText();
std::string framesText();
std::string bodyConstantsText();
// Meta-kernel loading `files` (names inside `directory`).
std::string metaKernelText(const std::string& directory, const std::string* files, int count);

}  // namespace qent_kernels
