#include "interface/api/ApiCallbackNeeds.h"

#include <filesystem>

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

// The CSV outputs a session may name, by their keys, in the order of the
// session's "outputFiles": the output subscribers of a one-shot run write them.
struct CsvOutput {
  const char* key;
  std::filesystem::path outputFiles_s::*path;
};
const CsvOutput kCsvOutputs[] = {{"simDataFilePath", &outputFiles_s::simDataFilePath},
                                 {"saDataFilePath", &outputFiles_s::saDataFilePath},
                                 {"mgaDataFilePath", &outputFiles_s::mgaDataFilePath},
                                 {"ssmmFilesFilePath", &outputFiles_s::ssmmFilesFilePath},
                                 {"powerFilePath", &outputFiles_s::powerFilePath}};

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
  for (const CsvOutput& output : kCsvOutputs) {
    const std::filesystem::path& path = session.outputFiles.*output.path;
    if (path.empty()) continue;
    warnings.push_back(fmt::format(
        "The stepped session does not write the CSV output \"{}\" of \"{}\": only a one-shot run (qent_execute) "
        "writes CSV outputs",
        path.string(), output.key));
  }
  return warnings;
}

}  // namespace qent_api
