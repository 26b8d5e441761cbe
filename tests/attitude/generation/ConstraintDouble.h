#pragma once

#include "attitude/generation/IExternalConstraint.h"

#include <functional>
#include <string>
#include <vector>

namespace qent_test {

// An external constraint that records how it is called and breaks where a
// rule says so. The rule sees the check's first sample time (since the last
// reset or cleanup), the sample time and the attitude.
class ConstraintDouble : public sims::IExternalConstraint {
public:
  using Rule = std::function<bool(double first, double t, const double* q)>;

  struct Query {
    bool skip;
    bool showMessages;
    int type;
  };

  std::string name;
  std::vector<std::string>* journal = nullptr;  // shared by several doubles, in call order
  bool acceptConfiguration = true;
  bool acceptEnvironment = true;
  Rule rule;

  int configured = 0;
  int notified = 0;
  int resets = 0;
  int cleanups = 0;
  std::vector<double> times;
  std::vector<Query> queries;

  bool configureConstraintChecks() override {
    ++configured;
    log("configure");
    return acceptConfiguration;
  }
  void resetConstraintFlags() override {
    ++resets;
    first = -1.0;
  }
  bool notifyEnvironmentInitialised() override {
    ++notified;
    log("notify");
    return acceptEnvironment;
  }
  bool update(double t, const double* q) override {
    if (first < 0.0) first = t;
    times.push_back(t);
    broken = rule && rule(first, t, q);
    return true;
  }
  void cleanup() override {
    ++cleanups;
    first = -1.0;
  }
  bool getInError(bool skip, bool showMessages, sims::TimelineDefinitions::CheckType_e type, bool& breakFlag) override {
    queries.push_back({skip, showMessages, static_cast<int>(type)});
    if (broken && !skip) breakFlag = true;
    return broken && !skip;
  }

private:
  void log(const char* what) {
    if (journal != nullptr) journal->push_back(name + " " + what);
  }

  double first = -1.0;
  bool broken = false;
};

}  // namespace qent_test
