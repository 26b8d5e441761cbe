#include "interface/engines/attitude/ExternalConstraint.h"

#include <nlohmann/json.hpp>

#include "interface/reporting/JsonText.h"
#include "interface/time/AbsTime.h"

namespace sims {

using nlohmann::json;

ExternalConstraint::ExternalConstraint(const std::string& id, Callback const& callback)
    : id_(id), callback_(callback) {}

int ExternalConstraint::send(json& message, const char* type) const {
  message["id"] = id_;
  message["step"] = step_;
  message["type"] = type;
  return callback_(qent::compactJson(message));
}

bool ExternalConstraint::configureConstraintChecks() {
  json message = json::object();
  return send(message, "EC_configureConstraintChecks") >= 0;
}

void ExternalConstraint::resetConstraintFlags() {
  json message = json::object();
  send(message, "EC_resetConstraintFlags");
}

bool ExternalConstraint::notifyEnvironmentInitialised() {
  json message = json::object();
  return send(message, "EC_notifyEnvironmentInitialised") >= 0;
}

bool ExternalConstraint::update(double t, const double* q) {
  AbsTime time(t);
  json message = json::object();
  // A year outside the formatter's range leaves the text empty.
  message["time"] = time.toString();
  message["q0"] = q[0];
  message["q1"] = q[1];
  message["q2"] = q[2];
  message["q3"] = q[3];
  return send(message, "EC_update") >= 0;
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
  if (send(message, "EC_getInError") < 1) return false;
  breakFound = true;
  return true;
}

}  // namespace sims
