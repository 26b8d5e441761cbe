// Exported boundary: session globals, results, callback relay, versions,
// JSON log and session end.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <nlohmann/json.hpp>

#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/api/ApiSession.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/JsonText.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/AppConfiguration.h"

namespace {
// Built when the library loads: from then on a failing toolkit routine leaves
// an error to read instead of ending the host process, and every attitude
// module built reaches the toolkit through it.
[[maybe_unused]] const bool g_spiceWrapperRegistered = [] {
  sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance());
  return true;
}();
}  // namespace

namespace qent_api {

StepSession& session() {
  static StepSession globals;
  return globals;
}

QentCallback& callback() {
  static QentCallback hostCallback = nullptr;
  return hostCallback;
}

void prepareEnv() {
#if defined(__APPLE__)
  setenv("LC_ALL", "C.UTF-8", 1);
#endif
}

int onSimulationCallBack(std::string text) {
  QentCallback host = callback();
  if (!host) return 1;
  return host(std::move(text));
}

char* allocateCharFromStr(const std::string& text) {
  char* block = static_cast<char*>(std::malloc(text.size() + 1));
  if (!block) {
    std::cout << "{allocateCharFromStr} Internal Error please report to the development team" << std::endl;
    return nullptr;
  }
  std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

std::string JSON_stringyfy(bool isSuccessfull, const nlohmann::json& log) {
  const nlohmann::json result = {{"isSuccessfull", isSuccessfull}, {"log", log}};
  return qent::compactJson(result);
}

char* stepResult(bool isSuccessfull, const nlohmann::json& log) {
  return strdup(JSON_stringyfy(isSuccessfull, log).c_str());
}

void reportQuietly(const std::string& text, ReportHandler* handler) noexcept {
  try {
    if (handler) {
      ReportHelper::LOG_ERROR(text, "QENT", handler);
    } else {
      ReportHandler temporary;
      ReportHelper::LOG_ERROR(text, "QENT", &temporary);
    }
  } catch (...) {
    // Reporting itself failed (no memory, say): the caller's answer says enough.
  }
}

char* lastResortAnswer() noexcept { return strdup(R"({"isSuccessfull":false,"log":[]})"); }

char* versionText(std::string (*getter)()) noexcept {
  try {
    return allocateCharFromStr(getter());
  } catch (...) {
    return nullptr;
  }
}

char* notInitialisedAnswer() {
  {
    ReportHandler temporary;
    ReportHelper::LOG_ERROR("QENT not initialised", "QENT", &temporary);
  }
  return stepResult(false, nlohmann::json{{"ERROR", "QENT not initialised"}});
}

}  // namespace qent_api

using namespace qent_api;

extern "C" {

int qent_writeJsonLog(const char* path) {
  prepareEnv();
  try {
    if (session().logger && path) session().logger->writeJsonOutput(path);
  } catch (const std::exception& e) {
    reportQuietly(std::string("qent_writeJsonLog error: ") + e.what(), session().logger);
  } catch (...) {
    reportQuietly("qent_writeJsonLog error: unknown exception", session().logger);
  }
  return 0;
}

int qent_close() {
  prepareEnv();
  StepSession& globals = session();
  if (globals.logger) {
    try {
      globals.logger->finalise();
    } catch (...) {
      // The log cannot be written; the session still ends.
    }
  }
  // Engines go first: nothing may report through the handler once it is gone.
  delete globals.plm;
  delete globals.appConfig;
  delete globals.logger;
  globals = StepSession{};
  return 0;
}

char* qent_getHixVersion() {
  prepareEnv();
  return versionText(PlanManagerEngine::getHixVersion);
}

char* qent_getAppVersion() {
  prepareEnv();
  return versionText(PlanManagerEngine::getQentVersion);
}

char* qent_getYrkVersion() {
  prepareEnv();
  return versionText(PlanManagerEngine::getYrkVersion);
}

void setCallBack(QentCallback hostCallback) { callback() = hostCallback; }

}  // extern "C"
