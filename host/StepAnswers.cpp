#include "host/StepAnswers.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "outputfile/OutputFile.h"

struct StepAnswers::Records {
  nlohmann::json all = nlohmann::json::array();
};

StepAnswers::StepAnswers() : records_(std::make_unique<Records>()) {}

StepAnswers::~StepAnswers() = default;

bool StepAnswers::take(char* answer, std::string& problem) {
  if (answer == nullptr) {
    problem = "no answer";
    return false;
  }
  const std::string text = answer;
  std::free(answer);
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("isSuccessfull") || !parsed["isSuccessfull"].is_boolean()) {
    problem = "unreadable answer: " + text;
    return false;
  }
  // "log" is an array of records, except in the answer of a call without a
  // session (an object that names the error, which the library printed).
  const auto log = parsed.find("log");
  if (log != parsed.end() && log->is_array()) {
    for (const auto& record : *log) records_->all.push_back(record);
  }
  return parsed["isSuccessfull"].get<bool>();
}

std::size_t StepAnswers::recordCount() const { return records_->all.size(); }

std::string StepAnswers::write(const std::string& path) const {
  std::string reason;
  qent::writeWholeFile(path, records_->all.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                       [&reason](const std::string& text) { reason = text; });
  return reason;
}
