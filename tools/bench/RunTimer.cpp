#include "tools/bench/RunTimer.h"

#include <chrono>
#include <cmath>

#include "interface/api/qent_api.h"
#include "tools/bench/ChildProcess.h"

namespace qent_bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Marks {
  Clock::time_point checking;
  Clock::time_point simulation;
  Clock::time_point finished;
  bool hasChecking = false;
  bool hasSimulation = false;
  bool hasFinished = false;
};

Marks marks;

bool says(const std::string& message, const char* text) {
  return message.find(std::string("\"text\":\"") + text + "\"") != std::string::npos;
}

int onMessage(std::string message) {
  const Clock::time_point now = Clock::now();
  if (!marks.hasChecking && says(message, "Checking Attitude Timeline")) {
    marks.checking = now;
    marks.hasChecking = true;
  } else if (marks.hasChecking && !marks.hasSimulation &&
             (says(message, "STARTING SIMULATION") || says(message, "Simulation skipped because disabled by the user"))) {
    marks.simulation = now;
    marks.hasSimulation = true;
  } else if (marks.hasSimulation && !marks.hasFinished && says(message, "SIMULATION FINISHED")) {
    marks.finished = now;
    marks.hasFinished = true;
  }
  return 0;
}

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

RunTimer::RunTimer() {
  marks = Marks();
  setCallBack(&onMessage);
}

RunTimer::~RunTimer() { setCallBack(nullptr); }

double RunTimer::initialisation() const {
  return marks.hasSimulation ? seconds(marks.checking, marks.simulation) : 0.0;
}

double RunTimer::steps() const { return marks.hasFinished ? seconds(marks.simulation, marks.finished) : 0.0; }

RunFigure measureRun(const char* name, const std::function<BenchInputs(const std::filesystem::path&)>& prepare) {
  const BenchFolder folder(name);
  ChildValues values{};
  const int status = runInChildProcess(
      [&](ChildValues& out) {
        const BenchInputs inputs = prepare(folder.path());
        const RunTimer timer;
        const Clock::time_point start = Clock::now();
        const int result = qent_execute(folder.path().c_str(), inputs.session.c_str());
        const double steps = std::floor((inputs.end - inputs.start) / inputs.step) + 1.0;
        out = {seconds(start, Clock::now()), timer.steps(), peakMemoryMb(), steps};
        return result == 0 ? 0 : 1;
      },
      values);
  RunFigure figure;
  figure.ok = status == 0;
  figure.runSeconds = values[0];
  figure.stepSeconds = values[1];
  figure.peakMb = values[2];
  figure.steps = static_cast<long>(values[3]);
  return figure;
}

}  // namespace qent_bench
