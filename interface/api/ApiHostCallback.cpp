// The host callback's registration, the callback a run takes, and the relay.
#include "interface/api/ApiHostCallback.h"

#include <exception>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "interface/reporting/ReportHandler.h"
#include "interface/reporting/ReportHelper.h"
#include "platform/CallLocale.h"

namespace qent_api {

namespace {

// The run whose callback the relay serves; null between runs.
std::atomic<RunCallback*>& runUnderWay() {
  static std::atomic<RunCallback*> run{nullptr};
  return run;
}

// The kind of message a callback was given ("LOGGER", "EC_cleanup", a data
// pack's operation), for the ERROR that names where it threw.
std::string messageType(const std::string& text) {
  const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object()) return "unreadable";
  const auto type = message.find("type");
  return type != message.end() && type->is_string() ? type->get<std::string>() : "untyped";
}

}  // namespace

std::atomic<QentCallback>& registeredCallback() {
  static std::atomic<QentCallback> hostCallback{nullptr};
  return hostCallback;
}

RunCallback::RunCallback() noexcept : host_(registeredCallback().load()) { runUnderWay() = this; }

RunCallback::~RunCallback() { runUnderWay() = nullptr; }

void RunCallback::release() noexcept {
  QentCallback expected = host_;
  registeredCallback().compare_exchange_strong(expected, nullptr);
}

bool RunCallback::reportThrown(ReportHandler& handler) const {
  if (throws_ == 0) return true;
  ReportHelper::LOG_ERROR(fmt::format("qent_execute error: the host callback threw an exception ({}) at a \"{}\" "
                                      "message, {} time(s) in this run; the run fails",
                                      thrown_, messageType(thrownAt_), throws_),
                          "QENT", &handler);
  return false;
}

void RunCallback::noteThrown(const char* what, const std::string& text) noexcept {
  try {
    if (throws_++ == 0) {
      thrown_ = what;
      thrownAt_ = text;
    }
  } catch (...) {
    // No memory to keep the reason: the count still fails the run.
  }
}

bool runCallbackThrew() noexcept {
  const RunCallback* run = runUnderWay();
  return run != nullptr && run->threw();
}

int onSimulationCallBack(std::string text) noexcept {
  RunCallback* run = runUnderWay();
  if (!run || !run->host_) return 1;
  try {
    // The host's code runs in the host's locale; the run goes on in the C
    // locale once it returns.
    const qent::HostLocale hostLocale;
    // A copy: the text names the message in the ERROR should the callback throw.
    return run->host_(text);
  } catch (const std::exception& e) {
    run->noteThrown(e.what(), text);
  } catch (...) {
    run->noteThrown("not a standard exception", text);
  }
  return -1;
}

}  // namespace qent_api
