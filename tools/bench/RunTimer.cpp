#include "tools/bench/RunTimer.h"

#include <chrono>

#include "interface/api/qent_api.h"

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

}  // namespace qent_bench
