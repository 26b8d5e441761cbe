#include "tools/kernels/SyntheticAttitude.h"

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelReadBack.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tools/kernels/KernelFiles.h"
#include "tools/kernels/SyntheticKernels.h"

#include <stdexcept>
#include <vector>

namespace qent_kernels {

void writeInertialAttitude(const std::string& path, double begin, double end) {
  KernelFiles files;
  writeInertialAttitude(files, path, begin, end);
  files.publish();
}

void writeInertialAttitude(KernelFiles& files, const std::string& path, double begin, double end) {
  // Hourly samples of the identity quaternion (scalar first), linear interpolation.
  std::vector<double> ticks;
  std::vector<double> quaternions;
  for (double et = begin;; et += 3600.0) {
    const double sample = et < end ? et : end;
    double tick = 0.0;
    sce2c_c(kClockId, sample, &tick);
    ticks.push_back(tick);
    quaternions.insert(quaternions.end(), {1.0, 0.0, 0.0, 0.0});
    if (sample >= end) break;
  }
  sims::WrittenKernel written(sims::WrittenKernel::Kind::ck);
  SpiceInt handle = 0;
  if (!failed_c()) ckopn_c(files.toolkitName(path).c_str(), "QENT predicted attitude", 0, &handle);
  if (!failed_c()) {
    const double start = ticks.front();
    ckw05_c(handle, C05TP1, 1, start, ticks.back(), kSpacecraftFrameId, "J2000", 0, "QENTSAT inertial attitude",
            static_cast<SpiceInt>(ticks.size()), ticks.data(), quaternions.data(), 1.0 / kClockTicksPerSecond, 1,
            &start);
    sims::WrittenSegment segment{5, kSpacecraftFrameId, 0, "J2000", false, start, ticks.back(), "QENTSAT inertial attitude",
                                 {{quaternions, ticks}}};
    written.add(std::move(segment));
  }
  // The closer does nothing while an error is pending.
  const std::string error = failed_c() ? sims::takeToolkitError() : std::string();
  if (handle != 0) ckcls_c(handle);
  if (!error.empty()) {
    const std::string message = "Cannot write the attitude kernel '" + path + "': " + error;
    if (handle == 0) throw std::runtime_error(message);
    files.failed(path, message);
  }
  files.closed(path, written);
}

}  // namespace qent_kernels
