#pragma once

#include <filesystem>
#include <string>

namespace qent_bench {

// The inputs of an attitude-only run of the demo spacecraft over `days` days
// from 2031-03-01T00:00:00 at `step` seconds: the synthetic kernel set, the
// demo's attitude configuration and definitions, a pointing request repeating
// the demo's three blocks every six hours, and a session file without outputs.
struct BenchInputs {
  std::filesystem::path root;
  std::filesystem::path session;
  std::filesystem::path attitudeConfig;
  std::string metaKernel;
  std::string predictedAttitude;
  double start = 0.0;  // seconds past J2000 of the first block
  double end = 0.0;    // and of the end of the last one
};

// Writes a file whole; std::runtime_error when it cannot.
void writeText(const std::filesystem::path& path, const std::string& text);

// Throws std::runtime_error when a file cannot be written.
BenchInputs writeBenchInputs(const std::filesystem::path& root, int days, double step);

}  // namespace qent_bench
