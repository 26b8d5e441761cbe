#include "host/StepAnswers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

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

namespace {

std::string systemReason() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

// Writes the whole text and closes the file; empty or the reason.
std::string writeWhole(const std::string& path, const std::string& text) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return systemReason();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  const std::string reason = written ? std::string() : systemReason();
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  if (!reason.empty()) return reason;
  return closed ? std::string() : systemReason();
}

}  // namespace

std::string StepAnswers::write(const std::string& path) const {
  namespace fs = std::filesystem;
  const std::string text = records_->all.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A FIFO or a terminal is written in place: it cannot be replaced.
  if (fs::exists(status) && !fs::is_regular_file(status)) return writeWhole(path, text);
  const std::string temporary = path + ".qent-host-writing";
  std::string reason = writeWhole(temporary, text);
  if (reason.empty()) {
    fs::rename(temporary, path, error);
    if (error) reason = error.message();
  }
  if (!reason.empty()) fs::remove(temporary, error);
  return reason;
}
