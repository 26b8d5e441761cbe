#include "tools/bench/RunTimer.h"

#include <chrono>
#include <cmath>

#include "interface/api/qent_api.h"
#include "tools/bench/ChildProcess.h"
#include "tools/bench/ToolkitClock.h"

namespace qent_bench {

namespace {

using Clock = std::chrono::steady_clock;

// The time and the toolkit's share of it so far at each mark.
struct Mark {
  Clock::time_point at;
  double toolkit = 0.0;
};

Mark now() { return {Clock::now(), toolkitSecondsSoFar()}; }

struct Marks {
  Mark checking;
  Mark simulation;
  Mark finished;
  bool hasChecking = false;
  bool hasSimulation = false;
  bool hasFinished = false;
};

Marks marks;

bool says(const std::string& message, const char* text) {
  return message.find(std::string("\"text\":\"") + text + "\"") != std::string::npos;
}

int onMessage(std::string message) {
  const Mark reached = now();
  if (!marks.hasChecking && says(message, "Checking Attitude Timeline")) {
    marks.checking = reached;
    marks.hasChecking = true;
  } else if (marks.hasChecking && !marks.hasSimulation &&
             (says(message, "STARTING SIMULATION") || says(message, "Simulation skipped because disabled by the user"))) {
    marks.simulation = reached;
    marks.hasSimulation = true;
  } else if (marks.hasSimulation && !marks.hasFinished && says(message, "SIMULATION FINISHED")) {
    marks.finished = reached;
    marks.hasFinished = true;
  }
  return 0;
}

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

PhaseTime between(const Mark& from, const Mark& to) { return {seconds(from.at, to.at), to.toolkit - from.toolkit}; }

}  // namespace

RunTimer::RunTimer() {
  marks = Marks();
  setCallBack(&onMessage);
}

RunTimer::~RunTimer() { setCallBack(nullptr); }

PhaseTime RunTimer::initialisation() const {
  return marks.hasSimulation ? between(marks.checking, marks.simulation) : PhaseTime();
}

PhaseTime RunTimer::steps() const { return marks.hasFinished ? between(marks.simulation, marks.finished) : PhaseTime(); }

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
        const PhaseTime stepping = timer.steps();
        out = {seconds(start, Clock::now()), stepping.seconds, stepping.toolkitSeconds, peakMemoryMb(), steps};
        return result == 0 ? 0 : 1;
      },
      values);
  RunFigure figure;
  figure.ok = status == 0;
  figure.runSeconds = values[0];
  figure.stepSeconds = values[1];
  figure.stepToolkitSeconds = values[2];
  figure.peakMb = values[3];
  figure.steps = static_cast<long>(values[4]);
  return figure;
}

}  // namespace qent_bench
