#pragma once

#include "attitude/config/EnvironmentIF.h"

#include <cmath>
#include <utility>
#include <vector>

namespace qent_test {

// An environment of analytic motions that records the times it is asked:
// object i moves along p(t) = (i + 1) * (1000 + t, 2 t, t^2 / 1000) unless a
// fixed position is set for it; frames turn about Z by 0.01 deg/s x t.
class FakeEnvironment : public sims::EnvironmentIF {
public:
  struct Call {
    char kind;  // 'p' position, 'v' velocity, 'r' rate, 'a' attitude, 'r' radius
    int id;
    double time;
  };

  std::vector<Call> calls;
  std::vector<std::pair<int, std::vector<double>>> fixedPositions;
  double radius = 1000.0;
  bool fail = false;

  int count(char kind, int id) const {
    int n = 0;
    for (const Call& call : calls) {
      n += call.kind == kind && call.id == id ? 1 : 0;
    }
    return n;
  }
  std::vector<double> times(char kind, int id) const {
    std::vector<double> result;
    for (const Call& call : calls) {
      if (call.kind == kind && call.id == id) {
        result.push_back(call.time);
      }
    }
    return result;
  }

  static void motion(double t, int id, double* p) {
    p[0] = (id + 1) * (1000.0 + t);
    p[1] = (id + 1) * 2.0 * t;
    p[2] = (id + 1) * t * t / 1000.0;
  }

  bool initialise(double, double) override { return !fail; }
  void getTimeRange(double& start, double& end) const override {
    start = 1.0;
    end = 2.0;
  }
  bool getObjectAverageRadius(int id, double& value) override {
    calls.push_back({'R', id, 0.0});
    value = radius;
    return !fail;
  }
  bool getObjectRotationRate(double time, int id, double* rate) override {
    calls.push_back({'r', id, time});
    rate[0] = 0.0;
    rate[1] = 0.0;
    rate[2] = 0.004;
    return !fail;
  }
  bool getObjectPosition(double time, int id, double* position) override {
    calls.push_back({'p', id, time});
    for (const auto& fixed : fixedPositions) {
      if (fixed.first == id) {
        for (int k = 0; k < 3; ++k) {
          position[k] = fixed.second[k];
        }
        return !fail;
      }
    }
    motion(time, id, position);
    return !fail;
  }
  bool getObjectVelocity(double time, int id, double* velocity) override {
    calls.push_back({'v', id, time});
    velocity[0] = id + 1.0;
    velocity[1] = 2.0 * (id + 1);
    velocity[2] = (id + 1) * 2.0 * time / 1000.0;
    return !fail;
  }
  void enableTimeChecks(bool) override {}
  bool getFrameAttitude(double time, int id, double matrix[3][3]) override {
    calls.push_back({'a', id, time});
    const double angle = 0.01 * time * 0.017453292519943295;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rows[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        matrix[i][j] = rows[i][j];
      }
    }
    return !fail;
  }
  bool getScFrameAttitude(double time, double matrix[3][3]) override { return getFrameAttitude(time, -1, matrix); }
};

}  // namespace qent_test
