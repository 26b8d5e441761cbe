#pragma once

// State and helpers shared by the exported functions.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "interface/qent_api.h"

class AppConfiguration;
class PlanManagerEngine;
class ReportHandler;

namespace qent_api {

// The stepped session, process-wide; it exists while `logger` is set.
struct StepSession {
  ReportHandler* logger = nullptr;
  PlanManagerEngine* plm = nullptr;
  AppConfiguration* appConfig = nullptr;
};
StepSession& session();
QentCallback& callback();

void prepareEnv();
// Relay to whichever host callback is registered at the time of the call.
int onSimulationCallBack(std::string text);
char* allocateCharFromStr(const std::string& text);
std::string JSON_stringyfy(bool isSuccessfull, const nlohmann::json& log);
// The step result as a block the host frees with free().
char* stepResult(bool isSuccessfull, const nlohmann::json& log);
// The answer of a step function called while no session exists.
char* notInitialisedAnswer();

}  // namespace qent_api
