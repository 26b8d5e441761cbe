#pragma once

// A copy of the two-engine scenario that the tests of the call rules run
// through the exported functions, and the helpers they share.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "interface/api/qent_api.h"
#include "tests/interface/api/RunOutputs.h"
#include "tests/interface/engines/experiment/TwoEngineSession.h"
#include "tests/support/TextFiles.h"

namespace qent_test {

// A text the library allocated, freed.
inline std::string take(char* text) {
  std::string owned = text ? text : "(null)";
  std::free(text);
  return owned;
}

// One copy of the two-engine scenario, its JSON log "log.json" in its output folder.
struct Copy {
  explicit Copy(const TwoEngineInstrument& instrument = TwoEngineInstrument()) { files.write(instrument, "log.json"); }
  int run() const { return qent_execute(files.root().c_str(), files.sessionFile().c_str()); }
  std::string init() const { return take(qent_initStep(files.root().c_str(), files.sessionFile().c_str())); }
  std::filesystem::path out() const { return files.dir.path() / "out"; }
  Outputs outputs() const { return qent_test::readOutputs(out()); }
  nlohmann::json log() const { return nlohmann::json::parse(qent_test::readText((out() / "log.json").string())); }
  void clearOutputs() const {
    std::filesystem::remove_all(out());
    std::filesystem::create_directories(out());
  }
  // Every input of the session, byte for byte.
  Outputs inputs() const {
    Outputs bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files.dir.path())) {
      const std::filesystem::path relative = std::filesystem::relative(entry.path(), files.dir.path());
      if (entry.is_regular_file() && *relative.begin() != "out") {
        bytes[relative.string()] = qent_test::readText(entry.path().string());
      }
    }
    return bytes;
  }
  // Changes the session file: `change` edits its "sessionConfiguration".
  void editSession(const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json document = nlohmann::json::parse(qent_test::readText(files.sessionFile()));
    change(document["sessionConfiguration"]);
    qent_test::writeText(files.sessionFile(), document.dump(2));
  }

  qent_test::TwoEngineSession files;
};

// The session's attitude checks ask the host about the constraint "EC_A".
inline void nameConstraint(nlohmann::json& session) {
  session["attitudeSimulationConfiguration"]["externalConstraintIds"] = {"EC_A"};
}

// A copy whose attitude checks ask the host about "EC_A" and whose CALLBACK
// data pack sends the time every 600 s: every use of the callback.
struct CallbackCopy : Copy {
  CallbackCopy() : Copy(withCallbackPack()) { editSession(nameConstraint); }
  static TwoEngineInstrument withCallbackPack() {
    TwoEngineInstrument instrument;
    instrument.callbackPack = true;
    return instrument;
  }
};

}  // namespace qent_test
