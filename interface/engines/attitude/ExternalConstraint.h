#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "attitude/generation/IExternalConstraint.h"

class ReportHelper;

namespace sims {

// One external constraint of the session, checked by the host: every call of
// the attitude module becomes a compact JSON message to the callback (the
// session's relay to the host), whose integer answer becomes the result.
// Messages carry the constraint's id, the current phase ("UNKNOWN", then "CHK"
// while a pointing request is checked and "SIM" while the simulation runs)
// and the operation as "type". A negative answer to a query whose failure
// fails the module's checks (configuration, environment notice, update) is
// an ERROR naming the constraint, the query and the answer, through the
// reporter when one is given.
class ExternalConstraint : public IExternalConstraint {
public:
  using Callback = int (*)(std::string);

  ExternalConstraint(const std::string& id, Callback const& callback, ReportHelper* reporter = nullptr);
  virtual ~ExternalConstraint() = default;

  void setSimulationStep(const std::string& step) { step_ = step; }
  const std::string& getSimulationStep() const { return step_; }
  const std::string& getId() const { return id_; }

  // True when the host answers 0 or more.
  bool configureConstraintChecks() override;
  void resetConstraintFlags() override;
  bool notifyEnvironmentInitialised() override;
  // t in seconds past J2000; q the attitude (x, y, z, w), sent as "q0" to "q3".
  bool update(double t, const double* q) override;
  void cleanup() override;
  // An answer of 1 or more reports the attitude in error and sets breakFound;
  // otherwise breakFound is left as it was.
  bool getInError(bool skipChecks, bool showMessages, TimelineDefinitions::CheckType_e checkType,
                  bool& breakFound) override;

private:
  // Sends the message of one operation, its common members added, and returns the answer.
  int send(nlohmann::json& message, const char* type) const;
  // Sends a query whose negative answer fails the check; true when it passed.
  bool passes(nlohmann::json& message, const char* type, const std::string& at = std::string()) const;

  std::string id_;
  std::string step_ = "UNKNOWN";
  Callback callback_;
  ReportHelper* reporter_;
};

}  // namespace sims
