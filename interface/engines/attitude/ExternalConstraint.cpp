/*
 * Forwards attitude constraint checks to a host callback as compact JSON messages and turns its
 * integer answers into pass or fail. The public methods fill in their own fields, then go through
 * send, directly or by way of passes, which treats a negative answer as failure and reports it.
 */
#include "interface/engines/attitude/ExternalConstraint.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "interface/reporting/JsonText.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/time/AbsTime.h"

namespace sims {

using nlohmann::json;

ExternalConstraint::ExternalConstraint(const std::string& id, Callback const& callback, ReportHelper* reporter)
    : id_(id), callback_(callback), reporter_(reporter) {}

// Writes id, step and type into the caller's message, so a field already using one of those keys
// is overwritten.
int ExternalConstraint::send(json& message, const char* type) const {
  message["id"] = id_;
  message["step"] = step_;
  message["type"] = type;
  return callback_(qent::compactJson(message));
}

// Zero and above pass; with a null reporter a failure is still returned, but silently.
bool ExternalConstraint::passes(json& message, const char* type, const std::string& at) const {
  const int answer = send(message, type);
  if (answer >= 0) return true;
  if (reporter_) {
    reporter_->logError(fmt::format("External constraint \"{}\": the host callback answered {} to \"{}\"{} (step {}), "
                                    "which fails the attitude checks",
                                    id_, answer, type, at.empty() ? "" : " at " + at, step_));
  }
  return false;
}

bool ExternalConstraint::configureConstraintChecks() {
  json message = json::object();
  return passes(message, "EC_configureConstraintChecks");
}

// The host's answer is dropped, so a failure here is neither reported nor returned.
void ExternalConstraint::resetConstraintFlags() {
  json message = json::object();
  send(message, "EC_resetConstraintFlags");
}

bool ExternalConstraint::notifyEnvironmentInitialised() {
  json message = json::object();
  return passes(message, "EC_notifyEnvironmentInitialised");
}

// q must point to at least four values.
bool ExternalConstraint::update(double t, const double* q) {
  AbsTime time(t);
  json message = json::object();
  // A year outside the formatter's range leaves the text empty.
  const std::string text = time.toString();
  message["time"] = text;
  message["q0"] = q[0];
  message["q1"] = q[1];
  message["q2"] = q[2];
  message["q3"] = q[3];
  return passes(message, "EC_update", text);
}

void ExternalConstraint::cleanup() {
  json message = json::object();
  send(message, "EC_cleanup");
}

bool ExternalConstraint::getInError(bool skipChecks, bool showMessages, TimelineDefinitions::CheckType_e checkType,
                                    bool& breakFound) {
  json message = json::object();
  message["skipChecks"] = skipChecks;
  message["showMessages"] = showMessages;
  message["checkConstraints"] = static_cast<int>(checkType);
  message["breakFound"] = breakFound;
  // Unlike in passes, 0 and negative answers both mean no error here, and breakFound then keeps
  // the caller's value; an answer of 1 sets it to true.
  if (send(message, "EC_getInError") < 1) return false;
  breakFound = true;
  return true;
}

}  // namespace sims
