#include "interface/api/ApiCallbackNeeds.h"

#include <fmt/core.h>

#include "interface/session/SessionConfiguration.h"

namespace qent_api {

namespace {

// The external constraints of the session, as the messages name them; only
// an attitude configuration that was read gives any.
std::vector<std::string> externalConstraints(const sessionConfiguration_s& session) {
  std::vector<std::string> names;
  if (!session.attitudeSimulationConfigured) return names;
  for (const std::string& id : session.attitudeSimulationConfiguration.externalConstraintIds) {
    names.push_back(fmt::format("the external constraint \"{}\" of \"externalConstraintIds\"", id));
  }
  return names;
}

std::string dataPackName(const dataPack_s& pack) {
  const char* const type = pack.type == dataPackType_e::CALLBACK ? "CALLBACK" : "CSV";
  return fmt::format("the {} data pack \"{}\"", type, pack.filePath.string());
}

}  // namespace

std::string missingCallbackRefusal(const sessionConfiguration_s& session) {
  std::vector<std::string> users = externalConstraints(session);
  for (const dataPack_s& pack : session.outputFiles.dataPacks) {
    if (pack.type == dataPackType_e::CALLBACK) users.push_back(dataPackName(pack));
  }
  if (users.empty()) return std::string();
  std::string named;
  for (const std::string& user : users) named += (named.empty() ? "" : ", ") + user;
  return fmt::format(
      "qent_execute refused: no host callback is registered, and {} report(s) to it (a run clears the callback "
      "when it ends: register it with setCallBack before each run)",
      named);
}

std::vector<std::string> steppedSessionUnused(const sessionConfiguration_s& session) {
  std::vector<std::string> warnings;
  for (const std::string& constraint : externalConstraints(session)) {
    warnings.push_back(fmt::format(
        "The stepped session leaves {} unchecked: only a one-shot run (qent_execute) asks the host callback",
        constraint));
  }
  for (const dataPack_s& pack : session.outputFiles.dataPacks) {
    warnings.push_back(fmt::format(
        "The stepped session does not produce {}: only a one-shot run (qent_execute) produces data packs",
        dataPackName(pack)));
  }
  return warnings;
}

}  // namespace qent_api
