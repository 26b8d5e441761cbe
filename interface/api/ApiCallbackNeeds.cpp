#include "interface/api/ApiCallbackNeeds.h"

#include <fmt/core.h>

#include "interface/session/SessionConfiguration.h"

namespace qent_api {

std::string missingCallbackRefusal(const sessionConfiguration_s& session) {
  std::string users;
  const auto add = [&users](const std::string& user) { users += (users.empty() ? "" : ", ") + user; };
  if (session.attitudeSimulationConfigured) {
    for (const std::string& id : session.attitudeSimulationConfiguration.externalConstraintIds) {
      add(fmt::format("the external constraint \"{}\" of \"externalConstraintIds\"", id));
    }
  }
  for (const dataPack_s& pack : session.outputFiles.dataPacks) {
    if (pack.type == dataPackType_e::CALLBACK) {
      add(fmt::format("the CALLBACK data pack \"{}\"", pack.filePath.string()));
    }
  }
  if (users.empty()) return std::string();
  return fmt::format(
      "qent_execute refused: no host callback is registered, and {} report(s) to it (a run clears the callback "
      "when it ends: register it with setCallBack before each run)",
      users);
}

}  // namespace qent_api
