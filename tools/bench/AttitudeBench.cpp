#include "tools/bench/AttitudeBench.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "attitude/toolkit/CSpice.h"
#include "interface/api/qent_api.h"
#include "tools/bench/BenchInputs.h"
#include "tools/bench/ChildProcess.h"
#include "tools/bench/RunTimer.h"

namespace fs = std::filesystem;

namespace qent_bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long stepsOf(const BenchInputs& inputs, double step) {
  return static_cast<long>((inputs.end - inputs.start) / step) + 1;
}

}  // namespace

RunFigure attitudeOnlyRun(int days, double step, bool buffered) {
  return measureRun("attitude", [&](const fs::path& root) {
    BenchRequest request;
    request.quarters = 4 * days;
    request.step = step;
    request.buffered = buffered;
    return writeBenchInputs(root, request);
  });
}

YardstickFigure yardstick(int days, double step) {
  const BenchFolder folder("yardstick");
  ChildValues values{};
  const int status = runInChildProcess(
      [&](ChildValues& out) {
        const BenchInputs inputs = writeBenchInputs(folder.path(), days, step);
        furnsh_c(inputs.metaKernel.c_str());
        furnsh_c(inputs.predictedAttitude.c_str());
        if (failed_c()) return 1;
        // Ephemeris time advances with the steps: converted once.
        double delta = 0.0;
        deltet_c(inputs.start, "UTC", &delta);
        const double firstEt = inputs.start + delta;
        const long steps = stepsOf(inputs, step);
        double position[3];
        double lightTime = 0.0;
        double sum = 0.0;
        const auto start = Clock::now();
        for (long i = 0; i < steps; ++i) {
          const double et = firstEt + static_cast<double>(i) * step;
          spkpos_c("MARS", et, "J2000", "NONE", "QENTSAT", position, &lightTime);
          sum += position[0];
          spkpos_c("SUN", et, "J2000", "NONE", "QENTSAT", position, &lightTime);
          sum += position[0];
        }
        out = {secondsSince(start), static_cast<double>(steps), sum, 0.0};
        return failed_c() ? 1 : 0;
      },
      values);
  YardstickFigure figure;
  figure.ok = status == 0;
  figure.seconds = values[0];
  figure.steps = static_cast<long>(values[1]);
  return figure;
}

InitialisationFigure timelineInitialisation(int quarters) {
  const BenchFolder folder("init");
  ChildValues values{};
  const int status = runInChildProcess(
      [&](ChildValues& out) {
        BenchRequest request;
        request.quarters = quarters;
        request.simulate = false;
        // Slews the long request's constraints refuse, and the skipped simulation, are no news here.
        request.stdOutLogLevel = "FATAL";
        const BenchInputs inputs = writeBenchInputs(folder.path(), request);
        const RunTimer timer;
        qent_execute(folder.path().c_str(), inputs.session.c_str());  // fails: the simulation is skipped
        const PhaseTime initialisation = timer.initialisation();
        out = {initialisation.seconds, initialisation.toolkitSeconds, 0.0, 0.0, 0.0};
        return initialisation.seconds > 0.0 ? 0 : 1;
      },
      values);
  InitialisationFigure figure;
  figure.ok = status == 0;
  figure.blocks = 6 * quarters - 1;
  figure.seconds = values[0];
  figure.toolkitSeconds = values[1];
  return figure;
}

}  // namespace qent_bench
