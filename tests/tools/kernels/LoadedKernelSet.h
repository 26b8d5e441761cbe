#pragma once

#include "attitude/toolkit/CSpice.h"
#include "outputfile/ToolkitFileName.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

#include <filesystem>
#include <map>
#include <string>

namespace qent_test {

// The bytes of each file of the folder, by name.
inline std::map<std::string, std::string> filesOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readText(entry.path().string());
  }
  return files;
}

// Ephemeris time of a UTC text (a leap-seconds kernel must be loaded).
inline double ephemerisTime(const char* utc) {
  double value = 0.0;
  str2et_c(utc, &value);
  return value;
}

// The toolkit's long message of its pending error.
inline std::string toolkitMessage() {
  char text[1841] = {};
  getmsg_c("LONG", sizeof text, text);
  return text;
}

// Writes the set for the period into `folder` (UTF-8) and loads its
// meta-kernel alone, under the name the toolkit's narrow calls take; the
// caller checks failed_c().
inline qent_kernels::KernelSet writeAndLoad(const std::string& folder, const qent_kernels::Period& period) {
  const qent_kernels::KernelSet set = qent_kernels::writeKernelSet(folder, period);
  kclear_c();
  furnsh_c(qent::toolkitFileName(set.metaKernel).c_str());
  return set;
}

}  // namespace qent_test
