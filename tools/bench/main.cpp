// qent-bench [DAYS [STEP]]: first the cost of one day of both engines together
// (TwoEngineBench.h), then the cost of an attitude-only run against the cost
// of the toolkit queries it cannot avoid. Times the library's one-shot run of
// the demo spacecraft over DAYS days (30) at STEP seconds (1) without output
// subscribers, then, in the same process, the environment engine's calls of
// every step of that run alone; prints both times, their ratio and the peak
// memory of the process.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "attitude/config/HIXConfig.h"
#include "attitude/config/XmlConfigParser.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/api/qent_api.h"
#include "interface/engines/attitude/AgeUtils.h"
#include "interface/engines/environment/EnvSimEngine.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/SessionConfiguration.h"
#include "tools/bench/BenchInputs.h"
#include "tools/bench/ReaderBench.h"
#include "tools/bench/TwoEngineBench.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The environment engine's calls of one step, as the plan manager makes them.
void environmentOfStep(EnvSimEngine& engine, double t) {
  const AbsTime time(t);
  if (engine.getSolarFluxAtSpc(time) < 0.0) return;
  engine.getIsInEclipseOrPenumbra(time);
  double direction[3];
  if (engine.getSunPosSpcFrame(time, direction)) engine.getSunAngSize(time);
}

// Replays the queries over [start, end] at the step; the number of steps.
long replayEnvironment(const qent_bench::BenchInputs& inputs, double step) {
  kclear_c();
  furnsh_c(inputs.metaKernel.c_str());
  furnsh_c(inputs.predictedAttitude.c_str());
  if (failed_c()) throw std::runtime_error("Cannot load the kernels of the run");
  ReportHandler handler;
  handler.setStdOutLogLevel("WARNING");
  ReportHelper reader("HIX", &handler);
  const AgeUtils::HixShellLogger logger(&reader);
  const auto config = hixconfig::XmlConfigParser().parse(inputs.attitudeConfig.string(), "", &logger);
  if (!config) throw std::runtime_error("Cannot read " + inputs.attitudeConfig.string());
  ckParameters_s ck;
  ck.ckSpacecraftId = qent_kernels::kSpacecraftId;
  ck.ckFrameId = qent_kernels::kSpacecraftFrameId;
  EnvSimEngine engine(config.get(), &ck, handler);
  long steps = 0;
  for (double t = inputs.start; t <= inputs.end; t += step, ++steps) environmentOfStep(engine, t);
  kclear_c();
  return steps;
}

// Peak resident memory of the process, megabytes.
double peakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  const int days = argc > 1 ? std::atoi(argv[1]) : 30;
  const double step = argc > 2 ? std::atof(argv[2]) : 1.0;
  if (argc > 3 || days < 1 || !(step > 0.0)) {
    std::fprintf(stderr, "usage: %s [DAYS [STEP]]\n", argv[0]);
    return 2;
  }
  qent_bench::printReaderFigures();  // its failures are reported on standard error
  // Both engines first, in a process of their own.
  const int twoEngines = qent_bench::printTwoEngineFigure();
  const fs::path root = fs::temp_directory_path() / ("qent-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  int result = 0;
  try {
    const qent_bench::BenchInputs inputs = qent_bench::writeBenchInputs(root, days, step);
    std::printf("attitude-only run of %d days at %g s steps (%s)\n", days, step, root.c_str());
    const auto runStart = Clock::now();
    const int status = qent_execute(root.c_str(), inputs.session.c_str());
    const double runTime = secondsSince(runStart);
    if (status != 0) throw std::runtime_error("the run failed (see its messages above)");
    const auto replayStart = Clock::now();
    const long steps = replayEnvironment(inputs, step);
    const double replayTime = secondsSince(replayStart);
    std::printf("run (loading, %ld steps, no subscribers): %10.3f s\n", steps, runTime);
    std::printf("environment engine's toolkit queries alone: %10.3f s\n", replayTime);
    std::printf("ratio run / queries: %10.2f\n", replayTime > 0.0 ? runTime / replayTime : 0.0);
    std::printf("peak memory: %10.1f MB\n", peakMemory());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qent-bench: %s\n", e.what());
    result = 1;
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result != 0 ? result : twoEngines;
}
