#pragma once

#include <filesystem>
#include <string>

namespace qent_bench {

// What an attitude-only run of the demo spacecraft is made of: `quarters`
// six-hour periods from 2031-03-01T00:00:00, each holding the demo's three
// blocks and the slews after them (six blocks a period, no slew after the
// last: 6 * quarters - 1 blocks), stepped at `step` seconds.
struct BenchRequest {
  int quarters = 4;
  double step = 1.0;
  // The attitude module's environment buffer on (ED_USEBUFFER) for the
  // positions and velocities of every object, elements outside it asked of
  // the toolkit (ED_NOTINBUFFERERROR off).
  bool buffered = false;
  // false: the run loads and initialises the timeline, then skips the steps.
  bool simulate = true;
  // The lowest severity the run prints.
  std::string stdOutLogLevel = "ERROR";
};

// The inputs of such a run: the synthetic kernel set, the demo's attitude
// configuration and definitions, the pointing request, and a session file
// without outputs.
struct BenchInputs {
  std::filesystem::path root;
  std::filesystem::path session;
  std::filesystem::path attitudeConfig;
  std::string metaKernel;
  std::string predictedAttitude;
  double step = 1.0;   // of the run, s
  double start = 0.0;  // seconds past J2000 of the first block
  double end = 0.0;    // and of the end of the last one
};

// A fresh folder under the temporary directory for one figure's inputs,
// named after the figure, removed with the object.
class BenchFolder {
public:
  explicit BenchFolder(const char* what);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// Writes a file whole; std::runtime_error when it cannot.
void writeText(const std::filesystem::path& path, const std::string& text);

// Throws std::runtime_error when a file cannot be written.
BenchInputs writeBenchInputs(const std::filesystem::path& root, const BenchRequest& request);
inline BenchInputs writeBenchInputs(const std::filesystem::path& root, int days, double step) {
  BenchRequest request;
  request.quarters = 4 * days;
  request.step = step;
  return writeBenchInputs(root, request);
}

}  // namespace qent_bench
